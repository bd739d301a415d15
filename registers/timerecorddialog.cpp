/*
 * Turns a Form description into a working dialog: the constructor makes one bound control and
 * caption for each field, and keeps the date pickers for later. presetToday fills those pickers
 * for a new record, and completeRow can copy the first one's date into the row.
 */
#include "registers/timerecorddialog.h"

#include "data/dataset.h"
#include "dataviews/boundcontrols.h"

#include <QGridLayout>
#include <QLabel>

TimeRecordDialog::TimeRecordDialog(DataSource &source, Dataset &records, const Form &form, QWidget *parent)
    : DetailRecordDialog(records, parent), m_storesShownDate(form.storesShownDate)
{
    setObjectName(QLatin1String(form.name));
    setWindowTitle(QString::fromUtf8(form.caption));

    auto *layout = new QGridLayout(this);
    int texts = 0;
    int lines = 0;
    for (const Field &f : form.fields) {
        QWidget *field = nullptr;
        if (f.date) {
            m_dates.push_back(new DBDateEdit(&source, QLatin1String(f.column), this));
            field = m_dates.back();
            field->setObjectName(QStringLiteral("DBDateEdit%1").arg(m_dates.size()));
        } else {
            auto *text = new DBEdit(&source, QLatin1String(f.column), this);
            text->setMaxLength(255);
            text->setObjectName(QStringLiteral("DBEdit%1").arg(++texts));
            field = text;
        }
        // The caption also names its field for assistive tools.
        auto *label = new QLabel(QString::fromUtf8(f.caption), this);
        // The running total of pickers and texts, so the second field gets "Label2" even when it
        // is "DBEdit1".
        label->setObjectName(QStringLiteral("Label%1").arg(m_dates.size() + texts));
        label->setBuddy(field);
        layout->addWidget(label, 2 * f.line, f.place, 1, f.span);
        layout->addWidget(field, 2 * f.line + 1, f.place, 1, f.span);
        lines = std::max(lines, f.line + 1);
    }
    layout->addLayout(okCancelRow(), 2 * lines, 0, 1, 2);
    layout->setColumnStretch(0, form.columnStretch[0]);
    layout->setColumnStretch(1, form.columnStretch[1]);
    resize(form.size);
}

void TimeRecordDialog::presetToday()
{
    for (DBDateEdit *date : m_dates)
        date->setDateAndStore(QDate::currentDate());
}

void TimeRecordDialog::completeRow()
{
    if (!m_storesShownDate)
        return;
    // A form with storesShownDate set needs at least one date field, since front() on an empty
    // list is undefined. An invalid date is stored as null.
    const QDate shown = m_dates.front()->shownDate();
    m_records.setFieldValue(m_dates.front()->field(), shown.isValid() ? QVariant(shown) : QVariant());
}
