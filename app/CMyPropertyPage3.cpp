#include "app/CMyPropertyPage3.h"

#include "app/CLevelCapture.h"
#include "app/CMessageBoxes.h"
#include "app/CMyPropertySheet.h"
#include "ui/CLevelMeter.h"
#include "ui/CPercentProgressCtrl.h"

#include <QFrame>
#include <QGroupBox>
#include <QSlider>

namespace {

constexpr int kBars = 30;
constexpr int kSteps = 16;
constexpr int kPeriodMs = 500;
constexpr int kDecayMs = 50;

// The recorder for the voice-chat device: the one of the same name, else the system's default.
std::string RecorderFor(const QString& voice, const QStringList& recorders)
{
    for (const QString& name : recorders) {
        if (!voice.isEmpty() && name.compare(voice, Qt::CaseInsensitive) == 0)
            return name.toStdString();
    }
    return {};
}

} // namespace

CMyPropertyPage3::CMyPropertyPage3(CMyPropertySheet& sheet)
    : CMyPropertyPage(sheet, 299, 183), m_pSlider(new QSlider(Qt::Horizontal, this)),
      m_pProgress(new CPercentProgressCtrl(this)), m_pMeter(new CLevelMeter(this)),
      m_pCapture(new CLevelCapture(this))
{
    AddPicture(1, 7);
    AddText(
        QStringLiteral("마이크가 작동하고 있는지 확인하고 녹음 볼륨이 적당한지 확인합니다.\n\n"
                       "마이크에 대고 아래 내용을 읽어 보십시요.\n\n"
                       "\"마이크 설치 테스트중. 마이크가 제대로 설치되고 작동하는지 검사하는 중입니다.\""),
        96, 7, 196, 58);
    m_pProgress->setGeometry(Dlu(97, 69, 195, 6));
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setGeometry(Dlu(97, 78, 194, 50));
    m_pMeter->setGeometry(frame->geometry().adjusted(2, 2, -2, -2));
    auto* group = new QGroupBox(QStringLiteral("녹음 볼륨(&R)"), this);
    group->setGeometry(Dlu(97, 133, 195, 34));
    group->lower();
    m_pSlider->setGeometry(Dlu(101, 142, 185, 19));
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setRange(4, 65);
    connect(m_pCapture, &CLevelCapture::BufferComplete, this, &CMyPropertyPage3::OnBufferComplete);
}

CMyPropertyPage3::~CMyPropertyPage3()
{
    StopCapture();
}

void CMyPropertyPage3::OnInitDialog()
{
    m_pSlider->setValue(m_sheet.GetMicVolume() / 1000);
    connect(m_pSlider, &QSlider::valueChanged, this,
            [this](int position) { m_sheet.SetMicVolume(position * 1000); });
    m_pProgress->SetRange(0, 100);
    m_pProgress->SetShowText(true, 0x408040);
    m_pProgress->SetColors(0xBCD6CB, 0x5A7A71, 0x0A11FF);
    m_pMeter->Start(kBars, kSteps, kPeriodMs, kDecayMs);
    StartCapture();
    m_bStarted = true;
}

// Coming back from either side records again.
void CMyPropertyPage3::OnSetActive()
{
    if (m_bStarted)
        StartCapture();
}

bool CMyPropertyPage3::OnWizardNext()
{
    StopCapture();
    m_sheet.SetWizardButtons(CMyPropertySheet::kBack);
    m_sheet.SetCancelText(QStringLiteral("확인"));
    return true;
}

bool CMyPropertyPage3::OnWizardBack()
{
    StopCapture();
    return true;
}

void CMyPropertyPage3::OnDestroy()
{
    StopCapture();
    m_pMeter->Stop();
    m_bStarted = false;
}

bool CMyPropertyPage3::IsCapturing() const
{
    return m_pCapture->IsRunning();
}

void CMyPropertyPage3::StartCapture()
{
    const QStringList recorders = m_sheet.Devices().Recorders();
    const std::string device = RecorderFor(m_sheet.m_strSoundDeviceID, recorders);
    switch (m_pCapture->Start(device, !recorders.isEmpty())) {
    case CLevelCapture::StartResult::Started:
        break;
    case CLevelCapture::StartResult::NoDevice:
        ShowBox(&m_sheet, QStringLiteral("Sound Device가 없습니다."));
        break;
    case CLevelCapture::StartResult::Unusable:
        ShowBox(&m_sheet, QStringLiteral("Sound card를 사용 할수 없습니다."));
        break;
    }
}

void CMyPropertyPage3::StopCapture()
{
    m_pCapture->Stop();
}

void CMyPropertyPage3::OnBufferComplete(int sample)
{
    m_pProgress->SetPos(CLevelCapture::ProgressOf(sample));
    m_nCounter = (m_nCounter + 1) % kBars;
    m_pMeter->SetLevel(CLevelCapture::MeterLevelOf(sample), m_nCounter);
}
