#include "registers/recorddialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

RecordDialog::RecordDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(true);
}

void RecordDialog::closeEvent(QCloseEvent *event)
{
    // Only closeDialog() ends the dialog; it hides the window before this runs.
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

void RecordDialog::showEvent(QShowEvent *event)
{
    // Runs before QDialog picks a default among the auto-default buttons.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    QDialog::showEvent(event);
}

void RecordDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QPushButton *RecordDialog::commandButton(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *RecordDialog::buttonRow(QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}
