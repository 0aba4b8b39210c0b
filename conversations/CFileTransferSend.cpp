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

#include <algorithm>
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
    std::unique_lock lock(m_sendMutex);
    // Half the round trip of the chunk that was waited for spaces the chunks until the next one.
    const std::int64_t halfMs = (NowUs() - m_measureUs) / 2000;
    m_nPacingMs.store(static_cast<int>(std::clamp<std::int64_t>(halfMs, 0, kMaxPacingMs)));
    m_bMaySend = true;
    // Unpaced, the chunks read ahead go from here at once, and the next ones are read here while
    // their acknowledgement travels: the sending thread sleeps until the file is done.
    if (m_nPacingMs.load() == 0 && !m_bChunksBusy && m_chunks && m_chunks->Queued() > 0 && !m_bStop.load()) {
        bool ok = SendRun(lock, m_chunks->Queued());
        if (ok && m_chunks->Queued() == 0 && !m_chunks->Done())
            ok = FillChunks(lock);
        if (!ok) {
            lock.unlock();
            EndTransfer();
            return;
        }
        if (!m_chunks->Done() && !m_bStop.load())
            return;
    }
    lock.unlock();
    m_sendWake.notify_all();
}

bool CFileTransfer::FillChunks(std::unique_lock<std::mutex>& lock)
{
    // The chunks from n up to the next one whose acknowledgement is waited for.
    const std::uint32_t n = m_uiNextChunk;
    const std::size_t count =
        std::size_t{(ftframe::kAckEvery - n % ftframe::kAckEvery) % ftframe::kAckEvery} + 1;
    const int fd = m_sendFd;
    m_bChunksBusy = true;
    lock.unlock();
    const bool ok = m_chunks->Fill(fd, count);
    const int error = errno;
    lock.lock();
    m_bChunksBusy = false;
    if (!ok)
        WriteLog(this, "File transfer : key %u, read error %d", m_uiKey, error);
    return ok;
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

bool CFileTransfer::SendRun(std::unique_lock<std::mutex>& lock, std::size_t wanted)
{
    const std::uint32_t n = m_uiNextChunk;
    const std::size_t count = std::min(wanted, m_chunks->Queued());
    if ((n + count - 1) % ftframe::kAckEvery == 0) {
        m_bMaySend = false;
        m_measureUs = NowUs();
    }
    const CSendChunkQueue::Run run = m_chunks->Take(count, n);
    m_uiNextChunk = n + static_cast<std::uint32_t>(run.chunks);
    m_bChunksBusy = true;
    lock.unlock();
    const auto size = static_cast<int>(run.frames.size());
    const bool ok = !m_bStop.load() && m_socket->Send(run.frames.data(), run.frames.size()) == size;
    if (ok)
        m_uiBytesDone.fetch_add(run.dataBytes);
    lock.lock();
    m_bChunksBusy = false;
    return ok;
}

bool CFileTransfer::WaitMaySend(std::unique_lock<std::mutex>& lock)
{
    const auto ready = [this] {
        return m_bStop.load() ||
               (!m_bChunksBusy && ((m_bMaySend && m_chunks->Queued() > 0) || m_chunks->Queued() == 0));
    };
    while (!ready()) {
        // The socket's thread moves the time on with every chunk waited for that it sends itself.
        const std::int64_t left = m_measureUs + std::int64_t{m_nAckWaitMs} * 1000 - NowUs();
        if (left <= 0 && !m_bMaySend) {
            WriteLog(this, "File transfer : key %u, no acknowledgement in %d ms", m_uiKey, m_nAckWaitMs);
            return false;
        }
        m_sendWake.wait_for(lock, std::chrono::microseconds(std::clamp<std::int64_t>(left, 1000, 100000)));
    }
    return !m_bStop.load();
}

void CFileTransfer::Pace(std::int64_t& lastUs)
{
    const std::int64_t ms = m_nPacingMs.load();
    if (ms <= 0)
        return;
    // Each chunk is due one pacing delay after the one before was due, so a late wake-up is made up
    // by the next chunk instead of slowing every chunk after it; never by more than one chunk.
    const std::int64_t due = lastUs + ms * 1000;
    std::unique_lock lock(m_sendMutex);
    m_sendWake.wait_for(lock, std::chrono::microseconds(due - NowUs()), [this] { return m_bStop.load(); });
    lastUs = std::max(due, NowUs() - ms * 1000);
}

bool CFileTransfer::SendFile(const CSendFileInfo& file, bool first)
{
    const int fd = OpenForReading(file.m_strFullPath);
    if (fd < 0) {
        Post([this] { emit Failure(QStringLiteral("전송할 파일을 열 수 없습니다")); });
        return false;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_nPacingMs.store(1);
    if (first)
        NoteStart();
    std::unique_lock lock(m_sendMutex);
    if (!m_chunks)
        m_chunks = std::make_unique<CSendChunkQueue>();
    m_chunks->Reset();
    m_uiNextChunk = 0;
    m_sendFd = fd;
    bool ok = true;
    std::int64_t lastUs = 0;
    for (;;) {
        // An empty queue is refilled while the acknowledgement travels.
        if (m_chunks->Queued() == 0 && !m_chunks->Done() && !(ok = FillChunks(lock)))
            break;
        if (m_chunks->Done() || !(ok = WaitMaySend(lock)))
            break;
        if (m_chunks->Queued() == 0)
            continue; // the socket's thread sent them
        // A paced chunk goes alone; without pacing every chunk up to the next one that is waited
        // for goes in one send. The frames on the wire are the same.
        const bool paced = m_nPacingMs.load() > 0;
        if (paced) {
            lock.unlock();
            Pace(lastUs);
            lock.lock();
            if (!m_bMaySend || m_bChunksBusy || m_chunks->Queued() == 0)
                continue;
        } else {
            lastUs = NowUs();
        }
        if (!(ok = SendRun(lock, paced ? 1 : m_chunks->Queued())))
            break;
    }
    // Waits for chunks the socket's thread may still be sending or reading.
    while (m_bChunksBusy)
        m_sendWake.wait_for(lock, std::chrono::milliseconds(1));
    m_sendFd = -1;
    lock.unlock();
    ::close(fd);
    return ok && !m_bStop.load();
}
