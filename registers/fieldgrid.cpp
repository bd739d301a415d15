/*
 * Layout helpers for dialogs: a grid of captioned fields, centring on the screen, and named tab
 * pages.
 */
#include "registers/fieldgrid.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

FieldGrid::FieldGrid(int fieldsPerRow, QWidget *parent)
    : QGridLayout(parent), m_fieldsPerRow(fieldsPerRow)
{
    // Captions take the even columns and fields the odd ones; only the fields grow with the
    // window.
    for (int i = 0; i < fieldsPerRow; ++i)
        setColumnStretch(2 * i + 1, 1);
}

void FieldGrid::addFields(std::initializer_list<std::pair<QString, QWidget *>> fields)
{
    int column = 0;
    int index = 0;
    const int count = int(fields.size());
    for (const auto &[caption, field] : fields) {
        auto *label = new QLabel(caption);
        label->setBuddy(field);
        addWidget(label, m_row, column, Qt::AlignRight | Qt::AlignVCenter);
        const bool last = ++index == count;
        // With 3 fields per row there are 6 columns: a lone field starts in column 1 and spans 6 -
        // 0 - 1 = 5, while a third field spans 6 - 4 - 1 = 1. A row must not hold more than
        // m_fieldsPerRow fields.
        const int span = last ? 2 * m_fieldsPerRow - column - 1 : 1;
        addWidget(field, m_row, column + 1, 1, span);
        column += 2;
    }
    ++m_row;
}

void centreOnScreen(QWidget *window)
{
    if (QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

namespace {

QVBoxLayout *namedPage(const char *name)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    return new QVBoxLayout(page);
}

}

QWidget *tabPage(const char *name, QLayout *content, bool stretchBelow)
{
    QVBoxLayout *layout = namedPage(name);
    layout->addLayout(content);
    if (stretchBelow)
        layout->addStretch();
    // The layout was installed on the page, so its parent widget is that page.
    return layout->parentWidget();
}

QWidget *tabPage(const char *name, QWidget *content)
{
    QVBoxLayout *layout = namedPage(name);
    layout->addWidget(content);
    return layout->parentWidget();
}
