// The options dialog on its own: what its pages show from the settings, what OK writes, what it refuses,
// and the sound test through the wizard.
#include "app/CGeneralPage.h"
#include "app/CMyPropertyPage1.h"
#include "app/CMyPropertySheet.h"
#include "app/COptionsDlg.h"
#include "app/CSoundPage.h"
#include "common/CRegSettings.h"
#include "common/Cp949.h"
#include "tests/app/AudioFakes.h"
#include "ui/CFolderChooserDlg.h"
#include "ui/CNumberEdit.h"
#include "ui/CShellFolderTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

namespace {

using audiotest::RunUntil;

const QString kOnboard = QStringLiteral("HDA Intel PCH: ALC892 Analog (hw:0,0)");
const QString kHeadset = QStringLiteral("USB Headset: USB Audio (hw:1,0)");

class OptionsDialog : public testing::Test
{
protected:
    void SetUp() override { qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8()); }
    void TearDown() override
    {
        m_dlg.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    COptionsDlg& Open(int loggedIn = 1, const char* nickName = "별님")
    {
        CClientInfo me;
        me.SetNickName(cp949::FromUtf8(nickName));
        m_dlg = std::make_unique<COptionsDlg>(loggedIn, me, m_rig.Devices());
        m_dlg->open();
        return *m_dlg;
    }
    CGeneralPage& General() const { return *m_dlg->GeneralPage(); }
    CSoundPage& Sound() const { return *m_dlg->SoundPage(); }
    void Ok() { QTest::mouseClick(m_dlg->OkButton(), Qt::LeftButton); }
    void Cancel() { QTest::mouseClick(m_dlg->CancelButton(), Qt::LeftButton); }
    void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Key events carry Latin letters only; Korean comes as an input method would commit it.
        if (text.toLatin1() == text.toUtf8())
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }

    // Every value of the store's Options section.
    std::map<QString, QString> Stored() const
    {
        QSettings store(CRegSettings().FilePath(), QSettings::IniFormat);
        store.beginGroup("Options");
        std::map<QString, QString> values;
        for (const QString& key : store.childKeys())
            values[key] = store.value(key).toString();
        return values;
    }

    QString BoxText() const
    {
        const auto boxes = m_dlg->findChildren<QMessageBox*>();
        return boxes.isEmpty() ? QString() : boxes.back()->text();
    }

    QTemporaryDir m_home;
    audiotest::AudioRig m_rig;
    std::unique_ptr<COptionsDlg> m_dlg;
};

TEST_F(OptionsDialog, AnEmptyStoreShowsTheDefaults)
{
    Open();
    EXPECT_EQ(m_dlg->windowTitle(), QStringLiteral("환경 설정"));
    ASSERT_EQ(m_dlg->Tabs()->count(), 2);
    EXPECT_EQ(m_dlg->Tabs()->tabText(0), QStringLiteral("일반 설정"));
    EXPECT_EQ(m_dlg->Tabs()->tabText(1), QStringLiteral("사운드 설정"));
    EXPECT_EQ(m_dlg->Tabs()->currentIndex(), 0);
    EXPECT_TRUE(General().DefaultPopupCheck()->isChecked());
    EXPECT_TRUE(General().AlwaysAboveCheck()->isChecked());
    EXPECT_TRUE(General().WaitTimeCheck()->isChecked());
    EXPECT_EQ(General().WaitTimeEdit()->text(), QStringLiteral("10"));
    EXPECT_TRUE(General().WaitTimeEdit()->isEnabled());
    EXPECT_TRUE(General().FolderEdit()->text().isEmpty());
    EXPECT_TRUE(General().FolderEdit()->isReadOnly());
    EXPECT_EQ(General().NickNameEdit()->text(), QStringLiteral("별님"));
}

TEST_F(OptionsDialog, StoredValuesAreShownAndOutOfRangeOnesCountAsMissing)
{
    const CRegSettings s;
    s.WriteBool(reg::kDefaultPopupCheck, 0);
    s.WriteBool(reg::kWaitTimeCheck, 0);
    s.WriteString(reg::kReceiveFilePath, QStringLiteral("/home/me/받은 파일/"));
    struct Case
    {
        const char* stored;
        const char* shown;
    };
    for (const Case& c :
         {Case{"25", "25"}, Case{"500", "500"}, Case{"0", "10"}, Case{"501", "10"}, Case{"x", "10"}}) {
        s.WriteString(reg::kWaitTime.value.section, reg::kWaitTime.value.name, c.stored);
        Open();
        EXPECT_EQ(General().WaitTimeEdit()->text(), QString::fromUtf8(c.shown)) << c.stored;
    }
    EXPECT_FALSE(General().DefaultPopupCheck()->isChecked());
    EXPECT_FALSE(General().WaitTimeCheck()->isChecked());
    EXPECT_FALSE(General().WaitTimeEdit()->isEnabled());
    EXPECT_FALSE(General().SpinUp()->isEnabled());
    EXPECT_EQ(General().FolderEdit()->text(), QStringLiteral("/home/me/받은 파일/"));
}

TEST_F(OptionsDialog, LoggedOutTheNicknameCannotChange)
{
    Open(0, "별님");
    EXPECT_FALSE(General().NickNameEdit()->isEnabled());
    EXPECT_TRUE(General().NickNameEdit()->text().isEmpty());
    Ok();
    EXPECT_EQ(m_dlg->GetNickName(), QStringLiteral("별님")) << "the record's name, untouched";
}

TEST_F(OptionsDialog, OkWritesWhatChangedAndNothingElse)
{
    Open();
    Click(General().WaitTimeCheck());
    EXPECT_FALSE(General().WaitTimeEdit()->isEnabled()) << "unticking disables the minutes at once";
    EXPECT_FALSE(General().SpinDown()->isEnabled());
    Type(General().NickNameEdit(), QStringLiteral("새 별명"));
    Ok();
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->result(), QDialog::Accepted);
    // The flags that kept their default are not written, nor the delay while auto-away is off.
    const auto stored = Stored();
    EXPECT_EQ(stored.count("DefaultPopupCheck"), 0u);
    EXPECT_EQ(stored.count("AlwaysAboveCheck"), 0u);
    EXPECT_EQ(stored.count("WaitTime"), 0u);
    EXPECT_EQ(stored.at("WaitTimeCheck"), "0");
    EXPECT_EQ(m_dlg->GetNickName(), QStringLiteral("새 별명"));
    EXPECT_EQ(General().m_bWaitTimeCheck, 0);
    EXPECT_EQ(General().m_nWaitTime, 10);

    Open();
    EXPECT_FALSE(General().WaitTimeCheck()->isChecked()) << "read back";
    Click(General().WaitTimeCheck());
    Type(General().WaitTimeEdit(), "5");
    Click(General().DefaultPopupCheck());
    Ok();
    EXPECT_EQ(Stored().at("WaitTime"), "5");
    EXPECT_EQ(Stored().at("WaitTimeCheck"), "1");
    EXPECT_EQ(Stored().at("DefaultPopupCheck"), "0");
    EXPECT_EQ(General().m_nWaitTime, 5);
    EXPECT_EQ(General().m_bDefaultPopup, 0);
}

TEST_F(OptionsDialog, ADelayOutsideOneToFiveHundredMinutesIsRefused)
{
    for (const char* typed : {"0", "", "501", "999", "000"}) {
        Open();
        Type(General().WaitTimeEdit(), typed);
        m_dlg->Tabs()->setCurrentIndex(1);
        Ok();
        EXPECT_TRUE(m_dlg->isVisible()) << typed;
        EXPECT_EQ(m_dlg->Tabs()->currentIndex(), 0) << "back on the page with the field";
        EXPECT_EQ(BoxText(), QStringLiteral("자리비움 대기시간은 1분부터 500분까지 입력할 수 있습니다."));
        EXPECT_TRUE(Stored().empty()) << typed;
    }
    for (const char* typed : {"1", "500"}) {
        Open();
        Type(General().WaitTimeEdit(), typed);
        Ok();
        EXPECT_FALSE(m_dlg->isVisible()) << typed;
        EXPECT_EQ(Stored().at("WaitTime"), QString::fromUtf8(typed));
    }
    // Off, a field that makes no sense is left alone.
    Open();
    Type(General().WaitTimeEdit(), "0");
    Click(General().WaitTimeCheck());
    Ok();
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(Stored().at("WaitTime"), "500");
}

TEST_F(OptionsDialog, TheMinutesFieldTakesThreeDigitsAndTheSpinStaysInRange)
{
    Open();
    CNumberEdit& edit = *General().WaitTimeEdit();
    Type(&edit, "12a34");
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
    struct Case
    {
        const char* from;
        QWidget* button;
        const char* to;
    };
    const Case cases[] = {{"499", General().SpinUp(), "500"},  {"500", General().SpinUp(), "500"},
                          {"2", General().SpinDown(), "1"},    {"1", General().SpinDown(), "1"},
                          {"0", General().SpinUp(), "2"},      {"", General().SpinDown(), "1"},
                          {"800", General().SpinDown(), "499"}};
    for (const Case& c : cases) {
        edit.setText(c.from);
        Click(c.button);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.to)) << c.from;
    }
    edit.setText("41");
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.text(), QStringLiteral("42"));
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.text(), QStringLiteral("40"));
}

TEST_F(OptionsDialog, EnterInsideAPageDoesNotCloseTheDialog)
{
    Open();
    QTest::keyClick(General().NickNameEdit(), Qt::Key_Return);
    QTest::keyClick(General().WaitTimeEdit(), Qt::Key_Return);
    EXPECT_TRUE(m_dlg->isVisible());
}

TEST_F(OptionsDialog, CancelAndTheCloseBoxWriteNothing)
{
    Open();
    Click(General().AlwaysAboveCheck());
    Cancel();
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->result(), QDialog::Rejected);
    Open();
    Click(General().AlwaysAboveCheck());
    m_dlg->close();
    EXPECT_TRUE(Stored().empty());
}

TEST_F(OptionsDialog, TheFolderChangesOnlyThroughTheChooser)
{
    const QString inbox = m_home.filePath("files/inbox");
    QDir().mkpath(inbox);
    for (const bool choose : {false, true}) {
        Open();
        Click(General().FolderButton());
        CFolderChooserDlg* chooser = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            chooser = m_dlg->findChild<CFolderChooserDlg*>();
            return chooser && chooser->isVisible();
        }));
        if (!choose) {
            chooser->reject();
            EXPECT_TRUE(General().FolderEdit()->text().isEmpty());
            Ok();
            EXPECT_EQ(Stored().count("ReceiveFilePath"), 0u);
            continue;
        }
        const QModelIndex folder = chooser->Tree()->IndexOf(inbox);
        ASSERT_TRUE(folder.isValid());
        chooser->Tree()->setCurrentIndex(folder);
        chooser->accept();
        EXPECT_EQ(General().FolderEdit()->text(), inbox + '/');
        Ok();
        EXPECT_EQ(Stored().at("ReceiveFilePath"), inbox + '/');
        EXPECT_EQ(m_dlg->GetReceiveFilePath(), inbox + '/');
    }
}

TEST_F(OptionsDialog, SoundListsFollowTheSavedNamesOrTheHeadsetRule)
{
    struct Case
    {
        QString savedVoice;
        QString savedSystem;
        QString voice;
        QString system;
    };
    const Case cases[] = {
        {{}, {}, kHeadset, "null"},
        // Both must be saved to count.
        {kOnboard, {}, kHeadset, "null"},
        {kOnboard, kHeadset, kOnboard, kHeadset},
        {"unplugged", kHeadset, kOnboard, kHeadset},
    };
    for (const Case& c : cases) {
        QFile::remove(CRegSettings().FilePath());
        const CRegSettings s;
        if (!c.savedVoice.isNull())
            s.WriteString(reg::kSoundDeviceID, c.savedVoice);
        if (!c.savedSystem.isNull())
            s.WriteString(reg::kSysSoundDeviceID, c.savedSystem);
        Open();
        EXPECT_EQ(Sound().SoundDeviceList()->currentText(), c.voice) << c.savedVoice.toStdString();
        EXPECT_EQ(Sound().SysSoundDeviceList()->currentText(), c.system) << c.savedSystem.toStdString();
        EXPECT_EQ(m_dlg->GetSoundDeviceID(), c.voice);
    }
    // OK writes the two chosen names, always.
    m_dlg->Tabs()->setCurrentIndex(1);
    Sound().SoundDeviceList()->setCurrentText(m_rig.Wav());
    Ok();
    EXPECT_EQ(Stored().at("SoundDeviceID"), m_rig.Wav());
    EXPECT_EQ(Stored().at("SysSoundDeviceID"), kHeadset);
    EXPECT_FALSE(Sound().ControlPanelButton()->isEnabled());
}

TEST_F(OptionsDialog, WithoutPlaybackDevicesTheSavedNamesAreKept)
{
    const CRegSettings s;
    s.WriteString(reg::kSoundDeviceID, kHeadset);
    s.WriteString(reg::kSysSoundDeviceID, kOnboard);
    m_rig.players.clear();
    Open();
    ASSERT_TRUE(RunUntil([&] { return !BoxText().isEmpty(); }));
    EXPECT_EQ(BoxText(), QStringLiteral("사용할 수 있는 오디오 디바이스가 없습니다..."));
    for (QMessageBox* box : m_dlg->findChildren<QMessageBox*>())
        box->accept();
    EXPECT_EQ(Sound().SoundDeviceList()->count(), 0);
    Ok();
    EXPECT_EQ(Stored().at("SoundDeviceID"), kHeadset);
    EXPECT_EQ(Stored().at("SysSoundDeviceID"), kOnboard);
}

TEST_F(OptionsDialog, TheSoundTestRunsTheWizardAndTakesTheNamesItChose)
{
    Open();
    m_dlg->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Sound().SoundDeviceList()->currentText(), kHeadset);
    Click(Sound().SoundTestButton());
    CMyPropertySheet* wizard = Sound().Wizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(wizard->isVisible());
    // The page's names are preselected.
    EXPECT_EQ(wizard->Page1()->SoundDeviceList()->currentText(), kHeadset);
    EXPECT_EQ(wizard->Page1()->SysSoundDeviceList()->currentText(), "null");
    wizard->Page1()->SoundDeviceList()->setCurrentText(kOnboard);
    wizard->Page1()->SysSoundDeviceList()->setCurrentText(m_rig.Wav());
    Click(wizard->NextButton());
    Click(wizard->CancelButton());
    ASSERT_TRUE(RunUntil([&] { return Sound().Wizard() == nullptr; }));
    EXPECT_EQ(Sound().SoundDeviceList()->currentText(), kOnboard);
    EXPECT_EQ(Sound().SysSoundDeviceList()->currentText(), m_rig.Wav());
    EXPECT_TRUE(Stored().empty()) << "the wizard writes nothing";
    Ok();
    EXPECT_EQ(Stored().at("SoundDeviceID"), kOnboard);
    EXPECT_EQ(Stored().at("SysSoundDeviceID"), m_rig.Wav());
}

} // namespace
