#pragma once

#include <QString>

#include <vector>

class QMenu;

// Which menu items the selected contact allows. The menus stay the main window's; the contact
// panel computes the states from (status, blocking flag, number of groups) and applies them to
// the menus the main window registered with it.
class CBuddyMenuState
{
public:
    enum Area
    {
        MenuBarFile,
        MenuBarAction,
        MenuBarTools,
        PopupUsual,
        PopupContact,
        PopupGroup,
        AreaCount
    };
    struct Item
    {
        Area area;
        int commandId; // -1: addressed by position
        int position;  // -1: addressed by command id
        bool enabled;
    };

    static constexpr int kBlockCommand = 32867;
    static constexpr int kBlockPosition = 8;
    static constexpr int kMoveToGroupPosition = 13;

    // The item states for status s and blocking flag b. For s = 4 and s > 8 (and s < 0) only the
    // first row (파일, position 0) and the position-13 rule are given.
    static std::vector<Item> Compute(int status, int blockingFlag, int groupCount);
    static QString BlockText(int blockingFlag);
    static bool IsTableState(int status);

    // Applies items to menus[area]; a command a menu does not hold is left alone.
    static void Apply(const std::vector<Item>& items, QMenu* const menus[AreaCount]);
    static void ApplyBlockText(int blockingFlag, QMenu* const menus[AreaCount]);
};
