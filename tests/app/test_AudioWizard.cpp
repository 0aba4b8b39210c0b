// The audio tuning wizard driven through its buttons, over WAV and null devices and a scripted mixer.
#include "app/CMyPropertyPage1.h"
#include "app/CMyPropertyPage2.h"
#include "app/CMyPropertyPage3.h"
#include "app/CMyPropertySheet.h"
#include "app/CVolumeTestSound.h"
#include "tests/app/AudioFakes.h"
#include "ui/CLevelMeter.h"
#include "ui/CPercentProgressCtrl.h"

#include <QComboBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using audiotest::ControlOf;
using audiotest::RunUntil;
using C = MixerControlType;

const QString kOnboard = QStringLiteral("HDA Intel PCH: ALC892 Analog (hw:0,0)");
const QString kHeadset = QStringLiteral("USB Headset: USB Audio (hw:1,0)");

class AudioWizard : public testing::Test
{
protected:
    void TearDown() override
    {
        m_sheet.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CMyPropertySheet& Open(const QString& voice, const QString& system, int known)
    {
        m_sheet = std::make_unique<CMyPropertySheet>(m_rig.Devices());
        m_sheet->SetSoundDeviceID(voice, known);
        m_sheet->SetSysSoundDeviceID(system);
        m_sheet->open();
        return *m_sheet;
    }

    void Next() { QTest::mouseClick(m_sheet->NextButton(), Qt::LeftButton); }
    void Back() { QTest::mouseClick(m_sheet->BackButton(), Qt::LeftButton); }
    QComboBox& VoiceList() const { return *m_sheet->Page1()->SoundDeviceList(); }
    QComboBox& SystemList() const { return *m_sheet->Page1()->SysSoundDeviceList(); }

    // The wizard's box, if one is open, and its text.
    QString BoxText() const
    {
        const auto boxes = m_sheet->findChildren<QMessageBox*>();
        return boxes.isEmpty() ? QString() : boxes.back()->text();
    }

    // The user reads the box and closes it.
    void CloseBox() const
    {
        for (QMessageBox* box : m_sheet->findChildren<QMessageBox*>())
            box->accept();
    }

    // Where the buttons stand: Back enabled, Next enabled, the Cancel button's text.
    void ExpectButtons(bool back, bool next, const char* cancel) const
    {
        EXPECT_EQ(m_sheet->BackButton()->isEnabled(), back);
        EXPECT_EQ(m_sheet->NextButton()->isEnabled(), next);
        EXPECT_EQ(m_sheet->CancelButton()->text(), QString::fromUtf8(cancel));
    }

    audiotest::AudioRig m_rig;
    std::unique_ptr<CMyPropertySheet> m_sheet;
};

TEST_F(AudioWizard, FirstPagePreselectsTheCallersNamesOrTheHeadset)
{
    struct Case
    {
        QString voice;
        QString system;
        int known;
        QString voiceShown;
        QString systemShown;
    };
    const Case cases[] = {
        {kOnboard, kHeadset, 1, kOnboard, kHeadset},
        // Known names that no device has: the first entries.
        {"gone", "gone too", 1, kOnboard, kOnboard},
        // Not known: the USB headset serves voice chat, the last other device the system.
        {kOnboard, kOnboard, 0, kHeadset, "null"},
    };
    for (const Case& c : cases) {
        Open(c.voice, c.system, c.known);
        EXPECT_EQ(VoiceList().count(), m_rig.players.size());
        EXPECT_EQ(VoiceList().currentText(), c.voiceShown) << c.voice.toStdString();
        EXPECT_EQ(SystemList().currentText(), c.systemShown) << c.system.toStdString();
        EXPECT_EQ(m_sheet->CurrentPage(), 0);
        ExpectButtons(false, true, "취소");
    }
}

TEST_F(AudioWizard, NextFromTheFirstPageSetsUpTheChosenCardsMixer)
{
    Open(kOnboard, kOnboard, 1);
    VoiceList().setCurrentText(kHeadset);
    Next();
    ASSERT_EQ(m_sheet->CurrentPage(), 1);
    EXPECT_EQ(m_sheet->m_strSoundDeviceID, kHeadset);
    EXPECT_EQ(m_sheet->m_strSysSoundDeviceID, kOnboard);
    ExpectButtons(true, true, "취소");
    // The headset's card (mixer 1) is set up for voice; the on-board card is left alone.
    EXPECT_EQ(ControlOf(m_rig.mixers, 1, audiotest::kSpeakers, C::Mute).values, std::vector<std::int32_t>{0});
    EXPECT_EQ(ControlOf(m_rig.mixers, 1, audiotest::kMicMonitor, C::Mute).values,
              std::vector<std::int32_t>{1});
    EXPECT_EQ(ControlOf(m_rig.mixers, 1, audiotest::kMicMonitor, C::OnOff).values,
              std::vector<std::int32_t>{0});
    EXPECT_EQ(ControlOf(m_rig.mixers, 1, audiotest::kRecording, C::Mux).values,
              (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(ControlOf(m_rig.mixers, 0, audiotest::kSpeakers, C::Mute).values, std::vector<std::int32_t>{1});
    EXPECT_EQ(m_sheet->m_bDeviceKnown, 1);

    // The playback slider shows the card's wave volume and sets it.
    QSlider& slider = *m_sheet->Page2()->VolumeSlider();
    EXPECT_EQ(slider.minimum(), 4);
    EXPECT_EQ(slider.maximum(), 65);
    EXPECT_EQ(slider.value(), 20);
    slider.setValue(30);
    EXPECT_EQ(ControlOf(m_rig.mixers, 1, audiotest::kWaveOut, C::Volume).values,
              (std::vector<std::int32_t>{30000, 30000}));
    Next();
    QSlider& mic = *m_sheet->Page3()->VolumeSlider();
    EXPECT_EQ(mic.value(), 33);
    mic.setValue(50);
    EXPECT_EQ(ControlOf(m_rig.mixers, 1, audiotest::kRecordingMic, C::Volume).values,
              std::vector<std::int32_t>{50000});
}

TEST_F(AudioWizard, ADeviceOfNoCardUsesTheFirstMixer)
{
    Open(m_rig.Wav(), "null", 1);
    Next();
    EXPECT_EQ(ControlOf(m_rig.mixers, 0, audiotest::kSpeakers, C::Mute).values, std::vector<std::int32_t>{0});
    EXPECT_EQ(ControlOf(m_rig.mixers, 1, audiotest::kSpeakers, C::Mute).values, std::vector<std::int32_t>{1});
    m_sheet->Page2()->VolumeSlider()->setValue(9);
    EXPECT_EQ(ControlOf(m_rig.mixers, 0, audiotest::kWaveOut, C::Volume).values,
              (std::vector<std::int32_t>{9000, 9000}));
}

TEST_F(AudioWizard, WithoutAMixerTheSlidersRestAtTheBottomAndChangeNothing)
{
    m_rig.hasMixer = false;
    Open(kOnboard, kOnboard, 1);
    Next();
    EXPECT_FALSE(m_sheet->HasMixer());
    EXPECT_EQ(m_sheet->Page2()->VolumeSlider()->value(), 4);
    m_sheet->Page2()->VolumeSlider()->setValue(40);
    EXPECT_EQ(m_sheet->GetWaveVolume(), CMyPropertySheet::kMinVolume);
    EXPECT_EQ(m_rig.mixers.sets, 0);
}

TEST_F(AudioWizard, VolumeTestPlaysTheLoopUntilClickedAgainAndNeverTwice)
{
    Open(m_rig.Wav(), "null", 1);
    Next();
    CMyPropertyPage2& page = *m_sheet->Page2();
    QPushButton& test = *page.TestButton();
    EXPECT_EQ(test.text(), QStringLiteral("볼륨 테스트(&T)"));
    QTest::mouseClick(&test, Qt::LeftButton);
    EXPECT_EQ(test.text(), QStringLiteral("볼륨 테스트 중지"));
    ASSERT_TRUE(page.IsTestRunning());
    // Long enough for the sample (1200 samples) to have been played more than once.
    ASSERT_TRUE(RunUntil([&] { return QFileInfo(m_rig.Out()).size() > 44 + 2 * 3000; }));
    QTest::mouseClick(&test, Qt::LeftButton);
    EXPECT_FALSE(page.IsTestRunning());
    EXPECT_EQ(test.text(), QStringLiteral("볼륨 테스트(&T)"));

    std::vector<std::int16_t> played, sample;
    ASSERT_TRUE(CVolumeTestSound::LoadWav(m_rig.Out(), played));
    ASSERT_TRUE(CVolumeTestSound::LoadWav(m_rig.TestSound(), sample));
    const auto at = std::search(played.begin(), played.end(), sample.begin(), sample.end());
    ASSERT_NE(at, played.end()) << "the sample is played whole";
    ASSERT_GE(played.end() - at, 1440);
    EXPECT_TRUE(std::equal(sample.begin(), sample.begin() + 240, at + 1200)) << "and again at once";

    // Quick clicks: start, stop, start, stop; one player at a time, each stop complete.
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(&test, Qt::LeftButton);
        EXPECT_EQ(page.IsTestRunning(), i % 2 == 0);
    }
    EXPECT_EQ(test.text(), QStringLiteral("볼륨 테스트(&T)"));
}

TEST_F(AudioWizard, LeavingThePlaybackPageStopsTheTest)
{
    Open(m_rig.Wav(), "null", 1);
    Next();
    CMyPropertyPage2& page = *m_sheet->Page2();
    for (const bool forward : {true, false}) {
        QTest::mouseClick(page.TestButton(), Qt::LeftButton);
        ASSERT_TRUE(page.IsTestRunning());
        if (forward) {
            Next();
            EXPECT_EQ(m_sheet->CurrentPage(), 2);
            Back();
        } else {
            Back();
            EXPECT_EQ(m_sheet->CurrentPage(), 0);
            ExpectButtons(false, true, "취소");
            Next();
        }
        EXPECT_FALSE(page.IsTestRunning());
        EXPECT_EQ(page.TestButton()->text(), QStringLiteral("볼륨 테스트(&T)"));
    }
}

TEST_F(AudioWizard, AVolumeTestThatCannotPlayEndsAndSaysSo)
{
    // A device that does not open: the thread ends and the button reads as before.
    Open(QStringLiteral("wav:|/nonexistent-folder/out.wav"), "null", 1);
    Next();
    CMyPropertyPage2& page = *m_sheet->Page2();
    QTest::mouseClick(page.TestButton(), Qt::LeftButton);
    EXPECT_TRUE(RunUntil([&] { return page.TestButton()->text() == QStringLiteral("볼륨 테스트(&T)"); }));
    EXPECT_FALSE(page.IsTestRunning());
    // A test sound that cannot be read plays nothing.
    QFile::remove(m_rig.TestSound());
    QTest::mouseClick(page.TestButton(), Qt::LeftButton);
    EXPECT_FALSE(page.IsTestRunning());
    EXPECT_EQ(page.TestButton()->text(), QStringLiteral("볼륨 테스트(&T)"));
}

TEST_F(AudioWizard, TheRecordingPageShowsTheMicrophoneWhileItIsShown)
{
    Open(m_rig.Wav(), "null", 1);
    Next();
    Next();
    CMyPropertyPage3& page = *m_sheet->Page3();
    ASSERT_TRUE(page.IsCapturing());
    EXPECT_TRUE(page.Meter()->IsRunning());
    EXPECT_EQ(page.Meter()->Bars(), 30);
    EXPECT_EQ(page.Meter()->Steps(), 16);
    // in.wav: ten blocks at a distance of 40 from silence, then silence.
    ASSERT_TRUE(RunUntil([&] { return page.Progress()->GetPos() == 31; }));
    ASSERT_TRUE(RunUntil([&] { return page.Progress()->GetPos() == 0; }));

    Next();
    EXPECT_EQ(m_sheet->CurrentPage(), 3);
    EXPECT_FALSE(page.IsCapturing());
    ExpectButtons(true, false, "확인");

    // Back from the closing note records again, from the file's start.
    Back();
    EXPECT_EQ(m_sheet->CurrentPage(), 2);
    ExpectButtons(true, true, "취소");
    ASSERT_TRUE(page.IsCapturing());
    ASSERT_TRUE(RunUntil([&] { return page.Progress()->GetPos() == 31; }));
    Back();
    EXPECT_FALSE(page.IsCapturing());
    Next();
    EXPECT_TRUE(page.IsCapturing()) << "on Next from the playback page too";
}

TEST_F(AudioWizard, LevelsOfAStoppedCaptureNeverArrive)
{
    Open(m_rig.Wav(), "null", 1);
    Next();
    Next();
    CMyPropertyPage3& page = *m_sheet->Page3();
    ASSERT_TRUE(RunUntil([&] { return page.Progress()->GetPos() == 31; }));
    page.Progress()->SetPos(77);
    Back();
    // Blocks still queued when the capture stopped are dropped.
    audiotest::RunFor(150);
    EXPECT_EQ(page.Progress()->GetPos(), 77);
}

TEST_F(AudioWizard, MissingOrUnusableMicrophoneIsSaidInABox)
{
    struct Case
    {
        QStringList recorders;
        QString voice;
        const char* box;
    };
    const Case cases[] = {
        {{}, m_rig.Wav(), "Sound Device가 없습니다."},
        // The voice device's own recorder, which does not open.
        {{QStringLiteral("wav:/nonexistent-folder/in.wav|")},
         QStringLiteral("wav:/nonexistent-folder/in.wav|"),
         "Sound card를 사용 할수 없습니다."},
    };
    for (const Case& c : cases) {
        m_rig.recorders = c.recorders;
        Open(c.voice, "null", 1);
        Next();
        Next();
        EXPECT_EQ(m_sheet->CurrentPage(), 2);
        EXPECT_FALSE(m_sheet->Page3()->IsCapturing());
        EXPECT_EQ(BoxText(), QString::fromUtf8(c.box));
        CloseBox();
        Next();
        EXPECT_EQ(m_sheet->CurrentPage(), 3) << "the wizard goes on without capture";
    }
}

TEST_F(AudioWizard, WithoutPlaybackDevicesTheListsStayEmptyAndTheNamesAsGiven)
{
    m_rig.players.clear();
    Open(kHeadset, kOnboard, 1);
    EXPECT_EQ(BoxText(), QStringLiteral("사용할 수 있는 오디오 디바이스가 없습니다..."));
    EXPECT_EQ(VoiceList().count(), 0);
    CloseBox();
    Next();
    EXPECT_EQ(m_sheet->CurrentPage(), 1);
    EXPECT_EQ(m_sheet->m_strSoundDeviceID, kHeadset);
    EXPECT_EQ(m_sheet->m_strSysSoundDeviceID, kOnboard);
}

TEST_F(AudioWizard, CancelOnAnyPageHandsBackTheNamesChosen)
{
    for (int page = 0; page < 4; ++page) {
        Open(kOnboard, kOnboard, 1);
        VoiceList().setCurrentText(m_rig.Wav());
        SystemList().setCurrentText(kHeadset);
        for (int i = 0; i < page; ++i)
            Next();
        QSignalSpy finished(m_sheet.get(), &QDialog::finished);
        QTest::mouseClick(m_sheet->CancelButton(), Qt::LeftButton);
        ASSERT_EQ(finished.count(), 1);
        EXPECT_FALSE(m_sheet->isVisible());
        EXPECT_FALSE(m_sheet->Page3()->IsCapturing());
        // Choices on the first page count once Next has taken them.
        EXPECT_EQ(m_sheet->m_strSoundDeviceID, page == 0 ? kOnboard : m_rig.Wav()) << page;
        EXPECT_EQ(m_sheet->m_strSysSoundDeviceID, page == 0 ? kOnboard : kHeadset) << page;
    }
}

TEST_F(AudioWizard, ClosingWhileTheTestPlaysStopsIt)
{
    Open(m_rig.Wav(), "null", 1);
    Next();
    QTest::mouseClick(m_sheet->Page2()->TestButton(), Qt::LeftButton);
    ASSERT_TRUE(m_sheet->Page2()->IsTestRunning());
    m_sheet->close();
    EXPECT_FALSE(m_sheet->Page2()->IsTestRunning());
}

} // namespace
