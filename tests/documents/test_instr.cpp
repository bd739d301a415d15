/*
 * Drives the Tinstr help dialog through its widgets, which are looked up by object name. Tests
 * that need the modal dialog pass a step to openAndRun(), which queues it, opens the dialog and
 * presses "Ok" afterwards; others call show() or read a panel without opening anything.
 * topicState() squeezes buttons and panels into one short string, and linksOf() turns a panel's
 * document into a list of links. RecordingDesktop notes which addresses the dialog asked the
 * system to open, so the tests can compare them.
 */
#include "documents/tinstr.h"

#include "buildsettings.h"
#include "tests/common/recordingdesktop.h"
#include "tests/common/testutil.h"

#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QMessageBox>
#include <QtTest>

namespace {

// The order is that of the topics, not of the numbers in the names. Entry i here belongs to entry
// i of panelNames, and the tests index both lists with the same topic number.
const QStringList buttonNames{QStringLiteral("AdvGlowButton3"), QStringLiteral("AdvGlowButton1"),
                              QStringLiteral("AdvGlowButton4")};
const QStringList panelNames{QStringLiteral("HTMLaplik"), QStringLiteral("HTMlform"),
                             QStringLiteral("HTMLwtyczka")};

// "100 HTMLaplik": which of the three topic buttons are pressed, and the panels shown.
QString topicState(Tinstr &d)
{
    QString pressed;
    for (const QString &name : buttonNames)
        pressed += d.findChild<QPushButton *>(name)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    QStringList shown;
    // isVisible() is false for a child of a hidden window, so the state has to be read while the
    // dialog is on screen. That is why callers take it inside the openAndRun() step.
    for (const QString &name : panelNames)
        if (d.findChild<QTextBrowser *>(name)->isVisible())
            shown << name;
    return pressed + QLatin1Char(' ') + shown.join(QLatin1Char(','));
}

// One link as the reader sees it. red holds only if every fragment of the link is red.
struct Link
{
    QString text;
    QString href;
    bool red;
};

// Anchors of a panel, adjacent fragments of one link merged.
QList<Link> linksOf(QTextBrowser *panel)
{
    QList<Link> links;
    for (QTextBlock b = panel->document()->begin(); b.isValid(); b = b.next()) {
        // Starting afresh in each block keeps links in neighbouring paragraphs apart even if they
        // share an address.
        QString lastHref;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat fmt = f.charFormat();
            if (!fmt.isAnchor()) {
                // Plain text ends the current link, so two links to one address with words between
                // them stay two entries.
                lastHref.clear();
                continue;
            }
            const bool red = fmt.foreground().color() == QColor(Qt::red);
            // Qt splits text into fragments wherever the format changes, so one link may arrive in
            // parts. The emptiness check matters for an anchor without an address: it equals the
            // cleared lastHref, and last() must not be called on an empty list.
            if (fmt.anchorHref() == lastHref && !links.isEmpty()) {
                links.last().text += f.text();
                links.last().red = links.last().red && red;
            } else {
                links.append({f.text(), fmt.anchorHref(), red});
            }
            lastHref = fmt.anchorHref();
        }
    }
    return links;
}

}

class TestInstr : public QObject
{
    Q_OBJECT

    // Opens the dialog through "Pomoc", runs whileOpen inside it, then presses "Ok".
    void openAndRun(Tinstr &d, const std::function<void()> &whileOpen)
    {
        // The step has to be queued before the dialog opens, because showOnFirstTopic() does not
        // return until the dialog is closed.
        testutil::onNextModal([&d, whileOpen](QWidget *) {
            whileOpen();
            // The step may have closed the dialog itself, and in that case there is nothing left
            // to press.
            if (d.isVisible())
                d.findChild<QPushButton *>(QStringLiteral("AdvGlowButton2"))->click();
        });
        d.showOnFirstTopic();
    }

private slots:
    void controlsAndCaptions()
    {
        RecordingDesktop desktop;
        Tinstr d(desktop);
        QCOMPARE(d.windowTitle(), QStringLiteral("Instrukcje pomocnicze do e-deklaracji"));
        auto *first = d.findChild<QPushButton *>(QStringLiteral("AdvGlowButton3"));
        QVERIFY(first);
        // The blank at the end belongs to the expected caption.
        QCOMPARE(first->text(), QStringLiteral("Aplikacja e-Deklaracje Desktop umożliwiająca złożenie formularzy "
                                               "elektronicznych bez podpisu kwalifikowanego "));
        for (const QString &name : buttonNames + QStringList{QStringLiteral("AdvGlowButton2")})
            QVERIFY2(d.findChild<QPushButton *>(name), qPrintable(name));
        for (const QString &name : panelNames)
            QVERIFY2(d.findChild<QTextBrowser *>(name), qPrintable(name));
        // The test passes only if both flags are absent, since either one would make the masked
        // value non-zero.
        QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        // The state is copied out while the dialog is open and checked afterwards. A failing
        // QVERIFY inside the lambda would leave only the lambda, not the test function.
        bool maximized = false;
        openAndRun(d, [&] { maximized = d.isMaximized(); });
        QVERIFY(maximized);
        QVERIFY(!d.isVisible());
    }

    void reopensOnFirstTopic_data()
    {
        QTest::addColumn<QString>("lastTopicButton");
        QTest::newRow("closed on second topic") << QStringLiteral("AdvGlowButton1");
        QTest::newRow("closed on third topic") << QStringLiteral("AdvGlowButton4");
        // The first button is already pressed at opening, so clicking it releases it. The state
        // becomes "000 HTMLaplik", and reopening must press the button again.
        QTest::newRow("closed with first released") << QStringLiteral("AdvGlowButton3");
    }
    void reopensOnFirstTopic()
    {
        QFETCH(QString, lastTopicButton);
        RecordingDesktop desktop;
        Tinstr d(desktop);
        QString atFirstOpen, beforeClose, atReopen;
        openAndRun(d, [&] {
            atFirstOpen = topicState(d);
            d.findChild<QPushButton *>(lastTopicButton)->click();
            beforeClose = topicState(d);
        });
        // Makes sure the click really changed the state. Otherwise the check after reopening would
        // pass without proving anything.
        QVERIFY(beforeClose != QStringLiteral("100 HTMLaplik"));
        openAndRun(d, [&] { atReopen = topicState(d); });
        QCOMPARE(atFirstOpen, QStringLiteral("100 HTMLaplik"));
        QCOMPARE(atReopen, QStringLiteral("100 HTMLaplik"));
    }

    void clickingPressedTopicReleasesItAndKeepsItsPanel_data()
    {
        QTest::addColumn<int>("topic");
        QTest::newRow("first") << 0;
        QTest::newRow("second") << 1;
        QTest::newRow("third") << 2;
    }
    void clickingPressedTopicReleasesItAndKeepsItsPanel()
    {
        QFETCH(int, topic);
        RecordingDesktop desktop;
        Tinstr d(desktop);
        // Plain show() leaves the first button released. After showOnFirstTopic() it would be
        // pressed, and the first click in the row "first" would release it instead.
        d.show();
        auto *button = d.findChild<QPushButton *>(buttonNames[topic]);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // For topic 1 the expected state is "010 HTMlform" after the first click and "000
        // HTMlform" after the second.
        QString pressed(QStringLiteral("000"));
        pressed[topic] = QLatin1Char('1');
        QCOMPARE(topicState(d), pressed + QLatin1Char(' ') + panelNames[topic]);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(topicState(d), QStringLiteral("000 ") + panelNames[topic]);
    }

    // A QDialog closes on Escape by default. Here the key must instead return to the first topic
    // and leave the window open.
    void escapeShowsFirstTopicAndKeepsDialogOpen()
    {
        RecordingDesktop desktop;
        Tinstr d(desktop);
        bool openAfterEscape = false;
        QString afterEscape;
        openAndRun(d, [&] {
            d.findChild<QPushButton *>(QStringLiteral("AdvGlowButton4"))->click();
            auto *panel = d.findChild<QTextBrowser *>(QStringLiteral("HTMLwtyczka"));
            // The key goes to the text panel rather than to the dialog, so the test covers Escape
            // pressed while a child widget has the focus.
            panel->setFocus();
            QTest::keyClick(panel, Qt::Key_Escape);
            openAfterEscape = d.isVisible();
            afterEscape = topicState(d);
        });
        QVERIFY(openAfterEscape);
        QCOMPARE(afterEscape, QStringLiteral("100 HTMLaplik"));
    }

    void linkClick_data()
    {
        // Only complete web and mail addresses are to be handed to the system. A relative file
        // name or an in-page anchor must do nothing.
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("opens");
        QTest::newRow("web address") << QStringLiteral("http://www.example.pl/a.pdf") << true;
        QTest::newRow("secure address") << QStringLiteral("https://www.example.pl/") << true;
        QTest::newRow("mail") << QStringLiteral("mailto:biuro@example.pl") << true;
        QTest::newRow("relative file") << QStringLiteral("instrukcja.pdf") << false;
        QTest::newRow("anchor") << QStringLiteral("#gora") << false;
    }
    void linkClick()
    {
        QFETCH(QString, href);
        QFETCH(bool, opens);
        RecordingDesktop desktop;
        Tinstr d(desktop);
        d.show();
        auto *panel = d.findChild<QTextBrowser *>(QStringLiteral("HTMlform"));
        QVERIFY(panel);
        // Emitting the signal directly tests the handler for any address, without needing such a
        // link in the panel or a mouse position.
        emit panel->anchorClicked(QUrl(href));
        QCOMPARE(desktop.targets(QStringLiteral("url")), opens ? QStringList{href} : QStringList{});
        QVERIFY(d.isVisible());
        // A refused address must not be passed on as a file to open either.
        QVERIFY(desktop.targets(QStringLiteral("file")).isEmpty());
    }

    void refusedLinkIsReportedAndDialogStays()
    {
        RecordingDesktop desktop;
        // Makes the desktop refuse every request with this text, which has to turn up after the
        // address in the message.
        desktop.failWith(QStringLiteral("system nie przyjął żądania"));
        Tinstr d(desktop);
        d.show();
        auto *panel = d.findChild<QTextBrowser *>(QStringLiteral("HTMLaplik"));
        QVERIFY(panel);
        QString shown;
        // Only the pointer is kept for comparison with &d. It shows that the message box belongs
        // to the dialog.
        QWidget *boxParent = nullptr;
        // The handler is queued before the signal is emitted, because the message box blocks until
        // it is accepted.
        testutil::onNextModal([&shown, &boxParent](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            shown = box->text();
            boxParent = box->parentWidget();
            box->accept();
        });
        emit panel->anchorClicked(QUrl(QStringLiteral("https://www.example.pl/instrukcja.pdf")));
        QCOMPARE(shown, QStringLiteral("Nie można otworzyć adresu https://www.example.pl/instrukcja.pdf: "
                                       "system nie przyjął żądania."));
        QCOMPARE(boxParent, &d);
        QVERIFY(d.isVisible());
    }

    void panelLinks_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("text"); // empty: the link shows its address
        QTest::addColumn<QString>("address");
        // The base addresses come from the build settings, so the expected links follow them,
        // while the paths below are fixed.
        const QString mf = QString::fromUtf8(buildsettings::webFinanceMinistry);
        const QString adobe = QString::fromUtf8(buildsettings::webAdobeDownloads);
        const QString portal = QString::fromUtf8(buildsettings::webEDeclarationsPortal);
        const QString plugin = mf + QStringLiteral("/documents/766655/1196448/e-Deklaracje-wtyczka_v3-0-0.exe");
        QTest::newRow("app installer") << "HTMLaplik" << "kliknij tutaj"
                                       << mf + "/documents/766655/1196444/e-DeklaracjeDesktop.air";
        QTest::newRow("air") << "HTMLaplik" << "" << adobe + "/air/";
        QTest::newRow("flash") << "HTMLaplik" << "" << adobe + "/flashplayer/";
        QTest::newRow("reader") << "HTMLaplik" << "" << adobe + "/reader/";
        QTest::newRow("app manual") << "HTMLaplik" << "Instrukcja aplikacji e-Deklaracje Desktop"
                                    << mf + "/documents/766655/1196444/instrukcjaDesktop.pdf";
        // The address is compared as text, so the brackets must stay percent-encoded: %28 and %29
        // stand for "(" and ")".
        QTest::newRow("UPL-1") << "HTMlform" << "UPL-1" << mf + "/documents/766655/1481810/UPL-1%283%29.pdf";
        QTest::newRow("OPL-1") << "HTMlform" << "OPL-1" << mf + "/documents/766655/1481810/OPL-1%283%29.pdf";
        QTest::newRow("reader maker") << "HTMlform" << "stronie producenta" << adobe + "/reader/";
        QTest::newRow("plug-in v3") << "HTMlform" << "Wtyczka (plug-in) v.3.0.0" << plugin;
        QTest::newRow("portal") << "HTMLwtyczka" << "" << portal + "/";
        QTest::newRow("plug-in") << "HTMLwtyczka" << "Aby pobrać wtyczkę kliknij tu" << plugin;
        QTest::newRow("manuals") << "HTMLwtyczka" << ""
                                 << mf + "/systemy-informatyczne/e-deklaracje/instrukcje";
    }
    void panelLinks()
    {
        QFETCH(QString, panel);
        QFETCH(QString, text);
        QFETCH(QString, address);
        RecordingDesktop desktop;
        Tinstr d(desktop);
        // The links are read from the panel's document, so the dialog does not have to be shown.
        auto *browser = d.findChild<QTextBrowser *>(panel);
        QVERIFY(browser);
        const QString shown = text.isEmpty() ? address : text;
        const QList<Link> links = linksOf(browser);
        // Text and address must match on the same link. A right caption on a wrong address does
        // not count.
        const auto found = std::find_if(links.begin(), links.end(), [&](const Link &l) {
            return l.text == shown && l.href == address;
        });
        // This check must come before the next one, which dereferences the iterator.
        QVERIFY2(found != links.end(), qPrintable(shown));
        QVERIFY(found->red);
    }
};

// The tests create widgets, so they need the QApplication that this macro sets up.
QTEST_MAIN(TestInstr)
#include "test_instr.moc"
