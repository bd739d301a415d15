#pragma once

#include <atomic>
#include <sqlite3.h>

// Counts the engine's sleeps: a call that waits for a lock another program
// holds sleeps in short steps until the busy timeout runs out, so no sleep
// means nothing waited. Installed as the default VFS for its lifetime; files
// opened meanwhile go through it.
class SleepCounter
{
public:
    SleepCounter()
    {
        s_real = sqlite3_vfs_find(nullptr);
        s_sleeps = 0;
        m_vfs = *s_real;
        m_vfs.zName = "sleep-counter";
        m_vfs.pNext = nullptr;
        m_vfs.xSleep = &SleepCounter::sleep;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~SleepCounter()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    SleepCounter(const SleepCounter &) = delete;
    SleepCounter &operator=(const SleepCounter &) = delete;

    int sleeps() const { return s_sleeps; }

private:
    static int sleep(sqlite3_vfs *, int microseconds)
    {
        ++s_sleeps;
        return s_real->xSleep(s_real, microseconds);
    }

    sqlite3_vfs m_vfs{};
    static inline sqlite3_vfs *s_real = nullptr;
    static inline std::atomic<int> s_sleeps{0};
};
