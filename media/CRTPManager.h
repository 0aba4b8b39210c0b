#pragma once

#include "common/CUserInfo.h"
#include "platform/sound/CSoundChannel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class CFramedAudioCodec;
class CMediaChannel;
class CMediaCodec;
class CMediaNotify;
class CRTPSession;

// The one object through which the messenger runs a media session: it owns the RTP/RTCP session,
// a receive and a transmit channel with their codecs, and six participant slots. Created, used
// and deleted on the GUI thread; the worker threads read the slots under a lock and report to the
// owner through CMediaNotify without waiting for it.
class CRTPManager
{
public:
    static constexpr int kSlots = 6;
    static constexpr int kAudioPayloadType = 4;
    static constexpr int kAudioSamples = 240;
    static constexpr int kAudioCodedBytes = 24;
    // Sound-device buffers of one frame (480 bytes) each.
    static constexpr int kRecorderBuffers = 8;
    static constexpr int kPlayerBuffers = 3;

    // Makes the codec of a video session (types 3 to 6) for one direction; set by the video part
    // of the engine. Without one, video sessions have no codec.
    using VideoCodecFactory = std::function<std::unique_ptr<CMediaCodec>(CRTPManager& manager, bool receive)>;
    static void SetVideoCodecFactory(VideoCodecFactory factory);

    // videoWindow and captureParent are handed through to the video codec as they are.
    CRTPManager(CMediaNotify* notify, void* videoWindow, void* captureParent, int sessionType, int sendRate,
                int quality);
    virtual ~CRTPManager();

    CRTPManager(const CRTPManager&) = delete;
    CRTPManager& operator=(const CRTPManager&) = delete;

    int OpenSession(const char* localAddress, int& port);
    int CreateChannels();
    std::unique_ptr<CMediaCodec> CreateCodec(bool receive);
    int StartChannels();
    // The session takes the record; without a session it is freed and 0 returned.
    int AddUser(std::unique_ptr<CUserInfo> user, int flag);
    int UpdateUserInfo(const CUserInfo& user, int index);
    int RemoveUser(std::string_view id, int index, int flag);
    int GetSSRC(std::uint32_t& ssrc) const;
    // The first slot with that SSRC, else -1; the empty-slot value 0xFFFFFFFF matches none.
    int FindIndexByAudioSSRC(std::uint32_t ssrc);
    int FindIndexByVideoSSRC(std::uint32_t ssrc);
    // UMSoundDetection with a copy of the slot's ID; from worker threads.
    void NotifySoundDetection(int index, int talking);
    void SetVideoDraw(int draw) { m_videoDraw = draw; }
    int GetVideoDraw() const { return m_videoDraw; }
    int SetCapturePos(int x, int y);

    virtual bool OpenSoundChannel(bool recorder, int bufferBytes, CFramedAudioCodec& codec);
    virtual void CloseChannels();

    // Local address discovery.
    static std::uint32_t GetLocalAddress();
    static std::string FormatAddress(std::uint32_t address);
    static std::string GetDefaultGateway();
    // The address rule: an interface address replaces the candidate when it is the default
    // route's next hop (and neither it nor its mask is empty); the last match wins.
    static std::string SelectLocalAddress(const std::string& candidate,
                                          const std::vector<std::string>& addresses,
                                          const std::vector<std::string>& masks, const std::string& gateway);
    // The address to announce: a loopback candidate (a host name that resolves to 127.0.1.1) gives
    // way to the source address of the default route when there is one (routeSource, 0 for none).
    static std::string AnnouncedAddress(const std::string& candidate, std::uint32_t routeSource);

    std::string m_strSoundDevice;

    int GetSessionType() const { return m_sessionType; }
    int GetFramesPerPacket() const { return m_framesPerPacket; }
    int GetSendRate() const { return m_sendRate; }
    int GetQuality() const { return m_quality; }
    void* GetVideoWindow() const { return m_videoWindow; }
    void* GetCaptureParent() const { return m_captureParent; }
    CMediaNotify* GetNotify() const { return m_notify; }
    CRTPSession* GetSession() const { return m_session.get(); }
    CMediaChannel* GetReceiveChannel() const { return m_receive.get(); }
    CMediaChannel* GetTransmitChannel() const { return m_transmit.get(); }
    CUserInfo GetSlot(int index) const;

protected:
    // The device steps of OpenSoundChannel, replaceable in tests.
    virtual std::unique_ptr<CSoundChannel> OpenSoundDevice(const std::string& name,
                                                           CSoundChannel::Direction direction);
    virtual std::vector<std::string> ListSoundDevices(CSoundChannel::Direction direction);

private:
    bool CreateChannel(int direction);
    void MessageBox(const std::string& text, const std::string& caption);

    CMediaNotify* m_notify;
    void* m_videoWindow;
    void* m_captureParent;
    int m_sessionType;
    int m_sendRate;
    int m_quality;
    std::uint16_t m_jitterDelay = 50;
    std::uint32_t m_ssrc;
    mutable std::mutex m_slotsLock;
    std::array<CUserInfo, kSlots> m_slots;
    int m_payloadType = 0;
    int m_samplesPerFrame = 0;
    int m_bytesPerFrame = 0;
    int m_framesPerPacket = 1;
    int m_videoDraw = 1;
    std::unique_ptr<CRTPSession> m_session;
    std::unique_ptr<CMediaChannel> m_transmit;
    std::unique_ptr<CMediaChannel> m_receive;
};
