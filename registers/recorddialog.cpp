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
