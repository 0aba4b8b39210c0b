/*
 * Holds the sound mixer, one audio session and one video session, and passes the media engine's
 * reports on to the GUI. A session is created first, then its ports are opened, its channels made
 * and started, and participants added; deleting it closes the channels before the object goes. The
 * int methods return 1 for success and 0 for failure or a missing session. The sound device names
 * read by CheckSoundDevice are shared state: they choose the mixer's card and the audio session's
 * device. Reports from the engine are posted to this object's event loop.
 */
#include "app/CMediaSessions.h"

#include "app/CMessageBoxes.h"
#include "app/CSoundDeviceNames.h"
#include "common/CRegSettings.h"
#include "common/CUserInfo.h"
#include "common/WriteLog.h"
#include "media/CAudioMixer.h"
#include "media/CH261Codec.h"
#include "media/CRTPManager.h"
#include "platform/sound/CSoundChannel.h"

#include <QWidget>

#include <algorithm>

namespace {

// Passed to the audio session, which has no windows; a video session gets its rate and quality
// from the caller.
constexpr int kSendRate = 10;
constexpr int kQuality = 4;
constexpr const char* kOptions = "Options";
// The camera of video chats: a V4L2 card name, a device path or "test-pattern"; empty takes the
// first capture device.
constexpr const char* kCameraDeviceID = "CameraDeviceID";

// Devices of the sound layer that are no system device but always exist.
bool IsBuiltInDevice(const std::string& name)
{
    // rfind with position 0 matches only at the start, so "wav:out" passes and "my-wav:out" does
    // not.
    return name == "null" || name == "null-unpaced" || name == "default" || name.rfind("wav:", 0) == 0 ||
           name.rfind("wav-unpaced:", 0) == 0;
}

// Makes the record that a session takes ownership of, with only the fields set here. The caller
// passes kNoSSRC for the medium the session does not carry, so an audio session never gets a
// participant's video SSRC, nor the reverse.
std::unique_ptr<CUserInfo> Participant(const CUserInfo& user, std::uint32_t audioSSRC,
                                       std::uint32_t videoSSRC)
{
    auto copy = std::make_unique<CUserInfo>();
    copy->SetID(user.GetID());
    copy->SetIP(user.GetIP());
    copy->m_nPort = user.m_nPort;
    copy->m_uiAudioSSRC = audioSSRC;
    copy->m_uiVideoSSRC = videoSSRC;
    return copy;
}

} // namespace

CMediaSessions::CMediaSessions(std::string localIP, QObject* parent)
    : QObject(parent), m_szLocalIP(std::move(localIP))
{
    // The default factory; SetMixerFactory replaces it, and an empty one makes CreateAudioMixer
    // fail.
    m_mixerFactory = []() -> std::unique_ptr<CAudioMixer> { return std::make_unique<CAudioMixer>(); };
}

CMediaSessions::~CMediaSessions()
{
    // The sessions' threads are joined here, before anything they report to goes.
    DeleteVideoSession();
    // Left to the members' own destruction, the sessions would outlive the hooks and m_boxOwner,
    // which are declared after them and so are destroyed first.
    DeleteAudioSession();
}

int CMediaSessions::ClampVolume(int volume)
{
    // Both ends are included: 0 becomes 4500 and 65535 becomes 65530.
    return std::clamp(volume, kMinVolume, kMaxVolume);
}

int CMediaSessions::CheckSoundDevice()
{
    // Cleared first, so an early return leaves the check failed. The names from an earlier
    // successful read stay in place then.
    m_bSoundDeviceOK = false;
    const CRegSettings settings;
    std::string device, system;
    if (!settings.ReadString(reg::kSoundDeviceID.value.section, reg::kSoundDeviceID.value.name, device) ||
        !settings.ReadString(reg::kSysSoundDeviceID.value.section, reg::kSysSoundDeviceID.value.name, system))
        return 0;
    // Stored before the existence test, so the names are kept even when a device is not present
    // and the result is 0.
    m_strSoundDeviceID = device;
    m_strSysSoundDeviceID = system;
    const std::vector<std::string> names = CSoundChannel::GetDeviceNames(CSoundChannel::Direction::Player);
    const auto exists = [&names](const std::string& name) {
        return IsBuiltInDevice(name) || std::find(names.begin(), names.end(), name) != names.end();
    };
    m_bSoundDeviceOK = exists(device) && exists(system);
    return m_bSoundDeviceOK ? 1 : 0;
}

void CMediaSessions::RunAudioWizard(int flag)
{
    if (m_wizard)
        m_wizard(flag);
    else
        WriteLog(this, "Audio wizard not available (flag %d)", flag);
}

void CMediaSessions::StopSound()
{
    if (m_stopSound)
        m_stopSound();
}

// ---- the mixer ----

int CMediaSessions::CreateAudioMixer(int& created)
{
    // Tells the caller whether this call made the mixer: an existing one gives the result 1 with
    // created 0.
    created = 0;
    if (m_pAudioMixer)
        return 1;
    if (!CheckSoundDevice())
        RunAudioWizard(0);
    std::unique_ptr<CAudioMixer> mixer = m_mixerFactory ? m_mixerFactory() : nullptr;
    // The member is set only at the end, so a failure here leaves no mixer behind and a later call
    // can try again.
    if (!mixer || mixer->EnumMixers() == 0)
        return 0;
    const std::string name = MixerName(*mixer);
    // Both branches make the same four settings, on the configured device's card when it has a
    // mixer name, otherwise on mixer 0.
    if (!name.empty()) {
        mixer->UnmuteSpeakers(name);
        mixer->MuteMicPlayback(name);
        mixer->SelectMicRecording(name);
        mixer->MicPlaybackOff(name);
    } else {
        mixer->UnmuteSpeakersByIndex(0);
        mixer->MuteMicPlaybackByIndex(0);
        mixer->SelectMicRecordingByIndex(0);
        mixer->MicPlaybackOffByIndex(0);
    }
    m_pAudioMixer = std::move(mixer);
    created = 1;
    return 1;
}

std::string CMediaSessions::MixerName(const CAudioMixer& mixer) const
{
    return MixerNameForDevice(m_strSoundDeviceID, mixer);
}

void CMediaSessions::DeleteAudioMixer()
{
    m_pAudioMixer.reset();
}

int CMediaSessions::GetMicVolume()
{
    // Without a mixer the lowest volume is reported, so callers get a value inside the range
    // either way.
    if (!m_pAudioMixer)
        return kMinVolume;
    return ClampVolume(UseNamedMixer() ? m_pAudioMixer->GetMicVolume(MixerName(*m_pAudioMixer))
                                       : m_pAudioMixer->GetMicVolumeByIndex(0));
}

int CMediaSessions::GetWaveVolume()
{
    if (!m_pAudioMixer)
        return kMinVolume;
    return ClampVolume(UseNamedMixer() ? m_pAudioMixer->GetWaveVolume(MixerName(*m_pAudioMixer))
                                       : m_pAudioMixer->GetWaveVolumeByIndex(0));
}

int CMediaSessions::SetMicVolume(int volume)
{
    // The volume goes to the mixer as given; only the getters clamp. The result is 1 even when
    // there is no mixer to set.
    if (m_pAudioMixer) {
        if (UseNamedMixer())
            m_pAudioMixer->SetMicVolume(MixerName(*m_pAudioMixer), volume);
        else
            m_pAudioMixer->SetMicVolumeByIndex(0, volume);
    }
    return 1;
}

int CMediaSessions::SetWaveVolume(int volume)
{
    if (m_pAudioMixer) {
        if (UseNamedMixer())
            m_pAudioMixer->SetWaveVolume(MixerName(*m_pAudioMixer), volume);
        else
            m_pAudioMixer->SetWaveVolumeByIndex(0, volume);
    }
    return 1;
}

// ---- the voice or conference session ----

int CMediaSessions::CreateAudioSession(int sessionType)
{
    // One audio session at a time: the old one must be deleted first. This makes only the object;
    // no port is bound until OpenAudioSession or InitAudioSession.
    if (m_pAudioSession)
        return 0;
    m_pAudioSession = std::make_unique<CRTPManager>(this, nullptr, nullptr, sessionType, kSendRate, kQuality);
    return 1;
}

int CMediaSessions::OpenAudioSession(int& port)
{
    if (!m_pAudioSession)
        return 0;
    if (!m_pAudioSession->OpenSession(m_szLocalIP.c_str(), port)) {
        WriteLog(this, "Init Create AudioSession failed from port:%d", port);
        return 0;
    }
    return 1;
}

int CMediaSessions::InitAudioSession(int& port)
{
    if (!m_pAudioSession)
        return 0;
    // A session that could not bind its ports carries nothing: no channels, and the caller is told.
    // One opened beforehand (a conference announces its port first) keeps its ports.
    if (!m_pAudioSession->GetSession() && !OpenAudioSession(port))
        return 0;
    // Makes a repeated call harmless: running channels are neither made nor started again.
    if (m_pAudioSession->GetReceiveChannel())
        return 1; // its voice runs already
    WriteLog(this, "Init Create AudioSession port:%u", static_cast<unsigned>(port));
    CheckSoundDevice();
    // Set before CreateChannels, so that the channels are made with the device just read from the
    // settings.
    m_pAudioSession->m_strSoundDevice = m_strSoundDeviceID;
    // On failure the session object stays, and CreateAudioSession refuses a new one until
    // DeleteAudioSession is called.
    if (!m_pAudioSession->CreateChannels() || !m_pAudioSession->StartChannels())
        return 0;
    return 1;
}

int CMediaSessions::AddAudioChatUser(const CUserInfo& user, int sessionType, int slot)
{
    if (!m_pAudioSession)
        return 0;
    WriteLog(this, "Add Audio Chat User Index[%d] ID:%s IP:%s Port:%u SSRC Audio:%u", slot,
             user.GetID().c_str(), user.GetIP().c_str(), static_cast<unsigned>(user.m_nPort),
             user.m_uiAudioSSRC);
    m_pAudioSession->AddUser(Participant(user, user.m_uiAudioSSRC, CUserInfo::kNoSSRC), 1);
    // Only session type 1 also reports the user for a slot; for other types the slot is just
    // logged.
    if (sessionType == 1)
        m_pAudioSession->UpdateUserInfo(user, slot);
    return 1;
}

int CMediaSessions::RemoveAudioChatUser(const CUserInfo& user, const std::string& id, int sessionType,
                                        int slot, int flag)
{
    if (!m_pAudioSession)
        return 0;
    if (sessionType == 1) {
        // The participant called id is removed first, then user is reported for the same slot.
        // Session types other than 1 change nothing and still return 1.
        m_pAudioSession->RemoveUser(id, slot, flag);
        m_pAudioSession->UpdateUserInfo(user, slot);
    }
    return 1;
}

int CMediaSessions::DeleteAudioSession()
{
    // Returns 0 when there is nothing to delete, so a second call, or the destructor's after an
    // explicit one, does no harm.
    if (!m_pAudioSession)
        return 0;
    m_pAudioSession->CloseChannels();
    m_pAudioSession.reset();
    return 1;
}

// ---- the video session ----

int CMediaSessions::CreateVideoSession(CVideoWindow* video, CVideoWindow* preview, int sessionType,
                                       int sendRate, int quality)
{
    if (m_pVideoSession)
        return 0;
    const CRegSettings settings;
    std::string camera;
    // The result is not checked, because an empty name is a valid choice. The setting is read for
    // each new session, so a changed camera counts from the next one.
    settings.ReadString(kOptions, kCameraDeviceID, camera);
    // The camera is installed before the session is made, so it is in place when the channels are
    // created.
    CH261Codec::Install(camera);
    m_pVideoSession = std::make_unique<CRTPManager>(this, video, preview, sessionType, sendRate, quality);
    return 1;
}

int CMediaSessions::StartVideoSession(int& port)
{
    if (!m_pVideoSession)
        return 0;
    // Unlike InitAudioSession, this has no test for ports already open or channels already
    // running, so it is meant for one call per session.
    if (!m_pVideoSession->OpenSession(m_szLocalIP.c_str(), port)) {
        WriteLog(this, "Start VideoSession failed from port:%d", port);
        return 0;
    }
    WriteLog(this, "Start VideoSession port:%u", static_cast<unsigned>(port));
    if (!m_pVideoSession->CreateChannels() || !m_pVideoSession->StartChannels())
        return 0;
    return 1;
}

int CMediaSessions::AddVideoChatUser(const CUserInfo& user, int sessionType, int slot)
{
    if (!m_pVideoSession)
        return 0;
    m_pVideoSession->AddUser(Participant(user, CUserInfo::kNoSSRC, user.m_uiVideoSSRC), 1);
    // For video, session type 5 is the one that reports the user for a slot.
    if (sessionType == 5)
        m_pVideoSession->UpdateUserInfo(user, slot);
    return 1;
}

int CMediaSessions::DeleteVideoSession()
{
    if (!m_pVideoSession)
        return 0;
    m_pVideoSession->CloseChannels();
    m_pVideoSession.reset();
    return 1;
}

// ---- the panels' reports ----

void CMediaSessions::SendMediaBye(std::uint32_t sessionFlag, const CClientInfo& peer)
{
    if (m_sendBye)
        m_sendBye(sessionFlag, peer);
}

void CMediaSessions::OnPanelDestroy(int kind)
{
    // The panel is on the call stack: it is deleted from the event loop.
    QMetaObject::invokeMethod(
        this,
        [this, kind] {
            // The handler is looked up when the queued call runs, not when it is posted. If this
            // object is destroyed in between, Qt drops the call.
            if (m_panelDestroy)
                m_panelDestroy(kind);
        },
        Qt::QueuedConnection);
}

// ---- the engine's reports ----

void CMediaSessions::OnSoundDetection(const std::string& id, int talking)
{
    // Converted before posting: the lambda keeps its own copy, since the caller's string may be
    // gone when it runs.
    const QString text = QString::fromStdString(id);
    QMetaObject::invokeMethod(
        this, [this, text, talking] { emit UMSoundDetection(text, talking); }, Qt::QueuedConnection);
}

void CMediaSessions::OnVideoCaptureReady(int connected)
{
    // Always queued, even from the GUI thread, so the signal is never emitted inside the engine's
    // call.
    QMetaObject::invokeMethod(
        this, [this, connected] { emit UMVideoCaptureReady(connected); }, Qt::QueuedConnection);
}

void CMediaSessions::OnMessageBox(const std::string& text, const std::string& caption)
{
    ShowBox(m_boxOwner, QString::fromStdString(text), QString::fromStdString(caption));
}
