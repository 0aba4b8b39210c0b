#include "conversations/CAudioChatDlg.h"

#include "common/CUserInfo.h"
#include "conversations/CChattingDlg.h"
#include "conversations/IMediaSessionHost.h"
#include "media/SessionType.h"
#include "ui/Bitmaps.h"
#include "ui/CLevelMeter.h"
#include "ui/CMicVolumeSlider.h"
#include "ui/CSpeakerVolumeSlider.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <arpa/inet.h>

namespace {

constexpr int kMinVolume = 4500;
constexpr int kMaxVolume = 65530;
constexpr int kSkinBitmap = 165;
constexpr int kThumbBitmap = 346;
constexpr int kMicBitmap = 343;
constexpr int kSpeakerBitmap = 344;
const QColor kBackground(196, 209, 249);

int ShownVolume(int volume)
{
    if (volume > kMaxVolume - 1)
        return kMaxVolume;
    return volume <= kMinVolume ? kMinVolume : volume;
}

std::string DottedIP(std::uint32_t hostOrder)
{
    in_addr address{};
    address.s_addr = htonl(hostOrder);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

} // namespace

CAudioChatDlg::CAudioChatDlg(IMediaSessionHost& host, const CClientInfo& peer, CChattingDlg& window)
    : QWidget(&window), m_host(host), m_pChattingDlg(&window), m_peerInfo(peer)
{
    setObjectName(QStringLiteral("CAudioChatDlg"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    resize(kWidth, kHeight);
}

CAudioChatDlg::~CAudioChatDlg()
{
    OnDestroy();
}

bool CAudioChatDlg::OnInitDialog()
{
    m_bMixerAvailable = m_host.CreateAudioMixer(m_bMixerCreated);
    for (const auto& [id, x, y] : {std::tuple{kMicBitmap, 8, 16}, std::tuple{kSpeakerBitmap, 8, 37}}) {
        auto* icon = new QLabel(this);
        icon->setPixmap(Bitmaps::Load(id));
        icon->setGeometry(x, y, 22, 18);
    }
    m_pExit = new QPushButton(QStringLiteral("Exit"), this);
    m_pExit->setGeometry(kWidth - 56, kHeight - 19, 50, 18);
    connect(m_pExit, &QPushButton::clicked, this, &CAudioChatDlg::OnCancel);
    m_pLevel = new CLevelMeter(this);
    m_pLevel->setGeometry(140, 16, 6, 38);
    m_pLevel->Start(1, 8, 500, 50);

    // A voice session or conference that runs already is not this panel's to start or end.
    if (!m_host.CreateAudioSession(ST_AUDIO_CALL))
        return false;
    m_bOwnSession = true;
    CreateSliders();
    const bool started = m_host.InitAudioSession(m_nAudioPort) != 0;
    m_host.SetUseAudio(started);
    if (!started) {
        m_bClosingText = true; // nothing was offered or accepted: there is nothing to say Bye to
        return false;
    }
    if (m_peerInfo.m_bAudioInvited) {
        m_nState = kConnected;
        RedrawState();
        AddAudioUser(m_peerInfo.m_uiAudioIP, m_peerInfo.m_nAudioPort);
    } else if (m_pChattingDlg) {
        m_peerInfo.m_uiAudioSSRC = m_pChattingDlg->Invite(1, 1, CChattingDlg::kSFAudio, m_nAudioPort);
    }
    return true;
}

void CAudioChatDlg::CreateSliders()
{
    const QPixmap skin = Bitmaps::Load(kSkinBitmap);
    m_pMicSlider = new CMicVolumeSlider(Qt::Horizontal, this);
    m_pMicSlider->setGeometry(35, 18, 102, 14);
    m_pMicSlider->SetBitmaps(35, 18, 137, 32, skin, kThumbBitmap, kThumbBitmap);
    m_pMicSlider->setRange(kMinVolume, kMaxVolume);
    m_pMicSlider->setValue(ShownVolume(m_host.GetMicVolume()));
    connect(m_pMicSlider, &CMicVolumeSlider::UMMicSliderReleased, this, &CAudioChatDlg::OnMicSliderReleased);

    m_pSpeakerSlider = new CSpeakerVolumeSlider(Qt::Horizontal, this);
    m_pSpeakerSlider->setGeometry(35, 39, 102, 14);
    m_pSpeakerSlider->SetBitmaps(35, 39, 137, 53, skin, kThumbBitmap, kThumbBitmap);
    m_pSpeakerSlider->setRange(kMinVolume, kMaxVolume);
    m_pSpeakerSlider->setValue(ShownVolume(m_host.GetWaveVolume()));
    connect(m_pSpeakerSlider, &CSpeakerVolumeSlider::UMSpeakerSliderReleased, this,
            &CAudioChatDlg::OnSpeakerSliderReleased);
}

void CAudioChatDlg::OnMicSliderReleased()
{
    // The release comes before the slider lets go: the position is read once the press has ended.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_bMixerAvailable)
                m_host.SetMicVolume(m_pMicSlider->value());
            else
                m_pMicSlider->setValue(kMinVolume);
        },
        Qt::QueuedConnection);
}

void CAudioChatDlg::OnSpeakerSliderReleased()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_bMixerAvailable)
                m_host.SetWaveVolume(m_pSpeakerSlider->value());
            else
                m_pSpeakerSlider->setValue(kMinVolume);
        },
        Qt::QueuedConnection);
}

void CAudioChatDlg::AddAudioUser(std::uint32_t ip, int port)
{
    CUserInfo user;
    user.SetID(m_peerInfo.GetID());
    user.SetIP(DottedIP(ip));
    user.m_nPort = port;
    m_host.AddAudioChatUser(user, ST_AUDIO_CALL, 0);
}

void CAudioChatDlg::ShowTalking(bool talking)
{
    if (m_pLevel)
        m_pLevel->SetLevel(talking ? 100 : 0, 0);
}

void CAudioChatDlg::OnCancel()
{
    m_host.OnPanelDestroy(8);
}

void CAudioChatDlg::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    if (m_bMixerAvailable && m_bMixerCreated)
        m_host.DeleteAudioMixer();
    if (!m_bOwnSession)
        return;
    m_host.DeleteAudioSession();
    m_host.SetUseAudio(false);
    if (!m_bClosingText)
        m_host.SendMediaBye(CChattingDlg::kSFAudio, m_peerInfo);
}

void CAudioChatDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter does nothing; Esc is the Exit button.
    if (event->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QWidget::keyPressEvent(event);
}
