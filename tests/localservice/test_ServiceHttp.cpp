// The service's web side over a real loopback socket, and its command line.
#include "CRawClient.h"
#include "CServiceProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One request per connection: the reply ends where the service closes the link, not where
// Content-Length says, which lets a shortened download be seen as it came. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value.
QByteArray Get(uint16_t port, const QByteArray& request)
{
    CRawClient c;
    EXPECT_TRUE(c.Connect(port));
    // Sent in two parts, as a slow client would.
    EXPECT_TRUE(c.Send(request.left(5)));
    EXPECT_TRUE(c.Send(request.mid(5)));
    return c.ReadAll();
}

// Needs a response with a blank line after its head; the 4 skips that line's own bytes.
QByteArray Body(const QByteArray& response)
{
    return response.mid(response.indexOf("\r\n\r\n") + 4);
}

TEST(ServiceHttp, PageNamesTheUpdateFilesAndThePrServer)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("upd"));
    QFile file(dir.filePath(QStringLiteral("upd/Talvora")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray program(100000, 'x');
    file.write(program);
    // The QFile lives until the test ends, so without this close the last bytes could still sit in
    // its buffer when the service reads the file.
    file.close();

    CServiceProcess service;
    ASSERT_TRUE(service.Start({QStringLiteral("--version"), QStringLiteral("2.0.0.7"),
                               QStringLiteral("--update-dir"), dir.filePath(QStringLiteral("upd"))}));
    const QByteArray page = Get(service.http, "GET /client_connection.html HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(page.startsWith("HTTP/1.0 200 OK\r\n")) << page.constData();
    // The fields are version, file names, an empty field that ends the list, host and port. The
    // port is the free one this run was given, so it comes from the process object.
    EXPECT_EQ(Body(page), "Version.2.0.0.7#Talvora##127.0.0.1#" + QByteArray::number(service.pr) + '#');

    const QByteArray download = Get(service.http, "GET /talvora/2.0.0.7/Talvora HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(download.contains("Content-Length: 100000\r\n"));
    EXPECT_EQ(Body(download), program);

    // upd/Talvora does exist on disk, so the 404 shows that a path with ".." is refused, not that
    // the file was not found.
    EXPECT_TRUE(
        Get(service.http, "GET /talvora/2.0.0.7/../upd/Talvora HTTP/1.0\r\n\r\n").startsWith("HTTP/1.0 404"));
    EXPECT_TRUE(Get(service.http, "garbage\r\n\r\n").startsWith("HTTP/1.0 400"));
    // A head that never ends is cut off, and the service goes on.
    // (The answer may be lost to the reset of a link closed with unread bytes; the link ends either way.)
    const QByteArray endless = Get(service.http, QByteArray(20000, 'A'));
    EXPECT_TRUE(endless.isEmpty() || endless.startsWith("HTTP/1.0 400")) << endless.left(40).constData();
    // A HEAD answer stops at the blank line, with no page after it.
    EXPECT_TRUE(Get(service.http, "HEAD /client_connection.html HTTP/1.0\r\n\r\n").endsWith("\r\n\r\n"));
    EXPECT_EQ(service.Stop(), 0);
}

TEST(ServiceHttp, TestFaultsCutOrWithholdNamedUpdateFiles)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("upd"));
    // Each file is closed at the end of its pass, so both are complete before the service starts.
    for (const char* name : {"cut.bin", "gone.bin"}) {
        QFile file(dir.filePath(QStringLiteral("upd/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1000, 'x'));
    }
    CServiceProcess service;
    ASSERT_TRUE(service.Start({"--version", "2.0.0.7", "--update-dir", dir.filePath("upd"), "--update-cut",
                               "cut.bin", "--update-missing", "gone.bin"}));
    const QByteArray page = Get(service.http, "GET /client_connection.html HTTP/1.0\r\n\r\n");
    // The withheld file is still listed on the page; only its download fails.
    EXPECT_TRUE(Body(page).startsWith("Version.2.0.0.7#cut.bin#gone.bin##")) << page.constData();
    // The whole length is announced, half of it sent.
    const QByteArray cut = Get(service.http, "GET /talvora/2.0.0.7/cut.bin HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(cut.contains("Content-Length: 1000\r\n"));
    // Half of the 1000 bytes announced.
    EXPECT_EQ(Body(cut), QByteArray(500, 'x'));
    EXPECT_TRUE(
        Get(service.http, "GET /talvora/2.0.0.7/gone.bin HTTP/1.0\r\n\r\n").startsWith("HTTP/1.0 404"));
    EXPECT_EQ(service.Stop(), 0);
}

TEST(ServiceHttp, CommandLineErrorsStopBeforeListening)
{
    struct Case
    {
        // In order: a version of three parts instead of four, an IPv6 host, an unknown option, and
        // a seed file that does not exist.
        QStringList arguments;
    } cases[] = {
        {{QStringLiteral("--version"), QStringLiteral("1.2.3")}},
        {{QStringLiteral("--host"), QStringLiteral("::1")}},
        {{QStringLiteral("--bogus")}},
        {{QStringLiteral("--data"), QStringLiteral("/nonexistent/seed.json")}},
    };
    for (const Case& c : cases) {
        CServiceProcess service;
        EXPECT_FALSE(service.Start(c.arguments)) << c.arguments.join(' ').toStdString();
        // An orderly stop gives 0, as the tests above expect, so a start that failed on its
        // arguments must give something else.
        EXPECT_NE(service.Stop(), 0);
    }
}

} // namespace
