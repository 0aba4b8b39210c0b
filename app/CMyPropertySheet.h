#pragma once

#include "app/CSoundDeviceNames.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

class CAudioMixer;
class CMyPropertyPage;
class CMyPropertyPage1;
class CMyPropertyPage2;
class CMyPropertyPage3;
class CMyPropertyPage5;
class QPushButton;
class QStackedWidget;

// The audio tuning wizard "Audio 설정 테스트": four pages to choose the voice-chat and the system
// playback device, set the playback volume while a test sound plays, set the recording volume while
// the microphone level shows, and read a closing note. It stores nothing: the mixer settings act at
// once, and the two device names chosen are left in m_strSoundDeviceID and m_strSysSoundDeviceID for
// the caller, which reads them when the sheet has finished, however it ended. Open it with open().
class CMyPropertySheet : public QDialog
{
    Q_OBJECT
public:
    // Wizard buttons (SetWizardButtons).
    static constexpr int kBack = 1;
    static constexpr int kNext = 2;
    // The mixer's volumes as the sheet reports them.
    static constexpr int kMinVolume = 4500;
    static constexpr int kMaxVolume = 65530;

    explicit CMyPropertySheet(CAudioDevices devices, QWidget* parent = nullptr);
    ~CMyPropertySheet() override;

    // The callers' names before the run: known 1 preselects them on the first page.
    void SetSoundDeviceID(const QString& name, int known);
    void SetSysSoundDeviceID(const QString& name);

    // The mixer of the voice-chat device (mixer 0 when no card owns it, or without a name); 1 also
    // when there is no mixer at all.
    int InitMixer();
    int GetWaveVolume() const;
    int GetMicVolume() const;
    void SetWaveVolume(int value);
    void SetMicVolume(int value);

    void SetWizardButtons(int buttons);
    // The Cancel button's text: "확인" on the last page, "취소" elsewhere.
    void SetCancelText(const QString& text);

    const CAudioDevices& Devices() const { return m_devices; }
    int CurrentPage() const;
    CMyPropertyPage1* Page1() const { return m_pPage1; }
    CMyPropertyPage2* Page2() const { return m_pPage2; }
    CMyPropertyPage3* Page3() const { return m_pPage3; }
    CMyPropertyPage5* Page5() const { return m_pPage5; }
    QPushButton* BackButton() const { return m_pBack; }
    QPushButton* NextButton() const { return m_pNext; }
    QPushButton* CancelButton() const { return m_pCancel; }
    bool HasMixer() const { return m_pMixer != nullptr; }

    QString m_strSoundDeviceID;
    QString m_strSysSoundDeviceID;
    int m_bDeviceKnown = 0;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowPage(int index);
    void OnBack();
    void OnNext();
    // The mixer's name for the voice-chat device, or empty for mixer 0.
    std::string MixerName() const;

    CAudioDevices m_devices;
    std::unique_ptr<CAudioMixer> m_pMixer;
    QStackedWidget* m_pStack = nullptr;
    CMyPropertyPage1* m_pPage1 = nullptr;
    CMyPropertyPage2* m_pPage2 = nullptr;
    CMyPropertyPage3* m_pPage3 = nullptr;
    CMyPropertyPage5* m_pPage5 = nullptr;
    std::array<CMyPropertyPage*, 4> m_pages{};
    QPushButton* m_pBack = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pCancel = nullptr;
    bool m_bStarted = false;
};
