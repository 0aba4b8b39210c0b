/*
 * Describes the log-in request and its accepting answer as fixed-size records. Fields ties the
 * members in wire order, and kSize is the sum of their widths, so a new or resized field means
 * changing kSize too. Each text holds at most one byte less than its width.
 */
#pragma once

#include "net/PRAddress.h"
#include "net/PRFixedString.h"
#include "net/PRMessage.h"
#include "net/PRSingleCodeMessage.h"

#include <cstdint>

// 11010, 208 bytes: the log-in request on the PR link. Password is the enciphered text of the
// user's password: never log it.
class PRAuthenticationRequest : public PRRecord<PRAuthenticationRequest>
{
public:
    static constexpr std::uint32_t kSize = 208;

    static auto Fields(auto& self)
    {
        return std::tie(self.CliType, self.CompanyID, self.UserID, self.Password, self.LocalIP,
                        self.MacAddress);
    }

    std::uint32_t CliType = 0;
    PRFixedString<20> CompanyID;
    PRFixedString<20> UserID;
    // As CTextCipher hex, 19 plain bytes take 112 digits and fit; 20 would take 128 and lose the
    // last one.
    PRFixedString<128> Password;
    PRFixedString<16> LocalIP;
    PRFixedString<20> MacAddress;
};

// 11011, 556 bytes: the user's profile and the CSS server's address.
class PRAuthenticationResponse : public PRRecord<PRAuthenticationResponse>
{
public:
    static constexpr std::uint32_t kSize = 556;

    static auto Fields(auto& self)
    {
        return std::tie(self.NetworkID, self.NetworkState, self.Reserved1, self.Reserved2, self.CSSAddress,
                        self.CompanyID, self.Reserved3, self.ClientName, self.NickName, self.E164,
                        self.PhoneNum, self.Country, self.City, self.Intl, self.Dmst, self.Email);
    }

    PRFixedString<32> NetworkID;
    std::uint32_t NetworkState = 0;
    std::uint32_t Reserved1 = 0;
    PRFixedString<20> Reserved2;
    PRAddress CSSAddress;
    PRFixedString<20> CompanyID;
    PRFixedString<20> Reserved3;
    PRFixedString<40> ClientName;
    PRFixedString<256> NickName;
    PRFixedString<20> E164;
    PRFixedString<20> PhoneNum;
    // Four 5-byte texts in a row take 20 bytes with no alignment padding, so Email starts at byte
    // 476 and ends at 556.
    PRFixedString<5> Country;
    PRFixedString<5> City;
    PRFixedString<5> Intl;
    PRFixedString<5> Dmst;
    PRFixedString<80> Email;
};

// 11012: PRAuthenticationReject (PRSingleCodeMessage.h).
