#include "app/CCssConnection.h"

#include "common/WriteLog.h"
#include "net/CByteStream.h"

#ifdef TALVORA_HAVE_MAINCALL

#include "net/CMainCall.h"
#include "net/CSSKeepAliveMsg.h"
#include "net/CSSLogOutMsg.h"
#include "net/CSSLoginMsg.h"

// CMainCall drops every message of a link once it is disconnected, so the handler hears nothing after
// Close.
struct CCssConnection::Impl
{
    explicit Impl(const CCssHandlers& handlers) : call(handlers) {}
    CMainCall call;
    bool closed = false;
};

CCssConnection::CCssConnection(const CCssHandlers& handlers) : m_impl(std::make_unique<Impl>(handlers))
{
    connect(&m_impl->call, &CMainCall::UMCSSDisconnect, this, [this](int error) {
        if (!m_impl->closed)
            emit UMCSSDisconnect(error);
    });
}

CCssConnection::~CCssConnection()
{
    m_impl->call.Disconnect();
}

void CCssConnection::SetServerIP(std::uint32_t ipHostOrder)
{
    m_impl->call.SetServerIP(ipHostOrder);
}

void CCssConnection::SetServerPort(unsigned short port)
{
    m_impl->call.SetServerPort(port);
}

int CCssConnection::CSSConnect(const CCssLoginFields& login)
{
    // The message is built afresh for each attempt, so no field carries over from an earlier
    // log-in.
    CSSLoginMsg msg;
    msg.SetCompanyID(login.companyID);
    msg.SetGroupID(login.groupID);
    msg.SetLocalID(login.localID);
    msg.SetIP(login.ip);
    msg.SetE164(login.e164);
    msg.SetProgramName(login.programName);
    msg.SetCliType(login.cliType);
    msg.SetNetworkState(login.networkState);
    msg.SetCapabilityFlag(login.capabilityFlag);
    msg.SetNetworkID(login.networkID);
    return m_impl->call.CSSConnect(msg);
}

int CCssConnection::SendKeepAlive()
{
    return m_impl->call.SendKeepAlive(CSSKeepAliveMsg());
}

int CCssConnection::SendLogOut()
{
    return m_impl->call.SendLogOut(CSSLogOutMsg());
}

int CCssConnection::SendRaw(const CByteStream& stream)
{
    return m_impl->call.SendRaw(stream);
}

void CCssConnection::Close()
{
    // Set before Disconnect, so a disconnect signal raised during that call is already held back.
    m_impl->closed = true;
    m_impl->call.Disconnect();
}

#else

// Without the CSS connection in the build no log-in can complete: every connect fails.
struct CCssConnection::Impl
{
};

CCssConnection::CCssConnection(const CCssHandlers& /*handlers*/) : m_impl(std::make_unique<Impl>())
{}
CCssConnection::~CCssConnection() = default;
void CCssConnection::SetServerIP(std::uint32_t)
{}
void CCssConnection::SetServerPort(unsigned short)
{}
int CCssConnection::CSSConnect(const CCssLoginFields&)
{
    WriteLog(this, "CSSCall : no CSS connection in this build");
    return 0;
}
int CCssConnection::SendKeepAlive()
{
    return -1;
}
int CCssConnection::SendLogOut()
{
    return 0;
}
int CCssConnection::SendRaw(const CByteStream&)
{
    return 0;
}
void CCssConnection::Close()
{}

#endif
