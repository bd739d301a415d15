#include "registers/recorddialog.h"

#include <QCloseEvent>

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
