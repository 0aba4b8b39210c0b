#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

// One value of the settings store: its section (nullptr = "Options") and name.
struct CRegValue
{
    const char* section;
    const char* name;
};

// A 0/1 flag with its default.
struct CRegFlag
{
    CRegValue value;
    int defaultValue;
};

// A number with its default and the range a stored value must lie in to be used.
struct CRegNumber
{
    CRegValue value;
    int defaultValue;
    int min;
    int max;
};

// The form a stored text must have to be used; anything else counts as missing.
enum class CRegTextKind
{
    Any,
    Rect,       // "%d#%d#%d#%d": left, top, right, bottom
    Rgb,        // "%u#%u#%u": red, green, blue, each 0..255
    IPv4,       // dotted IPv4 address
    Port,       // decimal port 1..65535
    Passphrase, // non-empty
};

struct CRegText
{
    CRegValue value;
    const char* defaultValue; // nullptr: no default, the caller decides
    CRegTextKind kind;
};

// Every value the messenger keeps in its settings store.
namespace reg {

inline constexpr const char* kOptions = "Options";
inline constexpr const char* kRecentID = "RecentID";
inline constexpr const char* kFontInfo = "FontInfo";
inline constexpr const char* kServerInfo = "ServerInfo";
inline constexpr const char* kAppPaths = "AppPaths";

// The built-in PR server address: the local service on loopback unless the store names another.
inline constexpr const char* kDefaultServerAddress = "127.0.0.1";

inline constexpr CRegText kMainRect{{kOptions, "MainRect"}, nullptr, CRegTextKind::Rect};
inline constexpr CRegFlag kDefaultPopupCheck{{kOptions, "DefaultPopupCheck"}, 1};
inline constexpr CRegFlag kAlwaysAboveCheck{{kOptions, "AlwaysAboveCheck"}, 1};
inline constexpr CRegFlag kWaitTimeCheck{{kOptions, "WaitTimeCheck"}, 1};
inline constexpr CRegNumber kWaitTime{{kOptions, "WaitTime"}, 10, 1, 500};
inline constexpr CRegText kReceiveFilePath{{kOptions, "ReceiveFilePath"}, nullptr, CRegTextKind::Any};
inline constexpr CRegFlag kMSNCheck{{kOptions, "MSNCheck"}, 0};
inline constexpr CRegNumber kGroupType{{kOptions, "GroupType"}, 1, 0, 1};
inline constexpr CRegText kSoundDeviceID{{kOptions, "SoundDeviceID"}, nullptr, CRegTextKind::Any};
inline constexpr CRegText kSysSoundDeviceID{{kOptions, "SysSoundDeviceID"}, nullptr, CRegTextKind::Any};
inline constexpr CRegFlag kAutoStart{{kOptions, "AutoStart"}, 0};
inline constexpr CRegFlag kPWSave{{kOptions, "PWSave"}, 0};
inline constexpr CRegText kPassWord{{kOptions, "PassWord"}, "", CRegTextKind::Any};
inline constexpr CRegText kIMMsgRect{{kOptions, "IMMsgRect"}, nullptr, CRegTextKind::Rect};
// The shared passphrase of the text cipher. A secret: never log or show it.
inline constexpr CRegText kCipherPassphrase{
    {kOptions, "CipherPassphrase"}, "TalvoraNimbraK", CRegTextKind::Passphrase};

inline constexpr CRegText kRecentLoginID{{kRecentID, "1"}, "", CRegTextKind::Any};

inline constexpr CRegText kIMFontName{{kFontInfo, "IM_FontName"}, nullptr, CRegTextKind::Any};
inline constexpr CRegNumber kIMFontSize{{kFontInfo, "IM_FontSize"}, 9, 9, 14};
inline constexpr CRegText kIMFontColor{{kFontInfo, "IM_FontColor"}, nullptr, CRegTextKind::Rgb};
inline constexpr CRegValue kIMFontType{kFontInfo, "IM_FontType"};
inline constexpr CRegText kCONFFontName{{kFontInfo, "CONF_FontName"}, nullptr, CRegTextKind::Any};
inline constexpr CRegNumber kCONFFontSize{{kFontInfo, "CONF_FontSize"}, 9, 9, 14};
inline constexpr CRegText kCONFFontColor{{kFontInfo, "CONF_FontColor"}, nullptr, CRegTextKind::Rgb};
inline constexpr CRegValue kCONFFontType{kFontInfo, "CONF_FontType"};

inline constexpr CRegNumber kServerFlag{{kServerInfo, "ServerFlag"}, 0, INT32_MIN, INT32_MAX};
inline constexpr CRegText kMasterIP{{kServerInfo, "MasterIP"}, kDefaultServerAddress, CRegTextKind::IPv4};
inline constexpr CRegText kMasterPort{{kServerInfo, "MasterPort"}, "19000", CRegTextKind::Port};
inline constexpr CRegText kSecondaryIP{
    {kServerInfo, "SecondaryIP"}, kDefaultServerAddress, CRegTextKind::IPv4};
inline constexpr CRegText kSecondaryPort{{kServerInfo, "SecondaryPort"}, "19000", CRegTextKind::Port};
inline constexpr CRegText kCompanyID{{kServerInfo, "CompanyID"}, "imho", CRegTextKind::Any};

// The install folder of the messenger, written at each start and read by the updater.
inline constexpr CRegText kAppPath{{kAppPaths, "Path"}, "", CRegTextKind::Any};

} // namespace reg

// The per-user settings store: an INI file "NimbraTec/NimbraMessenger.ini" under the XDG config folder,
// one group per section. Each call opens and closes the store; no state is kept between calls, so any
// thread may make one on its stack. Write failures are silent.
class CRegSettings
{
public:
    // Stored texts are cut to this many bytes (UTF-8), at a character boundary.
    static constexpr int kMaxTextBytes = 256;

    CRegSettings();
    virtual ~CRegSettings() = default;

    // The store's file path (the base key).
    const QString& FilePath() const { return m_strBaseKey; }

    // True when read; false when missing, and out is then set to "".
    bool ReadString(const char* section, const char* name, QString& out) const;
    bool ReadString(const char* section, const char* name, std::string& utf8) const;
    // True when read; false when missing (or not a 32-bit number), and out is then left untouched.
    bool ReadDword(const char* section, const char* name, std::uint32_t& out) const;
    bool ReadInt(const char* section, const char* name, int& out) const;

    void WriteString(const char* section, const char* name, const QString& text) const;
    void WriteString(const char* section, const char* name, std::string_view utf8) const;
    void WriteString(const char* section, const char* name, const char* utf8) const;
    void WriteDword(const char* section, const char* name, std::uint32_t number) const;
    // Stores 1 when flag is nonzero, else 0.
    void WriteBool(const char* section, const char* name, int flag) const;

    // Checked access to the values of the table: a missing value, or one outside its range or form,
    // gives the table's default.
    bool GetFlag(const CRegFlag& flag) const;
    int GetInt(const CRegNumber& number) const;
    // Like ReadInt, but a value outside the range counts as missing (out left untouched).
    bool ReadInt(const CRegNumber& number, int& out) const;
    // A text of the right form; otherwise the default, or "" with false when the value has none.
    bool ReadString(const CRegText& text, QString& out) const;
    QString GetString(const CRegText& text) const;

    void WriteBool(const CRegFlag& flag, int value) const;
    void WriteDword(const CRegNumber& number, std::uint32_t value) const;
    void WriteString(const CRegText& text, const QString& value) const;

    // The text forms of the rectangle and colour values.
    static QString FormatRect(int left, int top, int right, int bottom);
    static bool ParseRect(const QString& text, int& left, int& top, int& right, int& bottom);
    static QString FormatRgb(unsigned red, unsigned green, unsigned blue);
    static bool ParseRgb(const QString& text, unsigned& red, unsigned& green, unsigned& blue);
    static bool IsValidText(const QString& text, CRegTextKind kind);

private:
    void Write(const char* section, const char* name, const QString& text) const;

    QString m_strBaseKey;
};
