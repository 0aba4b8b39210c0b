/*
 * Helpers for testing file transfers from both sides: what an end reports to its host, and what it
 * puts on the wire. RecordingHost appends each report to one ordered list, and Record feeds that
 * list from a bare CFileTransfer without a window. RawPeer plays the other end with blocking
 * sockets and runs no Qt events while it waits. WaitUntil does run them, so a test alternates
 * between the two: it exchanges frames through the peer, then waits for the records to show the
 * outcome. The file helpers make repeatable contents and compare them after the transfer.
 */
#pragma once

#include "conversations/CFileTransfer.h"
#include "conversations/CFileTransferFrame.h"
#include "conversations/IFileTransferHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fttest {

// Processes events until pred holds or the generous bound passes.
inline bool WaitUntil(const std::function<bool()>& pred, int boundMs = 60000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    // The condition is tested before the clock, so one that already holds succeeds whatever the
    // bound.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns at once when nothing is pending; the short sleep keeps the loop
        // from using a whole core.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Writes size bytes of a seeded pseudo-random pattern.
inline QString MakeFile(const QString& folder, const QString& name, std::uint64_t size, std::uint32_t seed)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    // An existing file of that name is emptied by the open. Failure gives a null string.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    std::mt19937_64 random(seed);
    // 131072 words of 8 bytes, so the file is written in blocks of 1 MiB.
    std::vector<std::uint64_t> block(1 << 17);
    std::uint64_t left = size;
    while (left > 0) {
        for (auto& word : block)
            word = random();
        // Cuts the last block to what is left: for 200000 bytes the loop runs once and writes only
        // the start of the block. A size of 0 skips the loop and leaves an empty file.
        const auto n =
            static_cast<qint64>(std::min<std::uint64_t>(left, block.size() * sizeof(std::uint64_t)));
        file.write(reinterpret_cast<const char*>(block.data()), n);
        left -= static_cast<std::uint64_t>(n);
    }
    return path;
}

// A file that cannot be opened counts as different. Sizes are compared first, so the loop can
// follow the end of the first file alone without missing extra bytes in the second.
inline bool SameContents(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    }
    return true;
}

// What a transfer told its host, in order.
struct HostRecord
{
    enum Kind
    {
        Accepted,
        Done,
        ReceiveDone,
        Cancel,
        Close,
        // Comes only from Record; the host's overrides below do not produce it.
        Failure
    };
    Kind kind;
    std::uint32_t key = 0;
    bool flag = false; // accepted ok, done whole, cancel while sending
    // Set for Accepted, 0 in the other kinds.
    int port = 0;
    QString text;
};

// Keeps reports in the order of the calls. The list has no lock, so reports and checks belong on
// the same thread.
class RecordingHost : public IFileTransferHost
{
public:
    void OnFileTransferAccepted(std::uint32_t key, bool ok, std::uint16_t port) override
    {
        records.push_back({HostRecord::Accepted, key, ok, port, {}});
    }
    void OnFileTransferDone(std::uint32_t key, bool whole, const QString& text) override
    {
        records.push_back({HostRecord::Done, key, whole, 0, text});
    }
    void OnFileReceiveDone(std::uint32_t key, const QString& text) override
    {
        records.push_back({HostRecord::ReceiveDone, key, false, 0, text});
    }
    void OnFileTransferCancel(std::uint32_t key, bool sending, const QString& text) override
    {
        records.push_back({HostRecord::Cancel, key, sending, 0, text});
    }
    void OnFileTransferClose(std::uint32_t key) override
    {
        records.push_back({HostRecord::Close, key, false, 0, {}});
        // The record is added first, so a callback that deletes the window finds Close already
        // noted. The key is passed by value and does not depend on that window.
        if (onClose)
            onClose(key);
    }

    bool Has(HostRecord::Kind kind) const { return Count(kind) > 0; }
    int Count(HostRecord::Kind kind) const
    {
        int n = 0;
        for (const HostRecord& r : records)
            n += r.kind == kind;
        return n;
    }
    const HostRecord* First(HostRecord::Kind kind) const
    {
        // The pointer holds only until another record is added, since the vector may then move its
        // storage.
        for (const HostRecord& r : records) {
            if (r.kind == kind)
                return &r;
        }
        return nullptr;
    }

    std::vector<HostRecord> records;
    std::function<void(std::uint32_t)> onClose;
};

// Records a bare transfer's signals the way a transfer window passes them to its host.
inline void Record(CFileTransfer& transfer, RecordingHost& host)
{
    // The key is read when a signal arrives, not when it is connected, so SetKey may also be
    // called after Record.
    const auto key = [&transfer] { return transfer.Key(); };
    // With the transfer as context object, a signal emitted on another thread is queued to the
    // transfer's own thread, and the connections end when the transfer is destroyed.
    QObject::connect(&transfer, &CFileTransfer::Accepted, &transfer,
                     [&host, key](bool ok, quint16 port) { host.OnFileTransferAccepted(key(), ok, port); });
    QObject::connect(
        &transfer, &CFileTransfer::FileDone, &transfer,
        [&host, key](bool whole, const QString& t) { host.OnFileTransferDone(key(), whole, t); });
    QObject::connect(&transfer, &CFileTransfer::ReceiveDone, &transfer,
                     [&host, key](const QString& t) { host.OnFileReceiveDone(key(), t); });
    QObject::connect(&transfer, &CFileTransfer::Cancelled, &transfer,
                     [&host, key](bool s, const QString& t) { host.OnFileTransferCancel(key(), s, t); });
    QObject::connect(&transfer, &CFileTransfer::Failure, &transfer, [&host, key](const QString& t) {
        host.records.push_back({HostRecord::Failure, key(), false, 0, t});
    });
    QObject::connect(&transfer, &CFileTransfer::Closed, &transfer,
                     [&host, key] { host.OnFileTransferClose(key()); });
}

// A peer written with bare sockets, speaking frames byte by byte as the test tells it.
class RawPeer
{
public:
    ~RawPeer()
    {
        // A test that closes fd itself sets it to -1, so that it is not closed twice.
        if (fd >= 0)
            ::close(fd);
        if (listenFd >= 0)
            ::close(listenFd);
    }

    bool Connect(const char* ip, std::uint16_t port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, ip, &a.sin_addr);
        return ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    // Connects from a chosen local address of 127/8.
    bool ConnectFrom(const char* localIp, const char* ip, std::uint16_t port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, localIp, &local.sin_addr);
        // Binding before connecting fixes the source address. The port is left at 0, so the kernel
        // picks one.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            return false;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, ip, &a.sin_addr);
        return ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    // Listens on a free port of 127.0.0.1: the port.
    std::uint16_t Listen()
    {
        listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        ::bind(listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listenFd, 4);
        // The bind asked for port 0, meaning any free one; getsockname reads back which port the
        // kernel gave.
        socklen_t size = sizeof a;
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &size);
        return ntohs(a.sin_port);
    }
    bool Accept(int boundMs = 30000)
    {
        // accept alone would block without limit, so poll supplies the bound.
        pollfd p{listenFd, POLLIN, 0};
        if (::poll(&p, 1, boundMs) != 1)
            return false;
        fd = ::accept(listenFd, nullptr, nullptr);
        return fd >= 0;
    }

    bool SendBytes(const std::vector<std::uint8_t>& bytes) const
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the test process. A partial send also counts as failure.
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    bool SendData(std::uint32_t chunk, const std::vector<std::uint8_t>& body) const
    {
        std::vector<std::uint8_t> frame(ftframe::kHeaderSize + body.size());
        ftframe::EncodeHeader({ftframe::kData, static_cast<std::uint32_t>(body.size()), chunk}, frame.data());
        std::copy(body.begin(), body.end(), frame.begin() + ftframe::kHeaderSize);
        return SendBytes(frame);
    }

    struct Frame
    {
        ftframe::Header header;
        std::vector<std::uint8_t> body;
    };
    // The next whole frame; false at the end of the stream or after the bound.
    bool Read(Frame& out, int boundMs = 30000)
    {
        // TCP keeps no frame borders: one recv may bring half a frame or several. The header is
        // decoded only once all its bytes are in, and the loop then waits for the length it
        // announces.
        while (buffer.size() < ftframe::kHeaderSize ||
               buffer.size() < ftframe::kHeaderSize + ftframe::DecodeHeader(buffer.data()).length) {
            // The bound applies to each wait for more bytes, not to the whole frame.
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, boundMs) != 1)
                return false;
            std::uint8_t chunk[65536];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) {
                // Set at the end of the stream and on a socket error, but not on a timeout, which
                // is how WaitClosed tells the two apart.
                closed = true;
                return false;
            }
            buffer.insert(buffer.end(), chunk, chunk + n);
        }
        out.header = ftframe::DecodeHeader(buffer.data());
        const auto end = buffer.begin() + static_cast<long>(ftframe::kHeaderSize + out.header.length);
        // The body is copied out before the erase, which invalidates the iterators. Bytes beyond
        // this frame stay in the buffer for the next Read.
        out.body.assign(buffer.begin() + ftframe::kHeaderSize, end);
        buffer.erase(buffer.begin(), end);
        return true;
    }
    // True once the other end has closed (after any frames still to read).
    bool WaitClosed(int boundMs = 30000)
    {
        Frame f;
        // Frames still queued are read and dropped until Read fails.
        while (Read(f, boundMs)) {
        }
        return closed;
    }

    int fd = -1;
    int listenFd = -1;
    std::vector<std::uint8_t> buffer;
    bool closed = false;
};

} // namespace fttest
