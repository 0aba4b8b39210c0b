#pragma once

#include <QToolBar>

class QAction;

// The frame's tool bar: Open, Back, Forward, Stop, Refresh, Home, Search and the Favorites toggle, each a
// 50 x 42 image with a brighter one under the pointer.
class CMainToolBar : public QToolBar
{
    Q_OBJECT
public:
    enum Command
    {
        ID_FILE_OPEN = 32012,
        ID_GO_BACK = 32001,
        ID_GO_FORWARD = 32000,
        ID_VIEW_STOP = 32002,
        ID_VIEW_REFRESH = 32004,
        ID_GO_START_PAGE = 32003,
        ID_GO_SEARCH = 32005,
        ID_FAVORITES = 32006
    };

    explicit CMainToolBar(QWidget* parent = nullptr);

    QAction* Action(Command command) const;

signals:
    void CommandTriggered(int command);
};
