#pragma once

#include <QDialog>

// A modal record dialog without title-bar buttons, left only through its own
// "Ok" and "Anuluj": Esc and the window manager's close request are ignored.
class RecordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RecordDialog(QWidget *parent = nullptr);

    // Closes the dialog from its own buttons.
    void closeDialog() { QDialog::done(QDialog::Accepted); }

protected:
    void reject() override {}
    void closeEvent(QCloseEvent *event) override;
};
