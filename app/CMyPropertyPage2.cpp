#include "app/CMyPropertyPage2.h"

#include "app/CMyPropertySheet.h"
#include "app/CVolumeTestSound.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSlider>

namespace {

const QString kTestText = QStringLiteral("볼륨 테스트(&T)");
const QString kStopText = QStringLiteral("볼륨 테스트 중지");

} // namespace

CMyPropertyPage2::CMyPropertyPage2(CMyPropertySheet& sheet)
    : CMyPropertyPage(sheet, 303, 182), m_pSlider(new QSlider(Qt::Horizontal, this)),
      m_pTest(new QPushButton(kTestText, this)), m_pSound(new CVolumeTestSound(this))
{
    AddPicture(1, 7);
    AddText(QStringLiteral("스피커 또는 헤드폰이 연결되어 있고 재생 볼륨이 제대로 설정되어 있는지 "
                           "확인하십시요.\n\n재생 볼륨을 조절하려면 아래의 슬라이더 막대를 사용하십시요. "
                           "예제 소리를 들으려면 [볼륨 테스트] 단추를 누르십시요."),
            106, 7, 190, 61);
    auto* group = new QGroupBox(QStringLiteral("재생볼륨(&V)"), this);
    group->setGeometry(Dlu(98, 104, 198, 40));
    group->lower();
    m_pSlider->setGeometry(Dlu(101, 114, 189, 20));
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setRange(4, 65);
    m_pTest->setGeometry(Dlu(99, 149, 87, 16));
    connect(m_pTest, &QPushButton::clicked, this, &CMyPropertyPage2::OnVolumeTest);
    // A device that would not play ends the test: the button says so.
    connect(m_pSound, &CVolumeTestSound::Ended, this, [this] { m_pTest->setText(kTestText); });
}

CMyPropertyPage2::~CMyPropertyPage2()
{
    StopTest();
}

void CMyPropertyPage2::OnInitDialog()
{
    m_pSlider->setValue(m_sheet.GetWaveVolume() / 1000);
    connect(m_pSlider, &QSlider::valueChanged, this,
            [this](int position) { m_sheet.SetWaveVolume(position * 1000); });
}

bool CMyPropertyPage2::IsTestRunning() const
{
    return m_pSound->IsRunning();
}

void CMyPropertyPage2::OnVolumeTest()
{
    if (m_pSound->IsRunning()) {
        StopTest();
        return;
    }
    std::string device = m_sheet.m_strSoundDeviceID.toStdString();
    if (device.empty()) {
        const QStringList players = m_sheet.Devices().Players();
        if (!players.isEmpty())
            device = players.front().toStdString();
    }
    std::vector<std::int16_t> samples;
    // A sound that cannot be read plays nothing, as a device that does not open.
    CVolumeTestSound::LoadWav(m_sheet.Devices().testSoundFile, samples);
    if (m_pSound->Start(device, std::move(samples)))
        m_pTest->setText(kStopText);
}

void CMyPropertyPage2::StopTest()
{
    m_pSound->Stop();
    m_pTest->setText(kTestText);
}

bool CMyPropertyPage2::OnWizardNext()
{
    StopTest();
    return true;
}

bool CMyPropertyPage2::OnWizardBack()
{
    StopTest();
    m_sheet.SetWizardButtons(CMyPropertySheet::kNext);
    return true;
}

void CMyPropertyPage2::OnDestroy()
{
    StopTest();
}
