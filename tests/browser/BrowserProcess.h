#pragma once

// The parts of the browser process tests: a browser process driven through standard input, a small
// web server for the pages both browsers open, and waiting with the event loop running (the server and
// the fake messenger live on this thread).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

namespace browsertest {

inline constexpr int kWaitMs = 30000;

inline bool WaitFor(const std::function<bool()>& done, int ms = kWaitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// A free port on loopback for a listener that the browser opens itself.
inline quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Serves fixed pages by path, one request per connection.
class PageServer : public QObject
{
public:
    PageServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Serve(*socket); });
            }
        });
    }
    void Add(const QString& path, const QByteArray& html) { m_pages[path] = html; }
    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

private:
    void Serve(QTcpSocket& socket)
    {
        const QByteArray request = socket.readAll();
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        const bool found = m_pages.contains(path);
        const QByteArray body = found ? m_pages.value(path) : QByteArray("not found");
        socket.write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                     QByteArray("Content-Type: text/html; charset=utf-8\r\nContent-Length: ") +
                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket.disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, QByteArray> m_pages;
};

// One browser process with folders of its own; Ask sends a command and returns the answer without
// its "ok " ("err ..." stays as it is).
class BrowserProcess
{
public:
    BrowserProcess(QString program, const QString& folder, QString startText, QString runtimeDir)
        : m_program(std::move(program)), m_folder(folder), m_startText(std::move(startText)),
          m_runtimeDir(std::move(runtimeDir))
    {
        QDir().mkpath(folder);
    }
    ~BrowserProcess()
    {
        if (!m_process || m_process->state() == QProcess::NotRunning)
            return;
        m_process->kill();
        m_process->waitForFinished(5000);
    }

    bool Start()
    {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_folder + "/config");
        env.insert("XDG_DATA_HOME", m_folder + "/data");
        env.insert("XDG_RUNTIME_DIR", m_runtimeDir);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        env.insert("TALVORA_BOX_AUTOCLOSE_MS", "100");
        m_process = std::make_unique<QProcess>();
        m_process->setProcessEnvironment(env);
        m_process->start(m_program, m_startText.isEmpty() ? QStringList() : QStringList{m_startText});
        return m_process->waitForStarted(10000) && Answer() == "ok driver";
    }

    QString Ask(const QString& command)
    {
        if (!Running())
            return QStringLiteral("err not running");
        m_process->write(command.toUtf8() + '\n');
        const QString answer = Answer();
        return answer.startsWith("ok") ? answer.mid(3) : answer;
    }

    // The answer's words: master, link up, listening port, width, height.
    QStringList State() { return Ask("state").split(' '); }
    bool IsMaster() { return State().value(0) == "1"; }
    bool LinkUp() { return State().value(1) == "1"; }

    bool Running() const { return m_process && m_process->state() != QProcess::NotRunning; }
    bool Ended(int ms = kWaitMs)
    {
        return WaitFor([this] { return !Running(); }, ms);
    }
    QString Log() const { return m_log; }

private:
    QString Answer()
    {
        QString answer;
        WaitFor([&] {
            m_log += QString::fromUtf8(m_process->readAllStandardError());
            while (m_process->canReadLine()) {
                const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
                if (line.startsWith("=> ")) {
                    answer = line.mid(3);
                    return true;
                }
                m_log += line + '\n';
            }
            return !Running();
        });
        return answer.isNull() ? QStringLiteral("err no answer") : answer;
    }

    QString m_program;
    QString m_folder;
    QString m_startText;
    QString m_runtimeDir;
    std::unique_ptr<QProcess> m_process;
    QString m_log;
};

} // namespace browsertest
