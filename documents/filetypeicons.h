#pragma once

#include <QIcon>
#include <QString>

// The program's own small file-type pictures, drawn by the program itself so
// that lists show them on any desktop, with or without an icon theme.
namespace filetypeicons {

enum class Kind { Pdf, WordProcessor, Spreadsheet, Archive, Image, Other };

// The kind of a file by the extension of its name (case does not matter).
Kind kindOf(const QString &fileName);
// The picture of a kind; the same icon object for every call.
QIcon icon(Kind kind);
// The picture for a file name.
QIcon forFile(const QString &fileName);
// What the picture stands for, in words ("Dokument PDF").
QString description(Kind kind);

}
