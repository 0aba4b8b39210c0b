// talvora-localservice: a stand-in for the hosted service, for tests and demos on loopback.
#include "tools/localservice/CLocalService.h"
#include "tools/localservice/CServiceOptions.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <csignal>
#include <unistd.h>

namespace {

// The signal handler writes to end 1 and the event loop watches end 0.
int g_stopPipe[2] = {-1, -1};

// A signal handler may call only async-signal-safe functions. write is one of them, while Qt's
// calls are not, so the real work waits for the notifier.
void OnStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(g_stopPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so the service closes its store and sockets in order.
void QuitOnStopSignals(QCoreApplication& app)
{
    // Without a pipe no handler is installed, and the signals keep their default action of ending
    // the process.
    if (pipe(g_stopPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_stopPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        qInfo("stopping");
        QCoreApplication::quit();
    });
    struct sigaction action
    {
    };
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Installed last, when the pipe and its notifier are ready to receive the byte.
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talvora-localservice"));
    // Writing to a connection the peer has closed would otherwise kill the process; now the write
    // fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{type}: %{message}"));

    int exitCode = 0;
    const std::optional<CServiceOptions> options =
        CServiceOptions::Parse(QCoreApplication::arguments(), &exitCode);
    if (!options)
        return exitCode;

    QuitOnStopSignals(app);
    // Declared after app, so it is destroyed first, while the application object still exists.
    CLocalService service(*options);
    QString error;
    if (!service.Start(&error)) {
        QTextStream(stderr) << "talvora-localservice: " << error << "\n";
        return 1;
    }
    QTextStream out(stdout);
    out << service.ListeningLine() << "\n";
    // exec blocks from here on, so without the flush a program waiting for this line could wait
    // until the service ends.
    out.flush();
    return QCoreApplication::exec();
}
