#include "documents/treefile.h"

#include <QStringDecoder>

namespace treefile {

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        return utf16(QByteArrayView(bytes).sliced(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16BE);
        return utf16(QByteArrayView(bytes).sliced(2));
    }
    QStringDecoder cp1250("windows-1250");
    if (!cp1250.isValid()) // a Qt built without ICU; Latin-1 keeps at least ASCII trees
        return QString::fromLatin1(bytes);
    return cp1250(bytes);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.sliced(start));
    return lines;
}

namespace {

qsizetype leadingRun(const QString &line)
{
    qsizetype i = 0;
    while (i < line.size() && (line.at(i) == u'\t' || line.at(i) == u' '))
        ++i;
    return i;
}

}

Result parse(const QByteArray &bytes)
{
    Result result;
    const QStringList lines = splitLines(decode(bytes));
    result.nodes.reserve(lines.size());
    for (const QString &line : lines) {
        const qsizetype run = leadingRun(line);
        Node node{line.sliced(run), 0, -1};
        if (!result.nodes.empty()) {
            const int prev = int(result.nodes.size()) - 1;
            const int depth = result.nodes[prev].depth;
            if (run > depth + 1) {
                result.error = QStringLiteral("Invalid level (%1) for item \"%2\"").arg(run).arg(node.text);
                break;
            }
            if (run == depth + 1) {
                node.parent = prev;
            } else {
                // Same level or shallower: climb to the ancestor at this level and
                // become its next sibling.
                int sibling = prev;
                while (result.nodes[sibling].depth > run)
                    sibling = result.nodes[sibling].parent;
                node.parent = result.nodes[sibling].parent;
            }
            node.depth = int(run);
        }
        result.nodes.push_back(std::move(node));
    }
    return result;
}

}
