#pragma once

#include "net/CLinkRecvThread.h"

#include <cstdint>
#include <memory>

class CBlockingSocket;
class CByteStream;

// The PR link's receive thread: the header is a PRHeader (type, sequence, length); every whole
// message goes out as UMPRReceive (type, body) and the end of the link as UMPRSocketClose (0 or
// the socket error), both emitted on the GUI thread in the order read. Connect them queued when a
// receiver may delete this object.
class CPrRecvThread : public CLinkRecvThread
{
    Q_OBJECT

public:
    // The largest message of this link is the 556-byte authentication response.
    static constexpr std::uint32_t kMaxBodyLength = 64u * 1024u;

    explicit CPrRecvThread(CBlockingSocket* socket, std::uint32_t maxBodyLength = kMaxBodyLength);
    ~CPrRecvThread() override;

signals:
    void UMPRReceive(quint32 type, std::shared_ptr<CByteStream> body);
    void UMPRSocketClose(int error);

protected:
    Header DecodeHeader(const std::array<std::uint8_t, kHeaderSize>& bytes) const override;
    void EmitReceive(std::uint32_t type, std::shared_ptr<CByteStream> body) override;
    void EmitSocketClose(int error) override;
    const char* LinkName() const override { return "PRCall"; }
};
