#pragma once

#include "tools/localservice/CListener.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

class CConnectionGate;
class QTcpSocket;

// A small HTTP/1.0 responder: the connection page and the update files under
// "/talvora/<version>/<file>". One request per connection; the answer closes it.
class CHttpResponder : public QObject
{
    Q_OBJECT
public:
    struct Config
    {
        QString version;   // newest client version a.b.c.d
        QString updateDir; // folder of the update files; empty = none
        uint16_t prPort = 0;
    };

    explicit CHttpResponder(const Config& config, QObject* parent = nullptr);

    bool Listen(const QHostAddress& host, uint16_t port);
    uint16_t Port() const { return m_server.Port(); }
    QString ErrorString() const { return m_server.ErrorString(); }
    // Connections count there until answered; not owned, outlives this responder.
    void SetGate(CConnectionGate* gate) { m_gate = gate; }
    void SetPrPort(uint16_t port) { m_config.prPort = port; }
    // Test faults: update files answered with 404 although the page names them, and update files whose
    // answer announces the whole length but is cut off after half of it.
    void SetTestFaults(const QStringList& missingFiles, const QStringList& cutFiles)
    {
        m_missingFiles = missingFiles;
        m_cutFiles = cutFiles;
    }

    struct Reply
    {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        qsizetype cutAt = -1; // send only this many bytes of the body, then close; -1: all of it
    };
    // The answer to one request line's method and target (also used by the tests).
    Reply Answer(const QByteArray& method, const QByteArray& target, const QString& prHost) const;

private:
    void OnNewConnection(QTcpSocket* socket);
    void OnReadyRead(QTcpSocket* socket);
    void Send(QTcpSocket* socket, const Reply& reply, bool withBody);

    Config m_config;
    QStringList m_missingFiles;
    QStringList m_cutFiles;
    CListener m_server;
    CConnectionGate* m_gate = nullptr;
};
