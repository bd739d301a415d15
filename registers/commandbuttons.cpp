/*
 * Makes named push buttons and the horizontal rows that hold them, with one stretch between the
 * left and right groups to keep them at opposite ends.
 */
#include "registers/commandbuttons.h"

namespace commandbuttons {

QPushButton *make(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QHBoxLayout *row(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : left)
        row->addWidget(w);
    row->addStretch();
    for (QWidget *w : right)
        row->addWidget(w);
    return row;
}

}
