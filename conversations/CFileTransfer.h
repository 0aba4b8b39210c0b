#pragma once

#include "conversations/CSendFileInfo.h"
#include "conversations/IFileTransferSocketOwner.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CFileTransferSocket;
class CFileTransferWriter;
class CSendChunkQueue;

// One file transfer, sending or receiving, over its own TCP connection: the protocol of the transfer
// window without the window. The window and the tests drive it; it runs two threads besides the
// caller's: the socket's receive thread, which parses frames and sends acknowledgements, and on the
// sending side the sending thread, which reads the files and sends their chunks, stopping after every
// tenth chunk until it is acknowledged (once a file runs unpaced, the socket's thread sends and reads
// the chunks that follow each acknowledgement itself). A receiving transfer writes its files on a
// third thread (the writer's), so the disk never holds up the acknowledgements.
//
// Every signal is queued to the object's own (GUI) thread, also when the cause is on that thread, so no
// slot runs inside a call of its own caller; a slot that ends the transfer's life does so with
// deleteLater, and a signal still queued when the transfer is deleted is dropped. No thread waits for
// the GUI thread. The destructor ends the transfer (the peer gets the end frame), stops
// the threads and joins them.
class CFileTransfer : public QObject, private IFileTransferSocketOwner
{
    Q_OBJECT

public:
    static constexpr int kReceiving = 0;
    static constexpr int kSending = 1;
    static constexpr std::uint16_t kFirstPort = 24000;
    static constexpr int kPortCount = 100;
    static constexpr int kAckWaitMs = 30000; // a tenth chunk not acknowledged in this time ends the transfer
    static constexpr int kMaxPacingMs = 1000;

    explicit CFileTransfer(QObject* parent = nullptr);
    ~CFileTransfer() override;

    void SetMode(int mode, const QString& receiveFolder);
    int Mode() const { return m_nMode; }
    void SetKey(std::uint32_t key) { m_uiKey = key; }
    std::uint32_t Key() const { return m_uiKey; }
    // The own address, where this end listens. waitForPeer (receiving only): the own NetworkState is not
    // 1, so the sender connects to this end instead of this end connecting to the sender.
    void SetLocal(const QString& ownID, const QString& ownIp, bool waitForPeer = false);
    // Receiving: the offer's file name and total size, and where the sender listens.
    void SetFile(const QString& name, std::uint32_t size);
    void SetPeer(const QString& ip, std::uint16_t port, bool natFlag);

    // Sending: appends the files, taking each size from the file itself. False (nothing added) when a
    // file cannot be read or the transfer would reach 4 GiB, which the frames cannot announce.
    bool AddFiles(const std::vector<CSendFileInfo>& files);
    const std::vector<CSendFileInfo>& Files() const { return m_files; }

    // Sending: listens on the first free port from kFirstPort; the port, or 0 when none binds.
    std::uint16_t StartListen();
    std::uint32_t TotalSize() const { return m_uiTotal.load(); }
    // Receiving, when the user accepts: listens for the sender on the first free port and, unless told
    // to wait for the peer, connects to it. The outcome arrives in Accepted.
    void ConnectToSender();
    // Sending, when the Ack arrives: the receiver's address and port; connectToReceiver when its
    // NetworkState is not 1 (then a connection of the receiver's already made is kept, else this end
    // connects). Without the flag the receiver's connection is accepted.
    void StartTransfer(const QString& ip, std::uint16_t port, bool connectToReceiver);
    // Ends the transfer once, from any thread: end frame, notice, files closed, Closed.
    void EndTransfer();

    // Progress, readable from any thread.
    bool IsEnded() const { return m_bEnded.load(); }
    std::uint64_t BytesDone() const { return m_uiBytesDone.load(); }
    std::int64_t StartTimeMs() const { return m_startMs.load(); } // 0 until data moved
    int NextIndex() const { return m_nNextIndex.load(); }
    int FileCount() const { return m_nFileCount.load(); }
    QString CurrentName() const;
    // The received files of this transfer, in order (receiving).
    std::vector<QString> ReceivedPaths() const;

    // The pause after each chunk, from the last acknowledgement's round trip.
    int PacingMs() const { return m_nPacingMs.load(); }
    // How long the sender waits for an acknowledgement (kAckWaitMs unless changed before the transfer).
    void SetAckWaitMs(int ms) { m_nAckWaitMs = ms; }

    static std::int64_t NowMs();
    static std::int64_t NowUs();

signals:
    // Receiving: the accept step ended; ok with the port this end listens on (for the Ack).
    void Accepted(bool ok, quint16 port);
    void FileShown(const QString& name, const QString& sizeText);
    void DataStarted();
    // A failure to show in a box.
    void Failure(const QString& text);
    // Sending: a file was sent (whole: the transfer ended with every byte sent); receiving: the file
    // before a new header was received.
    void FileDone(bool whole, const QString& text);
    // Receiving: the transfer ended with every byte received.
    void ReceiveDone(const QString& text);
    void Cancelled(bool sending, const QString& text);
    // Last of all, after every transfer end.
    void Closed();

private:
    // IFileTransferSocketOwner, on the socket's thread.
    void OnEstablished(bool ok) override;
    int OnDataFrame(std::uint16_t type, std::uint32_t value, std::span<const std::uint8_t> body) override;
    bool OnDataAhead(std::uint32_t value) override;
    int OnControlFrame(std::uint16_t type, std::uint32_t value, std::span<const std::uint8_t> body) override;
    void OnConnectionEnded() override { EndTransfer(); }

    // Runs f on the object's own thread, later; never after the object is gone.
    void Post(std::function<void()> f);
    std::uint16_t ListenOnFreePort();
    void NoteStart();
    bool IsComplete() const;

    // Sending (CFileTransferSend.cpp).
    void SendNextFile();
    bool SendFileHeader(const CSendFileInfo& file);
    void OnReady();
    void OnAck(std::uint32_t value);
    void SendFileThread();
    bool SendFile(const CSendFileInfo& file, bool first);
    // Takes the next run of queued chunks and sends it, unlocking meanwhile: false when it failed.
    bool SendRun(std::unique_lock<std::mutex>& lock, std::size_t wanted);
    // Reads the chunks up to the next one waited for into the empty queue, unlocking meanwhile.
    bool FillChunks(std::unique_lock<std::mutex>& lock);
    // Waits (locked) until the queue is the sending thread's again and the next chunk may go, or it
    // must be refilled: false after a stop or kAckWaitMs without the acknowledgement waited for.
    bool WaitMaySend(std::unique_lock<std::mutex>& lock);
    void Pace(std::int64_t& lastUs);

    // Receiving (CFileTransferReceive.cpp).
    bool OnFileHeader(std::span<const std::uint8_t> body);
    bool OpenReceiveFile(const QString& name);
    bool WriteReceived(std::uint32_t value, std::span<const std::uint8_t> body);
    // Waits until the open file has every received byte: false when the disk took them not.
    bool FlushReceived();
    bool FlushReceivedLocked();
    // On the writer's thread: a write failed; the box, and the socket's thread ends the transfer.
    void OnWriteFailed(int error);
    void CloseReceiveFile(bool keep);

    int m_nMode = kReceiving;
    std::uint32_t m_uiKey = 0;
    QString m_strReceiveFolder;
    QString m_strOwnID;
    QString m_strOwnIp;
    bool m_bWaitForPeer = false;
    QString m_strPeerIp;
    std::uint16_t m_nPeerPort = 0;
    bool m_bNatFlag = false;
    std::vector<CSendFileInfo> m_files; // set up before the threads run; read-only afterwards

    std::unique_ptr<CFileTransferSocket> m_socket;
    std::atomic<bool> m_bEnded{false};
    std::atomic<bool> m_bStop{false};
    std::atomic<std::uint32_t> m_uiTotal{0};
    std::atomic<std::uint64_t> m_uiBytesDone{0};
    std::atomic<std::int64_t> m_startMs{0};
    std::atomic<int> m_nNextIndex{0};
    std::atomic<int> m_nFileCount{0};
    std::atomic<bool> m_bAllSent{false};      // sending: every file read to its end
    std::atomic<bool> m_bPeerFinished{false}; // the peer's finished frame arrived

    mutable std::mutex m_nameMutex;
    QString m_strCurrentName;
    std::uint32_t m_uiCurrentBytes = 0; // sending: size of the current file; receiving: bytes written

    // Sending: the sending thread, woken by a ready frame, an acknowledgement or the stop. The next
    // chunks wait in m_chunks, read while the last acknowledgement travels; unpaced, the socket's
    // thread sends them as soon as that acknowledgement arrives and reads the next ones itself, so
    // the sending thread only starts each file, sends paced chunks, and goes on when a file is done.
    // Whoever holds the queue outside the lock sets m_bChunksBusy.
    std::mutex m_sendMutex;
    std::condition_variable m_sendWake;
    bool m_bReady = false;      // a ready frame arrived for the header last sent
    bool m_bHeaderSent = false; // a header waits for its ready frame
    bool m_bMaySend = true;     // guarded by m_sendMutex, with the members up to m_measureUs
    std::unique_ptr<CSendChunkQueue> m_chunks;
    bool m_bChunksBusy = false;
    std::uint32_t m_uiNextChunk = 0; // of the current file
    int m_sendFd = -1;               // the current file, while SendFile runs
    std::int64_t m_measureUs = 0;    // when the chunk waited for was sent
    std::atomic<int> m_nPacingMs{0};
    int m_nAckWaitMs = kAckWaitMs;
    std::thread m_sendThread;

    // Receiving: the open file; the socket's thread hands its bytes to the writer, EndTransfer closes it.
    mutable std::mutex m_fileMutex;
    int m_receiveFd = -1;
    std::unique_ptr<CFileTransferWriter> m_writer; // made with the first received file
    int m_nFramesAhead = 0; // the socket's thread's: data frames seen ahead, their acknowledgements sent
    QString m_strReceivePath;
    std::vector<QString> m_receivedPaths;
};
