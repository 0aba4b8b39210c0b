#pragma once

#include "app/CMyPropertyPage.h"

class QComboBox;

// The wizard's first page: the playback device for voice chat (list 1180) and the one for the system
// sounds (list 1179). Only the chosen entry of a list counts.
class CMyPropertyPage1 : public CMyPropertyPage
{
    Q_OBJECT
public:
    explicit CMyPropertyPage1(CMyPropertySheet& sheet);

    void OnInitDialog() override;
    bool OnWizardNext() override;

    QComboBox* SoundDeviceList() const { return m_pSoundDevices; }
    QComboBox* SysSoundDeviceList() const { return m_pSysSoundDevices; }

private:
    QComboBox* m_pSoundDevices;
    QComboBox* m_pSysSoundDevices;
};
