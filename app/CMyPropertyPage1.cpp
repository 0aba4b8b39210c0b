#include "app/CMyPropertyPage1.h"

#include "app/CMessageBoxes.h"
#include "app/CMyPropertySheet.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

namespace {

// Selects the entry that reads name, else the first one.
void SelectEntry(QComboBox& list, const QString& name)
{
    const int at = name.isEmpty() ? -1 : list.findText(name, Qt::MatchExactly);
    list.setCurrentIndex(at >= 0 ? at : 0);
}

// Device names are long: the open list is as wide as its longest name.
void FillList(QComboBox& list, const QStringList& names)
{
    list.addItems(names);
    list.view()->setMinimumWidth(list.view()->sizeHintForColumn(0) + 2 * list.view()->frameWidth());
}

} // namespace

CMyPropertyPage1::CMyPropertyPage1(CMyPropertySheet& sheet)
    : CMyPropertyPage(sheet, 303, 182), m_pSoundDevices(new QComboBox(this)),
      m_pSysSoundDevices(new QComboBox(this))
{
    AddPicture(1, 7);
    AddText(QStringLiteral("오디오 설정을 위하여 원하는 사운드 디바이스를 선택해 \r\n주세요.\n\n"
                           "시스템 오디오 설정은 현재 사용 중인 시스템의 오디오 디바이스를 \n\n"
                           "선택하는 것이며 음성 채팅 오디오 설정은  이 프로그램에서 \n\n"
                           "사용될 오디오 디바이스를 선택하는 것입니다."),
            106, 7, 181, 101);
    auto* sysLabel = new QLabel(QStringLiteral("시스템 오디오 설정"), this);
    sysLabel->setGeometry(Dlu(121, 124, 61, 12));
    sysLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* voiceLabel = new QLabel(QStringLiteral("음성 채팅 오디오 설정 "), this);
    voiceLabel->setGeometry(Dlu(112, 143, 71, 13));
    voiceLabel->setAlignment(Qt::AlignCenter);
    m_pSysSoundDevices->setGeometry(Dlu(185, 123, 88, 12));
    m_pSoundDevices->setGeometry(Dlu(185, 142, 89, 12));
}

void CMyPropertyPage1::OnInitDialog()
{
    m_sheet.SetWizardButtons(CMyPropertySheet::kNext);
    const QStringList players = m_sheet.Devices().Players();
    if (players.isEmpty()) {
        ShowBox(&m_sheet, QStringLiteral("사용할 수 있는 오디오 디바이스가 없습니다..."));
        return;
    }
    for (QComboBox* list : {m_pSoundDevices, m_pSysSoundDevices})
        FillList(*list, players);
    QString voice, system;
    if (m_sheet.m_bDeviceKnown == 1) {
        voice = m_sheet.m_strSoundDeviceID;
        system = m_sheet.m_strSysSoundDeviceID;
    } else {
        const CDefaultDevices chosen = ChooseDefaultDevices(players);
        voice = chosen.soundDeviceID;
        system = chosen.sysSoundDeviceID;
    }
    SelectEntry(*m_pSoundDevices, voice);
    SelectEntry(*m_pSysSoundDevices, system);
}

bool CMyPropertyPage1::OnWizardNext()
{
    // Without devices the lists are empty: the names the caller gave stay as they were.
    const bool listed = m_pSoundDevices->count() > 0;
    const QString voice = m_pSoundDevices->currentText();
    if (listed && voice != m_sheet.m_strSoundDeviceID)
        m_sheet.SetSoundDeviceID(voice, 1);
    m_sheet.InitMixer();
    const QString system = m_pSysSoundDevices->currentText();
    if (listed && system != m_sheet.m_strSysSoundDeviceID)
        m_sheet.SetSysSoundDeviceID(system);
    m_sheet.SetWizardButtons(CMyPropertySheet::kBack | CMyPropertySheet::kNext);
    return true;
}
