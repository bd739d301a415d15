#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Reader of the category tree file: one node per line, the level given by the
// run of leading TABs and spaces. Kept apart from the widget so that it can be
// tested and fuzzed on raw bytes.
namespace treefile {

struct Node
{
    // The node's text, the line after its leading run (trailing blanks kept), as
    // a place in Result::source: a tree of thousands of nodes shares one string.
    qsizetype start = 0;
    qsizetype length = 0;
    int depth = 0;
    int parent = -1; // index into Result::nodes, -1 for a root
};

struct Result
{
    QString source;               // the decoded file
    std::vector<Node> nodes;      // in file order; a parent always precedes its children
    std::optional<QString> error; // set when reading stopped early; nodes hold what was read

    QStringView text(const Node &node) const { return QStringView(source).sliced(node.start, node.length); }
};

// UTF-8 / UTF-16 LE / UTF-16 BE when the bytes start with that byte-order mark,
// otherwise Windows-1250, the code page these files are written in.
QString decode(const QByteArray &bytes);

// Splits on CR LF, CR and LF. A final terminator ends the last line rather
// than starting an empty one.
QStringList splitLines(const QString &text);

Result parse(const QByteArray &bytes);

}
