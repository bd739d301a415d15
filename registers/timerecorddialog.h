#pragma once

#include "registers/detailrecorddialog.h"

#include <QSize>
#include <array>
#include <vector>

class DataSource;
class DBDateEdit;

// The small dialog over one lateness, sick-leave or vacation record: captioned
// date pickers and text fields in a grid, each caption above its field, all
// bound to the record kind's data source. Tspozn, Tl44 and Turlopy1 are its
// three configurations.
class TimeRecordDialog : public DetailRecordDialog
{
    Q_OBJECT
public:
    struct Field
    {
        const char *caption;
        const char *column;
        bool date;    // a date picker (date only); otherwise text of up to 255 characters
        int line;     // the caption stands on the grid row 2 * line, the field below it
        int place;    // the grid column
        int span = 1; // grid columns taken
    };
    struct Form
    {
        const char *name;
        const char *caption;
        std::vector<Field> fields; // in Tab order
        std::array<int, 2> columnStretch;
        QSize size;
        // "Ok" writes the first picker's date into the row itself, so that the
        // record holds what the user saw even if the picker never reported a change.
        bool storesShownDate = false;
    };

    TimeRecordDialog(DataSource &source, Dataset &records, const Form &form, QWidget *parent);

    // A new record starts (and ends) today: every picker shows today's date.
    void presetToday();

protected:
    void completeRow() override;

private:
    std::vector<DBDateEdit *> m_dates;
    bool m_storesShownDate;
};
