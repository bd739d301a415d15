#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <initializer_list>

// The push buttons of the registers' pages and dialogs, and the rows that hold them.
namespace commandbuttons {

// A button with its caption, under its name.
QPushButton *make(const QString &caption, const QString &name, QWidget *parent = nullptr);

// The same, running `handler` of `receiver` (when there is one) when clicked.
template <typename Receiver>
QPushButton *make(const QString &caption, const QString &name, Receiver *receiver, void (Receiver::*handler)(),
                  QWidget *parent = nullptr)
{
    QPushButton *button = make(caption, name, parent);
    if (handler)
        QObject::connect(button, &QPushButton::clicked, receiver, handler);
    return button;
}

// `left` from the row's left edge, `right` at its right end.
QHBoxLayout *row(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right = {});

}
