// The options dialog and the audio tuning wizard as the main window runs them: reached from its menu,
// applied to the client at once, and the wizard at start-up when the saved devices do not answer.
#include "app/CGeneralPage.h"
#include "app/CMediaSessions.h"
#include "app/CMessengerDlg.h"
#include "app/CMyPropertyPage1.h"
#include "app/CMyPropertySheet.h"
#include "app/COptionsDlg.h"
#include "app/CSessionControl.h"
#include "app/FakeLinks.h"
#include "common/CRegSettings.h"
#include "net/PRType.h"
#include "tests/app/AudioFakes.h"
#include "ui/CNumberEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using audiotest::RunUntil;

class MessengerOptions : public testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
    }
    void TearDown() override
    {
        m_dlg.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Make()
    {
        CMessengerDlg::Services services;
        services.links = std::make_unique<FakeLinkFactory>(m_script);
        services.probe = std::make_shared<FakeProbe>(0);
        services.passwords = std::make_unique<FakePasswordStore>(false);
        m_dlg = std::make_unique<CMessengerDlg>(QStringList{"Talvora"}, std::move(services));
        m_dlg->SetAudioDevices(m_rig.Devices());
        m_dlg->LoadSettings();
        m_dlg->CreatePanels(1);
        m_dlg->show();
    }

    bool LogIn()
    {
        m_dlg->Core().LogIn("demo1", "secret", "ENC");
        return RunUntil([&] { return m_dlg->MyStatus() == 2; });
    }

    QAction* SettingsAction() const
    {
        for (QAction* action : m_dlg->findChildren<QAction*>())
            if (action->objectName() == QStringLiteral("cmd32789"))
                return action;
        return nullptr;
    }

    // The user picks "환경 설정" and gets the dialog.
    COptionsDlg& OpenOptions()
    {
        QAction* settings = SettingsAction();
        EXPECT_NE(settings, nullptr);
        EXPECT_TRUE(settings && settings->isEnabled());
        if (settings)
            settings->trigger();
        COptionsDlg* dlg = m_dlg->OptionsDlg();
        EXPECT_TRUE(dlg && dlg->isVisible());
        return *dlg;
    }

    void Ok(COptionsDlg& dlg)
    {
        QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
        RunUntil([&] { return m_dlg->OptionsDlg() == nullptr; });
    }

    // The PR requests that went out inside the CSS link, by type.
    int Sent(std::uint32_t type) const
    {
        int count = 0;
        for (const auto& bytes : m_script.cssRaw) {
            if (bytes.size() >= 12 && (std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
                                       std::uint32_t(bytes[2]) << 8 | bytes[3]) == type)
                ++count;
        }
        return count;
    }

    QTemporaryDir m_home;
    LinkScript m_script;
    audiotest::AudioRig m_rig;
    std::unique_ptr<CMessengerDlg> m_dlg;
};

TEST_F(MessengerOptions, OkAppliesAutoAwayAndThePopupOptionAtOnce)
{
    Make();
    ASSERT_TRUE(LogIn());
    CClientCore& core = m_dlg->Core();
    ASSERT_TRUE(core.IsTimerActive(CClientCore::kTimerAutoAway));
    ASSERT_TRUE(core.IsPopupOn());

    COptionsDlg& first = OpenOptions();
    QTest::mouseClick(first.GeneralPage()->WaitTimeCheck(), Qt::LeftButton);
    QTest::mouseClick(first.GeneralPage()->DefaultPopupCheck(), Qt::LeftButton);
    Ok(first);
    EXPECT_FALSE(core.IsTimerActive(CClientCore::kTimerAutoAway));
    EXPECT_FALSE(core.IsPopupOn());

    COptionsDlg& second = OpenOptions();
    QTest::mouseClick(second.GeneralPage()->WaitTimeCheck(), Qt::LeftButton);
    second.GeneralPage()->WaitTimeEdit()->setText("3");
    Ok(second);
    EXPECT_TRUE(core.IsTimerActive(CClientCore::kTimerAutoAway));
    EXPECT_EQ(CRegSettings().GetInt(reg::kWaitTime), 3);
    EXPECT_EQ(Sent(prtype::UpdateClientInfoRequest), 0) << "the nickname did not change";
}

TEST_F(MessengerOptions, ANewNicknameGoesToTheServerOnlyWhenLoggedIn)
{
    Make();
    COptionsDlg& loggedOut = OpenOptions();
    EXPECT_FALSE(loggedOut.GeneralPage()->NickNameEdit()->isEnabled());
    Ok(loggedOut);

    ASSERT_TRUE(LogIn());
    COptionsDlg& dlg = OpenOptions();
    QLineEdit& nick = *dlg.GeneralPage()->NickNameEdit();
    EXPECT_TRUE(nick.isEnabled());
    nick.setText(QStringLiteral("새 별명"));
    Ok(dlg);
    EXPECT_EQ(Sent(prtype::UpdateClientInfoRequest), 1);
}

TEST_F(MessengerOptions, ASecondSettingsCommandRaisesTheOpenDialog)
{
    Make();
    COptionsDlg& dlg = OpenOptions();
    SettingsAction()->trigger();
    EXPECT_EQ(m_dlg->OptionsDlg(), &dlg);
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(RunUntil([&] { return m_dlg->OptionsDlg() == nullptr; }));
}

TEST_F(MessengerOptions, AtStartUpTheWizardRunsWhenTheSavedDevicesDoNotAnswer)
{
    struct Case
    {
        const char* voice;
        const char* system;
        bool wizard;
    };
    const Case cases[] = {
        {nullptr, nullptr, true},
        {"null", nullptr, true},
        {"null", "no such device here", true},
        {"null", "null", false},
    };
    Make();
    for (const Case& c : cases) {
        QFile::remove(CRegSettings().FilePath());
        const CRegSettings s;
        if (c.voice)
            s.WriteString(reg::kSoundDeviceID, c.voice);
        if (c.system)
            s.WriteString(reg::kSysSoundDeviceID, c.system);
        m_dlg->CheckSoundDevices();
        CMyPropertySheet* wizard = m_dlg->AudioWizard();
        EXPECT_EQ(wizard != nullptr, c.wizard) << c.voice << " / " << c.system;
        if (!wizard)
            continue;
        EXPECT_TRUE(wizard->isVisible());
        // Not asked for by the user: the headset rule, not the saved names, picks the devices.
        EXPECT_EQ(wizard->m_bDeviceKnown, 0);
        EXPECT_EQ(wizard->Page1()->SoundDeviceList()->currentText(),
                  QStringLiteral("USB Headset: USB Audio (hw:1,0)"));
        QTest::mouseClick(wizard->CancelButton(), Qt::LeftButton);
        ASSERT_TRUE(RunUntil([&] { return m_dlg->AudioWizard() == nullptr; }));
    }
}

TEST_F(MessengerOptions, TheWizardsNewNamesAreSavedAndTakenByTheMedia)
{
    Make();
    m_dlg->OnAudioTuningWizard();
    CMyPropertySheet* wizard = m_dlg->AudioWizard();
    ASSERT_NE(wizard, nullptr);
    wizard->Page1()->SoundDeviceList()->setCurrentText("null");
    wizard->Page1()->SysSoundDeviceList()->setCurrentText(m_rig.Wav());
    QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
    QTest::mouseClick(wizard->CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(RunUntil([&] { return m_dlg->AudioWizard() == nullptr; }));
    const CRegSettings s;
    EXPECT_EQ(s.GetString(reg::kSoundDeviceID), "null");
    EXPECT_EQ(s.GetString(reg::kSysSoundDeviceID), m_rig.Wav());
    CMediaSessions& media = m_dlg->Sessions()->Media();
    EXPECT_EQ(media.SoundDeviceID(), "null");
    EXPECT_TRUE(media.IsSoundDeviceOK());

    // Choices that Next never took are not the wizard's answer.
    m_dlg->OnAudioTuningWizard();
    wizard = m_dlg->AudioWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->Page1()->SoundDeviceList()->currentText(), "null") << "the saved name, preselected";
    wizard->Page1()->SoundDeviceList()->setCurrentText(m_rig.Wav());
    QTest::mouseClick(wizard->CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(RunUntil([&] { return m_dlg->AudioWizard() == nullptr; }));
    EXPECT_EQ(s.GetString(reg::kSoundDeviceID), "null");
}

} // namespace
