// The text side of the window: sending and queueing, chat lines with their alerts, flashing and
// the group-message line.
#include "conversations/CChattingDlg.h"

#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "conversations/CChatView.h"
#include "conversations/FontFormat.h"
#include "conversations/SendableText.h"

#include <QApplication>
#include <QTextCursor>

#include <algorithm>

namespace {

QString Q(std::string_view cp949)
{
    return cp949::ToQString(cp949);
}

} // namespace

void CChattingDlg::SendText()
{
    const CFontInfo font = m_fontInfo;
    // A character the peers' code page cannot carry would arrive as "?": the text is not sent, stays
    // in the input box, and a notice names the characters.
    const QString refused = sendable::UnsendableCharacters(m_pInput->toPlainText());
    if (!refused.isEmpty()) {
        AddNoticeText(
            QStringLiteral("보낼 수 없는 문자가 있어 전송하지 않았습니다: %1  이 문자를 지우고 다시 "
                           "보내 주세요.")
                .arg(refused));
        m_pInput->setFocus();
        return;
    }
    const std::string text = cp949::Cut(cp949::FromQString(m_pInput->toPlainText()), kMaxTextBytes);
    if (text.empty()) {
        return;
    }
    // One message per connected party. The text goes out before the own line is laid out, so that
    // work is not on the way to the peers; the view shows the line, then any failure, as before.
    const bool connected = !m_connectedList.IsEmpty();
    int failed = 0;
    for (auto pos = m_connectedList.GetHeadPosition(); pos;) {
        const CPartyInfo* party = m_connectedList.GetNext(pos);
        if (m_host.SetInstant(m_peerInfo.m_uiConfID, party->GetID(), text, font) <= 0) {
            ++failed;
        }
    }
    AddMessage(1, m_openInfo.m_szLocalID, text, font);

    if (connected) {
        // A party the message did not reach is reported.
        if (failed > 0) {
            ReportSend(0);
        }
    } else if (!IsInvited(m_peerInfo.GetID())) {
        AddInvitedParty(m_peerInfo.GetID());
        Invite(1, 1, kSFIM, 0);
    }

    const std::string logText = cp949::ToUtf8(text);
    for (auto pos = m_inviteList.GetHeadPosition(); pos;) {
        CPartyInfo* party = m_inviteList.GetNext(pos);
        const std::string id = party->GetID();
        WriteLog(this, "IM invitelist ID:%s add msg(%s) data", id.c_str(), logText.c_str());
        party->AddPendingText(text, font);
    }
    m_pInput->clear();
    m_pInput->setFocus();
}

// Sends the queued texts in list order, each with the font it was queued with, and then takes the
// party off the invite list. Several failed texts still give a single notice.
void CChattingDlg::FlushPendingTexts(std::string_view joinedID)
{
    // The queue of the party that joined, whichever party the session record names by now.
    CPartyInfo* party = m_inviteList.FindByID(joinedID);
    if (!party) {
        return;
    }
    // A copy, so that the ID does not depend on the party record while RemoveInvitedParty takes
    // that record off the list.
    const std::string id = party->GetID();
    bool failed = false;
    for (auto pos = party->m_pendingTexts.GetHeadPosition(); pos;) {
        const CPendingMsgInfo* pending = party->m_pendingTexts.GetNext(pos);
        const std::string logText = cp949::ToUtf8(pending->GetText());
        WriteLog(this, "Send --> CSS Save InstantMsg is %s send. ConfID: %u", logText.c_str(),
                 m_peerInfo.m_uiConfID);
        if (m_host.SetInstant(m_peerInfo.m_uiConfID, id, pending->GetText(), pending->m_font) <= 0) {
            failed = true;
        }
    }
    // Has to follow the loop, which still walks the queue held by this party.
    RemoveInvitedParty(id);
    if (failed) {
        ReportSend(0);
    }
}

void CChattingDlg::ReportSend(int sent)
{
    if (sent <= 0) {
        AddNoticeText(QStringLiteral("메시지를 보내지 못했습니다."));
    }
}

// Works on a copy, so the caller's font stays as it was: the face name is cut to one byte less
// than kFaceNameSize, and a size outside the allowed points moves to the nearer bound.
CFontInfo CChattingDlg::BoundedFont(const CFontInfo& font)
{
    CFontInfo bounded = font;
    bounded.SetFaceName(cp949::Cut(font.GetFaceName(), CFontInfo::kFaceNameSize - 1));
    bounded.m_nSize = std::clamp<std::int32_t>(font.m_nSize, fontformat::kMinPoints, fontformat::kMaxPoints);
    return bounded;
}

// Direction 2 is a received line, named after the sender and able to raise alerts; any other
// value, such as the 1 from SendText, is an own line and stays silent.
void CChattingDlg::AddMessage(int direction, std::string_view id, std::string_view text,
                              const CFontInfo& font)
{
    const bool viewWasEmpty = m_pView->document()->isEmpty();
    QString name;
    if (direction == 2) {
        const QString sender = Q(GetPartyName(id));
        if (isMinimized()) {
            StartFlashing();
            // The popup comes only with the first line of an empty view while the window is
            // minimized; later lines get the sound and the flashing alone.
            if (viewWasEmpty && m_host.IsPopupOn()) {
                m_host.PlayWave(QStringLiteral("alert2.wav"));
                // Both values go into one arg call, which fills the places in a single pass, so a
                // sender name that contains "%2" is not replaced by the text.
                m_host.RaisePopup(QStringLiteral("%1 님의 말씀: \n%2").arg(sender, Q(text)), this);
            } else {
                m_host.PlayWave(QStringLiteral("alert2.wav"));
                StartFlashing();
            }
        } else if (!HasFocusInside()) {
            m_host.PlayWave(QStringLiteral("alert2.wav"));
            StartFlashing();
        }
        name = QStringLiteral("%1[%2]").arg(sender, Q(id));
    } else {
        m_host.GetMyInfo(m_myInfo);
        name = QStringLiteral("%1[%2]").arg(Q(DisplayName(m_myInfo)), Q(id));
    }
    m_pView->AddLine(name, Q(text), BoundedFont(font), true);
}

void CChattingDlg::SetHandleGroupMsg(std::string_view text, const CFontInfo& font)
{
    AddNoticeText(
        QStringLiteral("%1님으로 부터 그룹 메시지가 도착했습니다. 응답하지 않으시려면 창을 닫으세요")
            .arg(Q(DisplayName(m_peerInfo))));
    m_pView->AddLine(QStringLiteral("그룹 메시지 "), Q(text), BoundedFont(font), true);
}

void CChattingDlg::AddNotice(std::string_view text)
{
    AddNoticeText(Q(text));
}

void CChattingDlg::AddNoticeText(const QString& text)
{
    m_pView->AddNotice(text, 0, 0, kNoticeIcon);
}

// The focus widget is null while no widget of the application has the focus, and isAncestorOf does
// not count the window itself, hence the separate comparison.
bool CChattingDlg::HasFocusInside() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus)) && isActiveWindow();
}

// ---- flashing ----

void CChattingDlg::StartFlashing()
{
    m_bFlashing = true;
    // A timer already running is left alone, as a restart with each new message would keep pushing
    // back its next tick.
    if (!m_flashTimer.isActive()) {
        m_flashTimer.start();
    }
    // Zero keeps the alert up until the window becomes active; for an active window the call does
    // nothing.
    QApplication::alert(this, 0);
}

void CChattingDlg::StopFlashing()
{
    m_flashTimer.stop();
    m_bFlashing = false;
}

void CChattingDlg::OnFlashTimer()
{
    QApplication::alert(this, kFlashPeriodMs);
}

// Keeps the input at kMaxInputChars after each change: with three characters too many, the three
// before the caret are selected and removed.
void CChattingDlg::OnInputChanged()
{
    const int excess = static_cast<int>(m_pInput->toPlainText().size()) - kMaxInputChars;
    if (excess <= 0) {
        return;
    }
    // What was just typed or pasted stands before the caret; that is what gets dropped.
    QTextCursor cursor = m_pInput->textCursor();
    // Without the block, the removal would signal another change and enter this method again.
    const QSignalBlocker block(m_pInput);
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, excess);
    cursor.removeSelectedText();
    m_pInput->setTextCursor(cursor);
}
