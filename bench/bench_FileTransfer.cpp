// Throughput of a file transfer over loopback (both ends in this process, the receiver connecting)
// beside a raw TCP copy of the same file from disk to disk in the same run: the ratio is the cost of
// the protocol's frames, acknowledgements every ten chunks and pacing.
//
// The raw copy moves as many bytes per call as the transfer does: it reads and sends 100000 bytes
// (the ten frames that go between two acknowledgements) and receives and writes up to 256 KiB (the
// transfer's receive buffer and write blocks). ratio compares with that copy; ratio_raw64k with a
// copy of 64 KiB calls, which is slower here, for comparison with earlier figures.
#include "conversations/CFileTransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t kFileSize = 256ull << 20;
constexpr std::size_t kSendBuffer = 100000;
constexpr std::size_t kReceiveBuffer = 256 * 1024;
constexpr std::size_t kSmallBuffer = 64 * 1024;

QString MakeSource(const QString& folder)
{
    const QString path = QDir(folder).filePath("source.bin");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    std::mt19937_64 random(1);
    std::vector<std::uint64_t> block(1 << 17);
    for (std::uint64_t left = kFileSize; left > 0;) {
        for (auto& w : block)
            w = random();
        const auto n = std::min<std::uint64_t>(left, block.size() * 8);
        file.write(reinterpret_cast<const char*>(block.data()), static_cast<qint64>(n));
        left -= n;
    }
    return path;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// read() the source, send() it over loopback, recv() and write() it into a new file.
double RawTcpCopy(const QString& source, const QString& target, std::size_t sendBuffer,
                  std::size_t receiveBuffer)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener, 1);
    socklen_t size = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
    const auto start = std::chrono::steady_clock::now();
    std::thread receiver([&] {
        const int fd = ::accept(listener, nullptr, nullptr);
        const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char> buffer(receiveBuffer);
        for (ssize_t n; (n = ::recv(fd, buffer.data(), buffer.size(), 0)) > 0;)
            [[maybe_unused]] const ssize_t w = ::write(out, buffer.data(), static_cast<std::size_t>(n));
        ::close(out);
        ::close(fd);
    });
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY);
    std::vector<char> buffer(sendBuffer);
    for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
        ::send(fd, buffer.data(), static_cast<std::size_t>(n), MSG_NOSIGNAL);
    ::close(in);
    ::shutdown(fd, SHUT_WR);
    receiver.join();
    ::close(fd);
    ::close(listener);
    return Seconds(start);
}

// The main thread sleeps in its event loop, as a window's would: it runs only for the queued
// notices, so the transfer shares the machine with no more busy threads than the raw copy does.
double Transfer(const QString& source, const QString& folder)
{
    CFileTransfer sender;
    CFileTransfer receiver;
    QEventLoop loop;
    int closed = 0;
    const auto onClosed = [&] {
        if (++closed == 2)
            loop.quit();
    };
    QObject::connect(&sender, &CFileTransfer::Closed, &loop, onClosed);
    QObject::connect(&receiver, &CFileTransfer::Closed, &loop, onClosed);
    QObject::connect(&receiver, &CFileTransfer::Accepted, &loop, [&](bool ok, quint16 port) {
        if (ok) {
            sender.StartTransfer("127.0.0.1", port, false);
            return;
        }
        receiver.EndTransfer();
        sender.EndTransfer();
    });
    sender.SetMode(CFileTransfer::kSending, folder);
    sender.SetLocal("bench1", "127.0.0.1");
    sender.AddFiles({{"source.bin", source, {}, 0}});
    const std::uint16_t port = sender.StartListen();
    receiver.SetMode(CFileTransfer::kReceiving, folder + "/in");
    receiver.SetLocal("bench2", "127.0.0.1");
    receiver.SetFile("source.bin", sender.TotalSize());
    receiver.SetPeer("127.0.0.1", port, false);
    const auto start = std::chrono::steady_clock::now();
    receiver.ConnectToSender();
    loop.exec();
    return Seconds(start);
}

void FileTransferVsRawTcp(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("in");
    const QString source = MakeSource(dir.path());
    double raw = 0, raw64k = 0, transfer = 0;
    for (auto _ : state) {
        raw += RawTcpCopy(source, dir.filePath("raw.bin"), kSendBuffer, kReceiveBuffer);
        QFile::remove(dir.filePath("raw.bin"));
        raw64k += RawTcpCopy(source, dir.filePath("raw.bin"), kSmallBuffer, kSmallBuffer);
        QFile::remove(dir.filePath("raw.bin"));
        const double t = Transfer(source, dir.path());
        transfer += t;
        QFile::remove(dir.filePath("in/source.bin"));
        state.SetIterationTime(t);
    }
    const double mib = static_cast<double>(kFileSize) / (1 << 20) * static_cast<double>(state.iterations());
    state.counters["raw_MiB/s"] = mib / raw;
    state.counters["transfer_MiB/s"] = mib / transfer;
    state.counters["ratio"] = raw / transfer;
    state.counters["ratio_raw64k"] = raw64k / transfer;
    state.SetBytesProcessed(static_cast<std::int64_t>(kFileSize) * state.iterations());
}
BENCHMARK(FileTransferVsRawTcp)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
