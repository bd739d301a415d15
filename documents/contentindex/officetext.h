#pragma once

#include <QByteArray>
#include <QString>

// The text inside the XML parts of office documents.
namespace officetext {

// word/document.xml (and its headers and footers): runs of text, paragraphs as lines.
QString fromWordXml(const QByteArray &xml);
// xl/sharedStrings.xml and the worksheets: every string and every value a
// cell holds of its own (a cell that refers to a shared string adds nothing).
QString fromSpreadsheetXml(const QByteArray &xml);
// content.xml of an OpenDocument text or spreadsheet: the body's text,
// paragraphs and table rows as lines, cells separated by tabs.
QString fromOpenDocumentXml(const QByteArray &xml);

// Which entries of a ZIP package hold the text of a file of this suffix
// (lower case: docx, xlsx, odt, ods), in the order they are read.
bool isTextPart(const QString &suffix, const QString &entryName);
QString fromPart(const QString &suffix, const QString &entryName, const QByteArray &xml);

}
