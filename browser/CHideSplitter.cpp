#include "browser/CHideSplitter.h"

void CHideSplitter::HideColumn(int column)
{
    if (QWidget* pane = widget(column))
        pane->hide();
}

void CHideSplitter::ShowColumn(int column)
{
    if (QWidget* pane = widget(column))
        pane->show();
}
