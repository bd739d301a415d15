/*
 * Drives the bound edit, memo, date field and grid with user-like input and checks that they show
 * the dataset's current row and write changes back through it. A change goes from the widget into
 * the dataset, which enters its Edit state, and reaches the file when updates are applied or, in
 * an editing grid, when the current row moves. Cases therefore check the dataset first and then
 * the file, through a separate connection. The table, dataset and source are rebuilt for each
 * case, and the widgets are locals of the case, so they are gone before the source they are bound
 * to.
 */
#include "dataviews/boundcontrols.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "dataviews/dbgrid.h"
#include "tests/common/listtesting.h"
#include "tests/common/testutil.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDate>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTableView>
#include <QtTest>

namespace {

// Puts text into a field the way named, at the end of what it holds.
void enterText(QWidget *field, const QString &way, const QString &text)
{
    // Keys go to the focused widget, and the caret is then put at the end so that the new text
    // follows the old.
    field->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->end(false);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        plain->moveCursor(QTextCursor::End);
    if (way == QLatin1String("typing")) {
        testutil::typeText(field, text);
    } else if (way == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("input method")) {
        // The composing event shows the first character as unfinished input, and the commit
        // replaces it. For " żółw" the leading space is composed first, yet it must appear only
        // once in the result.
        QInputMethodEvent composing(text.left(1), {});
        QCoreApplication::sendEvent(field, &composing);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(field, &commit);
    } else if (way == QLatin1String("accessibility")) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(field);
        // A failed QVERIFY here leaves only this helper. The calling case goes on, with the
        // failure already recorded.
        QVERIFY(a && a->editableTextInterface() && a->textInterface());
        // The character count is the offset just past the last character, so the text is appended
        // without any key event.
        a->editableTextInterface()->insertText(a->textInterface()->characterCount(), text);
    } else if (way == QLatin1String("drop")) {
        QMimeData data;
        data.setText(text);
        // A scroll area such as the memo receives drops on its viewport, while a line edit
        // receives them itself.
        QWidget *target = qobject_cast<QAbstractScrollArea *>(field)
                              ? qobject_cast<QAbstractScrollArea *>(field)->viewport()
                              : field;
        // Close to the right edge, so the drop lands behind the text already in the field.
        const QPointF at(target->width() - 2, target->height() / 2.0);
        // Enter, move and drop come in the order a real drag sends them. sendEvent() returns after
        // delivery, so the mime data on the stack outlives its use.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &drop);
    }
}

} // namespace

// Controls and grids over a small table in a temporary file.
class TestBoundControls : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void editShowsCurrentRowAndFollowsIt();
    void controlsAreEmptyAndReadOnlyWithoutRow();
    void typingPutsBrowsingDatasetIntoEditAndWritesValue();
    void memoWritesWhatTheUserTypes();
    void everyWayTextEntersAFieldIsStored_data();
    void everyWayTextEntersAFieldIsStored();
    void dateEditShowsNullAsBlankAndStoresDates();
    void typedDateIsStored_data();
    void typedDateIsStored();
    void impossibleDateIsRefused_data();
    void impossibleDateIsRefused();
    void calendarPicksADate();
    void dateCellsTakeDatesOnly_data();
    void dateCellsTakeDatesOnly();
    void gridModelWritesDatesOnlyIntoDateColumns_data();
    void gridModelWritesDatesOnlyIntoDateColumns();

    void gridSelectionFollowsDatasetAndBack();
    void gridShowsTitlesDatesAndBlanks();
    void gridDoubleClickAnywhereIsReported();
    void cellEditingWritesRowWhenCurrentRowMoves();
    void cellEditingGridShowsARowTheFileRefused();

private:
    // The caller owns the returned field. The result is null when its window could not be
    // activated.
    DBDateEdit *shownDateEdit(int row);
    qint64 fileScalar(const QString &sql, const QVariantList &params = {});
    void clickCell(DBGrid *grid, int row, int column);
    void showEditingGrid(DBGrid &grid);

    // Left closed by init(): each case binds its controls first.
    std::unique_ptr<listtesting::Table> m_table;
    // Both pointers refer to members of m_table, are not owned here, and are valid only from
    // init() to cleanup().
    Dataset *m_ds = nullptr;
    DataSource *m_source = nullptr;
};

void TestBoundControls::init()
{
    // Records 0, 1 and 2 have rowids 1, 2 and 3. Record 1 has neither date nor note and serves as
    // the empty case. The ids 1, 1 and 2 let a filter on id=2 keep a single row.
    m_table = std::make_unique<listtesting::Table>(
        QStringLiteral("CREATE TABLE zatrudnienie (id INTEGER, PRACODAWCA TEXT, OD DATE, NOTATKI TEXT);"
                       "INSERT INTO zatrudnienie VALUES (1, 'Firma A', '2010-03-01', 'pierwsza');"
                       "INSERT INTO zatrudnienie VALUES (1, 'Firma B', NULL, NULL);"
                       "INSERT INTO zatrudnienie VALUES (2, 'Firma C', '2012-07-15', 'trzecia');"),
        QStringLiteral("zatrudnienie"), listtesting::Table::Open::Later);
    // Taken again for each case, since every case has a new table object.
    m_ds = &m_table->dataset;
    m_source = &m_table->source;
}

void TestBoundControls::cleanup()
{
    m_table.reset();
}

// Reads through its own connection, so a value still pending in the dataset is not counted. The
// params fill the ? marks in order, and a result that is no number comes back as 0.
qint64 TestBoundControls::fileScalar(const QString &sql, const QVariantList &params)
{
    Connection probe;
    probe.params() << QStringLiteral("Database=") + m_table->connection.databasePath();
    probe.open();
    return probe.scalar(sql, params).toLongLong();
}

// Shows an in-place editing grid and opens the dataset under it.
void TestBoundControls::showEditingGrid(DBGrid &grid)
{
    grid.setCellEditing(true);
    grid.resize(400, 300);
    grid.show();
    // A failure here returns only from the helper and leaves the dataset closed, so callers ask
    // currentTestFailed() before going on.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    m_ds->open();
}

// visualRect() gives viewport coordinates, so the click goes to the viewport and not to the grid
// itself. The grid must be shown and the cell in view, otherwise the rectangle is not valid.
void TestBoundControls::clickCell(DBGrid *grid, int row, int column)
{
    const QRect r = grid->visualRect(grid->model()->index(row, column));
    QVERIFY(r.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

void TestBoundControls::editShowsCurrentRowAndFollowsIt()
{
    // The column was created as PRACODAWCA, so this also checks that names match whatever their
    // case.
    DBEdit edit(m_source, QStringLiteral("pracodawca"));
    m_ds->open();
    QCOMPARE(edit.text(), QStringLiteral("Firma A"));
    QVERIFY(!edit.isReadOnly());
    m_ds->next();
    QCOMPARE(edit.text(), QStringLiteral("Firma B"));
    // Bound while the dataset is already open. A plain edit shows a DATE value in the Polish form,
    // so 2012-07-15 reads 15.07.2012.
    DBEdit date(m_source, QStringLiteral("OD"));
    m_ds->last();
    QCOMPARE(date.text(), QStringLiteral("15.07.2012"));
}

void TestBoundControls::controlsAreEmptyAndReadOnlyWithoutRow()
{
    DBEdit edit(m_source, QStringLiteral("PRACODAWCA"));
    DBMemo memo(m_source, QStringLiteral("NOTATKI"));
    DBDateEdit date(m_source, QStringLiteral("OD"));
    // Read through the property system, since the three classes are handled here only as QWidget.
    for (QWidget *w : std::initializer_list<QWidget *>{&edit, &memo, &date})
        QVERIFY(w->property("readOnly").toBool());
    QVERIFY(edit.text().isEmpty());

    m_ds->open();
    QCOMPARE(memo.toPlainText(), QStringLiteral("pierwsza"));
    QCOMPARE(date.shownDate(), QDate(2010, 3, 1));
    // No row has this id, so the dataset stays open but has no current row. The controls must go
    // blank just as they are with a closed dataset.
    m_ds->setFilterText(QStringLiteral("id=99"));
    m_ds->setFiltered(true);
    QVERIFY(edit.text().isEmpty());
    QVERIFY(memo.toPlainText().isEmpty());
    QVERIFY(!date.shownDate().isValid());
    QVERIFY(edit.isReadOnly() && memo.isReadOnly() && date.isReadOnly());

    // Nothing reaches a dataset without a current row.
    date.setDateAndStore(QDate(2020, 1, 1));
    QCOMPARE(m_ds->state(), Dataset::State::Browse);
    QCOMPARE(m_ds->pendingCount(), 0);
}

void TestBoundControls::typingPutsBrowsingDatasetIntoEditAndWritesValue()
{
    DBEdit edit(m_source, QStringLiteral("PRACODAWCA"));
    edit.setObjectName(QStringLiteral("DBEdit1"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    m_ds->open();
    edit.setFocus();
    edit.end(false);
    testutil::typeText(&edit, QStringLiteral(" Łódź"));
    QCOMPARE(m_ds->state(), Dataset::State::Edit);
    QCOMPARE(m_ds->fieldValue(QStringLiteral("pracodawca")).toString(), QStringLiteral("Firma A Łódź"));
    QCOMPARE(edit.text(), QStringLiteral("Firma A Łódź")); // the dataset's echo did not disturb typing
    // The dataset is still in Edit at this point. Applying takes the unfinished edit along, as the
    // file check below shows.
    QCOMPARE(m_ds->applyUpdates(-1), 0);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM zatrudnienie WHERE PRACODAWCA='Firma A Łódź'")), 1);
}

void TestBoundControls::memoWritesWhatTheUserTypes()
{
    DBMemo memo(m_source, QStringLiteral("NOTATKI"));
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    m_ds->open();
    // The note of this row is null, so the field ends up holding exactly what is typed.
    m_ds->next();
    memo.setFocus();
    testutil::typeText(&memo, QStringLiteral("źle"));
    QCOMPARE(m_ds->state(), Dataset::State::Edit);
    QCOMPARE(m_ds->fieldValue(QStringLiteral("notatki")).toString(), QStringLiteral("źle"));
    m_ds->cancel();
    // Cancelling must also reach the control: the memo drops the typed text and shows the null
    // note as blank again.
    QVERIFY(memo.toPlainText().isEmpty());
}

void TestBoundControls::everyWayTextEntersAFieldIsStored_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("way");
    // Five ways with three controls give fifteen rows, named like "edit, typing".
    for (const char *way : {"typing", "paste", "input method", "accessibility", "drop"})
        for (const char *control : {"edit", "memo", "date"})
            QTest::newRow(qPrintable(QLatin1String(control) + QStringLiteral(", ") + QLatin1String(way)))
                << QString::fromLatin1(control) << QString::fromLatin1(way);
}

// Text is stored however it reaches a field, not only from key presses.
void TestBoundControls::everyWayTextEntersAFieldIsStored()
{
    QFETCH(QString, control);
    QFETCH(QString, way);
    std::unique_ptr<QWidget> field;
    QString column;
    if (control == QLatin1String("memo")) {
        column = QStringLiteral("NOTATKI");
        field = std::make_unique<DBMemo>(m_source, column);
    } else if (control == QLatin1String("edit")) {
        column = QStringLiteral("PRACODAWCA");
        field = std::make_unique<DBEdit>(m_source, column);
    } else {
        column = QStringLiteral("OD");
        field = std::make_unique<DBDateEdit>(m_source, column);
    }
    field->show();
    QVERIFY(QTest::qWaitForWindowExposed(field.get()));
    // Keyboard focus belongs to the active window, and both the key presses and the paste shortcut
    // depend on it.
    QApplication::setActiveWindow(field.get());
    m_ds->open();
    m_ds->next(); // its date is empty
    // "Firma B" for the edit, and empty for the memo and the date, whose columns are null in this
    // row.
    const QString before = m_ds->fieldValue(column).toString();
    const QString added = control == QLatin1String("date") ? QStringLiteral("15.03.2011") : QStringLiteral(" żółw");

    enterText(field.get(), way, added);
    QCOMPARE(m_ds->state(), Dataset::State::Edit);
    // The edit should end as "Firma B żółw" and the memo as " żółw". The date is compared as a
    // QDate, because the dataset must hold a date and not the text entered.
    const QVariant expected = control == QLatin1String("date") ? QVariant(QDate(2011, 3, 15)) : QVariant(before + added);
    QCOMPARE(m_ds->fieldValue(column), expected);
    QCOMPARE(m_ds->applyUpdates(-1), 0);
    // The file keeps dates as ISO text, so 15.03.2011 is looked up as 2011-03-15.
    const QVariant inFile = control == QLatin1String("date") ? QVariant(QStringLiteral("2011-03-15")) : expected;
    // A column name cannot be bound as a parameter and is put into the SQL, while the value is
    // bound.
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM zatrudnienie WHERE %1=?").arg(column), {inFile}), 1);
}

void TestBoundControls::dateEditShowsNullAsBlankAndStoresDates()
{
    DBDateEdit date(m_source, QStringLiteral("OD"));
    QVERIFY(date.calendarPopup());
    QCOMPARE(date.displayFormat(), QStringLiteral("dd.MM.yyyy"));
    m_ds->open();
    m_ds->next();
    QVERIFY(!date.shownDate().isValid());
    QVERIFY(date.text().trimmed().isEmpty());

    // Stands for a choice by the user: unlike a move to another row, it puts the dataset into
    // Edit.
    date.setDateAndStore(QDate(2015, 12, 31));
    QCOMPARE(m_ds->state(), Dataset::State::Edit);
    QCOMPARE(m_ds->fieldValue(QStringLiteral("OD")), QVariant(QDate(2015, 12, 31)));
    QCOMPARE(date.text(), QStringLiteral("31.12.2015"));
    m_ds->applyUpdates(-1);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM zatrudnienie WHERE OD='2015-12-31'")), 1);

    // A user change back to the empty state (the field emptied) stores null.
    m_ds->first();
    date.clear();
    QCOMPARE(m_ds->state(), Dataset::State::Edit);
    QVERIFY(m_ds->fieldValue(QStringLiteral("OD")).isNull());
    m_ds->applyUpdates(-1);
    // The count is 1 because record 1 received 31.12.2015 above, which leaves the row just emptied
    // as the only null.
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM zatrudnienie WHERE OD IS NULL")), 1);

    // From the empty state the arrow keys start at today, never at the sentinel.
    QVERIFY(!date.shownDate().isValid());
    date.show();
    date.setFocus();
    QTest::keyClick(&date, Qt::Key_Up);
    QCOMPARE(date.shownDate(), QDate::currentDate());
    QCOMPARE(m_ds->fieldValue(QStringLiteral("OD")), QVariant(QDate::currentDate()));
    // A date typed after the arrows replaces the one they showed.
    testutil::typeText(&date, QStringLiteral("15032011"));
    QCOMPARE(m_ds->fieldValue(QStringLiteral("OD")), QVariant(QDate(2011, 3, 15)));
}

// A date field over the given row, shown and clicked into.
DBDateEdit *TestBoundControls::shownDateEdit(int row)
{
    auto *date = new DBDateEdit(m_source, QStringLiteral("OD"));
    date->setAttribute(Qt::WA_DeleteOnClose);
    date->show();
    QApplication::setActiveWindow(date);
    if (!QTest::qWaitForWindowActive(date))
        return nullptr;
    m_ds->open();
    m_ds->setRecNo(row);
    // A click into the field, and the pause before the user types.
    date->clearFocus(); // a lone window has focused it already
    // Clicks near the left end, where a caret placed by the mouse could leave the typed date mixed
    // with the old one.
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(5, date->height() / 2));
    // Runs the event loop for a moment, so that anything queued by the click is done before typing
    // starts.
    QTest::qWait(10);
    return date;
}

void TestBoundControls::typedDateIsStored_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    // Three spellings of one date, each over record 1, which is empty, and record 0, which holds
    // 2010-03-01: six cases with the same expected result.
    for (const char *typed : {"15.03.2011", "15032011", "15.3.2011"}) {
        QTest::newRow(qPrintable(QStringLiteral("empty field, ") + QLatin1String(typed))) << 1 << typed;
        QTest::newRow(qPrintable(QStringLiteral("filled field, ") + QLatin1String(typed))) << 0 << typed;
    }
}

// Dates typed the way Polish users write them are stored, in an empty field
// and over a filled one.
void TestBoundControls::typedDateIsStored()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    std::unique_ptr<DBDateEdit> date(shownDateEdit(row));
    QVERIFY(date);
    testutil::typeText(date.get(), typed);
    // The value is already in the dataset before Return is pressed. Over the filled field it must
    // replace the old date and not be added to it.
    QCOMPARE(m_ds->fieldValue(QStringLiteral("OD")), QVariant(QDate(2011, 3, 15)));
    QTest::keyClick(date.get(), Qt::Key_Return);
    // Return rewrites the text in the display format, so 15.3.2011 becomes 15.03.2011.
    QCOMPARE(date->text(), QStringLiteral("15.03.2011"));
    QCOMPARE(m_ds->applyUpdates(-1), 0);
    // Rowids start at 1 and records at 0, hence row + 1. The condition makes sure the date went
    // into the intended row and no other.
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM zatrudnienie WHERE OD='2011-03-15' AND rowid=?"),
                        {row + 1}),
             1);
}

void TestBoundControls::impossibleDateIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    // In order: a day February lacks, month 13, day 32, a two-digit year, seven digits where eight
    // are needed, and a word.
    for (const char *typed : {"31.02.2011", "15.13.2011", "32.01.2011", "15.03.11", "1503201", "jutro"})
        QTest::newRow(typed) << typed;
}

// Text that names no date is refused with a message and never stored as
// some other date; what was typed stays in the field.
void TestBoundControls::impossibleDateIsRefused()
{
    QFETCH(QString, typed);
    std::unique_ptr<DBDateEdit> date(shownDateEdit(0));
    QVERIFY(date);
    // Taken before typing, as the reference for both the refused colour and the return to normal
    // at the end.
    const QColor normal = date->palette().color(QPalette::Base);
    testutil::typeText(date.get(), typed);
    QCOMPARE(m_ds->fieldValue(QStringLiteral("OD")), QVariant(QDate(2010, 3, 1)));
    QVERIFY(date->palette().color(QPalette::Base) != normal); // shown as refused while typed

    QString message;
    // Set up before the key press, because the box may hold up the code that opened it until
    // someone answers.
    testutil::acceptNextMessageBox(&message);
    QTest::keyClick(date.get(), Qt::Key_Return);
    QTRY_VERIFY(!message.isEmpty());
    QVERIFY2(message.contains(typed) && message.contains(QStringLiteral("nie jest poprawną datą")),
             qPrintable(message));
    QCOMPARE(date->text(), typed);
    QCOMPARE(m_ds->fieldValue(QStringLiteral("OD")), QVariant(QDate(2010, 3, 1)));
    // Saving after a refusal must do no harm: the row goes out with its old date, neither null nor
    // a guessed one.
    m_ds->post();
    m_ds->applyUpdates(-1);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM zatrudnienie WHERE OD='2010-03-01'")), 1);

    date->clear();
    // An empty field is a valid state meaning no date, so the refused colour has to go.
    QCOMPARE(date->palette().color(QPalette::Base), normal);
}

void TestBoundControls::calendarPicksADate()
{
    // Record 1 has no date, so the calendar has no stored month to open on.
    std::unique_ptr<DBDateEdit> date(shownDateEdit(1));
    QVERIFY(date);
    QTest::keyClick(date.get(), Qt::Key_F4);
    QCalendarWidget *calendar = date->calendarWidget();
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    // An empty field opens the calendar on the current month.
    QCOMPARE(calendar->monthShown(), QDate::currentDate().month());
    QCOMPARE(calendar->yearShown(), QDate::currentDate().year());

    calendar->setSelectedDate(QDate(2011, 3, 15));
    // The calendar widget shows its days in a child table view. Return pressed there confirms the
    // selected day and closes the popup, as it does for a user.
    auto *days = calendar->findChild<QTableView *>();
    QVERIFY(days);
    QTest::keyClick(days, Qt::Key_Return);
    QTRY_VERIFY(!calendar->isVisible());
    QCOMPARE(date->text(), QStringLiteral("15.03.2011"));
    QCOMPARE(m_ds->fieldValue(QStringLiteral("OD")), QVariant(QDate(2011, 3, 15)));
}

void TestBoundControls::dateCellsTakeDatesOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored"); // null: refused
    QTest::newRow("slashes") << "31/12/2025" << QDate(2025, 12, 31);
    // Eight digits without separators are read as day, month and year: 31, 12, 2027.
    QTest::newRow("digits only") << "31122027" << QDate(2027, 12, 31);
    QTest::newRow("dots") << "1.2.2024" << QDate(2024, 2, 1);
    QTest::newRow("impossible") << "31.02.2011" << QDate();
    // An invalid date in this column tells the case to expect a message, an editor that stays open
    // and a cell still null in the file.
    QTest::newRow("a number") << "12345" << QDate();
}

// The in-cell editor of a DATE column is the date field's editor: a cell
// stores a date or nothing, never the text typed.
void TestBoundControls::dateCellsTakeDatesOnly()
{
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    DBGrid grid(m_source, {{QStringLiteral("PRACODAWCA"), QString()}, {QStringLiteral("OD"), QString()}});
    grid.setCellEditing(true);
    grid.resize(400, 300);
    grid.show();
    QApplication::setActiveWindow(&grid);
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    m_ds->open();
    const QModelIndex cell = grid.model()->index(1, 1); // OD of "Firma B", empty
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    // The grid creates the editor itself and gives it the focus, so it is found through the focus
    // widget. This works only while the grid's window is active.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // Checked by class name, so a plain text editor in a DATE column fails here even if it would
    // accept the same keys.
    QVERIFY2(editor->inherits("DateEdit"), editor->metaObject()->className());
    testutil::typeText(editor, typed);

    QString message;
    // Set up only when a refusal is expected, and before Return, since the message appears while
    // that key is handled.
    if (!stored.isValid())
        testutil::acceptNextMessageBox(&message);
    QTest::keyClick(editor, Qt::Key_Return);
    if (!stored.isValid()) {
        QTRY_VERIFY(!message.isEmpty());
        QVERIFY2(message.contains(typed), qPrintable(message));
        QCOMPARE(editor->text(), typed); // still open with what was typed
        // Closes the editor without storing, so the cell keeps its null.
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    // A view may hide a closed editor first and delete it later, so either state counts as closed.
    QTRY_VERIFY(!grid.viewport()->findChild<QLineEdit *>() || !grid.viewport()->findChild<QLineEdit *>()->isVisible());
    clickCell(&grid, 0, 0); // leaving the row writes it
    QCOMPARE(m_ds->pendingCount(), 0);
    // The type is compared along with the value: "text:2025-12-31" for a stored date and "null:"
    // for a refused one. An empty string written by mistake would give "text:" and fail.
    const QString inFile = stored.isValid() ? QStringLiteral("text:") + stored.toString(Qt::ISODate)
                                            : QStringLiteral("null:");
    // coalesce() is needed because joining anything to NULL in SQL gives NULL, which would match
    // nothing.
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM zatrudnienie WHERE rowid=2 AND typeof(OD)||':'||"
                                       "coalesce(OD,'')=?"),
                        {inFile}),
             1);
}

void TestBoundControls::gridModelWritesDatesOnlyIntoDateColumns_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("typed date") << QVariant(QStringLiteral("31/12/2025")) << true << QVariant(QDate(2025, 12, 31));
    QTest::newRow("date") << QVariant(QDate(2024, 2, 1)) << true << QVariant(QDate(2024, 2, 1));
    // Empty text is accepted and means null, which is how a user removes a date.
    QTest::newRow("empty text") << QVariant(QString()) << true << QVariant();
    QTest::newRow("free text") << QVariant(QStringLiteral("jutro")) << false << QVariant(QDate(2010, 3, 1));
    // The digits would make a date as text, but an integer is refused. Refused rows expect the
    // original 2010-03-01 to stay.
    QTest::newRow("number") << QVariant(31122027) << false << QVariant(QDate(2010, 3, 1));
}

// Whatever editor or paste feeds the grid, a DATE column receives a date or null.
void TestBoundControls::gridModelWritesDatesOnlyIntoDateColumns()
{
    QFETCH(QVariant, value);
    QFETCH(bool, taken);
    QFETCH(QVariant, stored);
    DBGrid grid(m_source, {{QStringLiteral("OD"), QString()}});
    grid.setCellEditing(true);
    m_ds->open();
    // The return value tells the view whether the value was taken, and the dataset must agree with
    // it.
    QCOMPARE(grid.model()->setData(grid.model()->index(0, 0), value), taken);
    QCOMPARE(m_ds->fieldValue(QStringLiteral("OD")), stored);
}

void TestBoundControls::gridSelectionFollowsDatasetAndBack()
{
    DBGrid grid(m_source, {{QStringLiteral("PRACODAWCA"), QStringLiteral("Pracodawca")}});
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    m_ds->open();
    QCOMPARE(grid.currentIndex().row(), 0);
    // First direction: the dataset moves and the grid follows, with the whole row selected.
    m_ds->last();
    QCOMPARE(grid.currentIndex().row(), 2);
    QVERIFY(grid.selectionModel()->isRowSelected(2, {}));

    // Created after the moves made by code, so the count covers only the click.
    QSignalSpy clicked(&grid, &DBGrid::gridClicked);
    clickCell(&grid, 1, 0);
    QCOMPARE(m_ds->recNo(), 1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(m_ds->fieldValue(QStringLiteral("pracodawca")).toString(), QStringLiteral("Firma B"));

    // After a reset (filter) the grid re-selects the dataset's current row.
    m_ds->setFilterText(QStringLiteral("id=2"));
    m_ds->setFiltered(true);
    // Only "Firma C" has id 2. The former current record, "Firma B", is filtered out, so the grid
    // has to take up the new row 0.
    QCOMPARE(grid.model()->rowCount(), 1);
    QCOMPARE(grid.currentIndex().row(), 0);
    m_ds->close();
    QCOMPARE(grid.model()->rowCount(), 0);
}

void TestBoundControls::gridShowsTitlesDatesAndBlanks()
{
    // The first column has no title, so the header falls back to the column's name as the table
    // spells it, PRACODAWCA, and not as written here.
    DBGrid grid(m_source, {{QStringLiteral("pracodawca"), QString()},
                                 {QStringLiteral("od"), QStringLiteral("Od")},
                                 {QStringLiteral("notatki"), QStringLiteral("Uwagi")}});
    m_ds->open();
    QAbstractItemModel *m = grid.model();
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("PRACODAWCA"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Od"));
    QCOMPARE(m->data(m->index(0, 1)).toString(), QStringLiteral("01.03.2010"));
    QCOMPARE(m->data(m->index(1, 1)).toString(), QString());
    // Cell editing was not turned on for this grid, so its cells must not offer an editor.
    QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!m->headerData(0, Qt::Vertical).toString().isEmpty()); // row indicator on the current row
    QVERIFY(m->headerData(1, Qt::Vertical).toString().isEmpty());
    QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(grid.horizontalHeader()->stretchLastSection());

    // The blank column takes index 0 and moves the others up by one, so three columns become four
    // and "Firma A" is now at index 1.
    grid.datasetModel()->setLeadingBlankColumn(true);
    QCOMPARE(m->columnCount(), 4);
    QCOMPARE(m->data(m->index(0, 1)).toString(), QStringLiteral("Firma A"));
    QVERIFY(m->data(m->index(0, 0)).toString().isEmpty());
}

void TestBoundControls::gridDoubleClickAnywhereIsReported()
{
    DBGrid grid(m_source, {{QStringLiteral("PRACODAWCA"), QString()}});
    grid.resize(400, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    m_ds->open();
    QSignalSpy spy(&grid, &DBGrid::gridDoubleClicked);
    const QRect cell = grid.visualRect(grid.model()->index(1, 0));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m_ds->recNo(), 1);
    // Five pixels above the bottom edge, below the three rows of a 400-pixel grid, so no cell is
    // hit. The signal must come all the same.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, QPoint(20, grid.viewport()->height() - 5));
    QCOMPARE(spy.count(), 2);
    // The header has a viewport of its own, so its double click takes a different path from the
    // two before and still has to be reported.
    QTest::mouseDClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(spy.count(), 3);
}

void TestBoundControls::cellEditingWritesRowWhenCurrentRowMoves()
{
    DBGrid grid(m_source, {{QStringLiteral("PRACODAWCA"), QString()}, {QStringLiteral("OD"), QString()}});
    showEditingGrid(grid);
    // The checks inside showEditingGrid() return only from that function, so a failure there has
    // to stop the case here.
    if (QTest::currentTestFailed())
        return;
    QAbstractItemModel *m = grid.model();
    QVERIFY(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(m->setData(m->index(0, 0), QStringLiteral("Zmieniona")));
    QCOMPARE(m_ds->state(), Dataset::State::Edit);
    // Setting a cell changes only the dataset. Nothing is in the file until the row is left.
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM zatrudnienie WHERE PRACODAWCA='Zmieniona'")), 0);

    // Moving from record 0 to record 2 posts the edit and writes it, with no explicit
    // applyUpdates() in this case.
    clickCell(&grid, 2, 0);
    QCOMPARE(m_ds->state(), Dataset::State::Browse);
    QCOMPARE(m_ds->recNo(), 2);
    QCOMPARE(grid.currentIndex().row(), 2);
    QCOMPARE(m_ds->pendingCount(), 0);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM zatrudnienie WHERE PRACODAWCA='Zmieniona'")), 1);
}

// The dataset tells the refusal; the grid shows it in the standard box, the
// change stays pending, and the row the user went to becomes current.
void TestBoundControls::cellEditingGridShowsARowTheFileRefused()
{
    // The trigger refuses only an empty name. Its condition is not true for NULL, so the cleared
    // text cell must reach the engine as '' for the refusal to happen.
    m_table->connection.exec(
        QStringLiteral("CREATE TRIGGER no_name BEFORE UPDATE ON zatrudnienie WHEN NEW.PRACODAWCA = '' "
                       "BEGIN SELECT RAISE(ABORT, 'pracodawca bez nazwy'); END"));
    DBGrid grid(m_source, {{QStringLiteral("PRACODAWCA"), QString()}, {QStringLiteral("OD"), QString()}});
    showEditingGrid(grid);
    if (QTest::currentTestFailed())
        return;
    QAbstractItemModel *m = grid.model();
    // The model accepts the empty name, because the refusal comes from the file and only when the
    // row is written.
    QVERIFY(m->setData(m->index(0, 0), QString()));

    QString message;
    // Set up before the click, since leaving the row is what triggers the write and with it the
    // message.
    testutil::acceptNextMessageBox(&message);
    clickCell(&grid, 2, 0);
    QTRY_VERIFY(!message.isEmpty());
    QVERIFY2(message.startsWith(QStringLiteral("Rekord nie został zapisany.\n\nPrzyczyna: ")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("pracodawca bez nazwy")), qPrintable(message));
    // The refused change is kept for another try even though record 2 is now current, and the file
    // still has "Firma A".
    QCOMPARE(m_ds->pendingCount(), 1);
    QCOMPARE(m_ds->recNo(), 2);
    QCOMPARE(fileScalar(QStringLiteral("SELECT count(*) FROM zatrudnienie WHERE PRACODAWCA='Firma A'")), 1);
}

QTEST_MAIN(TestBoundControls)
#include "test_boundcontrols.moc"
