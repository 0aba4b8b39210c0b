#pragma once

#include <cstdint>
#include <vector>

// The view's input rules for both roles, without Qt so that they can be checked as a table. The master
// lets its user's input through and reports what the slave must replay; the slave swallows its user's
// pointer input in the page and lets through only what its replayer injects.
class CEbsInputFilter
{
public:
    enum class Input
    {
        Move,
        LeftDown,
        LeftUp,
        RightButton, // down, up or double click
        Wheel,
        Other // keys, double clicks, the middle button
    };

    struct Event
    {
        Input input = Input::Other;
        std::int32_t x = 0; // view coordinates
        std::int32_t y = 0;
        std::int32_t delta = 0; // wheel
        bool replayed = false;  // injected by this view's replayer
    };

    // A message for the peer: its type (EbsType) and words.
    struct Send
    {
        std::int32_t type;
        std::int32_t x;
        std::int32_t y;
        std::int32_t third;
        bool operator==(const Send&) const = default;
    };

    struct Verdict
    {
        bool pass = true;
        std::vector<Send> sends;
    };

    void SetMaster(bool master) { m_bMaster = master; }
    bool IsMaster() const { return m_bMaster; }
    bool IsDragging() const { return m_bDragging; }

    Verdict Filter(const Event& event);

private:
    bool m_bMaster = true;
    bool m_bDragging = false; // the left button went down and no move or up has followed
};
