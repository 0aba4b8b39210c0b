#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One record of the link between the messenger and its co-browsing browser: a 4-byte head (command,
// flag, big-endian payload length) and the payload. Both programs send and read it, so it lives here,
// below both of them.
struct CEbsCopyDataInfo
{
    static constexpr std::uint8_t kEnd = 'e';      // session end: the receiver closes
    static constexpr std::uint8_t kFragment = 'f'; // a text fragment; flag 0 marks the last one
    static constexpr std::size_t kHeadSize = 4;
    static constexpr std::size_t kMaxPayload = 0xFFFF;

    std::uint8_t command = 0;
    std::uint8_t flag = 0;
    std::string payload; // at most kMaxPayload bytes

    // The only record either program sends: {'e', 0, 0}.
    static CEbsCopyDataInfo End() { return {kEnd, 0, {}}; }

    // Head and payload; a longer payload is cut to kMaxPayload.
    std::string Encode() const;

    // The record held in data (one data-copy message): nullopt when data is shorter than the head; a
    // payload length beyond the data is cut to what the data holds.
    static std::optional<CEbsCopyDataInfo> Decode(std::string_view data);
};

// Splits the byte stream of the local link into records.
class CEbsCopyDataReader
{
public:
    void Append(std::string_view bytes) { m_pending.append(bytes); }
    // The next whole record, or nullopt until its last byte has arrived.
    std::optional<CEbsCopyDataInfo> Next();

private:
    std::string m_pending;
};

// The local server of the messenger that the browser reports to. The number is the one the browser's
// command line carries in the field of the messenger's window; 0 names no messenger. The name is a path
// in $XDG_RUNTIME_DIR when that is set, so that only the user's own processes reach it.
QString EbsMessengerServerName(long long messengerId);
