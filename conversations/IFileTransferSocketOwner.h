#pragma once

#include <cstdint>
#include <span>

// What a file-transfer socket's thread calls on the transfer that owns it. Every call comes from
// that thread; none may wait for the GUI thread.
class IFileTransferSocketOwner
{
public:
    virtual ~IFileTransferSocketOwner() = default;

    // The connection is up (true) or could not be made (false); after false the thread ends.
    virtual void OnEstablished(bool ok) = 0;
    // A data or acknowledgement frame (200, 201); 0 ends the connection.
    virtual int OnDataFrame(std::uint16_t type, std::uint32_t value, std::span<const std::uint8_t> body) = 0;
    // A data frame's header at the front of a read, before that frame and the data frames ahead of
    // it in the read are handled; each once, in order. The owner may act on it early (acknowledge);
    // false: look no further in this read.
    virtual bool OnDataAhead(std::uint32_t value) = 0;
    // Any other frame; 0 ends the connection.
    virtual int OnControlFrame(std::uint16_t type, std::uint32_t value,
                               std::span<const std::uint8_t> body) = 0;
    // The connection ended by itself (closed, failed, ended by a handler or a bad frame); not called
    // after the owner asked the socket to stop.
    virtual void OnConnectionEnded() = 0;
};
