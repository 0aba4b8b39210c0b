#include "browser/CMainToolBar.h"

#include "browser/BrowserBitmaps.h"

#include <QAction>

CMainToolBar::CMainToolBar(QWidget* parent) : QToolBar(parent)
{
    struct Button
    {
        Command command;
        const char* name;
    };
    static constexpr Button kButtons[] = {
        {ID_FILE_OPEN, "열기"}, {ID_GO_BACK, "뒤로"},           {ID_GO_FORWARD, "앞으로"},
        {ID_VIEW_STOP, "중지"}, {ID_VIEW_REFRESH, "새로 고침"}, {ID_GO_START_PAGE, "홈"},
        {ID_GO_SEARCH, "검색"}, {ID_FAVORITES, "즐겨찾기"},
    };
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(50, 42));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int i = 0; i < 8; ++i) {
        QIcon icon(BrowserBitmaps::Cell(170, i, 50));
        icon.addPixmap(BrowserBitmaps::Cell(171, i, 50), QIcon::Active);
        QAction* action = addAction(icon, QString::fromUtf8(kButtons[i].name));
        action->setData(static_cast<int>(kButtons[i].command));
        action->setCheckable(kButtons[i].command == ID_FAVORITES);
        const int command = kButtons[i].command;
        connect(action, &QAction::triggered, this, [this, command] { emit CommandTriggered(command); });
    }
}

QAction* CMainToolBar::Action(Command command) const
{
    for (QAction* action : actions()) {
        if (action->data().toInt() == command)
            return action;
    }
    return nullptr;
}
