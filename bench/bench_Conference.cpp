// CPU of a six-member voice conference per member, with every member's conference window open, held
// in one process through the client core: six session controls whose CSS messages pass between them
// as the service passes them, the conferences opened, invited and accepted through the windows and
// the question boxes. Every microphone plays the same speech through a paced WAV device. Reported
// beside the codec alone on that speech (one encoder and five decoders per member, paced the same
// way), as a share of one core, and what it costs beyond the codec (receive, mix, send, relay and
// window), to keep under 1 % of a core per member.
#include "app/CConferenceHost.h"
#include "app/CConferenceWindow.h"
#include "app/CSessionControl.h"
#include "app/ISessionContext.h"
#include "bench/MediaBench.h"
#include "common/CRegSettings.h"
#include "contacts/CInviteDlg.h"
#include "conversations/CConferenceDlg.h"
#include "net/CSSMessages.h"
#include "platform/truespeech/TrueSpeech.h"
#include "tests/media/AudioSignal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kMembers = 6;
constexpr int kSeconds = 6;
constexpr int kFramesPerSecond = 8000 / 240 + 1;

using media_bench::ProcessCpuSeconds;
using media_bench::Speech;

// The codec's own work per member and second, paced as a conference paces it: one encoder and a
// decoder per other member each take one 30 ms frame every 30 ms.
double CodecCpuPerSecond(int decoders, int seconds)
{
    const auto pcm = Speech(240 * kFramesPerSecond);
    TrueSpeechHandle enc = TrueSpeech_3_Init_Encoder(nullptr, nullptr, 1);
    std::vector<std::uint8_t> coded(24 * kFramesPerSecond);
    for (int f = 0; f < kFramesPerSecond; ++f)
        TrueSpeech_3_Encoder(enc, &pcm[f * 240], &coded[f * 24], 0, 1);
    std::vector<TrueSpeechHandle> decs(decoders);
    for (auto& d : decs)
        d = TrueSpeech_3_Init_Decoder(nullptr, nullptr);
    std::int16_t out[240];
    std::uint8_t frame[24];
    const int frames = seconds * 1000 / 30;
    const double start = ProcessCpuSeconds();
    auto due = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        const int f = i % kFramesPerSecond;
        TrueSpeech_3_Encoder(enc, &pcm[f * 240], frame, 0, 1);
        for (auto d : decs)
            TrueSpeech_3_Decoder(d, &coded[f * 24], out, 0, 1);
        benchmark::DoNotOptimize(out);
        benchmark::DoNotOptimize(frame);
        due += std::chrono::milliseconds(30);
        std::this_thread::sleep_until(due);
    }
    const double cpu = (ProcessCpuSeconds() - start) / seconds;
    TrueSpeech_3_Term_Encoder(enc);
    for (auto d : decs)
        TrueSpeech_3_Term_Decoder(d);
    return cpu;
}

class Member;
using Members = std::vector<std::unique_ptr<Member>>;

// One client: its session control and what it knows of the others (all online contacts).
class Member : public ISessionContext
{
public:
    Member(std::string id, Members& all) : m_id(std::move(id)), m_all(all)
    {
        sessions = std::make_unique<CSessionControl>(*this, [this](const std::vector<std::uint8_t>& b) {
            Deliver(b);
            return 1;
        });
        CCssIdentity identity;
        identity.companyID = "imho";
        identity.localID = m_id;
        identity.capabilityFlag = 0x10000;
        identity.localIP = 0x7F000001;
        sessions->Senders().SetIdentity(identity);
    }

    std::string GetLocalID() const override { return m_id; }
    void GetMyInfo(CClientInfo& out) const override
    {
        out.SetID(m_id);
        out.SetNickName(m_id);
        out.m_nStatus = 2;
        out.m_dwCapabilityFlag = 0x10000;
        out.SetIP("127.0.0.1");
    }
    bool GetUserInfo(std::string_view id, CClientInfo& out) const override
    {
        for (const auto& m : m_all)
            if (m->m_id == id) {
                out.SetID(m->m_id);
                out.SetNickName(m->m_id);
                out.m_nFavoriteType = 3;
                out.m_nStatus = 2;
                return true;
            }
        return false;
    }
    void GetOnlineUserList(std::vector<CClientInfo>& out) const override
    {
        for (const auto& m : m_all) {
            CClientInfo c;
            if (m->m_id != m_id && GetUserInfo(m->m_id, c))
                out.push_back(c);
        }
    }
    bool GetOnlineUser(std::vector<CClientInfo>& out, std::string_view id) const override
    {
        CClientInfo c;
        return GetUserInfo(id, c) && (out.push_back(c), true);
    }
    bool GetSelectedBuddy(CClientInfo&) const override { return false; }
    bool IsPopupOn() const override { return false; }
    void PlayWave(const QString&) override {}
    QWidget* MainWidget() const override { return nullptr; }

    CConferenceDlg* Dialog() const
    {
        const auto* w = dynamic_cast<CConferenceWindow*>(sessions->Conference().Window());
        return w ? w->Dialog() : nullptr;
    }

    std::unique_ptr<CSessionControl> sessions;

private:
    // The service: each session message goes to its callee, later, as a link delivers it.
    void Deliver(const std::vector<std::uint8_t>& bytes)
    {
        const std::uint32_t type = bytes.size() >= 4 ? (std::uint32_t(bytes[0]) << 24) | (bytes[1] << 16) |
                                                           (bytes[2] << 8) | bytes[3]
                                                     : 0;
        const std::uint8_t* body = bytes.data() + CSSMsgHeader::kHeaderSize;
        const std::size_t size = bytes.size() - CSSMsgHeader::kHeaderSize;
        if (type == 50 || type == 51 || type == 54) {
            CSSInviteMsg m(type);
            if (m.Decode(body, size))
                Post(m.GetCalleeIDAttach().GetID(), [m, type](CSessionControl& s) {
                    type == 50 ? s.OnCSSInvite(m) : type == 51 ? s.OnCSSAckInvite(m) : s.OnCSSAlert(m);
                });
        } else if (type == 52) {
            CSSNackInviteMsg m;
            if (m.Decode(body, size))
                Post(m.GetCalleeID(), [m](CSessionControl& s) { s.OnCSSNackInvite(m); });
        } else if (type == 55) {
            CSSByeMsg m;
            if (m.Decode(body, size))
                Post(m.GetCalleeID(), [m](CSessionControl& s) { s.OnCSSBye(m, 1); });
        }
    }
    template <class Fn> void Post(const std::string& callee, Fn fn)
    {
        for (const auto& m : m_all)
            if (m->m_id == callee) {
                CSessionControl* target = m->sessions.get();
                QMetaObject::invokeMethod(
                    target, [target, fn] { fn(*target); }, Qt::QueuedConnection);
            }
    }

    std::string m_id;
    Members& m_all;
};

// Runs the event loop for a while without spinning: the GUI thread sleeps between events.
void RunEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Spin(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Accepts every open question box of the members.
void AnswerQuestions(Members& members, std::uint32_t confID)
{
    for (auto& m : members)
        if (CNoticeDlg* box = m->sessions->Notices().Find(static_cast<int>(confID)))
            box->accept();
}

bool Pick(CConferenceDlg& dlg, const std::string& id)
{
    CInviteDlg* picker = dlg.InviteDlg();
    if (!picker)
        return false;
    const auto rows = picker->List()->findItems(QString::fromStdString(id), Qt::MatchExactly, 0);
    if (rows.isEmpty())
        return false;
    rows.first()->setSelected(true);
    picker->OnOK();
    return true;
}

void ConferenceOfSixWithWindows(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_Conference";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    qputenv("TALVORA_LOCAL_IP", "127.0.0.1");
    static QApplication app(argc, argv);
    const QString speech = dir.filePath("speech.wav");
    audio_signal::WriteWav(speech.toStdString(), Speech(8000 * (kSeconds + 30)));
    const std::string device = "wav:" + speech.toStdString() + "|";
    CRegSettings().WriteString(reg::kSoundDeviceID, QString::fromStdString(device));
    CRegSettings().WriteString(reg::kSysSoundDeviceID, QString::fromStdString(device));

    double engine = 0;
    for (auto _ : state) {
        Members members;
        for (int i = 0; i < kMembers; ++i)
            members.push_back(std::make_unique<Member>("member" + std::to_string(i), members));
        // member0 invites three; then member0 and member1 open their pickers while four are in
        // (a window invites only while fewer than five are), and each invites one more.
        Member& host = *members[0];
        host.sessions->StartConference();
        CConferenceDlg* dlg = host.Dialog();
        const auto invite = [&](CConferenceDlg& from, int i) {
            if (!Pick(from, "member" + std::to_string(i)))
                return false;
            return Spin([&] {
                AnswerQuestions(members, from.GetConfID());
                for (int j = 0; j <= i; ++j)
                    if (!members[j]->Dialog() || members[j]->Dialog()->RowCount() < i + 1 ||
                        members[j]->Dialog()->InviteLockState() != CConferenceDlg::kLockFree)
                        return false;
                return true;
            });
        };
        bool ok = dlg && invite(*dlg, 1);
        for (int i = 2; ok && i <= 3; ++i) {
            dlg->OnInvite();
            ok = invite(*dlg, i);
        }
        if (ok) {
            dlg->OnInvite();
            members[1]->Dialog()->OnInvite();
            ok = invite(*dlg, 4) && invite(*members[1]->Dialog(), 5);
        }
        if (!ok) {
            state.SkipWithError("an invitation was not answered");
            break;
        }
        const bool held = Spin([&] {
            for (auto& m : members)
                if (!m->Dialog() || m->Dialog()->RowCount() != kMembers)
                    return false;
            return true;
        });
        if (!held) {
            state.SkipWithError("the conference did not come together");
            break;
        }
        // The running conference only: its start (threads, devices, codecs) is left out.
        RunEventsFor(500);
        const double start = ProcessCpuSeconds();
        RunEventsFor(kSeconds * 1000);
        engine = (ProcessCpuSeconds() - start) / kMembers / kSeconds;
        for (auto& m : members)
            m->sessions->Conference().Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        members.clear();
    }
    const double codec = CodecCpuPerSecond(kMembers - 1, kSeconds);
    state.counters["member_cpu_ms_per_s"] = engine * 1000;
    state.counters["member_core_percent"] = engine * 100;
    state.counters["codec_cpu_ms_per_s"] = codec * 1000;
    state.counters["member_to_codec"] = engine / codec;
    // What the conference costs beyond the codec: receive, mix, send, text relay and window.
    state.counters["beyond_codec_core_percent"] = (engine - codec) * 100;
}
BENCHMARK(ConferenceOfSixWithWindows)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
