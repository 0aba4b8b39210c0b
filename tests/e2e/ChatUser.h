#pragma once

// A messenger process for the whole-program chat tests: the driver program (the main window driven
// through standard input) logged in with one of the seeded IDs, with folders of its own.

#include "common/Cp949.h"
#include "tests/e2e/LineEscape.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <functional>
#include <map>
#include <memory>

namespace e2e {

inline constexpr int kWaitMs = 20000;

inline bool WaitFor(const std::function<bool()>& done, int ms = kWaitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QThread::msleep(50);
    return done();
}

inline const std::map<QString, QString> kPasswords = {
    {"demo1", "demo1pass"}, {"demo2", "demo2pass"}, {"demo3", "demo3pass"}, {"demo4", "demo4pass"}};

// One messenger process logged in with its ID; Ask sends a command line and returns the answer
// without its "ok " ("err ..." stays as it is).
class ChatUser
{
public:
    // timers: further "Timer<id>=<ms>" lines of the settings (a short auto-away, say), possibly followed by
    // further sections. Without sound devices of its own a user gets the null device, so the start-up
    // device check never opens the tuning wizard over the test.
    ChatUser(QString program, QString id, const QString& folder, int httpPort, const QByteArray& timers = {})
        : m_program(std::move(program)), m_id(std::move(id)), m_folder(folder)
    {
        QDir().mkpath(folder + "/config/NimbraTec");
        QFile ini(folder + "/config/NimbraTec/NimbraMessenger.ini");
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write("[ServerInfo]\nWebHost=127.0.0.1:" + QByteArray::number(httpPort) +
                      "\n[Timers]\nTimer5=1000\nTimer9=1000\n" + timers +
                      (timers.contains("SoundDeviceID=")
                           ? QByteArray()
                           : "\n[Options]\nSoundDeviceID=null\nSysSoundDeviceID=null\n"));
        }
    }
    ~ChatUser()
    {
        if (!m_process)
            return;
        m_process->write("quit\n");
        if (!m_process->waitForFinished(3000))
            m_process->kill();
        m_process->waitForFinished(2000);
    }

    // A further environment variable of the process (set before Start).
    void SetEnv(const QString& name, const QString& value) { m_env.insert(name, value); }

    bool Start()
    {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(m_env);
        env.insert("XDG_CONFIG_HOME", m_folder + "/config");
        env.insert("XDG_DATA_HOME", m_folder + "/data");
        env.insert("XDG_RUNTIME_DIR", m_folder);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TALVORA_BOX_AUTOCLOSE_MS", "100");
        m_process = std::make_unique<QProcess>();
        m_process->setProcessEnvironment(env);
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->start(m_program, {m_id, kPasswords.at(m_id)});
        return m_process->waitForStarted(5000) && Answer(kWaitMs).startsWith("ok driver") &&
               WaitFor([this] { return Ask("status") == "2"; });
    }

    // waitMs bounds the wait for the driver's answer; a command that runs long (a ping-pong of many
    // texts, each with its own bound in the driver) gives a longer one.
    QString Ask(const QString& command, int waitMs = kWaitMs)
    {
        m_process->write(command.toUtf8() + '\n');
        const QString answer = Answer(waitMs);
        return answer.startsWith("ok") ? answer.mid(3) : answer;
    }

    // The process, for reading its memory use.
    qint64 Pid() const { return m_process ? m_process->processId() : 0; }

    // Waits until the contact shows online in this user's list.
    bool SeesOnline(const QString& id) { return SeesStatus(id, 2); }

    // Waits until the contact shows that status in this user's list.
    bool SeesStatus(const QString& id, int status)
    {
        return WaitFor([&] { return Ask("contact " + id) == QString::number(status); });
    }

    // The ConfID of the first window whose peer is id, or "" (waits for it to open).
    QString WindowWith(const QString& id)
    {
        QString conf;
        WaitFor([&] {
            for (const QString& entry : Ask("windows").split(',', Qt::SkipEmptyParts)) {
                if (entry.section(':', 1) == id)
                    conf = entry.section(':', 0, 0);
            }
            return !conf.isEmpty();
        });
        return conf;
    }

    // Waits for a window of that ConfID (whichever member it now addresses).
    bool HasWindow(const QString& conf)
    {
        return WaitFor([&] {
            for (const QString& entry : Ask("windows").split(',', Qt::SkipEmptyParts)) {
                if (entry.section(':', 0, 0) == conf)
                    return true;
            }
            return false;
        });
    }

    QString View(const QString& conf) { return UnescapeLine(Ask("view " + conf)); }

    bool ViewShows(const QString& conf, const QString& text)
    {
        return WaitFor([&] { return View(conf).contains(text); });
    }

    // The history records this user keeps of the peer (UTF-8).
    QString History(const QString& peer) const
    {
        QFile file(m_folder + "/data/NimbraTec/NimbraMessengerHistory/" + m_id + "/" + peer + ".qmh");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return cp949::ToQString(file.readAll().toStdString());
    }

    // The messenger's protocol log.
    QString Log() const
    {
        QFile file(m_folder + "/data/NimbraTec/NimbraMessengerLog/NimbraMessengerLog.txt");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    const QString& ID() const { return m_id; }

private:
    QString Answer(int waitMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < waitMs) {
            while (m_process->canReadLine()) {
                const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
                if (line.startsWith("=> "))
                    return line.mid(3);
            }
            if (!m_process->waitForReadyRead(1000) && m_process->state() != QProcess::Running)
                break;
        }
        return QStringLiteral("err no answer");
    }

    QString m_program;
    QString m_id;
    QString m_folder;
    QProcessEnvironment m_env;
    std::unique_ptr<QProcess> m_process;
};

} // namespace e2e
