// A voice conference of four whole messengers, each in its own process on a loopback address of its
// own, against talvora-localservice, driven as users drive it: a contact chosen in the contact panel and
// its conference button, the question box, the invite button with its picker, the whisper choice and
// the input box. The
// microphones are WAV files with a tone of each member's own pitch; what each member played is
// recorded and must hold the other three's tones.
#include "tests/e2e/ChatUser.h"
#include "tests/e2e/LocalServiceProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

using e2e::ChatUser;
using e2e::WaitFor;

constexpr int kRate = 8000;
constexpr int kMembers = 4;
const QString kIDs[kMembers] = {"demo1", "demo2", "demo3", "demo4"};
const double kTones[kMembers] = {450, 750, 1150, 1650};
const QString kScreens = QStringLiteral(SCREENS_DIR);

bool WriteToneWav(const QString& path, double hz, int seconds)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kRate * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<std::int16_t>(7000 * std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate));
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    QByteArray out("RIFF");
    const auto put = [&out](std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put(36 + bytes, 4);
    out.append("WAVEfmt ");
    put(16, 4), put(1, 2), put(1, 2), put(kRate, 4), put(kRate * 2, 4), put(2, 2), put(16, 2);
    out.append("data");
    put(bytes, 4);
    out.append(reinterpret_cast<const char*>(samples.data()), static_cast<int>(bytes));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

// The samples of a recording, up to where it has been written (its header may not be complete).
std::vector<std::int16_t> ReadSamples(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const int data = bytes.indexOf("data");
    if (data < 0)
        return {};
    std::vector<std::int16_t> samples(
        static_cast<std::size_t>(std::max<qsizetype>(0, (bytes.size() - data - 8) / 2)));
    std::memcpy(samples.data(), bytes.constData() + data + 8, samples.size() * 2);
    return samples;
}

// Power of one frequency in a stretch (Goertzel), per sample.
double PowerAt(const std::vector<std::int16_t>& s, double hz, std::size_t from, std::size_t length)
{
    const double w = 2 * M_PI * hz / kRate;
    double s1 = 0, s2 = 0;
    for (std::size_t i = from; i < from + length && i < s.size(); ++i) {
        const double s0 = s[i] + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return (s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) / (double(length) * double(length));
}

// Whether some second of the recording holds every tone but the member's own, each well above the
// noise between them.
bool HearsTheOthers(const std::vector<std::int16_t>& out, int member, std::string& report)
{
    for (std::size_t from = 0; from + kRate <= out.size(); from += kRate / 2) {
        const double floor = PowerAt(out, 2900, from, kRate) + PowerAt(out, 300, from, kRate) + 1.0;
        bool all = true;
        for (int other = 0; other < kMembers; ++other) {
            if (other != member && PowerAt(out, kTones[other], from, kRate) < 30 * floor)
                all = false;
        }
        if (all)
            return true;
    }
    report = "no second with the three other tones in " + std::to_string(out.size()) + " samples";
    return false;
}

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

class ConferenceProcesses : public testing::Test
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

    QString Folder(int i) const { return m_dir.filePath(kIDs[i]); }
    QString Speaker(int i) const { return Folder(i) + "/speaker.wav"; }

    // Logs member i in on 127.0.0.(11 + i) with WAV sound devices: its tone in, what it plays out.
    ChatUser* LogIn(int i)
    {
        QDir().mkpath(Folder(i));
        const QString mic = Folder(i) + "/mic.wav";
        if (!WriteToneWav(mic, kTones[i], 120))
            return nullptr;
        const QByteArray device = "wav:" + mic.toUtf8() + "|" + Speaker(i).toUtf8();
        const QByteArray options =
            "\n[Options]\nSoundDeviceID=" + device + "\nSysSoundDeviceID=" + device + "\n";
        auto user =
            std::make_unique<ChatUser>(IMDRIVER_BIN, kIDs[i], Folder(i), m_service.HttpPort(), options);
        user->SetEnv("TALVORA_LOCAL_IP", QStringLiteral("127.0.0.%1").arg(11 + i));
        if (!user->Start())
            return nullptr;
        return (m_users[kIDs[i]] = std::move(user)).get();
    }

    // Waits until the member's grid holds these IDs, the member first.
    static bool HasMembers(ChatUser& user, QStringList ids)
    {
        ids.removeAll(user.ID());
        return WaitFor([&] {
            const QStringList rows = user.Ask("confmembers").split(',', Qt::SkipEmptyParts);
            return !rows.isEmpty() && rows.front() == user.ID() && Sorted(rows.mid(1)) == Sorted(ids);
        });
    }

    // Runs a command once it can be done (a question box that is still on its way).
    static bool DoOnce(ChatUser& user, const QString& command)
    {
        bool done = false;
        return WaitFor([&] { return done || (done = user.Ask(command).isEmpty()); });
    }

    static QString View(ChatUser& user) { return e2e::UnescapeLine(user.Ask("confview")); }

    QTemporaryDir m_dir;
    LocalServiceProcess m_service{LOCALSERVICE_BIN, CONFERENCE_SEED, m_dir.path()};
    std::map<QString, std::unique_ptr<ChatUser>> m_users;
};

TEST_F(ConferenceProcesses, FourMembersHearEachOtherAndChatWithWhispersAndInviteLock)
{
    ChatUser* u[kMembers] = {};
    for (int i = 0; i < kMembers; ++i) {
        u[i] = LogIn(i);
        ASSERT_NE(u[i], nullptr) << kIDs[i].toStdString();
    }
    for (int i = 1; i < kMembers; ++i)
        ASSERT_TRUE(u[0]->SeesOnline(kIDs[i]));
    ASSERT_TRUE(u[2]->SeesOnline("demo4"));

    // demo1 selects demo2 in the contact panel and clicks the conference button: demo2 is invited.
    ASSERT_EQ(u[0]->Ask("confselect demo2"), "");
    ASSERT_EQ(u[0]->Ask("confbutton"), "");
    ASSERT_TRUE(DoOnce(*u[1], "confanswer ok"));
    ASSERT_TRUE(HasMembers(*u[0], {"demo2"}));
    ASSERT_TRUE(HasMembers(*u[1], {"demo1"}));

    // demo1 invites demo3 with the window's invite button; demo3 then enters at demo2 by itself.
    ASSERT_EQ(u[0]->Ask("confinvite"), "");
    ASSERT_EQ(u[0]->Ask("confpick demo3"), "");
    ASSERT_TRUE(DoOnce(*u[2], "confanswer ok"));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(HasMembers(*u[i], {"demo1", "demo2", "demo3"})) << u[i]->Ask("confmembers").toStdString();

    // demo3 invites demo4: until demo4 answers, the others' invite buttons are locked by demo3.
    ASSERT_EQ(u[2]->Ask("confinvite"), "");
    ASSERT_EQ(u[2]->Ask("confpick demo4"), "");
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(WaitFor([&] { return u[i]->Ask("conflock") == "2 demo3 demo4"; }))
            << u[i]->Ask("conflock").toStdString();
    EXPECT_EQ(u[2]->Ask("conflock").section(' ', 0, 0), "1");
    ASSERT_TRUE(DoOnce(*u[3], "confanswer ok"));
    const QStringList all{"demo1", "demo2", "demo3", "demo4"};
    for (int i = 0; i < kMembers; ++i)
        ASSERT_TRUE(HasMembers(*u[i], all))
            << kIDs[i].toStdString() << ": " << u[i]->Ask("confmembers").toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(WaitFor([&] { return u[i]->Ask("conflock").startsWith("0"); }))
            << u[i]->Ask("conflock").toStdString();

    // Voice: every member's grid shows the three others talking, and their sound goes on being played.
    for (int i = 0; i < kMembers; ++i) {
        QStringList others = all;
        others.removeAll(kIDs[i]);
        EXPECT_TRUE(WaitFor([&] {
            const QStringList talking = u[i]->Ask("conftalk").split(',', Qt::SkipEmptyParts);
            return std::all_of(others.begin(), others.end(),
                               [&](const QString& id) { return talking.contains(id); });
        })) << kIDs[i].toStdString()
            << " sees talking: " << u[i]->Ask("conftalk").toStdString();
    }
    qint64 sizes[kMembers];
    for (int i = 0; i < kMembers; ++i)
        sizes[i] = QFileInfo(Speaker(i)).size();
    for (int i = 0; i < kMembers; ++i)
        EXPECT_TRUE(WaitFor([&] { return QFileInfo(Speaker(i)).size() > sizes[i] + 3 * kRate * 2; }, 60000));
    EXPECT_EQ(u[0]->Ask("confgrab " + kScreens + "/e2e-conference.png"), "");

    // Texts: each member's greeting reaches every other member once.
    QString greetings[kMembers];
    for (int i = 0; i < kMembers; ++i) {
        greetings[i] = QStringLiteral("%1 인사드립니다 %2").arg(kIDs[i]).arg(i * 7 + 3);
        ASSERT_EQ(u[i]->Ask("confsend ALL " + greetings[i]), "");
    }
    for (int i = 0; i < kMembers; ++i) {
        for (int j = 0; j < kMembers; ++j) {
            EXPECT_TRUE(WaitFor([&] { return View(*u[j]).contains(greetings[i]); }))
                << kIDs[j].toStdString() << " lacks " << greetings[i].toStdString();
        }
    }
    // Whatever was on its way has arrived once the last member's own last text has.
    const QString last = QStringLiteral("마지막 줄");
    ASSERT_EQ(u[3]->Ask("confsend ALL " + last), "");
    for (int j = 0; j < kMembers; ++j) {
        ASSERT_TRUE(WaitFor([&] { return View(*u[j]).contains(last); }));
        for (int i = 0; i < kMembers; ++i)
            EXPECT_EQ(View(*u[j]).count(greetings[i]), 1)
                << kIDs[j].toStdString() << " / " << kIDs[i].toStdString();
    }

    // A whisper from demo2 to demo4 (three links away) reaches demo4 alone, in the whisper form.
    const QString secret = QStringLiteral("넷에게만 하는 말");
    ASSERT_EQ(u[1]->Ask("confsend demo4 " + secret), "");
    ASSERT_TRUE(WaitFor([&] { return View(*u[3]).contains(secret); })) << View(*u[3]).toStdString();
    EXPECT_TRUE(View(*u[3]).contains(QStringLiteral("님의 귓속말]:"))) << View(*u[3]).toStdString();
    EXPECT_EQ(u[3]->Ask("confgrab " + kScreens + "/e2e-conference-whisper.png"), "");
    EXPECT_TRUE(View(*u[1]).contains(secret));
    const QString after = QStringLiteral("귓속말 다음");
    ASSERT_EQ(u[1]->Ask("confsend ALL " + after), "");
    for (int j : {0, 2}) {
        ASSERT_TRUE(WaitFor([&] { return View(*u[j]).contains(after); }));
        EXPECT_FALSE(View(*u[j]).contains(secret)) << kIDs[j].toStdString();
    }

    // Everybody leaves; each recording holds the other three members' tones.
    for (int i = 0; i < kMembers; ++i)
        EXPECT_EQ(u[i]->Ask("confclose"), "");
    for (int i = 0; i < kMembers; ++i) {
        EXPECT_TRUE(WaitFor([&] { return u[i]->Ask("confmembers").startsWith("err no conference"); }));
        std::string report;
        EXPECT_TRUE(HearsTheOthers(ReadSamples(Speaker(i)), i, report))
            << kIDs[i].toStdString() << ": " << report;
    }
}

} // namespace
