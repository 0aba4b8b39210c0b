#include "updater/FuzzUpdateInfo.h"

#include "updater/CUpdateInfo.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool IsSafeName(const std::string& name)
{
    return !name.empty() && name != "." && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos && CUpdateInfo::SafeBaseName(name) == name;
}

} // namespace

int FuzzUpdateInfo(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CUpdateInfo info;
    if (CUpdateInfo::Parse(text, info).error != CUpdateInfo::Error::None)
        return 0;
    bool sound = CUpdateInfo::IsValidWebURL(info.m_strWebURL) && info.m_nFileCount >= 1 &&
                 info.m_nFileCount <= CUpdateInfo::kMaxFileCount &&
                 info.m_arrFiles.size() == info.m_nFileCount;
    for (const std::string& name : info.m_arrFiles) {
        const std::string url = info.FileURL(name);
        sound = sound && IsSafeName(name) && url.find_first_of(" ?#") == std::string::npos;
    }
    if (!sound)
        std::abort();
    return 0;
}
