#include "app/CServerLinks.h"

#include "app/CCssConnection.h"
#include "net/CByteStream.h"
#include "net/CPrCall.h"
#include "net/IPRHandler.h"

namespace {

// The PR link over CPrCall. It stands between CPrCall and the main window, so that nothing of a closed
// link reaches the window any more.
class CPrCallLink final : public CPrLink, private IPRHandler
{
public:
    explicit CPrCallLink(IPRHandler* handler) : m_handler(handler), m_call(this)
    {
        connect(&m_call, &CPrCall::UMPRDisconnect, this, [this](int error) {
            if (!m_bClosed)
                emit UMPRDisconnect(error);
        });
    }
    ~CPrCallLink() override { m_call.Disconnect(); }

    void SetServer(std::string_view ip, unsigned short port) override { m_call.SetServer(ip, port); }
    int PRConnect() override { return m_call.PRConnect(); }
    int SendRaw(const CByteStream& stream) override { return m_call.SendRaw(stream); }
    void Close() override
    {
        // Set before Disconnect, so that a disconnect signal raised during that call is already
        // held back.
        m_bClosed = true;
        m_call.Disconnect();
    }

private:
    void SendAuthenticationRequest() override
    {
        if (!m_bClosed)
            m_handler->SendAuthenticationRequest();
    }
    void OnAuthenticationResponse(const PRAuthenticationResponse& response) override
    {
        if (!m_bClosed)
            m_handler->OnAuthenticationResponse(response);
    }
    void OnAuthenticationReject(const PRAuthenticationReject& reject) override
    {
        if (!m_bClosed)
            m_handler->OnAuthenticationReject(reject);
    }

    // Not owned; the handler has to outlive the link, or be cut off by Close first.
    IPRHandler* m_handler;
    CPrCall m_call;
    bool m_bClosed = false;
};

class CNetLinkFactory final : public ILinkFactory
{
public:
    std::unique_ptr<CPrLink> CreatePrLink(IPRHandler* handler) override
    {
        return std::make_unique<CPrCallLink>(handler);
    }
    std::unique_ptr<CCssLink> CreateCssLink(const CCssHandlers& handlers) override
    {
        return std::make_unique<CCssConnection>(handlers);
    }
};

} // namespace

std::unique_ptr<ILinkFactory> CreateNetLinkFactory()
{
    return std::make_unique<CNetLinkFactory>();
}
