#pragma once

#include <QtGlobal>

#include <chrono>
#include <cstdio>
#include <ctime>

// With BIURO_WEB_PHASES set, each step of bringing the web engine up prints
// its wall time and the CPU time of the thread it ran on (to stderr), so that
// what the GUI thread pays can be told from what a worker pays. Header only:
// the web module uses it too.
namespace webphases {

inline bool enabled()
{
    static const bool on = qEnvironmentVariableIsSet("BIURO_WEB_PHASES");
    return on;
}

class Step
{
public:
    explicit Step(const char *name) : m_name(name)
    {
        if (enabled()) {
            m_wall = std::chrono::steady_clock::now();
            m_cpu = threadCpuMs();
        }
    }
    ~Step()
    {
        if (!enabled())
            return;
        const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_wall).count();
        std::fprintf(stderr, "web phase %-22s %7.1f ms wall %7.1f ms cpu\n", m_name, wall, threadCpuMs() - m_cpu);
    }
    Step(const Step &) = delete;
    Step &operator=(const Step &) = delete;

private:
    static double threadCpuMs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }

    const char *m_name;
    std::chrono::steady_clock::time_point m_wall;
    double m_cpu = 0;
};

}
