/*
 * Tests the document search against a temporary database: the phrase filter, its fallback to plain
 * letters, the dialog and the message for an empty result. init() fills the dokumenty table and
 * only then opens the datasets; cleanup() takes everything down, so no test sees another's filter.
 * The filter tests go through search(), which plants a callback for the next modal window and lets
 * documentsearch::runSearch() open the dialog. The outcome is then read from the addok dataset
 * itself: its visible rows and its filter text.
 */
#include "data/tfdb.h"
#include "documents/documentfilter.h"
#include "documents/documentsearch.h"
#include "documents/tszukdok.h"
#include "tests/common/tempfdb.h"
#include "tests/common/testutil.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The nullptr at the end is data, not a terminator: init() loops over the whole array and stores
// it as a document whose name is NULL. No search may show that row, not even one for an empty
// phrase.
const char *const names[] = {
    "Umowa o roboty.doc",
    "Umowa zlecenia.odt",
    "Roboty dodatkowe.doc",
    "ŚWIADECTWO PRACY.doc",
    "Oferta D'Artagnana.pdf",
    "Wzór 100%.xls",
    "Cennik 1000.xls",
    nullptr,
};

// Sorting makes the result independent of the dataset's row order. QString compares by code unit,
// so names starting with Ś or Ż come after those starting with W, and expected lists must be
// written in that order.
QStringList visibleNames(Dataset &ds)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.value(r, ds.fieldIndex(QStringLiteral("nazwa"))).toString();
    out.sort();
    return out;
}

}

class TestSearch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void phraseFiltersNames_data();
    void phraseFiltersNames();
    void searchIgnoresCategoryFilter();
    void plainPhraseFallsBackToIgnoringPolishLetters_data();
    void plainPhraseFallsBackToIgnoringPolishLetters();
    void onlyOkClosesDialog();
    void nothingFoundMessage();

private:
    // Runs the search, typing `phrase` into the dialog and pressing "Ok".
    bool search(const QString &phrase, QString *textAtOpen = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Tfdb> m_fdb;
    std::unique_ptr<Tszukdok> m_dialog;
};

void TestSearch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString dir = m_dir->path();
    m_fdb = std::make_unique<Tfdb>();
    TempFdb::openFiles(*m_fdb, dir);
    // One transaction around the inserts, committed before openDatasets(), so the datasets open on
    // the full table.
    m_fdb->adConnection1.exec(QStringLiteral("BEGIN"));
    for (const char *name : names)
        m_fdb->adConnection1.exec(QStringLiteral("INSERT INTO dokumenty (nazwa, patch) VALUES (?, ?)"),
                                  {name ? QVariant(QString::fromUtf8(name)) : QVariant(),
                                   QStringLiteral("Kadry\\")});
    m_fdb->adConnection1.exec(QStringLiteral("COMMIT"));
    m_fdb->openDatasets();
    m_dialog = std::make_unique<Tszukdok>();
}

void TestSearch::cleanup()
{
    // The directory goes last because destroying it removes the files the database object works
    // on.
    m_dialog.reset();
    m_fdb.reset();
    m_dir.reset();
}

bool TestSearch::search(const QString &phrase, QString *textAtOpen)
{
    bool sawDialog = false;
    // The callback has to be planted before runSearch(), which does not return until the dialog is
    // done. For the same reason the lambda can hold references to local variables.
    testutil::onNextModal([&](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        auto *ok = modal->findChild<QPushButton *>(QStringLiteral("AdvGlowButton2"));
        if (!edit || !ok) {
            modal->close();
            return;
        }
        sawDialog = modal == m_dialog.get();
        if (textAtOpen)
            *textAtOpen = edit->text();
        testutil::typeText(edit, phrase);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    const bool found = documentsearch::runSearch(*m_dialog, m_fdb->addok);
    if (!sawDialog)
        qWarning("the search dialog was not shown");
    return found && sawDialog;
}

void TestSearch::phraseFiltersNames_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QStringList>("expected");

    const QStringList umowy{"Umowa o roboty.doc", "Umowa zlecenia.odt"};
    QTest::newRow("small letters") << "umowa" << umowy;
    QTest::newRow("capitals") << "UMOWA" << umowy;
    QTest::newRow("Polish small letters match capitals") << "świadectwo" << QStringList{"ŚWIADECTWO PRACY.doc"};
    QTest::newRow("Polish capitals") << "ŚWIADECTWO" << QStringList{"ŚWIADECTWO PRACY.doc"};
    QTest::newRow("apostrophe") << "d'art" << QStringList{"Oferta D'Artagnana.pdf"};
    // % matches any run of characters, so this phrase also finds "1000"; the sign is not escaped.
    QTest::newRow("percent is a wildcard") << "100%" << QStringList{"Cennik 1000.xls", "Wzór 100%.xls"};
    QTest::newRow("underscore is one character") << "_mowa" << umowy;
    // The space counts: "Roboty dodatkowe.doc" has none before the word and stays out.
    QTest::newRow("leading space kept") << " roboty" << QStringList{"Umowa o roboty.doc"};
    QTest::newRow("trailing space kept") << "zlecenia " << QStringList{};
    // Seven of the eight rows, because a NULL name matches no pattern.
    QTest::newRow("empty phrase: every named document")
        << "" << QStringList{"Cennik 1000.xls", "Oferta D'Artagnana.pdf", "Roboty dodatkowe.doc",
                             "Umowa o roboty.doc", "Umowa zlecenia.odt", "Wzór 100%.xls",
                             "ŚWIADECTWO PRACY.doc"};
}

void TestSearch::phraseFiltersNames()
{
    QFETCH(QString, phrase);
    QFETCH(QStringList, expected);

    // A phrase left from an earlier search must be gone when the dialog opens. "unset" below tells
    // a callback that never ran from an edit that was empty.
    m_dialog->Edit1->setText(QStringLiteral("poprzednia fraza"));
    QString textAtOpen = QStringLiteral("unset");
    const bool found = search(phrase, &textAtOpen);

    QCOMPARE(textAtOpen, QString());
    QCOMPARE(visibleNames(m_fdb->addok), expected);
    QCOMPARE(found, !expected.isEmpty());
    QVERIFY(m_fdb->addok.filtered());
}

void TestSearch::searchIgnoresCategoryFilter()
{
    // A category no document has hides every row, so the two hits below prove that the search
    // replaces the filter instead of narrowing it.
    documentfilter::apply(m_fdb->addok, documentfilter::byCategory(QStringLiteral("nic takiego")));
    QCOMPARE(m_fdb->addok.recordCount(), 0);
    QVERIFY(search(QStringLiteral("roboty")));
    QCOMPARE(visibleNames(m_fdb->addok), (QStringList{"Roboty dodatkowe.doc", "Umowa o roboty.doc"}));
}

void TestSearch::plainPhraseFallsBackToIgnoringPolishLetters_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("ignoringPolishLetters");

    const QStringList zolw{"Żółw na łące.doc"};
    QTest::newRow("zolw finds Żółw") << "zolw" << zolw << true;
    QTest::newRow("capitals") << "ZOLW NA LACE" << zolw << true;
    QTest::newRow("swiadectwo") << "swiadectwo" << QStringList{"ŚWIADECTWO PRACY.doc"} << true;
    // Without Polish letters the name reads "zolw na lace", and _ stands for the first a of
    // "lace".
    QTest::newRow("wildcard kept") << "a l_ce" << zolw << true;
    // Only "Wzór" contains "zó" as typed. "Żółw" would join it if Polish letters were ignored, so
    // its absence shows that there was no second try.
    QTest::newRow("found as typed: no fallback") << "zó" << QStringList{"Wzór 100%.xls"} << false;
    QTest::newRow("plain letters found as typed") << "robot" << QStringList{"Roboty dodatkowe.doc", "Umowa o roboty.doc"} << false;
    // Ignoring Polish letters would find "Żółw" here, but a phrase that contains one is searched
    // only as typed.
    QTest::newRow("Polish letter typed: no fallback") << "żolw" << QStringList{} << false;
    // Neither way finds anything, and the filter left behind is the one for the phrase as typed.
    QTest::newRow("nothing either way") << "xyz" << QStringList{} << false;
}

void TestSearch::plainPhraseFallsBackToIgnoringPolishLetters()
{
    QFETCH(QString, phrase);
    QFETCH(QStringList, expected);
    QFETCH(bool, ignoringPolishLetters);
    m_fdb->adConnection1.exec(QStringLiteral("INSERT INTO dokumenty (nazwa, patch) VALUES (?, '')"),
                              {QStringLiteral("Żółw na łące.doc")});
    // The row was inserted past the dataset opened in init(), which is reopened to read it.
    m_fdb->addok.close();
    m_fdb->addok.open();

    const bool found = search(phrase);

    QCOMPARE(visibleNames(m_fdb->addok), expected);
    QCOMPARE(found, !expected.isEmpty());
    QCOMPARE(documentfilter::ignoresPolishLetters(m_fdb->addok.filterText()), ignoringPolishLetters);
    // A search that did not fall back leaves the filter exactly as before.
    if (!ignoringPolishLetters)
        QCOMPARE(m_fdb->addok.filterText(), documentfilter::byPhrase(phrase));
}

void TestSearch::onlyOkClosesDialog()
{
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Szukaj"));
    QCOMPARE(m_dialog->size(), QSize(407, 193));
    QCOMPARE(qRound(m_dialog->windowOpacity() * 255), 235);
    QVERIFY(!(m_dialog->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
    auto *tabs = m_dialog->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    QVERIFY(tabs);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Wyszukiwarka dokumentów"));

    bool stayedOpen = false;
    testutil::onNextModal([&](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        auto *ok = modal->findChild<QPushButton *>(QStringLiteral("AdvGlowButton2"));
        if (!edit || !ok) {
            modal->close();
            return;
        }
        testutil::typeText(edit, QStringLiteral("umowa"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Enter);
        QTest::keyClick(edit, Qt::Key_Escape);
        // Return, Enter, Escape and close() must all leave the dialog up; the click on the button
        // then ends exec() below.
        modal->close();
        stayedOpen = modal->isVisible();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    m_dialog->Edit1->clear();
    m_dialog->exec();
    QVERIFY(stayedOpen);
    QVERIFY(!m_dialog->isVisible());
}

void TestSearch::nothingFoundMessage()
{
    QString text;
    int buttons = -1;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The values are copied out while the box is up. The starting values -1 and NoIcon match
    // nothing expected, so a box that never came fails the test.
    testutil::onNextModal([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        text = box->text();
        buttons = int(box->buttons().size());
        icon = box->icon();
        box->accept();
    });
    QWidget owner;
    documentsearch::reportNothingFound(&owner);
    QCOMPARE(text, QStringLiteral("nie znalazłem żadnego dokumentu"));
    QCOMPARE(buttons, 1);
    QCOMPARE(icon, QMessageBox::Information);
}

QTEST_MAIN(TestSearch)
#include "test_search.moc"
