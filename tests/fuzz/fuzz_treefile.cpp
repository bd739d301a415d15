// Tree file reader on arbitrary bytes: it must not crash, and the nodes it
// returns must form a tree whose depths agree with the parent links and whose
// texts lie inside the decoded file.
#include "documents/treefile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const treefile::Result r = treefile::parse(bytes);
    for (size_t i = 0; i < r.nodes.size(); ++i) {
        const treefile::Node &n = r.nodes[i];
        if (n.start < 0 || n.length < 0 || n.start + n.length > r.source.size())
            __builtin_trap(); // the text lies inside the decoded file
        if (n.parent >= int(i))
            __builtin_trap(); // a parent always precedes its child
        const int expectedDepth = n.parent < 0 ? 0 : r.nodes[size_t(n.parent)].depth + 1;
        if (n.depth != expectedDepth)
            __builtin_trap();
    }
    if (!r.error && qsizetype(r.nodes.size()) != treefile::splitLines(treefile::decode(bytes)).size())
        __builtin_trap(); // without an error every line is a node
    return 0;
}
