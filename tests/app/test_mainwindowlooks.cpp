// What the main window shows and tells assistive tools: ribbon captions,
// accessible names, hidden tabs and pages, the text-size switch, and the
// maximise button.
#include "app/application.h"
#include "app/editions.h"
#include "app/dialogs.h"
#include "app/forms.h"
#include "app/ribbon.h"
#include "documents/tinstr.h"
#include "documents/tszukdok.h"
#include "registers/takta.h"
#include "registers/tdauta.h"
#include "registers/tdkontr.h"
#include "registers/tdprac.h"
#include "registers/tl44.h"
#include "registers/tspozn.h"
#include "registers/turlopy1.h"
#include "registers/tzatrud.h"
#include "app/ribbonbutton.h"
#include "app/windowgeometry.h"
#include "dataviews/dbgrid.h"
#include "documents/catalogpage.h"
#include "documents/slideswitch.h"
#include "tests/common/recordingdesktop.h"

#include <QAccessible>
#include <QAction>
#include <QCalendarWidget>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

// Gives class#objectName "accessible name", or the role's number when no QObject is behind the
// item. hiddenTabsAndPagesNotShowing picks these strings apart by the # before the object name,
// the space after it and the quotes, so the format cannot change alone.
QString describe(QAccessibleInterface *iface)
{
    QObject *o = iface->object();
    const QString what = o ? QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('#') + o->objectName()
                           : QStringLiteral("role %1").arg(int(iface->role()));
    return what + QStringLiteral(" \"") + iface->text(QAccessible::Name) + QLatin1Char('"');
}

// True for what a user can operate and what must therefore have a name: first by role, then by the
// actions the item offers.
bool isActionable(QAccessibleInterface *iface)
{
    switch (iface->role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::List:
        return true;
    default:
        break;
    }
    // Catches controls with a role outside the list that can still be pressed or toggled. Having
    // some other action, such as taking the focus, is not enough.
    if (QAccessibleActionInterface *actions = iface->actionInterface()) {
        const QStringList names = actions->actionNames();
        return names.contains(QAccessibleActionInterface::pressAction())
            || names.contains(QAccessibleActionInterface::toggleAction());
    }
    return false;
}

// The roles whose children are cells, which walk passes over.
bool isView(QAccessible::Role role)
{
    return role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::List;
}

// Everything a screen reader would announce as showing, depth first; views
// are entered only for their column titles (their cells are named by their text).
void walk(QAccessibleInterface *iface, const QString &path, QStringList &faults, QStringList *shown = nullptr)
{
    // An invisible item ends the branch: its children are not looked at either.
    if (!iface || !iface->isValid() || iface->state().invisible)
        return;
    // The path grows by " / " at every level; the tests cut their warnings at that mark to the
    // last three levels.
    const QString here = path + QStringLiteral(" / ") + describe(iface);
    const QString name = iface->text(QAccessible::Name).trimmed();
    // The optional list takes the items in the order of the walk, faults or not.
    if (shown)
        *shown << here;
    if (isActionable(iface) && name.isEmpty())
        faults << here;
    // A hidden header still titles its column for a screen reader: a bare number says nothing.
    bool numeric = false;
    // A title such as "3" is what Qt's models give a column when nobody has set one, so a number
    // counts as no title.
    name.toInt(&numeric);
    if (iface->role() == QAccessible::ColumnHeader && numeric)
        faults << here;
    // The web view itself is listed and checked, but the content of the page in it is not the
    // program's to name.
    if (QObject *o = iface->object(); o && o->inherits("QWebEngineView"))
        return;
    const bool view = isView(iface->role());
    const int count = iface->childCount();
    // Children of a view are looked at up to the 64th, so a long list does not make the walk slow;
    // other items are gone through whole.
    for (int i = 0; i < count && (!view || i < 64); ++i) {
        QAccessibleInterface *child = iface->child(i);
        // Lets column titles through and skips the cells. A null child gets past this test and is
        // turned away at the top of walk.
        if (view && child && child->role() != QAccessible::ColumnHeader)
            continue;
        walk(child, here, faults, shown);
    }
}

} // namespace

// Each test opens its own window in a temporary folder and looks at it in one of two ways: by
// measuring widgets and their pixels, or by walking the accessibility tree as a screen reader
// would. Tests that depend on the edition get a row for each from editions_data.
class TestMainWindowLooks : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDesktop m_desktop;

    // Shows the window at a fixed size, so that whether captions fit does not depend on the screen
    // of the machine running the test.
    std::unique_ptr<Forms> start(const QString &edition)
    {
        auto forms = createForms(m_desktop, m_dir->path(), edition);
        // A common laptop screen; the offscreen screen is smaller.
        forms->gl->setGeometry(0, 0, 1366, 768);
        forms->gl->show();
        return forms;
    }

    // Shared by the _data slots below. It stands outside the private slots, so Qt Test does not
    // take it for a test.
    static void editions_data()
    {
        QTest::addColumn<QString>("edition");
        for (const QString &name : editions::names())
            QTest::newRow(qPrintable(name)) << name;
    }

private Q_SLOTS:
    // Runs before each data row, so nothing one window stores in its folder reaches the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
    }

    void noRibbonCaptionElided_data() { editions_data(); }
    // Checks three things for each button: it has the size it asks for, its lines fit its inside
    // width, and it lies wholly within the ribbon. Pages whose tab the edition hides are measured
    // as well.
    void noRibbonCaptionElided()
    {
        QFETCH(QString, edition);
        auto forms = start(edition);
        Ribbon *ribbon = forms->gl->AdvToolBarPager1;
        for (int page = 0; page < ribbon->pageCount(); ++page) {
            ribbon->setActivePage(page);
            // Lets the layout of the page just shown settle; the sizes read before that would be
            // old ones.
            QCoreApplication::processEvents();
            const QList<RibbonButton *> buttons = ribbon->page(page)->findChildren<RibbonButton *>();
            QVERIFY(!buttons.isEmpty());
            for (RibbonButton *b : buttons) {
                const QString where = QStringLiteral("page %1, %2").arg(page).arg(b->objectName());
                QVERIFY2(b->width() >= b->sizeHint().width() && b->height() >= b->sizeHint().height(),
                         qPrintable(where + QStringLiteral(": squeezed below its caption's size %1x%2 < %3x%4")
                                               .arg(b->width()).arg(b->height())
                                               .arg(b->sizeHint().width()).arg(b->sizeHint().height())));
                // The caption as painted, with its line breaks, so each line is measured by
                // itself.
                const QStringList lines = b->displayedCaption().split(QLatin1Char('\n'));
                QVERIFY2(lines.size() <= 2, qPrintable(where));
                for (const QString &line : lines)
                    QVERIFY2(b->fontMetrics().horizontalAdvance(line) <= b->contentsRect().width(),
                             qPrintable(where + QStringLiteral(": \"") + line + QStringLiteral("\" does not fit")));
                // The button's rectangle in the ribbon's coordinates, so that parents in between
                // cannot hide a cut-off edge.
                const QRect inRibbon(b->mapTo(ribbon, QPoint()), b->size());
                QVERIFY2(ribbon->rect().contains(inRibbon), qPrintable(where + QStringLiteral(": cut off")));
            }
        }
    }

    // Every ribbon page wears the ribbon's colours once it is the current one,
    // however many pages were hidden before; the caption bar wears them from the start.
    void ribbonPagesStyledWhenShown()
    {
        auto forms = start(QStringLiteral("Merovin XQ"));
        Ribbon *ribbon = forms->gl->AdvToolBarPager1;
        auto *caption = ribbon->findChild<QLabel *>(QStringLiteral("Caption"));
        QVERIFY(caption);
        QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(0xf0, 0xf0, 0xf0));
        // From last to first, so most pages have been hidden behind others before their turn
        // comes.
        for (int page = ribbon->pageCount() - 1; page >= 0; --page) {
            ribbon->setActivePage(page);
            QCoreApplication::processEvents();
            const QList<QLabel *> captions = ribbon->page(page)->findChildren<QLabel *>();
            QVERIFY(!captions.isEmpty());
            for (QLabel *label : captions) {
                // Makes sure the style has been applied to the label before its palette is read;
                // an unpolished label could still show the default colour.
                label->ensurePolished();
                QVERIFY2(label->palette().color(QPalette::WindowText) == QColor(0x3a, 0x3f, 0x47),
                         qPrintable(label->objectName()));
            }
        }
    }

    // Expected number of lines for long, short and missing captions.
    void longCaptionsWrapAtASpace_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("lines");
        QTest::newRow("Europejskie zamówienia publiczne") << "AdvGlowButton52" << 2;
        QTest::newRow("Polskie zamówienia publiczne") << "AdvGlowButton56" << 2;
        QTest::newRow("Licytacje elektroniczne") << "AdvGlowButton54" << 2;
        QTest::newRow("Mapy") << "AdvGlowButton27" << 1;
        QTest::newRow("no caption: CIT") << "AdvToolBarButton10" << 1;
    }

    // Counts lines as breaks plus one: "Mapy" has no break and gives 1, and a button without a
    // caption gives 1 too.
    void longCaptionsWrapAtASpace()
    {
        QFETCH(QString, button);
        QFETCH(int, lines);
        auto forms = start(QStringLiteral("SELDAR 2015 - WYCENY I KOSZTORYSY"));
        auto *b = forms->gl->findChild<RibbonButton *>(button);
        QVERIFY(b);
        const QString shown = b->displayedCaption();
        QCOMPARE(shown.count(QLatin1Char('\n')) + 1, lines);
        // Only the break differs from the caption, which text() keeps whole.
        QCOMPARE(QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')), b->text());
    }

    // The family buttons have no caption: the picture, 48 by 48 pixels with the
    // family written on the sheet, is all they show.
    void familyButtonsShowTheirWholePicture_data()
    {
        QTest::addColumn<QString>("button");
        for (const char *name : {"AdvToolBarButton10", "AdvToolBarButton9", "AdvToolBarButton8",
                                 "AdvToolBarButton7", "AdvToolBarButton6", "AdvToolBarButton5"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Measures the picture on a grab of the button, since a right iconSize does not show that the
    // picture was painted whole.
    void familyButtonsShowTheirWholePicture()
    {
        QFETCH(QString, button);
        auto forms = start(QStringLiteral("SELDAR 2015-DEKLARACJE"));
        auto *b = forms->gl->findChild<RibbonButton *>(button);
        QVERIFY(b);
        QVERIFY(b->text().isEmpty());
        QCOMPARE(b->iconSize(), QSize(48, 48));
        QCoreApplication::processEvents();
        QVERIFY(b->isVisible());

        // The sheet, 42 of the picture's 48 rows, as painted on the button.
        const QImage shot = b->grab().toImage();
        // Taken at the left edge, halfway down, where the button shows its background and not the
        // picture.
        const QRgb background = shot.pixel(0, shot.height() / 2);
        // Starting values that any drawn row replaces. If nothing stands out, top stays at the
        // height and bottom at -1, the result is negative and the check below fails.
        int top = shot.height(), bottom = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qAbs(qGray(shot.pixel(x, y)) - qGray(background)) > 40) {
                    // Ends with the first and last row that hold a pixel more than 40 grey levels
                    // from the background.
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // Turns device pixels into the widget's own: rows 10 to 93 at a ratio of 2 are 84 rows, so
        // 42.
        const int drawn = (bottom - top + 1) / shot.devicePixelRatio();
        QVERIFY2(drawn >= 40 && drawn <= 48, qPrintable(QString::number(drawn)));
    }

    void everyActionableControlNamed_data() { editions_data(); }
    // Walks the whole window once for each visible ribbon page, as the controls that are showing
    // change with the page.
    void everyActionableControlNamed()
    {
        QFETCH(QString, edition);
        auto forms = start(edition);
        Ribbon *ribbon = forms->gl->AdvToolBarPager1;
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(forms->gl);
        QVERIFY(root);
        QStringList faults;
        for (int page = 0; page < ribbon->pageCount(); ++page) {
            if (!ribbon->isTabVisible(page))
                continue;
            ribbon->setActivePage(page);
            QCoreApplication::processEvents();
            walk(root, QStringLiteral("ribbon page %1").arg(page), faults);
        }
        // All faults are written out before the test fails, so one run names them all.
        for (const QString &fault : faults)
            qWarning("unnamed: %s", qPrintable(fault.section(QStringLiteral(" / "), -3)));
        QVERIFY(faults.isEmpty());
    }

    // Goes through all the content pages by showContentPage, whether or not this edition has a
    // button for them.
    void everyContentPageNamed()
    {
        auto forms = start(QStringLiteral("Merovin XQ"));
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(forms->gl);
        QVERIFY(root);
        QStringList faults;
        for (int page = 0; page < forms->gl->PageControl1->count(); ++page) {
            forms->gl->showContentPage(page);
            QCoreApplication::processEvents();
            walk(root, QStringLiteral("content page %1").arg(page), faults);
        }
        for (const QString &fault : faults)
            qWarning("unnamed: %s", qPrintable(fault.section(QStringLiteral(" / "), -3)));
        QVERIFY(faults.isEmpty());
    }

    // Takes the dialogs one at a time. They are shown with show(), which returns at once, where
    // exec() would wait for someone to close them.
    void everyDialogControlNamed()
    {
        auto forms = start(QStringLiteral("Merovin XQ"));
        Dialogs &d = *forms->dialogs;
        QStringList faults;
        for (QDialog *dialog : std::initializer_list<QDialog *>{&d.dprac(), &d.dkontr(), &d.instr(), &d.szukdok(),
                                                                 &d.akta(), &d.dauta(), &d.spozn(), &d.l44(),
                                                                 &d.urlopy1(), &d.zatrud()}) {
            dialog->show();
            QCoreApplication::processEvents();
            walk(QAccessible::queryAccessibleInterface(dialog), dialog->objectName(), faults);
            // Hidden again so that the next dialog is walked with this one out of the way.
            dialog->hide();
        }
        for (const QString &fault : faults)
            qWarning("unnamed: %s", qPrintable(fault.section(QStringLiteral(" / "), -3)));
        QVERIFY(faults.isEmpty());
    }

    // Every list, in the main window and in the dialogs, prints from its
    // context menu; trees do not.
    void everyListOffersPrinting()
    {
        auto forms = start(QStringLiteral("Merovin XQ"));
        for (int page = 0; page < forms->gl->PageControl1->count(); ++page)
            forms->gl->showContentPage(page); // pages are built when first shown
        Dialogs &d = *forms->dialogs;
        // The main window and the ten dialogs are searched in the same way; the dialogs need not
        // be shown for it.
        QList<QWidget *> windows{forms->gl};
        for (QDialog *dialog : std::initializer_list<QDialog *>{&d.dprac(), &d.dkontr(), &d.instr(), &d.szukdok(),
                                                                 &d.akta(), &d.dauta(), &d.spozn(), &d.l44(),
                                                                 &d.urlopy1(), &d.zatrud()})
            windows << dialog;
        QStringList lists, faults;
        for (QWidget *window : windows) {
            for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
                const auto *tree = qobject_cast<QTreeView *>(view);
                // Views that are not lists of their own: headers, trees with branch marks, the
                // pop-up lists of combo boxes and the grid inside a calendar. A tree view without
                // root decoration counts as a list.
                const bool part = qobject_cast<QHeaderView *>(view)
                                  || (tree && tree->rootIsDecorated())
                                  || view->parentWidget()->inherits("QComboBoxPrivateContainer")
                                  || qobject_cast<QCalendarWidget *>(view->parentWidget());
                if (part)
                    continue;
                lists << view->objectName();
                // Having the action is half of it: Qt builds a context menu from a widget's
                // actions just under the ActionsContextMenu policy, so both are required.
                const bool prints = std::any_of(view->actions().cbegin(), view->actions().cend(),
                                                [](QAction *a) { return a->text() == QStringLiteral("Drukuj…"); });
                if (!prints || view->contextMenuPolicy() != Qt::ActionsContextMenu)
                    faults << window->objectName() + u'/' + view->objectName();
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u' ')));
        // These lists must be among those found, so a list that is missing or was sorted out above
        // cannot slip by unchecked.
        for (const char *name : {"DBGrid1", "DBGrid2", "DBGrid3", "DBGrid4", "DBGrid5", "DBGrid6", "DBAdvGrid1",
                                 "DBAdvGrid2", "DBAdvGrid3", "DBGridOC", "DBGridWineta", "FileListBoxEx2", "FoundFiles"})
            QVERIFY2(lists.contains(QLatin1String(name)), name);
    }

    // Compares the width of each column with what its header asks for the title, on every content
    // page in turn.
    void noListColumnNarrowerThanItsTitle()
    {
        auto forms = start(QStringLiteral("Merovin XQ"));
        int checked = 0;
        for (int page = 0; page < forms->gl->PageControl1->count(); ++page) {
            forms->gl->showContentPage(page);
            QCoreApplication::processEvents();
            for (DBGrid *grid : forms->gl->PageControl1->widget(page)->findChildren<DBGrid *>()) {
                // A list that is not showing may not have been laid out, so its widths say
                // nothing.
                if (!grid->isVisible())
                    continue;
                QHeaderView *titles = grid->horizontalHeader();
                for (int c = 0; c < grid->model()->columnCount(); ++c) {
                    // Columns with no field of the dataset behind them are left out.
                    if (grid->datasetModel()->fieldColumn(c) < 0)
                        continue;
                    QVERIFY2(grid->columnWidth(c) >= titles->sectionSizeHint(c),
                             qPrintable(grid->objectName() + QStringLiteral(" column ") + QString::number(c)));
                    ++checked;
                }
            }
        }
        // Guards against passing because no list or column was met.
        QVERIFY(checked > 20);
    }

    void hiddenTabsAndPagesNotShowing_data() { editions_data(); }
    // Compares what a screen reader is told with what the ribbon and the content pages say of
    // themselves, for the window as it starts.
    void hiddenTabsAndPagesNotShowing()
    {
        QFETCH(QString, edition);
        auto forms = start(edition);
        Tgl *gl = forms->gl;
        QStringList faults;
        QStringList shown;
        walk(QAccessible::queryAccessibleInterface(gl), QString(), faults, &shown);

        QStringList tabsShown;
        // The tab row is called "Karty wstążki", so a line with that name in its path is the row
        // or something inside it.
        for (const QString &line : shown)
            if (line.endsWith(QLatin1Char('"')) && line.contains(QStringLiteral("Karty wstążki")))
                tabsShown << line.section(QLatin1Char('"'), -2, -2);
        // The expected captions, in page order; the comparison covers the order as well.
        QStringList tabsVisible;
        for (int page = 0; page < gl->AdvToolBarPager1->pageCount(); ++page)
            if (gl->AdvToolBarPager1->isTabVisible(page))
                tabsVisible << gl->AdvToolBarPager1->pageCaption(page);
        // The row itself was caught along with its tabs and is no tab.
        tabsShown.removeAll(QStringLiteral("Karty wstążki"));
        QCOMPARE(tabsShown, tabsVisible);

        // Of the content pages only the current one, and none of their hidden tab headers.
        const char *const sheets[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5",
                                      "TabSheet6", "TabSheet9", "TabSheet8", "TabSheet10"};
        // The array is indexed by content page, and its order is not that of the numbers: entry 6
        // is TabSheet9 and entry 7 is TabSheet8.
        const QString current = QString::fromLatin1(sheets[gl->contentPage()]);
        for (const char *sheet : sheets) {
            // The # in front and the space behind make the match exact: without the space,
            // TabSheet1 would also be found in TabSheet10.
            const bool listed = shown.filter(QLatin1Char('#') + QLatin1String(sheet) + QLatin1Char(' ')).size() > 0;
            QCOMPARE(listed, QLatin1String(sheet) == current);
        }
        // A tab header would be announced by its sheet's name, so no item may carry one of these
        // as its accessible name.
        for (const QString &line : shown)
            for (const char *sheet : sheets)
                QVERIFY2(!line.endsWith(QLatin1Char('"') + QLatin1String(sheet) + QLatin1Char('"')), qPrintable(line));
    }

    // The arrow keys and the wheel on the tab row go from end to end through
    // the edition's visible tabs and never open a hidden page.
    void keysAndWheelReachOnlyVisibleTabs_data()
    {
        // Two rows for each edition, one with the arrow keys and one with the wheel.
        QTest::addColumn<QString>("edition");
        QTest::addColumn<bool>("wheel");
        for (const QString &name : editions::names()) {
            QTest::newRow(qPrintable(name + QStringLiteral(", keys"))) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", wheel"))) << name << true;
        }
    }

    // Goes to the left end and then to the right end, collecting the pages it opens; in the end
    // they must be exactly the visible ones.
    void keysAndWheelReachOnlyVisibleTabs()
    {
        QFETCH(QString, edition);
        QFETCH(bool, wheel);
        auto forms = start(edition);
        Ribbon *ribbon = forms->gl->AdvToolBarPager1;
        auto *tabs = ribbon->findChild<QTabBar *>(QStringLiteral("RibbonTabs"));
        QVERIFY(tabs);
        QList<int> visible;
        for (int page = 0; page < ribbon->pageCount(); ++page)
            if (ribbon->isTabVisible(page))
                visible << page;
        // The page open at the start must be a visible one, as it is counted as reached.
        QVERIFY(visible.contains(ribbon->activePage()));
        tabs->setFocus(Qt::TabFocusReason);
        // One step left for -1 or right for 1.
        const auto turn = [&](int direction) {
            if (wheel) {
                const QPointF at = tabs->rect().center();
                // One wheel notch is 120. The sign is turned round because a positive angle, the
                // wheel rolled away from the user, goes to the previous tab.
                QWheelEvent notch(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, -direction * 120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(tabs, &notch);
            } else {
                QTest::keyClick(tabs, direction < 0 ? Qt::Key_Left : Qt::Key_Right);
            }
        };
        QList<int> reached{ribbon->activePage()};
        for (int direction : {-1, 1}) {
            // As many steps as there are pages are more than enough to reach the end; those left
            // over push against it and would show a jump round to the other side.
            for (int step = 0; step < ribbon->pageCount(); ++step) {
                turn(direction);
                // The row's marked tab and the page shown must agree after each step, also when
                // the step changed nothing.
                QCOMPARE(tabs->currentIndex(), ribbon->activePage());
                if (!reached.contains(ribbon->activePage()))
                    reached << ribbon->activePage();
            }
            QCOMPARE(ribbon->activePage(), direction < 0 ? visible.first() : visible.last());
        }
        // The pages were noted in the order they were met, while visible is in rising order.
        std::sort(reached.begin(), reached.end());
        QCOMPARE(reached, visible);
    }

    // Works the switch through its accessibility interface alone, as an assistive tool would, and
    // checks that the announced value follows the letters.
    void textSizeSwitchIsNamedWithValueAndAction()
    {
        auto forms = start(QStringLiteral("SELDAR 2015 - DEDORADIZ"));
        CatalogPage *page = &forms->gl->catalogPage();
        SlideSwitch *slider = page->AdvSmoothSlider2;
        QVERIFY(slider);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(slider);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Wielkość liter"));
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("małe litery"));
        QVERIFY(iface->actionInterface());
        QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));

        // Toggle takes the tree from 10 to 13 points; the press below must bring it back to 10, so
        // both actions do the same thing.
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(page->TreeView2->font().pointSize(), 13);
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("duże litery"));
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(page->TreeView2->font().pointSize(), 10);
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("małe litery"));
    }

    void maximiseTogglesRestoredSize()
    {
        // Opened maximised, as the program opens it, with no place remembered.
        auto forms = createForms(m_desktop, m_dir->path(), QStringLiteral("SELDAR 2015 - DEDORADIZ"));
        // The forms come straight from createForms here, since start() would set a size of its
        // own, and that could be taken for the size to go back to.
        Tgl *gl = forms->gl;
        gl->showMaximized();
        // The window system may change the state some time after the call, so the state is waited
        // for here and after each later switch.
        QTRY_VERIFY(gl->isMaximized());
        auto *maximise = gl->findChild<QToolButton *>(QStringLiteral("MaximizeButton"));
        QVERIFY(maximise);
        // The button is named for what a click will do, so it says "Przywróć" while the window is
        // maximised.
        QCOMPARE(maximise->accessibleName(), QStringLiteral("Przywróć"));

        QTest::mouseClick(maximise, Qt::LeftButton);
        QTRY_VERIFY(!gl->isMaximized());
        const QRect available = gl->screen()->availableGeometry();
        // The expected place comes from the same function that restoredSizeIsCentredFourFifths
        // checks with fixed numbers.
        const QRect restored = windowgeometry::restored(available, gl->minimumSizeHint());
        QTRY_COMPARE(gl->geometry(), restored);
        QVERIFY(restored.height() < available.height());
        // Halving an odd remainder can move the centre by a pixel.
        QVERIFY(qAbs(restored.center().x() - available.center().x()) <= 1);
        QCOMPARE(maximise->accessibleName(), QStringLiteral("Maksymalizuj"));

        // A double-click on the caption bar toggles the same way.
        QTest::mouseDClick(gl->AdvToolBarPager1, Qt::LeftButton, {}, QPoint(gl->AdvToolBarPager1->width() / 2, 8));
        QTRY_VERIFY(gl->isMaximized());
        QTest::mouseDClick(gl->AdvToolBarPager1, Qt::LeftButton, {}, QPoint(gl->AdvToolBarPager1->width() / 2, 8));
        QTRY_VERIFY(!gl->isMaximized());
    }

    // Four fifths of 1000 by 800 is 800 by 640; half of the remaining 200 and 160 puts the corner
    // at 100, 80. With a minimum of 900 by 100 the width becomes 900 and the corner moves to 50,
    // while the height stays 640.
    void restoredSizeIsCentredFourFifths()
    {
        QCOMPARE(windowgeometry::restored(QRect(0, 0, 1000, 800)), QRect(100, 80, 800, 640));
        // A screen that does not begin at 0, 0: the result must be centred on that screen and not
        // on the first one.
        QCOMPARE(windowgeometry::restored(QRect(1920, 30, 1920, 1050)).center(), QRect(1920, 30, 1920, 1050).center());
        // The window's minimum wins over four fifths.
        QCOMPARE(windowgeometry::restored(QRect(0, 0, 1000, 800), QSize(900, 100)), QRect(50, 80, 900, 640));
    }
};

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // Windows close at the end of each test; that must not count as the end of the application
    // while others are still to run.
    app.setQuitOnLastWindowClosed(false);
    TestMainWindowLooks test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_mainwindowlooks.moc"
