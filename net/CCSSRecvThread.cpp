/*
 * Turns the virtual calls of the shared receive loop into this link's Qt signals, and joins the
 * thread while those overrides still exist.
 */
#include "net/CCSSRecvThread.h"

#include "net/CByteStream.h"

CCSSRecvThread::CCSSRecvThread(CBlockingSocket* socket, std::uint32_t maxBodyLength)
    : CLinkRecvThread(socket, maxBodyLength)
{
    SetName("css-recv");
}

CCSSRecvThread::~CCSSRecvThread()
{
    StopAndJoin();
}

void CCSSRecvThread::EmitReceive(std::uint32_t type, std::shared_ptr<CByteStream> body)
{
    emit UMCSSReceive(type, std::move(body));
}

void CCSSRecvThread::EmitSocketClose(int error)
{
    emit UMCSSSocketClose(error);
}
