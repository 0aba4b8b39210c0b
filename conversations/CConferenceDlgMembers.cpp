// The members of the conference: invitations sent and answered, the grid rows, the media slots and
// the invite lock.
#include "conversations/CConferenceDlg.h"

#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "contacts/CInviteDlg.h"
#include "conversations/CChatView.h"
#include "conversations/CChattingDlg.h"
#include "ui/Bitmaps.h"

#include <QComboBox>
#include <QHostAddress>
#include <QMessageBox>
#include <QTableWidget>

namespace {

// Converts between the chat's CP949 byte strings and Qt's text; IDs, names and lines held as
// std::string pass through here before they reach a widget.
QString Q(std::string_view cp949)
{
    return cp949::ToQString(cp949);
}

std::string Dotted(std::uint32_t ipv4)
{
    return ipv4 == 0 ? std::string() : QHostAddress(ipv4).toString().toStdString();
}

// Uses open() rather than exec(), so the call returns at once and the caller goes on while the box
// is still showing. The box deletes itself when closed, so no pointer to it may be kept.
void ShowBox(QWidget* parent, const QString& caption, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

// ---- invitations sent by this window ----

CClientInfo CConferenceDlg::OwnSide() const
{
    // The own side of an invitation or an answer: the ports this window actually took.
    CClientInfo own;
    own.m_nAudioPort = m_nAudioPort;
    own.m_nTextPort = m_relay.Port();
    return own;
}

// Expects m_peerInfo to name the invitee already, because the lock mark, the relay and the host
// call all read it. Type 1 starts a conference, type 2 brings someone into a running one, and type
// 3 is sent by a newcomer to each member it was told about.
void CConferenceDlg::Invite(std::uint32_t inviteType, std::uint32_t callType)
{
    std::uint32_t key = 0;
    // One key serves as both the text key and the request key; the audio key is allocated
    // separately below.
    if (m_host.AllocSSRC(callType, kSFTextChat, key)) {
        m_peerInfo.m_uiTextSSRC = key;
        m_peerInfo.m_uiRequestKey = key;
    }
    if (m_host.AllocSSRC(callType, kSFAudio, key)) {
        m_peerInfo.m_uiAudioSSRC = key;
    }
    // The lock is taken before the mark goes out, and the same mark makes the other members'
    // windows hold kLockOther until an end mark arrives.
    m_nInviteLock = kLockOwn;
    SendMark(CConfTextCodec::kInviting);
    std::vector<CClientInfo> reInvite;
    // Type 2 carries the present members, so that the invitee can introduce itself to them. If
    // this window has B in its list and invites C, the list sent is {B}, and C then sends B a type
    // 3 invitation.
    if (inviteType == 2) {
        for (auto pos = m_partyList.GetHeadPosition(); pos;) {
            const CPartyInfo* party = m_partyList.GetNext(pos);
            CClientInfo member;
            member.SetID(party->GetID());
            member.m_nCliType = party->m_nCliType;
            reInvite.push_back(member);
        }
    }
    if (inviteType == 1 || inviteType == 2) {
        m_relay.ExpectLink(m_peerInfo.GetID(), 0); // the invitee connects to this window's text port
    }
    m_host.SetInvite(inviteType, callType, kSessionFlags, m_peerInfo, OwnSide(), reInvite, 1);
}

void CConferenceDlg::OnInvite()
{
    // One invitation runs at a time in the whole conference. An own pending one can be withdrawn
    // here, while another member's can only be waited for.
    if (m_nInviteLock == kLockOwn) {
        AskToCancelOwnInvite();
        return;
    }
    if (m_nInviteLock == kLockOther) {
        ShowBox(this, QStringLiteral("다자간 채팅"),
                QStringLiteral("현재 [%1]님이 [%2]님을 채팅 초대 중입니다... 잠시후에 사용해 주세요.")
                    .arg(Q(m_strInvitingID), Q(m_strInvitedID)));
        return;
    }
    // A count of 4 still opens the picker; 5 is refused.
    if (GetUserCount() > 4) {
        ShowBox(this, QStringLiteral("Talvora"), QStringLiteral("5명 이상은 초대할 수 없습니다."));
        return;
    }
    OpenInvitePicker();
}

void CConferenceDlg::AskToCancelOwnInvite()
{
    // The ID is copied now because m_peerInfo may name someone else by the time the box is
    // answered; the handler compares the two.
    const std::string invitee = m_peerInfo.GetID();
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("다자간 채팅"),
                                QStringLiteral("현재 [%1]님을 초대 중입니다.\n채팅 초대를 취소 하시겠습니까?")
                                    .arg(Q(CChattingDlg::DisplayName(m_peerInfo))),
                                QMessageBox::Ok | QMessageBox::Cancel, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("cancelInviteBox"));
    connect(box, &QMessageBox::finished, this, [this, box, invitee](int) {
        // The answer may have come while the box was open: only a still waiting invitation is cancelled.
        if (box->clickedButton() != box->button(QMessageBox::Ok) || m_nInviteLock != kLockOwn ||
            m_peerInfo.GetID() != invitee) {
            return;
        }
        m_host.SetInviteNAK(kCallConf, kEndFlag, m_peerInfo, 1, 1);
        // The lock is freed and the end mark sent while m_peerInfo still names the invitee, since
        // SendMark takes the name from there. The other members' windows leave kLockOther on that
        // mark.
        m_nInviteLock = kLockFree;
        SendMark(CConfTextCodec::kInviteEnd);
        m_relay.RemoveMember(invitee);
        AddNoticeText(QStringLiteral("%1 님에게 취소 메세지를 보냈습니다.")
                          .arg(Q(CChattingDlg::DisplayName(m_peerInfo))));
    });
    box->open();
}

// Keeps a single picker: a second request raises the open one. The picker deletes itself on
// closing, and OnPickerFinished clears m_pInviteDlg.
void CConferenceDlg::OpenInvitePicker()
{
    if (m_pInviteDlg) {
        m_pInviteDlg->raise();
        return;
    }
    auto* picker = new CInviteDlg(CInviteDlg::kConference, CInviteDlg::kInstantMessage, this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    m_pInviteDlg = picker;
    FillInvitePicker(*picker);
    connect(picker, &CInviteDlg::UMRefreshUserList, this, [this, picker] { FillInvitePicker(*picker); });
    connect(picker, &QDialog::finished, this, &CConferenceDlg::OnPickerFinished);
    picker->open();
}

// Runs at opening and again on each refresh request, so the list follows who is online now. The
// predicate is true for the user and for people already in the conference.
void CConferenceDlg::FillInvitePicker(CInviteDlg& picker) const
{
    std::vector<CClientInfo> online;
    m_host.GetOnlineUserList(online);
    picker.SetBuddyList(online, [this](const std::string& id) {
        return m_partyList.FindByID(id) != nullptr || id == m_strOwnID;
    });
}

void CConferenceDlg::OnPickerFinished(int result)
{
    if (!m_pInviteDlg || m_bDestroyed) {
        return;
    }
    // The choice is copied out before the pointer is dropped, because the dialog deletes itself
    // after closing.
    const std::vector<CClientInfo> chosen = m_pInviteDlg->Chosen();
    m_pInviteDlg = nullptr;
    if (result != QDialog::Accepted) {
        return;
    }
    // Sends at most one invitation: the loop returns after the first contact with an ID. For the
    // choice {"", "a", "b"} it shows one box for the empty entry, invites a and leaves b. An empty
    // choice does nothing.
    for (const CClientInfo& contact : chosen) {
        if (contact.GetID().empty()) {
            ShowBox(this, QStringLiteral("Talvora"),
                    QStringLiteral("초대할 사용자를 선택 하셔야 합니다...."));
            continue;
        }
        // All of m_peerInfo must be filled before Invite, which sends it to the host and names the
        // invitee from it.
        m_peerInfo.SetNickName(contact.GetNickName());
        m_peerInfo.SetClientName(contact.GetClientName());
        m_peerInfo.m_nFavoriteType = contact.m_nFavoriteType;
        m_peerInfo.SetID(contact.GetID());
        m_peerInfo.m_nCliType = contact.m_nCliType;
        // With no other member yet this is a fresh conference, so the audio session is created
        // first and the invitation is type 1. Otherwise the session exists and type 2 passes the
        // member list on.
        if (m_partyList.IsEmpty()) {
            m_host.CreateAudioSession(kSessionType, m_nAudioPort); // a running session stays as it is
            Invite(1, kCallConf);
        } else {
            Invite(2, kCallConf);
        }
        AddNoticeText(
            QStringLiteral("%1님에게 초대 메세지를 보냈습니다.").arg(Q(CChattingDlg::DisplayName(contact))));
        return;
    }
}

// ---- answers and invitations received ----

int CConferenceDlg::SetHandleInvite(const CClientInfo& invitation,
                                    const std::vector<std::string>& reInviteIDs)
{
    const auto inviteType = static_cast<std::uint32_t>(invitation.m_nInviteType);
    // Type 3 comes from a newcomer to a conference this window is already in, so its ID must
    // match. Types 1 and 2 bring their own conference ID, which is copied into m_peerInfo below.
    if (inviteType == 3 && invitation.m_uiConfID != m_uiConfID) {
        WriteLog(this, "SetHandleInvite() ConfID(%u) is not this conference's", invitation.m_uiConfID);
        return 0;
    }
    // The cast to unsigned lets this range check catch negative types too: -1 becomes 4294967295
    // and fails the upper bound.
    if (inviteType < 1 || inviteType > 3) {
        WriteLog(this, "SetHandleInvite() invitetype(%u) is not found\n", inviteType);
        return 0;
    }
    // Without working media the invitation is refused before m_peerInfo, the grid or the relay is
    // touched.
    if (m_bMediaFailed) {
        m_host.SetInviteNAK(kCallConf, kEndFlag, invitation, 1, 3);
        return 0;
    }
    const auto sessionFlag = static_cast<std::uint32_t>(invitation.m_nStateByte);
    m_peerInfo.m_nFavoriteType = 3;
    m_peerInfo.m_uiConfID = invitation.m_uiConfID;
    m_peerInfo.m_uiRequestKey = invitation.m_uiRequestKey;
    m_peerInfo.SetID(invitation.GetID());
    m_peerInfo.m_dwCapabilityFlag = invitation.m_dwCapabilityFlag;
    m_peerInfo.m_nStateByte = invitation.m_nStateByte;
    m_peerInfo.SetNickName(invitation.GetNickName());

    // Type 3 makes no text connection from here. An inviter without text chat only causes a
    // notice; it still joins the grid and the voice below.
    if (inviteType != 3) {
        if (!(sessionFlag & kSFTextChat)) {
            NoticeNoText(invitation);
        } else {
            ConnectText(invitation);
            if (inviteType == 1) {
                // The inviter connects back once it has the acknowledgement.
                m_relay.ExpectLink(invitation.GetID(), invitation.m_uiTextIP);
            }
        }
    }
    AddParticipant(invitation);

    // The acknowledgement returns a copy of the invitation carrying a newly allocated audio key.
    // If the allocation fails, the copy keeps the inviter's key. AddParticipant above has already
    // used the original invitation.
    CClientInfo answered = invitation;
    std::uint32_t key = 0;
    if (m_host.AllocSSRC(kCallConf, kSFAudio, key)) {
        answered.m_uiAudioSSRC = key;
    }
    CClientInfo own = m_myInfo;
    own.m_nAudioPort = m_nAudioPort; // the port the media session took, not the default
    own.m_nTextPort = m_relay.Port();
    m_host.SetAck(inviteType, kCallConf, sessionFlag, answered, own, 1);

    if (inviteType == 2) {
        std::vector<std::string> done;
        for (const std::string& id : reInviteIDs) {
            // The list comes from the network: the user, the inviter, members and repeats are skipped.
            if (id.empty() || id == m_strOwnID || id == invitation.GetID() ||
                std::find(done.begin(), done.end(), id) != done.end()) {
                continue;
            }
            done.push_back(id);
            // m_peerInfo is reused for each member because Invite reads its target from there, so
            // after the loop it names the last one invited and no longer the inviter.
            m_peerInfo.SetID(id);
            m_peerInfo.m_nCliType = 1;
            Invite(3, kCallConf);
        }
    }
    return 1;
}

// The invitee accepted. The lock is released and the end mark sent first, while m_peerInfo still
// names that invitee.
void CConferenceDlg::SetHandleAck(const CClientInfo& ack)
{
    m_nInviteLock = kLockFree;
    SendMark(CConfTextCodec::kInviteEnd);
    const auto sessionFlag = static_cast<std::uint32_t>(ack.m_nStateByte);
    if (!(sessionFlag & kSFTextChat)) {
        NoticeNoText(ack);
    } else if (ack.m_nInviteType == 1) {
        // Only a type 1 acknowledgement is followed by a connection from here, matching the
        // ExpectLink the invitee made in SetHandleInvite. For type 2 the invitee connects alone.
        ConnectText(ack);
    }
    AddParticipant(ack);
}

// Causes 0 and 3 are shown as the person being busy with the service, any other value as a
// refusal. The ID is shown as it came, since an invitee who declined normally has no row to take a
// name from.
void CConferenceDlg::SetHandleNack(std::string_view id, std::uint32_t cause)
{
    m_nInviteLock = kLockFree;
    SendMark(CConfTextCodec::kInviteEnd);
    const QString reason = cause == 0 || cause == 3 ? QStringLiteral("서비스를 사용하고 있습니다.")
                                                    : QStringLiteral("초대를 거절 했습니다.");
    AddNoticeText(QStringLiteral("%1님이 채팅 %2").arg(Q(id), reason));
    RemoveParticipant(id);
}

void CConferenceDlg::SetHandleBye(std::string_view id)
{
    // The notice must come before the removal, because MemberName reads the name from the grid row
    // that RemoveParticipant deletes.
    AddNoticeText(QStringLiteral("%1님이 채팅방을 나갔습니다.").arg(Q(MemberName(id))));
    RemoveParticipant(id);
}

// ---- the grid, the slots and the media session ----

std::string CConferenceDlg::MemberName(std::string_view id) const
{
    const int row = RowOf(id);
    if (row < 1) {
        return std::string(id);
    }
    return cp949::FromQString(m_pGrid->item(row - 1, kNameColumn)->text());
}

// Rows count from 1 here while the widget counts from 0, hence the "row - 1" wherever the grid is
// touched. An ID in widget row 0 gives 1, and an absent one gives -1, so callers test for less
// than 1.
int CConferenceDlg::RowOf(std::string_view id) const
{
    const QString wanted = Q(id);
    for (int r = 0; r < m_pGrid->rowCount(); ++r) {
        const QTableWidgetItem* item = m_pGrid->item(r, kIDColumn);
        if (item && item->text() == wanted) {
            return r + 1;
        }
    }
    return -1;
}

// Accepts RowOf's result directly: -1, or a row without an item, gives 0.
int CConferenceDlg::VoicePicture(int row) const
{
    const QTableWidgetItem* item = row >= 1 ? m_pGrid->item(row - 1, kVoiceColumn) : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Replaces the whole cell; setItem takes ownership of the new item and deletes the old one. The
// bitmap number is stored beside the picture so that VoicePicture can read it even when the
// picture did not load.
void CConferenceDlg::SetGridPicture(int row, int column, int bitmap)
{
    auto* item = new QTableWidgetItem;
    item->setData(Qt::UserRole, bitmap);
    const QPixmap picture = Bitmaps::Load(bitmap);
    if (!picture.isNull()) {
        item->setData(Qt::DecorationRole, picture);
    }
    item->setFlags(Qt::ItemIsEnabled);
    m_pGrid->setItem(row - 1, column, item);
}

// Adds the person to the grid, the whisper list, a slot, the party list, the audio session and the
// relay, in that order. RemoveParticipant undoes the same set, so a new registration here needs
// its counterpart there.
void CConferenceDlg::AddParticipant(const CClientInfo& member)
{
    if (m_nRowCount <= 1) {
        m_host.InitAudioSession(m_nAudioPort); // the first other member starts the voice
    }
    const std::string id = member.GetID();
    m_nRowCount += 1;
    const int row = m_pGrid->rowCount() + 1;
    m_pGrid->insertRow(row - 1);
    m_pGrid->setRowHeight(row - 1, 20);
    auto* name = new QTableWidgetItem(Q(CChattingDlg::DisplayName(member)));
    name->setFlags(Qt::ItemIsEnabled);
    m_pGrid->setItem(row - 1, kNameColumn, name);
    m_pGrid->setItem(row - 1, kIDColumn, new QTableWidgetItem(Q(id)));
    SetGridPicture(row, kPictureColumn, kPersonBitmap);
    const bool voice = (member.m_dwCapabilityFlag & CClientInfo::kCapabilityAudio) != 0;
    SetGridPicture(row, kVoiceColumn, voice ? kVoiceIdleBitmap : kNoVoiceBitmap);
    // The first row is the user's own, so it is not offered as a whisper target.
    if (row > 1) {
        m_pWhisper->addItem(Q(id));
    }

    const auto free =
        std::find_if(m_slots.begin(), m_slots.end(), [](const CUserInfo& s) { return !s.m_bUsed; });
    if (free == m_slots.end() || id == m_slots[0].GetID()) {
        return; // a seventh person gets a row only; the user's own row needs no slot
    }
    // The slot's index is also the number the host gets for this audio user; RemoveParticipant
    // passes the same index to take the user out.
    const int slot = static_cast<int>(free - m_slots.begin());
    free->SetID(id);
    free->m_uiAudioSSRC = member.m_uiAudioSSRC;
    free->m_uiVideoSSRC = member.m_uiVideoSSRC;
    free->m_dwCapabilityFlag = member.m_dwCapabilityFlag;
    free->m_nStateByte = member.m_nStateByte;
    free->m_bUsed = 1;
    // The party list takes ownership of this entry. It decides who counts as present in the
    // picker, which invitation type is used and whom a type 2 invitation lists.
    auto party = std::make_unique<CPartyInfo>();
    cp949::SetField(party->m_szID, id);
    party->m_nCliType = member.m_nCliType;
    m_partyList.AddTail(std::move(party));
    WriteLog(this, "Conf connnectedList Add ID:%s", id.c_str());

    CUserInfo participant;
    participant.SetID(id);
    participant.SetIP(Dotted(member.m_uiAudioIP));
    participant.m_nPort = member.m_nAudioPort;
    participant.m_uiAudioSSRC = member.m_uiAudioSSRC;
    WriteLog(this, "CONF : AddUserList ID: %s Audio IP :%s Port:%u", id.c_str(), participant.GetIP().c_str(),
             static_cast<unsigned>(member.m_nAudioPort));
    m_host.AddAudioChatUser(participant, kSessionType, slot);
    // A member that gave no separate text address is admitted by its audio address.
    m_relay.AdmitMember(id, member.m_uiTextIP != 0 ? member.m_uiTextIP : member.m_uiAudioIP);
}

void CConferenceDlg::RemoveParticipant(std::string_view id)
{
    const std::string member(id);
    // Done before the row is looked up, so that an invitee who declined and never got a row still
    // leaves the relay.
    m_relay.RemoveMember(member);
    if (m_nInviteLock == kLockOther && member == m_strInvitingID) {
        m_nInviteLock = kLockFree; // its end mark can no longer come
    }
    const int row = RowOf(id);
    // Someone without a row was never counted, so m_nRowCount stays as it is; the audio session
    // ends only if no other member is left.
    if (row < 1) {
        if (m_nRowCount <= 1) {
            m_host.DeleteAudioSession();
        }
        return;
    }
    if (m_partyList.RemoveByID(id)) {
        WriteLog(this, "Conf connectedList Remove ID:%s", member.c_str());
    } else {
        WriteLog(this, "Conf connectedList Remove ID:%s is not found", member.c_str());
    }
    m_pGrid->removeRow(row - 1);
    // Starts at 1 because slot 0 is the user's own.
    for (int slot = 1; slot < kSlots; ++slot) {
        CUserInfo& s = m_slots[static_cast<std::size_t>(slot)];
        if (s.m_bUsed && s.GetID() == member) {
            // The slot is emptied before the host is told, so the old values are kept in a copy
            // for the call.
            const CUserInfo before = s;
            s = CUserInfo();
            m_host.RemoveAudioChatUser(before, member, kSessionType, slot, 1);
        }
    }
    if (m_partyList.IsEmpty()) {
        CloseText();
    }
    WriteLog(this, "CONF : RemoveUserList ID :%s", member.c_str());
    m_nRowCount -= 1;
    if (m_nRowCount <= 1) {
        m_host.DeleteAudioSession();
    }
    // Runs backwards because removing an entry moves the later ones down: after entry 2 goes, the
    // old 3 is the new 2 and would be skipped going forwards. Entry 0 is left alone.
    for (int i = m_pWhisper->count() - 1; i >= 1; --i) {
        if (m_pWhisper->itemText(i) == Q(id)) {
            m_pWhisper->removeItem(i);
        }
    }
}

void CConferenceDlg::SetSoundDetection(std::string_view id, int talking)
{
    // An empty ID stands for the user, whose row is the first. The check below also covers a grid
    // with no rows, where 1 exceeds the count of 0.
    const int row = id.empty() ? 1 : RowOf(id);
    if (row < 1 || row > m_pGrid->rowCount()) {
        return;
    }
    WriteLog(this, "----------------->>>> Sound Detection. Index[%d], ID[%s], Flag[%d]\n", row,
             std::string(id).c_str(), talking);
    SetGridPicture(row, kVoiceColumn, talking != 0 ? kTalkingBitmap : kVoiceIdleBitmap);
}
