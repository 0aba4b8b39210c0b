#include "browser/CMessengerLink.h"

#include "common/Cp949.h"

CMessengerLink::CMessengerLink(QObject* parent) : QObject(parent)
{
    connect(&m_socket, &QLocalSocket::readyRead, this, &CMessengerLink::OnReadyRead);
    connect(&m_socket, &QLocalSocket::connected, this, [this] {
        if (!m_unsent.isEmpty())
            m_socket.write(m_unsent);
        m_unsent.clear();
        m_socket.flush();
    });
}

void CMessengerLink::Open(long long messengerId)
{
    m_hMessengerWnd = messengerId;
    if (messengerId != 0)
        m_socket.connectToServer(EbsMessengerServerName(messengerId));
}

bool CMessengerLink::SendToMessenger(const CEbsCopyDataInfo& record)
{
    if (m_hMessengerWnd == 0)
        return false;
    const std::string bytes = record.Encode();
    const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (m_socket.state() == QLocalSocket::ConnectedState) {
        m_socket.write(data);
        m_socket.flush();
    } else {
        m_unsent.append(data);
    }
    return true;
}

void CMessengerLink::Flush()
{
    if (m_socket.state() == QLocalSocket::ConnectingState)
        m_socket.waitForConnected(500);
    if (m_socket.state() == QLocalSocket::ConnectedState && m_socket.bytesToWrite() > 0)
        m_socket.waitForBytesWritten(500);
}

void CMessengerLink::OnReadyRead()
{
    const QByteArray bytes = m_socket.readAll();
    m_reader.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    while (auto record = m_reader.Next()) {
        if (m_bClosing)
            return;
        OnCopyData(*record);
    }
}

void CMessengerLink::OnCopyData(const CEbsCopyDataInfo& record)
{
    switch (record.command) {
    case CEbsCopyDataInfo::kEnd:
        emit CloseRequested();
        break;
    case CEbsCopyDataInfo::kFragment: {
        const QByteArray payload(record.payload.data(), static_cast<qsizetype>(record.payload.size()));
        const qsizetype nul = payload.indexOf('\0');
        AppendMessengerText(nul < 0 ? payload : payload.left(nul), record.flag == 0);
        break;
    }
    default:
        break;
    }
}

// A completed text is handed on and the collection starts afresh, so it cannot grow without bound.
void CMessengerLink::AppendMessengerText(const QByteArray& text, bool last)
{
    if (m_strMessengerText.size() + text.size() > kMaxMessengerText)
        m_strMessengerText.clear(); // a text that never ends is dropped, not kept growing
    m_strMessengerText.append(text);
    if (!last)
        return;
    const QString whole = cp949::ToQString(std::string_view(
        m_strMessengerText.constData(), static_cast<std::size_t>(m_strMessengerText.size())));
    m_strMessengerText.clear();
    emit MessengerText(whole);
}
