#pragma once

#include "registers/commandbuttons.h"

#include <QDialog>
#include <QVBoxLayout>
#include <functional>

class Dataset;

// A modal record dialog without title-bar buttons, left only through its own
// "Ok" and "Anuluj": Esc and the window manager's close request are ignored.
class RecordDialog : public QDialog
{
    Q_OBJECT
public:
    // Where the dialog opens: over its parent, or in the middle of the screen.
    enum class Placement { OverParent, ScreenCentre };
    explicit RecordDialog(QWidget *parent = nullptr, Placement placement = Placement::OverParent);

    // Closes the dialog from its own buttons.
    void closeDialog() { QDialog::done(QDialog::Accepted); }

protected:
    // The "Ok" and "Anuluj" buttons under their names, at the right of the row
    // returned (neither is a default button: see showEvent).
    template <typename Dialog>
    QHBoxLayout *okCancelRow(const char *okName, void (Dialog::*onOk)(), const char *cancelName,
                             void (Dialog::*onCancel)())
    {
        auto *dialog = static_cast<Dialog *>(this);
        return commandbuttons::row(
            {}, {commandbuttons::make(QStringLiteral("Ok"), QLatin1String(okName), dialog, onOk, this),
                 commandbuttons::make(QStringLiteral("Anuluj"), QLatin1String(cancelName), dialog, onCancel, this)});
    }

    // The dialog's layout: `content` above the "Ok" and "Anuluj" row.
    template <typename Dialog>
    void layOutOver(QWidget *content, const char *okName, void (Dialog::*onOk)(), const char *cancelName,
                    void (Dialog::*onCancel)())
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(content);
        layout->addLayout(okCancelRow(okName, onOk, cancelName, onCancel));
    }

    // "Anuluj": runs `discard` and closes, whatever the data layer says.
    void discardAndClose(const std::function<void()> &discard);
    void discardAndClose(Dataset &records);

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

    Placement m_placement;
};
