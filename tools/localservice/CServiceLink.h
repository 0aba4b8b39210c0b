#pragma once

#include "tools/localservice/CFrameAssembler.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

class QTcpSocket;

// One client connection of the PR or the CSS server: frames in, bytes out, and who the client is
// once it has logged in. Survives anything the client sends: a body over the cap, a client that
// stops reading, or silence beyond the idle time ends this link only. The link is deleted later
// (deleteLater) after Gone, never under a running handler.
class CServiceLink : public QObject
{
    Q_OBJECT
public:
    // Queued output above this ends the link: the client does not read.
    static constexpr qint64 kMaxQueuedBytes = 32 * 1024 * 1024;

    CServiceLink(QTcpSocket* socket, uint32_t maxBody, int idleMs, QObject* parent = nullptr);
    ~CServiceLink() override;

    void Send(const QByteArray& bytes);
    // Sends what is queued, then closes.
    void Close(const char* reason);
    // Closes at once, dropping what is queued.
    void Drop(const char* reason);
    bool IsOpen() const { return !m_gone && !m_closing; }
    // Silence longer than this ends the link (0: never); counts from now.
    void SetIdleTime(int ms);
    // The link ends this long from now unless SetIdleTime is called first (the log-in's time).
    void SetDeadline(int ms);
    // Whether the client has sent anything (read or waiting to be read).
    bool HasSpoken() const;
    // "ID@ip:port" for log lines.
    QString Peer() const;

    // Who the client is, after its log-in.
    bool loggedIn = false;
    QString id;
    QString company;
    uint32_t cliType = 1;
    uint32_t status = 2;
    uint32_t networkState = 0;
    uint32_t capability = 0;

signals:
    void FrameReceived(CServiceLink* link, const CFrame& frame);
    void Gone(CServiceLink* link);

private:
    void OnReadyRead();
    void OnGone();

    QTcpSocket* m_socket;
    CFrameAssembler m_frames;
    QTimer m_idle;
    QString m_address;
    bool m_closing = false;
    bool m_deadline = false; // the timer runs out regardless of what arrives
    bool m_spoke = false;
    bool m_gone = false;
};
