// The update dialog against talvora-localservice on loopback: a temporary install folder, update files
// served by the service (or withheld, cut off, never answered), and a stand-in messenger that records
// that it was started.
#include "common/CRegSettings.h"
#include "tests/e2e/LocalServiceProcess.h"
#include "ui/CPercentProgressCtrl.h"
#include "updater/CUpdateDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWaitMs = 20000;
const QByteArray kNewData(300000, 'n');

bool WaitUntil(const std::function<bool()>& done, int ms = kWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QTest::qWait(20);
    return done();
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

class UpdateDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath("config")));
        qputenv("TALVORA_BOX_AUTOCLOSE_MS", "50");
        QDir().mkpath(m_install);
        QDir().mkpath(m_updates);
        Write(m_install + "/Talvora", "old program");
        Write(m_install + "/talvora.dat", "old data");
        // The new messenger: a stand-in that writes down that it ran, and where.
        Write(m_updates + "/Talvora",
              "#!/bin/sh\npwd > \"$(dirname \"$0\")/started.tmp\"\n"
              "mv \"$(dirname \"$0\")/started.tmp\" \"$(dirname \"$0\")/started.txt\"\n");
        Write(m_updates + "/talvora.dat", kNewData);
        CRegSettings().WriteString(reg::kAppPath, m_install + '/');
    }

    bool StartService(const QStringList& faults = {})
    {
        m_service = std::make_unique<LocalServiceProcess>(
            LOCALSERVICE_BIN, DEMO_SEED, m_dir.path(),
            QStringList{"--version", "9.0.0.0", "--update-dir", m_updates} + faults);
        return m_service->Start();
    }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(m_service->HttpPort()); }

    // The dialog on the service's files, run until the update is over; the check box is cleared first
    // when asked, as a user would.
    std::unique_ptr<CUpdateDlg> Run(const QStringList& parameters, bool closeWhenDone = true,
                                    CUpdateWorker::Timing timing = {50, 50, 5000})
    {
        auto dialog = std::make_unique<CUpdateDlg>();
        dialog->SetTiming(timing);
        EXPECT_TRUE(dialog->OnInitDialog(parameters));
        dialog->show();
        if (!closeWhenDone)
            QTest::mouseClick(dialog->findChild<QCheckBox*>("m_chkCloseWhenDone"), Qt::LeftButton);
        QSignalSpy done(dialog->Worker(), &CUpdateWorker::Done);
        EXPECT_TRUE(done.wait(kWaitMs));
        if (!done.isEmpty()) {
            m_ok = done.first().at(0).toBool();
            m_message = done.first().at(1).toString();
        }
        return dialog;
    }
    static QString Text(const CUpdateDlg& dialog, const char* name)
    {
        return dialog.findChild<QLabel*>(name)->text();
    }
    void ExpectOldFilesUnchanged() const
    {
        EXPECT_EQ(Read(m_install + "/Talvora"), "old program");
        EXPECT_EQ(Read(m_install + "/talvora.dat"), "old data");
        EXPECT_FALSE(QFile::exists(m_install + "/Update/talvora.dat")); // the partial file is deleted
        EXPECT_FALSE(QFile::exists(m_install + "/started.txt"));
    }

    QTemporaryDir m_dir;
    QString m_install = m_dir.filePath("install");
    QString m_updates = m_dir.filePath("updates");
    std::unique_ptr<LocalServiceProcess> m_service;
    bool m_ok = false;
    QString m_message;
};

TEST_F(UpdateDialog, AllFilesArriveThenMoveInAndTheNewMessengerStarts)
{
    ASSERT_TRUE(StartService());
    // Pauses long enough for the speed display to show once in the picture below.
    auto dialog = Run({Host(), "9.0.0.0", "2", "Talvora", "talvora.dat"}, false, {1000, 600, 5000});
    EXPECT_TRUE(m_ok) << m_message.toStdString();
    EXPECT_EQ(m_message, QString());
    EXPECT_EQ(Read(m_install + "/talvora.dat"), kNewData);
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(m_install + "/started.txt"); }));
    EXPECT_EQ(Read(m_install + "/started.txt").trimmed(), QFile::encodeName(m_install));

    // With the check box cleared the dialog stays, showing the end.
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(Text(*dialog, "m_stcStep"), QStringLiteral("파일 업데이트가 끝났습니다."));
    for (const char* bar : {"m_ctlProgressA", "m_ctlProgressB"})
        EXPECT_EQ(dialog->findChild<CPercentProgressCtrl*>(bar)->GetText(), QStringLiteral("100 %"));
    QDir().mkpath(SCREENS_DIR);
    EXPECT_TRUE(dialog->grab().save(QStringLiteral(SCREENS_DIR "/freshen-done.png")));

    QTest::mouseClick(dialog->findChild<QPushButton*>("m_btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->ExitCode(), 0);
}

TEST_F(UpdateDialog, ADownloadThatFailsLeavesEveryOldFileAndSaysSo)
{
    struct Case
    {
        const char* what;
        QStringList faults;
        const char* reason;
        const char* file; // of its picture
    } const cases[] = {
        {"404", {"--update-missing", "talvora.dat"}, "서버에 파일이 없습니다 (HTTP 404)", "404"},
        {"cut off", {"--update-cut", "talvora.dat"}, "talvora.dat 파일을 받지 못했습니다", "cut"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StartService(c.faults));
        auto dialog = Run({Host(), "9.0.0.0", "2", "Talvora", "talvora.dat"});
        EXPECT_FALSE(m_ok) << c.what;
        EXPECT_TRUE(m_message.startsWith(QStringLiteral("파일 업데이트가 되지 않았습니다.\n"))) << c.what;
        EXPECT_TRUE(m_message.contains(QString::fromUtf8(c.reason)))
            << c.what << ": " << m_message.toStdString();
        EXPECT_EQ(Text(*dialog, "m_stcStep"), QStringLiteral("파일 업데이트가 되지 않았습니다.")) << c.what;
        EXPECT_FALSE(dialog->isVisible()) << c.what; // a failed update closes the dialog
        EXPECT_EQ(dialog->ExitCode(), 1) << c.what;
        ExpectOldFilesUnchanged();
        QDir().mkpath(SCREENS_DIR);
        dialog->grab().save(QStringLiteral(SCREENS_DIR "/freshen-failed-%1.png").arg(c.file));
        m_service.reset();
    }
}

TEST_F(UpdateDialog, NoServerOrASilentOneFails)
{
    ASSERT_TRUE(StartService());
    const QString gone = Host();
    m_service.reset();
    QTcpServer silent; // accepts and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    struct Case
    {
        QString host;
        const char* reason;
    } const cases[] = {
        {gone, "업데이트 서버에 연결할 수 없습니다"},
        {QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()), "업데이트 서버가 응답하지 않습니다"},
    };
    for (const Case& c : cases) {
        auto dialog = std::make_unique<CUpdateDlg>();
        dialog->SetTiming({0, 0, 300});
        ASSERT_TRUE(dialog->OnInitDialog({c.host, "9.0.0.0", "1", "talvora.dat"}));
        QSignalSpy done(dialog->Worker(), &CUpdateWorker::Done);
        ASSERT_TRUE(done.wait(kWaitMs));
        EXPECT_FALSE(done.first().at(0).toBool());
        EXPECT_TRUE(done.first().at(1).toString().contains(QString::fromUtf8(c.reason)))
            << done.first().at(1).toString().toStdString();
        ExpectOldFilesUnchanged();
    }
}

TEST_F(UpdateDialog, AnUnusableInstallFolderEndsBeforeAnyDownload)
{
    ASSERT_TRUE(StartService());
    struct Case
    {
        QString setting;
        const char* reason;
    } const cases[] = {
        {QString(), "프로그램이 설치되어 있지 않습니다."},
        {m_dir.filePath("nowhere"), "설치 폴더를 읽을 수 없습니다"},
        {QStringLiteral("relative/folder"), "설치 폴더를 읽을 수 없습니다"},
    };
    for (const Case& c : cases) {
        CRegSettings().WriteString(reg::kAppPath, c.setting);
        auto dialog = Run({Host(), "9.0.0.0", "1", "talvora.dat"});
        EXPECT_FALSE(m_ok);
        EXPECT_TRUE(m_message.contains(QString::fromUtf8(c.reason))) << m_message.toStdString();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(QDir(m_install + "/Update").exists());
    }
}

TEST_F(UpdateDialog, UnusableParametersAreRefusedBeforeTheDialogRuns)
{
    struct Case
    {
        QStringList parameters;
        const char* text;
    } const cases[] = {
        {{"127.0.0.1:80", "9.0.0.0", "0", "a"},
         "파라미터가 부족합니다.\nUsage: @Freshen.exe [web URL] [version] [filecount] [filename] ... "},
        {{"127.0.0.1:80", "9.0.0.0", "2"}, "파라미터가 부족합니다."},
        {{}, "파라미터가 부족합니다."},
        {{"127.0.0.1:0", "9.0.0.0", "1", "a"}, "업데이트 서버 주소가 올바르지 않습니다: 127.0.0.1:0"},
        {{"127.0.0.1:80", "9.0.0.0", "1", "../"}, "업데이트할 파일 이름이 올바르지 않습니다: \"../\""},
    };
    for (const Case& c : cases) {
        CUpdateDlg dialog;
        QString failure;
        EXPECT_FALSE(dialog.ParseUpdateInfo(c.parameters, &failure));
        EXPECT_TRUE(failure.startsWith(QString::fromUtf8(c.text))) << failure.toStdString();
        EXPECT_FALSE(CUpdateDlg().OnInitDialog(c.parameters));
    }
}

TEST_F(UpdateDialog, CancelStopsTheUpdateAndEndsTheDialog)
{
    ASSERT_TRUE(StartService());
    CUpdateDlg dialog;
    dialog.SetTiming({60000, 0, 5000}); // the downloads would begin only after a minute
    ASSERT_TRUE(dialog.OnInitDialog({Host(), "9.0.0.0", "1", "talvora.dat"}));
    dialog.show();
    auto* cancel = dialog.findChild<QPushButton*>("m_btnCancel");
    EXPECT_FALSE(cancel->isEnabled()); // until the update starts
    ASSERT_TRUE(WaitUntil([&] { return cancel->isEnabled(); }));
    EXPECT_EQ(Text(dialog, "m_stcStep"), QStringLiteral("업데이트 서버와 연결중입니다."));
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.ExitCode(), 1);
    ExpectOldFilesUnchanged();
}

TEST_F(UpdateDialog, AboutBoxFromTheDialogsMenu)
{
    CUpdateDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Talvora Update Manager - NimbraTechnologies"));
    EXPECT_EQ(Text(dialog, "m_stcTotal"), QStringLiteral("Read Byte :"));
    EXPECT_EQ(Text(dialog, "m_stcRemain"), QStringLiteral("Remain Byte :"));
    auto* about = dialog.findChild<QAction*>("aboutAction");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("Update 정보(&A)..."));
    EXPECT_TRUE(dialog.actions().contains(about));
    QString title;
    QString text;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (const QLabel* label : box->findChildren<QLabel*>())
            text += label->text();
        QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
    });
    about->trigger();
    EXPECT_EQ(title, QStringLiteral("Update 정보"));
    EXPECT_TRUE(text.contains(QStringLiteral("Update 버전 1.0")));
}

} // namespace
