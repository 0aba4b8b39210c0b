// The IM session of the window: invitations between the members, joining and leaving, inviting
// more members, and the session record that names the party addressed.
#include "conversations/CChattingDlg.h"

#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "contacts/CInviteDlg.h"
#include "conversations/CChatView.h"
#include "ui/CStatusButton.h"

#include <QMenu> // completes the header button's guarded menu pointer
#include <QMessageBox>

#include <set>

namespace {

// IDs and names are held as CP949 bytes and pass through here before they appear in a notice or
// title.
QString Q(std::string_view cp949)
{
    return cp949::ToQString(cp949);
}

// Turns a member entry into a session record with identity and presence only. Keys, addresses and
// ports keep the defaults of a new CClientInfo, so the result is meant for AddressClient or a
// member list and not as a replacement for m_peerInfo.
CClientInfo RecordOf(const CPartyInfo& party)
{
    CClientInfo info;
    info.SetID(party.GetID());
    info.m_nCliType = party.m_nCliType;
    info.m_nFavoriteType = party.m_nFavoriteType;
    info.SetClientName(cp949::FieldText(party.m_szClientName));
    info.SetNickName(cp949::FieldText(party.m_szNickName));
    info.m_nStatus = party.m_nStatus;
    info.m_nBlockingFlag = party.m_nBlockingFlag;
    return info;
}

} // namespace

void CChattingDlg::SetInviteData(const CChatOpenInfo& open, const CClientInfo& invitation)
{
    m_openInfo = open;
    CClientInfo& r = m_peerInfo;
    if (&invitation != &r) {
        r.SetID(invitation.GetID());
        r.m_nInviteType = invitation.m_nInviteType;
        r.m_uiConfID = invitation.m_uiConfID;
        r.m_uiRequestKey = invitation.m_uiRequestKey;
        r.m_nNetworkState = invitation.m_nNetworkState;
    }
    switch (open.m_uiSessionFlag) {
    case kSFAudio:
        r.m_uiAudioSSRC = invitation.m_uiAudioSSRC;
        r.m_uiAudioIP = invitation.m_uiAudioIP;
        r.m_nAudioPort = invitation.m_nAudioPort;
        r.m_bAudioInvited = static_cast<std::int32_t>(open.m_bInvited);
        break;
    case kSFVideo:
        r.m_uiVideoSSRC = invitation.m_uiVideoSSRC;
        r.m_uiVideoIP = invitation.m_uiVideoIP;
        r.m_nVideoPort = invitation.m_nVideoPort;
        r.m_bVideoInvited = static_cast<std::int32_t>(open.m_bInvited);
        break;
    case kSFTextChat:
        r.m_uiTextSSRC = invitation.m_uiTextSSRC;
        r.m_uiTextIP = invitation.m_uiTextIP;
        r.m_nTextPort = invitation.m_nTextPort;
        break;
    case kSFEBS:
        r.m_uiEbsSSRC = invitation.m_uiEbsSSRC;
        r.m_uiEbsIP = invitation.m_uiEbsIP;
        r.m_nEbsPort = invitation.m_nEbsPort;
        break;
    case kSFFT:
        r.m_uiFtSSRC = invitation.m_uiFtSSRC;
        r.m_uiFtIP = invitation.m_uiFtIP;
        r.m_nFtPort = invitation.m_nFtPort;
        r.SetFileName(invitation.GetFileName());
        r.m_nFileSize = invitation.m_nFileSize;
        break;
    case kSFIM:
        r.m_uiImSSRC = invitation.m_uiImSSRC;
        return;
    default:
        return;
    }
    HandleMediaInvite(open.m_uiSessionFlag);
}

// Sends one invitation to the party named in m_peerInfo, so AddressParty or AddressClient must
// have run before it. Returns the session key, or 0 when none could be allocated; the request goes
// to the host in both cases.
std::uint32_t CChattingDlg::Invite(std::uint32_t inviteType, std::uint32_t callType,
                                   std::uint32_t sessionFlag, int localPort)
{
    std::uint32_t key = 0;
    if (!m_host.AllocSSRC(callType, sessionFlag, key)) {
        WriteLog(this, "IM Invite: no session key for flag 0x%x", sessionFlag);
        key = 0;
    }
    // The local port goes into the own record and the key into the peer's. IM uses no port, so
    // localPort is ignored there.
    switch (sessionFlag) {
    case kSFAudio:
        m_myInfo.m_nAudioPort = localPort;
        m_peerInfo.m_uiAudioSSRC = key;
        break;
    case kSFVideo:
        m_myInfo.m_nVideoPort = localPort;
        m_peerInfo.m_uiVideoSSRC = key;
        break;
    case kSFTextChat:
        m_myInfo.m_nTextPort = localPort;
        m_peerInfo.m_uiTextSSRC = key;
        break;
    case kSFEBS:
        m_myInfo.m_nEbsPort = localPort;
        m_peerInfo.m_uiEbsSSRC = key;
        break;
    case kSFFT:
        m_myInfo.m_nFtPort = localPort;
        m_peerInfo.m_uiFtSSRC = key;
        break;
    case kSFIM:
        m_peerInfo.m_uiImSSRC = key;
        break;
    default:
        break;
    }
    // Only type 2 carries the present members. If A is connected with B and C and invites D, the
    // request lists B and C; D then connects to A and sends type 3 invitations to B and C, which
    // joins the group up.
    const std::vector<CClientInfo> reInvite =
        inviteType == 2 ? ConnectedRecords() : std::vector<CClientInfo>{};
    m_host.SetInvite(inviteType, callType, sessionFlag, m_peerInfo, m_myInfo, reInvite, 1);
    return key;
}

// Copies the members in list order, so the result stays valid when the list changes afterwards.
std::vector<CClientInfo> CChattingDlg::ConnectedRecords() const
{
    std::vector<CClientInfo> records;
    for (auto pos = m_connectedList.GetHeadPosition(); pos;) {
        records.push_back(RecordOf(*m_connectedList.GetNext(pos)));
    }
    return records;
}

// ---- the session record ----

void CChattingDlg::AddressParty(std::string_view id, std::int32_t cliType)
{
    // The record names one party: its names must be that party's, not the previous one's.
    CClientInfo contact;
    if (m_host.GetUserInfo(id, contact)) {
        // The type given by the caller wins over the one in the contact data; the names come from
        // the contact.
        contact.m_nCliType = cliType;
        AddressClient(contact);
        return;
    }
    // For an ID the host does not know, the ID itself serves as both names, as in
    // AddConnectedParty.
    m_peerInfo.SetID(id);
    m_peerInfo.m_nCliType = cliType;
    m_peerInfo.m_nFavoriteType = 1;
    m_peerInfo.SetClientName(id);
    m_peerInfo.SetNickName(id);
}

// Changes only who is addressed. The keys, ports and ConfID in m_peerInfo are left alone, since
// SetInviteData and Invite maintain those.
void CChattingDlg::AddressClient(const CClientInfo& contact)
{
    m_peerInfo.SetID(contact.GetID());
    m_peerInfo.m_nCliType = contact.m_nCliType;
    m_peerInfo.m_nFavoriteType = contact.m_nFavoriteType;
    m_peerInfo.SetClientName(contact.GetClientName());
    m_peerInfo.SetNickName(contact.GetNickName());
}

// ---- receiving side of the IM session ----

void CChattingDlg::SetHandleImInvite(std::uint32_t inviteType, const std::vector<std::string>& reInviteIDs,
                                     const CClientInfo& inviter)
{
    const std::string inviterID = inviter.GetID();
    switch (inviteType) {
    case 1:
        // A party we are still inviting ourselves (both sides typed at once) is accepted: refusing
        // would lose both first texts.
        if (IsConnected(inviterID)) {
            RefuseImInvite(inviter);
            return;
        }
        AcceptImInvite(inviter);
        return;
    case 2: {
        if (IsParty(inviterID)) {
            RefuseImInvite(inviter);
            return;
        }
        TakeImInvitation(inviter);
        AddConnectedParty(inviterID, static_cast<std::uint32_t>(inviter.m_nCliType));
        AddNoticeText(QStringLiteral("%1님이 초대 했습니다.").arg(Q(GetPartyName(inviterID))));
        m_host.SetAck(static_cast<std::uint32_t>(inviter.m_nInviteType), 1, kSFIM, inviter, m_myInfo, 1);
        for (const std::string& member : FilterReInviteIDs(reInviteIDs, inviterID)) {
            AddressParty(member, 1);
            Invite(3, 1, kSFIM, 0);
        }
        return;
    }
    case 3:
        if (!IsConnected(inviterID)) {
            AddConnectedParty(inviterID, static_cast<std::uint32_t>(inviter.m_nCliType));
            AddNoticeText(QStringLiteral("%1님이 방에 들어왔습니다.").arg(Q(GetPartyName(inviterID))));
        }
        m_host.SetAck(static_cast<std::uint32_t>(inviter.m_nInviteType), 1, kSFIM, inviter, m_myInfo, 1);
        return;
    default:
        WriteLog(this, "SetHandleImInvite() invitetype(%u) is not found\n", inviteType);
        return;
    }
}

// The accepted invitation's session (ConfID, request key, invite type) becomes the window's.
void CChattingDlg::TakeImInvitation(const CClientInfo& inviter)
{
    SetInviteData(CChatOpenInfo{m_openInfo.m_szLocalID, 1, kSFIM}, inviter);
}

void CChattingDlg::AcceptImInvite(const CClientInfo& inviter)
{
    TakeImInvitation(inviter);
    AddConnectedParty(inviter.GetID(), static_cast<std::uint32_t>(inviter.m_nCliType));
    m_host.SetAck(static_cast<std::uint32_t>(inviter.m_nInviteType), 1, kSFIM, inviter, m_myInfo, 1);
}

// Answers the inviter only: the member lists and the session record stay as they were.
void CChattingDlg::RefuseImInvite(const CClientInfo& inviter)
{
    m_host.SetInviteNAK(1, kSFIM, inviter, 1, 3);
}

std::vector<std::string> CChattingDlg::FilterReInviteIDs(const std::vector<std::string>& ids,
                                                         const std::string& inviterID) const
{
    // The list comes from the network: the own ID, the inviter, members already here and repeats
    // are left out, and no more than the group can still hold are invited.
    const std::string ownID = m_openInfo.m_szLocalID.empty() ? m_myInfo.GetID() : m_openInfo.m_szLocalID;
    // Counts the places still free. With two left and four usable IDs in the list, the first two
    // are kept and the loop stops.
    int room = kMaxMembers - GetMemberCount();
    std::set<std::string> seen;
    std::vector<std::string> kept;
    for (const std::string& raw : ids) {
        // IDs are cut to 20 bytes before any comparison, so two that differ only after the 20th
        // byte count as one.
        const std::string id = cp949::FieldText(raw.data(), std::min<std::size_t>(raw.size(), 20));
        if (room <= 0) {
            break;
        }
        // The own ID is compared in both forms held here, from the open info and from the own
        // record. The insert comes last and fails for an ID already kept, which drops repeats.
        if (id.empty() || id == ownID || id == m_myInfo.GetID() || id == inviterID || IsConnected(id) ||
            !seen.insert(id).second) {
            continue;
        }
        kept.push_back(id);
        // Only an ID that is kept uses up a place; skipped ones do not.
        --room;
    }
    return kept;
}

// The inviting side's counterpart to the acknowledgements sent in SetHandleImInvite: the party
// becomes a member once it accepts.
void CChattingDlg::SetHandleImAck(std::uint32_t inviteType, std::uint32_t cliType, std::string_view id)
{
    if (IsConnected(id)) {
        return; // a repeated acceptance adds no second entry
    }
    AddConnectedParty(id, cliType);
    // Joining is announced for the group invitations only; in a type 1 conversation the acceptance
    // passes without a notice.
    if (inviteType != 1) {
        AddNoticeText(QStringLiteral("%1님이 방에 들어왔습니다.").arg(Q(GetPartyName(id))));
    }
}

void CChattingDlg::SetHandleImNack(std::string_view id, std::uint32_t cause)
{
    (void)cause; // refusals of the IM session do not show their cause
    // The notice must come before the removal. Once the entry is gone, GetPartyName would fall
    // back to the name in the session record, which may belong to someone else.
    AddNoticeText(QStringLiteral("%1님이 초대를 거절 했습니다.").arg(Q(GetPartyName(id))));
    RemoveConnectedParty(id);
    RemoveInvitedParty(id);
}

void CChattingDlg::SetHandleImBye(std::string_view id)
{
    // Only a member who joined can leave. A Bye from anyone else belongs to an earlier session with
    // that ID (its window closed while this one was opening): it must not drop the invitation and the
    // texts queued for it.
    if (!IsConnected(id)) {
        WriteLog(this, "IM Bye from %.*s, who has not joined this session: ignored",
                 static_cast<int>(id.size()), id.data());
        return;
    }
    AddNoticeText(QStringLiteral("%1님이 나갔습니다.").arg(Q(GetPartyName(id))));
    RemoveConnectedParty(id);
    RemoveInvitedParty(id);
}

// The fallback does not look at the ID: it returns the name in the session record, which fits only
// while that record addresses the same party.
std::string CChattingDlg::GetPartyName(std::string_view id) const
{
    if (const CPartyInfo* party = m_connectedList.FindByID(id)) {
        return party->GetDisplayName();
    }
    return m_peerInfo.GetClientName();
}

// ---- the member lists ----

void CChattingDlg::AddConnectedParty(std::string_view id, std::uint32_t cliType)
{
    // No check for duplicates is made here. Callers test IsConnected or IsParty first, otherwise
    // the member would be listed and named in the title twice.
    auto party = std::make_unique<CPartyInfo>();
    cp949::SetField(party->m_szID, id);
    party->m_nCliType = static_cast<std::int32_t>(cliType);
    CClientInfo contact;
    if (m_host.GetUserInfo(id, contact)) {
        party->m_nFavoriteType = contact.m_nFavoriteType;
        cp949::SetField(party->m_szClientName, contact.GetClientName());
        cp949::SetField(party->m_szNickName, contact.GetNickName());
        party->m_nStatus = contact.m_nStatus;
        party->m_nBlockingFlag = contact.m_nBlockingFlag;
    } else {
        party->m_nFavoriteType = 1;
        cp949::SetField(party->m_szClientName, id);
        cp949::SetField(party->m_szNickName, id);
        party->m_nStatus = 2;
        party->m_nBlockingFlag = 3;
    }
    // The list takes ownership and party is null from here on. The titles are rebuilt afterwards
    // so that they include the new member.
    m_connectedList.AddTail(std::move(party));
    RebuildTitles();
    const std::string logID(id);
    WriteLog(this, "IM connnectedList Add ID:%s", logID.c_str());
    // Comes last, when the party is already listed. The view in id is still read here, so its text
    // must outlive the whole call.
    FlushPendingTexts(id);
}

void CChattingDlg::RemoveConnectedParty(std::string_view id)
{
    // The copy is made before the removal because id may point into the entry about to be
    // destroyed, and the log needs a terminated string.
    const std::string logID(id);
    if (!m_connectedList.RemoveByID(id)) {
        WriteLog(this, "IM connectedList Remove ID:%s is not found", logID.c_str());
        return;
    }
    // When one member is left, the session record must name that member. If X and Y were connected
    // and the record named Y, then after Y leaves it would still address Y. With none or several
    // left the record is not touched.
    if (m_connectedList.GetCount() == 1) {
        const CPartyInfo* remaining = m_connectedList.GetHead();
        AddressClient(RecordOf(*remaining));
    }
    RebuildTitles();
    WriteLog(this, "IM connectedList Remove ID:%s", logID.c_str());
}

// Only the ID is filled in, which is what removal goes by. Invited parties do not appear in the
// titles until they are connected.
void CChattingDlg::AddInvitedParty(std::string_view id)
{
    auto party = std::make_unique<CPartyInfo>();
    cp949::SetField(party->m_szID, id);
    m_inviteList.AddTail(std::move(party));
    const std::string logID(id);
    WriteLog(this, "IM InviteList Add ID:%s", logID.c_str());
}

void CChattingDlg::RemoveInvitedParty(std::string_view id)
{
    const std::string logID(id);
    if (m_inviteList.RemoveByID(id)) {
        WriteLog(this, "IM InviteList Remove ID:%s", logID.c_str());
    } else {
        WriteLog(this, "IM InviteList Remove ID:%s is not found", logID.c_str());
    }
}

// Rebuilds the text from the whole list, so it must follow every change to the connected members.
// Members X (x1) and Y (y2) give the names "X,Y" and the last ID "y2", which the header shows in
// brackets.
void CChattingDlg::RebuildTitles()
{
    std::string names;
    std::string lastID;
    for (auto pos = m_connectedList.GetHeadPosition(); pos;) {
        const CPartyInfo* party = m_connectedList.GetNext(pos);
        if (!names.empty()) {
            names += ',';
        }
        names += party->GetDisplayName();
        lastID = party->GetID();
    }
    SetTitles(names, lastID);
    setWindowTitle(QStringLiteral("%1 - 인스턴트 메시지").arg(Q(names)));
}

void CChattingDlg::SetTitles(const std::string& names, const std::string& lastID)
{
    // The two-argument arg() fills both places in one pass, so a name that happens to contain "%2"
    // is not replaced in turn.
    m_strHeader = names.empty() ? QStringLiteral("받는 사람 : %1").arg(Q(names))
                                : QStringLiteral("받는 사람 : %1 [%2]").arg(Q(names), Q(lastID));
    // The text is kept in m_strHeader even when there is no header button to show it.
    if (m_pHeader) {
        m_pHeader->SetText(m_strHeader);
    }
}

// ---- inviting more members ----

void CChattingDlg::InviteMore()
{
    if (GetMemberCount() >= kMaxMembers) {
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Talvora"),
                                    QStringLiteral("5명 이상은 초대할 수 없습니다."), QMessageBox::Ok, this);
        // open() returns at once, so the box cannot be deleted here and deletes itself when
        // closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    if (m_pInviteDlg) {
        return; // one picker at a time
    }
    // exec() runs its own event loop, in which this window or the picker can be destroyed. These
    // guarded pointers then become null; they are locals because no member may be read once the
    // window is gone.
    const QPointer<CChattingDlg> self(this);
    const QPointer<CInviteDlg> picker =
        new CInviteDlg(CInviteDlg::kOneToOne, CInviteDlg::kInstantMessage, this);
    // InviteMore and ChoosePartyFor share this pointer, so neither opens a picker while the
    // other's is up.
    m_pInviteDlg = picker;
    FillInvitePicker(*picker);
    connect(picker, &CInviteDlg::UMRefreshUserList, this, [this, picker] {
        if (picker) {
            FillInvitePicker(*picker);
        }
    });
    const int answer = picker->exec();
    // The session messages keep coming while the picker runs: the window may have been closed.
    if (!self || m_bDestroyed || !picker) {
        if (picker) {
            picker->deleteLater();
        }
        return;
    }
    // The choice is copied out before the picker is deleted on the next line.
    const std::vector<CClientInfo> chosen = picker->Chosen();
    delete picker.data();
    m_pInviteDlg = nullptr;
    if (answer != QDialog::Accepted || chosen.empty()) {
        return;
    }
    // Only the first choice is used. It is addressed before Invite, which sends to m_peerInfo;
    // someone who is already a party is just addressed and gets no new invitation.
    AddressClient(chosen.front());
    if (!IsParty(chosen.front().GetID())) {
        Invite(2, 1, kSFIM, 0);
    }
}

// Runs before the picker opens and again on each refresh request, so both the online users and the
// test for connected members are current.
void CChattingDlg::FillInvitePicker(CInviteDlg& picker) const
{
    std::vector<CClientInfo> online;
    m_host.GetOnlineUserList(online);
    picker.SetBuddyList(online, [this](const std::string& id) { return IsConnected(id); });
}

// Returns true only when a choice was made and m_peerInfo now addresses it. False can also mean
// that the window was destroyed while the picker ran, so the caller must not touch the window
// after false without checking that it still exists.
bool CChattingDlg::ChoosePartyFor(int sessionKind)
{
    if (m_pInviteDlg) {
        return false;
    }
    const QPointer<CChattingDlg> self(this);
    const QPointer<CInviteDlg> picker = new CInviteDlg(CInviteDlg::kOneToOne, sessionKind, this);
    m_pInviteDlg = picker;
    FillPartyPicker(*picker);
    connect(picker, &CInviteDlg::UMRefreshUserList, this, [this, picker] {
        if (picker) {
            FillPartyPicker(*picker);
        }
    });
    const int answer = picker->exec();
    if (!self || m_bDestroyed || !picker) {
        if (picker) {
            picker->deleteLater();
        }
        return false;
    }
    const std::vector<CClientInfo> chosen = picker->Chosen();
    delete picker.data();
    m_pInviteDlg = nullptr;
    if (answer != QDialog::Accepted || chosen.empty()) {
        return false;
    }
    // Members can leave while the picker is open, so the choice is looked up again. A current
    // member's own entry is preferred; otherwise the record from the picker is used.
    const CPartyInfo* party = m_connectedList.FindByID(chosen.front().GetID());
    AddressClient(party ? RecordOf(*party) : chosen.front());
    return true;
}

// Offers connected members only, unlike FillInvitePicker: the host is asked about each one in
// turn, with the same vector passed every time.
void CChattingDlg::FillPartyPicker(CInviteDlg& picker) const
{
    std::vector<CClientInfo> online;
    for (auto pos = m_connectedList.GetHeadPosition(); pos;) {
        m_host.GetOnlineUser(online, m_connectedList.GetNext(pos)->GetID());
    }
    picker.SetBuddyList(online);
}
