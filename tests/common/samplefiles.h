#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Small documents the content-search tests write for themselves.
namespace samplefiles {

// A PDF of the given pages, written by Qt's own PDF writer.
bool writePdf(const QString &path, const QStringList &pages);
// A ZIP package of the given entries (name, content).
bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries);
// A .docx whose paragraphs are `paragraphs`.
bool writeDocx(const QString &path, const QStringList &paragraphs);
// An .odt whose paragraphs are `paragraphs`.
bool writeOdt(const QString &path, const QStringList &paragraphs);
// An .ods with one sheet of these rows of cells.
bool writeOds(const QString &path, const QList<QStringList> &rows);
// An .xlsx whose shared strings are `cells`, in one sheet.
bool writeXlsx(const QString &path, const QStringList &cells);
bool writeBytes(const QString &path, const QByteArray &bytes);

}
