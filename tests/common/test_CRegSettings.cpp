/*
 * Tests CRegSettings, which keeps settings in an INI file, on its two levels. Calls with a section
 * and a name store and return plain values; calls with an entry from the reg table also check what
 * is stored and fall back to the entry's default. The fixture redirects the store through
 * XDG_CONFIG_HOME before a test creates a settings object. The range and form tests write through
 * the plain calls and read through the typed ones, so bad values reach the store and the check on
 * reading is what gets tested.
 */
#include "common/CRegSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// Points XDG_CONFIG_HOME at a fresh folder for each test, so every test starts from a clean profile.
class CRegSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() makes gtest skip the test body, so nothing is written when
        // the temporary folder could not be created.
        ASSERT_TRUE(m_dir.isValid());
        // Keeps "not set" apart from "set but empty": m_saved stays without a value if the
        // variable did not exist, and TearDown() then removes it instead of setting it to an empty
        // text.
        if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
            m_saved = qgetenv("XDG_CONFIG_HOME");
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    }
    void TearDown() override
    {
        if (m_saved) {
            qputenv("XDG_CONFIG_HOME", *m_saved);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }
    // Written out here instead of taken from FilePath(), so that a change of folder or file name
    // fails a test; after such a change existing settings would no longer be found.
    QString IniPath() const { return m_dir.path() + QStringLiteral("/NimbraTec/NimbraMessenger.ini"); }

    QTemporaryDir m_dir;
    std::optional<QByteArray> m_saved;
};

TEST_F(CRegSettingsTest, StoreLivesInTheConfigFolderAndIsPrivate)
{
    const CRegSettings settings;
    EXPECT_EQ(settings.FilePath(), IniPath());
    EXPECT_FALSE(QFile::exists(IniPath())) << "reading alone must not create the store";
    QString text;
    EXPECT_FALSE(settings.ReadString(nullptr, "MainRect", text));

    settings.WriteString(nullptr, "MainRect", "1#2#3#4");
    ASSERT_TRUE(QFile::exists(IniPath()));
    // The store also holds the PassWord value, so group and others must have neither read nor
    // write permission.
    EXPECT_EQ(QFileInfo(IniPath()).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The value was written with a null section and must have landed in the Options group.
    EXPECT_TRUE(file.readAll().contains("[Options]"));
}

struct TextCase
{
    const char* section;
    const char* name;
    const char* text;
};

// The values are all written before the first one is read, so one that overwrites another or ends
// up in the wrong section is noticed. Each call uses a new CRegSettings, so a text can't simply
// come back from a member of the object that wrote it.
TEST_F(CRegSettingsTest, TextWrittenInEverySectionReadsBackEqual)
{
    // "@ByteArray(x)" is how QSettings itself marks a byte array in an INI file, so it needs
    // escaping to come back as text. Odd3 checks that an empty value is still a value that exists.
    const TextCase cases[] = {
        {nullptr, "MainRect", "-10#20#830#620"},
        {"Options", "ReceiveFilePath", "/home/kim/받은 파일/"},
        {"Options", "SoundDeviceID", "HDA Intel PCH, ALC892 Analog"},
        {"Options", "PassWord", "0A1B2C3D4E5F"},
        {"RecentID", "1", "kim@imho"},
        {"FontInfo", "IM_FontName", "굴림"},
        {"FontInfo", "CONF_FontColor", "255#128#0"},
        {"ServerInfo", "MasterIP", "10.1.2.3"},
        {"ServerInfo", "CompanyID", "imho"},
        {"AppPaths", "Path", "/opt/talvora"},
        // Texts an INI writer must quote or escape.
        {"Options", "IMMsgRect", "; not a comment"},
        {"Options", "Odd1", "@ByteArray(x)"},
        {"Options", "Odd2", " padded \"quoted\" \\ back"},
        {"Options", "Odd3", ""},
    };
    for (const TextCase& c : cases) {
        CRegSettings().WriteString(c.section, c.name, c.text);
    }
    for (const TextCase& c : cases) {
        // A starting text that no case contains shows that ReadString fills the variable even when
        // the stored text is empty.
        QString text = QStringLiteral("junk");
        EXPECT_TRUE(CRegSettings().ReadString(c.section, c.name, text)) << c.name;
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
    }
    // No section means "Options".
    std::string utf8;
    EXPECT_TRUE(CRegSettings().ReadString("Options", "MainRect", utf8));
    EXPECT_EQ(utf8, "-10#20#830#620");
    // Odd3 was written under "Options" and is read without a section, the reverse of the check
    // above.
    EXPECT_TRUE(CRegSettings().ReadString(nullptr, "Odd3", utf8));
    EXPECT_EQ(utf8, "");
}

// 0xBFFFFFF9 does not fit a positive int. ReadInt must not reject it but return the same 32 bits,
// which is -1073741831 as a signed number.
TEST_F(CRegSettingsTest, NumbersReadBackAsTheir32Bits)
{
    const CRegSettings settings;
    settings.WriteDword("FontInfo", "IM_FontType", 0xBFFFFFF9u);
    settings.WriteDword(nullptr, "WaitTime", 30);

    std::uint32_t dword = 0;
    EXPECT_TRUE(settings.ReadDword("FontInfo", "IM_FontType", dword));
    EXPECT_EQ(dword, 0xBFFFFFF9u);
    int number = 0;
    EXPECT_TRUE(settings.ReadInt("FontInfo", "IM_FontType", number));
    EXPECT_EQ(number, static_cast<int>(0xBFFFFFF9u));
    EXPECT_TRUE(settings.ReadInt("Options", "WaitTime", number));
    EXPECT_EQ(number, 30);
}

// WriteBool takes an int, and whatever is not 0 must be stored as 1, including 5 and -1. Otherwise
// the typed flags would treat the stored number as invalid when they read it.
TEST_F(CRegSettingsTest, WriteBoolStoresZeroOrOne)
{
    const CRegSettings settings;
    const struct
    {
        int flag;
        int stored;
    } cases[] = {{5, 1}, {-1, 1}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        settings.WriteBool(nullptr, "AutoStart", c.flag);
        // Neither expected result, so a read that leaves the variable alone can't pass by
        // accident.
        int value = 77;
        EXPECT_TRUE(settings.ReadInt(nullptr, "AutoStart", value));
        EXPECT_EQ(value, c.stored) << c.flag;
    }
}

// Covers an absent value in an existing section, an absent section, and text that is not a number.
// After a failed read a string is emptied, but a number keeps the caller's value, so a caller can
// set a numeric default beforehand and must not do so with a string.
TEST_F(CRegSettingsTest, MissingValuesReportMissing)
{
    const CRegSettings settings;
    settings.WriteString("ServerInfo", "MasterIP", "10.0.0.1"); // the section exists, the value does not
    settings.WriteString(nullptr, "Word", "not a number");

    QString text = QStringLiteral("junk");
    EXPECT_FALSE(settings.ReadString("ServerInfo", "MasterPort", text));
    EXPECT_EQ(text, QString());
    EXPECT_FALSE(settings.ReadString("NoSection", "1", text));

    int number = 42;
    EXPECT_FALSE(settings.ReadInt("ServerInfo", "ServerFlag", number));
    EXPECT_FALSE(settings.ReadInt(nullptr, "Word", number));
    EXPECT_EQ(number, 42);
    std::uint32_t dword = 7;
    EXPECT_FALSE(settings.ReadDword(nullptr, "GroupType", dword));
    EXPECT_EQ(dword, 7u);
}

// The limit counts UTF-8 bytes, not characters. 85 syllables take 255 bytes and the 86th would
// need 258, so it is dropped whole and only 255 bytes are stored.
TEST_F(CRegSettingsTest, LongTextIsCutTo256BytesAtACharacterBoundary)
{
    QString korean;
    for (int i = 0; i < 100; ++i) {
        korean += QStringLiteral("가"); // 3 bytes of UTF-8 each
    }
    const CRegSettings settings;
    settings.WriteString(nullptr, "ReceiveFilePath", korean);
    QString text;
    EXPECT_TRUE(settings.ReadString(nullptr, "ReceiveFilePath", text));
    EXPECT_EQ(text, korean.left(85));

    // Letters of one byte use the limit fully: 256 of the 300 remain, with no byte set aside for a
    // NUL.
    settings.WriteString(nullptr, "ReceiveFilePath", std::string(300, 'p'));
    EXPECT_TRUE(settings.ReadString(nullptr, "ReceiveFilePath", text));
    EXPECT_EQ(text, QString(256, u'p'));
}

// Nothing is written in this test, so the values come from the defaults alone. The last check
// makes sure that typed reads don't create the file either.
TEST_F(CRegSettingsTest, CleanProfileGivesTheDefaults)
{
    const CRegSettings settings;
    const struct
    {
        CRegFlag flag;
        bool expected;
    } flags[] = {{reg::kDefaultPopupCheck, true}, {reg::kAlwaysAboveCheck, true}, {reg::kWaitTimeCheck, true},
                 {reg::kMSNCheck, false},         {reg::kAutoStart, false},       {reg::kPWSave, false}};
    for (const auto& c : flags) {
        EXPECT_EQ(settings.GetFlag(c.flag), c.expected) << c.flag.value.name;
    }
    EXPECT_EQ(settings.GetInt(reg::kWaitTime), 10);
    EXPECT_EQ(settings.GetInt(reg::kGroupType), 1);
    EXPECT_EQ(settings.GetInt(reg::kServerFlag), 0);

    const struct
    {
        CRegText text;
        const char* expected;
    } texts[] = {{reg::kMasterPort, "19000"},
                 {reg::kSecondaryPort, "19000"},
                 {reg::kCompanyID, "imho"},
                 {reg::kMasterIP, reg::kDefaultServerAddress},
                 {reg::kSecondaryIP, reg::kDefaultServerAddress},
                 {reg::kCipherPassphrase, "TalvoraNimbraK"},
                 {reg::kPassWord, ""},
                 {reg::kRecentLoginID, ""}};
    for (const auto& c : texts) {
        QString out;
        // The result is false because nothing is stored, yet out holds the default, so a caller
        // who only needs a usable text may ignore the result.
        EXPECT_FALSE(settings.ReadString(c.text, out)) << c.text.value.name;
        EXPECT_EQ(out, QString::fromUtf8(c.expected)) << c.text.value.name;
    }
    // Values whose default is the caller's: missing, empty, and the caller's variable untouched.
    for (const CRegText& text :
         {reg::kMainRect, reg::kIMMsgRect, reg::kReceiveFilePath, reg::kSoundDeviceID, reg::kSysSoundDeviceID,
          reg::kIMFontName, reg::kIMFontColor, reg::kCONFFontName, reg::kCONFFontColor}) {
        QString out = QStringLiteral("junk");
        EXPECT_FALSE(settings.ReadString(text, out)) << text.value.name;
        EXPECT_EQ(out, QString()) << text.value.name;
    }
    int size = 11;
    // ReadInt leaves the 11 in place, although GetInt would answer 9 for this same entry, as the
    // range test shows.
    EXPECT_FALSE(settings.ReadInt(reg::kIMFontSize, size));
    EXPECT_EQ(size, 11);
    EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST_F(CRegSettingsTest, PassphraseIsFourteenLettersAndNeverEmpty)
{
    const QString passphrase = CRegSettings().GetString(reg::kCipherPassphrase);
    EXPECT_EQ(passphrase.size(), 14);
    EXPECT_TRUE(std::all_of(passphrase.begin(), passphrase.end(), [](QChar c) { return c.isLetter(); }));
    // An empty stored text counts as missing here, so the default comes back. A text that is not
    // empty is used as it stands, even though "OtherPhrase" has 11 letters and not 14.
    CRegSettings().WriteString(reg::kCipherPassphrase, QString());
    EXPECT_EQ(CRegSettings().GetString(reg::kCipherPassphrase), QStringLiteral("TalvoraNimbraK"));
    CRegSettings().WriteString(reg::kCipherPassphrase, QStringLiteral("OtherPhrase"));
    EXPECT_EQ(CRegSettings().GetString(reg::kCipherPassphrase), QStringLiteral("OtherPhrase"));
}

struct NumberRangeCase
{
    CRegNumber number;
    // Kept as text so that a case can store what WriteDword could not produce, such as "many" or
    // "-5".
    const char* stored;
    int expected;
};

TEST_F(CRegSettingsTest, StoredNumbersOutsideTheirRangeGiveTheDefault)
{
    // The wait time is accepted from 1 to 500. Values outside are not moved to the nearest limit:
    // 501 gives the default 10, not 500. 99999999999 does not fit into 32 bits and gives the
    // default too, instead of a wrapped number.
    const NumberRangeCase cases[] = {
        {reg::kWaitTime, "1", 1},
        {reg::kWaitTime, "500", 500},
        {reg::kWaitTime, "0", 10},
        {reg::kWaitTime, "501", 10},
        {reg::kWaitTime, "-5", 10},
        {reg::kWaitTime, "many", 10},
        {reg::kWaitTime, "99999999999", 10},
        {reg::kGroupType, "0", 0},
        {reg::kGroupType, "2", 1},
        {reg::kIMFontSize, "14", 14},
        {reg::kIMFontSize, "8", 9},
        {reg::kCONFFontSize, "200", 9},
        {reg::kServerFlag, "3", 3},
    };
    const CRegSettings settings;
    // Each case writes before it reads, so it does not depend on what an earlier case left under
    // the same name.
    for (const NumberRangeCase& c : cases) {
        settings.WriteString(c.number.value.section, c.number.value.name, c.stored);
        EXPECT_EQ(settings.GetInt(c.number), c.expected) << c.number.value.name << " = " << c.stored;
    }
}

// C's rule that any nonzero number means true does not apply. A stored 7 gives true for
// kAlwaysAboveCheck and a stored 2 gives false for kPWSave, in both cases because that is the
// entry's default.
TEST_F(CRegSettingsTest, StoredFlagsOtherThanZeroOrOneGiveTheDefault)
{
    const CRegSettings settings;
    const struct
    {
        CRegFlag flag;
        const char* stored;
        bool expected;
    } cases[] = {{reg::kAlwaysAboveCheck, "0", false},
                 {reg::kAlwaysAboveCheck, "7", true},
                 {reg::kPWSave, "1", true},
                 {reg::kPWSave, "2", false},
                 {reg::kAutoStart, "yes", false}};
    for (const auto& c : cases) {
        settings.WriteString(c.flag.value.section, c.flag.value.name, c.stored);
        EXPECT_EQ(settings.GetFlag(c.flag), c.expected) << c.flag.value.name << " = " << c.stored;
    }
}

struct TextFormCase
{
    CRegText text;
    const char* stored;
    // True if the stored text must be returned; false if the entry's default, or an empty text
    // where it has none, must take its place.
    bool used;
};

TEST_F(CRegSettingsTest, StoredTextsOfTheWrongFormCountAsMissing)
{
    // A rectangle needs exactly four integers, which may be negative. A colour needs three numbers
    // from 0 to 255, an address four such parts, and a port a number from 1 to 65535 with nothing
    // after it. Empty text is accepted for kRecentLoginID but not for kIMMsgRect, since it is no
    // rectangle.
    const TextFormCase cases[] = {
        {reg::kMainRect, "-10#20#830#620", true}, {reg::kMainRect, "1#2#3", false},
        {reg::kMainRect, "1#2#3#x", false},       {reg::kIMMsgRect, "", false},
        {reg::kIMFontColor, "255#0#128", true},   {reg::kIMFontColor, "256#0#0", false},
        {reg::kCONFFontColor, "-1#0#0", false},   {reg::kCONFFontColor, "1#2#3#4", false},
        {reg::kMasterIP, "192.168.10.200", true}, {reg::kMasterIP, "192.168.10", false},
        {reg::kSecondaryIP, "256.1.1.1", false},  {reg::kSecondaryIP, "a.b.c.d", false},
        {reg::kMasterPort, "65535", true},        {reg::kMasterPort, "0", false},
        {reg::kSecondaryPort, "65536", false},    {reg::kSecondaryPort, "19000x", false},
        {reg::kCompanyID, "other", true},         {reg::kRecentLoginID, "", true},
    };
    const CRegSettings settings;
    for (const TextFormCase& c : cases) {
        settings.WriteString(c.text.value.section, c.text.value.name, c.stored);
        QString out;
        EXPECT_EQ(settings.ReadString(c.text, out), c.used) << c.text.value.name << " = " << c.stored;
        // defaultValue is null for entries without a default, and QString::fromUtf8 then gets ""
        // instead.
        const QString expected = c.used ? QString::fromUtf8(c.stored)
                                        : QString::fromUtf8(c.text.defaultValue ? c.text.defaultValue : "");
        EXPECT_EQ(out, expected) << c.text.value.name << " = " << c.stored;
    }
}

// Writes through the table and reads by spelled-out names. Reading through the same table would
// repeat a wrong section or name and so hide it.
TEST_F(CRegSettingsTest, TypedWritersUseTheTableSectionAndName)
{
    const CRegSettings settings;
    settings.WriteBool(reg::kWaitTimeCheck, 0);
    settings.WriteDword(reg::kWaitTime, 25);
    settings.WriteString(reg::kIMFontColor, CRegSettings::FormatRgb(1, 2, 3));
    settings.WriteString(reg::kAppPath, QStringLiteral("/opt/talvora"));

    int number = 0;
    EXPECT_TRUE(settings.ReadInt("Options", "WaitTimeCheck", number));
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(settings.ReadInt("Options", "WaitTime", number));
    EXPECT_EQ(number, 25);
    QString text;
    EXPECT_TRUE(settings.ReadString("FontInfo", "IM_FontColor", text));
    EXPECT_EQ(text, QStringLiteral("1#2#3"));
    EXPECT_TRUE(settings.ReadString("AppPaths", "Path", text));
    EXPECT_EQ(text, QStringLiteral("/opt/talvora"));
}

// Needs no store and therefore no fixture, as the functions are static. The numbers within each
// text differ from one another, so swapped positions are noticed, and -8 checks that a negative
// edge survives both directions.
TEST(CRegSettingsForms, RectAndColourTextsRoundTrip)
{
    EXPECT_EQ(CRegSettings::FormatRect(-8, 0, 1024, 768), QStringLiteral("-8#0#1024#768"));
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(CRegSettings::ParseRect(QStringLiteral("-8#0#1024#768"), l, t, r, b));
    EXPECT_EQ(l, -8);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(r, 1024);
    EXPECT_EQ(b, 768);

    EXPECT_EQ(CRegSettings::FormatRgb(255, 0, 16), QStringLiteral("255#0#16"));
    unsigned red = 0, green = 0, blue = 0;
    ASSERT_TRUE(CRegSettings::ParseRgb(QStringLiteral("255#0#16"), red, green, blue));
    EXPECT_EQ(red, 255u);
    EXPECT_EQ(green, 0u);
    EXPECT_EQ(blue, 16u);
    // Two parts are too few; a colour needs exactly three.
    EXPECT_FALSE(CRegSettings::ParseRgb(QStringLiteral("255#0"), red, green, blue));
}

} // namespace
