// The frameless main window's own frame: which edge or corner a point takes
// hold of, moving by the caption, the maximised <-> restored toggle, the
// state kept when the native window is made again, and the restored place
// remembered between runs.
#include "app/application.h"
#include "app/forms.h"
#include "app/ribbon.h"
#include "app/windowframe.h"
#include "app/windowgeometry.h"
#include "documents/catalogpage.h"
#include "documents/slideswitch.h"
#include "platform/usersettings.h"
#include "tests/common/recordingdesktop.h"

#include <QFile>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

const QString kEdition = QStringLiteral("Merovin XQ");

// Counts the native windows made for a widget after the first.
class RemakeCounter : public QObject
{
public:
    int remade = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                   == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            ++remade;
        return false;
    }
};

// Makes a widget's native window again as Qt itself does when a child needs
// a surface of another kind: the old one destroyed, a new one created.
class NativeWindow : public QWidget
{
public:
    static void remake(QWidget *w)
    {
        (w->*&NativeWindow::destroy)(true, true);
        (w->*&NativeWindow::create)(0, true, true);
    }
};

} // namespace

class TestWindowFrame : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDesktop m_desktop;

    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // As the program opens it: maximised.
    std::unique_ptr<Forms> start()
    {
        auto forms = createForms(m_desktop, m_dir->path(), kEdition);
        forms->gl->showMaximized();
        if (!QTest::qWaitForWindowExposed(forms->gl))
            return nullptr;
        return forms;
    }

    static QToolButton *maximiseButton(Tgl *gl) { return gl->findChild<QToolButton *>(QStringLiteral("MaximizeButton")); }

    static void remember(const QVariant &place)
    {
        usersettings::useEdition(kEdition);
        QSettings().clear();
        if (place.isValid())
            usersettings::setValue(QString::fromLatin1(WindowFrame::settingsKey), place);
        QSettings().sync();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
        remember({});
    }

    void edgesAt_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("edges");
        const int L = Qt::LeftEdge, R = Qt::RightEdge, T = Qt::TopEdge, B = Qt::BottomEdge;
        // An 800 by 600 window, a 4 pixel border, corners 16 pixels along each edge.
        QTest::newRow("inside") << QPoint(400, 300) << 0;
        QTest::newRow("just inside the border") << QPoint(4, 300) << 0;
        QTest::newRow("outside") << QPoint(-1, 300) << 0;
        QTest::newRow("left") << QPoint(0, 300) << L;
        QTest::newRow("right") << QPoint(799, 300) << R;
        QTest::newRow("top") << QPoint(400, 3) << T;
        QTest::newRow("bottom") << QPoint(400, 596) << B;
        QTest::newRow("top-left corner") << QPoint(1, 1) << (T | L);
        QTest::newRow("top edge near the left corner") << QPoint(15, 1) << (T | L);
        QTest::newRow("left edge near the top corner") << QPoint(1, 15) << (T | L);
        QTest::newRow("top edge past the corner") << QPoint(16, 1) << T;
        QTest::newRow("top-right corner") << QPoint(790, 2) << (T | R);
        QTest::newRow("bottom-left corner") << QPoint(3, 590) << (B | L);
        QTest::newRow("bottom-right corner") << QPoint(799, 599) << (B | R);
    }

    void edgesAt()
    {
        QFETCH(QPoint, pos);
        QFETCH(int, edges);
        QCOMPARE(int(windowgeometry::edgesAt(QSize(800, 600), pos, 4, 16)), edges);
    }

    void restoredOn_data()
    {
        QTest::addColumn<QRect>("remembered");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QRect left(0, 0, 1000, 800), right(1000, 0, 1000, 800);
        QTest::newRow("nothing remembered: four fifths, centred") << QRect() << QList<QRect>{left}
                                                                  << QRect(100, 80, 800, 640);
        QTest::newRow("on the screen: kept") << QRect(50, 60, 500, 400) << QList<QRect>{left}
                                             << QRect(50, 60, 500, 400);
        QTest::newRow("on the second screen: kept") << QRect(1200, 100, 500, 400) << QList<QRect>{left, right}
                                                    << QRect(1200, 100, 500, 400);
        QTest::newRow("second screen gone: centred on this one") << QRect(1200, 100, 500, 400) << QList<QRect>{left}
                                                                 << QRect(250, 200, 500, 400);
        QTest::newRow("caption above the screen: centred") << QRect(50, -20, 500, 400) << QList<QRect>{left}
                                                           << QRect(250, 200, 500, 400);
        QTest::newRow("mostly off the left, caption still to take") << QRect(-440, 60, 500, 400)
                                                                    << QList<QRect>{left} << QRect(-440, 60, 500, 400);
        QTest::newRow("too little of the caption on the screen") << QRect(-460, 60, 500, 400) << QList<QRect>{left}
                                                                 << QRect(250, 200, 500, 400);
        QTest::newRow("larger than the screen: cut, put on it") << QRect(300, 100, 1600, 1200) << QList<QRect>{left}
                                                                << QRect(0, 0, 1000, 800);
        QTest::newRow("larger than the screen there is") << QRect(5000, 0, 1600, 1200) << QList<QRect>{left}
                                                         << QRect(0, 0, 1000, 800);
    }

    void restoredOn()
    {
        QFETCH(QRect, remembered);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        QCOMPARE(windowgeometry::restoredOn(remembered, screens, screens.first()), expected);
    }

    void restoredOnKeepsTheMinimum()
    {
        const QRect screen(0, 0, 1000, 800);
        QCOMPARE(windowgeometry::restoredOn(QRect(10, 10, 300, 200), {screen}, screen, QSize(600, 400)),
                 QRect(10, 10, 600, 400));
    }

    // Only the restored window's border takes the resize cursor; the controls
    // inside keep their own.
    void resizeCursorOnlyOnTheBorder()
    {
        auto forms = start();
        QVERIFY(forms);
        Tgl *gl = forms->gl;
        QTest::mouseClick(maximiseButton(gl), Qt::LeftButton);
        QTRY_VERIFY(!gl->isMaximized());
        QCOMPARE(gl->contentsMargins(), QMargins(4, 4, 4, 4));
        QWindow *window = gl->windowHandle();
        QVERIFY(window);

        QTest::mouseMove(window, QPoint(1, gl->height() / 2));
        QTRY_COMPARE(gl->cursor().shape(), Qt::SizeHorCursor);
        QTest::mouseMove(window, QPoint(gl->width() - 2, gl->height() - 2));
        QTRY_COMPARE(gl->cursor().shape(), Qt::SizeFDiagCursor);
        QTest::mouseMove(window, QPoint(gl->width() / 2, gl->height() / 2));
        QTRY_COMPARE(gl->cursor().shape(), Qt::ArrowCursor);

        // Maximised, the window has no border to take hold of.
        QTest::mouseClick(maximiseButton(gl), Qt::LeftButton);
        QTRY_VERIFY(gl->isMaximized());
        QCOMPARE(gl->contentsMargins(), QMargins());
        QTest::mouseMove(window, QPoint(0, gl->height() / 2));
        QTest::qWait(50);
        QCOMPARE(gl->cursor().shape(), Qt::ArrowCursor);
    }

    // A drag on the caption asks for a move; a double-click there toggles
    // maximised and asks for none, since a move started at the press would
    // hand the second click to the window system.
    void captionDragMovesAndDoubleClickToggles()
    {
        auto forms = start();
        QVERIFY(forms);
        Tgl *gl = forms->gl;
        Ribbon *ribbon = gl->AdvToolBarPager1;
        QSignalSpy dragged(ribbon, &Ribbon::captionDragged);
        const QPoint onCaption(ribbon->width() / 2, 10);

        QTest::mouseDClick(ribbon, Qt::LeftButton, {}, onCaption);
        QTRY_VERIFY(!gl->isMaximized());
        QTest::mouseDClick(ribbon, Qt::LeftButton, {}, onCaption);
        QTRY_VERIFY(gl->isMaximized());
        QCOMPARE(dragged.count(), 0);

        QTest::mousePress(ribbon, Qt::LeftButton, {}, onCaption);
        QTest::mouseMove(ribbon, onCaption + QPoint(1, 0));
        QCOMPARE(dragged.count(), 0);
        QTest::mouseMove(ribbon, onCaption + QPoint(QApplication::startDragDistance() + 1, 0));
        QCOMPARE(dragged.count(), 1);
        QTest::mouseMove(ribbon, onCaption + QPoint(40, 5));
        QTest::mouseRelease(ribbon, Qt::LeftButton, {}, onCaption + QPoint(40, 5));
        QCOMPARE(dragged.count(), 1);

        // Below the caption (the tabs, the pages) nothing moves the window.
        const QPoint onTabs(ribbon->width() - 200, 40);
        QTest::mousePress(ribbon, Qt::LeftButton, {}, onTabs);
        QTest::mouseMove(ribbon, onTabs + QPoint(30, 0));
        QTest::mouseRelease(ribbon, Qt::LeftButton, {}, onTabs + QPoint(30, 0));
        QCOMPARE(dragged.count(), 1);
    }

    // The first web view makes Qt build the window's native window again (for
    // a surface of another kind); the window stays maximised and its button
    // still restores it. Qt's own re-making stands in for the web view here:
    // offscreen the engine draws without one.
    void stateKeptWhenTheWindowIsMadeAgain()
    {
        auto forms = start();
        QVERIFY(forms);
        Tgl *gl = forms->gl;
        QVERIFY(gl->isMaximized());
        RemakeCounter counter;
        gl->installEventFilter(&counter);

        NativeWindow::remake(gl);
        QCOMPARE(counter.remade, 1);
        QVERIFY(gl->windowHandle());
        QTest::qWait(50);
        QVERIFY(gl->isMaximized());
        QVERIFY(gl->windowHandle()->windowStates() & Qt::WindowMaximized);
        QCOMPARE(maximiseButton(gl)->accessibleName(), QStringLiteral("Przywróć"));

        QTest::mouseClick(maximiseButton(gl), Qt::LeftButton);
        QTRY_VERIFY(!gl->isMaximized());
        QTRY_COMPARE(gl->geometry(), windowgeometry::restored(available(), gl->minimumSizeHint()));
        QVERIFY(!(gl->windowHandle()->windowStates() & Qt::WindowMaximized));
    }

    // "Przywróć" brings back the place the window had when it was last closed
    // restored; the window opens maximised all the same, and the text size
    // starts at 10 points every run.
    void restoredPlaceRemembered()
    {
        QRect place(40, 30, available().width() - 100, available().height() - 120);
        {
            auto forms = start();
            QVERIFY(forms);
            Tgl *gl = forms->gl;
            QTest::mouseClick(maximiseButton(gl), Qt::LeftButton);
            QTRY_VERIFY(!gl->isMaximized());
            gl->setGeometry(place);
            // (No narrower than the window's minimum.)
            place.setSize(place.size().expandedTo(gl->minimumSize()));
            QTRY_COMPARE(gl->geometry(), place);
            QTest::mouseClick(maximiseButton(gl), Qt::LeftButton);
            QTRY_VERIFY(gl->isMaximized());
            gl->catalogPage().AdvSmoothSlider2->toggle();
            QCOMPARE(gl->catalogPage().TreeView2->font().pointSize(), 13);
            gl->close();
        }
        auto forms = start();
        QVERIFY(forms);
        Tgl *gl = forms->gl;
        QVERIFY(gl->isMaximized());
        QCOMPARE(gl->catalogPage().TreeView2->font().pointSize(), 10);
        QTest::mouseClick(maximiseButton(gl), Qt::LeftButton);
        QTRY_VERIFY(!gl->isMaximized());
        QTRY_COMPARE(gl->geometry(), place);
    }

    void placeOnAScreenThatIsGone()
    {
        remember(QRect(available().right() + 2000, 100, 600, 400));
        auto forms = start();
        QVERIFY(forms);
        Tgl *gl = forms->gl;
        QTest::mouseClick(maximiseButton(gl), Qt::LeftButton);
        QTRY_VERIFY(!gl->isMaximized());
        QTRY_COMPARE(gl->geometry().size(), QSize(600, 400).expandedTo(gl->minimumSize()));
        QVERIFY((gl->geometry().center() - available().center()).manhattanLength() <= 2);
    }

    // What cannot be read is no place at all: the default one, never a failure.
    void unreadableSettingsIgnored_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("foreign value") << QByteArray("[OknoGlowne]\npolozenie=ogromne okno\n");
        QTest::newRow("empty rectangle") << QByteArray("[OknoGlowne]\npolozenie=@Rect(10 10 0 0)\n");
        static const char damaged[] = "\x00\xff[[[Okno\n=@Rect(\x01\n";
        QTest::newRow("damaged file") << QByteArray(damaged, sizeof damaged - 1);
    }

    void unreadableSettingsIgnored()
    {
        QFETCH(QByteArray, file);
        usersettings::useEdition(kEdition);
        const QString path = QSettings().fileName();
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(file);
        f.close();

        auto forms = start();
        QVERIFY(forms);
        Tgl *gl = forms->gl;
        QTest::mouseClick(maximiseButton(gl), Qt::LeftButton);
        QTRY_VERIFY(!gl->isMaximized());
        QTRY_COMPARE(gl->geometry(), windowgeometry::restored(available(), gl->minimumSizeHint()));
    }
};

int main(int argc, char **argv)
{
    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestWindowFrame test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_windowframe.moc"
