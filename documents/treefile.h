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
    QString text; // the line after its leading run, trailing blanks kept
    int depth = 0;
    int parent = -1; // index into Result::nodes, -1 for a root
};

struct Result
{
    std::vector<Node> nodes;      // in file order; a parent always precedes its children
    std::optional<QString> error; // set when reading stopped early; nodes hold what was read
};

// UTF-8 / UTF-16 LE / UTF-16 BE when the bytes start with that byte-order mark,
// otherwise Windows-1250, the code page these files are written in.
QString decode(const QByteArray &bytes);

// Splits on CR LF, CR and LF. A final terminator ends the last line rather
// than starting an empty one.
QStringList splitLines(const QString &text);

Result parse(const QByteArray &bytes);

}
