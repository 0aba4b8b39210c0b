#include "net/CPrRecvThread.h"

#include "net/CByteStream.h"
#include "net/PRHeader.h"

CPrRecvThread::CPrRecvThread(CBlockingSocket* socket, std::uint32_t maxBodyLength)
    : CLinkRecvThread(socket, maxBodyLength)
{
    SetName("pr-recv");
}

CPrRecvThread::~CPrRecvThread()
{
    // Joined here because the running thread needs this class's overrides, which are gone once the
    // base destructor starts.
    StopAndJoin();
}

CLinkRecvThread::Header CPrRecvThread::DecodeHeader(const std::array<std::uint8_t, kHeaderSize>& bytes) const
{
    CByteStream stream;
    stream.WriteBytes(bytes.data(), bytes.size());
    PRHeader header;
    header.Deserialize(stream); // 12 bytes are always there
    return {header.Type, header.Sequence, header.Length};
}

void CPrRecvThread::EmitReceive(std::uint32_t type, std::shared_ptr<CByteStream> body)
{
    emit UMPRReceive(type, std::move(body));
}

void CPrRecvThread::EmitSocketClose(int error)
{
    emit UMPRSocketClose(error);
}
