#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <sys/types.h>

// Runs talvora-localservice as a child process on loopback with free ports, and reads the
// ports from the line it prints once listening.
class CServiceProcess
{
public:
    CServiceProcess() = default;
    ~CServiceProcess();
    CServiceProcess(const CServiceProcess&) = delete;
    CServiceProcess& operator=(const CServiceProcess&) = delete;

    // Starts with --http-port 0 --pr-port 0 --css-port 0 plus the given arguments.
    bool Start(const QStringList& arguments, int timeoutMs = 10000);
    bool Running();
    // SIGTERM, then waits; the exit code (128 + signal when killed by one), -1 on a time-out.
    int Stop(int timeoutMs = 10000);
    pid_t Pid() const { return m_pid; }

    uint16_t http = 0;
    uint16_t pr = 0;
    uint16_t css = 0;

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    int m_status = 0;
};
