// Talvora processes against talvora-localservice on loopback, each messenger with its own config folders,
// on the offscreen platform. What a messenger did is read from its protocol log.
#include "tests/e2e/LocalServiceProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs real messenger processes through log-in, refusal, reconnect, forced log-out, second start
// and update, and judges them from outside. A test starts the service first, because its port goes
// into the ini that the Messenger constructor writes. It then launches the program and polls the
// log file, the exit code or the standard error until the expected evidence appears. Log lines act
// as milestones: a test waits for a late one, then checks exact counts of earlier ones. All
// folders lie under the fixture's temporary folder.
constexpr int kWaitMs = 20000;

// The condition runs once more after the loop, so one that turns true during the last sleep still
// counts. It is called repeatedly, also after it has succeeded, so it must be free of side
// effects.
bool WaitFor(const std::function<bool()>& done, int ms = kWaitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QThread::msleep(50);
    return done();
}

// The service of these tests, seeded with the demo accounts.
class Service : public LocalServiceProcess
{
public:
    explicit Service(const QString& folder, QStringList extra = {})
        : LocalServiceProcess(LOCALSERVICE_BIN, DEMO_SEED, folder, std::move(extra))
    {}
};

// One folder is one installation: two objects on the same folder share settings, runtime folder
// and log, and objects on different folders share none of them. No process exists until Start, and
// WaitForExit must not be called before it.
class Messenger
{
public:
    // Config folders of its own, pointing at the service, with short keep-alive and reconnect periods.
    Messenger(const QString& folder, int httpPort) : m_folder(folder)
    {
        QDir().mkpath(folder + "/config/NimbraTec");
        QFile ini(folder + "/config/NimbraTec/NimbraMessenger.ini");
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write("[ServerInfo]\nWebHost=127.0.0.1:" + QByteArray::number(httpPort) +
                      "\nUpdateHost=127.0.0.1\nUpdatePort=" + QByteArray::number(httpPort) +
                      "\n[Timers]\nTimer5=1000\nTimer9=1000\n"
                      "[Options]\nSoundDeviceID=null\nSysSoundDeviceID=null\n");
        }
    }
    ~Messenger() { Stop(); }

    void Start(const QStringList& args, const QString& extraPath = {})
    {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_folder + "/config");
        env.insert("XDG_DATA_HOME", m_folder + "/data");
        env.insert("XDG_RUNTIME_DIR", m_folder);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TALVORA_BOX_AUTOCLOSE_MS", "100");
        // The extra folder goes in front, so a program in it is found before one of the same name
        // elsewhere on the path.
        if (!extraPath.isEmpty())
            env.insert("PATH", extraPath + ":" + env.value("PATH"));
        m_process = std::make_unique<QProcess>();
        m_process->setProcessEnvironment(env);
        m_process->start(TALVORA_BIN, args);
        m_process->waitForStarted(5000);
    }
    void Stop()
    {
        // The destructor calls this too, so it must accept a messenger that never started or was
        // already stopped.
        if (!m_process)
            return;
        m_process->kill();
        m_process->waitForFinished(5000);
        m_process.reset();
    }
    // Returns false on a timeout and leaves code untouched. A crash is reported as -1, so it
    // cannot pass for a clean exit with 0.
    bool WaitForExit(int& code, int ms = kWaitMs)
    {
        if (!m_process->waitForFinished(ms))
            return false;
        code = m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
        return true;
    }
    // Reading drains the buffer: a second call returns only what arrived since the first.
    QString Stderr() const
    {
        return m_process ? QString::fromUtf8(m_process->readAllStandardError()) : QString();
    }

    // Reads the whole file anew on each call. A file not yet created gives an empty string, so
    // polling may begin before the program has logged anything.
    QString Log() const
    {
        QFile file(m_folder + "/data/NimbraTec/NimbraMessengerLog/NimbraMessengerLog.txt");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    int Count(const QString& text) const { return Log().count(text); }
    // Satisfied by at least count matches since the log began, not by new ones. Tests that need an
    // exact number check Count afterwards.
    bool WaitForCount(const QString& text, int count, int ms = kWaitMs)
    {
        return WaitFor([&] { return Count(text) >= count; }, ms);
    }

private:
    QString m_folder;
    std::unique_ptr<QProcess> m_process;
};

const QString kAck = "Receive --> CSS Ack login";
// What the program logs when the panel it returns to waits for the user instead of logging in again.
const QString kNoAutoLogIn = "LogInDlg--> no automatic log-in: waits for the user";

class MessengerProcesses : public testing::Test
{
protected:
    void SetUp() override
    {
        // QCoreApplication keeps references to argc and argv, so they must live as long as it
        // does. Being static, the one application is built by the first test and reused by the
        // rest.
        static int argc = 1;
        static char name[] = "e2e";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    QString Folder(const QString& name) const { return m_dir.filePath(name); }

    // Outlives the locals of a test body, so each Messenger has killed its process before the
    // folder is removed.
    QTemporaryDir m_dir;
};

TEST_F(MessengerProcesses, LogInSucceedsAndKeepAlivesFlow)
{
    Service service(m_dir.path());
    ASSERT_TRUE(service.Start());
    Messenger one(Folder("one"), service.HttpPort());
    one.Start({"demo1", "demo1pass"});
    ASSERT_TRUE(one.WaitForCount(kAck, 1)) << one.Log().toStdString();
    EXPECT_TRUE(one.WaitForCount("Send --> CSS SetKeepAlive", 4));
    EXPECT_EQ(one.Count("ResetToLogOut"), 0);
    // The password never reaches the log.
    EXPECT_FALSE(one.Log().contains("demo1pass"));
}

TEST_F(MessengerProcesses, WrongPasswordReturnsToTheLogInPanel)
{
    Service service(m_dir.path());
    ASSERT_TRUE(service.Start());
    Messenger one(Folder("one"), service.HttpPort());
    one.Start({"demo1", "wrong"});
    ASSERT_TRUE(one.WaitForCount("ResetToLogOut : 사용자 인증 실패..패스워드가 틀립니다", 1))
        << one.Log().toStdString();
    // The panel the program returns to waits for the user: no second attempt with the refused
    // credentials, and the program stays.
    ASSERT_TRUE(one.WaitForCount(kNoAutoLogIn, 1)) << one.Log().toStdString();
    EXPECT_EQ(one.Count("Send --> PR AuthenticationRequest"), 1);
    EXPECT_EQ(one.Count(kAck), 0);
    int code = 0;
    // The exit is expected not to come: false after 100 ms means the process is still running.
    EXPECT_FALSE(one.WaitForExit(code, 100));
}

TEST_F(MessengerProcesses, ServiceStoppedAndStartedGivesAReconnect)
{
    Service service(m_dir.path());
    ASSERT_TRUE(service.Start());
    Messenger one(Folder("one"), service.HttpPort());
    one.Start({"demo1", "demo1pass"});
    ASSERT_TRUE(one.WaitForCount(kAck, 1));
    service.Stop();
    // The lost connection may be logged in either of two wordings, so the pattern accepts both.
    ASSERT_TRUE(WaitFor([&] {
        return one.Log().contains(
            QRegularExpression("ResetToLogOut : CSS (서버와 접속|네트워크 연결) 끊김\\."));
    })) << one.Log().toStdString();
    // It tries again against the stopped service first, then reaches the started one.
    ASSERT_TRUE(one.WaitForCount("NimbraMessenger : Reconnect ID", 1)) << one.Log().toStdString();
    ASSERT_TRUE(service.Start());
    // The acknowledgement from before the stop is still in the log, so the reconnect is proved by
    // the second.
    EXPECT_TRUE(one.WaitForCount(kAck, 2)) << one.Log().toStdString();
}

TEST_F(MessengerProcesses, SecondLogInOfTheSameIDForcesTheFirstOut)
{
    Service service(m_dir.path());
    ASSERT_TRUE(service.Start());
    Messenger first(Folder("first"), service.HttpPort());
    first.Start({"demo1", "demo1pass"});
    ASSERT_TRUE(first.WaitForCount(kAck, 1));
    Messenger second(Folder("second"), service.HttpPort());
    second.Start({"demo1", "demo1pass"});
    ASSERT_TRUE(second.WaitForCount(kAck, 1));
    ASSERT_TRUE(first.WaitForCount("ResetToLogOut : 로그 아웃", 1)) << first.Log().toStdString();
    // Forced out, the first does not log in again with its command line.
    ASSERT_TRUE(first.WaitForCount(kNoAutoLogIn, 1)) << first.Log().toStdString();
    EXPECT_EQ(first.Count(kAck), 1);
    EXPECT_EQ(second.Count("ResetToLogOut"), 0);
}

TEST_F(MessengerProcesses, SecondStartShowsTheFirstAndEnds)
{
    Service service(m_dir.path());
    ASSERT_TRUE(service.Start());
    Messenger first(Folder("one"), service.HttpPort());
    first.Start({});
    ASSERT_TRUE(first.WaitForCount("LogInDlg-->   OnInitDialog true", 1));
    // Same folder as the first, unlike the forced log-out test, so this start meets the running
    // program's runtime folder.
    Messenger again(Folder("one"), service.HttpPort());
    again.Start({});
    int code = -1;
    ASSERT_TRUE(again.WaitForExit(code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(again.Stderr().contains("box: 이미 실행중입니다"));
    EXPECT_TRUE(first.WaitForCount("NimbraMessenger : shown for a second start", 1));
    // Both processes log to this one file, so a count of 1 shows that the second never opened a
    // panel.
    EXPECT_EQ(first.Count("LogInDlg-->   OnInitDialog true"), 1);
}

TEST_F(MessengerProcesses, OutdatedClientStartsTheUpdaterAndEnds)
{
    const QString updates = Folder("updates");
    QDir().mkpath(updates);
    // Opening for writing creates an empty file; its name comes back as the last argument checked
    // below.
    QFile(updates + "/Talvora").open(QIODevice::WriteOnly);
    Service service(m_dir.path(), {"--version", "9.0.0.0", "--update-dir", updates});
    ASSERT_TRUE(service.Start());

    const QString bin = Folder("bin");
    const QString record = Folder("argv.txt");
    QDir().mkpath(bin);
    QFile script(bin + "/Freshen");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + record.toUtf8() + ".tmp'\nmv '" +
                 record.toUtf8() + ".tmp' '" + record.toUtf8() + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Messenger one(Folder("one"), service.HttpPort());
    one.Start({"demo1", "demo1pass"}, bin);
    int code = -1;
    ASSERT_TRUE(one.WaitForExit(code));
    EXPECT_EQ(code, 0);
    // The updater is a process of its own and may still be writing after the messenger has ended.
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(record); }, 5000));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(args,
              (QStringList{QString("127.0.0.1:%1").arg(service.HttpPort()), "9.0.0.0", "1", "Talvora"}));
    EXPECT_EQ(one.Count(kAck), 0);
}

TEST_F(MessengerProcesses, UnreadablePageEndsWithoutAWindow)
{
    Messenger one(Folder("one"), 1); // nothing listens on port 1
    one.Start({"demo1", "demo1pass"});
    // Starts at 0, the value the test rejects, so only a code set by WaitForExit can pass.
    int code = 0;
    ASSERT_TRUE(one.WaitForExit(code));
    EXPECT_NE(code, 0);
    EXPECT_EQ(one.Count("LogInDlg-->"), 0);
}

} // namespace
