#pragma once

#include <QString>

class QTableView;
class QWidget;

// Printing of a register list: its visible columns and rows under a title.
namespace gridprinter {

// Shows a print preview of the grid (from which the user can print or save a PDF).
void preview(QTableView *grid, const QString &title, QWidget *parent);

// Writes the same rendering into a PDF file; returns false when it cannot be written.
bool toPdf(QTableView *grid, const QString &title, const QString &pdfPath);

}
