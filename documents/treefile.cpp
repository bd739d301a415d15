/*
 * Decodes the raw bytes of an indented text file and builds a flat list of nodes linked by parent
 * index. The parser first stores the decoded text in the result, then walks it line by line and
 * records each node as an offset and length into that text. The stored text must therefore stay
 * unchanged for as long as the nodes are used.
 */
#include "documents/treefile.h"

#include <QStringDecoder>

namespace treefile {

QString decode(const QByteArray &bytes)
{
    // The mark itself is skipped in each branch; otherwise it could end up as the first character
    // of the first node.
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

namespace {

// Calls f(line) for every line, without copying the text, until f returns false.
template <typename F>
void forEachLine(QStringView text, F f)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        if (!f(text.sliced(start, i - start)))
            return;
        // CR LF counts as one terminator, so the LF is stepped over here. "a", CR LF, CR LF, "b"
        // gives three lines: "a", an empty one and "b".
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        f(text.sliced(start));
}

}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    forEachLine(text, [&](QStringView line) {
        lines.append(line.toString());
        return true;
    });
    return lines;
}

namespace {

// A tab and a space each count as one level, so four spaces mean level 4, not one tab stop.
qsizetype leadingRun(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == u'\t' || line[i] == u' '))
        ++i;
    return i;
}

}

Result parse(const QByteArray &bytes)
{
    Result result;
    result.source = decode(bytes);
    const QStringView text(result.source);
    forEachLine(text, [&](QStringView line) {
        const qsizetype run = leadingRun(line);
        // The line is a view into the text, so the pointer difference is its offset. Offsets
        // survive a move or copy of the result, where stored pointers might not.
        Node node{line.data() - text.data() + run, line.size() - run, 0, -1};
        // The first line skips the level check and becomes a root at depth 0, however far it is
        // indented.
        if (!result.nodes.empty()) {
            const int prev = int(result.nodes.size()) - 1;
            const int depth = result.nodes[size_t(prev)].depth;
            // A line may go only one level deeper than the one before it: after depth 0, a run of
            // 2 stops the parse and keeps the nodes read so far.
            if (run > depth + 1) {
                result.error = QStringLiteral("Invalid level (%1) for item \"%2\"").arg(run).arg(line.sliced(run));
                return false;
            }
            if (run == depth + 1) {
                node.parent = prev;
            } else {
                // Same level or shallower: climb to the ancestor at this level and
                // become its next sibling.
                int sibling = prev;
                // The climb ends at a root at the latest, since its depth 0 is never greater than
                // the run. After depths 0, 1, 2, a run of 1 climbs one step and takes the root as
                // parent.
                while (result.nodes[size_t(sibling)].depth > run)
                    sibling = result.nodes[size_t(sibling)].parent;
                node.parent = result.nodes[size_t(sibling)].parent;
            }
            node.depth = int(run);
        }
        result.nodes.push_back(node);
        return true;
    });
    return result;
}

}
