#include "data/growbuffer.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// Below this a block lives on the ordinary heap; above it, in its own pages.
constexpr size_t mapThreshold = size_t(1) << 20;
constexpr size_t hugePage = size_t(2) << 20;

size_t roundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

#ifdef __linux__
// Blocks given back are kept for the next large buffer, up to a limit, the way
// the heap keeps freed memory: reopening a table then writes to pages that are
// already there instead of faulting in and clearing fresh ones.
class BlockPool
{
public:
    struct Block
    {
        void *data;
        size_t size;
    };
    bool put(void *data, size_t size)
    {
        const std::lock_guard lock(m_mutex);
        if (m_held + size > limit)
            return false;
        m_blocks.push_back({data, size});
        m_held += size;
        return true;
    }
    // The largest kept block, when it holds at least `size` bytes.
    Block take(size_t size)
    {
        const std::lock_guard lock(m_mutex);
        auto best = m_blocks.end();
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it)
            if (it->size >= size && (best == m_blocks.end() || it->size > best->size))
                best = it;
        if (best == m_blocks.end())
            return {nullptr, 0};
        const Block b = *best;
        m_blocks.erase(best);
        m_held -= b.size;
        return b;
    }

private:
    static constexpr size_t limit = size_t(256) << 20;
    std::mutex m_mutex;
    std::vector<Block> m_blocks;
    size_t m_held = 0;
};

BlockPool &pool()
{
    static BlockPool p;
    return p;
}
#endif

} // namespace

GrowBuffer::~GrowBuffer()
{
    release();
}

GrowBuffer::GrowBuffer(GrowBuffer &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)), m_mapped(std::exchange(other.m_mapped, false))
{
}

GrowBuffer &GrowBuffer::operator=(GrowBuffer &&other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_mapped = std::exchange(other.m_mapped, false);
    }
    return *this;
}

void GrowBuffer::release()
{
#ifdef __linux__
    if (m_mapped) {
        if (!pool().put(m_data, m_capacity))
            munmap(m_data, m_capacity);
    } else
#endif
        std::free(m_data);
    m_data = nullptr;
    m_size = m_capacity = 0;
    m_mapped = false;
}

void GrowBuffer::reserve(size_t bytes)
{
    if (bytes > m_capacity)
        grow(bytes - m_size);
}

void GrowBuffer::grow(size_t more)
{
    size_t wanted = m_size + more;
    if (wanted < m_size)
        throw std::bad_alloc();
    size_t capacity = m_capacity ? m_capacity : 256;
    while (capacity < wanted)
        capacity *= 2;
#ifdef __linux__
    if (capacity >= mapThreshold) {
        capacity = roundUp(capacity, hugePage);
        void *block = MAP_FAILED;
        if (m_mapped) {
            block = mremap(m_data, m_capacity, capacity, MREMAP_MAYMOVE);
        } else if (const BlockPool::Block kept = pool().take(capacity); kept.data) {
            block = kept.data;
            capacity = kept.size;
            // An empty buffer has no block yet: memcpy must not see its null.
            if (m_size)
                std::memcpy(block, m_data, m_size);
            std::free(m_data);
        } else {
            block = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block != MAP_FAILED && m_size)
                std::memcpy(block, m_data, m_size);
            if (block != MAP_FAILED)
                std::free(m_data);
        }
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        // Huge pages where the system allows them on request: one fault per 2 MB.
        madvise(block, capacity, MADV_HUGEPAGE);
        m_data = static_cast<char *>(block);
        m_capacity = capacity;
        m_mapped = true;
        return;
    }
#endif
    void *block = std::realloc(m_data, capacity);
    if (!block)
        throw std::bad_alloc();
    m_data = static_cast<char *>(block);
    m_capacity = capacity;
}
