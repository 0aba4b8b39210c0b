#pragma once

#include <string_view>

// Receives the records that CMessageHistory::ReadHistory reads back, one call per record, in file
// order. The record is the line after its marker, CP949 bytes ending in CR LF, valid during the call.
class IMessageHistoryViewer
{
public:
    virtual ~IMessageHistoryViewer() = default;
    // A record the user sent ("[;Incoming;]").
    virtual void UMAddSentMessage(std::string_view record) = 0;
    // A record the user received ("[;Outgoing;]").
    virtual void UMAddReceivedMessage(std::string_view record) = 0;
};
