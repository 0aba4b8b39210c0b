#pragma once

#include "app/CSoundDeviceNames.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class CMyPropertySheet;
class QComboBox;
class QPushButton;

// "사운드 설정", the options dialog's second page: the playback device for voice chat (list 1184) and
// the one for the system sounds (list 1183), and "사운드 테스트 ", which runs the audio tuning wizard
// with them. On the dialog's OK it writes both names.
class CSoundPage : public QWidget
{
    Q_OBJECT
public:
    explicit CSoundPage(CAudioDevices devices, QWidget* parent = nullptr);

    void OnInitDialog();
    void Save();

    QComboBox* SoundDeviceList() const { return m_pSoundDevices; }
    QComboBox* SysSoundDeviceList() const { return m_pSysSoundDevices; }
    QPushButton* SoundTestButton() const { return m_pSoundTest; }
    QPushButton* ControlPanelButton() const { return m_pControlPanel; }
    CMyPropertySheet* Wizard() const;

    QString m_strSoundDeviceID;
    QString m_strSysSoundDeviceID;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnSoundTest();
    void OnWizardFinished(const QString& soundDeviceID, const QString& sysSoundDeviceID);

    CAudioDevices m_devices;
    QComboBox* m_pSoundDevices;
    QComboBox* m_pSysSoundDevices;
    QPushButton* m_pSoundTest;
    QPushButton* m_pControlPanel;
    QPointer<CMyPropertySheet> m_pWizard;
};
