#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QMenu>

class CIconMenu;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The main window's menus: the menu bar (resource 131) and the pop-up menus (resource 203: the tray
// menu, the usual menu, the contact menu and the group menu), with their images from the command and
// status strips. Every item carries its command id in data() and is named "cmd<id>"; a command chosen
// in any of them comes out of Command. A command may sit in several menus; the state operations act
// on every item of it.
class CMainMenu : public QObject
{
    Q_OBJECT
public:
    // The menu bar's menus by position.
    enum BarMenu
    {
        FileMenu,
        ActionMenu,
        ToolsMenu,
        HelpMenu,
        BarMenuCount
    };
    // The submenus of the pop-up menu by position (position 3 is the status button's own menu).
    enum Popup
    {
        TrayMenu,
        UsualMenu,
        PopUpMenu,
        GroupMenu,
        PopupCount
    };

    // The About item that the original puts in the window's system menu.
    static constexpr int kAboutSystemCommand = 0x10;
    // The move-to-group submenu of the contact menu: its entry's id and its items' ids 1..1000.
    static constexpr int kMoveToGroupId = 2000;
    static constexpr int kMaxGroupCommand = 1000;

    CMainMenu(QMenuBar* bar, QWidget* owner);
    ~CMainMenu() override;

    QMenu* Bar(BarMenu menu) const { return m_bar[menu]; }
    QMenu* Pop(Popup menu) const { return m_popup[menu]; }
    QMenu* MoveToGroupMenu() const { return m_pMoveToGroup; }
    // Every item of the command, in the menu bar first.
    QList<QAction*> Actions(int commandId) const;
    // The first item of the command (null when no menu has it).
    QAction* Action(int commandId) const;
    // The item at a position of a menu (a submenu's entry counts as an item).
    static QAction* ActionAt(QMenu* menu, int position);

    void SetEnabled(int commandId, bool enabled);
    void SetChecked(int commandId, bool checked);
    bool IsChecked(int commandId) const;

    // The move-to-group items (named "group<k>"): one per group, default group "0" last, the others
    // by name; item k (from 0) has command k + 1. groups: {id, name}.
    void SetGroups(const std::vector<std::pair<std::string, QString>>& groups);
    // The group id of a move-to-group command, or "" when out of range.
    std::string GroupOfCommand(int commandId) const;

signals:
    void Command(int commandId);
    // A move-to-group item (1..1000): a channel of its own, as the About item's 0x10 is.
    void MoveToGroup(int command);

private:
    // The program-wide image lists and records, shared by every main menu alive.
    struct Images;
    static std::shared_ptr<Images> SharedImages();
    void BuildBar(QMenuBar* bar);
    void BuildPopups(QWidget* owner);
    QMenu* AddStatusMenu(QMenu* parent);
    CIconMenu* NewMenu(const QString& title, QWidget* parent);
    QAction* Add(QMenu* menu, int commandId, const char* text);
    void Track(QAction* action, int commandId);

    std::shared_ptr<Images> m_pImages;
    QMenu* m_bar[BarMenuCount] = {};
    QMenu* m_popup[PopupCount] = {};
    QPointer<QMenu> m_pMoveToGroup;
    std::vector<std::pair<int, QPointer<QAction>>> m_actions;
    std::vector<std::string> m_groupIds;
};
