/*
 * Checks the service's store through its public calls: accounts, favourites, groups, blocks and
 * search. Most tests begin with OpenSeeded, which opens a store and then loads the three-account
 * seed from a temporary folder, and go on to compare query results with that seed. Tests that
 * examine the database file or reopen it pass a path in that folder; the others pass an empty
 * name. The last test loads faulty seeds instead and expects the store to stay empty.
 */
#include "tools/localservice/CSeedFile.h"
#include "tools/localservice/CServiceStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tests depend on what is left out as well as on what is there: demo2 lists demo1 without a
// group, only demo1 has a number, and only demo2 has a cliType. The underscore in Third_one serves
// the search test. Change a value here and the expectations below must follow.
const char* const kSeed = R"({
  "company": "imho",
  "accounts": [
    {"id": "demo1", "password": "pw1", "name": "데모 하나", "nickname": "하나", "e164": "0701",
     "groups": [{"id": "7", "name": "친구"}],
     "favorites": [{"id": "demo2", "group": "7"}]},
    {"id": "demo2", "password": "pw2", "name": "데모 둘", "cliType": 2,
     "favorites": [{"id": "demo1", "nickname": "첫째"}, {"id": "demo3", "pending": 1}]},
    {"id": "demo3", "password": "pw3", "name": "Third_one", "blocked": ["demo1"]}
  ]
})";

class StoreTest : public ::testing::Test
{
protected:
    // An existing file of the same name is overwritten, which lets one test write bad.json many
    // times. The file is closed on return, so the loader finds all of it on disk.
    QString Write(const char* name, const QByteArray& text)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // The store must be open before the load, which writes into it. The loader's error text is
    // shown if the load fails.
    void OpenSeeded(CServiceStore& store, const QString& db)
    {
        ASSERT_TRUE(store.Open(db));
        QString error;
        ASSERT_TRUE(CSeedFile::Load(Write("seed.json", kSeed), store, &error)) << error.toStdString();
    }

    // Googletest builds a new fixture object for each test, so each one has its own empty folder,
    // removed with its files afterwards.
    QTemporaryDir m_dir;
};

TEST_F(StoreTest, SeedGivesAccountsListsAndBlocks)
{
    CServiceStore store;
    OpenSeeded(store, {});
    const auto demo1 = store.Account(QStringLiteral("demo1"));
    ASSERT_TRUE(demo1);
    EXPECT_EQ(demo1->company, QStringLiteral("imho"));
    EXPECT_EQ(demo1->name, QStringLiteral("데모 하나"));
    EXPECT_EQ(store.Account(QStringLiteral("demo2"))->cliType, 2u);
    EXPECT_EQ(store.AccountByE164(QStringLiteral("0701"))->id, QStringLiteral("demo1"));
    // demo2 and demo3 have no number in the seed; an empty search must not find them.
    EXPECT_FALSE(store.AccountByE164(QString()));

    const QList<CFavoriteEntry> of1 = store.Favorites(QStringLiteral("demo1"));
    ASSERT_EQ(of1.size(), 1);
    EXPECT_EQ(of1[0].contact, QStringLiteral("demo2"));
    EXPECT_EQ(of1[0].groupId, QStringLiteral("7"));
    EXPECT_EQ(of1[0].cliType, 2u);      // joined from the contact's account
    EXPECT_EQ(of1[0].favoriteType, 3u); // default of the seed

    const QList<CFavoriteEntry> of2 = store.Favorites(QStringLiteral("demo2"));
    ASSERT_EQ(of2.size(), 2);
    EXPECT_EQ(of2[0].nickname, QStringLiteral("첫째")); // the owner's own name wins
    EXPECT_EQ(of2[0].groupId, QStringLiteral("0"));     // empty group becomes the default group
    EXPECT_EQ(of2[1].blockingFlag, uint32_t(kFavoritePending));

    // demo3 is pending in demo2's list, so demo2 does not count as listing demo3.
    EXPECT_EQ(store.OwnersListing(QStringLiteral("demo3")), QStringList());
    EXPECT_EQ(store.OwnersListing(QStringLiteral("demo1")), QStringList{QStringLiteral("demo2")});
    // The first argument is the account that blocks, the second the one blocked. Blocking goes one
    // way: demo3 blocks demo1, and the reverse stays false.
    EXPECT_TRUE(store.IsBlocked(QStringLiteral("demo3"), QStringLiteral("demo1")));
    EXPECT_FALSE(store.IsBlocked(QStringLiteral("demo1"), QStringLiteral("demo3")));
}

// The store holds the passwords in the clear: only its owner may read it.
TEST_F(StoreTest, TheStoreFileIsPrivate)
{
    const QString db = m_dir.filePath(QStringLiteral("private.sqlite"));
    CServiceStore store;
    OpenSeeded(store, db);
    // The owner's read and write bits are masked out, so whatever is left is a right too many.
    // Mode 0600 leaves nothing; 0644 would leave the read bits of group and others and fail. Qt
    // reports the current user's rights apart from the owner's, hence both pairs.
    EXPECT_EQ(QFile::permissions(db) &
                  ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
}

TEST_F(StoreTest, ChangesSurviveARestart)
{
    const QString db = m_dir.filePath(QStringLiteral("service.sqlite"));
    {
        // This store is destroyed at the end of the block, before the second one opens the file,
        // so the checks below see only what reached the disk.
        CServiceStore store;
        OpenSeeded(store, db);
        ASSERT_EQ(store.AddGroup(QStringLiteral("demo2"), QStringLiteral("42"), QStringLiteral("회사")),
                  StoreResult::Ok);
        ASSERT_EQ(store.UpdateFavorite(QStringLiteral("demo2"), QStringLiteral("demo1"), 3,
                                       QStringLiteral("별명"), QStringLiteral("42")),
                  StoreResult::Ok);
        ASSERT_EQ(store.RemoveFavorite(QStringLiteral("demo1"), QStringLiteral("demo2")), StoreResult::Ok);
        ASSERT_EQ(store.UpdateProfile(QStringLiteral("demo3"), QStringLiteral("셋"), QStringLiteral("555"),
                                      QStringLiteral("c@x")),
                  StoreResult::Ok);
        ASSERT_EQ(store.SetBlocked(QStringLiteral("demo3"), QStringLiteral("demo1"), false), StoreResult::Ok);
    }
    CServiceStore reopened;
    ASSERT_TRUE(reopened.Open(db));
    // No seed is loaded this time; the accounts can only come from the file.
    EXPECT_TRUE(reopened.HasAccounts());
    const QList<CFavoriteGroup> groups = reopened.Groups(QStringLiteral("demo2"));
    // Only the added group is returned. The default group "0" is not listed, though favourites
    // refer to it.
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].name, QStringLiteral("회사"));
    const auto fav = reopened.Favorite(QStringLiteral("demo2"), QStringLiteral("demo1"));
    ASSERT_TRUE(fav);
    EXPECT_EQ(fav->nickname, QStringLiteral("별명"));
    EXPECT_EQ(fav->groupId, QStringLiteral("42"));
    EXPECT_TRUE(reopened.Favorites(QStringLiteral("demo1")).isEmpty());
    EXPECT_EQ(reopened.Account(QStringLiteral("demo3"))->nickname, QStringLiteral("셋"));
    EXPECT_FALSE(reopened.IsBlocked(QStringLiteral("demo3"), QStringLiteral("demo1")));
}

TEST_F(StoreTest, MissingRowsAndDuplicatesAreReported)
{
    CServiceStore store;
    OpenSeeded(store, {});
    const QString a = QStringLiteral("demo1"), b = QStringLiteral("demo2"), nobody = QStringLiteral("nobody");
    // demo1 already has group 7 from the seed. The id decides, so a different name does not make
    // it a new group.
    EXPECT_EQ(store.AddGroup(a, QStringLiteral("7"), QStringLiteral("again")), StoreResult::Exists);
    EXPECT_EQ(store.RenameGroup(a, QStringLiteral("99"), QStringLiteral("x")), StoreResult::NotFound);
    EXPECT_EQ(store.RemoveGroup(a, QStringLiteral("99")), StoreResult::NotFound);
    // An update does not add a missing entry.
    EXPECT_EQ(store.UpdateFavorite(a, nobody, 3, {}, QStringLiteral("0")), StoreResult::NotFound);
    EXPECT_EQ(store.RemoveFavorite(a, nobody), StoreResult::NotFound);
    EXPECT_EQ(store.UpdateProfile(nobody, {}, {}, {}), StoreResult::NotFound);
    // Removing a group moves its members to the default group.
    EXPECT_EQ(store.RemoveGroup(a, QStringLiteral("7")), StoreResult::Ok);
    // demo2 was in group 7 by the seed and is still in the list after the group has gone.
    EXPECT_EQ(store.Favorite(a, b)->groupId, QStringLiteral("0"));
}

TEST_F(StoreTest, BlockingShowsInTheListAndSettlesAPendingRequest)
{
    CServiceStore store;
    OpenSeeded(store, {});
    const QString demo2 = QStringLiteral("demo2"), demo3 = QStringLiteral("demo3");
    // demo3 starts as pending in demo2's list. Blocking turns the flag to blocked, and unblocking
    // turns it to normal.
    ASSERT_EQ(store.SetBlocked(demo2, demo3, true), StoreResult::Ok);
    EXPECT_EQ(store.Favorite(demo2, demo3)->blockingFlag, uint32_t(kFavoriteBlocked));
    ASSERT_EQ(store.SetBlocked(demo2, demo3, false), StoreResult::Ok);
    // The add request was answered by the block: it does not come back as pending.
    EXPECT_EQ(store.Favorite(demo2, demo3)->blockingFlag, uint32_t(kFavoriteNormal));
}

TEST_F(StoreTest, SearchTakesTextLiterally)
{
    CServiceStore store;
    OpenSeeded(store, {});
    // An empty id or name sets no condition, and when both are given both must match: "demo" fits
    // all three accounts, but with "둘" only demo2 is left. Text is found anywhere in the field, as
    // "2" in demo2, and the id search ignores case.
    struct Case
    {
        QString id, name;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("DEMO"),
         {},
         {QStringLiteral("demo1"), QStringLiteral("demo2"), QStringLiteral("demo3")}},
        {QStringLiteral("2"), {}, {QStringLiteral("demo2")}},
        {{}, QStringLiteral("데모"), {QStringLiteral("demo1"), QStringLiteral("demo2")}},
        {{}, QStringLiteral("d_o"), {QStringLiteral("demo3")}}, // '_' is a letter, not a wildcard
        {{}, QStringLiteral("%"), {}},                          // '%' likewise
        {QStringLiteral("' OR 1=1 --"), {}, {}},                // quotes are data
        {QStringLiteral("demo"), QStringLiteral("둘"), {QStringLiteral("demo2")}},
    };
    for (const Case& c : cases) {
        QStringList ids;
        for (const CServiceAccount& a : store.Search(c.id, c.name, 50))
            ids.append(a.id);
        // The lists are compared in order, so the search has to return demo1, demo2, demo3 in that
        // sequence.
        EXPECT_EQ(ids, c.expected) << c.id.toStdString() << " / " << c.name.toStdString();
    }
    // With no conditions all three accounts match, and the limit cuts them to two.
    EXPECT_EQ(store.Search({}, {}, 2).size(), 2);
}

TEST_F(StoreTest, BadSeedLeavesTheStoreUnchanged)
{
    // Some faults come after a valid part: in "duplicate id" the first account is good, so a
    // loader that kept what it had read so far would leave one behind. The overlong id has 20
    // letters, one more than allowed.
    struct Case
    {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"not json", "{accounts: ["},
        {"empty id", R"({"accounts": [{"id": "", "password": "x"}]})"},
        {"id over 19 bytes", R"({"accounts": [{"id": "abcdefghijklmnopqrst", "password": "x"}]})"},
        {"duplicate id", R"({"accounts": [{"id": "a"}, {"id": "a"}]})"},
        {"favourite of an unknown account", R"({"accounts": [{"id": "a", "favorites": [{"id": "zz"}]}]})"},
        {"favourite of oneself", R"({"accounts": [{"id": "a", "favorites": [{"id": "a"}]}]})"},
        {"repeated group", R"({"accounts": [{"id": "a", "groups": [{"id": "1"}, {"id": "1"}]}]})"},
    };
    for (const Case& c : cases) {
        // A new store for each case, so that nothing left by one can affect the next.
        CServiceStore store;
        ASSERT_TRUE(store.Open({}));
        QString error;
        EXPECT_FALSE(CSeedFile::Load(Write("bad.json", c.text), store, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_FALSE(store.HasAccounts()) << c.name;
    }
}

} // namespace
