// The settings file, which other programs and the user may edit: every value of the table read
// through its checks (range, form), and the raw reads the windows make.
#include "FuzzTarget.h"

#include "common/CRegSettings.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>

namespace {

// Every value read is added to one sum, which the caller passes to Keep, so that no read has an
// unused result. The settings object is built anew on each call, after the file has been replaced.
std::size_t ReadEverything()
{
    const CRegSettings settings;
    std::size_t sum = 0;
    for (const CRegFlag& flag : {reg::kDefaultPopupCheck, reg::kAlwaysAboveCheck, reg::kWaitTimeCheck,
                                 reg::kMSNCheck, reg::kAutoStart, reg::kPWSave})
        sum += settings.GetFlag(flag);
    // A negative number turns into a huge unsigned one here and the sum may wrap. Both are defined
    // for std::size_t, and the total itself means nothing.
    for (const CRegNumber& number :
         {reg::kWaitTime, reg::kGroupType, reg::kIMFontSize, reg::kCONFFontSize, reg::kServerFlag})
        sum += static_cast<std::size_t>(settings.GetInt(number));
    for (const CRegText& text :
         {reg::kMainRect, reg::kReceiveFilePath, reg::kSoundDeviceID, reg::kSysSoundDeviceID, reg::kPassWord,
          reg::kIMMsgRect, reg::kCipherPassphrase, reg::kRecentLoginID, reg::kIMFontName, reg::kIMFontColor,
          reg::kCONFFontName, reg::kCONFFontColor, reg::kMasterIP, reg::kMasterPort, reg::kSecondaryIP,
          reg::kSecondaryPort, reg::kCompanyID, reg::kAppPath})
        sum += static_cast<std::size_t>(settings.GetString(text).size());
    for (const CRegValue& value : {reg::kIMFontType, reg::kCONFFontType}) {
        // Starts at zero so that the sum stays defined when the value is absent and the read
        // leaves the variable alone.
        std::uint32_t effects = 0;
        settings.ReadDword(value.section, value.name, effects);
        sum += effects;
    }
    // MainRect went through GetString above. Here its raw text goes straight to ParseRect, so that
    // malformed text such as the second seed's 1#2#3 reaches the parser too.
    int left = 0, top = 0, right = 0, bottom = 0;
    QString rect;
    settings.ReadString(reg::kMainRect.value.section, reg::kMainRect.value.name, rect);
    sum += CRegSettings::ParseRect(rect, left, top, right, bottom);
    return sum;
}

} // namespace

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    // Worked out once, on the first input. The folder has to exist before the first write, because
    // std::ofstream creates a file but not its directories.
    static const QString path = [] {
        const QString file = CRegSettings().FilePath();
        QDir().mkpath(QFileInfo(file).absolutePath());
        return file;
    }();
    static long long stamp = 1000000000;
    const QByteArray name = QFile::encodeName(path);
    {
        // Truncation removes the previous input's tail: 10 bytes written after 200 leave a file of
        // 10. The block closes the stream before the time is set below; a later flush would
        // replace that time with the current one.
        std::ofstream out(name.constData(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // A new time for every input: the settings layer caches a file it has read until it changes.
    const timespec times[2] = {{stamp, 0}, {stamp, 0}};
    ++stamp;
    // Has to stand between the write and the read. The first input gets second 1000000000, the
    // next 1000000001, so two inputs written within one clock tick still differ in time.
    utimensat(AT_FDCWD, name.constData(), times, 0);
    Keep(ReadEverything());
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    // The first seed has well-formed values; the second breaks form or range, with three rectangle
    // parts, a colour part of 256 and port 0. The doubled backslashes put the escape text \xad6c
    // into the file, not the character itself.
    return {
        {"typical", FromText("[Options]\nMainRect=10#20#300#600\nWaitTime=10\nWaitTimeCheck=1\nGroupType=1\n"
                             "CipherPassphrase=TalvoraNimbraK\n[FontInfo]\nIM_FontName=\\xad6c\\xb9bc\n"
                             "IM_FontSize=9\nIM_FontColor=0#0#255\nIM_FontType=3221225464\n"
                             "[ServerInfo]\nMasterIP=127.0.0.1\nMasterPort=19000\nCompanyID=imho\n"
                             "[RecentID]\n1=demo1\n")},
        {"out_of_range", FromText("[Options]\nWaitTime=99999\nMainRect=1#2#3\n[FontInfo]\nIM_FontSize=-4\n"
                                  "IM_FontColor=256#0#0\n[ServerInfo]\nMasterIP=999.1.1.1\nMasterPort=0\n")},
    };
}
