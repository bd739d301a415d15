/*
 * Turns the XML parts of .docx, .xlsx, .odt and .ods packages into plain text. isTextPart picks
 * the entries worth reading, and fromPart hands an entry's bytes to the reader for its suffix. The
 * three readers share textOf, one forward pass that feeds a small format object, which keeps a few
 * flags and appends to the growing string. Elements are told by their local name, so the namespace
 * prefix a file uses makes no difference.
 */
#include "documents/contentindex/officetext.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace officetext {

namespace {

// A paragraph without text adds no blank line: after "A\n" a second call leaves "A\n".
void endLine(QString &out)
{
    if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n')))
        out.append(QLatin1Char('\n'));
}

// Reads a part from start to end, telling `format` of each element's start and
// end and of each run of characters; what it keeps goes into the text returned.
template <typename Format>
QString textOf(const QByteArray &xml, Format format)
{
    QString out;
    QXmlStreamReader reader(xml);
    // atEnd() is also true after an XML error, so a damaged part yields the text read up to the
    // error and no failure is reported.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            format.start(reader, out);
            break;
        case QXmlStreamReader::EndElement:
            format.end(reader.name(), out);
            break;
        case QXmlStreamReader::Characters:
            format.characters(reader, out);
            break;
        default:
            break;
        }
    }
    return out;
}

// Only characters inside a t element count, which keeps out indentation between elements and field
// instructions. A table cell's paragraph ends before the cell does, so a cell holding "A" gives
// "A\n\t".
struct WordXml
{
    bool inText = false;

    void start(const QXmlStreamReader &reader, QString &out)
    {
        const QStringView name = reader.name();
        if (name == u"t")
            inText = true;
        else if (name == u"tab")
            out.append(QLatin1Char('\t'));
        else if (name == u"br" || name == u"cr")
            out.append(QLatin1Char('\n'));
    }
    void end(QStringView name, QString &out)
    {
        if (name == u"t")
            inText = false;
        else if (name == u"p")
            endLine(out);
        else if (name == u"tc")
            out.append(QLatin1Char('\t'));
    }
    void characters(const QXmlStreamReader &reader, QString &out)
    {
        if (inText)
            out.append(reader.text());
    }
};

// Serves both the shared strings (si, t) and the worksheets (row, c, v). The start of a cell sets
// sharedCell before its value is reached: in a cell of type "s" the value is just an index into
// the shared strings and is skipped.
struct SpreadsheetXml
{
    bool inText = false, inValue = false, sharedCell = false;

    void start(const QXmlStreamReader &reader, QString &)
    {
        const QStringView name = reader.name();
        if (name == u"t")
            inText = true;
        else if (name == u"v")
            inValue = !sharedCell;
        else if (name == u"c")
            sharedCell = reader.attributes().value(QLatin1String("t")) == u"s";
    }
    // A cell adds its tab even when its value was skipped: a row with the number 5 and then a
    // shared string gives "5\t\t\n".
    void end(QStringView name, QString &out)
    {
        if (name == u"t")
            inText = false;
        else if (name == u"v")
            inValue = false;
        else if (name == u"c")
            out.append(QLatin1Char('\t'));
        else if (name == u"si" || name == u"row")
            endLine(out);
    }
    void characters(const QXmlStreamReader &reader, QString &out)
    {
        if (inText || inValue)
            out.append(reader.text());
    }
};

struct OpenDocumentXml
{
    int inBody = 0;

    void start(const QXmlStreamReader &reader, QString &out)
    {
        const QStringView name = reader.name();
        if (name == u"body")
            ++inBody;
        else if (name == u"s")
            out.append(QString(std::max(1, reader.attributes().value(QLatin1String("c")).toInt()), QLatin1Char(' ')));
        else if (name == u"tab")
            out.append(QLatin1Char('\t'));
        else if (name == u"line-break")
            out.append(QLatin1Char('\n'));
    }
    void end(QStringView name, QString &out)
    {
        if (name == u"body")
            --inBody;
        else if (name == u"p" || name == u"h" || name == u"table-row")
            endLine(out);
        else if (name == u"table-cell")
            out.append(QLatin1Char('\t'));
    }
    void characters(const QXmlStreamReader &reader, QString &out)
    {
        // White space alone, such as indentation between elements, shrinks to one blank, and to
        // nothing where the text is empty or already ends in a space, tab or line break.
        if (inBody > 0 && !reader.isWhitespace())
            out.append(reader.text());
        else if (inBody > 0 && !out.isEmpty() && !out.back().isSpace())
            out.append(QLatin1Char(' '));
    }
};

}

QString fromWordXml(const QByteArray &xml)
{
    return textOf(xml, WordXml());
}

QString fromSpreadsheetXml(const QByteArray &xml)
{
    return textOf(xml, SpreadsheetXml());
}

QString fromOpenDocumentXml(const QByteArray &xml)
{
    return textOf(xml, OpenDocumentXml());
}

bool isTextPart(const QString &suffix, const QString &entryName)
{
    if (suffix == u"docx") {
        // Anchored at both ends: "word/header2.xml" matches, "word/styles.xml" does not. Being
        // static, the pattern is compiled once.
        static const QRegularExpression part(QStringLiteral("^word/(document|header\\d*|footer\\d*|footnotes|endnotes)\\.xml$"));
        return part.match(entryName).hasMatch();
    }
    if (suffix == u"xlsx") {
        static const QRegularExpression part(QStringLiteral("^xl/(sharedStrings|worksheets/sheet\\d+)\\.xml$"));
        return part.match(entryName).hasMatch();
    }
    if (suffix == u"odt" || suffix == u"ods")
        return entryName == u"content.xml";
    return false;
}

QString fromPart(const QString &suffix, const QString &entryName, const QByteArray &xml)
{
    if (suffix == u"docx")
        return fromWordXml(xml);
    if (suffix == u"xlsx")
        return fromSpreadsheetXml(xml);
    // Any suffix but docx and xlsx ends up here, so callers ask isTextPart first, which refuses
    // unknown suffixes.
    return fromOpenDocumentXml(xml);
}

}
