#pragma once

#include "conversations/CLinkWordInfo.h"

#include <array>
#include <cstdint>

// A clickable notice of the conversation view: the session key it belongs to, its link kind, its
// character range, and its words "수락", "거절", "취소" (the actions 0, 1, 2, in this order).
struct CLinkInfo
{
    enum Action
    {
        kAccept = 0,
        kReject = 1,
        kCancel = 2,
    };

    std::uint32_t key = 0;
    std::uint32_t kind = 0;
    int start = 0;
    int end = 0;
    std::array<CLinkWordInfo, 3> words{};
};
