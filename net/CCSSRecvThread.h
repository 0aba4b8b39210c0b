#pragma once

#include "net/CLinkRecvThread.h"

#include <cstdint>
#include <memory>

class CBlockingSocket;
class CByteStream;

// The CSS link's receive thread: every whole message goes out as UMCSSReceive (type, body) and the
// end of the link as UMCSSSocketClose (0 or the socket error), both emitted on the GUI thread in
// the order read. Connect them queued when a receiver may delete this object.
class CCSSRecvThread : public CLinkRecvThread
{
    Q_OBJECT

public:
    // Bodies above this length end the link: the largest messages (invitations with their
    // records, the PR list answers) stay far below it.
    static constexpr std::uint32_t kMaxBodyLength = 16u * 1024u * 1024u;

    explicit CCSSRecvThread(CBlockingSocket* socket, std::uint32_t maxBodyLength = kMaxBodyLength);
    ~CCSSRecvThread() override;

signals:
    void UMCSSReceive(quint32 type, std::shared_ptr<CByteStream> body);
    void UMCSSSocketClose(int error);

protected:
    void EmitReceive(std::uint32_t type, std::shared_ptr<CByteStream> body) override;
    void EmitSocketClose(int error) override;
    const char* LinkName() const override { return "CSSCall"; }
};
