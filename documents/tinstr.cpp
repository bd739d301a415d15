/*
 * Builds a dialog of help topics: three buttons, each paired with a text panel, of which one is
 * visible at a time, and an Ok bar below. The HTML is put together in the constructor from fixed
 * Polish text and link() calls. After that each topic button's slot goes through showTopic(),
 * which unchecks the other buttons and swaps the panels. A clicked link arrives in openLink(),
 * which hands it to the desktop. showOnFirstTopic() resets the dialog to the first topic and runs
 * it modally until it is closed.
 */
#include "documents/tinstr.h"

#include "buildsettings.h"
#include "platform/desktopreport.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Serves as the button's caption and as the panel's heading; the trailing space stays in the
// caption and is trimmed for the heading.
const QString firstTopic = QStringLiteral(
    "Aplikacja e-Deklaracje Desktop umożliwiająca złożenie formularzy elektronicznych bez podpisu kwalifikowanego ");
const QString secondTopic = QStringLiteral("Formularze interaktywne dla dokumentów składanych drogą elektroniczną");
const QString thirdTopic = QStringLiteral(
    "Wtyczka (plug-in) niezbędna przy składaniu dokumentów bezpośrednio z formularzy interaktywnych");

// A link to host + path; without its own text the link shows its address.
QString link(const char *host, const char *path, const QString &text = {})
{
    // The path brings the slash between the two, so `host` has to end without one.
    const QString address = QString::fromUtf8(host) + QString::fromUtf8(path);
    const QString shown = text.isEmpty() ? address : text;
    // One arg() call fills only the markers of this pattern, so the "%28" in a path such as
    // "UPL-1%283%29.pdf" is not read as one. Escaping keeps quotes and ampersands from breaking
    // the attribute or the text.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), shown.toHtmlEscaped());
}

// The literals are ready HTML, while the topic name and the links are escaped as they are joined
// in. Tags open in one literal and close in a later one, so a piece that is moved has to take its
// list item and font tags along.
QString applicationTopicHtml()
{
    using namespace buildsettings;
    return QStringLiteral("<p><font size=\"5\"><b>") + firstTopic.trimmed().toHtmlEscaped()
        + QStringLiteral("</b></font></p>"
                         "<p><font size=\"3\">Aplikacja e-Deklaracje Desktop w wersji 5.0.2 pozwala wysłać bez "
                         "kwalifikowanego podpisu elektronicznego zeznania i deklaracje PIT-16, PIT-16(zmiany), "
                         "PIT-16A, PIT-19A, PIT-28, PIT-36, PIT-36L, PIT-37, PIT-38, PIT-39, PCC-3, VAT-7, VAT-7D "
                         "oraz VAT-7K. Do działania potrzebuje programu Adobe Reader w wersji 8.1.4 lub nowszej; "
                         "pracuje w systemach Windows, Linux i Mac.</font></p>"
                         "<p><font size=\"3\">Aby pobrać aplikację bez udziału instalatora ")
        + link(webFinanceMinistry, "/documents/766655/1196444/e-DeklaracjeDesktop.air", QStringLiteral("kliknij tutaj"))
        + QStringLiteral("</font></p>"
                         "<p><font size=\"3\"><b>Przed instalacją aplikacji należy zainstalować:</b></font></p>"
                         "<ul>"
                         "<li>środowisko Adobe AIR w wersji 2.0 lub nowszej: ")
        + link(webAdobeDownloads, "/air/")
        + QStringLiteral("</li><li>wtyczkę Adobe Flash Player do przeglądarki w wersji 9.0.115 lub nowszej "
                         "(potrzebną przy instalacji on-line): ")
        + link(webAdobeDownloads, "/flashplayer/")
        + QStringLiteral("</li><li>program Adobe Reader w wersji 8.1.4 lub nowszej: ")
        + link(webAdobeDownloads, "/reader/")
        + QStringLiteral("</li></ul><p><font size=\"3\">")
        + link(webFinanceMinistry, "/documents/766655/1196444/instrukcjaDesktop.pdf",
               QStringLiteral("Instrukcja aplikacji e-Deklaracje Desktop"))
        + QStringLiteral("</font></p>");
}

// The numbering is plain text with line breaks, not an HTML list, so an added item has to be
// numbered by hand. In the two form links "%283%29" is the percent-encoded "(3)" and belongs to
// the path.
QString formsTopicHtml()
{
    using namespace buildsettings;
    return QStringLiteral("<p align=\"center\"><font size=\"4\"><b>") + secondTopic.toHtmlEscaped()
        + QStringLiteral(" - Informacje ogólne.</b></font></p>"
                         "<p><font size=\"3\">Formularze związane z dokumentami elektronicznymi które należy "
                         "złożyć w formie papierowej:<br>1. ")
        + link(webFinanceMinistry, "/documents/766655/1481810/UPL-1%283%29.pdf", QStringLiteral("UPL-1"))
        + QStringLiteral(" - Pełnomocnictwo do podpisywania deklaracji składanej za pomocą środków komunikacji "
                         "elektronicznej<br>2. ")
        + link(webFinanceMinistry, "/documents/766655/1481810/OPL-1%283%29.pdf", QStringLiteral("OPL-1"))
        + QStringLiteral(" - Zawiadomienie o odwołaniu pełnomocnictwa do podpisywania deklaracji składanej za "
                         "pomocą środków komunikacji elektronicznej</font></p>"
                         "<p><font size=\"3\"><b>Aby wysyłać dane z formularzy, należy zainstalować:</b><br>"
                         "1. zestaw do składania podpisu elektronicznego (czytnik kart i oprogramowanie), gdy "
                         "formularze są podpisywane kwalifikowanym certyfikatem;<br>"
                         "2. program Adobe Reader w wersji 8.1.4 lub nowszej, dostępny bezpłatnie na ")
        + link(webAdobeDownloads, "/reader/", QStringLiteral("stronie producenta"))
        + QStringLiteral(";<br>3. wtyczkę: ")
        + link(webFinanceMinistry, "/documents/766655/1196448/e-Deklaracje-wtyczka_v3-0-0.exe",
               QStringLiteral("Wtyczka (plug-in) v.3.0.0"))
        + QStringLiteral(".</font></p>"
                         "<p><font size=\"3\">Wtyczka w wersji 3.0.0 lub nowszej jest potrzebna do wysyłania "
                         "dokumentów bezpośrednio z formularzy interaktywnych, zarówno z kwalifikowanym podpisem "
                         "elektronicznym, jak i z podpisem niekwalifikowanym (danymi autoryzującymi).</font></p>"
                         "<p><font size=\"3\"><b>Wtyczka nie jest potrzebna, gdy formularze są wysyłane wyłącznie "
                         "z podpisem niekwalifikowanym za pomocą aplikacji e-Deklaracje Desktop.</b></font></p>");
}

// The portal link has no text of its own and so shows its address. The plug-in's download path
// also stands in formsTopicHtml(), so a new file means changing both.
QString pluginTopicHtml()
{
    using namespace buildsettings;
    return QStringLiteral("<p align=\"center\"><font size=\"4\"><b>") + thirdTopic.toHtmlEscaped()
        + QStringLiteral("</b></font></p>"
                         "<p><font size=\"3\">Wtyczka jest niezbędna do elektronicznego składania deklaracji "
                         "podatkowych z interaktywnych formularzy PDF udostępnionych na portalu ")
        + link(webEDeclarationsPortal, "/")
        + QStringLiteral("</font></p><p><font size=\"3\">")
        + link(webFinanceMinistry, "/documents/766655/1196448/e-Deklaracje-wtyczka_v3-0-0.exe",
               QStringLiteral("Aby pobrać wtyczkę kliknij tu"))
        + QStringLiteral("</font></p>"
                         "<p><font size=\"3\">Sposób odinstalowania i instalacji wtyczki opisano w instrukcji "
                         "użytkownika formularzy interaktywnych (wersja 1.1): ")
        + link(webFinanceMinistry, "/systemy-informatyczne/e-deklaracje/instrukcje")
        + QStringLiteral("</font></p>");
}

QPushButton *topicButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // A checkable button toggles on each click, before clicked() is emitted; unchecking the others
    // is left to showTopic().
    b->setCheckable(true);
    // Push buttons in a QDialog are auto-default; with that off here and on Ok, Enter finds no
    // default button to click.
    b->setAutoDefault(false);
    b->setFixedHeight(33);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f;
    f.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"),
                   QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(12);
    b->setFont(f);
    return b;
}

}

Tinstr::Tinstr(Desktop &desktop, QWidget *parent) : QDialog(parent), m_desktop(desktop)
{
    setObjectName(QStringLiteral("instr"));
    setWindowTitle(QStringLiteral("Instrukcje pomocnicze do e-deklaracji"));
    // The close box is the only title-bar button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // showOnFirstTopic() sets this same size again; change both together.
    resize(636, 466);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Made without a parent; addTab() hands it to the tab widget, which then owns it.
    Notatki = new QWidget;
    Notatki->setObjectName(QStringLiteral("Notatki"));
    PageControl1->addTab(Notatki, QStringLiteral("Instrukcje"));

    // The numbers in the names do not follow the screen: from the top the buttons are 3, 1, 4,
    // paired with HTMLaplik, HTMlform and HTMLwtyczka.
    AdvGlowButton3 = topicButton(QStringLiteral("AdvGlowButton3"), firstTopic, Notatki);
    AdvGlowButton1 = topicButton(QStringLiteral("AdvGlowButton1"), secondTopic, Notatki);
    AdvGlowButton4 = topicButton(QStringLiteral("AdvGlowButton4"), thirdTopic, Notatki);
    HTMLaplik = makePanel(QStringLiteral("HTMLaplik"), applicationTopicHtml());
    HTMlform = makePanel(QStringLiteral("HTMlform"), formsTopicHtml());
    HTMLwtyczka = makePanel(QStringLiteral("HTMLwtyczka"), pluginTopicHtml());

    auto *page = new QVBoxLayout(Notatki);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    for (QWidget *w : {static_cast<QWidget *>(AdvGlowButton3), static_cast<QWidget *>(AdvGlowButton1),
                       static_cast<QWidget *>(AdvGlowButton4)})
        page->addWidget(w);
    // Each panel gets stretch 1, but a hidden widget takes no room in a box layout, so the one
    // visible panel fills the space under the buttons.
    for (QWidget *w : {HTMLaplik, HTMlform, HTMLwtyczka})
        page->addWidget(w, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(42);
    AdvGlowButton2 = new QPushButton(QStringLiteral("Ok"), Panel1);
    AdvGlowButton2->setObjectName(QStringLiteral("AdvGlowButton2"));
    AdvGlowButton2->setAutoDefault(false);
    // Expanding both ways, with no margins in the layout, makes Ok fill the whole 42-pixel bar.
    AdvGlowButton2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(AdvGlowButton2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(Panel1);

    connect(AdvGlowButton3, &QPushButton::clicked, this, &Tinstr::AdvGlowButton3Click);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &Tinstr::AdvGlowButton1Click);
    connect(AdvGlowButton4, &QPushButton::clicked, this, &Tinstr::AdvGlowButton4Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &Tinstr::AdvGlowButton2Click);

    // Hides the second and third panels. showTopic() touches the three buttons and the three
    // panels, so this has to follow their creation. A direct call toggles no button;
    // showOnFirstTopic() sets the check mark.
    AdvGlowButton3Click();
}

QTextBrowser *Tinstr::makePanel(const QString &name, const QString &html)
{
    auto *panel = new QTextBrowser(Notatki);
    panel->setObjectName(name);
    // Links are handed to the desktop, never followed inside the panel.
    panel->setOpenLinks(false);
    panel->setOpenExternalLinks(false);
    // Has to come before setHtml(): a default style sheet applies only to HTML set after it.
    panel->document()->setDefaultStyleSheet(QStringLiteral("a { color: red; }"));
    panel->setHtml(html);
    connect(panel, &QTextBrowser::anchorClicked, this, &Tinstr::openLink);
    return panel;
}

void Tinstr::showOnFirstTopic()
{
    // Shows the panel and unchecks the other two buttons but leaves its own as it was, so the next
    // line checks it. setChecked() emits no clicked(), so the slot does not run again.
    AdvGlowButton3Click();
    AdvGlowButton3->setChecked(true);
    // Restored size stays 636 x 466, centred; the dialog itself opens maximised.
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), QSize(636, 466));
        // With an available area of 1920 x 1040 at 0, 0 the centre is 959, 519 and the top left
        // corner lands on 642, 287.
        r.moveCenter(s->availableGeometry().center());
        setGeometry(r);
    }
    // Follows setGeometry(), so that rectangle is what the window returns to when it is no longer
    // maximised.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void Tinstr::AdvGlowButton3Click()
{
    showTopic(HTMLaplik, AdvGlowButton3);
}

void Tinstr::AdvGlowButton1Click()
{
    showTopic(HTMlform, AdvGlowButton1);
}

void Tinstr::AdvGlowButton4Click()
{
    showTopic(HTMLwtyczka, AdvGlowButton4);
}

void Tinstr::AdvGlowButton2Click()
{
    accept();
}

void Tinstr::keyPressEvent(QKeyEvent *event)
{
    // The first topic button is the cancel button: Esc clicks it instead of closing.
    if (event->matches(QKeySequence::Cancel)) {
        // click() toggles the check mark as the mouse does, which calling AdvGlowButton3Click()
        // would not. Returning afterwards keeps the key from QDialog, which would close the
        // dialog.
        AdvGlowButton3->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The clicked button's own state is left as the click toggled it; its panel
// shows either way.
void Tinstr::showTopic(QTextBrowser *panel, QPushButton *clicked)
{
    // setChecked() emits toggled() but not clicked(), so clearing a button does not start its
    // slot.
    for (QPushButton *b : {AdvGlowButton3, AdvGlowButton1, AdvGlowButton4})
        if (b != clicked)
            b->setChecked(false);
    // `panel` has to be one of these three, or none would stay visible.
    for (QTextBrowser *p : {HTMLaplik, HTMlform, HTMLwtyczka})
        p->setVisible(p == panel);
}

void Tinstr::openLink(const QUrl &url)
{
    // The text serves only for the test below; the QUrl itself is passed on. A link with neither
    // mark, such as "#top", does nothing.
    const QString address = url.toString();
    if (address.contains(QLatin1String("://")) || address.contains(QLatin1String("mailto:")))
        desktopreport::openUrl(m_desktop, url, this);
}
