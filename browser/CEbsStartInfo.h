#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The browser's command line as the messenger writes it: "/peerIP#messenger#port#isNat#Type".
struct CEbsStartInfo
{
    std::string m_strPeerIP;
    long long m_hMessengerWnd = 0; // names the messenger's local server; 0: no messenger
    std::uint16_t m_nPort = 0;
    std::int32_t m_nIsNat = 0;
    std::string m_strType; // "1" exactly: the inviter
    bool m_bListen = true;
    bool m_bMaster = true;

    // Fills the fields from the text and decides the roles. Never fails: a missing "/" leaves the whole
    // text to the fields, a missing "#" leaves a field empty (number 0) and the rest unchanged, and a
    // number is its leading decimal digits (anything else reads as 0).
    static CEbsStartInfo Parse(std::string_view text);

    // Exactly one side listens. The inviter (Type "1") connects to the listening acceptor, except when the
    // acceptor is behind NAT (isNat 1): then the acceptor connects and the inviter listens.
    void DecideRoles();
};
