#pragma once

#include <cstddef>
#include <cstring>

// Bytes in one contiguous block that grows at its end. Large blocks are mapped
// pages on Linux: growing moves page tables instead of copying, and the kernel
// may back them with huge pages, so reading a large table takes few page faults.
class GrowBuffer
{
public:
    GrowBuffer() = default;
    ~GrowBuffer();
    GrowBuffer(GrowBuffer &&other) noexcept;
    GrowBuffer &operator=(GrowBuffer &&other) noexcept;
    GrowBuffer(const GrowBuffer &) = delete;
    GrowBuffer &operator=(const GrowBuffer &) = delete;

    char *data() { return m_data; }
    const char *data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    void reserve(size_t bytes);
    // Makes room for `bytes` more and returns where they go; size() grows by that much.
    char *extend(size_t bytes)
    {
        if (m_capacity - m_size < bytes)
            grow(bytes);
        char *at = m_data + m_size;
        m_size += bytes;
        return at;
    }
    void append(const void *bytes, size_t count)
    {
        if (count)
            std::memcpy(extend(count), bytes, count);
    }
    void shrink(size_t size) { m_size = size < m_size ? size : m_size; }
    void release(); // frees the block

    template <typename T>
    T *as() { return reinterpret_cast<T *>(m_data); }
    template <typename T>
    const T *as() const { return reinterpret_cast<const T *>(m_data); }

private:
    void grow(size_t more);

    char *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    bool m_mapped = false;
};
