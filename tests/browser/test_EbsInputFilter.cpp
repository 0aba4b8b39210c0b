#include "browser/CEbsInputFilter.h"
#include "browser/CEbsMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Input = CEbsInputFilter::Input;
using Send = CEbsInputFilter::Send;

struct Step
{
    Input input;
    bool replayed;
    bool pass;
    std::vector<Send> sends;
};

void Play(CEbsInputFilter& filter, const std::vector<Step>& steps)
{
    int i = 0;
    for (const Step& s : steps) {
        const auto verdict = filter.Filter({s.input, 4, 5, s.input == Input::Wheel ? 120 : 0, s.replayed});
        EXPECT_EQ(verdict.pass, s.pass) << "step " << i;
        EXPECT_EQ(verdict.sends, s.sends) << "step " << i;
        ++i;
    }
}

TEST(EbsInputFilter, MasterDragReachesTheSlaveAsClickThenMoves)
{
    CEbsInputFilter master;
    Play(master, {
                     {Input::LeftDown, false, true, {{EBS_LBUTTON_DOWN, 4, 5, 0}}},
                     {Input::Move, false, true, {{EBS_LBUTTON_UP, 4, 5, 0}, {EBS_MOUSE_MOVE, 4, 5, 0}}},
                     {Input::Move, false, true, {{EBS_MOUSE_MOVE, 4, 5, 0}}},
                     {Input::LeftUp, false, true, {{EBS_LBUTTON_UP, 4, 5, 0}}},
                     {Input::Wheel, false, true, {{EBS_MOUSE_WHEEL, 4, 5, 120}}},
                     {Input::RightButton, false, false, {}},
                     {Input::Other, false, true, {}},
                 });
    EXPECT_FALSE(master.IsDragging());
}

TEST(EbsInputFilter, SlaveSwallowsItsUserAndPassesWhatItReplays)
{
    CEbsInputFilter slave;
    slave.SetMaster(false);
    Play(slave, {
                    {Input::LeftDown, false, false, {}},
                    {Input::LeftDown, true, true, {}},
                    {Input::LeftUp, true, true, {}},
                    {Input::LeftUp, false, false, {}},
                    {Input::Move, false, false, {}},
                    {Input::Move, true, true, {}},
                    // The slave's own wheel scrolls its own page and is not sent.
                    {Input::Wheel, false, true, {}},
                    {Input::RightButton, true, false, {}},
                    {Input::Other, false, true, {}},
                });
}

TEST(EbsInputFilter, HandOverChangesTheRulesAtOnce)
{
    CEbsInputFilter filter;
    filter.SetMaster(false);
    Play(filter, {{Input::LeftDown, false, false, {}}});
    filter.SetMaster(true);
    Play(filter, {{Input::LeftDown, false, true, {{EBS_LBUTTON_DOWN, 4, 5, 0}}}});
}

} // namespace
