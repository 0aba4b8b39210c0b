#pragma once

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// A reference workload (a codec alone) on a thread of its own, one step per period, run beside the
// call it is compared with: both see the same load of the machine at the same time, and the
// reference's CPU is read from its own thread's clock, so that it can be taken out of the
// process's.
class PacedReference
{
public:
    using Clock = std::chrono::steady_clock;

    PacedReference(Clock::duration period, std::function<void()> step)
        : m_period(period), m_step(std::move(step)), m_thread([this] { Run(); })
    {
        while (!m_clockReady)
            std::this_thread::yield();
    }
    ~PacedReference()
    {
        m_stop = true;
        m_thread.join();
    }
    PacedReference(const PacedReference&) = delete;
    PacedReference& operator=(const PacedReference&) = delete;

    // CPU seconds the reference's thread has used so far.
    double CpuSeconds() const
    {
        timespec ts{};
        clock_gettime(m_clock, &ts);
        return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
    }
    int Steps() const { return m_steps; }

private:
    void Run()
    {
        pthread_getcpuclockid(pthread_self(), &m_clock);
        m_clockReady = true;
        auto due = Clock::now();
        while (!m_stop) {
            m_step();
            ++m_steps;
            due += m_period;
            std::this_thread::sleep_until(due);
        }
    }

    Clock::duration m_period;
    std::function<void()> m_step;
    clockid_t m_clock{};
    std::atomic<bool> m_clockReady{false};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_steps{0};
    std::thread m_thread;
};
