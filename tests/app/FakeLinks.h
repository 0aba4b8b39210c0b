/*
 * Stands in for the two server connections, the capability probe and the keyring, so that client
 * code runs without a network. A test fills a LinkScript and hands a FakeLinkFactory to the
 * client; the links made from it count each connect and record what is sent in the script. Replies
 * are posted with zero-length timers and reach the client's handlers on a later turn of the event
 * loop, so a test has to run that loop to see them. Factory and links hold the script by
 * reference, so it must outlive them.
 */
#pragma once

#include "app/CCapabilityProbe.h"
#include "app/CPasswordStore.h"
#include "app/CServerLinks.h"
#include "net/CByteStream.h"
#include "net/CSSAckStatusMsg.h"
#include "net/CSSNackStatusMsg.h"
#include "net/CSSStatusMsg.h"
#include "net/ICSSHandler.h"
#include "net/IPRHandler.h"
#include "net/PRAuthenticationMessages.h"
#include "net/PRHeader.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// How the scripted servers behave, and what they saw.
struct LinkScript
{
    // Silent matches no branch of FakePrLink::Answer: the request is still recorded, but no
    // handler is called.
    enum class Auth
    {
        Respond,
        Reject,
        Silent,
    };
    // Serves two questions, the login itself and, through statusAnswer, each status request.
    enum class Login
    {
        Ack,
        Nack,
        Silent,
    };

    // Only 1 lets a connect succeed; with another value the link returns 0 and no reply is
    // scheduled.
    int prConnect = 1;
    int cssConnect = 1;
    Auth auth = Auth::Respond;
    // Read only when auth is Reject, and at the time of the answer, so a test may still change it
    // after the request went out.
    std::uint32_t rejectCode = 0;
    Login login = Login::Ack;
    // Handed back unchanged by SendKeepAlive, which counts the call whatever the value.
    int keepAliveResult = 1;
    // How the CSS server answers a status request: acknowledged, refused or not at all.
    Login statusAnswer = Login::Ack;

    // What the client did.
    int prConnects = 0;
    // Counts attempts, so a refused connect is included.
    int cssConnects = 0;
    int keepAlives = 0;
    int logOuts = 0;
    std::vector<std::uint32_t> statuses;           // the status requests sent
    // Holds every raw stream in order, status requests too; their status values are in statuses as
    // well.
    std::vector<std::vector<std::uint8_t>> cssRaw; // what went out through the CSS link's raw send
    std::vector<PRHeader> prHeaders;
    std::vector<PRAuthenticationRequest> authRequests;
    CCssLoginFields lastLogin;

    // The links made last, to drop them from the test.
    CPrLink* prLink = nullptr;
    // Not owned. Null until a link is made and again once the latest one is destroyed, so check it
    // before calling Drop.
    CCssLink* cssLink = nullptr;
};

class FakePrLink final : public CPrLink
{
public:
    FakePrLink(LinkScript& script, IPRHandler* handler) : m_script(script), m_handler(handler)
    {
        m_script.prLink = this;
    }
    ~FakePrLink() override
    {
        // A new link may register before the old one is destroyed. The old one then leaves the
        // pointer alone, as it already names its successor.
        if (m_script.prLink == this)
            m_script.prLink = nullptr;
    }

    void SetServer(std::string_view, unsigned short) override {}
    int PRConnect() override
    {
        ++m_script.prConnects;
        if (m_script.prConnect != 1)
            return 0;
        // Runs inside PRConnect, so a request the handler sends during this call passes through
        // SendRaw before the connect returns 1.
        m_handler->SendAuthenticationRequest();
        return 1;
    }
    int SendRaw(const CByteStream& stream) override
    {
        // The stream is const, so parsing works on a copy; the request is read from where the
        // header ended.
        CByteStream copy(stream);
        PRHeader header;
        PRAuthenticationRequest request;
        // A stream that fails to parse is left out of both lists, which therefore stay in step:
        // entry i of each comes from the same send. The answer is scheduled all the same.
        if (header.Deserialize(copy) && request.Deserialize(copy)) {
            m_script.prHeaders.push_back(header);
            m_script.authRequests.push_back(request);
        }
        // With this as context object, Qt discards the timer if the link is destroyed first.
        QTimer::singleShot(0, this, [this] { Answer(); });
        return 1;
    }
    // Emits no disconnect signal; it only silences answers still waiting in the loop.
    void Close() override { m_bClosed = true; }
    // Plays a connection lost from the server's side: the signal is emitted at once, with the
    // error the test chose.
    void Drop(int error) { emit UMPRDisconnect(error); }

private:
    void Answer()
    {
        // The client may have closed the link between its send and this turn of the loop.
        if (m_bClosed)
            return;
        if (m_script.auth == LinkScript::Auth::Respond) {
            PRAuthenticationResponse response;
            response.NetworkID.Set("net-1");
            response.CSSAddress.IP.Set("127.0.0.1");
            response.CSSAddress.Port = 12000;
            response.CompanyID.Set("imho");
            m_handler->OnAuthenticationResponse(response);
        } else if (m_script.auth == LinkScript::Auth::Reject) {
            m_handler->OnAuthenticationReject(PRAuthenticationReject(m_script.rejectCode));
        }
    }

    LinkScript& m_script;
    IPRHandler* m_handler;
    bool m_bClosed = false;
};

class FakeCssLink final : public CCssLink
{
public:
    FakeCssLink(LinkScript& script, const CCssHandlers& handlers) : m_script(script), m_handlers(handlers)
    {
        m_script.cssLink = this;
    }
    ~FakeCssLink() override
    {
        if (m_script.cssLink == this)
            m_script.cssLink = nullptr;
    }

    void SetServerIP(std::uint32_t) override {}
    void SetServerPort(unsigned short) override {}
    int CSSConnect(const CCssLoginFields& login) override
    {
        // Counted and stored before the refusal check, so a test can inspect the login of a failed
        // attempt too.
        ++m_script.cssConnects;
        m_script.lastLogin = login;
        if (m_script.cssConnect != 1)
            return 0;
        QTimer::singleShot(0, this, [this] {
            if (m_bClosed)
                return;
            if (m_script.login == LinkScript::Login::Ack)
                m_handlers.login->OnCSSAckLogin();
            else if (m_script.login == LinkScript::Login::Nack)
                m_handlers.login->OnCSSNackLogin();
        });
        return 1;
    }
    int SendKeepAlive() override
    {
        ++m_script.keepAlives;
        return m_script.keepAliveResult;
    }
    int SendLogOut() override
    {
        ++m_script.logOuts;
        return 1;
    }
    int SendRaw(const CByteStream& stream) override
    {
        m_script.cssRaw.emplace_back(stream.Data(), stream.Data() + stream.Size());
        const std::vector<std::uint8_t>& bytes = m_script.cssRaw.back();
        // The size test comes first because Word does no bounds check; with 16 bytes the last word
        // covers 12 to 15. Other streams are recorded but get no answer.
        if (bytes.size() == 16 && Word(bytes, 0) == CSSStatusMsg::kType)
            OnStatusRequest(Word(bytes, 12));
        return 1;
    }
    void Close() override { m_bClosed = true; }
    void Drop(int error) { emit UMCSSDisconnect(error); }
    const CCssHandlers& Handlers() const { return m_handlers; }

private:
    // Joins four bytes, highest first: 00 00 01 02 gives 258. The caller must make sure that at +
    // 3 is within the vector.
    static std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at)
    {
        return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
               std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    }
    // The server answers a status request as the script says, on a later turn of the loop.
    void OnStatusRequest(std::uint32_t status)
    {
        // Recorded at once, so the request shows up even when statusAnswer is Silent.
        m_script.statuses.push_back(status);
        // The status is captured by value because the caller's stream may be gone when the timer
        // fires.
        QTimer::singleShot(0, this, [this, status] {
            if (m_bClosed)
                return;
            if (m_script.statusAnswer == LinkScript::Login::Ack) {
                CSSAckStatusMsg ack;
                ack.SetStatus(status);
                m_handlers.login->OnCSSAckStatus(ack);
            } else if (m_script.statusAnswer == LinkScript::Login::Nack) {
                CSSNackStatusMsg nack;
                nack.SetStatus(status);
                m_handlers.login->OnCSSNackStatus(nack);
            }
        });
    }

    LinkScript& m_script;
    // A copy of the struct, so the link does not depend on the caller's argument staying alive.
    CCssHandlers m_handlers;
    bool m_bClosed = false;
};

class FakeLinkFactory final : public ILinkFactory
{
public:
    explicit FakeLinkFactory(LinkScript& script) : m_script(script) {}
    std::unique_ptr<CPrLink> CreatePrLink(IPRHandler* handler) override
    {
        return std::make_unique<FakePrLink>(m_script, handler);
    }
    std::unique_ptr<CCssLink> CreateCssLink(const CCssHandlers& handlers) override
    {
        return std::make_unique<FakeCssLink>(m_script, handlers);
    }

private:
    LinkScript& m_script;
};

// A probe that reports fixed bits, or hangs until released.
class FakeProbe final : public ICapabilityProbe
{
public:
    explicit FakeProbe(std::uint32_t flags, bool hang = false) : m_flags(flags), m_hang(hang) {}
    std::uint32_t Probe() override
    {
        // Counted before the wait, so a test can tell that a hanging probe has been entered.
        ++m_calls;
        // Blocks the calling thread, so Release has to come from another one. Both m_hang and
        // m_calls are atomic for that reason.
        while (m_hang.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return m_flags;
    }
    void Release() { m_hang = false; }
    std::atomic<int> m_calls{0};

private:
    std::uint32_t m_flags;
    std::atomic<bool> m_hang;
};

// A keyring held in memory; available or not.
class FakePasswordStore final : public IPasswordStore
{
public:
    explicit FakePasswordStore(bool available) : m_available(available) {}
    // The callback runs before Probe returns, and Read does the same; no event loop is needed.
    void Probe(std::function<void(bool)> done) override { done(m_available); }
    // An unavailable store reads as an empty string, even if m_text has been set.
    void Read(std::function<void(QString)> done) override { done(m_available ? m_text : QString()); }
    // Stores the text without looking at m_available.
    void Write(const QString& text) override
    {
        m_text = text;
        m_bStored = true;
    }
    void Remove() override
    {
        m_text.clear();
        m_bStored = false;
    }
    bool m_available;
    QString m_text;
    // Tells a stored empty text from nothing stored, which m_text alone cannot show.
    bool m_bStored = false;
};
