#pragma once

// Root of the CSS record family: no data, only the virtual destructor.
class CSSMsg
{
public:
    virtual ~CSSMsg() = default;

protected:
    CSSMsg() = default;
    CSSMsg(const CSSMsg&) = default;
    CSSMsg& operator=(const CSSMsg&) = default;
};
