/*
 * Stores a splitter's part sizes as comma-separated numbers, such as "200,600", and saves them
 * when a handle is released.
 */
#include "dataviews/splittermemory.h"

#include <QSplitter>

namespace {

constexpr int kLargestPart = 100000;

}

SplitterMemory::SplitterMemory(QSplitter *splitter)
    : RememberedLayout(splitter, QStringLiteral("Podzialy")), m_splitter(splitter)
{
}

QString SplitterMemory::state() const
{
    QStringList parts;
    for (int size : m_splitter->sizes())
        parts << QString::number(size);
    return parts.join(u',');
}

bool SplitterMemory::restore(const QString &text)
{
    const QStringList parts = text.split(u',');
    // An empty text still splits into one empty part, which toInt() then refuses.
    if (parts.size() != m_splitter->count())
        return false;
    QList<int> sizes;
    qint64 total = 0;
    for (const QString &part : parts) {
        bool number = false;
        const int size = part.toInt(&number);
        if (!number || size < 0 || size > kLargestPart)
            return false;
        sizes << size;
        total += size;
    }
    // All parts at 0 would leave nothing visible, so such a text is refused before the splitter is
    // touched.
    if (total <= 0)
        return false;
    m_splitter->setSizes(sizes);
    return true;
}

// Handle 0 is skipped, since QSplitter keeps it hidden.
void SplitterMemory::afterRead()
{
    // Dragging moves the splitter many times; stored once the handle is let go.
    for (int i = 1; i < m_splitter->count(); ++i)
        watchButton(m_splitter->handle(i));
}
