/*
 * Checks the text page that announces a version, its files and a server address, and the HTTP
 * answers that deliver this page and the files. A small reader written from the page grammar
 * parses what the builder produces, so the two are tested against each other as well as against
 * literal pages. The HTTP tests call the responder directly with method, target and address,
 * without a socket, over a temporary update folder.
 */
#include "tools/localservice/CHttpResponder.h"
#include "tools/localservice/CVersionPage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What a client reads from the page, by the page grammar: "V", a lead without ".", ".",
// a.b.c.d "#", file names each closed by "#", a further "#", then ip "#" port.
struct ReadPage
{
    // Stays false on each early return, so callers check it before they trust the other fields.
    bool ok = false;
    QString version;
    QStringList files;
    QString ip;
    int port = 0;
};

ReadPage Read(const QByteArray& page)
{
    ReadPage r;
    const QByteArray text = page.left(1024);
    const qsizetype split = text.indexOf("##");
    if (!text.startsWith('V') || split < 0)
        return r;
    // Keeps the first "#" of the pair, since it closes the last name, or the version when there
    // are no names. The loop below counts on each name being closed.
    QByteArray version = text.left(split + 1);
    const QByteArray server = text.mid(split + 2);
    version = version.mid(version.indexOf('.') + 1);
    r.version = QString::fromLatin1(version.left(version.indexOf('#')));
    QByteArray names = version.mid(version.indexOf('#') + 1);
    while (names.contains('#')) {
        r.files.append(QString::fromLatin1(names.left(names.indexOf('#'))));
        names = names.mid(names.indexOf('#') + 1);
    }
    const QList<QByteArray> fields = server.split('#');
    // The "#" after the port yields an empty last field, so a whole page has three fields here; ip
    // and port are the two required.
    if (fields.size() < 2)
        return r;
    r.ip = QString::fromLatin1(fields[0]);
    r.port = fields[1].toInt();
    r.ok = true;
    return r;
}

TEST(VersionPage, PageReadsBackByTheGrammar)
{
    struct Case
    {
        QStringList files;
    } cases[] = {{{}}, {{QStringLiteral("Talvora")}}, {{QStringLiteral("a.exe"), QStringLiteral("b.dll")}}};
    for (const Case& c : cases) {
        const QByteArray page =
            CVersionPage::Build(QStringLiteral("1.0.2.5"), c.files, QStringLiteral("127.0.0.1"), 19000);
        const ReadPage r = Read(page);
        ASSERT_TRUE(r.ok) << page.constData();
        EXPECT_EQ(r.version, QStringLiteral("1.0.2.5"));
        EXPECT_EQ(r.files, c.files) << page.constData();
        EXPECT_EQ(r.ip, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(r.port, 19000);
    }
    EXPECT_EQ(CVersionPage::Build(QStringLiteral("0.0.1.10"),
                                  {QStringLiteral("a.exe"), QStringLiteral("b.dll")},
                                  QStringLiteral("10.0.0.1"), 11000),
              QByteArray("Version.0.0.1.10#a.exe#b.dll##10.0.0.1#11000#"));
}

TEST(VersionPage, NamesThatDoNotFitIn1024BytesAreLeftOff)
{
    QStringList files;
    // Zero padding makes each name 19 characters, 20 bytes with its "#". A hundred need 2000
    // bytes; beside the 29 bytes of version and server, at most 49 fit in 1024.
    for (int i = 0; i < 100; ++i)
        files.append(QStringLiteral("file-number-%1.bin").arg(i, 3, 10, QLatin1Char('0')));
    const QByteArray page =
        CVersionPage::Build(QStringLiteral("1.2.3.4"), files, QStringLiteral("127.0.0.1"), 1);
    EXPECT_LE(page.size(), CVersionPage::kMaxPageBytes);
    const ReadPage r = Read(page);
    ASSERT_TRUE(r.ok);
    EXPECT_GT(r.files.size(), 10);
    EXPECT_LT(r.files.size(), 100);
    // The names kept must be the first ones in their given order, and the port after them must
    // still be readable.
    EXPECT_EQ(r.files, files.mid(0, r.files.size()));
    EXPECT_EQ(r.port, 1);
}

TEST(VersionPage, VersionsAndNames)
{
    // A version has exactly four numbers up to 65535. A name may hold dots but not be "." or "..",
    // and "#" is refused because it separates fields on the page.
    struct Case
    {
        const char* text;
        bool version;
        bool name;
    } cases[] = {
        {"1.0.0.1", true, true},  {"65535.0.0.0", true, true}, {"65536.0.0.0", false, true},
        {"1.0.0", false, true},   {"1.0.0.1.2", false, true},  {"a.b.c.d", false, true},
        {"..", false, false},     {".", false, false},         {"../x", false, false},
        {"a b", false, false},    {"x#y", false, false},       {"", false, false},
        {"Talvora", false, true}, {"lib_x-1.so", false, true}, {"a\\b", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CVersionPage::IsValidVersion(QString::fromLatin1(c.text)), c.version) << c.text;
        EXPECT_EQ(CVersionPage::IsSafeFileName(QString::fromLatin1(c.text)), c.name) << c.text;
    }
}

class HttpAnswerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("updates")));
        m_updates = m_dir.filePath(QStringLiteral("updates"));
        Write(m_updates + QStringLiteral("/Talvora"), "new build");
        // This file does exist in the folder, yet the expected page lists Talvora alone.
        Write(m_updates + QStringLiteral("/bad name"), "x");
        // Placed one level above the update folder, so "../secret" points at a real file and a 404
        // is not just a missing one.
        Write(m_dir.filePath(QStringLiteral("secret")), "outside");
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir m_dir;
    QString m_updates;
};

TEST_F(HttpAnswerTest, PageAndFilesAndNothingElse)
{
    const CHttpResponder http({QStringLiteral("1.0.0.2"), m_updates, 11000});
    const auto page = http.Answer("GET", "/client_connection.html", QStringLiteral("127.0.0.1"));
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, QByteArray("Version.1.0.0.2#Talvora##127.0.0.1#11000#"));
    // A query string does not change which page is found.
    EXPECT_EQ(http.Answer("GET", "/client_connection.html?nocache=1", {}).status, 200);

    const auto file = http.Answer("GET", "/talvora/1.0.0.2/Talvora", {});
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body, QByteArray("new build"));

    // Unsupported methods give 501 even for targets that GET would serve; the GET rows all end in
    // 404.
    struct Case
    {
        const char* method;
        const char* target;
        int status;
    } cases[] = {
        {"GET", "/talvora/1.0.0.1/Talvora", 404}, // another version
        {"GET", "/talvora/1.0.0.2/..%2Fsecret", 404},
        {"GET", "/talvora/1.0.0.2/../secret", 404},
        {"GET", "/talvora/1.0.0.2/bad%20name", 404},
        {"GET", "/talvora/1.0.0.2/missing", 404},
        {"GET", "/talvora/1.0.0.2/", 404},
        {"GET", "/secret", 404},
        {"GET", "/", 404},
        {"POST", "/client_connection.html", 501},
        {"DELETE", "/talvora/1.0.0.2/Talvora", 501},
    };
    for (const Case& c : cases)
        EXPECT_EQ(http.Answer(c.method, c.target, {}).status, c.status) << c.method << " " << c.target;
}

TEST_F(HttpAnswerTest, NoUpdateFolderMeansNoFiles)
{
    const CHttpResponder http({QStringLiteral("1.0.0.2"), QString(), 11000});
    // With no names, "##" directly follows the version.
    EXPECT_EQ(http.Answer("GET", "/client_connection.html", QStringLiteral("127.0.0.1")).body,
              QByteArray("Version.1.0.0.2##127.0.0.1#11000#"));
    EXPECT_EQ(http.Answer("GET", "/talvora/1.0.0.2/Talvora", {}).status, 404);
}

} // namespace
