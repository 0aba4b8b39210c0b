#pragma once

#include "app/CServerLinks.h"

#include <memory>

struct CCssHandlers;

// The CSS link over the CSS server connection: fills the log-in message from the main window's fields and
// forwards every received message to its handlers until it is closed.
class CCssConnection final : public CCssLink
{
    Q_OBJECT
public:
    explicit CCssConnection(const CCssHandlers& handlers);
    ~CCssConnection() override;

    void SetServerIP(std::uint32_t ipHostOrder) override;
    void SetServerPort(unsigned short port) override;
    int CSSConnect(const CCssLoginFields& login) override;
    int SendKeepAlive() override;
    int SendLogOut() override;
    int SendRaw(const CByteStream& stream) override;
    void Close() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
