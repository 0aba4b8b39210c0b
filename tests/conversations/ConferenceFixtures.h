#pragma once

#include "FakeChattingHost.h" // TempUserFolders

#include "common/Cp949.h"
#include "conversations/CChatView.h"
#include "conversations/CConfTextCodec.h"
#include "conversations/CConferenceDlg.h"
#include "conversations/IConferenceHost.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class ConferenceSwitchboard;

// Records what a conference window asks of the client core; the media session, the mixer and the
// contacts are set by the test. The CSS messages go to the switchboard when one is attached.
class FakeConferenceHost : public IConferenceHost
{
public:
    struct Message
    {
        std::string kind; // INV, ACK, NAK, BYE
        std::uint32_t inviteType = 0, callType = 0, sessionFlag = 0, cause = 0;
        CClientInfo peer, own;
        std::vector<std::string> reInvite;
    };
    struct MediaCall
    {
        std::string kind; // create, init, add, remove, delete
        std::string id;
        int slot = -1;
        int port = 0;
    };

    void SetInvite(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                   const CClientInfo& peer, const CClientInfo& own, const std::vector<CClientInfo>& reInvite,
                   int) override
    {
        Message m{"INV", inviteType, callType, sessionFlag, 0, peer, own, {}};
        for (const CClientInfo& r : reInvite) {
            m.reInvite.push_back(r.GetID());
        }
        Record(m);
    }
    void SetAck(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                const CClientInfo& peer, const CClientInfo& own, int) override
    {
        Record({"ACK", inviteType, callType, sessionFlag, 0, peer, own, {}});
    }
    void SetInviteNAK(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer, int,
                      std::uint32_t cause) override
    {
        Record({"NAK", 0, callType, sessionFlag, cause, peer, {}, {}});
    }
    void SetBye(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer, int,
                std::uint32_t cause) override
    {
        Record({"BYE", 0, callType, sessionFlag, cause, peer, {}, {}});
    }
    int AllocSSRC(std::uint32_t, std::uint32_t, std::uint32_t& out) override
    {
        out = ++lastKey;
        return 1;
    }
    void GetMyInfo(CClientInfo& out) const override { out = me; }
    void GetOnlineUserList(std::vector<CClientInfo>& out) const override
    {
        out.insert(out.end(), online.begin(), online.end());
    }
    bool CreateAudioSession(int sessionType, int& port) override
    {
        media.push_back({"create", {}, sessionType, port});
        if (!sessionOk || hasSession) {
            return false;
        }
        hasSession = true;
        port = audioPort;
        return true;
    }
    bool InitAudioSession(int& port) override
    {
        media.push_back({"init", {}, -1, port});
        return hasSession;
    }
    int AddAudioChatUser(const CUserInfo& user, int, int slot) override
    {
        media.push_back({"add", user.GetID(), slot, user.m_nPort});
        return 1;
    }
    int RemoveAudioChatUser(const CUserInfo&, std::string_view id, int, int slot, int) override
    {
        media.push_back({"remove", std::string(id), slot, 0});
        return 1;
    }
    void DeleteAudioSession() override
    {
        if (hasSession) {
            media.push_back({"delete", {}, -1, 0});
        }
        hasSession = false;
    }
    bool CreateAudioMixer(bool& createdHere) override
    {
        createdHere = mixer;
        return mixer;
    }
    void DeleteAudioMixer() override { ++mixerDeletes; }
    int GetMicVolume() const override { return mixer ? micVolume : -1; }
    int GetWaveVolume() const override { return mixer ? waveVolume : -1; }
    void SetMicVolume(int v) override { micSet.push_back(v); }
    void SetWaveVolume(int v) override { waveSet.push_back(v); }
    void SetUseConference(bool on) override { useConference = on; }
    void OnConferenceDlgClosed(std::uint32_t confID) override { closed.push_back(confID); }

    std::vector<const Message*> Sent(const std::string& kind) const
    {
        std::vector<const Message*> out;
        for (const Message& m : messages) {
            if (m.kind == kind) {
                out.push_back(&m);
            }
        }
        return out;
    }
    int MediaCount(const std::string& kind) const
    {
        return static_cast<int>(
            std::count_if(media.begin(), media.end(), [&](const MediaCall& c) { return c.kind == kind; }));
    }

    CClientInfo me;
    std::vector<CClientInfo> online;
    std::vector<Message> messages;
    std::vector<MediaCall> media;
    std::vector<int> micSet, waveSet;
    std::vector<std::uint32_t> closed;
    bool sessionOk = true;
    bool hasSession = false;
    int audioPort = 21000;
    bool mixer = true;
    int micVolume = 30000;
    int waveVolume = 70000;
    int mixerDeletes = 0;
    bool useConference = false;
    std::uint32_t lastKey = 100;
    ConferenceSwitchboard* board = nullptr;

private:
    void Record(const Message& m);
};

// A small stand-in for the client cores and the CSS service between several users in one
// process: every conference message a window sends is handed, from the event loop, to the
// addressee's window as that user's core would hand it (a first invitation opens the window).
class ConferenceSwitchboard
{
public:
    struct User
    {
        FakeConferenceHost host;
        std::unique_ptr<CConferenceDlg> window;
        // The invitation marks this user's window received: caller ID and mark type, in order.
        std::vector<std::pair<std::string, std::uint32_t>> marks;

        int MarksFrom(const std::string& caller, std::uint32_t type) const
        {
            return static_cast<int>(std::count(marks.begin(), marks.end(), std::pair{caller, type}));
        }
    };

    ~ConferenceSwitchboard()
    {
        for (auto& [id, user] : m_users) {
            user->host.board = nullptr; // the windows' goodbyes go nowhere now
        }
        for (auto& [id, user] : m_users) {
            user->window.reset();
        }
    }

    User& Add(const std::string& id, const char* nameUtf8)
    {
        auto user = std::make_unique<User>();
        user->host.me.SetID(id);
        user->host.me.SetNickName(cp949::FromUtf8(nameUtf8));
        user->host.me.m_nFavoriteType = CClientInfo::kShowNickName;
        user->host.me.m_nStatus = 2;
        user->host.me.SetIP("127.0.0.1");
        user->host.me.m_dwCapabilityFlag = CClientInfo::kCapabilityAudio;
        user->host.audioPort = 21000 + 2 * static_cast<int>(m_users.size());
        user->host.board = this;
        for (auto& [otherID, other] : m_users) {
            other->host.online.push_back(user->host.me);
            user->host.online.push_back(other->host.me);
        }
        User& ref = *user;
        m_users[id] = std::move(user);
        return ref;
    }
    User& Get(const std::string& id) { return *m_users.at(id); }

    // The user opens a conference with a selected contact.
    CConferenceDlg& Open(const std::string& id, const std::string& partyID)
    {
        User& u = Get(id);
        CClientInfo party = Get(partyID).host.me;
        u.window = std::make_unique<CConferenceDlg>(u.host, party, false);
        Watch(u);
        u.window->OnInitDialog();
        return *u.window;
    }

    // Every invitation a member has made is over everywhere: each other window has received the
    // member's end mark for each of its entry invitations, and no window is locked. A mark travels
    // over the text links, later than the answers the switchboard hands on at once.
    bool InvitationsSettled(const std::string& newcomer) const
    {
        const User& n = *m_users.at(newcomer);
        int entries = 0;
        for (const auto& m : n.host.messages) {
            entries += m.kind == "INV" && m.inviteType == 3;
        }
        for (const auto& [id, user] : m_users) {
            if (!user->window) {
                continue;
            }
            if (user->window->InviteLockState() != CConferenceDlg::kLockFree) {
                return false;
            }
            if (id != newcomer && user->MarksFrom(newcomer, CConfTextCodec::kInviteEnd) < entries) {
                return false;
            }
        }
        return true;
    }

    // The user closes the window: the core drops it.
    void Close(const std::string& id)
    {
        User& u = Get(id);
        u.window->Destroy();
        u.window.release(); // Destroy freed it from the event loop
    }

    void Deliver(const FakeConferenceHost& from, const FakeConferenceHost::Message& m)
    {
        const std::string to = m.peer.GetID();
        if (!m_users.count(to)) {
            return;
        }
        CClientInfo record = Record(from, m);
        const std::vector<std::string> reInvite = m.reInvite;
        const std::string kind = m.kind;
        const std::uint32_t cause = m.cause;
        QTimer::singleShot(0, &m_context, [this, to, record, reInvite, kind, cause] {
            Hand(to, record, reInvite, kind, cause);
        });
    }

private:
    static CClientInfo Record(const FakeConferenceHost& from, const FakeConferenceHost::Message& m)
    {
        // What the core's conference handlers make of a received message.
        CClientInfo r = from.me;
        r.m_bImInvited = 1;
        r.m_nInviteType = static_cast<std::int32_t>(m.inviteType);
        r.m_uiConfID = m.peer.m_uiConfID;
        r.m_uiRequestKey = m.peer.m_uiRequestKey;
        r.m_nStateByte = static_cast<std::int32_t>(m.sessionFlag);
        const std::uint32_t ip = QHostAddress(QStringLiteral("127.0.0.1")).toIPv4Address();
        r.m_uiTextIP = ip;
        r.m_nTextPort = m.own.m_nTextPort;
        r.m_uiAudioIP = ip;
        r.m_nAudioPort = m.own.m_nAudioPort;
        r.m_uiAudioSSRC = m.peer.m_uiAudioSSRC;
        r.m_uiTextSSRC = m.peer.m_uiTextSSRC;
        return r;
    }

    void Hand(const std::string& to, const CClientInfo& record, const std::vector<std::string>& reInvite,
              const std::string& kind, std::uint32_t cause)
    {
        User& u = Get(to);
        if (kind == "INV") {
            if (!u.window && record.m_nInviteType != 3) {
                u.window = std::make_unique<CConferenceDlg>(u.host, record, true);
                Watch(u);
                u.window->OnInitDialog();
            }
            if (u.window) {
                u.window->SetHandleInvite(record, reInvite);
            }
        } else if (!u.window) {
            return;
        } else if (kind == "ACK") {
            u.window->SetHandleAck(record);
        } else if (kind == "NAK") {
            u.window->SetHandleNack(record.GetID(), cause);
        } else if (kind == "BYE") {
            u.window->SetHandleBye(record.GetID());
        }
    }

    static void Watch(User& u)
    {
        QObject::connect(&u.window->TextRelay(), &CConfTextRelay::FrameReceived, u.window.get(),
                         [&u](const CSSConfTextMsg& msg) {
                             const std::uint32_t type = msg.GetMsgType();
                             if (type == CConfTextCodec::kInviting || type == CConfTextCodec::kInviteEnd) {
                                 u.marks.emplace_back(msg.GetCallerID(), type);
                             }
                         });
    }

    QObject m_context; // deliveries still queued die with the switchboard
    std::map<std::string, std::unique_ptr<User>> m_users;
};

inline void FakeConferenceHost::Record(const Message& m)
{
    messages.push_back(m);
    if (board) {
        board->Deliver(*this, m);
    }
}

// Processes events until done() holds or 20 s pass (a guard against hanging, not a speed check).
inline bool SpinUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void SpinFor(std::chrono::milliseconds span)
{
    const auto deadline = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
