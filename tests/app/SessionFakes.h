// Fakes of the session tests: the main window's context, a recording IM window, the protocol log's
// new lines and a decoder of what the senders put on the link.
#pragma once

#include "app/CSessionControl.h"
#include "app/ISessionContext.h"
#include "common/WriteLog.h"
#include "net/CSSMessages.h"

#include <QFile>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace sessiontest {

using Bytes = std::vector<std::uint8_t>;

// Joins the arguments with no separator: Str("a", 1) is "a1". A std::uint8_t prints as a
// character, not as a number.
template <class... Args> std::string Str(const Args&... args)
{
    std::ostringstream out;
    ((out << args), ...);
    return out.str();
}

// The contacts map answers each lookup of other users, and a test may change it, selected or
// localID between calls.
class FakeContext : public ISessionContext
{
public:
    std::string GetLocalID() const override { return localID; }
    // Sets three fields only; whatever else out held before the call stays.
    void GetMyInfo(CClientInfo& out) const override
    {
        out.SetID(localID);
        out.SetNickName("me");
        out.m_nStatus = 2;
    }
    bool GetUserInfo(std::string_view id, CClientInfo& out) const override
    {
        // The map is keyed by std::string, so the view is copied for the lookup. An unknown id
        // returns false and leaves out untouched.
        const auto it = contacts.find(std::string(id));
        if (it == contacts.end())
            return false;
        out = it->second;
        return true;
    }
    // Appends without clearing out, in id order because the map is sorted. The status is not
    // looked at, so a contact added with another status is listed too.
    void GetOnlineUserList(std::vector<CClientInfo>& out) const override
    {
        for (const auto& [id, contact] : contacts)
            out.push_back(contact);
    }
    bool GetOnlineUser(std::vector<CClientInfo>& out, std::string_view id) const override
    {
        CClientInfo contact;
        if (!GetUserInfo(id, contact))
            return false;
        out.push_back(contact);
        return true;
    }
    // False when nothing is selected, and also when the selected id is not among the contacts.
    bool GetSelectedBuddy(CClientInfo& out) const override
    {
        if (selected.empty())
            return false;
        return GetUserInfo(selected, out);
    }
    bool IsPopupOn() const override { return false; }
    void PlayWave(const QString&) override {}
    QWidget* MainWidget() const override { return nullptr; }

    // Adding an id again replaces the earlier contact. AddContact("u1", "ann") gives the nickname
    // "ann" and the client name "ann-name".
    void AddContact(const std::string& id, const std::string& nick, int status = 2, int favoriteType = 3)
    {
        CClientInfo contact;
        contact.SetID(id);
        contact.SetNickName(nick);
        contact.SetClientName(nick + "-name");
        contact.m_nStatus = status;
        contact.m_nFavoriteType = favoriteType;
        contacts[id] = contact;
    }

    std::map<std::string, CClientInfo> contacts;
    std::string selected;
    std::string localID = "me01";
};

// An IM window that writes every call it gets into a journal shared with the test.
class FakeWindow : public IChattingWindow
{
public:
    // The journal is held by reference and must outlive the window; in return its lines can still
    // be read after Destroy.
    FakeWindow(std::vector<std::string>& journal, std::string id, std::uint32_t confID)
        : m_journal(journal), m_id(std::move(id)), m_confID(confID)
    {}
    std::string GetPeerID() const override { return m_id; }
    std::uint32_t GetConfID() const override { return m_confID; }
    void UpdateUserStatus(std::string_view id, std::string_view nick, int status, int blocking) override
    {
        Note("UserStatus", id, nick, status, blocking);
    }
    void UpdateMyStatus(int status) override { Note("MyStatus", status); }
    void Destroy() override
    {
        // Noted first, since Note reads members that are gone after the delete. The window must
        // therefore come from new, and the caller must not use or delete it afterwards.
        Note("Destroy");
        delete this;
    }
    void SetInviteData(const CChatOpenInfo& open, const CClientInfo& peer) override
    {
        Note("InviteData", open.m_bInvited, open.m_uiSessionFlag, peer.GetID(), peer.m_uiConfID);
    }
    void SetHandleImInvite(std::uint32_t type, const std::vector<std::string>& ids,
                           const CClientInfo& peer) override
    {
        // Each id is followed by a semicolon: "a" and "b" give "a;b;". An empty list leaves
        // nothing between its two commas.
        std::string list;
        for (const auto& id : ids)
            list += id + ";";
        Note("ImInvite", type, list, peer.GetID());
    }
    void SetHandleImAck(std::uint32_t type, std::uint32_t cliType, std::string_view id) override
    {
        Note("ImAck", type, cliType, id);
    }
    void SetHandleImNack(std::string_view id, std::uint32_t cause) override { Note("ImNack", id, cause); }
    void SetHandleImBye(std::string_view id) override { Note("ImBye", id); }
    void AddMessage(int direction, std::string_view id, std::string_view text, const CFontInfo& font) override
    {
        // The brackets mark where the text begins and ends, so empty texts and outer spaces show
        // in the journal. Of the font, only the size is noted.
        Note("Message", direction, id, "[" + std::string(text) + "]", font.m_nSize);
    }
    void SetHandleGroupMsg(std::string_view text, const CFontInfo& font) override
    {
        Note("GroupMsg", "[" + std::string(text) + "]", font.m_nSize);
    }
    void AddNotice(std::string_view text) override { Note("Notice", text); }
    void SetHandleAudioAck(std::uint32_t ssrc) override { Note("AudioAck", ssrc); }
    void SetHandleAudioNack(std::uint32_t key, std::uint32_t cause) override
    {
        Note("AudioNack", key, cause);
    }
    void SetHandleAudioBye(std::uint32_t key) override { Note("AudioBye", key); }
    void SetHandleVideoAck(std::uint32_t ssrc) override { Note("VideoAck", ssrc); }
    void SetHandleVideoNack(std::uint32_t key, std::uint32_t cause) override
    {
        Note("VideoNack", key, cause);
    }
    void SetHandleVideoBye(std::uint32_t key) override { Note("VideoBye", key); }
    void SetHandleEBSAck(std::uint32_t ssrc, std::string_view id, std::uint32_t ip, int port,
                         int state) override
    {
        Note("EBSAck", ssrc, id, ip, port, state);
    }
    void SetHandleEBSNack(std::uint32_t key, std::uint32_t cause) override { Note("EBSNack", key, cause); }
    void SetHandleEBSBye(std::uint32_t key, int flag) override { Note("EBSBye", key, flag); }
    void SetHandleFTAck(std::uint32_t ssrc, std::uint32_t ip, int port, int state) override
    {
        Note("FTAck", ssrc, ip, port, state);
    }
    void SetHandleFTNack(std::uint32_t key, std::uint32_t cause) override { Note("FTNack", key, cause); }
    void CloseFileTransfer(std::uint32_t key, int flag) override { Note("CloseFT", key, flag); }

private:
    // Writes one journal line as id.what(args). For window "u1", Note("MyStatus", 2) gives
    // "u1.MyStatus(2)" and Note("Destroy") gives "u1.Destroy()". The separator is empty before the
    // first argument and a comma from then on. Tests compare these lines as text, so a change of
    // format or argument order breaks them.
    template <class... Args> void Note(const char* what, const Args&... args)
    {
        std::ostringstream out;
        out << m_id << "." << what << "(";
        const char* sep = "";
        ((out << sep << args, sep = ","), ...);
        (void)sep;
        out << ")";
        m_journal.push_back(out.str());
    }

    std::vector<std::string>& m_journal;
    std::string m_id;
    std::uint32_t m_confID;
};

// The protocol log lines written since construction, without their time stamps.
class LogTail
{
public:
    // Create it before the action under test: lines already in the file are left out. If the file
    // does not exist yet, the start is 0 and everything written later counts.
    LogTail() : m_start(QFile(LogFilePath()).size()) {}
    std::vector<std::string> Lines() const
    {
        // Opened anew on each call, so lines logged between two calls are found. A file that
        // cannot be opened gives an empty list, not a failure.
        QFile file(LogFilePath());
        std::vector<std::string> lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        file.seek(m_start);
        const QByteArray all = file.readAll();
        for (const QByteArray& line : all.split('\n')) {
            QByteArray text = line;
            // Only the carriage return is dropped; other spaces at the end stay and matter to Has.
            if (text.endsWith('\r'))
                text.chop(1);
            // The text starts 4 characters on, past "] - ". Lines without that mark, such as the
            // empty piece after the last newline, are skipped.
            const int mark = text.indexOf("] - ");
            if (mark >= 0)
                lines.push_back(text.mid(mark + 4).toStdString());
        }
        return lines;
    }
    // Needs the whole line to match, not a part of it, and reads the file again each time.
    bool Has(const std::string& line) const
    {
        for (const auto& l : Lines())
            if (l == line)
                return true;
        return false;
    }

private:
    qint64 m_start;
};

// The type word of an encoded message.
inline std::uint32_t TypeOf(const Bytes& bytes)
{
    // Big-endian: 00 00 01 02 gives 0x0102, which is 258. Fewer than four bytes give 0. The casts
    // come before the shifts because a byte would otherwise be promoted to a signed int, which a
    // shift by 24 can overflow.
    return bytes.size() < 4 ? 0
                            : (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                                  (std::uint32_t(bytes[2]) << 8) | bytes[3];
}

// Decodes the body of an encoded message into msg: false when it does not decode whole.
template <class Msg> bool DecodeAs(const Bytes& bytes, Msg& msg)
{
    // The size is tested first, as the unsigned subtraction would wrap around on a shorter
    // message. A message of just the header passes a body length of 0. The header is skipped, not
    // compared with Msg, so check TypeOf separately.
    return bytes.size() >= CSSMsgHeader::kHeaderSize &&
           msg.Decode(bytes.data() + CSSMsgHeader::kHeaderSize, bytes.size() - CSSMsgHeader::kHeaderSize);
}

// Hands the values on as given, with no change of byte order for the address or port.
inline CSSChannelAttach Channel(std::uint32_t type, std::uint32_t ip, std::uint32_t port, std::uint32_t ssrc)
{
    CSSChannelAttach channel;
    channel.SetMediaType(type);
    channel.SetIP(ip);
    channel.SetPort(port);
    channel.SetSsrc(ssrc);
    return channel;
}

// The kind marks the attached text as a user id.
inline CSSIDAttach UserAttach(const std::string& id)
{
    CSSIDAttach attach;
    attach.SetKind(CSSIDAttach::kUserID);
    attach.SetID(id);
    return attach;
}

} // namespace sessiontest
