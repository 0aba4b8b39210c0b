// The update round trip between processes: talvora-localservice announces a newer version; the real
// Talvora, installed with Freshen in a temporary folder, finds itself outdated and starts Freshen, which
// downloads the files, moves them into the install folder and starts the new Talvora, here a stand-in
// that records that it ran. A download cut off halfway leaves the install as it was and is reported.
#include "tests/e2e/LocalServiceProcess.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kWaitMs = 30000;
const QByteArray kNewData(200000, 'n');
const QByteArray kFailed = "box: 파일 업데이트가 되지 않았습니다.";

bool WaitFor(const std::function<bool()>& done, int ms = kWaitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QThread::msleep(50);
    return done();
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray Hash(const QString& path)
{
    return QCryptographicHash::hash(Read(path), QCryptographicHash::Sha256);
}

bool Write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

class UpdateProcesses : public testing::Test
{
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "e2e";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        ASSERT_TRUE(QDir().mkpath(m_install));
        ASSERT_TRUE(QDir().mkpath(m_updates));
        // The installed messenger and its updater, side by side as the messenger looks for it.
        ASSERT_TRUE(QFile::copy(TALVORA_BIN, m_install + "/Talvora"));
        ASSERT_TRUE(QFile::copy(FRESHEN_BIN, m_install + "/Freshen"));
        ASSERT_TRUE(Write(m_install + "/talvora.dat", "old data"));
        // The new version: a stand-in messenger that writes down where it was started, and a data file.
        ASSERT_TRUE(Write(m_updates + "/Talvora",
                          "#!/bin/sh\npwd > \"$(dirname \"$0\")/started.tmp\"\n"
                          "mv \"$(dirname \"$0\")/started.tmp\" \"$(dirname \"$0\")/started.txt\"\n"));
        ASSERT_TRUE(Write(m_updates + "/talvora.dat", kNewData));
    }

    bool StartService(const QStringList& faults)
    {
        m_service = std::make_unique<LocalServiceProcess>(
            LOCALSERVICE_BIN, DEMO_SEED, m_dir.path(),
            QStringList{"--version", "9.0.0.0", "--update-dir", m_updates} + faults);
        return m_service->Start();
    }

    // The messenger's settings as an earlier start of it left them: the service's address and the
    // install folder.
    void StartMessenger()
    {
        const QString config = m_dir.filePath("config");
        QDir().mkpath(config + "/NimbraTec");
        const QByteArray port = QByteArray::number(m_service->HttpPort());
        Write(config + "/NimbraTec/NimbraMessenger.ini", "[ServerInfo]\nWebHost=127.0.0.1:" + port +
                                                             "\nUpdateHost=127.0.0.1\nUpdatePort=" + port +
                                                             "\n");
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config);
        env.insert("XDG_DATA_HOME", m_dir.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", m_dir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TALVORA_BOX_AUTOCLOSE_MS", "100");
        m_messenger.setProcessEnvironment(env);
        // Freshen inherits this file as its standard error, where the boxes' texts go.
        m_messenger.setStandardErrorFile(m_stderr);
        m_messenger.start(m_install + "/Talvora", {"demo1", "demo1pass"});
        ASSERT_TRUE(m_messenger.waitForStarted(5000));
    }
    void ExpectTheMessengerEnds()
    {
        ASSERT_TRUE(m_messenger.waitForFinished(kWaitMs));
        EXPECT_EQ(m_messenger.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_messenger.exitCode(), 0);
    }
    QByteArray Boxes() const { return Read(m_stderr); }

    QTemporaryDir m_dir;
    QString m_install = m_dir.filePath("install");
    QString m_updates = m_dir.filePath("updates");
    QString m_stderr = m_dir.filePath("stderr.txt");
    std::unique_ptr<LocalServiceProcess> m_service;
    QProcess m_messenger;
};

TEST_F(UpdateProcesses, OutdatedMessengerIsUpdatedAndTheNewOneStarts)
{
    ASSERT_TRUE(StartService({}));
    StartMessenger();
    ExpectTheMessengerEnds();
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(m_install + "/started.txt"); })) << Boxes().constData();
    EXPECT_EQ(Read(m_install + "/started.txt").trimmed(), QFile::encodeName(m_install));
    EXPECT_EQ(Read(m_install + "/Talvora"), Read(m_updates + "/Talvora"));
    EXPECT_EQ(Read(m_install + "/talvora.dat"), kNewData);
    EXPECT_TRUE(Boxes().contains("box: 새로운 버전의 클라이언트가 있습니다."));
    EXPECT_FALSE(Boxes().contains(kFailed));
}

TEST_F(UpdateProcesses, DownloadCutOffHalfwayLeavesTheInstallAsItWas)
{
    ASSERT_TRUE(StartService({"--update-cut", "talvora.dat"}));
    const QByteArray program = Hash(m_install + "/Talvora");
    StartMessenger();
    ExpectTheMessengerEnds();
    ASSERT_TRUE(WaitFor([&] { return Boxes().contains(kFailed); })) << Boxes().constData();
    EXPECT_TRUE(Boxes().contains("talvora.dat 파일을 받지 못했습니다")) << Boxes().constData();
    EXPECT_EQ(Hash(m_install + "/Talvora"), program);
    EXPECT_EQ(Read(m_install + "/talvora.dat"), "old data");
    EXPECT_FALSE(QFile::exists(m_install + "/Update/talvora.dat"));
    EXPECT_FALSE(QFile::exists(m_install + "/started.txt"));
}

} // namespace
