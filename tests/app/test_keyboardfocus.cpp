// Every Tab stop of the main window shows where the focus is: Tab goes round
// the whole window, each stop it reaches wears the focus ring (text fields
// show their own caret), and a click puts the ring away until the next Tab.
#include "app/application.h"
#include "app/focusring.h"
#include "app/forms.h"
#include "app/theme.h"
#include "tests/common/recordingdesktop.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

bool isTextField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

// How far a colour is from another, channel by channel.
int distance(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

} // namespace

class TestKeyboardFocus : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDesktop m_desktop;

    std::unique_ptr<Forms> start()
    {
        auto forms = createForms(m_desktop, m_dir->path(), QStringLiteral("Merovin XQ"));
        forms->gl->showMaximized();
        if (!QTest::qWaitForWindowActive(forms->gl))
            return nullptr;
        return forms;
    }

    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

    // Puts the focus on `from` and presses Tab; `from`, or null unless the
    // focus then went to `to`.
    static QWidget *focusThenTab(Forms &forms, const char *from, const char *to)
    {
        auto *w = forms.gl->findChild<QWidget *>(QString::fromLatin1(from));
        if (!w)
            return nullptr;
        w->setFocus(Qt::OtherFocusReason);
        tab();
        return QApplication::focusWidget()->objectName() == QLatin1String(to) ? w : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
    }

    void tabGoesRoundAndShowsEachStop_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("stops"); // among the stops after the first, in this order
        const QStringList bar{"MaximizeButton", "CloseButton", "RibbonTabs", "CollapseButton",
                              "AdvToolBarButton11", "AdvToolBarButton12", "AdvToolBarButton15"};
        QTest::newRow("documents") << 0 << bar + QStringList{"TreeView2", "DBGrid2", "AdvSmoothSlider2", "AdvGlowButton7"};
        QTest::newRow("employees") << 1 << bar + QStringList{"DBGrid1", "AdvGlowButton3"};
        QTest::newRow("contractors") << 2 << bar + QStringList{"DBGrid3", "AdvGlowButton10"};
        QTest::newRow("personnel files") << 3 << bar + QStringList{"DBGrid5", "AdvGlowButton15"};
        QTest::newRow("declarations") << 4 << bar + QStringList{"DBGrid4"};
        QTest::newRow("downloaded files") << 6 << bar + QStringList{"TreeView1", "FileListBoxEx2"};
        QTest::newRow("vehicles") << 7 << bar + QStringList{"DBGrid6", "AdvGlowButton40"};
    }

    void tabGoesRoundAndShowsEachStop()
    {
        QFETCH(int, page);
        QFETCH(QStringList, stops);
        auto forms = start();
        QVERIFY(forms);
        Tgl *gl = forms->gl;
        gl->showContentPage(page);
        auto *first = gl->findChild<QWidget *>(QStringLiteral("MinimizeButton"));
        QVERIFY(first);
        first->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), first);

        QStringList visited;
        QStringList unshown;
        for (int press = 0; press < 200; ++press) {
            QWidget *before = QApplication::focusWidget();
            tab();
            QWidget *now = QApplication::focusWidget();
            QVERIFY2(now && now != before, qPrintable(QStringLiteral("Tab stays on ") + before->objectName()));
            QCoreApplication::processEvents();
            if (!isTextField(now)) {
                // The ring is drawn over the stop's left edge, whatever the stop paints there.
                const QImage shot = now->grab().toImage();
                const QColor edge = shot.pixelColor(int(shot.devicePixelRatio()), shot.height() / 2);
                if (FocusRing::ringed() != now || distance(edge, theme::focusColour()) > 60)
                    unshown << now->objectName();
            }
            if (now == first)
                break;
            visited << now->objectName();
        }
        QCOMPARE(QApplication::focusWidget(), first);
        QVERIFY2(unshown.isEmpty(), qPrintable(QStringLiteral("no ring on ") + unshown.join(QStringLiteral(", "))));
        int at = -1;
        for (const QString &stop : stops) {
            const int found = visited.indexOf(stop, at + 1);
            QVERIFY2(found > at, qPrintable(stop + QStringLiteral(" not reached in order: ") + visited.join(QLatin1Char(' '))));
            at = found;
        }
    }

    // Shift+Tab goes back the same way.
    void backtabReturns()
    {
        auto forms = start();
        QVERIFY(forms);
        QWidget *grid = focusThenTab(*forms, "DBGrid2", "AdvSmoothSlider2");
        QVERIFY(grid);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(FocusRing::ringed(), grid);
    }

    // Focus that comes with a click needs no ring; the next Tab brings it back.
    void clickPutsTheRingAway()
    {
        auto forms = start();
        QVERIFY(forms);
        auto *tree = qobject_cast<QTreeView *>(focusThenTab(*forms, "TreeView2", "DBGrid2"));
        QVERIFY(tree);
        QVERIFY(FocusRing::ringed());

        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        QCOMPARE(QApplication::focusWidget(), tree);
        QVERIFY(!FocusRing::ringed());

        tab();
        QCOMPARE(FocusRing::ringed(), QApplication::focusWidget());
    }
};

int main(int argc, char **argv)
{
    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    theme::applySilver(app);
    TestKeyboardFocus test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_keyboardfocus.moc"
