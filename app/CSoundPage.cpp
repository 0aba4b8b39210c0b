#include "app/CSoundPage.h"

#include "app/CMessageBoxes.h"
#include "app/CMyPropertySheet.h"
#include "common/CRegSettings.h"
#include "ui/Bitmaps.h"
#include "ui/DialogUnits.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kMarkId = 666;

QRect Dlu(const QWidget& page, int x, int y, int w, int h)
{
    return DialogUnits::ToPixels(QFontMetrics(page.font()), x, y, w, h);
}

void AddCaption(QWidget& page, const QString& text, int x, int y, int w)
{
    auto* mark = new QLabel(&page);
    const QPixmap picture = Bitmaps::Load(kMarkId);
    mark->setPixmap(picture);
    mark->setGeometry(QRect(Dlu(page, 10, y, 0, 0).topLeft(), picture.size()));
    auto* label = new QLabel(text, &page);
    label->setGeometry(Dlu(page, x, y, w, 9));
}

// Selects the entry that reads name; false when there is none.
bool SelectEntry(QComboBox& list, const QString& name)
{
    const int at = list.findText(name, Qt::MatchExactly);
    if (at < 0)
        return false;
    list.setCurrentIndex(at);
    return true;
}

} // namespace

CSoundPage::CSoundPage(CAudioDevices devices, QWidget* parent)
    : QWidget(parent), m_devices(std::move(devices)), m_pSoundDevices(new QComboBox(this)),
      m_pSysSoundDevices(new QComboBox(this)),
      m_pSoundTest(new QPushButton(QStringLiteral("사운드 테스트 "), this)),
      m_pControlPanel(new QPushButton(QStringLiteral("멀티 미디어 사운드 제어판"), this))
{
    QFont face(QStringLiteral("굴림"));
    face.setPointSize(9);
    setFont(face);
    setMinimumSize(Dlu(*this, 0, 0, 140, 141).size());

    auto* group = new QGroupBox(QStringLiteral("사운드 설정"), this);
    group->setGeometry(Dlu(*this, 3, 6, 133, 131));
    AddCaption(*this, QStringLiteral("시스템의 사운드 설정"), 21, 24, 90);
    m_pSysSoundDevices->setGeometry(Dlu(*this, 10, 37, 109, 13));
    AddCaption(*this, QStringLiteral("음성 채팅시의 사운드 설정"), 21, 58, 100);
    m_pSoundDevices->setGeometry(Dlu(*this, 10, 71, 110, 13));
    m_pControlPanel->setGeometry(Dlu(*this, 11, 92, 97, 17));
    // The page has no sound control panel of its own to open.
    m_pControlPanel->setEnabled(false);
    m_pSoundTest->setGeometry(Dlu(*this, 11, 113, 97, 16));

    connect(m_pSoundDevices, &QComboBox::textActivated, this,
            [this](const QString& text) { m_strSoundDeviceID = text; });
    connect(m_pSysSoundDevices, &QComboBox::textActivated, this,
            [this](const QString& text) { m_strSysSoundDeviceID = text; });
    connect(m_pSoundTest, &QPushButton::clicked, this, &CSoundPage::OnSoundTest);
}

void CSoundPage::OnInitDialog()
{
    const QStringList players = m_devices.Players();
    if (players.isEmpty()) {
        // Once the dialog is on screen, so that the box stands over it.
        QTimer::singleShot(0, this, [this] {
            ShowBox(window(), QStringLiteral("사용할 수 있는 오디오 디바이스가 없습니다..."));
        });
        return;
    }
    const CRegSettings settings;
    QString voice, system;
    const bool voiceSaved = settings.ReadString(reg::kSoundDeviceID, voice);
    const bool saved = settings.ReadString(reg::kSysSoundDeviceID, system) && voiceSaved;
    if (!saved) {
        const CDefaultDevices chosen = ChooseDefaultDevices(players);
        voice = chosen.soundDeviceID;
        system = chosen.sysSoundDeviceID;
    }
    for (QComboBox* list : {m_pSoundDevices, m_pSysSoundDevices}) {
        list->addItems(players);
        // Device names are long: the open list is as wide as its longest name.
        list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 2 * list->view()->frameWidth());
    }
    if (!SelectEntry(*m_pSoundDevices, voice))
        m_pSoundDevices->setCurrentIndex(0);
    if (!SelectEntry(*m_pSysSoundDevices, system))
        m_pSysSoundDevices->setCurrentIndex(0);
    m_strSoundDeviceID = m_pSoundDevices->currentText();
    m_strSysSoundDeviceID = m_pSysSoundDevices->currentText();
}

CMyPropertySheet* CSoundPage::Wizard() const
{
    return m_pWizard;
}

void CSoundPage::OnSoundTest()
{
    if (m_pWizard) {
        m_pWizard->raise();
        return;
    }
    auto* wizard = new CMyPropertySheet(m_devices, window());
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->SetSoundDeviceID(m_strSoundDeviceID, 1);
    wizard->SetSysSoundDeviceID(m_strSysSoundDeviceID);
    m_pWizard = wizard;
    connect(wizard, &QDialog::finished, this,
            [this, wizard] { OnWizardFinished(wizard->m_strSoundDeviceID, wizard->m_strSysSoundDeviceID); });
    wizard->open();
}

void CSoundPage::OnWizardFinished(const QString& soundDeviceID, const QString& sysSoundDeviceID)
{
    if (soundDeviceID == m_strSoundDeviceID && sysSoundDeviceID == m_strSysSoundDeviceID)
        return;
    m_strSoundDeviceID = soundDeviceID;
    m_strSysSoundDeviceID = sysSoundDeviceID;
    SelectEntry(*m_pSoundDevices, soundDeviceID);
    SelectEntry(*m_pSysSoundDevices, sysSoundDeviceID);
}

void CSoundPage::Save()
{
    // Without devices the lists are empty: the saved choice (a headset unplugged now) is kept.
    const CRegSettings settings;
    if (m_pSoundDevices->count() > 0) {
        m_strSoundDeviceID = m_pSoundDevices->currentText();
        settings.WriteString(reg::kSoundDeviceID, m_strSoundDeviceID);
    }
    if (m_pSysSoundDevices->count() > 0) {
        m_strSysSoundDeviceID = m_pSysSoundDevices->currentText();
        settings.WriteString(reg::kSysSoundDeviceID, m_strSysSoundDeviceID);
    }
}

void CSoundPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
