#pragma once

#include <QGridLayout>
#include <QString>
#include <utility>

class DataSource;

// Rows of captioned fields, each caption to the left of its field. A row with
// fewer fields than the widest row lets its last field run to the right edge.
class FieldGrid : public QGridLayout
{
    Q_OBJECT
public:
    explicit FieldGrid(int fieldsPerRow, QWidget *parent = nullptr);

    void addFields(std::initializer_list<std::pair<QString, QWidget *>> fields);

private:
    int m_fieldsPerRow;
    int m_row = 0;
};

// Places a dialog in the middle of the screen it is shown on.
void centreOnScreen(QWidget *window);

// A page of a dialog's tabs, under its name: `content` at the top, the height
// below it left empty when `stretchBelow`.
QWidget *tabPage(const char *name, QLayout *content, bool stretchBelow);
// The same for a page that one widget (a memo) fills.
QWidget *tabPage(const char *name, QWidget *content);

// A data-bound control (DBEdit, DBMemo, DBDateEdit) on `column`, under `name`
// (the column's own name when none is given).
template <typename Control>
Control *boundControl(DataSource *source, const char *column, const char *name = nullptr, QWidget *parent = nullptr)
{
    auto *control = new Control(source, QLatin1String(column), parent);
    control->setObjectName(QLatin1String(name ? name : column));
    return control;
}
