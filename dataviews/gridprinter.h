#pragma once

#include <QString>

class QTableView;
class QWidget;

// Printing of a register list: its visible columns and rows under a title.
// The blank leading column of the record grids is left out.
namespace gridprinter {

// Shows a print preview of the grid (from which the user can print or save a PDF).
void preview(QTableView *grid, const QString &title, QWidget *parent);

// Writes the same rendering into a PDF file; returns false when it cannot be written.
bool toPdf(QTableView *grid, const QString &title, const QString &pdfPath);

// The HTML page that both of the above render: the title, then a table of the
// grid's column titles and the display text of its rows.
QString html(const QTableView *grid, const QString &title);

}
