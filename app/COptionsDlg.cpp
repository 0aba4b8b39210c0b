#include "app/COptionsDlg.h"

#include "app/CGeneralPage.h"
#include "app/CSoundPage.h"
#include "common/Cp949.h"
#include "ui/DialogUnits.h"

#include <QPushButton>
#include <QTabWidget>

COptionsDlg::COptionsDlg(int nickEditable, const CClientInfo& me, CAudioDevices devices, QWidget* parent)
    : QDialog(parent), m_bNickEditable(nickEditable), m_me(me), m_pTabs(new QTabWidget(this)),
      m_pGeneralPage(new CGeneralPage(nickEditable, cp949::ToQString(me.GetNickName()))),
      m_pSoundPage(new CSoundPage(std::move(devices))),
      m_pOk(new QPushButton(QStringLiteral("확  인"), this)),
      m_pCancel(new QPushButton(QStringLiteral("취  소"), this))
{
    setWindowTitle(QStringLiteral("환경 설정"));
    QFont face(QStringLiteral("굴림체"));
    face.setPointSize(9);
    setFont(face);
    const QFontMetrics fm(font());

    m_pTabs->addTab(m_pGeneralPage, QStringLiteral("일반 설정"));
    m_pTabs->addTab(m_pSoundPage, QStringLiteral("사운드 설정"));
    m_pTabs->setCurrentIndex(0);
    const QRect tabs = DialogUnits::ToPixels(fm, 1, 0, 167, 174);
    // The pages keep their template sizes; the tab control grows to hold them.
    m_pTabs->setGeometry(QRect(tabs.topLeft(), tabs.size().expandedTo(m_pTabs->sizeHint())));
    const int buttonsTop = std::max(DialogUnits::ToPixelsY(fm, 176), m_pTabs->geometry().bottom() + 4);
    const QSize button = DialogUnits::ToPixels(fm, 0, 0, 50, 14).size();
    const int right = m_pTabs->geometry().right();
    m_pCancel->setGeometry(QRect(QPoint(right + 1 - button.width(), buttonsTop), button));
    m_pOk->setGeometry(
        QRect(QPoint(m_pCancel->x() - DialogUnits::ToPixelsX(fm, 4) - button.width(), buttonsTop), button));
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &COptionsDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(right + 1 + m_pTabs->x() + 1,
                 buttonsTop + button.height() + DialogUnits::ToPixelsY(fm, 1) + 2);

    m_pGeneralPage->OnInitDialog();
    m_pSoundPage->OnInitDialog();
}

void COptionsDlg::accept()
{
    if (!m_pGeneralPage->IsWaitTimeValid()) {
        m_pTabs->setCurrentWidget(m_pGeneralPage);
        m_pGeneralPage->RefuseWaitTime();
        return;
    }
    m_pGeneralPage->Save();
    m_pSoundPage->Save();
    QDialog::accept();
}

QString COptionsDlg::GetReceiveFilePath() const
{
    return m_pGeneralPage->m_strReceiveFilePath;
}

QString COptionsDlg::GetSoundDeviceID() const
{
    return m_pSoundPage->m_strSoundDeviceID;
}

QString COptionsDlg::GetSysSoundDeviceID() const
{
    return m_pSoundPage->m_strSysSoundDeviceID;
}

QString COptionsDlg::GetNickName() const
{
    return m_pGeneralPage->m_strNickName;
}
