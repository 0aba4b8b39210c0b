#include "browser/CEbsInputFilter.h"

#include "browser/CEbsMessage.h"

CEbsInputFilter::Verdict CEbsInputFilter::Filter(const Event& event)
{
    Verdict verdict;
    const bool blocked = !m_bMaster && !event.replayed;
    const bool report = m_bMaster && !event.replayed;
    switch (event.input) {
    case Input::Move:
        if (blocked)
            return {false, {}};
        // A drag reaches the slave as a click at its start followed by pointer moves.
        if (m_bDragging) {
            m_bDragging = false;
            if (report)
                verdict.sends.push_back({EBS_LBUTTON_UP, event.x, event.y, 0});
        }
        if (report)
            verdict.sends.push_back({EBS_MOUSE_MOVE, event.x, event.y, 0});
        return verdict;
    case Input::LeftDown:
    case Input::LeftUp: {
        if (blocked)
            return {false, {}};
        const bool down = event.input == Input::LeftDown;
        m_bDragging = down;
        if (report)
            verdict.sends.push_back({down ? EBS_LBUTTON_DOWN : EBS_LBUTTON_UP, event.x, event.y, 0});
        return verdict;
    }
    case Input::RightButton:
        return {false, {}}; // no context menu in the page, on either role
    case Input::Wheel:
        // The slave's own wheel scrolls its own page only.
        if (report)
            verdict.sends.push_back({EBS_MOUSE_WHEEL, event.x, event.y, event.delta});
        return verdict;
    case Input::Other:
        break;
    }
    return verdict;
}
