#include "media/CChannelThread.h"

#include "media/CMediaChannel.h"

CChannelThread::~CChannelThread()
{
    // The channel ends its loop before this object goes; the base joins as the last resort.
}

void CChannelThread::Run()
{
    if (m_receive)
        m_channel.Receive();
    else
        m_channel.Transmit();
}
