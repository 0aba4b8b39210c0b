// The receiving end of a transfer: file headers, received names, writing and acknowledging chunks.
#include "conversations/CFileTransfer.h"

#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "conversations/CFileTransferFrame.h"
#include "conversations/CFileTransferSocket.h"
#include "conversations/CFileTransferWriter.h"
#include "conversations/FileTransferTexts.h"
#include "conversations/ReceivedFileName.h"

#include <QFile>

#include <cerrno>

#include <unistd.h>

bool CFileTransfer::OnFileHeader(std::span<const std::uint8_t> body)
{
    ftframe::FileHeader header;
    if (!ftframe::DecodeFileHeader(body, header))
        return false;
    // The name is cut at separators only after decoding: a CP949 trail byte can be a backslash.
    const QString name = receivedname::SafeBaseName(cp949::ToQString(header.nameCp949));
    if (name.isEmpty()) {
        WriteLog(this, "File transfer : key %u, received file name refused", m_uiKey);
        return false;
    }
    {
        std::lock_guard lock(m_fileMutex);
        if (m_receiveFd >= 0) {
            QString previous;
            std::uint32_t bytes = 0;
            {
                std::lock_guard nameLock(m_nameMutex);
                previous = m_strCurrentName;
                bytes = m_uiCurrentBytes;
            }
            const QString text = fttext::ReceivedText(previous, bytes);
            Post([this, text] { emit FileDone(false, text); });
        }
    }
    {
        std::lock_guard lock(m_nameMutex);
        m_strCurrentName = name;
        m_uiCurrentBytes = 0;
    }
    m_uiTotal.store(header.totalSize);
    Post([this, name, size = header.totalSize] { emit FileShown(name, QString::number(size)); });
    return OpenReceiveFile(name);
}

bool CFileTransfer::OpenReceiveFile(const QString& name)
{
    QString failure;
    {
        std::lock_guard lock(m_fileMutex);
        if (!FlushReceivedLocked())
            return false;
        if (m_receiveFd >= 0)
            ::close(m_receiveFd);
        m_receiveFd = -1;
        if (!m_writer)
            m_writer = std::make_unique<CFileTransferWriter>([this](int error) { OnWriteFailed(error); });
        const receivedname::CreatedFile file = receivedname::CreateUnique(m_strReceiveFolder, name);
        if (file.fd < 0) {
            failure = fttext::FileBoxText(QStringLiteral("파일을 저장할 수 없습니다"), file.path);
        } else {
            m_receiveFd = file.fd;
            m_strReceivePath = file.path;
            m_receivedPaths.push_back(file.path);
            m_writer->SetFile(file.fd);
        }
    }
    if (failure.isEmpty()) {
        const auto ready = ftframe::ReadyFrame();
        if (m_socket->Send(ready.data(), ready.size()) == static_cast<int>(ready.size()))
            return true;
        failure = QStringLiteral("파일 저장 에러입니다");
    }
    Post([this, failure] { emit Failure(failure); });
    return false;
}

bool CFileTransfer::OnDataAhead(std::uint32_t value)
{
    if (m_nMode != kReceiving)
        return false;
    {
        std::lock_guard lock(m_fileMutex);
        if (m_receiveFd < 0)
            return false;
    }
    // Acknowledged as soon as it is in, before the chunks ahead of it are copied: the sender's next
    // chunks travel meanwhile.
    if (value % ftframe::kAckEvery == 0) {
        const auto ack = ftframe::EmptyFrame(ftframe::kAck, value);
        if (m_socket->Send(ack.data(), ack.size()) != static_cast<int>(ack.size()))
            return false;
    }
    ++m_nFramesAhead;
    return true;
}

bool CFileTransfer::WriteReceived(std::uint32_t value, std::span<const std::uint8_t> body)
{
    {
        std::lock_guard lock(m_fileMutex);
        // A chunk before any file header has nowhere to go.
        if (m_receiveFd < 0)
            return false;
        if (value == 0 && m_uiBytesDone.load() == 0)
            NoteStart();
    }
    // The acknowledgement goes before the bytes are even copied, so the sender's next chunks travel
    // meanwhile (unless it went when the frame was seen ahead); a write that fails still ends the
    // transfer as cancelled.
    const bool acknowledged = m_nFramesAhead > 0;
    if (acknowledged)
        --m_nFramesAhead;
    if (value % ftframe::kAckEvery == 0 && !acknowledged) {
        const auto ack = ftframe::EmptyFrame(ftframe::kAck, value);
        if (m_socket->Send(ack.data(), ack.size()) != static_cast<int>(ack.size()))
            return false;
    }
    {
        std::lock_guard lock(m_fileMutex);
        if (m_receiveFd < 0 || !m_writer->Append(body))
            return false;
    }
    {
        std::lock_guard nameLock(m_nameMutex);
        m_uiCurrentBytes += static_cast<std::uint32_t>(body.size());
    }
    m_uiBytesDone.fetch_add(body.size());
    return true;
}

bool CFileTransfer::FlushReceived()
{
    std::lock_guard lock(m_fileMutex);
    return FlushReceivedLocked();
}

bool CFileTransfer::FlushReceivedLocked()
{
    return !m_writer || m_writer->Flush();
}

void CFileTransfer::OnWriteFailed(int error)
{
    WriteLog(this, "File transfer : key %u, write failed (%d)", m_uiKey, error);
    QString path;
    {
        std::lock_guard lock(m_fileMutex);
        path = m_strReceivePath;
    }
    const QString text = fttext::FileBoxText(QStringLiteral("파일을 저장할 수 없습니다"), path);
    Post([this, text] { emit Failure(text); });
    m_socket->EndReceiving();
}

void CFileTransfer::CloseReceiveFile(bool keep)
{
    std::lock_guard lock(m_fileMutex);
    if (m_writer)
        m_writer->Discard();
    if (m_receiveFd < 0)
        return;
    ::close(m_receiveFd);
    m_receiveFd = -1;
    // A file cut short is never left looking like a received one.
    if (!keep) {
        QFile::remove(m_strReceivePath);
        m_receivedPaths.pop_back();
    }
}
