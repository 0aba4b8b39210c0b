#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// One account of the service, as the seed file gives it. Texts are UTF-8 here and become
// CP949 only at the wire edge.
struct CServiceAccount
{
    QString id;
    QString password; // demo equipment: kept as the seed gives it, never logged
    QString company;
    QString name;
    QString nickname;
    QString e164;
    QString phone;
    QString email;
    QString country;
    QString city;
    QString intl;
    QString dmst;
    uint32_t cliType = 1;
    uint32_t networkState = 0;
};

// Flags of an entry in an owner's favourite list, as the client reads them.
enum : uint32_t
{
    kFavoriteNormal = 0,
    kFavoritePending = 1, // the contact added the owner and waits for an answer
    kFavoriteBlocked = 2, // the owner blocked the contact
};

// One entry of an owner's favourite list, joined with the contact's account.
struct CFavoriteEntry
{
    QString contact;
    uint32_t favoriteType = 3;
    QString nickname; // the owner's own name for the contact, else the contact's nickname
    QString groupId;
    uint32_t blockingFlag = kFavoriteNormal;
    uint32_t cliType = 1;
    QString company;
    QString name;
    QString e164;
    QString phone;
    QString email;
};

struct CFavoriteGroup
{
    QString id;
    QString name;
};

enum class StoreResult
{
    Ok,
    NotFound,
    Exists,
    Error
};

// The service's durable state in SQLite: accounts, favourite groups, favourites and blocks.
// Every statement is parameterised; no outside text ever becomes SQL.
class CServiceStore
{
public:
    CServiceStore();
    ~CServiceStore();
    CServiceStore(const CServiceStore&) = delete;
    CServiceStore& operator=(const CServiceStore&) = delete;

    // Opens (and creates) the database; an empty path opens a private in-memory one.
    bool Open(const QString& path, QString* error = nullptr);
    bool HasAccounts() const;

    bool AddAccount(const CServiceAccount& account);
    std::optional<CServiceAccount> Account(const QString& id) const;
    std::optional<CServiceAccount> AccountByE164(const QString& e164) const;
    StoreResult UpdateProfile(const QString& id, const QString& nickname, const QString& phone,
                              const QString& email);
    // Accounts whose ID or name contains the given parts (case-insensitive; an empty part matches all).
    QList<CServiceAccount> Search(const QString& idPart, const QString& namePart, int limit) const;

    QList<CFavoriteEntry> Favorites(const QString& owner) const;
    std::optional<CFavoriteEntry> Favorite(const QString& owner, const QString& contact) const;
    // Inserts or replaces the owner's entry for the contact.
    StoreResult PutFavorite(const QString& owner, const QString& contact, uint32_t favoriteType,
                            const QString& nickname, const QString& groupId, uint32_t flag);
    StoreResult UpdateFavorite(const QString& owner, const QString& contact, uint32_t favoriteType,
                               const QString& nickname, const QString& groupId);
    StoreResult RemoveFavorite(const QString& owner, const QString& contact);
    // Owners that list the contact as a favourite (pending requests not counted).
    QStringList OwnersListing(const QString& contact) const;

    QList<CFavoriteGroup> Groups(const QString& owner) const;
    StoreResult AddGroup(const QString& owner, const QString& id, const QString& name);
    StoreResult RenameGroup(const QString& owner, const QString& id, const QString& name);
    // Removes the group; its members move to the default group "0".
    StoreResult RemoveGroup(const QString& owner, const QString& id);

    bool IsBlocked(const QString& owner, const QString& other) const;
    StoreResult SetBlocked(const QString& owner, const QString& other, bool blocked);

    bool Begin();
    bool Commit();
    bool Rollback();

private:
    bool Exec(const char* sql);
    bool CreateSchema();

    sqlite3* m_db = nullptr;
    // IsBlocked runs for every relayed message: its statement is prepared once.
    mutable sqlite3_stmt* m_blockedQuery = nullptr;
};
