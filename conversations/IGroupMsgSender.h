#pragma once

#include "common/CClientInfo.h"
#include "common/CFontInfo.h"

#include <string_view>
#include <vector>

// Sends one group message (CSS type 90) to a list of contacts. The main window implements it;
// tests hand in a recorder. text is CP949, at most 511 bytes.
class IGroupMsgSender
{
public:
    virtual ~IGroupMsgSender() = default;
    virtual void SetGroupMsg(const std::vector<CClientInfo>& recipients, std::string_view text,
                             const CFontInfo& font) = 0;
};
