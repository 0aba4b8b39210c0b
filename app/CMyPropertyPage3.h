#pragma once

#include "app/CMyPropertyPage.h"

class CLevelCapture;
class CLevelMeter;
class CPercentProgressCtrl;
class QSlider;

// The wizard's recording page: the microphone's recording volume (slider 1162) and the live level of
// the microphone in a percent bar and a level meter, recorded while the page is shown.
class CMyPropertyPage3 : public CMyPropertyPage
{
    Q_OBJECT
public:
    explicit CMyPropertyPage3(CMyPropertySheet& sheet);
    ~CMyPropertyPage3() override;

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnWizardNext() override;
    bool OnWizardBack() override;
    void OnDestroy() override;

    QSlider* VolumeSlider() const { return m_pSlider; }
    CPercentProgressCtrl* Progress() const { return m_pProgress; }
    CLevelMeter* Meter() const { return m_pMeter; }
    bool IsCapturing() const;
    bool IsStarted() const { return m_bStarted; }

    // One recorded block's first sample (0..255) reaches the bar and the meter.
    void OnBufferComplete(int sample);

private:
    void StartCapture();
    void StopCapture();

    QSlider* m_pSlider;
    CPercentProgressCtrl* m_pProgress;
    CLevelMeter* m_pMeter;
    CLevelCapture* m_pCapture;
    bool m_bStarted = false;
    int m_nCounter = 0; // the meter's bar for the next level, 0..29
};
