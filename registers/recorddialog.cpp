#include "registers/recorddialog.h"

#include "dataviews/dateedit.h"
#include "dataviews/errorbox.h"
#include "registers/fieldgrid.h"
#include "registers/storing.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextEdit>

RecordDialog::RecordDialog(QWidget *parent, Placement placement)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_placement(placement)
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
    // Push buttons only are watched: the calendar's and the date fields' own
    // tool buttons must work while a date is being mended.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
        if (b->text() != QLatin1String("Anuluj"))
            b->installEventFilter(this);
    }
    QDialog::showEvent(event);
    focusFirstField();
    if (m_placement == Placement::ScreenCentre)
        centreOnScreen(this);
}

void RecordDialog::discardAndClose(const std::function<void()> &discard)
{
    const auto leave = qScopeGuard([this] { closeDialog(); });
    errorbox::guard(this, discard);
}

void RecordDialog::discardAndClose(Dataset &records)
{
    discardAndClose([&records] { storing::discard(records); });
}

bool RecordDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool pressing = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                          || (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space);
    if (pressing && qobject_cast<QPushButton *>(watched)) {
        for (DateEdit *date : findChildren<DateEdit *>()) {
            // A closed cell editor is hidden; its grid has dealt with it.
            if (!date->isHidden() && date->hasUnfinishedInput()) {
                date->refuseInput();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecordDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RecordDialog::focusFirstField()
{
    // The first field in Tab order that the user can type into.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        const auto *line = qobject_cast<QLineEdit *>(w);
        const auto *plain = qobject_cast<QPlainTextEdit *>(w);
        const auto *rich = qobject_cast<QTextEdit *>(w);
        const auto *spin = qobject_cast<QAbstractSpinBox *>(w);
        const bool field = (line && !line->isReadOnly()) || (plain && !plain->isReadOnly())
            || (rich && !rich->isReadOnly()) || (spin && !spin->isReadOnly()) || qobject_cast<QComboBox *>(w);
        if (field && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
