// Voice and video chats and file transfers between whole messengers, each in its own process against
// talvora-localservice on loopback, driven as a user drives them: the IM window's buttons clicked, the
// words of the invitation notices clicked, files dropped on the window. The sound devices are WAV
// files (a spoken phrase in, what is played out), the cameras the moving test pattern.
#include "platform/camera/CCameraDevice.h"
#include "platform/camera/CTestPatternCamera.h"
#include "tests/e2e/ChatUser.h"
#include "tests/e2e/LocalServiceProcess.h"
#include "tests/e2e/MediaSignals.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>

namespace {

using e2e::ChatUser;
using e2e::WaitFor;

constexpr int kAudioLink = 2;
constexpr int kOwnAudioLink = 1;
constexpr int kVideoLink = 4;
constexpr int kFileLink = 8;
constexpr int kTransferWaitMs = 240000;

const QString kScreens = QStringLiteral(SCREENS_DIR);

QByteArray FileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

class MediaProcesses : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_service.Start());
        QDir().mkpath(kScreens);
    }

    void TearDown() override
    {
        if (!HasFailure())
            return;
        for (const auto& [id, user] : m_users)
            std::cerr << "---- log of " << id.toStdString() << "\n" << user->Log().toStdString();
    }

    QString Folder(const QString& id) const { return m_dir.filePath(id); }
    QString Microphone(const QString& id) const { return Folder(id) + "/mic.wav"; }
    QString Speaker(const QString& id) const { return Folder(id) + "/speaker.wav"; }
    QString Received(const QString& id) const { return Folder(id) + "/received"; }

    // Logs in with WAV sound devices (the microphone plays mic.wav), the test-pattern camera and a
    // receive folder of its own.
    ChatUser* LogIn(const QString& id)
    {
        QDir().mkpath(Received(id));
        if (!QFileInfo::exists(Microphone(id)))
            e2e::WriteWav(Microphone(id), std::vector<std::int16_t>(e2e::kRate, 0));
        const QByteArray device = "wav:" + Microphone(id).toUtf8() + "|" + Speaker(id).toUtf8();
        const QByteArray options = "\n[Options]\nSoundDeviceID=" + device + "\nSysSoundDeviceID=" + device +
                                   "\nCameraDeviceID=test-pattern\nReceiveFilePath=" + Received(id).toUtf8() +
                                   "/\n";
        auto user = std::make_unique<ChatUser>(IMDRIVER_BIN, id, Folder(id), m_service.HttpPort(), options);
        if (!user->Start())
            return nullptr;
        return (m_users[id] = std::move(user)).get();
    }

    // Both users online; the window of the caller with the callee (the callee's opens on the invitation).
    bool Pair(ChatUser*& one, ChatUser*& two, QString& conf)
    {
        one = LogIn("demo1");
        two = LogIn("demo2");
        if (!one || !two || !one->SeesOnline("demo2") || !two->SeesOnline("demo1"))
            return false;
        conf = one->Ask("open demo2");
        return !conf.startsWith("err");
    }

    static bool Idle(ChatUser& user, const QString& conf)
    {
        return WaitFor([&] {
            return user.Ask("voicepanel") == "none" && user.Ask("videopanel") == "none" &&
                   user.Ask("media " + conf).startsWith("0 0 0");
        });
    }

    QTemporaryDir m_dir;
    LocalServiceProcess m_service{LOCALSERVICE_BIN, CHAT_SEED, m_dir.path()};
    std::map<QString, std::unique_ptr<ChatUser>> m_users;
};

// ---- voice ----

TEST_F(MediaProcesses, VoiceChatCarriesEachSidesPhraseToTheOtherAndASecondCallIsBusy)
{
    // Each microphone: a pause, then its own phrase four times.
    std::map<QString, std::vector<std::int16_t>> phrases;
    const std::map<QString, QString> texts = {{"demo1", QStringLiteral("안녕하세요 하나입니다 잘 들리세요")},
                                              {"demo2", QStringLiteral("둘입니다 음성 채팅 시험 중")}};
    int seed = 1;
    for (const auto& [id, text] : texts) {
        QDir().mkpath(Folder(id));
        phrases[id] = e2e::Phrase(text, seed++, Folder(id) + "/phrase");
        std::vector<std::int16_t> mic(3 * e2e::kRate, 0);
        for (int i = 0; i < 4; ++i) {
            mic.insert(mic.end(), phrases[id].begin(), phrases[id].end());
            mic.insert(mic.end(), e2e::kRate / 2, 0);
        }
        ASSERT_TRUE(e2e::WriteWav(Microphone(id), mic));
    }
    ChatUser *one, *two;
    QString conf;
    ASSERT_TRUE(Pair(one, two, conf));

    ASSERT_EQ(one->Ask("click " + conf + " voice"), "");
    const QString conf2 = two->WindowWith("demo1");
    ASSERT_FALSE(conf2.isEmpty());
    ASSERT_TRUE(two->ViewShows(conf2, QStringLiteral("음성 채팅에 초대 하려고 합니다")));
    ASSERT_EQ(two->Ask(QStringLiteral("word %1 %2 수락").arg(conf2).arg(kAudioLink)), "");
    ASSERT_TRUE(one->ViewShows(conf, QStringLiteral("음성 채팅을 수락 했습니다")));
    EXPECT_TRUE(WaitFor([&] { return one->Ask("voicepanel").startsWith("3 "); }));
    EXPECT_TRUE(two->Ask("voicepanel").startsWith("3 "));
    EXPECT_TRUE(two->Ask("media " + conf2).startsWith("1 1"));
    one->Ask("voicepanel grab " + kScreens + "/voice-panel.png");

    // A third user calling either of them hears that they are busy.
    ChatUser* three = LogIn("demo3");
    ASSERT_TRUE(three && three->SeesOnline("demo1"));
    const QString conf3 = three->Ask("open demo1");
    ASSERT_EQ(three->Ask("click " + conf3 + " voice"), "");
    EXPECT_TRUE(three->ViewShows(conf3, QStringLiteral("음성 채팅 서비스를 사용하고 있습니다.")));
    EXPECT_TRUE(Idle(*three, conf3));

    // Enough of both phrases played on each side (the speaker files grow in real time).
    const qint64 wanted = 44 + 2LL * e2e::kRate * 14;
    EXPECT_TRUE(WaitFor(
        [&] {
            return QFileInfo(Speaker("demo1")).size() >= wanted &&
                   QFileInfo(Speaker("demo2")).size() >= wanted;
        },
        60000));

    // The caller hangs up with Exit: the callee's panel goes too, and both are idle.
    ASSERT_EQ(one->Ask("voicepanel exit"), "");
    EXPECT_TRUE(Idle(*one, conf));
    EXPECT_TRUE(Idle(*two, conf2));
    EXPECT_TRUE(two->ViewShows(conf2, QStringLiteral("음성 채팅을 취소 하였습니다")));

    const auto heardByTwo = e2e::ReadWavSamples(Speaker("demo2"));
    const auto heardByOne = e2e::ReadWavSamples(Speaker("demo1"));
    const double oneToTwo = e2e::BestEnvelopeMatch(heardByTwo, phrases["demo1"]);
    const double twoToOne = e2e::BestEnvelopeMatch(heardByOne, phrases["demo2"]);
    std::cout << "envelope match one->two " << oneToTwo << ", two->one " << twoToOne << std::endl;
    EXPECT_GT(oneToTwo, 0.75);
    EXPECT_GT(twoToOne, 0.75);
    // Each side hears the other, not itself.
    EXPECT_GT(oneToTwo, e2e::BestEnvelopeMatch(heardByTwo, phrases["demo2"]));
    EXPECT_GT(twoToOne, e2e::BestEnvelopeMatch(heardByOne, phrases["demo1"]));
}

TEST_F(MediaProcesses, RefusedAndCancelledCallsLeaveBothSidesIdle)
{
    ChatUser *one, *two;
    QString conf;
    ASSERT_TRUE(Pair(one, two, conf));

    // Refused by the callee.
    ASSERT_EQ(one->Ask("click " + conf + " voice"), "");
    const QString conf2 = two->WindowWith("demo1");
    ASSERT_TRUE(two->ViewShows(conf2, QStringLiteral("음성 채팅에 초대 하려고 합니다")));
    ASSERT_EQ(two->Ask(QStringLiteral("word %1 %2 거절").arg(conf2).arg(kAudioLink)), "");
    EXPECT_TRUE(one->ViewShows(conf, QStringLiteral("음성 채팅 초대를 거절 했습니다.")));
    EXPECT_TRUE(Idle(*one, conf));
    EXPECT_TRUE(Idle(*two, conf2));

    // Cancelled by the caller before the callee answers.
    ASSERT_EQ(one->Ask("click " + conf + " voice"), "");
    ASSERT_TRUE(
        WaitFor([&] { return two->View(conf2).count(QStringLiteral("음성 채팅에 초대 하려고")) == 2; }));
    ASSERT_EQ(one->Ask(QStringLiteral("word %1 %2 취소").arg(conf).arg(kOwnAudioLink)), "");
    EXPECT_TRUE(two->ViewShows(conf2, QStringLiteral("음성 채팅을 취소 하였습니다.")));
    EXPECT_TRUE(Idle(*one, conf));
    EXPECT_TRUE(Idle(*two, conf2));
    // The callee's invitation is no longer clickable.
    EXPECT_TRUE(two->Ask(QStringLiteral("word %1 %2 수락").arg(conf2).arg(kAudioLink)).startsWith("err"));
}

// ---- video ----

// How close a shown picture comes to any picture of the test-pattern camera (PSNR in dB over the
// three colours; 0 for a picture of another size).
double BestPatternMatch(const QImage& shown)
{
    if (shown.width() != CCameraDevice::kWidth || shown.height() != CCameraDevice::kHeight)
        return 0;
    const QImage image = shown.convertToFormat(QImage::Format_RGB888);
    std::vector<std::uint8_t> bgr(CCameraDevice::kFrameBytes);
    double best = 0;
    for (int index = 0; index < 400; ++index) {
        CTestPatternCamera::Render(index, bgr.data());
        double error = 0;
        for (int y = 0; y < CCameraDevice::kHeight; ++y) {
            // The camera's rows are bottom-up, blue first.
            const std::uint8_t* row =
                bgr.data() + (CCameraDevice::kHeight - 1 - y) * CCameraDevice::kWidth * 3;
            const uchar* line = image.constScanLine(y);
            for (int x = 0; x < CCameraDevice::kWidth; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const double d = double(line[x * 3 + c]) - row[x * 3 + 2 - c];
                    error += d * d;
                }
            }
        }
        const double mse = error / double(CCameraDevice::kFrameBytes);
        best = std::max(best, mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse));
    }
    return best;
}

TEST_F(MediaProcesses, VideoChatShowsEachSidesPictureToTheOther)
{
    ChatUser *one, *two;
    QString conf;
    ASSERT_TRUE(Pair(one, two, conf));

    ASSERT_EQ(one->Ask("click " + conf + " video"), "");
    const QString conf2 = two->WindowWith("demo1");
    ASSERT_TRUE(two->ViewShows(conf2, QStringLiteral("비디오 채팅에 초대 하려고 합니다")));
    ASSERT_EQ(two->Ask(QStringLiteral("word %1 %2 수락").arg(conf2).arg(kVideoLink)), "");
    ASSERT_TRUE(one->ViewShows(conf, QStringLiteral("비디오 채팅을 수락 했습니다")));

    const QString pictures = m_dir.path();
    for (ChatUser* user : {one, two}) {
        // The picture builds up from the first intra picture: it is read until it shows the camera.
        const QString peer = pictures + "/" + user->ID() + "-peer.png";
        double match = 0;
        EXPECT_TRUE(WaitFor([&] {
            match = user->Ask("videopanel peer " + peer) == "" ? BestPatternMatch(QImage(peer)) : 0;
            return match > 24.0;
        })) << user->ID().toStdString()
            << " shows the peer's camera at " << match << " dB";
        const QString own = pictures + "/" + user->ID() + "-own.png";
        EXPECT_TRUE(WaitFor([&] { return user->Ask("videopanel own " + own) == ""; }));
    }
    EXPECT_TRUE(WaitFor([&] { return one->Ask("videopanel") == "open 0"; }));
    one->Ask("videopanel grab " + kScreens + "/video-panel.png");

    // The callee closes the panel: the caller's goes too.
    ASSERT_EQ(two->Ask("videopanel close"), "");
    EXPECT_TRUE(Idle(*two, conf2));
    EXPECT_TRUE(one->ViewShows(conf, QStringLiteral("비디오 채팅을 취소 하였습니다")));
    EXPECT_TRUE(Idle(*one, conf));
}

// ---- files ----

// A file of that size that is mostly holes, with random bytes at its start, middle and end.
QString MakeSparseFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return {};
    for (qint64 at : {qint64(0), size / 2, size - 4096}) {
        QByteArray block(4096, 0);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), 1024);
        file.seek(at);
        file.write(block);
    }
    return path;
}

TEST_F(MediaProcesses, LargeFileFromTheFileButtonArrivesByteIdentical)
{
    ChatUser *one, *two;
    QString conf;
    ASSERT_TRUE(Pair(one, two, conf));
    const QString big = MakeSparseFile(Folder("demo1") + "/큰파일.bin", qint64(1) << 30);
    ASSERT_FALSE(big.isEmpty());

    ASSERT_EQ(one->Ask("click " + conf + " file " + big), "");
    ASSERT_TRUE(one->ViewShows(conf, QStringLiteral("파일 전송을 수락하기를 기다리고 있습니다")));
    const QString conf2 = two->WindowWith("demo1");
    ASSERT_TRUE(two->ViewShows(conf2, QStringLiteral("큰파일.bin(1024.0MB)")));
    ASSERT_EQ(two->Ask(QStringLiteral("word %1 %2 수락").arg(conf2).arg(kFileLink)), "");
    EXPECT_TRUE(one->ViewShows(conf, QStringLiteral("파일 전송을 수락하였습니다")));
    two->Ask("grabtransfer " + conf2 + " " + kScreens + "/transfer-window.png");

    const QString arrived = Received("demo2") + "/큰파일.bin";
    ASSERT_TRUE(WaitFor(
        [&] { return two->Ask("transfers " + conf2).isEmpty() && one->Ask("transfers " + conf).isEmpty(); },
        kTransferWaitMs));
    EXPECT_TRUE(one->ViewShows(conf, QStringLiteral("파일 전송을 완료 했습니다.")));
    EXPECT_TRUE(two->ViewShows(conf2, QStringLiteral("파일 수신을 완료 했습니다.")));
    EXPECT_EQ(QFileInfo(arrived).size(), qint64(1) << 30);
    EXPECT_EQ(FileHash(arrived), FileHash(big));
}

TEST_F(MediaProcesses, DroppedFilesArriveByteIdentical)
{
    ChatUser *one, *two;
    QString conf;
    ASSERT_TRUE(Pair(one, two, conf));
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        const QString path = Folder("demo1") + QStringLiteral("/작은%1.dat").arg(i);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes(1000 * i * i + 9988 * i, 0);
        for (int j = 0; j < bytes.size(); ++j)
            bytes[j] = static_cast<char>((j * 31 + i) & 0xFF);
        file.write(bytes);
        paths << path;
    }
    ASSERT_EQ(one->Ask("drop " + conf + " " + paths.join(' ')), "");
    const QString conf2 = two->WindowWith("demo1");
    ASSERT_TRUE(two->ViewShows(conf2, QStringLiteral("파일을 보내려고 합니다")));
    ASSERT_EQ(two->Ask(QStringLiteral("word %1 %2 수락").arg(conf2).arg(kFileLink)), "");
    ASSERT_TRUE(WaitFor(
        [&] { return two->Ask("transfers " + conf2).isEmpty() && one->Ask("transfers " + conf).isEmpty(); },
        kTransferWaitMs));
    for (const QString& path : paths)
        EXPECT_EQ(FileHash(Received("demo2") + "/" + QFileInfo(path).fileName()), FileHash(path))
            << path.toStdString();
}

TEST_F(MediaProcesses, TransferCancelledMidwayLeavesBothSidesCancelled)
{
    ChatUser *one, *two;
    QString conf;
    ASSERT_TRUE(Pair(one, two, conf));
    const QString big = MakeSparseFile(Folder("demo1") + "/midway.bin", qint64(1) << 30);
    ASSERT_EQ(one->Ask("click " + conf + " file " + big), "");
    const QString conf2 = two->WindowWith("demo1");
    ASSERT_TRUE(two->ViewShows(conf2, QStringLiteral("midway.bin")));
    ASSERT_EQ(two->Ask(QStringLiteral("word %1 %2 수락").arg(conf2).arg(kFileLink)), "");
    // Some bytes moved, then the sender cancels.
    ASSERT_TRUE(
        WaitFor([&] { return two->Ask("transfers " + conf2).section(':', 2, 2).toLongLong() > 1000000; }));
    ASSERT_EQ(one->Ask("canceltransfer " + conf), "");
    EXPECT_TRUE(WaitFor(
        [&] { return two->Ask("transfers " + conf2).isEmpty() && one->Ask("transfers " + conf).isEmpty(); }));
    EXPECT_TRUE(one->ViewShows(conf, QStringLiteral("midway.bin 파일 전송이 취소되었습니다.")));
    EXPECT_TRUE(two->ViewShows(conf2, QStringLiteral("midway.bin 파일 전송이 취소되었습니다.")));
    // Nothing half-written is kept as received.
    EXPECT_FALSE(QFileInfo::exists(Received("demo2") + "/midway.bin"));
}

// ---- escort browsing ----

#ifdef TALVORA_HAVE_BROWSER
// A browser's end of the link to the other browser, from the line it writes into its messenger's
// protocol log once the link is up: "connected <port>" or "accepted <port>", or "" before that.
QString BrowserLinkEnd(const QString& log)
{
    static const QRegularExpression connected(QStringLiteral(R"(EBS link : connected to [\d.]+:(\d+))"));
    static const QRegularExpression accepted(QStringLiteral(R"(EBS link : accepted [\d.]+ on port (\d+))"));
    if (const auto m = connected.match(log); m.hasMatch())
        return "connected " + m.captured(1);
    if (const auto m = accepted.match(log); m.hasMatch())
        return "accepted " + m.captured(1);
    return {};
}

TEST_F(MediaProcesses, CoBrowsingFromTheImWindowStartsBothBrowsersAndEndsThemTogether)
{
    constexpr int kBrowsingLink = 6;
    ChatUser *one, *two;
    QString conf;
    ASSERT_TRUE(Pair(one, two, conf));

    ASSERT_EQ(one->Ask("click " + conf + " ebs"), "");
    ASSERT_TRUE(one->ViewShows(conf, QStringLiteral("님을 에스코트 브라우징에 초대했습니다.")));
    const QString conf2 = two->WindowWith("demo1");
    ASSERT_TRUE(two->ViewShows(conf2, QStringLiteral("님이 에스코트 브라우징을 하려고 합니다.")));
    ASSERT_EQ(two->Ask(QStringLiteral("word %1 %2 수락").arg(conf2).arg(kBrowsingLink)), "");

    // Each side's browser starts and links to its messenger.
    EXPECT_TRUE(one->ViewShows(conf, QStringLiteral("님이 에스코트 브라우징을 수락 했습니다.")));
    EXPECT_TRUE(WaitFor([&] { return one->Ask("browser") == "1 1" && two->Ask("browser") == "1 1"; }, 60000))
        << one->Ask("browser").toStdString() << " / " << two->Ask("browser").toStdString();
    EXPECT_TRUE(one->Ask("media " + conf).endsWith(" 1"));
    EXPECT_TRUE(two->Ask("media " + conf2).endsWith(" 1"));

    // The two browsers link to each other: one connected to the port on which the other accepted it.
    QString end1, end2;
    EXPECT_TRUE(WaitFor(
        [&] {
            end1 = BrowserLinkEnd(one->Log());
            end2 = BrowserLinkEnd(two->Log());
            return !end1.isEmpty() && !end2.isEmpty();
        },
        60000))
        << end1.toStdString() << " / " << end2.toStdString();
    EXPECT_NE(end1.section(' ', 0, 0), end2.section(' ', 0, 0))
        << end1.toStdString() << " / " << end2.toStdString();
    EXPECT_EQ(end1.section(' ', 1), end2.section(' ', 1));

    // The inviter ends it from the IM window: both browsers close.
    ASSERT_EQ(one->Ask("click " + conf + " ebs"), "");
    EXPECT_TRUE(two->ViewShows(conf2, QStringLiteral("님이 에스코트 브라우징을 취소 하였습니다.")));
    EXPECT_TRUE(WaitFor([&] { return one->Ask("browser") == "0 0" && two->Ask("browser") == "0 0"; }, 30000))
        << one->Ask("browser").toStdString() << " / " << two->Ask("browser").toStdString();
    EXPECT_TRUE(one->Ask("media " + conf).endsWith(" 0"));
    EXPECT_TRUE(two->Ask("media " + conf2).endsWith(" 0"));
}
#endif

} // namespace
