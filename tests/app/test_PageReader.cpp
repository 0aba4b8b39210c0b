#include "app/CPageReader.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QCoreApplication& App()
{
    // Static because QCoreApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Answers every request with the given bytes, cut into parts sent 20 ms apart.
class PageServer
{
public:
    explicit PageServer(QList<QByteArray> parts, bool close = true)
        : m_parts(std::move(parts)), m_close(close)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = m_server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                s->readAll();
                int delay = 0;
                for (const QByteArray& part : m_parts) {
                    QTimer::singleShot(delay, s, [s, part] { s->write(part); });
                    delay += 20;
                }
                if (m_close)
                    QTimer::singleShot(delay, s, [s] { s->disconnectFromHost(); });
            });
        });
    }
    QUrl Url() const
    {
        return QUrl(QString("http://127.0.0.1:%1/client_connection.html").arg(m_server.serverPort()));
    }

private:
    QTcpServer m_server;
    QList<QByteArray> m_parts;
    bool m_close;
};

QByteArray Response(const QByteArray& status, const QByteArray& body)
{
    return "HTTP/1.0 " + status +
           "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
           body;
}

TEST(PageReader, ReadsAPageSentInSeveralSegments)
{
    App();
    const QByteArray page = "VT.0.0.1.9#a.exe##127.0.0.1#19000";
    const QByteArray all = Response("200 OK", page);
    // The status line takes 17 bytes, so the cuts at 20 and 50 both fall inside header lines.
    PageServer server({all.left(20), all.mid(20, 30), all.mid(50)});
    const auto body = ReadPageStart(server.Url(), 1024, 5000);
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, page);
}

TEST(PageReader, ErrorStatusIsNoPage)
{
    App();
    for (const QByteArray& status : {QByteArray("404 Not Found"), QByteArray("500 Internal Server Error")}) {
        // The body is a good page, so only the status can cause the failure.
        PageServer server({Response(status, "VT.0.0.1.9##127.0.0.1#19000")});
        EXPECT_FALSE(ReadPageStart(server.Url(), 1024, 5000)) << status.toStdString();
    }
}

TEST(PageReader, StopsAtTheByteLimit)
{
    App();
    PageServer server({Response("200 OK", QByteArray(5000, 'V'))});
    const auto body = ReadPageStart(server.Url(), 1024, 5000);
    ASSERT_TRUE(body);
    // A longer page is cut to the limit and still counts as read.
    EXPECT_EQ(body->size(), 1024);
}

TEST(PageReader, SilentServerTimesOut)
{
    App();
    PageServer server({}, false);
    EXPECT_FALSE(ReadPageStart(server.Url(), 1024, 300));
}

TEST(PageReader, RefusedConnectIsNoPage)
{
    App();
    // Listening and closing again yields a port on which nothing answers.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_FALSE(ReadPageStart(QUrl(QString("http://127.0.0.1:%1/x").arg(port)), 1024, 2000));
}

} // namespace
