// The screenshot tour of the options dialog and the audio tuning wizard, over named sound devices and
// a scripted mixer; the recording page shows a live level from a WAV microphone.
#include "tests/app/AudioFakes.h"
#include "tests/screens/ScreenTour.h"

#include "app/CMyPropertyPage3.h"
#include "app/CMyPropertySheet.h"
#include "app/COptionsDlg.h"
#include "common/CClientInfo.h"
#include "common/Cp949.h"
#include "ui/CPercentProgressCtrl.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class OptionsTour : public testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        m_rig.players = {QStringLiteral("HDA Intel PCH: ALC892 Analog (hw:0,0)"),
                         QStringLiteral("USB Headset: USB Audio (hw:1,0)"), m_rig.Wav()};
        // A voice that rises and falls, for the level meter.
        std::vector<std::int16_t> voice(8000 * 20);
        for (std::size_t i = 0; i < voice.size(); ++i)
            voice[i] =
                static_cast<std::int16_t>(14000 * std::sin(i * 0.9) * (0.6 + 0.4 * std::sin(i / 900.0)));
        audiotest::WriteWav(m_rig.In(), voice);
    }

    QTemporaryDir m_home;
    audiotest::AudioRig m_rig;
};

TEST_F(OptionsTour, OptionsPages)
{
    CClientInfo me;
    me.SetNickName(cp949::FromUtf8("하늘"));
    COptionsDlg dlg(1, me, m_rig.Devices());
    EXPECT_TRUE(screens::Save(dlg, "options-general"));
    dlg.Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(screens::Save(dlg, "options-sound"));
}

TEST_F(OptionsTour, WizardPages)
{
    CMyPropertySheet sheet(m_rig.Devices());
    sheet.SetSoundDeviceID(m_rig.Wav(), 1);
    sheet.SetSysSoundDeviceID(QStringLiteral("HDA Intel PCH: ALC892 Analog (hw:0,0)"));
    EXPECT_TRUE(screens::Save(sheet, "wizard-devices"));
    QTest::mouseClick(sheet.NextButton(), Qt::LeftButton);
    EXPECT_TRUE(screens::Save(sheet, "wizard-playback"));
    QTest::mouseClick(sheet.NextButton(), Qt::LeftButton);
    audiotest::RunUntil([&] { return sheet.Page3()->Progress()->GetPos() > 20; }, 5000);
    EXPECT_TRUE(screens::Save(sheet, "wizard-recording"));
    QTest::mouseClick(sheet.NextButton(), Qt::LeftButton);
    EXPECT_TRUE(screens::Save(sheet, "wizard-done"));
}

} // namespace
