// The screenshot tour of the whole program: two messengers logged in against talvora-localservice on
// loopback, as a user meets them. The pictures go to the build folder's screens/ for a reader; the
// test checks that each window was there to be pictured.
#include "tests/e2e/ChatUser.h"
#include "tests/e2e/LocalServiceProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using e2e::ChatUser;
using e2e::WaitFor;

QString Picture(const char* name)
{
    QDir().mkpath(QStringLiteral(TALVORA_SCREENS_DIR));
    return QDir(QStringLiteral(TALVORA_SCREENS_DIR)).filePath(QString::fromLatin1(name) + ".png");
}

// A saved picture that shows more than one colour.
bool Painted(const QString& file)
{
    const QImage image(file);
    if (image.isNull())
        return false;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
    return false;
}

TEST(ScreenTour, LoggedInMainWindowConversationAndPopup)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LocalServiceProcess service(LOCALSERVICE_BIN, CHAT_SEED, dir.path());
    ASSERT_TRUE(service.Start());
    ChatUser one(IMDRIVER_BIN, "demo1", dir.filePath("demo1"), service.HttpPort());
    ASSERT_TRUE(one.Start());
    ChatUser two(IMDRIVER_BIN, "demo2", dir.filePath("demo2"), service.HttpPort());
    ASSERT_TRUE(two.Start());
    ASSERT_TRUE(one.SeesOnline("demo2"));

    // demo2's log-in raised a popup at demo1: pictured once it has slid out (it holds for five seconds).
    const QString popup = Picture("e2e-login-popup");
    EXPECT_TRUE(WaitFor(
        [&] { return one.Ask("grabtop CPopWnd " + popup) == "" && QImage(popup).height() >= 100; }, 8000));
    EXPECT_TRUE(Painted(popup));

    const QString main = Picture("e2e-main-window");
    ASSERT_EQ(one.Ask("grabmain " + main), "");
    EXPECT_TRUE(Painted(main));

    const QString conf = one.Ask("open demo2");
    ASSERT_FALSE(conf.startsWith("err")) << conf.toStdString();
    ASSERT_EQ(one.Ask("font " + conf + " 1 1"), QStringLiteral("바탕체 10"));
    ASSERT_EQ(one.Ask("send " + conf + " " + QStringLiteral("안녕하세요, 회의 자료 보내 드릴게요.")), "");
    ASSERT_EQ(two.WindowWith("demo1"), conf);
    ASSERT_EQ(two.Ask("send " + conf + " " + QStringLiteral("네, 기다리겠습니다!")), "");
    ASSERT_TRUE(one.ViewShows(conf, QStringLiteral("기다리겠습니다")));
    const QString im = Picture("e2e-im-window");
    ASSERT_EQ(one.Ask("grab " + conf + " " + im), "");
    EXPECT_TRUE(Painted(im));
    const QString peer = Picture("e2e-im-window-peer");
    ASSERT_EQ(two.Ask("grab " + conf + " " + peer), "");
    EXPECT_TRUE(Painted(peer));
}

// The log-in panel in the program's own main window, after the service refused the password.
TEST(ScreenTour, LogInPanelAfterARefusedPassword)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LocalServiceProcess service(LOCALSERVICE_BIN, CHAT_SEED, dir.path());
    ASSERT_TRUE(service.Start());
    const QString home = dir.filePath("demo1");
    QDir().mkpath(home + "/config/NimbraTec");
    QFile ini(home + "/config/NimbraTec/NimbraMessenger.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[ServerInfo]\nWebHost=127.0.0.1:" + QByteArray::number(service.HttpPort()) +
              "\n[Options]\nSoundDeviceID=null\nSysSoundDeviceID=null\n");
    ini.close();
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_RUNTIME_DIR", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TALVORA_BOX_AUTOCLOSE_MS", "100");
    QProcess messenger;
    messenger.setProcessEnvironment(env);
    messenger.start(IMDRIVER_BIN, {"demo1", "not-the-password"});
    ASSERT_TRUE(messenger.waitForStarted(5000));
    // One command, one answer line ("=> ..."); the greeting and the program's own output are skipped.
    const auto ask = [&](const QString& command) {
        messenger.write(command.toUtf8() + '\n');
        for (;;) {
            while (messenger.canReadLine()) {
                const QString line = QString::fromUtf8(messenger.readLine()).trimmed();
                if (line.startsWith("=> ") && line != "=> ok driver")
                    return line.mid(3);
            }
            if (!messenger.waitForReadyRead(10000))
                return QString();
        }
    };
    ASSERT_TRUE(WaitFor([&] { return ask("loginstatus").contains(QStringLiteral("인증")); }));
    const QString panel = Picture("e2e-login-refused");
    EXPECT_EQ(ask("grabmain " + panel), "ok");
    EXPECT_TRUE(Painted(panel));
    messenger.write("quit\n");
    if (!messenger.waitForFinished(5000))
        messenger.kill();
}

} // namespace
