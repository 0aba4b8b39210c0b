// The screenshot tour of the whole program: two messengers logged in against talvora-localservice on
// loopback, as a user meets them. The pictures go to the build folder's screens/ for a reader; the
// test checks that each window was there to be pictured.
#include "tests/e2e/ChatUser.h"
#include "tests/e2e/LocalServiceProcess.h"

#include <QDir>
#include <QImage>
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

} // namespace
