#pragma once

// One clickable word of a notice: its character range in the view and whether the notice holds it.
struct CLinkWordInfo
{
    int start = 0;
    int end = 0;
    bool present = false;
};
