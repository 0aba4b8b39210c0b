#pragma once

#include "conversations/IChattingHost.h"
#include "conversations/IChattingWindow.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <string>
#include <vector>

// Records every call an IM window makes on the main window; contacts, the own record, the popup
// option and the outcome of SetInstant are set by the test.
class FakeChattingHost : public IChattingHost
{
public:
    // The conference ID and the key are taken from the peer record passed in, and the re-invited
    // contacts are reduced to their IDs.
    struct Invite
    {
        std::uint32_t inviteType, callType, sessionFlag;
        std::string peerID;
        std::uint32_t confID, imKey;
        std::vector<std::string> reInvite;
    };
    // Fields a call does not carry are stored as 0: the cause for an acknowledgement, the invite
    // type for a refusal or a bye.
    struct Answer // SetAck, SetInviteNAK and SetBye
    {
        std::uint32_t inviteType, sessionFlag;
        std::string peerID;
        std::uint32_t confID, cause;
    };
    struct Instant
    {
        std::uint32_t confID;
        std::string id, text;
        CFontInfo font;
    };

    void SetInvite(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                   const CClientInfo& peer, const CClientInfo& own, const std::vector<CClientInfo>& reInvite,
                   int send) override
    {
        (void)own, (void)send;
        Invite i{inviteType, callType, sessionFlag, peer.GetID(), peer.m_uiConfID, peer.m_uiImSSRC, {}};
        for (const CClientInfo& r : reInvite) {
            i.reInvite.push_back(r.GetID());
        }
        invites.push_back(i);
        log.push_back("INV " + peer.GetID());
    }
    void SetAck(std::uint32_t inviteType, std::uint32_t callType, std::uint32_t sessionFlag,
                const CClientInfo& peer, const CClientInfo& own, int send) override
    {
        (void)callType, (void)own, (void)send;
        acks.push_back({inviteType, sessionFlag, peer.GetID(), peer.m_uiConfID, 0});
        log.push_back("ACK " + peer.GetID());
    }
    void SetInviteNAK(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer, int send,
                      std::uint32_t cause) override
    {
        (void)callType, (void)send;
        naks.push_back({0, sessionFlag, peer.GetID(), peer.m_uiConfID, cause});
        log.push_back("NAK " + peer.GetID());
    }
    void SetBye(std::uint32_t callType, std::uint32_t sessionFlag, const CClientInfo& peer, int send,
                std::uint32_t cause) override
    {
        (void)callType, (void)send;
        byes.push_back({0, sessionFlag, peer.GetID(), peer.m_uiConfID, cause});
    }
    int AllocSSRC(std::uint32_t callType, std::uint32_t sessionFlag, std::uint32_t& out) override
    {
        (void)callType, (void)sessionFlag;
        out = ++lastKey;
        return 1;
    }
    int SetInstant(std::uint32_t confID, std::string_view id, std::string_view text,
                   const CFontInfo& font) override
    {
        instants.push_back({confID, std::string(id), std::string(text), font});
        log.push_back("IM " + std::string(id));
        if (onInstant) {
            onInstant();
        }
        return instantResult;
    }
    void SetInstantToList(const std::vector<std::string>& ids, std::uint32_t confID, std::string_view text,
                          const CFontInfo& font) override
    {
        for (const std::string& id : ids) {
            SetInstant(confID, id, text, font);
        }
    }
    void GetMyInfo(CClientInfo& out) const override { out = me; }
    bool GetUserInfo(std::string_view id, CClientInfo& out) const override
    {
        const auto it = contacts.find(std::string(id));
        if (it == contacts.end()) {
            return false;
        }
        out = it->second;
        return true;
    }
    void GetOnlineUserList(std::vector<CClientInfo>& out) const override
    {
        for (const auto& [id, c] : contacts) {
            if (c.m_nStatus != 1) {
                out.push_back(c);
            }
        }
    }
    bool GetOnlineUser(std::vector<CClientInfo>& out, std::string_view id) const override
    {
        CClientInfo c;
        if (!GetUserInfo(id, c) || c.m_nStatus == 1) {
            return false;
        }
        out.push_back(c);
        return true;
    }
    bool IsPopupOn() const override { return popupOn; }
    void RaisePopup(const QString& text, QWidget* chatWindow) override
    {
        popups.push_back(text);
        popupWindow = chatWindow;
    }
    void PlayWave(const QString& name) override { waves.push_back(name); }
    void OnChattingDlgClosed(std::string_view peerID, std::uint32_t confID) override
    {
        closed.emplace_back(std::string(peerID), confID);
        if (onClosed) {
            onClosed();
        }
    }

    // A contact with a nickname shown by the display rule.
    CClientInfo& AddContact(const std::string& id, const std::string& nick, int status = 2)
    {
        // An existing ID gets its record updated, not duplicated. The returned reference stays
        // valid when more contacts are added, because a map does not move its elements. The client
        // name gets a suffix so that a test can tell it from the nickname.
        CClientInfo& c = contacts[id];
        c.SetID(id);
        c.SetNickName(nick);
        c.SetClientName(nick + "_name");
        c.m_nFavoriteType = CClientInfo::kShowNickName;
        c.m_nStatus = status;
        return c;
    }

    CClientInfo me;
    std::map<std::string, CClientInfo> contacts;
    bool popupOn = true;
    int instantResult = 1;
    std::function<void()> onInstant; // runs inside each SetInstant
    std::uint32_t lastKey = 100;
    std::function<void()> onClosed;

    std::vector<Invite> invites;
    std::vector<Answer> acks, naks, byes;
    std::vector<Instant> instants;
    std::vector<std::string> log; // INV/ACK/NAK/IM in the order sent
    std::vector<QString> popups;
    QWidget* popupWindow = nullptr;
    std::vector<QString> waves;
    std::vector<std::pair<std::string, std::uint32_t>> closed;
};

// Points XDG_CONFIG_HOME (settings) and XDG_DATA_HOME (the protocol log) at fresh folders for the
// lifetime of the object.
class TempUserFolders
{
public:
    TempUserFolders()
        : m_config("XDG_CONFIG_HOME", m_configDir.path()), m_data("XDG_DATA_HOME", m_dataDir.path())
    {}
    QString ConfigPath() const { return m_configDir.path(); }
    QString DataPath() const { return m_dataDir.path(); }

private:
    class Env
    {
    public:
        // An unset variable and an empty one both read as empty, so a separate flag remembers
        // which it was. Only the pointer to the name is kept, so the name must outlive the object,
        // as a literal does.
        Env(const char* name, const QString& value)
            : m_name(name), m_saved(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
        {
            qputenv(name, value.toUtf8());
        }
        ~Env()
        {
            if (m_had) {
                qputenv(m_name, m_saved);
            } else {
                qunsetenv(m_name);
            }
        }

    private:
        const char* m_name;
        QByteArray m_saved;
        bool m_had;
    };
    // The folders must be declared before the variables, whose initialisers read their paths. On
    // destruction the variables are restored first and the directories removed afterwards.
    QTemporaryDir m_configDir;
    QTemporaryDir m_dataDir;
    Env m_config;
    Env m_data;
};
