#pragma once

#include "tools/localservice/CFrameAssembler.h"

#include "net/PRElements.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class CCssServer;
class CServiceLink;
class CServiceStore;
class CSessionRegistry;
struct CFavoriteEntry;

// Answers the PR requests that travel inside a logged-in CSS link, from the store, and builds the
// PR messages the CSS server pushes. A request is acted on only when it deserialises whole, and
// always for the link's own logged-in ID.
class CPrRequestHandler
{
public:
    static constexpr int kMaxSearchResults = 100;

    CPrRequestHandler(CServiceStore& store, CSessionRegistry& registry, CCssServer& server);

    void Handle(CServiceLink& link, const CFrame& frame);

    // 11180 for the ID.
    QByteArray ForcedLogout(const QString& id) const;
    // 11130 with the user's state; user is the user's link when logged in.
    QByteArray StateIndication(const QString& id, uint32_t status, const CServiceLink* user) const;

private:
    bool Dispatch(CServiceLink& link, const CFrame& frame);
    void FavoriteList(CServiceLink& link, const CFrame& frame);
    void UserStateList(CServiceLink& link, const CFrame& frame);
    void AddFavorite(CServiceLink& link, const CFrame& frame);
    void UpdateFavorite(CServiceLink& link, const CFrame& frame);
    void RemoveFavorite(CServiceLink& link, const CFrame& frame);
    void UpdateClientInfo(CServiceLink& link, const CFrame& frame);
    void Search(CServiceLink& link, const CFrame& frame);
    void GroupList(CServiceLink& link, const CFrame& frame);
    void ChangeGroup(CServiceLink& link, const CFrame& frame);
    void Blocking(CServiceLink& link, const CFrame& frame);
    void RequestAddBack(const CServiceLink& requester, const QString& contact);
    void PushProfile(const CServiceLink& link);
    CUserStateInfo UserState(const QString& id, uint32_t status, const CServiceLink* user) const;

    CServiceStore& m_store;
    CSessionRegistry& m_registry;
    CCssServer& m_server;
};
