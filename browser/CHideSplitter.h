#pragma once

#include <QSplitter>

// The splitter of the favourites pane and the view; a hidden column gets back its width when shown.
class CHideSplitter : public QSplitter
{
    Q_OBJECT
public:
    using QSplitter::QSplitter;

    void HideColumn(int column);
    void ShowColumn(int column);
};
