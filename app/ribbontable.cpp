/*
 * Describes the whole ribbon as one static table and builds the widgets from it. build() walks
 * pages, their toolbars and their buttons in table order, creates each through the Ribbon,
 * RibbonPage and RibbonToolbar objects, and connects each button to the Tgl member function named
 * in its row. Once the pages exist it hides the first, opens the second and sets the caption. Page
 * indexes follow the order of the rows, so moving a page row changes which page those last steps
 * act on.
 */
#include "app/ribbontable.h"

#include "app/editions.h"
#include "app/ribbon.h"
#include "app/tgl.h"

using ribbonicons::Glyph;

namespace ribbontable {

// The table is created on the first call and kept for the rest of the program; callers share the
// one copy by reference and cannot change it.
const std::vector<Page> &pages()
{
    // A page row holds the object name, tab caption, inner panel name or nullptr, and toolbars. A
    // button row holds the object name, caption, glyph, picture label and click handler. The
    // handler is whatever the row points to, not something derived from the button's name:
    // AdvGlowButton26 and AdvGlowButton60 both run AdvGlowButton26Click, so a change to that
    // handler reaches buttons on two pages.
    static const std::vector<Page> table{
        {"AdvToolBarPager11", "Bazy danych", nullptr,
         {{"AdvToolBar1", "Niezbędniki",
           {{"AdvToolBarButton2", "Szefa", Glyph::People, "", &Tgl::AdvToolBarButton2Click},
            {"AdvToolBarButton3", "Sekretarki", Glyph::Secretary, "", &Tgl::AdvToolBarButton3Click},
            {"AdvToolBarButton1", "Akta osobowe", Glyph::Folder, "", &Tgl::AdvToolBarButton1Click}}}}},
        {"AdvPage1", editions::designedDocumentsTab, nullptr,
         {{"AdvToolBar2", "Dokumenty",
           {{"AdvToolBarButton11", "Dokumenty", Glyph::Documents, "", &Tgl::AdvToolBarButton11Click},
            {"AdvToolBarButton12", "Szukaj dokumentu", Glyph::Search, "", &Tgl::AdvToolBarButton12Click},
            {"AdvToolBarButton15", "Moje dokumenty", Glyph::MyDocuments, "", &Tgl::AdvToolBarButton14Click}}}}},
        {"AdvPage2", "e - deklaracje", nullptr,
         {{"AdvToolBar3", "Dokumenty",
           {{"AdvToolBarButton10", "", Glyph::DeclarationSheet, "CIT", &Tgl::AdvToolBarButton10Click},
            {"AdvToolBarButton9", "", Glyph::DeclarationSheet, "PIT", &Tgl::AdvToolBarButton9Click},
            {"AdvToolBarButton8", "", Glyph::DeclarationSheet, "UPL", &Tgl::AdvToolBarButton8Click},
            {"AdvToolBarButton7", "", Glyph::DeclarationSheet, "UPO", &Tgl::AdvToolBarButton7Click},
            {"AdvToolBarButton6", "", Glyph::DeclarationSheet, "VAT", &Tgl::AdvToolBarButton6Click},
            {"AdvToolBarButton5", "", Glyph::DeclarationSheet, "INNE", &Tgl::AdvToolBarButton5Click}}},
          {"AdvToolBar5", "Instrukcje",
           {{"AdvToolBarButton13", "Pomoc", Glyph::DeclarationSheet, "", &Tgl::AdvToolBarButton13Click}}}}},
        {"AdvPage3", "Flota samochodowa", nullptr,
         {{"AdvToolBar4", "",
           {{"AdvToolBarButton4", "Samochody", Glyph::Car, "", &Tgl::AdvToolBarButton4Click}}}}},
        {"AdvPage4", "Dodatki", nullptr,
         {{"AdvToolBar6", "Dodatki",
           {{"AdvGlowButton26", "Tłumacz", Glyph::Translator, "", &Tgl::AdvGlowButton26Click},
            {"AdvGlowButton27", "Mapy", Glyph::Maps, "", &Tgl::AdvGlowButton27Click},
            {"AdvGlowButton28", "Akty prawne", Glyph::LegalActs, "", &Tgl::AdvGlowButton28Click},
            {"AdvGlowButton38", "Wiadomości", Glyph::News, "", &Tgl::AdvGlowButton38Click},
            {"AdvGlowButton29", "E-Firma", Glyph::Portal, "", &Tgl::AdvGlowButton29Click},
            {"AdvGlowButton37", "Notatnik", Glyph::Notepad, "", &Tgl::AdvGlowButton37Click},
            {"AdvGlowButton36", "Terminarz", Glyph::Calendar, "", &Tgl::AdvGlowButton36Click},
            {"AdvGlowButton46", "Kalkulator", Glyph::Calculator, "", &Tgl::AdvGlowButton39Click},
            {"AdvGlowButton47", "Zozozod ID", Glyph::IdCard, "", &Tgl::AdvGlowButton39Click},
            {"AdvGlowButton48", "Vivovivive DA", Glyph::Estimates, "", &Tgl::AdvGlowButton48Click},
            {"AdvGlowButton39", "Kosmira XQ", Glyph::Costs, "", &Tgl::AdvGlowButton39Click}}}}},
        {"AdvPage5", "Ustawienia", nullptr,
         {{"AdvToolBar7", "",
           {{"AdvGlowButton45", "Sprawdź aktualizacje", Glyph::Update, "", &Tgl::AdvGlowButton45Click}}}}},
        {"AdvPage6", "Wyceny i Kosztorysy", "AdvPage7",
         {{"AdvToolBar8", "Wyceny i Kosztorysy",
           {{"AdvGlowButton59", "Wyceny", Glyph::Estimates, "", &Tgl::AdvGlowButton48Click},
            {"AdvGlowButton51", "Kosztorysy", Glyph::Costs, "", &Tgl::AdvGlowButton39Click},
            {"AdvGlowButton50", "Kody CPV,CPC", Glyph::Codes, "", &Tgl::AdvGlowButton50Click},
            {"AdvGlowButton54", "Licytacje elektroniczne", Glyph::Auction, "", &Tgl::AdvGlowButton54Click},
            {"AdvGlowButton53", "Aukcje elektroniczne", Glyph::Auction, "", &Tgl::AdvGlowButton53Click},
            {"AdvGlowButton52", "Europejskie zamówienia publiczne", Glyph::Europe, "", &Tgl::AdvGlowButton52Click},
            {"AdvGlowButton56", "Polskie zamówienia publiczne", Glyph::Poland, "", &Tgl::AdvGlowButton56Click}}}}},
        {"AdvPage8", "Dodatki", "AdvPage9",
         {{"AdvToolBar9", "Dodatki",
           {{"AdvGlowButton60", "Tłumacz", Glyph::Translator, "", &Tgl::AdvGlowButton26Click},
            {"AdvGlowButton61", "Mapy", Glyph::Maps, "", &Tgl::AdvGlowButton27Click},
            {"AdvGlowButton62", "Akty prawne", Glyph::LegalActs, "", &Tgl::AdvGlowButton28Click},
            {"AdvGlowButton66", "Wiadomości", Glyph::News, "", &Tgl::AdvGlowButton38Click},
            {"AdvGlowButton63", "E-Firma", Glyph::Portal, "", &Tgl::AdvGlowButton29Click},
            {"AdvGlowButton65", "Notatnik", Glyph::Notepad, "", &Tgl::AdvGlowButton37Click},
            {"AdvGlowButton64", "Terminarz", Glyph::Calendar, "", &Tgl::AdvGlowButton36Click},
            {"AdvGlowButton68", "Kalkulator", Glyph::Calculator, "", &Tgl::AdvGlowButton39Click},
            {"AdvGlowButton69", "Zozozod ID", Glyph::IdCard, "", &Tgl::AdvGlowButton39Click}}}}},
        {"AdvPage10", "Ustawienia", nullptr,
         {{"AdvToolBar10", "",
           {{"AdvGlowButton49", "Sprawdź aktualizacje", Glyph::Update, "", &Tgl::AdvGlowButton45Click}}}}},
    };
    return table;
}

// Expects a ribbon without pages: nothing here looks for existing ones, and the fixed indexes 0
// and 1 at the end refer to the first two rows of the table.
void build(Ribbon &ribbon, Tgl &gl)
{
    for (const Page &pd : pages()) {
        // Object names are plain ASCII, but captions hold Polish letters and must be read as
        // UTF-8. Read as Latin-1, the "ę" in "Niezbędniki" would turn into two wrong characters.
        RibbonPage *page = ribbon.addPage(QString::fromLatin1(pd.name), QString::fromUtf8(pd.tab));
        // Only AdvPage6 and AdvPage8 name a panel. It is set before the first addToolbar() call on
        // the page.
        if (pd.innerPanel)
            page->setInnerPanel(QString::fromLatin1(pd.innerPanel));
        for (const Toolbar &td : pd.toolbars) {
            RibbonToolbar *tb = page->addToolbar(QString::fromLatin1(td.name), QString::fromUtf8(td.caption));
            for (const Button &bd : td.buttons) {
                // The label travels with the glyph into the icon, where only the declaration sheet
                // draws it. The six declaration buttons have an empty caption, so the label is
                // their only visible text.
                QToolButton *b = tb->addButton(QString::fromLatin1(bd.name), QString::fromUtf8(bd.caption),
                                               ribbonicons::icon(bd.glyph, QString::fromLatin1(bd.label)));
                // Tests the first character, so a row without a label must give "" and not
                // nullptr. The "Pomoc" button shares the declaration glyph but has no label, and
                // keeps its caption as its name.
                if (*bd.label) {
                    // The family is only in the picture: say it to assistive tools too.
                    b->setToolTip(QString::fromLatin1(bd.label));
                    // For "CIT" the tooltip is "CIT" and the accessible name "Deklaracje CIT".
                    b->setAccessibleName(QStringLiteral("Deklaracje ") + QString::fromLatin1(bd.label));
                }
                // With gl as the receiver, the handler runs on that object, and Qt drops the
                // connection when either the button or gl is destroyed.
                QObject::connect(b, &QToolButton::clicked, &gl, bd.handler);
            }
        }
    }
    // Ribbon page 0 is hidden in every edition.
    ribbon.setTabVisible(0, false);
    // Index 1 is the AdvPage1 row, the first page still visible once page 0 is hidden.
    ribbon.setActivePage(1);
    ribbon.setCaption(QString::fromUtf8(editions::designedCaption));
}

}
