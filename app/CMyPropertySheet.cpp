#include "app/CMyPropertySheet.h"

#include "app/CMyPropertyPage1.h"
#include "app/CMyPropertyPage2.h"
#include "app/CMyPropertyPage3.h"
#include "app/CMyPropertyPage5.h"
#include "media/CAudioMixer.h"
#include "ui/DialogUnits.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

CMyPropertySheet::CMyPropertySheet(CAudioDevices devices, QWidget* parent)
    : QDialog(parent), m_devices(std::move(devices))
{
    // A wizard shows the caption of its pages.
    setWindowTitle(QStringLiteral("Audio 설정 테스트"));
    QFont face(QStringLiteral("Verdana"));
    face.setPointSize(8);
    setFont(face);

    m_pPage1 = new CMyPropertyPage1(*this);
    m_pPage2 = new CMyPropertyPage2(*this);
    m_pPage3 = new CMyPropertyPage3(*this);
    m_pPage5 = new CMyPropertyPage5(*this);
    m_pages = {m_pPage1, m_pPage2, m_pPage3, m_pPage5};
    m_pStack = new QStackedWidget(this);
    for (CMyPropertyPage* page : m_pages)
        m_pStack->addWidget(page);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    const QFontMetrics fm(font());
    const QSize button = DialogUnits::ToPixels(fm, 0, 0, 50, 14).size();
    m_pBack = new QPushButton(QStringLiteral("< 뒤로(&B)"), this);
    m_pNext = new QPushButton(QStringLiteral("다음(&N) >"), this);
    m_pCancel = new QPushButton(QStringLiteral("취소"), this);
    for (QPushButton* b : {m_pBack, m_pNext, m_pCancel}) {
        b->setFixedSize(button);
        b->setAutoDefault(false);
    }
    m_pNext->setDefault(true);
    connect(m_pBack, &QPushButton::clicked, this, &CMyPropertySheet::OnBack);
    connect(m_pNext, &QPushButton::clicked, this, &CMyPropertySheet::OnNext);
    // The wizard always ends through this button, whatever it reads.
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pBack);
    buttons->setSpacing(0);
    buttons->addWidget(m_pNext);
    buttons->addSpacing(DialogUnits::ToPixelsX(fm, 6));
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pStack);
    layout->addWidget(line);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetWizardButtons(kNext);
}

CMyPropertySheet::~CMyPropertySheet()
{
    // The pages' threads end before the mixer and the devices they were given go.
    for (CMyPropertyPage* page : m_pages)
        page->OnDestroy();
}

void CMyPropertySheet::SetSoundDeviceID(const QString& name, int known)
{
    m_strSoundDeviceID = name;
    m_bDeviceKnown = known;
}

void CMyPropertySheet::SetSysSoundDeviceID(const QString& name)
{
    m_strSysSoundDeviceID = name;
}

void CMyPropertySheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_bStarted) {
        m_bStarted = true;
        ShowPage(0);
    }
}

void CMyPropertySheet::done(int result)
{
    // The test sound and the capture stop with the window, not only when it is deleted.
    for (CMyPropertyPage* page : m_pages)
        page->OnDestroy();
    QDialog::done(result);
}

int CMyPropertySheet::CurrentPage() const
{
    return m_pStack->currentIndex();
}

void CMyPropertySheet::ShowPage(int index)
{
    CMyPropertyPage* page = m_pages[static_cast<std::size_t>(index)];
    m_pStack->setCurrentIndex(index);
    if (!page->IsCreated()) {
        page->SetCreated();
        page->OnInitDialog();
    } else {
        page->OnSetActive();
    }
}

void CMyPropertySheet::OnNext()
{
    const int index = CurrentPage();
    if (index + 1 >= static_cast<int>(m_pages.size()) || !m_pNext->isEnabled())
        return;
    if (m_pages[static_cast<std::size_t>(index)]->OnWizardNext())
        ShowPage(index + 1);
}

void CMyPropertySheet::OnBack()
{
    const int index = CurrentPage();
    if (index == 0 || !m_pBack->isEnabled())
        return;
    if (m_pages[static_cast<std::size_t>(index)]->OnWizardBack())
        ShowPage(index - 1);
}

void CMyPropertySheet::SetWizardButtons(int buttons)
{
    m_pBack->setEnabled((buttons & kBack) != 0);
    m_pNext->setEnabled((buttons & kNext) != 0);
}

void CMyPropertySheet::SetCancelText(const QString& text)
{
    m_pCancel->setText(text);
}

// ---- the mixer ----

std::string CMyPropertySheet::MixerName() const
{
    return m_pMixer ? MixerNameForDevice(m_strSoundDeviceID.toStdString(), *m_pMixer) : std::string();
}

int CMyPropertySheet::InitMixer()
{
    m_pMixer.reset();
    std::unique_ptr<CAudioMixer> mixer = m_devices.createMixer ? m_devices.createMixer() : nullptr;
    if (!mixer || mixer->EnumMixers() == 0)
        return 1;
    m_pMixer = std::move(mixer);
    const std::string name = MixerName();
    if (!name.empty()) {
        m_pMixer->UnmuteSpeakers(name);
        m_pMixer->MuteMicPlayback(name);
        m_pMixer->SelectMicRecording(name);
        m_pMixer->MicPlaybackOff(name);
    } else {
        m_pMixer->UnmuteSpeakersByIndex(0);
        m_pMixer->MuteMicPlaybackByIndex(0);
        m_pMixer->SelectMicRecordingByIndex(0);
        m_pMixer->MicPlaybackOffByIndex(0);
    }
    m_bDeviceKnown = m_strSoundDeviceID.isEmpty() ? 0 : 1;
    return 1;
}

int CMyPropertySheet::GetWaveVolume() const
{
    if (!m_pMixer)
        return kMinVolume;
    const std::string name = MixerName();
    const int value = name.empty() ? m_pMixer->GetWaveVolumeByIndex(0) : m_pMixer->GetWaveVolume(name);
    return std::clamp(value, kMinVolume, kMaxVolume);
}

int CMyPropertySheet::GetMicVolume() const
{
    if (!m_pMixer)
        return kMinVolume;
    const std::string name = MixerName();
    const int value = name.empty() ? m_pMixer->GetMicVolumeByIndex(0) : m_pMixer->GetMicVolume(name);
    return std::clamp(value, kMinVolume, kMaxVolume);
}

void CMyPropertySheet::SetWaveVolume(int value)
{
    if (!m_pMixer)
        return;
    const std::string name = MixerName();
    if (name.empty())
        m_pMixer->SetWaveVolumeByIndex(0, value);
    else
        m_pMixer->SetWaveVolume(name, value);
}

void CMyPropertySheet::SetMicVolume(int value)
{
    if (!m_pMixer)
        return;
    const std::string name = MixerName();
    if (name.empty())
        m_pMixer->SetMicVolumeByIndex(0, value);
    else
        m_pMixer->SetMicVolume(name, value);
}
