/*
 * Builds the common layout of the register pages and gives their commands one route:
 * onCurrentRecord() tests for an empty list inside run(), which hands the work to
 * errorbox::guard() with the page as parent. makeList() keeps the list that printList() later
 * previews, so it has to be called first. Deletion is passed on to the storing functions and
 * reaches the file at once, while insertNumbered() only prepares a row in the dataset.
 */
#include "registers/registerpage.h"

#include "data/dataset.h"
#include "data/idcounter.h"
#include "dataviews/dbgrid.h"
#include "dataviews/errorbox.h"
#include "dataviews/gridprinter.h"
#include "registers/storing.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>

RegisterPage::RegisterPage(Tfdb &fdb, Dataset &records, const QString &emptyMessage, QWidget *parent)
    : QWidget(parent), m_fdb(fdb), m_records(records), m_emptyMessage(emptyMessage)
{
}

DBGrid *RegisterPage::makeList(DataSource &source, const char *name, const QString &accessibleName,
                               const Columns &columns)
{
    m_list = new DBGrid(&source, columnsOf(columns), this);
    m_list->setObjectName(QLatin1String(name));
    m_list->setAccessibleName(accessibleName);
    // Register lists sort by a click on a column title; the dataset keeps its order.
    m_list->setSortable();
    return m_list;
}

QList<DatasetModel::Column> RegisterPage::columnsOf(const Columns &columns)
{
    QList<DatasetModel::Column> list;
    for (const auto &[field, title] : columns)
        list.append({QLatin1String(field), QString::fromUtf8(title)});
    return list;
}

QFrame *RegisterPage::layOut(DBGrid *list, const std::vector<QWidget *> &commands, QWidget *print,
                             QWidget *beside)
{
    auto *bar = new QFrame(this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *command : commands)
        barLayout->addWidget(command);
    barLayout->addStretch();
    if (print)
        barLayout->addWidget(print);

    auto *lists = new QHBoxLayout;
    lists->addWidget(list, 1);
    if (beside)
        lists->addWidget(beside);
    auto *layout = new QVBoxLayout(this);
    // The lists take all the spare height through their stretch of 1; the bar below keeps its own.
    layout->addLayout(lists, 1);
    layout->addWidget(bar);
    return bar;
}

void RegisterPage::run(const std::function<void()> &command)
{
    errorbox::guard(this, command);
}

void RegisterPage::onCurrentRecord(const std::function<void()> &command, WhenEmpty whenEmpty)
{
    run([&] {
        // The count is read inside the guarded call, so an error raised by the dataset here is
        // handled like one from the command itself.
        if (m_records.recordCount() >= 1)
            command();
        else if (whenEmpty == WhenEmpty::Say)
            QMessageBox::information(this, QString(), m_emptyMessage);
    });
}

void RegisterPage::deleteCurrentRecord(WhenEmpty whenEmpty)
{
    onCurrentRecord([this] { storing::deleteOrReport(m_records, this); }, whenEmpty);
}

void RegisterPage::insertNumbered()
{
    // The key is taken before insert(), so if that throws, no half-made row is left in the
    // dataset. Nothing is guarded here; errors go to the caller.
    const qint64 key = idcounter::takeKey(m_fdb);
    m_records.insert();
    m_records.setFieldValue(QStringLiteral("id"), key);
}

void RegisterPage::printList(const QString &title)
{
    run([&] { gridprinter::preview(m_list, title, this); });
}
