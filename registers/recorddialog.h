#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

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
    // The "Ok" and "Anuluj" buttons under their names, at the right of the row
    // returned. Neither is a default button: Enter in a field must not press
    // "Ok" behind the user's back.
    template <typename Dialog>
    QHBoxLayout *okCancelRow(const char *okName, void (Dialog::*onOk)(), const char *cancelName,
                             void (Dialog::*onCancel)())
    {
        QPushButton *ok = commandButton(QStringLiteral("Ok"), okName);
        QPushButton *cancel = commandButton(QStringLiteral("Anuluj"), cancelName);
        connect(ok, &QPushButton::clicked, static_cast<Dialog *>(this), onOk);
        connect(cancel, &QPushButton::clicked, static_cast<Dialog *>(this), onCancel);
        return buttonRow(ok, cancel);
    }

    void reject() override {}
    void closeEvent(QCloseEvent *event) override;
    // Each time the dialog opens, the focus is in its first field.
    // No button of a record dialog is a default button, whoever made it, and
    // Enter reaching the dialog from a field or a grid presses nothing.
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A button other than "Anuluj" is not pressed while a date field holds
    // typed text that names no date: the field says so and gets the focus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusFirstField();
    QPushButton *commandButton(const QString &caption, const char *name);
    QHBoxLayout *buttonRow(QPushButton *ok, QPushButton *cancel);
};
