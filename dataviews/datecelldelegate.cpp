/*
 * Edits the date cells of a grid through a DateEdit and leaves other cells to the base delegate.
 * createEditor asks isDateCell which kind a cell is; setEditorData and setModelData then tell by
 * the editor's type. While the text names no date, eventFilter holds back the keys that would
 * commit it, and setModelData refuses to write it, so a bad text cannot reach the model by either
 * way.
 */
#include "dataviews/datecelldelegate.h"

#include "data/dataset.h"
#include "dataviews/datasetmodel.h"
#include "dataviews/dateedit.h"
#include "data/datetext.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

DateCellDelegate::DateCellDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

bool DateCellDelegate::isDateCell(const QModelIndex &index)
{
    // Through the proxy of a sorted grid.
    const auto *model = DatasetModel::under(index.model());
    const Dataset *d = model ? model->dataset() : nullptr;
    const int field = model ? model->fieldColumn(index.column()) : -1;
    // The tests run left to right: without a dataset, or with field -1, declaredType is not
    // called.
    return d && field >= 0 && d->declaredType(field).compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0;
}

QWidget *DateCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    if (!isDateCell(index))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *editor = new DateEdit(parent);
    editor->setObjectName(QStringLiteral("cellDateEdit"));
    editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    editor->setFrame(false);
    return editor;
}

void DateCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *date = qobject_cast<DateEdit *>(editor))
        date->showValue(index.data(Qt::EditRole));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void DateCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *date = qobject_cast<DateEdit *>(editor);
    if (!date) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // A bad text gives the same null date as an empty field, so without this return it would erase
    // the stored value.
    if (!date->isInputAcceptable())
        return;
    // Only a date or null is written, and only when it differs, so that a cell
    // merely opened leaves its row untouched.
    const QVariant value = date->date().isValid() ? QVariant(date->date()) : QVariant();
    const QVariant old = index.data(Qt::EditRole);
    // Null is tested by isNull because a stored null may carry a type and then differ from a plain
    // QVariant(). An empty cell left empty stops here; one given a date goes on to setData.
    if (old.isNull() ? value.isNull() : old == value)
        return;
    model->setData(index, value, Qt::EditRole);
}

bool DateCellDelegate::eventFilter(QObject *watched, QEvent *event)
{
    auto *date = qobject_cast<DateEdit *>(watched);
    if (!date || date->isInputAcceptable())
        return QStyledItemDelegate::eventFilter(watched, event);
    // The base would commit and close the editor on these keys, so they are consumed here. Escape
    // still reaches it and cancels the edit.
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // The editor stays open with what was typed.
            date->refuseInput();
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // The refusal's own message box must not close the editor it speaks of.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        // The base closes the editor without writing; say so once it is gone.
        const QString typed = date->text();
        // The editor may be gone when the timer fires, so its text is copied and its parent held
        // by a QPointer; if that is gone too, the box opens without a parent.
        QPointer<QWidget> view = date->parentWidget();
        QTimer::singleShot(0, this, [typed, view] {
            QMessageBox::warning(view ? view->window() : nullptr, QStringLiteral("Nieprawidłowa data"),
                                 datetext::notADateMessage(typed)
                                     + QStringLiteral("\nKomórka zachowała poprzednią wartość."));
        });
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
