#pragma once

#include "app/CCssIdentity.h"
#include "common/CClientInfo.h"

#include <cstdint>
#include <string>

// The user as the client knows them: what was typed at log-in, what the PR server's authentication
// response gave, and what this machine is. Texts are CP949 bytes; the wire fields bound them.
// The password and its enciphered form are never logged.
struct COwnIdentity
{
    // From the log-in panel.
    std::string localID;
    std::string password;
    std::string encPassword;

    // From the authentication response.
    std::string networkID;
    int networkState = 1;
    std::string companyID;
    std::string groupID;
    std::string cssServerIP;
    int cssServerPort = 0;
    std::string clientName;
    std::string nickName;
    std::string phoneNum;
    std::string email;
    std::string intl;
    std::string dmst;
    std::string country;
    std::string city;
    std::string e164;

    // This machine and this client.
    std::string localIP;
    std::uint32_t localIPHost = 0; // host order
    std::string mac;
    std::uint32_t capabilityFlag = 0;
    int cliType = 1;

    // The identity every CSS message carries.
    CCssIdentity ForCss() const
    {
        CCssIdentity identity;
        identity.companyID = companyID;
        identity.localID = localID;
        identity.cliType = static_cast<std::uint32_t>(cliType);
        identity.networkState = static_cast<std::uint32_t>(networkState);
        identity.capabilityFlag = capabilityFlag;
        identity.localIP = localIPHost;
        return identity;
    }

    // The own record as the contact panel and the flows keep it.
    CClientInfo ForPanel() const
    {
        CClientInfo me;
        me.SetCompanyID(companyID);
        me.SetID(localID);
        me.m_nCliType = cliType;
        me.SetClientName(clientName);
        me.SetNickName(nickName);
        me.SetPhoneNum(phoneNum);
        me.SetEmail(email);
        me.SetE164(e164);
        return me;
    }

    // The own record as a session window sees it, with the status shown.
    CClientInfo ForSessions(int status) const
    {
        CClientInfo out;
        out.m_nFavoriteType = CClientInfo::kShowNickName;
        out.m_nCliType = cliType;
        out.m_nStatus = status;
        out.m_dwCapabilityFlag = capabilityFlag;
        out.SetID(localID);
        out.SetClientName(clientName);
        out.SetNickName(nickName);
        out.SetOrgGroupID("");
        out.SetPhoneNum(phoneNum);
        out.SetE164(e164);
        out.SetEmail(email);
        return out;
    }
};
