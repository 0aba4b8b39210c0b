#include "media/CRTPManager.h"

#include "media/CMediaChannel.h"
#include "media/CMediaNotify.h"
#include "media/CRTPSession.h"
#include "media/CTrueSpeechCodec.h"
#include "media/Random.h"
#include "media/SessionType.h"

#include <cstdio>

namespace {

CRTPManager::VideoCodecFactory& VideoFactory()
{
    // A local static is built on first use, so a factory may be registered even while other static
    // objects are still being initialised.
    static CRTPManager::VideoCodecFactory factory;
    return factory;
}

std::mutex& VideoFactoryLock()
{
    static std::mutex lock;
    return lock;
}

std::string SoundCardBusy(const std::string& device)
{
    return device + " 사운드 카드가 다른 프로그램이 사용중입니다.";
}

} // namespace

void CRTPManager::SetVideoCodecFactory(VideoCodecFactory factory)
{
    std::lock_guard lock(VideoFactoryLock());
    VideoFactory() = std::move(factory);
}

CRTPManager::CRTPManager(CMediaNotify* notify, void* videoWindow, void* captureParent, int sessionType,
                         int sendRate, int quality)
    : m_notify(notify), m_videoWindow(videoWindow), m_captureParent(captureParent),
      m_sessionType(sessionType), m_sendRate(sendRate), m_quality(quality), m_ssrc(MediaRandom32())
{}

CRTPManager::~CRTPManager()
{
    // In a destructor the virtual call runs this class's version; an override in a derived class
    // is no longer reached.
    CloseChannels();
}

void CRTPManager::MessageBox(const std::string& text, const std::string& caption)
{
    if (m_notify)
        m_notify->OnMessageBox(text, caption);
}

int CRTPManager::OpenSession(const char* localAddress, int& port)
{
    m_session = std::make_unique<CRTPSession>(this, m_sessionType, m_ssrc);
    if (!m_session->Open(localAddress, port)) {
        // Dropping the failed session keeps the rule that a non-null m_session is an open one; the
        // other methods test only the pointer.
        m_session.reset();
        return 0;
    }
    return 1;
}

bool CRTPManager::CreateChannel(int direction)
{
    if (!m_session)
        return false;
    auto channel = std::make_unique<CMediaChannel>(*this, direction, m_session.get());
    // A channel without a codec is discarded, and the member for that direction stays as it was.
    if (!channel->GetCodec())
        return false;
    (direction == CMediaChannel::kReceive ? m_receive : m_transmit) = std::move(channel);
    return true;
}

int CRTPManager::CreateChannels()
{
    if (IsAudioSession(m_sessionType)) {
        m_payloadType = kAudioPayloadType;
        m_samplesPerFrame = kAudioSamples;
        m_bytesPerFrame = kAudioCodedBytes;
    }
    // Both directions are tried even when the first fails, so each missing channel gets its own
    // message.
    const bool receive = CreateChannel(CMediaChannel::kReceive);
    if (!receive)
        MessageBox("Create Receive Channel fail", "Talvora");
    const bool transmit = CreateChannel(CMediaChannel::kTransmit);
    if (!transmit)
        MessageBox("Create Transmit Channel fail", "Talvora");
    if (m_sessionType == ST_VIDEO_CALL || m_sessionType == ST_VIDEO_SEND || m_sessionType == ST_VIDEO_HIDDEN)
        SetCapturePos(0, 0);
    else if (m_sessionType == ST_VIDEO_CONF)
        SetCapturePos(4, 4);
    // A channel that was not made is a failure, not a success.
    return receive && transmit ? 1 : 0;
}

std::unique_ptr<CMediaCodec> CRTPManager::CreateCodec(bool receive)
{
    const int direction = receive ? CMediaCodec::kDecoder : CMediaCodec::kEncoder;
    if (IsAudioSession(m_sessionType)) {
        // Set as a side effect of making a codec; until then the value is 1. Two frames of 24
        // coded bytes make 48 bytes a packet.
        m_framesPerPacket = m_sessionType == ST_AUDIO_CONF ? 1 : 2;
        return std::make_unique<CTrueSpeechCodec>(direction, kAudioPayloadType, kAudioSamples,
                                                  kAudioCodedBytes, m_sessionType);
    }
    if (m_sessionType >= ST_VIDEO_CALL && m_sessionType <= ST_VIDEO_HIDDEN) {
        m_framesPerPacket = 1;
        VideoCodecFactory factory;
        {
            // The factory is copied under the lock but called outside it, so it may run long or
            // set another factory without blocking on this mutex.
            std::lock_guard lock(VideoFactoryLock());
            factory = VideoFactory();
        }
        return factory ? factory(*this, receive) : nullptr;
    }
    return nullptr;
}

int CRTPManager::StartChannels()
{
    // A channel that does not exist cannot carry the session.
    if (!m_receive || !m_transmit)
        return 0;
    if (!m_receive->Start(m_sessionType)) {
        MessageBox(SoundCardBusy(m_strSoundDevice), "RecvChannel");
        return 0;
    }
    if (!m_transmit->Start(m_sessionType)) {
        MessageBox(SoundCardBusy(m_strSoundDevice), "TransChannel");
        // A session needs both directions, so the receive side that already runs is shut down
        // again. The transmit channel stays until CloseChannels.
        m_receive->Close();
        m_receive.reset();
        return 0;
    }
    return 1;
}

int CRTPManager::AddUser(std::unique_ptr<CUserInfo> user, int flag)
{
    if (!m_session || !user)
        return 0;
    const bool video =
        m_sessionType == ST_VIDEO_CALL || m_sessionType == ST_VIDEO_CONF || m_sessionType == ST_VIDEO_HIDDEN;
    // A new participant has no earlier picture to build on, so the codec is asked for a full
    // refresh once sending is enabled.
    if (video && flag && m_transmit && m_transmit->GetCodec()) {
        m_transmit->GetCodec()->SetSendEnabled(true);
        m_transmit->GetCodec()->ResetReference();
        m_videoDraw = 1;
    }
    // This adds only the address record. In a conference, packets from the user are dropped until
    // UpdateUserInfo has also put the SSRC into a slot.
    return m_session->AddUser(std::move(user));
}

int CRTPManager::UpdateUserInfo(const CUserInfo& user, int index)
{
    if (index < 0 || index >= kSlots)
        return 0;
    std::lock_guard lock(m_slotsLock);
    m_slots[index].CopyFrom(user);
    return 1;
}

int CRTPManager::RemoveUser(std::string_view id, int index, int flag)
{
    // The slot is not touched here; it keeps its record until UpdateUserInfo overwrites it.
    if (m_session)
        m_session->RemoveUser(id, index, flag);
    return 1;
}

int CRTPManager::GetSSRC(std::uint32_t& ssrc) const
{
    ssrc = m_ssrc;
    return 1;
}

int CRTPManager::FindIndexByAudioSSRC(std::uint32_t ssrc)
{
    if (ssrc == CUserInfo::kNoSSRC)
        return -1;
    std::lock_guard lock(m_slotsLock);
    for (int i = 0; i < kSlots; ++i)
        if (m_slots[i].m_uiAudioSSRC == ssrc)
            return i;
    return -1;
}

int CRTPManager::FindIndexByVideoSSRC(std::uint32_t ssrc)
{
    // These sessions have one remote party, so slot 0 is right whatever the SSRC, even before it
    // is known.
    if (m_sessionType == ST_VIDEO_CALL || m_sessionType == ST_VIDEO_HIDDEN)
        return 0;
    if (ssrc == CUserInfo::kNoSSRC)
        return -1;
    std::lock_guard lock(m_slotsLock);
    for (int i = 0; i < kSlots; ++i)
        if (m_slots[i].m_uiVideoSSRC == ssrc)
            return i;
    return -1;
}

CUserInfo CRTPManager::GetSlot(int index) const
{
    // The record is returned as a copy, so the caller can read it without the lock. An index out
    // of range gives a default record.
    std::lock_guard lock(m_slotsLock);
    return index >= 0 && index < kSlots ? m_slots[index] : CUserInfo();
}

void CRTPManager::NotifySoundDetection(int index, int talking)
{
    if (index < 0 || index >= kSlots || !m_notify)
        return;
    std::string id;
    {
        std::lock_guard lock(m_slotsLock);
        id = m_slots[index].GetID();
    }
    // Outside the lock and without waiting: the owner queues it to its own thread.
    m_notify->OnSoundDetection(id, talking);
}

int CRTPManager::SetCapturePos(int x, int y)
{
    if (!m_transmit || !m_transmit->GetCodec())
        return 0;
    return m_transmit->GetCodec()->SetCapturePos(x, y);
}

std::unique_ptr<CSoundChannel> CRTPManager::OpenSoundDevice(const std::string& name,
                                                            CSoundChannel::Direction direction)
{
    return CSoundChannel::Open(name, direction);
}

std::vector<std::string> CRTPManager::ListSoundDevices(CSoundChannel::Direction direction)
{
    return CSoundChannel::GetDeviceNames(direction);
}

bool CRTPManager::OpenSoundChannel(bool recorder, int bufferBytes, CFramedAudioCodec& codec)
{
    const auto direction = recorder ? CSoundChannel::Direction::Recorder : CSoundChannel::Direction::Player;
    // The recorder keeps eight buffers against overruns; they add no delay, as a read returns
    // as soon as its frame is there. The player holds what a device needs to play without gaps,
    // three periods of one frame (the device may ask for more): it bounds how far the playing can
    // lag behind, and the jitter buffer, not the player, absorbs the network's jitter.
    const int buffers = recorder ? kRecorderBuffers : kPlayerBuffers;
    const auto attach = [&](const std::string& name) {
        auto channel = OpenSoundDevice(name, direction);
        if (!channel)
            return false;
        channel->SetBuffers(bufferBytes, buffers);
        return codec.AttachChannel(std::move(channel));
    };
    if (!m_strSoundDevice.empty() && attach(m_strSoundDevice))
        return true;
    if (attach("default"))
        return true;
    // The system's list only when neither opened: asking for it wakes every sound back end.
    for (const std::string& name : ListSoundDevices(direction))
        if (attach(name))
            return true;
    return false;
}

void CRTPManager::CloseChannels()
{
    if (m_receive) {
        m_receive->Close();
        m_receive.reset();
    }
    if (m_transmit) {
        m_transmit->SetStop();
        m_transmit->Close();
        m_transmit.reset();
    }
    // The session goes last because both channels were handed a plain pointer to it. Null members
    // are skipped, so a second call does nothing.
    m_session.reset();
}
