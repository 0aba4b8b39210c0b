#pragma once

class CSSInstantMsg;
class CSSInviteMsg;
class CSSNackInviteMsg;
class CSSProceedingMsg;
class CSSByeMsg;
class CSSIndicationMsg;
class CSSGroupMsg;

// The session messages of the CSS link: instant and group messages, the invitation family and the
// indications. The defaults ignore a message.
class ICSSSessionHandler
{
public:
    virtual ~ICSSSessionHandler() = default;

    virtual void OnCSSInstant(const CSSInstantMsg&) {}
    virtual void OnCSSInvite(const CSSInviteMsg&) {}
    virtual void OnCSSAckInvite(const CSSInviteMsg&) {}
    virtual void OnCSSNackInvite(const CSSNackInviteMsg&) {}
    virtual void OnCSSProceeding(const CSSProceedingMsg&) {}
    virtual void OnCSSAlert(const CSSInviteMsg&) {}
    // received is 1 for a bye from the link; the client's own local call passes 0.
    virtual void OnCSSBye(const CSSByeMsg&, int /*received*/) {}
    virtual void OnCSSIndication(const CSSIndicationMsg&) {}
    virtual void OnCSSGroupMsg(const CSSGroupMsg&) {}
};
