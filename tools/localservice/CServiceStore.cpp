/*
 * Keeps accounts, groups, favourites and blocks in SQLite and hands them out as plain value
 * structs. Open must succeed before the other methods are of use. Apart from IsBlocked, queries
 * build a Statement that binds the arguments, step it, and copy the columns out; writes go through
 * Changed where a missing row matters to the caller. Blocks live in their own table and are merged
 * into favourites on reading, so the stored flag and the flag a caller sees can differ. All
 * methods share one connection, so writes between Begin and Commit take effect together.
 */
#include "tools/localservice/CServiceStore.h"

#include <QDebug>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>
#include <sqlite3.h>
#include <variant>

namespace {

using Value = std::variant<QString, qint64>;

// A prepared statement with its parameters bound; finalised when it goes out of scope.
class Statement
{
public:
    // Binds the values in order, the first to ?1. If preparing fails, m_stmt stays null, and Row
    // and Run then return false, so callers need no separate check.
    Statement(sqlite3* db, const char* sql, std::initializer_list<Value> params)
    {
        if (!db || sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            qWarning("store: cannot prepare statement: %s", db ? sqlite3_errmsg(db) : "no database");
            m_stmt = nullptr;
            return;
        }
        int index = 1;
        for (const Value& v : params) {
            if (const auto* text = std::get_if<QString>(&v)) {
                // This buffer dies at the end of the branch, so SQLITE_TRANSIENT makes SQLite take
                // its own copy. An empty or null QString is bound as empty text, not NULL, which
                // the NOT NULL columns depend on.
                const QByteArray utf8 = text->toUtf8();
                sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(m_stmt, index, std::get<qint64>(v));
            }
            ++index;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // One step: true while a row is available.
    bool Row() { return m_stmt && (m_last = sqlite3_step(m_stmt)) == SQLITE_ROW; }
    // Runs a statement that returns no rows.
    bool Run()
    {
        if (!m_stmt)
            return false;
        m_last = sqlite3_step(m_stmt);
        // Success means SQLITE_DONE; a constraint violation or a locked database ends up as false.
        return m_last == SQLITE_DONE;
    }
    int Last() const { return m_last; }
    // Valid only after Row has returned true. The text is fetched before its length, so that the
    // byte count belongs to the UTF-8 form; a NULL column gives a null QString.
    QString Text(int col) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, col)) : QString();
    }
    uint32_t U32(int col) const { return uint32_t(sqlite3_column_int64(m_stmt, col)); }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_last = SQLITE_OK;
};

// ReadAccount picks these columns by position, so a change of order or number here must be made
// there too.
const char* const kAccountColumns =
    "id, password, company, name, nickname, e164, phone, email, country, city, "
    "intl, dmst, cli_type, network_state";

CServiceAccount ReadAccount(const Statement& s)
{
    CServiceAccount a;
    a.id = s.Text(0);
    a.password = s.Text(1);
    a.company = s.Text(2);
    a.name = s.Text(3);
    a.nickname = s.Text(4);
    a.e164 = s.Text(5);
    a.phone = s.Text(6);
    a.email = s.Text(7);
    a.country = s.Text(8);
    a.city = s.Text(9);
    a.intl = s.Text(10);
    a.dmst = s.Text(11);
    a.cliType = s.U32(12);
    a.networkState = s.U32(13);
    return a;
}

// Favourite entries with the contact's account; a block by the owner shows as flag 2.
const char* const kFavoriteSelect =
    "SELECT f.contact, f.favorite_type, COALESCE(NULLIF(f.nickname, ''), a.nickname, ''), f.group_id, "
    "CASE WHEN b.owner IS NOT NULL THEN 2 ELSE f.flag END, COALESCE(a.cli_type, 1), "
    "COALESCE(a.company, ''), COALESCE(a.name, ''), COALESCE(a.e164, ''), COALESCE(a.phone, ''), "
    "COALESCE(a.email, '') FROM favorites f LEFT JOIN accounts a ON a.id = f.contact "
    "LEFT JOIN blocks b ON b.owner = f.owner AND b.blocked = f.contact WHERE f.owner = ?1";

// Column numbers follow kFavoriteSelect. The contact may have no account, as the join is a left
// one: the entry then has client type 1 and empty account fields. With a stored nickname of "" and
// an account nickname "Kim", the entry shows "Kim".
CFavoriteEntry ReadFavorite(const Statement& s)
{
    CFavoriteEntry e;
    e.contact = s.Text(0);
    e.favoriteType = s.U32(1);
    e.nickname = s.Text(2);
    e.groupId = s.Text(3);
    e.blockingFlag = s.U32(4);
    e.cliType = s.U32(5);
    e.company = s.Text(6);
    e.name = s.Text(7);
    e.e164 = s.Text(8);
    e.phone = s.Text(9);
    e.email = s.Text(10);
    return e;
}

// LIKE pattern matching the text literally anywhere (escape character '\').
QString ContainsPattern(const QString& part)
{
    QString escaped = part;
    // The backslash goes first; done later, it would double the backslashes added for the
    // wildcards. The text 5%_a becomes %5\%\_a%, and an empty text becomes %%, which matches any
    // value.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Must directly follow the write, because sqlite3_changes reports the latest completed INSERT,
// UPDATE or DELETE of the connection. An UPDATE that writes the values already there still counts
// its row, so it gives Ok.
StoreResult Changed(sqlite3* db, bool ran)
{
    if (!ran)
        return StoreResult::Error;
    return sqlite3_changes(db) > 0 ? StoreResult::Ok : StoreResult::NotFound;
}

} // namespace

CServiceStore::CServiceStore() = default;

CServiceStore::~CServiceStore()
{
    // Comes before the close: sqlite3_close refuses a connection that still has unfinalised
    // statements.
    sqlite3_finalize(m_blockedQuery);
    sqlite3_close(m_db);
}

bool CServiceStore::Open(const QString& path, QString* error)
{
    const QByteArray name = path.isEmpty() ? QByteArray(":memory:") : path.toUtf8();
    // The store holds the passwords: only its owner may read it (SQLite's own files follow it).
    if (!path.isEmpty()) {
        const QByteArray file = QFile::encodeName(path);
        // Creating the file here fixes its mode before SQLite writes to it. The mode argument
        // applies only to a new file, so fchmod also narrows one that already exists. A failure is
        // not reported at this point; the SQLite open below decides the result.
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            ::fchmod(fd, S_IRUSR | S_IWUSR);
            ::close(fd);
        }
    }
    if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually provides a handle even when opening fails. It holds the message, so the
        // text is copied before the handle is closed.
        if (error)
            *error = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "out of memory");
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // A statement that meets another connection's lock retries for up to 2 seconds before it
    // fails.
    sqlite3_busy_timeout(m_db, 2000);
    if (!CreateSchema()) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

// Runs one or more statements separated by semicolons and stops at the first that fails. It takes
// no parameters, so it is meant for fixed SQL only.
bool CServiceStore::Exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        qWarning("store: %s", message ? message : "error");
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool CServiceStore::CreateSchema()
{
    // IF NOT EXISTS keeps the data of an existing file, but it also leaves old tables as they are:
    // a column added here does not appear in them. The composite primary keys carry behaviour,
    // since PutFavorite, AddGroup and SetBlocked rely on them to detect duplicates.
    return Exec("PRAGMA foreign_keys = ON;"
                "CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY, password TEXT NOT NULL, "
                " company TEXT NOT NULL, name TEXT NOT NULL, nickname TEXT NOT NULL, e164 TEXT NOT NULL, "
                " phone TEXT NOT NULL, email TEXT NOT NULL, country TEXT NOT NULL, city TEXT NOT NULL, "
                " intl TEXT NOT NULL, dmst TEXT NOT NULL, cli_type INTEGER NOT NULL, "
                " network_state INTEGER NOT NULL);"
                "CREATE TABLE IF NOT EXISTS groups (owner TEXT NOT NULL, group_id TEXT NOT NULL, "
                " name TEXT NOT NULL, PRIMARY KEY (owner, group_id));"
                "CREATE TABLE IF NOT EXISTS favorites (owner TEXT NOT NULL, contact TEXT NOT NULL, "
                " favorite_type INTEGER NOT NULL, nickname TEXT NOT NULL, group_id TEXT NOT NULL, "
                " flag INTEGER NOT NULL, PRIMARY KEY (owner, contact));"
                "CREATE TABLE IF NOT EXISTS blocks (owner TEXT NOT NULL, blocked TEXT NOT NULL, "
                " PRIMARY KEY (owner, blocked));");
}

// Transactions do not nest: a second BEGIN before COMMIT or ROLLBACK fails and returns false.
bool CServiceStore::Begin()
{
    return Exec("BEGIN");
}

bool CServiceStore::Commit()
{
    return Exec("COMMIT");
}

bool CServiceStore::Rollback()
{
    return Exec("ROLLBACK");
}

bool CServiceStore::HasAccounts() const
{
    Statement s(m_db, "SELECT 1 FROM accounts LIMIT 1", {});
    return s.Row();
}

// A duplicate ID violates the primary key: the result is false and the existing account stays
// unchanged.
bool CServiceStore::AddAccount(const CServiceAccount& a)
{
    Statement s(m_db,
                "INSERT INTO accounts (id, password, company, name, nickname, e164, phone, email, country, "
                "city, intl, dmst, cli_type, network_state) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)",
                {a.id, a.password, a.company, a.name, a.nickname, a.e164, a.phone, a.email, a.country, a.city,
                 a.intl, a.dmst, qint64(a.cliType), qint64(a.networkState)});
    return s.Run();
}

std::optional<CServiceAccount> CServiceStore::Account(const QString& id) const
{
    const QByteArray sql = QByteArray("SELECT ") + kAccountColumns + " FROM accounts WHERE id = ?1";
    Statement s(m_db, sql.constData(), {id});
    if (!s.Row())
        return std::nullopt;
    return ReadAccount(s);
}

std::optional<CServiceAccount> CServiceStore::AccountByE164(const QString& e164) const
{
    // Accounts without a number hold an empty text here, so an empty search would match one of
    // them.
    if (e164.isEmpty())
        return std::nullopt;
    const QByteArray sql = QByteArray("SELECT ") + kAccountColumns + " FROM accounts WHERE e164 = ?1 LIMIT 1";
    Statement s(m_db, sql.constData(), {e164});
    if (!s.Row())
        return std::nullopt;
    return ReadAccount(s);
}

StoreResult CServiceStore::UpdateProfile(const QString& id, const QString& nickname, const QString& phone,
                                         const QString& email)
{
    Statement s(m_db, "UPDATE accounts SET nickname = ?2, phone = ?3, email = ?4 WHERE id = ?1",
                {id, nickname, phone, email});
    return Changed(m_db, s.Run());
}

QList<CServiceAccount> CServiceStore::Search(const QString& idPart, const QString& namePart, int limit) const
{
    // A row must match both patterns. To search by one part alone, pass the other empty. LIKE
    // ignores case for ASCII letters only, and a negative limit means no limit in SQLite.
    const QByteArray sql = QByteArray("SELECT ") + kAccountColumns +
                           " FROM accounts WHERE id LIKE ?1 ESCAPE '\\' AND name LIKE ?2 ESCAPE '\\' "
                           "ORDER BY id LIMIT ?3";
    Statement s(m_db, sql.constData(), {ContainsPattern(idPart), ContainsPattern(namePart), qint64(limit)});
    QList<CServiceAccount> found;
    while (s.Row())
        found.append(ReadAccount(s));
    return found;
}

QList<CFavoriteEntry> CServiceStore::Favorites(const QString& owner) const
{
    // Row order is the order of insertion, and later edits of an entry keep its place.
    const QByteArray sql = QByteArray(kFavoriteSelect) + " ORDER BY f.rowid";
    Statement s(m_db, sql.constData(), {owner});
    QList<CFavoriteEntry> list;
    while (s.Row())
        list.append(ReadFavorite(s));
    return list;
}

std::optional<CFavoriteEntry> CServiceStore::Favorite(const QString& owner, const QString& contact) const
{
    const QByteArray sql = QByteArray(kFavoriteSelect) + " AND f.contact = ?2";
    Statement s(m_db, sql.constData(), {owner, contact});
    if (!s.Row())
        return std::nullopt;
    return ReadFavorite(s);
}

StoreResult CServiceStore::PutFavorite(const QString& owner, const QString& contact, uint32_t favoriteType,
                                       const QString& nickname, const QString& groupId, uint32_t flag)
{
    // The upsert changes the row in place; INSERT OR REPLACE would give it a new rowid and move it
    // to the end of Favorites. The flag is overwritten as well, unlike in UpdateFavorite.
    Statement s(m_db,
                "INSERT INTO favorites (owner, contact, favorite_type, nickname, group_id, flag) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (owner, contact) DO UPDATE SET "
                "favorite_type = excluded.favorite_type, nickname = excluded.nickname, "
                "group_id = excluded.group_id, flag = excluded.flag",
                {owner, contact, qint64(favoriteType), nickname, groupId, qint64(flag)});
    return s.Run() ? StoreResult::Ok : StoreResult::Error;
}

StoreResult CServiceStore::UpdateFavorite(const QString& owner, const QString& contact, uint32_t favoriteType,
                                          const QString& nickname, const QString& groupId)
{
    // The flag is left out, so editing a pending entry does not answer the request.
    Statement s(m_db,
                "UPDATE favorites SET favorite_type = ?3, nickname = ?4, group_id = ?5 "
                "WHERE owner = ?1 AND contact = ?2",
                {owner, contact, qint64(favoriteType), nickname, groupId});
    return Changed(m_db, s.Run());
}

StoreResult CServiceStore::RemoveFavorite(const QString& owner, const QString& contact)
{
    // A block of the contact is a separate row and remains, so an entry added again shows as
    // blocked at once.
    Statement s(m_db, "DELETE FROM favorites WHERE owner = ?1 AND contact = ?2", {owner, contact});
    return Changed(m_db, s.Run());
}

QStringList CServiceStore::OwnersListing(const QString& contact) const
{
    // Only the stored flag is tested, not the blocks table: an owner who blocked the contact is
    // still returned.
    Statement s(m_db, "SELECT owner FROM favorites WHERE contact = ?1 AND flag <> ?2 ORDER BY owner",
                {contact, qint64(kFavoritePending)});
    QStringList owners;
    while (s.Row())
        owners.append(s.Text(0));
    return owners;
}

QList<CFavoriteGroup> CServiceStore::Groups(const QString& owner) const
{
    Statement s(m_db, "SELECT group_id, name FROM groups WHERE owner = ?1 ORDER BY rowid", {owner});
    QList<CFavoriteGroup> groups;
    while (s.Row())
        groups.append({s.Text(0), s.Text(1)});
    return groups;
}

StoreResult CServiceStore::AddGroup(const QString& owner, const QString& id, const QString& name)
{
    Statement s(m_db, "INSERT OR IGNORE INTO groups (owner, group_id, name) VALUES (?1, ?2, ?3)",
                {owner, id, name});
    const StoreResult r = Changed(m_db, s.Run());
    // An ignored insert changes 0 rows, which Changed calls NotFound; here that means the group ID
    // is taken, and its old name is kept.
    return r == StoreResult::NotFound ? StoreResult::Exists : r;
}

StoreResult CServiceStore::RenameGroup(const QString& owner, const QString& id, const QString& name)
{
    Statement s(m_db, "UPDATE groups SET name = ?3 WHERE owner = ?1 AND group_id = ?2", {owner, id, name});
    return Changed(m_db, s.Run());
}

StoreResult CServiceStore::RemoveGroup(const QString& owner, const QString& id)
{
    Statement remove(m_db, "DELETE FROM groups WHERE owner = ?1 AND group_id = ?2", {owner, id});
    const StoreResult r = Changed(m_db, remove.Run());
    if (r != StoreResult::Ok)
        return r;
    // Reached only when the group existed. An empty group moves 0 favourites, which is still a
    // success, hence Run without Changed.
    Statement move(m_db, "UPDATE favorites SET group_id = '0' WHERE owner = ?1 AND group_id = ?2",
                   {owner, id});
    return move.Run() ? StoreResult::Ok : StoreResult::Error;
}

// One direction only: whether owner blocked other, not the reverse. The statement is prepared on
// the first call and kept until the destructor.
bool CServiceStore::IsBlocked(const QString& owner, const QString& other) const
{
    if (!m_blockedQuery &&
        (!m_db || sqlite3_prepare_v3(m_db, "SELECT 1 FROM blocks WHERE owner = ?1 AND blocked = ?2", -1,
                                     SQLITE_PREPARE_PERSISTENT, &m_blockedQuery, nullptr) != SQLITE_OK)) {
        qWarning("store: cannot prepare statement: %s", m_db ? sqlite3_errmsg(m_db) : "no database");
        sqlite3_finalize(m_blockedQuery);
        m_blockedQuery = nullptr;
        return false;
    }
    const QByteArray ownerBytes = owner.toUtf8(), otherBytes = other.toUtf8();
    // SQLITE_STATIC avoids a copy: both byte arrays outlive the step, and the bindings are cleared
    // before they go.
    sqlite3_bind_text(m_blockedQuery, 1, ownerBytes.constData(), int(ownerBytes.size()), SQLITE_STATIC);
    sqlite3_bind_text(m_blockedQuery, 2, otherBytes.constData(), int(otherBytes.size()), SQLITE_STATIC);
    const bool blocked = sqlite3_step(m_blockedQuery) == SQLITE_ROW;
    // Without the reset the next call could not bind new values, and the open read would hold its
    // lock on the database.
    sqlite3_reset(m_blockedQuery);
    sqlite3_clear_bindings(m_blockedQuery);
    return blocked;
}

// Repeating a call is harmless: blocking twice or lifting an absent block gives Ok. The
// favourite's stored flag never becomes 2 here. A pending entry goes from 1 to 0, reads as 2 while
// the block exists, and reads as 0 once it is lifted, not as pending again.
StoreResult CServiceStore::SetBlocked(const QString& owner, const QString& other, bool blocked)
{
    if (!blocked) {
        Statement s(m_db, "DELETE FROM blocks WHERE owner = ?1 AND blocked = ?2", {owner, other});
        return s.Run() ? StoreResult::Ok : StoreResult::Error;
    }
    Statement s(m_db, "INSERT OR IGNORE INTO blocks (owner, blocked) VALUES (?1, ?2)", {owner, other});
    if (!s.Run())
        return StoreResult::Error;
    // A block answers a pending add request too: the request is settled.
    Statement settle(m_db, "UPDATE favorites SET flag = ?3 WHERE owner = ?1 AND contact = ?2 AND flag = ?4",
                     {owner, other, qint64(kFavoriteNormal), qint64(kFavoritePending)});
    return settle.Run() ? StoreResult::Ok : StoreResult::Error;
}
