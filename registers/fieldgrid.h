#pragma once

#include <QGridLayout>
#include <QString>
#include <utility>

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
