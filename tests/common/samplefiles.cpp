/*
 * Writes small PDF, ZIP, office and raw files for tests to read back. The office writers build
 * just a few XML parts as strings, escape the caller's text, and hand the parts to writeZip(),
 * which does the packing. The PDF, ZIP and raw writers create the target directory themselves and
 * report failure by returning false.
 */
#include "tests/common/samplefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

#include <zip.h>

namespace samplefiles {

bool writePdf(const QString &path, const QStringList &pages)
{
    QDir().mkpath(QFileInfo(path).path());
    QPdfWriter writer(path);
    // At 72 dots per inch one unit is one point, so the font size and coordinates below are in
    // points.
    writer.setResolution(72);
    QPainter painter(&writer);
    // The painter stays inactive when the writer cannot start, for example because the file cannot
    // be opened.
    if (!painter.isActive())
        return false;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    painter.setFont(font);
    for (int i = 0; i < pages.size(); ++i) {
        // The writer begins with a page already in place, so only later pages ask for one. An
        // empty list still gives a PDF with one blank page.
        if (i > 0)
            writer.newPage();
        int y = 60;
        // Each line gets its own baseline: the text "a\nb" is drawn at 60 and 80.
        for (const QString &line : pages[i].split(QLatin1Char('\n'))) {
            painter.drawText(50, y, line);
            y += 20;
        }
    }
    // Ending the painter finishes the document, so its result is part of the success reported.
    return painter.end();
}

bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    QDir().mkpath(QFileInfo(path).path());
    int error = 0;
    // ZIP_TRUNCATE drops the entries of an existing archive; without it new ones would be added to
    // the old.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto &[name, content] : entries) {
        // The final 0 tells libzip not to free the bytes. It keeps only a pointer to them, so they
        // must stay alive until zip_close().
        zip_source_t *source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // libzip takes over the source only when the add succeeds, so here it is still ours to
            // free; a null source is accepted. Discarding the archive then drops it without
            // writing.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // The buffers are read here, while `entries` still holds them.
    return zip_close(archive) == 0;
}

bool writeDocx(const QString &path, const QStringList &paragraphs)
{
    QByteArray body;
    // Escaping keeps characters such as an ampersand or angle bracket in the text from being read
    // as XML.
    for (const QString &p : paragraphs)
        body += "<w:p><w:r><w:t xml:space=\"preserve\">" + p.toHtmlEscaped().toUtf8() + "</w:t></w:r></w:p>";
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
        + body + "</w:body></w:document>";
    return writeZip(path, {{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")},
                           {QStringLiteral("word/document.xml"), document}});
}

bool writeOdt(const QString &path, const QStringList &paragraphs)
{
    QByteArray body;
    for (const QString &p : paragraphs)
        body += "<text:p>" + p.toHtmlEscaped().toUtf8() + "</text:p>";
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>"
        + body + "</office:text></office:body></office:document-content>";
    // The mimetype entry comes first, the place OpenDocument packages give it.
    return writeZip(path, {{QStringLiteral("mimetype"), QByteArray("application/vnd.oasis.opendocument.text")},
                           {QStringLiteral("content.xml"), content}});
}

bool writeOds(const QString &path, const QList<QStringList> &rows)
{
    QByteArray table;
    for (const QStringList &row : rows) {
        table += "<table:table-row>";
        for (const QString &cell : row)
            table += "<table:table-cell office:value-type=\"string\"><text:p>" + cell.toHtmlEscaped().toUtf8()
                     + "</text:p></table:table-cell>";
        table += "</table:table-row>";
    }
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        "<table:table table:name=\"Arkusz1\">" + table + "</table:table></office:spreadsheet></office:body>"
        "</office:document-content>";
    return writeZip(path, {{QStringLiteral("mimetype"), QByteArray("application/vnd.oasis.opendocument.spreadsheet")},
                           {QStringLiteral("content.xml"), content}});
}

bool writeXlsx(const QString &path, const QStringList &cells)
{
    QByteArray strings, row;
    for (int i = 0; i < cells.size(); ++i) {
        strings += "<si><t>" + cells[i].toHtmlEscaped().toUtf8() + "</t></si>";
        // Type "s" makes the value an index into the shared strings, counted from 0, while cell
        // references count from 1: the second text is cell A2 with value 1.
        row += "<c r=\"A" + QByteArray::number(i + 1) + "\" t=\"s\"><v>" + QByteArray::number(i) + "</v></c>";
    }
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // B1 has no type, so its 2024 is a plain number stored in the sheet and does not appear among
    // the shared strings.
    return writeZip(path, {{QStringLiteral("xl/sharedStrings.xml"), "<sst " + ns + ">" + strings + "</sst>"},
                           {QStringLiteral("xl/worksheets/sheet1.xml"),
                            "<worksheet " + ns + "><sheetData><row>" + row + "<c r=\"B1\"><v>2024</v></c></row>"
                            "</sheetData></worksheet>"}});
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A short write counts as failure. An empty array succeeds and leaves an empty file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}
