#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <sys/types.h>

// A worker thread that a subclass fills with its loop by overriding Run.
//
// Lifecycle: construct (no thread runs yet), set every member Run reads, then Resume, which
// starts the thread; it runs Run once and ends. The owner stops the loop (stop flag, event or
// socket wake) and calls Wait until it reports the end before freeing anything Run uses.
// A subclass whose Run reads its own members must stop and join in its own destructor: the
// base destructor joins as a last resort, when the subclass part is already gone.
class CWorkThread
{
public:
    // Priorities as the callers name them; applied as nice values, best effort (an
    // unprivileged process can lower its threads' priority but not raise it).
    static constexpr int kPriorityIdle = -15;
    static constexpr int kPriorityLowest = -2;
    static constexpr int kPriorityBelowNormal = -1;
    static constexpr int kPriorityNormal = 0;
    static constexpr int kPriorityAboveNormal = 1;
    static constexpr int kPriorityHighest = 2;
    static constexpr int kPriorityTimeCritical = 15;

    CWorkThread();
    virtual ~CWorkThread();

    CWorkThread(const CWorkThread&) = delete;
    CWorkThread& operator=(const CWorkThread&) = delete;

    // Waits up to ms for the thread to end and joins it. 1 when the thread has ended (at once
    // when it already had); 0 when it is still running, has not been resumed, or when called
    // from the thread itself. A running thread is never detached.
    [[nodiscard]] virtual int Wait(unsigned int ms);

    // Starts the thread: 1 when it was started now, 0 when it had been started before,
    // -1 when the system could not create it.
    [[nodiscard]] int Resume();

    // Sets the priority (one of the kPriority values): 1 when applied, or stored to be applied
    // when the thread starts; 0 when the system refused it or the thread has ended.
    int SetPriority(int priority);

    // Names the thread for debuggers and the process list (at most 15 bytes are kept); set before
    // Resume.
    void SetName(std::string name) { m_name = std::move(name); }

protected:
    // The thread's body; empty in the base.
    virtual void Run() {}

private:
    enum class State
    {
        Suspended,
        Running,
        Ended,
        Failed
    };

    void Entry();
    static bool ApplyPriority(pid_t tid, int priority);

    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::thread m_thread;
    State m_state = State::Suspended;
    pid_t m_tid = 0; // kernel id while the thread runs, else 0
    std::optional<int> m_priority;
    std::string m_name;
};
