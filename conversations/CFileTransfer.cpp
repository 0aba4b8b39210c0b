/*
 * Runs one file transfer from listening to the final signal. A sender calls StartListen and later
 * StartTransfer, which needs the socket made there; a receiver calls ConnectToSender, which makes
 * its own. From then on the socket's thread drives the object through OnEstablished, OnDataFrame
 * and OnControlFrame. Whatever ends the transfer goes through EndTransfer, whose body runs once,
 * and results reach the window as signals queued by Post.
 */
#include "conversations/CFileTransfer.h"

#include "common/WriteLog.h"
#include "conversations/CFileTransferFrame.h"
#include "conversations/CFileTransferSocket.h"
#include "conversations/CFileTransferWriter.h"
#include "conversations/CSendChunkQueue.h"
#include "conversations/FileTransferTexts.h"

#include <QMetaObject>

#include <chrono>

CFileTransfer::CFileTransfer(QObject* parent) : QObject(parent)
{}

CFileTransfer::~CFileTransfer()
{
    EndTransfer();
    if (m_socket)
        m_socket->RequestStop();
    m_sendWake.notify_all();
    // The sending thread is joined while the socket still exists, because it sends through that
    // socket.
    if (m_sendThread.joinable())
        m_sendThread.join();
    // Joined before the pointer goes: the socket's thread may still be inside EndTransfer, and the
    // writer's may be reporting a failure to the socket.
    if (m_socket)
        m_socket->StopAndJoin();
    m_writer.reset();
    m_socket.reset();
}

std::int64_t CFileTransfer::NowMs()
{
    using namespace std::chrono;
    // The steady clock does not follow changes to the system time, so its values are good for
    // intervals but are no time of day.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t CFileTransfer::NowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void CFileTransfer::Post(std::function<void()> f)
{
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void CFileTransfer::SetMode(int mode, const QString& receiveFolder)
{
    m_nMode = mode;
    m_strReceiveFolder = receiveFolder;
}

void CFileTransfer::SetLocal(const QString& ownID, const QString& ownIp, bool waitForPeer)
{
    m_strOwnID = ownID;
    m_strOwnIp = ownIp;
    m_bWaitForPeer = waitForPeer;
}

void CFileTransfer::SetFile(const QString& name, std::uint32_t size)
{
    // The name needs the lock because CurrentName copies it under the same mutex from other
    // threads; the total is atomic.
    std::lock_guard lock(m_nameMutex);
    m_strCurrentName = name;
    m_uiTotal.store(size);
}

void CFileTransfer::SetPeer(const QString& ip, std::uint16_t port, bool natFlag)
{
    m_strPeerIp = ip;
    m_nPeerPort = port;
    m_bNatFlag = natFlag;
}

QString CFileTransfer::CurrentName() const
{
    std::lock_guard lock(m_nameMutex);
    return m_strCurrentName;
}

std::vector<QString> CFileTransfer::ReceivedPaths() const
{
    std::lock_guard lock(m_fileMutex);
    return m_receivedPaths;
}

// Tries ports 24000 to 24099 in order and returns 0 when none binds. The socket object exists even
// then, so ConnectToSender can still connect outwards.
std::uint16_t CFileTransfer::ListenOnFreePort()
{
    m_socket = std::make_unique<CFileTransferSocket>(static_cast<IFileTransferSocketOwner&>(*this));
    const std::string ip = m_strOwnIp.toStdString();
    for (int i = 0; i < kPortCount; ++i) {
        const auto port = static_cast<std::uint16_t>(kFirstPort + i);
        if (m_socket->Listen(ip, port))
            return port;
    }
    WriteLog(this, "File transfer : no port of %u..%u binds on %s", kFirstPort, kFirstPort + kPortCount - 1,
             ip.c_str());
    return 0;
}

std::uint16_t CFileTransfer::StartListen()
{
    // A socket already made means listening was tried before, so a second call gives 0.
    if (m_socket)
        return 0;
    return ListenOnFreePort();
}

void CFileTransfer::ConnectToSender()
{
    if (m_socket || m_bEnded.load()) {
        Post([this] { emit Accepted(false, 0); });
        return;
    }
    const std::uint16_t port = ListenOnFreePort();
    CFileTransferSocket::Plan plan;
    plan.peerIp = m_strPeerIp.toStdString();
    plan.accept = port != 0;
    if (!m_bWaitForPeer) {
        plan.connectIp = plan.peerIp;
        plan.connectPort = m_nPeerPort;
    }
    // Without a port, a receiver told to wait cannot be reached, so it reports failure now. One
    // that connects itself goes on, and OnEstablished reports the outcome.
    if (!plan.accept && m_bWaitForPeer) {
        Post([this] { emit Accepted(false, 0); });
        return;
    }
    m_socket->Start(std::move(plan));
    // Waiting for the sender: the Ack that tells it where to connect goes now.
    if (m_bWaitForPeer)
        Post([this, port] { emit Accepted(true, port); });
}

void CFileTransfer::StartTransfer(const QString& ip, std::uint16_t port, bool connectToReceiver)
{
    if (!m_socket || m_bEnded.load())
        return;
    CFileTransferSocket::Plan plan;
    plan.peerIp = ip.toStdString();
    if (connectToReceiver) {
        plan.takeQueued = true;
        plan.connectIp = plan.peerIp;
        plan.connectPort = port;
    } else {
        plan.accept = true;
    }
    // The check matters because assigning to a thread object that is still joinable terminates the
    // program. The thread is created before the socket starts, as the first callback may already
    // need it.
    if (!m_sendThread.joinable())
        m_sendThread = std::thread([this] { SendFileThread(); });
    m_socket->Start(std::move(plan));
}

void CFileTransfer::OnEstablished(bool ok)
{
    if (m_nMode == kSending) {
        if (!ok) {
            Post([this] { emit Failure(QStringLiteral("Socket Connecting fail")); });
            EndTransfer();
            return;
        }
        SendNextFile();
        return;
    }
    // A waiting receiver emitted Accepted when it began to listen, so only the connecting one
    // reports here.
    if (!m_bWaitForPeer) {
        const std::uint16_t port = m_socket->ListeningPort();
        Post([this, ok, port] { emit Accepted(ok, ok ? port : 0); });
    }
    if (!ok)
        EndTransfer();
}

int CFileTransfer::OnDataFrame(std::uint16_t type, std::uint32_t value, std::span<const std::uint8_t> body)
{
    if (type == ftframe::kAck) {
        if (m_nMode == kSending)
            OnAck(value);
        return 1;
    }
    if (m_nMode == kSending)
        return 0;
    return WriteReceived(value, body) ? 1 : 0;
}

// Returns 1 to carry on, and 0 for a frame that closes the exchange or cannot be accepted. Unknown
// types give 1 and are passed over.
int CFileTransfer::OnControlFrame(std::uint16_t type, std::uint32_t value, std::span<const std::uint8_t> body)
{
    (void)value;
    switch (type) {
    case ftframe::kFileHeader:
        return m_nMode == kReceiving && OnFileHeader(body) ? 1 : 0;
    case ftframe::kReady:
        if (body.size() != ftframe::kFileHeaderBody)
            return 0;
        if (m_nMode == kSending)
            OnReady();
        return 1;
    case ftframe::kFinished:
        // The buffered bytes are flushed before the peer's word is recorded; if the disk did not
        // take them, the flag stays unset.
        if (m_nMode == kReceiving && !FlushReceived())
            return 0;
        m_bPeerFinished.store(true);
        return 0;
    case ftframe::kCancelled:
        return 0;
    default:
        return 1;
    }
}

void CFileTransfer::NoteStart()
{
    std::int64_t none = 0;
    // The exchange succeeds only while the start time is still 0, so DataStarted is emitted once
    // even if two threads arrive together.
    if (m_startMs.compare_exchange_strong(none, NowMs()))
        Post([this] { emit DataStarted(); });
}

bool CFileTransfer::IsComplete() const
{
    const std::uint64_t done = m_uiBytesDone.load();
    const std::uint32_t total = m_uiTotal.load();
    if (m_nMode == kSending)
        return m_bAllSent.load() && done >= total;
    // An empty transfer is complete only on the sender's word.
    return done >= total && (total != 0 || m_bPeerFinished.load());
}

void CFileTransfer::EndTransfer()
{
    // The first caller sets the flag and goes on; later ones, from any thread, return here.
    if (m_bEnded.exchange(true))
        return;
    {
        // The flag is set under the sending thread's mutex so that it cannot change between that
        // thread's check and its wait, which would lose the wake-up.
        std::lock_guard lock(m_sendMutex);
        m_bStop.store(true);
    }
    m_sendWake.notify_all();
    // What is still buffered must be on the disk before the file can count as received; a transfer
    // cut short drops it instead.
    const bool complete = IsComplete() && (m_nMode == kSending || FlushReceived());
    // A transfer ended before it had a socket sends no end frame and gives no notice, but Closed
    // is still posted.
    if (m_socket) {
        const auto frame = ftframe::EmptyFrame(complete ? ftframe::kFinished : ftframe::kCancelled);
        // The end frame goes out before RequestStop, while the connection is still there to carry
        // it.
        m_socket->Send(frame.data(), frame.size(), false);
        const bool sending = m_nMode == kSending;
        QString name;
        std::uint32_t currentBytes = 0;
        {
            std::lock_guard lock(m_nameMutex);
            name = m_strCurrentName;
            currentBytes = m_uiCurrentBytes;
        }
        const std::uint32_t total = m_uiTotal.load();
        if (complete && sending)
            Post([this, name, currentBytes] { emit FileDone(true, fttext::SentText(name, currentBytes)); });
        else if (complete)
            Post([this, name, total] { emit ReceiveDone(fttext::ReceivedText(name, total)); });
        else
            Post([this, sending, name] { emit Cancelled(sending, fttext::CancelledText(name)); });
        m_socket->RequestStop();
    }
    CloseReceiveFile(complete);
    WriteLog(this, "File transfer : key %u ended %s", m_uiKey, complete ? "finished" : "cancelled");
    // Posted after the notices above, so the queue delivers it after them.
    Post([this] { emit Closed(); });
}
