/*
 * Fills a store from a JSON seed file inside one transaction. Load parses the file, and
 * LoadDocument first checks all the accounts, then stores them, then stores each one's groups,
 * favourites and blocks. The set of IDs gathered by the check is what the later favourites and
 * blocks are tested against. Each step returns false at its first error, with the text passed up
 * through Fail, and Load then rolls back.
 */
#include "tools/localservice/CSeedFile.h"

#include "tools/localservice/CServiceStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// PR text fields hold at most N-1 bytes; IDs and passwords travel in 20-byte fields.
constexpr int kMaxIdBytes = 19;

// A missing key and a value that is not a string both give an empty string, so callers need only
// test for empty.
QString Text(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toString();
}

// A missing, negative or non-numeric value gives the fallback, and fractions are cut: 2.9 becomes
// 2. A number in quotes is not a number here.
uint32_t Number(const QJsonObject& o, const char* key, uint32_t fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() && v.toDouble() >= 0 ? uint32_t(v.toDouble()) : fallback;
}

CServiceAccount ReadAccount(const QJsonObject& o, const QString& company)
{
    CServiceAccount a;
    a.id = Text(o, "id");
    a.password = Text(o, "password");
    // The account's own company wins whenever the key is present, even if its value is empty;
    // otherwise the document's company applies.
    a.company = o.contains(QLatin1String("company")) ? Text(o, "company") : company;
    a.name = Text(o, "name");
    a.nickname = Text(o, "nickname");
    a.e164 = Text(o, "e164");
    a.phone = Text(o, "phone");
    a.email = Text(o, "email");
    a.country = Text(o, "country");
    a.city = Text(o, "city");
    a.intl = Text(o, "intl");
    a.dmst = Text(o, "dmst");
    a.cliType = Number(o, "cliType", 1);
    a.networkState = Number(o, "networkState", 0);
    return a;
}

bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Runs over the whole array before anything is stored and fills ids for LoadLists. Lengths are
// counted in UTF-8 bytes, not characters, so an ID of ten two-byte letters has 20 bytes and is
// refused.
bool CheckAccounts(const QJsonArray& accounts, QSet<QString>& ids, QString* error)
{
    for (const QJsonValue& v : accounts) {
        const QString id = Text(v.toObject(), "id");
        if (id.isEmpty() || id.toUtf8().size() > kMaxIdBytes)
            return Fail(error, QStringLiteral("account id empty or longer than %1 bytes").arg(kMaxIdBytes));
        if (Text(v.toObject(), "password").toUtf8().size() > kMaxIdBytes)
            return Fail(error,
                        QStringLiteral("password of %1 longer than %2 bytes").arg(id).arg(kMaxIdBytes));
        if (ids.contains(id))
            return Fail(error, QStringLiteral("account %1 given twice").arg(id));
        ids.insert(id);
    }
    return true;
}

// Needs all accounts stored and ids complete, as a favourite may name an account that stands later
// in the file. A missing list counts as empty.
bool LoadLists(CServiceStore& store, const QString& owner, const QJsonObject& o, const QSet<QString>& ids,
               QString* error)
{
    for (const QJsonValue& g : o.value(QLatin1String("groups")).toArray()) {
        const QJsonObject group = g.toObject();
        if (Text(group, "id").isEmpty() ||
            store.AddGroup(owner, Text(group, "id"), Text(group, "name")) != StoreResult::Ok)
            return Fail(error, QStringLiteral("bad or repeated group of %1").arg(owner));
    }
    for (const QJsonValue& f : o.value(QLatin1String("favorites")).toArray()) {
        const QJsonObject fav = f.toObject();
        const QString contact = Text(fav, "id");
        if (!ids.contains(contact) || contact == owner)
            return Fail(error,
                        QStringLiteral("favourite %1 of %2 is not another account").arg(contact, owner));
        QString group = Text(fav, "group");
        // The same default group as the request handler uses for a favourite without one.
        if (group.isEmpty())
            group = QStringLiteral("0");
        // Any pending value of 1 or more makes the entry pending; without the key it is normal.
        if (store.PutFavorite(owner, contact, Number(fav, "favoriteType", 3), Text(fav, "nickname"), group,
                              Number(fav, "pending", 0) ? kFavoritePending : kFavoriteNormal) !=
            StoreResult::Ok)
            return Fail(error, QStringLiteral("cannot store favourite %1 of %2").arg(contact, owner));
    }
    for (const QJsonValue& b : o.value(QLatin1String("blocked")).toArray()) {
        if (!ids.contains(b.toString()) || store.SetBlocked(owner, b.toString(), true) != StoreResult::Ok)
            return Fail(error, QStringLiteral("blocked %1 of %2 is not an account").arg(b.toString(), owner));
    }
    return true;
}

bool LoadDocument(const QJsonObject& root, CServiceStore& store, QString* error)
{
    const QString company =
        root.contains(QLatin1String("company")) ? Text(root, "company") : QStringLiteral("imho");
    const QJsonArray accounts = root.value(QLatin1String("accounts")).toArray();
    QSet<QString> ids;
    if (!CheckAccounts(accounts, ids, error))
        return false;
    // A separate pass from the lists below, so that the order of accounts in the file does not
    // matter. Without an accounts array both passes do nothing and the load succeeds.
    for (const QJsonValue& v : accounts) {
        if (!store.AddAccount(ReadAccount(v.toObject(), company)))
            return Fail(error, QStringLiteral("cannot store account %1").arg(Text(v.toObject(), "id")));
    }
    for (const QJsonValue& v : accounts) {
        if (!LoadLists(store, Text(v.toObject(), "id"), v.toObject(), ids, error))
            return false;
    }
    return true;
}

} // namespace

bool CSeedFile::Load(const QString& path, CServiceStore& store, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (doc.isNull() || !doc.isObject())
        return Fail(error, QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString()));

    // The file is read and parsed before this point, so an unreadable or malformed file never
    // opens a transaction.
    if (!store.Begin())
        return Fail(error, QStringLiteral("cannot start a transaction"));
    // Accounts may already be stored when a later list fails; the rollback takes them out again.
    if (!LoadDocument(doc.object(), store, error)) {
        store.Rollback();
        return false;
    }
    return store.Commit() || Fail(error, QStringLiteral("cannot commit the seed"));
}
