/*
 * Applies the server's answers about favourite groups to the contact panel and to
 * m_arrFavoriteGroup, the list the group submenu reads. A full list replaces both the stored
 * groups and the submenu's view, and a removal also touches both, while an add or a rename goes to
 * the panel alone. Refusals are only logged and leave the stored groups as they were.
 */
#include "app/CPrFlows.h"
#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "net/PRFavoriteGroupMessages.h"

#include <algorithm>

void CPrFlows::OnFavoriteGroupListResponse(const PRFavoriteGroupListResponse& response)
{
    // Without a panel the whole list is ignored: the stored groups stay and no signal goes out,
    // yet the message is still logged.
    if (m_pBuddyPanelDlg) {
        // The list replaces the groups of an earlier one.
        m_arrFavoriteGroup.clear();
        // The names go to the panel as the message's own bytes here, whereas the single add and
        // rename convert them from CP949 first.
        std::vector<std::pair<std::string, std::string>> groups;
        groups.reserve(response.List.GetCount());
        for (const CFavoriteGroupInfo& group : response.List) {
            groups.emplace_back(group.GroupID.Get(), group.GroupName.Get());
            m_arrFavoriteGroup.push_back(group);
        }
        // One merge for the whole list: a list at the server's limit must not hold the window.
        m_pBuddyPanelDlg->AddGroups(groups);
        // Emitted after the loop, so a listener reading FavoriteGroups() sees the complete new
        // list, which may be empty.
        emit FavoriteGroupsChanged();
    }
    WriteLog(this, "Receive --> PRFavoriteGroupListResponse listSize: %u",
             static_cast<unsigned>(response.List.GetCount()));
}

void CPrFlows::OnFavoriteGroupListReject(const PRFavoriteGroupListReject& reject)
{
    WriteLog(this, "Receive --> PRFavoriteGroupListReject Error code: %d",
             static_cast<int>(reject.ErrorCode));
}

void CPrFlows::OnAddFavoriteGroupResponse(const PRFavoriteGroupResponse& response)
{
    // The group submenu learns of the group from the next log-in's list.
    if (m_pBuddyPanelDlg)
        m_pBuddyPanelDlg->AddGroup(response.Info.GroupID.Get(),
                                   cp949::ToQString(response.Info.GroupName.Get()));
    WriteLog(this, "Receive --> PRAddFavoriteGroupResponse GroupID :%s", response.Info.GroupID.c_str());
}

void CPrFlows::OnAddFavoriteGroupReject(const PRFavoriteGroupReject& reject)
{
    WriteLog(this, "Receive --> PRAddFavoriteGroupReject Error code: %d",
             static_cast<int>(reject.ResultCode));
}

void CPrFlows::OnUpdateFavoriteGroupResponse(const PRFavoriteGroupResponse& response)
{
    if (m_pBuddyPanelDlg)
        m_pBuddyPanelDlg->RenameGroup(response.Info.GroupID.Get(),
                                      cp949::ToQString(response.Info.GroupName.Get()));
    WriteLog(this, "Receive --> PRUpdateFavoriteGroupResponse");
}

void CPrFlows::OnUpdateFavoriteGroupReject(const PRFavoriteGroupReject& reject)
{
    WriteLog(this, "Receive --> PRUpdateFavoriteGroupReject Error code: %d",
             static_cast<int>(reject.ResultCode));
}

void CPrFlows::OnRemoveFavoriteGroupResponse(const PRFavoriteGroupResponse& response)
{
    if (m_pBuddyPanelDlg) {
        const std::string id = response.Info.GroupID.Get();
        m_pBuddyPanelDlg->RemoveGroup(id);
        // Erases every entry with this ID and returns how many went.
        const auto removed = std::erase_if(
            m_arrFavoriteGroup, [&](const CFavoriteGroupInfo& group) { return group.GroupID.Get() == id; });
        // A group added since the last list is in the panel but not in m_arrFavoriteGroup;
        // removing it erases 0 entries, so the submenu is not told.
        if (removed != 0)
            emit FavoriteGroupsChanged();
    }
    WriteLog(this, "Receive --> PRRemoveFavoriteGroupResponse");
}

void CPrFlows::OnRemoveFavoriteGroupReject(const PRFavoriteGroupReject& reject)
{
    WriteLog(this, "Receive --> PRRemoveFavoriteGroupReject Error code: %d",
             static_cast<int>(reject.ResultCode));
}
