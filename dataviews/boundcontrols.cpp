#include "dataviews/boundcontrols.h"

#include <QDate>

// --- DBEdit -------------------------------------------------------------------

DBEdit::DBEdit(DataSource *source, const QString &field, QWidget *parent)
    : BoundControl(source, field, parent, [this](const FieldBinding::Shown &shown) {
          setReadOnly(!shown.available);
          if (const QString text = boundText(shown.value); text != this->text())
              setText(text);
      })
{
    // textChanged, not textEdited: text set through the accessibility
    // interface (assistive tools, some input methods) comes without key
    // presses and must be stored too. The binding's own refresh is not stored.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { m_binding.store(text); });
    refresh();
}

// --- DBMemo -------------------------------------------------------------------

DBMemo::DBMemo(DataSource *source, const QString &field, QWidget *parent)
    : BoundControl(source, field, parent, [this](const FieldBinding::Shown &shown) {
          setReadOnly(!shown.available);
          if (const QString text = boundText(shown.value); text != toPlainText())
              setPlainText(text);
      })
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] { m_binding.store(toPlainText()); });
    refresh();
}

// --- DBDateEdit -----------------------------------------------------------------

DBDateEdit::DBDateEdit(DataSource *source, const QString &field, QWidget *parent)
    : BoundControl(source, field, parent, [this](const FieldBinding::Shown &shown) { showRow(shown); })
{
    // Every way text arrives (typing, paste, drop, input method, accessibility)
    // ends in textChanged; the binding's own refresh is not stored.
    connect(this, &QLineEdit::textChanged, this, &DBDateEdit::userChanged);
    refresh();
}

void DBDateEdit::showRow(const FieldBinding::Shown &shown)
{
    setReadOnly(!shown.available);
    // Another field's change of the row being edited leaves a date that is
    // still being mended in front of the user.
    if (shown.editing && hasUnfinishedInput() && shown.value == m_stored)
        return;
    m_stored = shown.value;
    showValue(shown.value);
}

void DBDateEdit::setDateAndStore(const QDate &date)
{
    setDate(date);
}

void DBDateEdit::userChanged()
{
    if (m_binding.isUpdating())
        return;
    // Text that names no date leaves the stored value alone; the field shows
    // it as refused until it is mended or the edit is cancelled.
    const QDate d = date();
    if (!d.isValid() && !text().trimmed().isEmpty())
        return;
    // A refused value is replaced by the row's own when the binding shows it again.
    m_stored = d.isValid() ? QVariant(d) : QVariant();
    m_binding.store(m_stored);
}
