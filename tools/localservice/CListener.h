#pragma once

#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>

class QTcpSocket;

// A listening TCP socket that hands each accepted connection over as a QTcpSocket. It accepts on
// its own so that it can survive running out of descriptors: when accept fails for want of one
// (EMFILE, ENFILE), a descriptor kept in reserve is given up for a moment to take the waiting
// connection and close it at once, and listening pauses briefly if that does not help; the event
// loop never spins on a connection it cannot take.
class CListener : public QObject
{
    Q_OBJECT
public:
    // How long listening pauses when even the reserve descriptor cannot take a connection.
    static constexpr int kPauseMs = 100;
    static constexpr int kBatch = 32;

    explicit CListener(QObject* parent = nullptr);
    ~CListener() override;

    bool Listen(const QHostAddress& host, uint16_t port);
    uint16_t Port() const { return m_port; }
    QString ErrorString() const { return m_error; }
    // Connections turned away for want of descriptors since the start.
    int Refused() const { return m_refused; }

signals:
    // A new connection; the receiver takes ownership of the socket (it has no parent).
    void Accepted(QTcpSocket* socket);

private:
    void OnReadable();
    bool ShedOne();
    void Pause();

    int m_fd = -1;
    int m_reserve = -1;
    uint16_t m_port = 0;
    QString m_error;
    int m_refused = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_resume;
};
