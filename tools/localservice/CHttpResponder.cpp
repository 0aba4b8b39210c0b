#include "tools/localservice/CHttpResponder.h"

#include "tools/localservice/CConnectionGate.h"

#include "tools/localservice/CVersionPage.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr qsizetype kMaxRequestBytes = 8192;
constexpr int kRequestTimeoutMs = 15000;

QByteArray StatusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    default:
        return "Not Implemented";
    }
}

CHttpResponder::Reply Error(int status)
{
    return {status, "text/plain", StatusText(status) + '\n'};
}

// The dotted IPv4 text the client reached us on: the PR server listens there too.
QString LocalIPv4(const QTcpSocket* socket)
{
    bool ok = false;
    const quint32 v4 = socket->localAddress().toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : QStringLiteral("127.0.0.1");
}

} // namespace

CHttpResponder::CHttpResponder(const Config& config, QObject* parent) : QObject(parent), m_config(config)
{
    connect(&m_server, &CListener::Accepted, this, &CHttpResponder::OnNewConnection);
}

bool CHttpResponder::Listen(const QHostAddress& host, uint16_t port)
{
    return m_server.Listen(host, port);
}

CHttpResponder::Reply CHttpResponder::Answer(const QByteArray& method, const QByteArray& target,
                                             const QString& prHost) const
{
    if (method != "GET" && method != "HEAD")
        return Error(501);
    const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    if (path == "/client_connection.html") {
        const QStringList files = CVersionPage::UpdateFiles(m_config.updateDir);
        return {200, "text/html", CVersionPage::Build(m_config.version, files, prHost, m_config.prPort)};
    }
    const QList<QByteArray> parts = path.split('/');
    // "", "talvora", version, file
    if (parts.size() != 4 || !parts[0].isEmpty() || parts[1] != "talvora" ||
        QString::fromLatin1(parts[2]) != m_config.version || m_config.updateDir.isEmpty())
        return Error(404);
    const QString name = QString::fromLatin1(parts[3]);
    if (!CVersionPage::IsSafeFileName(name) ||
        !CVersionPage::UpdateFiles(m_config.updateDir).contains(name) || m_missingFiles.contains(name))
        return Error(404);
    QFile file(QDir(m_config.updateDir).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return Error(404);
    Reply reply{200, "application/octet-stream", file.readAll()};
    if (m_cutFiles.contains(name))
        reply.cutAt = reply.body.size() / 2;
    return reply;
}

void CHttpResponder::OnNewConnection(QTcpSocket* socket)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kRequestTimeoutMs, socket, [socket] {
        if (!socket->property("answered").toBool())
            socket->abort();
    });
    if (m_gate)
        m_gate->Admit(
            Port(), socket,
            [socket] {
                socket->abort();
                socket->deleteLater();
            },
            [socket] {
                return !socket->property("request").isNull() || CConnectionGate::HasPendingInput(*socket);
            });
}

void CHttpResponder::OnReadyRead(QTcpSocket* socket)
{
    // Whatever arrives after the answer is read and thrown away, so a second request on the
    // connection gets no reply.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    // Heads ended by bare newlines are accepted too; end stays -1 while neither form of blank line
    // has arrived.
    const qsizetype end =
        request.indexOf("\r\n\r\n") >= 0 ? request.indexOf("\r\n\r\n") : request.indexOf("\n\n");
    if (end < 0) {
        // An unfinished head of exactly 8192 bytes still waits for more; one of 8193 gets a 400.
        if (request.size() > kMaxRequestBytes) {
            qWarning("http: request head over %lld bytes from %s, dropped",
                     static_cast<long long>(kMaxRequestBytes), qPrintable(socket->peerAddress().toString()));
            Send(socket, Error(400), true);
        } else {
            socket->setProperty("request", request);
        }
        return;
    }
    const QByteArray line = request.left(request.indexOf('\n')).trimmed();
    const QList<QByteArray> words = line.split(' ');
    // The split is on single spaces, so a doubled space adds an empty word and the request is
    // refused.
    if (words.size() != 3 || !words[2].startsWith("HTTP/")) {
        qWarning("http: malformed request line from %s", qPrintable(socket->peerAddress().toString()));
        Send(socket, Error(400), true);
        return;
    }
    const Reply reply = Answer(words[0], words[1], LocalIPv4(socket));
    qInfo("http: %s %s -> %d", words[0].constData(), words[1].left(200).constData(), reply.status);
    Send(socket, reply, words[0] != "HEAD");
}

void CHttpResponder::Send(QTcpSocket* socket, const Reply& reply, bool withBody)
{
    if (m_gate)
        m_gate->Release(socket);
    socket->setProperty("answered", true);
    socket->setProperty("request", QVariant());
    QByteArray head = "HTTP/1.0 " + QByteArray::number(reply.status) + ' ' + StatusText(reply.status) +
                      "\r\nContent-Type: " + reply.contentType +
                      "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                      "\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
    socket->write(head);
    if (withBody)
        socket->write(reply.cutAt < 0 ? reply.body : reply.body.left(reply.cutAt));
    socket->disconnectFromHost();
}
