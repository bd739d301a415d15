#pragma once

#include <QStyledItemDelegate>

// Cell editing of a grid whose DATE columns are edited with the same DateEdit
// as the dialogs' date fields: a cell stores a date or null, never the text
// typed. Text that names no date keeps the editor open on Enter and Tab with
// a message; when the cell loses focus it is dropped with the same message,
// and the cell keeps its value.
class DateCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DateCellDelegate(QObject *parent = nullptr);

    // Whether the cell shows a DATE column of a DatasetModel.
    static bool isDateCell(const QModelIndex &index);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
