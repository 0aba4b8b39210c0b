/*
 * Works out which menu entries are enabled for a presence status and applies the result to the
 * menus. Compute is pure and returns a list of items, each naming an area, a command ID or a
 * position, and the wanted state; Apply then looks up the actions and sets them. Entries that are
 * not in the list keep their state.
 */
#include "contacts/CBuddyMenuState.h"

#include <QAction>
#include <QMenu>

namespace {

const int kSessionCommands[] = {32776, 32777, 32778, 32780, 32782, 32783, 32847};
const int kContactCommands[] = {32805, 32784, 32803, 32833, 32806};
const int kAlwaysCommands[] = {32779, 32792};

QAction* FindCommand(QMenu* menu, int commandId)
{
    for (QAction* action : menu->actions())
        if (action->data().isValid() && action->data().toInt() == commandId)
            return action;
    return nullptr;
}

QAction* ActionAt(QMenu* menu, int position)
{
    // Separators are actions too and count as positions.
    const QList<QAction*> actions = menu->actions();
    return position >= 0 && position < actions.size() ? actions.at(position) : nullptr;
}

} // namespace

bool CBuddyMenuState::IsTableState(int status)
{
    // For other values, such as 4 or 9, Compute returns just its three unconditional items.
    return status >= 0 && status <= 8 && status != 4;
}

QString CBuddyMenuState::BlockText(int blockingFlag)
{
    return QString::fromUtf8(blockingFlag == 2 ? "대화 차단 해제 (&R)" : "대화 차단 (&R)");
}

std::vector<CBuddyMenuState::Item> CBuddyMenuState::Compute(int s, int, int groupCount)
{
    std::vector<Item> items{{MenuBarFile, -1, 0, true}};
    if (IsTableState(s)) {
        // Status 0 disables both session and contact commands, 1 enables the contact commands
        // only, and 2 or more enables both.
        const bool online = s >= 2;
        const bool contact = s != 0;
        for (int id : kSessionCommands) {
            items.push_back({MenuBarAction, id, -1, online});
            items.push_back({PopupUsual, id, -1, online});
            items.push_back({PopupContact, id, -1, online});
        }
        items.push_back({MenuBarAction, 32805, -1, contact});
        for (int id : kContactCommands)
            items.push_back({PopupContact, id, -1, contact});
        for (int id : kAlwaysCommands) {
            items.push_back({MenuBarAction, id, -1, true});
            items.push_back({PopupUsual, id, -1, true});
            items.push_back({PopupContact, id, -1, true});
        }
        items.push_back({MenuBarTools, -1, 1, contact});
        items.push_back({PopupUsual, 32791, -1, true});
    }
    items.push_back({MenuBarTools, 32791, -1, true});
    // With exactly one group there is no other to move a contact to.
    items.push_back({PopupContact, -1, kMoveToGroupPosition, groupCount != 1});
    return items;
}

void CBuddyMenuState::Apply(const std::vector<Item>& items, QMenu* const menus[AreaCount])
{
    for (const Item& item : items) {
        QMenu* menu = menus[item.area];
        if (!menu)
            continue;
        // A command ID of -1 marks an item addressed by position. Missing menus and actions are
        // skipped, so a caller may pass null for an area it lacks.
        QAction* action =
            item.commandId >= 0 ? FindCommand(menu, item.commandId) : ActionAt(menu, item.position);
        if (action)
            action->setEnabled(item.enabled);
    }
}

void CBuddyMenuState::ApplyBlockText(int blockingFlag, QMenu* const menus[AreaCount])
{
    // The entry is found by position, not by ID, so inserting an action above it in either popup
    // means changing kBlockPosition.
    for (Area area : {PopupUsual, PopupContact})
        if (QMenu* menu = menus[area])
            if (QAction* action = ActionAt(menu, kBlockPosition))
                action->setText(BlockText(blockingFlag));
}
