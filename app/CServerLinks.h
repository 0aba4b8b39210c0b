#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CByteStream;
struct CCssHandlers;
class IPRHandler;

// The fields of the CSS log-in message as the main dialog fills them (texts are CP949 bytes).
struct CCssLoginFields
{
    std::string companyID;
    std::string groupID;
    std::string localID;
    std::uint32_t ip = 0; // host order
    std::string e164;
    std::string programName;
    std::uint32_t cliType = 0;
    std::uint32_t networkState = 0;
    std::uint32_t capabilityFlag = 0;
    std::string networkID;
};

// The PR link as the log-in control uses it. Loss of the link is signalled once.
class CPrLink : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~CPrLink() override = default;

    virtual void SetServer(std::string_view ip, unsigned short port) = 0;
    // 1 when connected (the handler's SendAuthenticationRequest has then run), else 0.
    virtual int PRConnect() = 0;
    virtual int SendRaw(const CByteStream& stream) = 0;
    // Ends the link at once; nothing more reaches the handler or the signal afterwards.
    virtual void Close() = 0;

signals:
    void UMPRDisconnect(int error);
};

// The CSS link as the log-in control uses it. Loss of the link is signalled once.
class CCssLink : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~CCssLink() override = default;

    virtual void SetServerIP(std::uint32_t ipHostOrder) = 0;
    virtual void SetServerPort(unsigned short port) = 0;
    // Connects and sends the log-in: 1, or 0 when the connect failed.
    virtual int CSSConnect(const CCssLoginFields& login) = 0;
    // 1 sent, -1 when the send failed.
    virtual int SendKeepAlive() = 0;
    virtual int SendLogOut() = 0;
    virtual int SendRaw(const CByteStream& stream) = 0;
    // Ends the link at once; nothing more reaches the handler or the signal afterwards.
    virtual void Close() = 0;

signals:
    void UMCSSDisconnect(int error);
};

// Makes the links; the production one speaks to the servers, tests hand in scripted ones.
class ILinkFactory
{
public:
    virtual ~ILinkFactory() = default;
    virtual std::unique_ptr<CPrLink> CreatePrLink(IPRHandler* handler) = 0;
    // Every message received on the CSS link goes to the handler of its concern, on the GUI thread.
    virtual std::unique_ptr<CCssLink> CreateCssLink(const CCssHandlers& handlers) = 0;
};

// Links over CPrCall and the CSS connection.
std::unique_ptr<ILinkFactory> CreateNetLinkFactory();
