#include "data/growbuffer.h"

#include <cstdlib>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// Below this a block lives on the ordinary heap; above it, in its own pages.
constexpr size_t mapThreshold = size_t(1) << 20;
constexpr size_t hugePage = size_t(2) << 20;

size_t roundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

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
    if (m_mapped)
        munmap(m_data, m_capacity);
    else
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
