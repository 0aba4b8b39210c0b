#pragma once

class CSSAckStatusMsg;
class CSSNackStatusMsg;

// The log-in and presence answers of the CSS link: the log-in acknowledgement and refusal (types 2
// and 3) and the status acknowledgement and refusal (types 71 and 72). The defaults ignore a message.
class ICSSLoginHandler
{
public:
    virtual ~ICSSLoginHandler() = default;

    virtual void OnCSSAckLogin() {}
    virtual void OnCSSNackLogin() {}
    virtual void OnCSSAckStatus(const CSSAckStatusMsg&) {}
    virtual void OnCSSNackStatus(const CSSNackStatusMsg&) {}
};
