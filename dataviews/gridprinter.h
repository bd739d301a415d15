#pragma once

#include <QString>
#include <functional>

class QAbstractItemView;
class QAction;
class QPrinter;
class QWidget;

// Printing of a list as it shows (PrintLayout): its title, the columns in
// their on-screen order fitted to the page's width, the rows in the list's
// order, "Strona N z M" on every page. A list whose values do not fit across
// a standing page unwrapped is printed on a lying one. Lists of more rows than a printout
// can sensibly hold are refused with a word on how to narrow them.
namespace gridprinter {

// Rows a printout holds at most.
constexpr int kMostRows = 10000;

// Shows a print preview of the list (from which the user can print or save a
// PDF). Throws DataError when the list's rows cannot be read.
void preview(QAbstractItemView *view, const QString &title, QWidget *parent);

// An A4 page with margins, standing or lying as above: what the preview and
// the PDF start from.
void setUpPage(QPrinter &printer, const QAbstractItemView *view, const QString &title);

// Prints the list on `printer`; false when the printer cannot be painted on.
bool print(const QAbstractItemView *view, const QString &title, QPrinter *printer);

// Writes the same printout into a PDF file; false when it cannot be written.
bool toPdf(QAbstractItemView *view, const QString &title, const QString &pdfPath);

// "Drukuj…" in the list's context menu: the preview, under the title that
// `title` gives (the list's accessible name when none is given).
QAction *addPrintCommand(QAbstractItemView *view, std::function<QString()> title = {});

}
