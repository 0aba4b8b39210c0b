/*
 * Forks the service with its output on a pipe, reads its ports from the line it prints, and later
 * ends it. Running() also reaps an ended child and stores its status, which Stop() turns into a
 * return code. A positive m_pid means a child not yet reaped.
 */
#include "CServiceProcess.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

CServiceProcess::~CServiceProcess()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_stdout >= 0)
        close(m_stdout);
}

bool CServiceProcess::Start(const QStringList& arguments, int timeoutMs)
{
    QStringList all{QStringLiteral(TALVORA_LOCALSERVICE_EXE),
                    QStringLiteral("--http-port"),
                    QStringLiteral("0"),
                    QStringLiteral("--pr-port"),
                    QStringLiteral("0"),
                    QStringLiteral("--css-port"),
                    QStringLiteral("0")};
    all += arguments;
    // argv points into these byte arrays, so storage is filled first and left unchanged until
    // execv().
    std::vector<QByteArray> storage;
    for (const QString& a : all)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0)
        return false;
    m_pid = fork();
    if (m_pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execv(argv[0], argv.data());
        // Reached only if execv() failed. _exit() skips the exit handlers and buffered output
        // copied from the test process.
        _exit(127);
    }
    // With this copy of the write end open, read() would never report the end of the output after
    // the child has died.
    close(fds[1]);
    m_stdout = fds[0];
    if (m_pid < 0)
        return false;

    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    static const QRegularExpression line(
        QStringLiteral("listening host=\\S+ http=(\\d+) pr=(\\d+) css=(\\d+)"));
    while (clock.elapsed() < timeoutMs) {
        pollfd p{m_stdout, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buffer[256];
            const ssize_t n = read(m_stdout, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            out.append(buffer, n);
            const QRegularExpressionMatch m = line.match(QString::fromLatin1(out));
            // A read can end inside the last number: css=21011 cut to css=210 would match already,
            // so a newline is required too.
            if (m.hasMatch() && out.contains('\n')) {
                http = uint16_t(m.captured(1).toUInt());
                pr = uint16_t(m.captured(2).toUInt());
                css = uint16_t(m.captured(3).toUInt());
                return true;
            }
        }
        // The poll above waits at most 100 ms, so a child that dies early is noticed long before
        // the time-out.
        if (!Running())
            return false;
    }
    return false;
}

bool CServiceProcess::Running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    // With WNOHANG this returns 0 while the child runs. An exit status can be collected only once,
    // so it is stored and m_pid is cleared.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = status;
        m_pid = -1;
        return false;
    }
    return true;
}

int CServiceProcess::Stop(int timeoutMs)
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        QElapsedTimer clock;
        clock.start();
        while (Running() && clock.elapsed() < timeoutMs)
            usleep(10000);
        // Still running after the time-out; m_pid is kept, so the destructor can kill and reap it.
        if (m_pid > 0)
            return -1;
    }
    if (WIFEXITED(m_status))
        return WEXITSTATUS(m_status);
    // A child ended by signal 11, for example, gives 139.
    return WIFSIGNALED(m_status) ? 128 + WTERMSIG(m_status) : -1;
}
