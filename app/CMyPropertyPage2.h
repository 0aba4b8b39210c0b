#pragma once

#include "app/CMyPropertyPage.h"

class CVolumeTestSound;
class QPushButton;
class QSlider;

// The wizard's playback page: the wave volume (slider 1159, 4 to 65 thousandths of the mixer's range)
// and "볼륨 테스트(&T)", which plays the looping test sound on the voice-chat device until it is
// clicked again or the page is left.
class CMyPropertyPage2 : public CMyPropertyPage
{
    Q_OBJECT
public:
    explicit CMyPropertyPage2(CMyPropertySheet& sheet);
    ~CMyPropertyPage2() override;

    void OnInitDialog() override;
    bool OnWizardNext() override;
    bool OnWizardBack() override;
    void OnDestroy() override;

    QSlider* VolumeSlider() const { return m_pSlider; }
    QPushButton* TestButton() const { return m_pTest; }
    bool IsTestRunning() const;

private:
    void OnVolumeTest();
    void StopTest();

    QSlider* m_pSlider;
    QPushButton* m_pTest;
    CVolumeTestSound* m_pSound;
};
