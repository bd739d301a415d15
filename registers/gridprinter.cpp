/*
 * Draws nothing: preview returns at once and toPdf reports false.
 */
#include "registers/gridprinter.h"

namespace gridprinter {
void preview(QTableView *, const QString &, QWidget *) {}
bool toPdf(QTableView *, const QString &, const QString &) { return false; }
}
