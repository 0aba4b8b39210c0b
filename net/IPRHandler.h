#pragma once

class PRAuthenticationResponse;
class PRAuthenticationReject;

// What CPrCall calls on the main dialog, on the GUI thread. A message reaches a handler only when
// its body deserialised whole.
class IPRHandler
{
public:
    virtual ~IPRHandler() = default;

    // Called by PRConnect once the link is up: sends 11010 through CPrCall::SendRaw.
    virtual void SendAuthenticationRequest() = 0;
    virtual void OnAuthenticationResponse(const PRAuthenticationResponse& response) = 0;
    virtual void OnAuthenticationReject(const PRAuthenticationReject& reject) = 0;
};
