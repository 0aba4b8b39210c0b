#pragma once

#include "conversations/CFileTransferFrameReader.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>

class IFileTransferSocketOwner;

// The TCP connection of one file transfer and its receive thread.
//
// The connection is made in the thread, by the plan given to Start: accept it on the listening socket
// (only from the peer's address: a connection from anywhere else is closed at once), connect to the
// peer, or both, whichever comes up first; the listening socket is closed as soon as a connection is
// up. Then the thread cuts the received bytes into frames and hands them to the owner.
//
// Send may be called from any thread (frames never interleave). RequestStop (any thread, also the
// receive thread itself) ends the thread and makes every waiting and later Send fail; the descriptors
// are closed only by the destructor, after the thread has been joined, so no thread ever uses a
// closed descriptor.
class CFileTransferSocket
{
public:
    static constexpr int kEstablishTimeoutMs = 30000; // the bound on making the connection
    static constexpr int kSendTimeoutMs = 30000;      // a peer that takes nothing for this long is gone
    static constexpr int kNoWaitLockMs = 500;         // how long a send without waiting waits for another

    struct Plan
    {
        std::string peerIp;      // the only address a connection is accepted from
        bool accept = false;     // wait for the peer on the listening socket
        bool takeQueued = false; // first take a connection of the peer's that is already queued
        std::string connectIp;   // connect here when no connection was taken; empty = do not
        std::uint16_t connectPort = 0;
    };

    explicit CFileTransferSocket(IFileTransferSocketOwner& owner);
    ~CFileTransferSocket();

    CFileTransferSocket(const CFileTransferSocket&) = delete;
    CFileTransferSocket& operator=(const CFileTransferSocket&) = delete;

    // Binds a listening socket to ip:port (before Start). 1, or 0 when one exists or it fails.
    int Listen(const std::string& ip, std::uint16_t port);
    std::uint16_t ListeningPort() const { return m_listenPort; }

    // Starts the thread with its plan: 1, or 0 when it was started before.
    int Start(Plan plan);

    // Sends one whole frame: its length, or -1 without a connection, after a stop, a failure or
    // kSendTimeoutMs without progress. With wait false it waits only kNoWaitLockMs for a frame that
    // another thread is sending, and a full send buffer fails.
    int Send(const void* data, std::size_t length, bool wait = true);

    void RequestStop();
    // Ends the connection from this end (any thread): the thread stops reading and reports the end
    // to the owner (OnConnectionEnded) as when the peer closes. Sends that must wait fail from now.
    void EndReceiving();
    // Stops the thread and waits for its end; not from the thread itself.
    void StopAndJoin();
    bool IsConnected() const { return m_data.load() >= 0; }

private:
    void Run();
    bool Establish();
    void TakeQueued();
    bool AcceptOne(int& fd);
    void StartConnect(int& fd);
    void ReceiveLoop();
    bool IsPeer(const sockaddr_in& from) const;
    // poll() on fd for events together with the wake descriptor: 1 ready, 0 time-out, -1 woken/failed.
    int WaitFor(int fd, short events, int timeoutMs) const;
    void CloseListener();

    IFileTransferSocketOwner& m_owner;
    Plan m_plan;
    int m_listen = -1; // the thread's after Start
    std::uint16_t m_listenPort = 0;
    std::atomic<int> m_data{-1}; // set once by the thread; closed by the destructor
    int m_wake = -1;             // eventfd: readable once a stop was asked
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_bEndAsked{false}; // EndReceiving was called
    std::mutex m_sendMutex;               // one frame at a time on the data socket
    std::thread m_thread;
    CFileTransferFrameReader m_reader;  // the thread's
    std::vector<std::uint8_t> m_buffer; // the thread's
};
