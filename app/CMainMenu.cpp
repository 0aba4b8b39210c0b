/*
 * Builds the four menus of the menu bar and the four pop-up menus from literal tables, and sends a
 * chosen item out as a signal carrying its command id. The constructor takes the shared images
 * first, then builds the bar, then the pop-ups, so the bar's items stand first in m_actions. Add
 * makes an item and Track records it by command id; the state methods find a command's copies by
 * walking that list. Group items are kept apart: SetGroups rebuilds them together with m_groupIds,
 * and GroupOfCommand turns a chosen number back into a group id.
 */
#include "app/CMainMenu.h"

#include "common/Cp949.h"
#include "ui/CIconMenu.h"
#include "ui/CImageList.h"
#include "ui/CMenuImageInfo.h"

#include <QAction>
#include <QMenuBar>

#include <algorithm>

namespace {

// The command strip's and the status strip's images: 16 x 16, with their mask colours.
constexpr int kCommandBitmap = 435;
constexpr int kStatusBitmap = 189;
constexpr COLORREF kCommandMask = 0xC8D0D4;
// COLORREF holds red in its lowest byte, so this mask is red 0, green 255, blue 255.
constexpr COLORREF kStatusMask = 0xFFFF00;

struct ImageRecord
{
    int command;
    // True takes the picture from the status strip, false from the command strip.
    bool status;
    int index;
};

// An index counts within its own strip, so {32791, false, 1} and {32834, true, 1} name different
// pictures. Commands 32791 and 32832 share one picture.
constexpr ImageRecord kImageRecords[] = {
    {32791, false, 1}, {32776, false, 2}, {32782, false, 3}, {32779, false, 4}, {32777, false, 5},
    {32778, false, 6}, {32783, false, 7}, {32792, false, 8}, {32780, false, 9}, {32787, true, 0},
    {32834, true, 1},  {32835, true, 2},  {32786, true, 3},  {32836, true, 4},  {32841, true, 5},
    {32790, true, 6},  {32832, false, 1},
};

// One row of a menu table. The text is UTF-8, since Add decodes it so; a separator has a null
// text, which Add does not read.
struct Item
{
    int command; // 0: separator
    const char* text;
};

constexpr Item kStatusItems[] = {
    {32787, "온라인 (&O)"},
    {32834, "다른 용무 중 (&B)"},
    {32835, "곧 돌아 오겠음 (&E)"},
    {32786, "자리 비움 (&A)"},
    {32836, "통화 중 (&P)"},
    {32841, "식사 중 (&L)"},
    {32790, "오프라인으로 표시 (&F)"},
};

// The session commands as the contact menu and the usual menu hold them.
constexpr Item kSessionItems[] = {
    {32776, "인스턴트 메시지 (&S)"}, {32777, "1:1 음성 채팅 (&T)"}, {32778, "1:1 화상 채팅 (&V)"},
    {32782, "파일 전송 (&F)"},       {32783, "웹 화면 공유 (&W)"},  {32780, "다자간 음성 채팅 (&C)"},
};

bool SortsBefore(const std::pair<std::string, QString>& a, const std::pair<std::string, QString>& b)
{
    // The default group goes last; the others by name in byte order of their stored text.
    const bool aDefault = a.first == "0";
    const bool bDefault = b.first == "0";
    // When just one side is the default group, a sorts first only if b is the default. Two entries
    // of the same kind fall through to the names, which keeps the ordering consistent for the
    // sort.
    if (aDefault != bDefault)
        return bDefault;
    return cp949::FromQString(a.second) < cp949::FromQString(b.second);
}

} // namespace

// The two strips and the seventeen records registered with the icon menu; they leave the registry with
// the last main menu, since it holds their addresses.
struct CMainMenu::Images
{
    Images()
    {
        commandImages.Create(kCommandBitmap, 16, 16, kCommandMask);
        statusImages.Create(kStatusBitmap, 16, 16, kStatusMask);
        records.reserve(std::size(kImageRecords));
        for (const ImageRecord& r : kImageRecords)
            records.emplace_back(r.command, r.status ? &statusImages : &commandImages, r.index);
        // Registered only once the vector is full, because the registry holds the records'
        // addresses and a growing vector would move them.
        CIconMenu::AddImageInfo(records.data(), static_cast<int>(records.size()));
    }
    // A destructor's body runs before the members go, so the registry is emptied while the records
    // and both strips still exist.
    ~Images() { CIconMenu::RemoveAllImageInfo(); }

    CImageList commandImages;
    CImageList statusImages;
    std::vector<CMenuImageInfo> records;
};

std::shared_ptr<CMainMenu::Images> CMainMenu::SharedImages()
{
    // A weak pointer, so this static does not keep the images alive itself: they go with the last
    // CMainMenu, and a later one builds and registers them afresh.
    static std::weak_ptr<Images> shared;
    std::shared_ptr<Images> images = shared.lock();
    if (!images) {
        images = std::make_shared<Images>();
        shared = images;
    }
    return images;
}

// m_pImages is set in the initialiser list, so the image records are registered before any menu is
// built or passed to MakeMenuOwnerDraw.
CMainMenu::CMainMenu(QMenuBar* bar, QWidget* owner) : QObject(owner), m_pImages(SharedImages())
{
    BuildBar(bar);
    BuildPopups(owner);
    for (QMenu* menu : m_bar)
        MakeMenuOwnerDraw(menu);
    for (QMenu* menu : m_popup)
        MakeMenuOwnerDraw(menu);
}

CMainMenu::~CMainMenu() = default;

CIconMenu* CMainMenu::NewMenu(const QString& title, QWidget* parent)
{
    auto* menu = new CIconMenu(title, parent);
    // Repeated at each opening, so items added after construction, such as the group items, are
    // covered too. The menu is also the connection's context, so the captured pointer cannot
    // outlive it.
    connect(menu, &QMenu::aboutToShow, menu, [menu] { MakeMenuOwnerDraw(menu); });
    return menu;
}

QAction* CMainMenu::Add(QMenu* menu, int commandId, const char* text)
{
    // Separators are not tracked: they carry no id and no signal, and the state methods never find
    // them.
    if (commandId == 0)
        return menu->addSeparator();
    QAction* action = menu->addAction(QString::fromUtf8(text));
    Track(action, commandId);
    return action;
}

void CMainMenu::Track(QAction* action, int commandId)
{
    action->setData(commandId);
    action->setObjectName(QStringLiteral("cmd%1").arg(commandId));
    // A command built into several menus gets one entry per item, in building order. The QPointer
    // turns null if Qt deletes the action, which is why the lookups test it.
    m_actions.emplace_back(commandId, action);
    connect(action, &QAction::triggered, this, [this, commandId] { emit Command(commandId); });
}

// Runs once for the File menu and once for the tray menu, so each status command has two items
// that must be kept alike through SetChecked.
QMenu* CMainMenu::AddStatusMenu(QMenu* parent)
{
    QMenu* status = NewMenu(QStringLiteral("내상태 변경 (&M)"), parent);
    for (const Item& item : kStatusItems)
        Add(status, item.command, item.text)->setCheckable(true);
    parent->addMenu(status);
    return status;
}

void CMainMenu::BuildBar(QMenuBar* bar)
{
    QMenu* file = NewMenu(QStringLiteral("파일(&F)"), bar);
    AddStatusMenu(file);
    for (const Item& item : {Item{32794, "로그인(I)"}, Item{32793, "로그아웃(&N)"}, Item{0, nullptr},
                             Item{32808, "받은 파일 열기 (&O)"}, Item{0, nullptr}, Item{32802, "끝내기(&X)"}})
        Add(file, item.command, item.text);

    QMenu* action = NewMenu(QStringLiteral("동작(&A)"), bar);
    for (const Item& item :
         {Item{32868, "비밀 번호 변경 (&P)"}, Item{32803, "나의 대화명 변경 (&M)"},
          Item{32789, "환경 설정 (&E)"}, Item{0, nullptr}, Item{32780, "다자간 음성 채팅 (&C)"},
          Item{32776, "인스턴트 메시지 (&S)"}, Item{32777, "1:1 음성 채팅 (&T)"},
          Item{32782, "파일 전송 (&F)"}, Item{32783, "웹 화면 공유 (&W)"}, Item{32805, "E-mail (&E)"}})
        Add(action, item.command, item.text);

    QMenu* tools = NewMenu(QStringLiteral("도구"), bar);
    Add(tools, 32791, "대화 상대 추가 (&A)...");
    QMenu* manage = NewMenu(QStringLiteral("대화 상대 관리 (&M)"), tools);
    Add(manage, 32804, "대화 상대 삭제 (&D)");
    Add(manage, 32784, "등록 정보 (&P)");
    tools->addMenu(manage);
    QMenu* groups = NewMenu(QStringLiteral("그룹 관리 (&G)"), tools);
    Add(groups, 32842, "그룹 추가 (&A)");
    Add(groups, 32829, "그룹 삭제 (&D)");
    Add(groups, 32830, "그룹명 변경 (&R)");
    tools->addMenu(groups);
    tools->addSeparator();
    QMenu* sort = NewMenu(QStringLiteral("대화 상대 정렬 (&C)"), tools);
    Add(sort, 32826, "그룹 (&G)")->setCheckable(true);
    Add(sort, 32827, "온/오프 라인 (&O)")->setCheckable(true);
    tools->addMenu(sort);
    Add(tools, 32781, "항상 위 (&N)")->setCheckable(true);
    Add(tools, 32850, "오디오 조정 마법사(&A)");
    Add(tools, 32849, "사운드 제어판 (&S)");
    tools->addSeparator();
    Add(tools, 32848, "대화 상대 검색 (&S)");

    QMenu* help = NewMenu(QStringLiteral("도움말(&H)"), bar);
    Add(help, 32812, "도움말 항목 (&H)");
    Add(help, 32820, "Talvora 정보 (&A)");

    m_bar[FileMenu] = file;
    m_bar[ActionMenu] = action;
    m_bar[ToolsMenu] = tools;
    m_bar[HelpMenu] = help;
    // The bar shows the menus in the order of the BarMenu values.
    for (QMenu* menu : m_bar)
        bar->addMenu(menu);
}

void CMainMenu::BuildPopups(QWidget* owner)
{
    QMenu* tray = NewMenu(QStringLiteral("TrayMenu"), owner);
    AddStatusMenu(tray);
    for (const Item& item :
         {Item{32794, "로그인(I)"}, Item{32793, "로그아웃(&N)"}, Item{0, nullptr}, Item{32801, "열기(&O)"},
          Item{kAboutSystemCommand, "NimbraMessenger 정보(&A)..."}, Item{0, nullptr},
          Item{32802, "끝내기(&X)"}})
        Add(tray, item.command, item.text);

    QMenu* usual = NewMenu(QStringLiteral("UsualMenu"), owner);
    for (const Item& item : kSessionItems)
        Add(usual, item.command, item.text);
    usual->addSeparator();
    Add(usual, 32791, "대화 상대 추가 (&A)...");
    Add(usual, 32848, "대화 상대 검색 (&S)");

    // The contact menu: the block item at position 8, the move-to-group submenu at position 13.
    QMenu* contact = NewMenu(QStringLiteral("PopUpMenu"), owner);
    // Positions count from 0 and include separators: the session items take 0 to 5, e-mail 6, the
    // separator 7, the block item 8, the next four 9 to 12, and the submenu 13. An item inserted
    // above shifts the ones below for callers of ActionAt.
    for (const Item& item : kSessionItems)
        Add(contact, item.command, item.text);
    Add(contact, 32805, "E-mail (&E)");
    contact->addSeparator();
    Add(contact, 32867, "대화 차단 (&R)");
    Add(contact, 32833, "대화 상대 삭제 (&D)");
    Add(contact, 32806, "메시지 이력관리 (&H)");
    Add(contact, 32784, "등록 정보 (&R)");
    Add(contact, 32803, "나의 대화명 변경 (&M)");
    m_pMoveToGroup = NewMenu(QStringLiteral("그룹 이동 (&G)"), contact);
    QAction* entry = contact->addMenu(m_pMoveToGroup);
    // Set by hand rather than through Track, so the entry emits no Command, and Actions or
    // SetEnabled with kMoveToGroupId do not find it; it is reached by position.
    entry->setData(kMoveToGroupId);
    entry->setObjectName(QStringLiteral("cmd%1").arg(kMoveToGroupId));
    // Needs m_pMoveToGroup to be set already, since SetGroups clears that menu.
    SetGroups({});

    QMenu* group = NewMenu(QStringLiteral("GroupMenu"), owner);
    for (const Item& item :
         {Item{32842, "그룹 추가 (&A)"}, Item{32829, "그룹 삭제 (&D)"}, Item{32830, "그룹명 변경 (&R)"},
          Item{0, nullptr}, Item{32831, "그룹 메시지 보내기 (&M)..."}})
        Add(group, item.command, item.text);

    m_popup[TrayMenu] = tray;
    m_popup[UsualMenu] = usual;
    m_popup[PopUpMenu] = contact;
    m_popup[GroupMenu] = group;
}

QList<QAction*> CMainMenu::Actions(int commandId) const
{
    QList<QAction*> out;
    for (const auto& [id, action] : m_actions)
        if (id == commandId && action)
            out << action;
    return out;
}

// The first match in building order: 32780 sits in the Action, usual and contact menus, and the
// Action menu's item is returned.
QAction* CMainMenu::Action(int commandId) const
{
    for (const auto& [id, action] : m_actions)
        if (id == commandId && action)
            return action;
    return nullptr;
}

QAction* CMainMenu::ActionAt(QMenu* menu, int position)
{
    if (!menu)
        return nullptr;
    const QList<QAction*> actions = menu->actions();
    return position >= 0 && position < actions.size() ? actions.at(position) : nullptr;
}

void CMainMenu::SetEnabled(int commandId, bool enabled)
{
    for (QAction* action : Actions(commandId))
        action->setEnabled(enabled);
}

void CMainMenu::SetChecked(int commandId, bool checked)
{
    // setChecked does not emit triggered, so setting a state from code does not come back as a
    // Command. A user's click toggles only the clicked item; this call brings its copies into
    // line.
    for (QAction* action : Actions(commandId))
        action->setChecked(checked);
}

bool CMainMenu::IsChecked(int commandId) const
{
    // Reads the first item only, and gives false for a command that no menu has.
    const QAction* action = Action(commandId);
    return action && action->isChecked();
}

void CMainMenu::SetGroups(const std::vector<std::pair<std::string, QString>>& groups)
{
    auto sorted = groups;
    // Stable, so groups with equal names keep the order they came in. For example {"0", "Etc"},
    // {"5", "Work"}, {"3", "Alpha"} becomes 3, 5, 0 with commands 1, 2, 3, and GroupOfCommand(3)
    // returns "0".
    std::stable_sort(sorted.begin(), sorted.end(), SortsBefore);
    if (sorted.size() > static_cast<std::size_t>(kMaxGroupCommand))
        sorted.resize(kMaxGroupCommand);
    // The menu and the id list are emptied and refilled together, since a command is just a
    // position in the list. After a rebuild the same number may mean another group, so a command
    // must be resolved before the next SetGroups.
    m_pMoveToGroup->clear();
    m_groupIds.clear();
    for (const auto& [id, name] : sorted) {
        m_groupIds.push_back(id);
        // Group names come from the server: shown as written, with no mnemonic of their own.
        QString text = name;
        // "R&D" becomes "R&&D", which Qt draws as "R&D".
        text.replace('&', QStringLiteral("&&"));
        QAction* action = m_pMoveToGroup->addAction(text);
        const int command = static_cast<int>(m_groupIds.size());
        action->setData(command);
        action->setObjectName(QStringLiteral("group%1").arg(command));
        // A separate signal, because the numbers overlap: the sixteenth group has command 16, the
        // same value as kAboutSystemCommand. For the same reason these items are not put in
        // m_actions.
        connect(action, &QAction::triggered, this, [this, command] { emit MoveToGroup(command); });
    }
}

std::string CMainMenu::GroupOfCommand(int commandId) const
{
    // Commands count from 1, so 0 and size + 1 are both out of range; with no groups every command
    // gives an empty id.
    if (commandId < 1 || commandId > static_cast<int>(m_groupIds.size()))
        return {};
    return m_groupIds[static_cast<std::size_t>(commandId - 1)];
}
