// The sending end of a transfer: file headers, the sending thread, acknowledgements and pacing.
#include "conversations/CFileTransfer.h"

#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "conversations/CFileTransferFrame.h"
#include "conversations/CFileTransferSocket.h"
#include "conversations/CSendChunkQueue.h"
#include "conversations/FileTransferTexts.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenForReading(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

bool CFileTransfer::AddFiles(const std::vector<CSendFileInfo>& files)
{
    std::uint64_t total = m_uiTotal.load();
    std::vector<CSendFileInfo> added;
    for (CSendFileInfo file : files) {
        const QFileInfo info(file.m_strFullPath);
        if (!info.isFile() || !info.isReadable())
            return false;
        total += static_cast<std::uint64_t>(info.size());
        if (total > UINT32_MAX)
            return false;
        file.m_dwSize = static_cast<std::uint32_t>(info.size());
        if (file.m_strFileName.isEmpty())
            file.m_strFileName = info.fileName();
        added.push_back(std::move(file));
    }
    if (added.empty())
        return false;
    if (m_files.empty()) {
        std::lock_guard lock(m_nameMutex);
        m_strCurrentName = added.front().m_strFileName;
    }
    m_files.insert(m_files.end(), added.begin(), added.end());
    m_uiTotal.store(static_cast<std::uint32_t>(total));
    m_nFileCount.store(static_cast<int>(m_files.size()));
    return true;
}

void CFileTransfer::SendNextFile()
{
    const int index = m_nNextIndex.load();
    if (m_bStop.load())
        return;
    if (index >= static_cast<int>(m_files.size())) {
        m_bAllSent.store(true);
        EndTransfer();
        return;
    }
    if (index > 0) {
        const CSendFileInfo& done = m_files[static_cast<std::size_t>(index - 1)];
        const QString text = fttext::SentText(done.m_strFileName, m_uiCurrentBytes);
        Post([this, text] { emit FileDone(false, text); });
    }
    const CSendFileInfo& file = m_files[static_cast<std::size_t>(index)];
    struct stat status
    {
    };
    const int fd = OpenForReading(file.m_strFullPath);
    const bool opened = fd >= 0 && ::fstat(fd, &status) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!opened) {
        const QString text = fttext::FileBoxText(QStringLiteral("파일 열기 실패"), file.m_strFullPath);
        Post([this, text] { emit Failure(text); });
        EndTransfer();
        return;
    }
    {
        std::lock_guard lock(m_nameMutex);
        m_strCurrentName = file.m_strFileName;
        m_uiCurrentBytes = static_cast<std::uint32_t>(status.st_size);
    }
    if (!SendFileHeader(file)) {
        EndTransfer();
        return;
    }
    m_nNextIndex.store(index + 1);
    Post([this, name = file.m_strFileName] { emit FileShown(name, QString()); });
}

bool CFileTransfer::SendFileHeader(const CSendFileInfo& file)
{
    {
        std::lock_guard lock(m_sendMutex);
        m_bMaySend = true;
        m_nPacingMs.store(0);
        m_bReady = false;
        m_bHeaderSent = true;
    }
    const auto frame = ftframe::FileHeaderFrame(cp949::FromQString(file.m_strFileName), m_uiTotal.load());
    return m_socket->Send(frame.data(), frame.size()) == static_cast<int>(frame.size());
}

void CFileTransfer::OnReady()
{
    {
        std::lock_guard lock(m_sendMutex);
        if (!m_bHeaderSent)
            return;
        m_bHeaderSent = false;
        m_bReady = true;
    }
    m_sendWake.notify_all();
}

void CFileTransfer::OnAck(std::uint32_t value)
{
    if (value % ftframe::kAckEvery != 0)
        return;
    {
        std::lock_guard lock(m_sendMutex);
        // Half the round trip of the chunk that was waited for spaces the chunks until the next one.
        m_nPacingMs.store(
            static_cast<int>(std::min<std::int64_t>(kMaxPacingMs, (NowMs() - m_measureMs) / 2)));
        m_bMaySend = true;
    }
    m_sendWake.notify_all();
}

void CFileTransfer::SendFileThread()
{
    for (;;) {
        {
            std::unique_lock lock(m_sendMutex);
            m_sendWake.wait(lock, [this] { return m_bReady || m_bStop.load(); });
            if (m_bStop.load())
                return;
            m_bReady = false;
        }
        const int index = m_nNextIndex.load() - 1;
        if (!SendFile(m_files[static_cast<std::size_t>(index)], index == 0)) {
            EndTransfer();
            return;
        }
        SendNextFile();
    }
}

bool CFileTransfer::WaitMaySend()
{
    std::unique_lock lock(m_sendMutex);
    const bool woken = m_sendWake.wait_for(lock, std::chrono::milliseconds(m_nAckWaitMs),
                                           [this] { return m_bMaySend || m_bStop.load(); });
    if (!woken)
        WriteLog(this, "File transfer : key %u, no acknowledgement in %d ms", m_uiKey, m_nAckWaitMs);
    return woken && !m_bStop.load();
}

void CFileTransfer::Pace()
{
    const int ms = m_nPacingMs.load();
    if (ms <= 0)
        return;
    std::unique_lock lock(m_sendMutex);
    m_sendWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_bStop.load(); });
}

bool CFileTransfer::SendFile(const CSendFileInfo& file, bool first)
{
    const int fd = OpenForReading(file.m_strFullPath);
    if (fd < 0) {
        Post([this] { emit Failure(QStringLiteral("전송할 파일을 열 수 없습니다")); });
        return false;
    }
    m_nPacingMs.store(1);
    if (first)
        NoteStart();
    // The chunks from n up to the next one whose acknowledgement is waited for.
    const auto untilWait = [](std::uint32_t n) {
        return std::size_t{(ftframe::kAckEvery - n % ftframe::kAckEvery) % ftframe::kAckEvery} + 1;
    };
    CSendChunkQueue queue;
    bool ok = queue.Fill(fd, untilWait(0));
    for (std::uint32_t n = 0; ok && !queue.Done();) {
        if (!WaitMaySend()) {
            ok = false;
            break;
        }
        // A paced chunk goes alone; without pacing every chunk up to the next one that is waited
        // for goes in one send. The frames on the wire are the same.
        const std::size_t wanted = m_nPacingMs.load() > 0 ? 1 : untilWait(n);
        const std::size_t count = std::min(wanted, queue.Queued());
        if ((n + count - 1) % ftframe::kAckEvery == 0) {
            std::lock_guard lock(m_sendMutex);
            m_bMaySend = false;
            m_measureMs = NowMs();
        }
        const CSendChunkQueue::Run run = queue.Take(count, n);
        n += static_cast<std::uint32_t>(run.chunks);
        const auto size = static_cast<int>(run.frames.size());
        ok = !m_bStop.load() && m_socket->Send(run.frames.data(), run.frames.size()) == size;
        if (ok)
            m_uiBytesDone.fetch_add(run.dataBytes);
        // The next chunks are read while the acknowledgement is on its way.
        if (ok && !queue.Fill(fd, untilWait(n))) {
            WriteLog(this, "File transfer : key %u, read error %d", m_uiKey, errno);
            ok = false;
        }
        Pace();
    }
    ::close(fd);
    return ok && !m_bStop.load();
}
