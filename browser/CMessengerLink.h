#pragma once

#include "common/CEbsCopyDataInfo.h"

#include <QByteArray>
#include <QLocalSocket>
#include <QObject>
#include <QString>

// The browser's end of the link to the messenger that started it: a local socket to the messenger's
// server, carrying CEbsCopyDataInfo records both ways.
class CMessengerLink : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype kMaxMessengerText = 64 * 1024;

    explicit CMessengerLink(QObject* parent = nullptr);

    // Connects to the messenger named on the command line; 0 names none.
    void Open(long long messengerId);
    long long MessengerId() const { return m_hMessengerWnd; }

    // False, sending nothing, without a messenger. A record written before the connection is up goes out
    // once it is.
    bool SendToMessenger(const CEbsCopyDataInfo& record);
    // Waits (briefly) until what was sent has left: the program is about to end.
    void Flush();

    // Records are ignored from now on: the window is closing.
    void SetClosing() { m_bClosing = true; }

signals:
    // 'e' from the messenger: the session ended.
    void CloseRequested();
    // A whole text collected from 'f' fragments.
    void MessengerText(const QString& text);

private:
    void OnReadyRead();
    void OnCopyData(const CEbsCopyDataInfo& record);
    void AppendMessengerText(const QByteArray& text, bool last);

    long long m_hMessengerWnd = 0;
    QLocalSocket m_socket;
    QByteArray m_unsent;
    CEbsCopyDataReader m_reader;
    QByteArray m_strMessengerText;
    bool m_bClosing = false;
};
