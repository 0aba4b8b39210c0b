#pragma once

#include "platform/sys/CWorkThread.h"

class CMediaChannel;

// Runs one channel's loop: Receive for the receive channel, else Transmit.
class CChannelThread : public CWorkThread
{
public:
    CChannelThread(CMediaChannel& channel, bool receive) : m_channel(channel), m_receive(receive)
    {
        SetName(receive ? "rtp-recv" : "rtp-send");
    }
    ~CChannelThread() override;

protected:
    void Run() override;

private:
    CMediaChannel& m_channel;
    bool m_receive;
};
