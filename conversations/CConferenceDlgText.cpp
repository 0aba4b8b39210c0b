// The conference's text chat: own lines and whispers, the invite marks, and what the other members'
// frames show.
#include "conversations/CConferenceDlg.h"

#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "conversations/CChatView.h"
#include "conversations/CChattingDlg.h"
#include "conversations/FontFormat.h"

#include <QComboBox>

#include <algorithm>

namespace {

constexpr int kNoticeIcon = 12;

QString Q(std::string_view cp949)
{
    return cp949::ToQString(cp949);
}

// A peer's font made safe to show: the face bounded by its field, the size clamped.
CFontInfo BoundedFont(const CFontInfo& font)
{
    CFontInfo bounded = font;
    // One byte less than the field's size leaves room for the terminating zero.
    bounded.SetFaceName(cp949::Cut(font.GetFaceName(), CFontInfo::kFaceNameSize - 1));
    bounded.m_nSize = std::clamp<std::int32_t>(font.m_nSize, fontformat::kMinPoints, fontformat::kMaxPoints);
    return bounded;
}

} // namespace

void CConferenceDlg::AddNoticeText(const QString& text)
{
    m_pView->AddNotice(text, 0, 0, kNoticeIcon);
}

// Shows the line locally first, then sends it as one or more frames to the callee picked in the
// whisper box.
void CConferenceDlg::SendChatText()
{
    const CFontInfo font = m_fontInfo;
    // The limit counts CP949 bytes, not characters, and a Hangul syllable takes two. The cut text
    // is used for both showing and sending, so the user sees what the others receive.
    const std::string text = cp949::Cut(cp949::FromQString(m_pInput->toPlainText()), kMaxTextBytes);
    if (text.empty()) {
        return;
    }
    m_pView->AddLine(Q(MemberName(m_strOwnID)), Q(text), font, true);
    const std::string callee = cp949::FromQString(m_pWhisper->currentText());
    int sent = 0;
    for (const auto& frame : m_codec.ChatFrames(m_strOwnID, callee, font, text)) {
        sent += SendFrame(frame, callee);
    }
    // Told only when not one frame got out although there are members; alone in the room, sending
    // to nobody is normal.
    if (sent == 0 && !m_partyList.IsEmpty()) {
        AddNoticeText(QStringLiteral("메시지를 보내지 못했습니다."));
    }
    m_pInput->clear();
    m_pInput->setFocus();
}

// The mark names the user as caller and m_peerInfo as invitee, so it must go out before m_peerInfo
// is changed. It is addressed to everyone, whatever the whisper box says.
int CConferenceDlg::SendMark(std::uint32_t type)
{
    return SendFrame(m_codec.MarkFrame(type, m_strOwnID, m_peerInfo.GetID()), CConfTextCodec::kAll);
}

int CConferenceDlg::SendFrame(const std::vector<std::uint8_t>& frame, std::string_view calleeID)
{
    // Reduces the relay's result to 1 or 0, so the sum in SendChatText counts frames sent.
    return m_relay.Send(frame, calleeID) > 0 ? 1 : 0;
}

void CConferenceDlg::CloseText()
{
    m_relay.CloseLinks();
}

// Reports only a connection that cannot be started; the result of one that was started arrives in
// OnTextConnectFinished.
void CConferenceDlg::ConnectText(const CClientInfo& member)
{
    if (!m_relay.Connect(member.GetID(), member.m_uiTextIP, static_cast<quint16>(member.m_nTextPort))) {
        NoticeNoText(member);
    }
}

void CConferenceDlg::NoticeNoText(const CClientInfo& member)
{
    // The grid name is preferred because the caller may know only the ID, as OnTextConnectFinished
    // does. SetHandleInvite comes here before the person has a row, so the name is then taken from
    // the invitation.
    const std::string name =
        RowOf(member.GetID()) >= 1 ? MemberName(member.GetID()) : CChattingDlg::DisplayName(member);
    AddNoticeText(QStringLiteral("%1님이 Text 채팅을 사용 하실수 없습니다.").arg(Q(name)));
}

void CConferenceDlg::OnTextConnectFinished(const std::string& id, int error)
{
    if (error == 0) {
        WriteLog(this, "Conference TextSocket : Connect success");
        return;
    }
    // A member whose other link (its own connection to this window) stands still has the text.
    if (!m_relay.HasLinkTo(id)) {
        CClientInfo member;
        member.SetID(id);
        NoticeNoText(member);
    }
}

void CConferenceDlg::OnFrameReceived(const CSSConfTextMsg& msg)
{
    const std::string caller = msg.GetCallerID();
    switch (msg.GetMsgType()) {
    case CConfTextCodec::kChatText: {
        const std::string callee = msg.GetCalleeID();
        const std::string text = m_codec.PlainText(msg);
        const CFontInfo font = BoundedFont(msg.GetFont());
        // A sender without a row has no name to show, so its line appears under the bare ID.
        if (RowOf(caller) < 1) {
            m_pView->AddLine(Q(caller), Q(text), font, true);
        } else if (callee == CConfTextCodec::kAll) {
            m_pView->AddLine(Q(MemberName(caller)), Q(text), font, true);
        } else if (callee == m_strOwnID) {
            m_pView->AddLine(Q(MemberName(caller)), Q(text), font, false);
        } // a whisper to another member is not shown
        break;
    }
    case CConfTextCodec::kInviting:
        // The two names feed the message OnInvite shows while this lock holds. If the inviter
        // leaves before its end mark, RemoveParticipant frees the lock.
        m_nInviteLock = kLockOther;
        m_strInvitingID = caller;
        m_strInvitedID = msg.GetCalleeID();
        break;
    case CConfTextCodec::kInviteEnd:
        m_nInviteLock = kLockFree;
        break;
    default:
        break;
    }
}
