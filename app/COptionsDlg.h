#pragma once

#include "app/CSoundDeviceNames.h"
#include "common/CClientInfo.h"

#include <QDialog>
#include <QString>

class CGeneralPage;
class CSoundPage;
class QPushButton;
class QTabWidget;

// "환경 설정": the options dialog with the pages "일반 설정" and "사운드 설정". OK writes what the pages
// hold to the settings and closes with Accepted; the caller then reads the results and applies them.
// Cancel and the close box write nothing. Open it with open().
class COptionsDlg : public QDialog
{
    Q_OBJECT
public:
    // nickEditable: 1 while the user is logged in; me: the own record, whose nickname the general page
    // shows.
    COptionsDlg(int nickEditable, const CClientInfo& me, CAudioDevices devices, QWidget* parent = nullptr);

    QString GetReceiveFilePath() const;
    QString GetSoundDeviceID() const;
    QString GetSysSoundDeviceID() const;
    QString GetNickName() const;

    CGeneralPage* GeneralPage() const { return m_pGeneralPage; }
    CSoundPage* SoundPage() const { return m_pSoundPage; }
    QTabWidget* Tabs() const { return m_pTabs; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    int m_bNickEditable = 0;

public slots:
    // OnOK: a delay outside its range keeps the dialog open; otherwise both pages save.
    void accept() override;

private:
    CClientInfo m_me;
    QTabWidget* m_pTabs;
    CGeneralPage* m_pGeneralPage;
    CSoundPage* m_pSoundPage;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};
