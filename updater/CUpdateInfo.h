#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Freshen's command line as the messenger writes it ("%s %s %d %s"):
//   <update host:port> <version> <file count> <name> <name> ...
// Tokens are separated by single blanks, so names hold no blank. When the names run out before the count
// does, the last one is taken again for each remaining file.
struct CUpdateInfo
{
    // The most files one update may name. The messenger's connection page (1024 bytes) cannot name more;
    // a larger count would only repeat the last name.
    static constexpr unsigned kMaxFileCount = 512;

    enum class Error
    {
        None,
        Usage,   // too few tokens, an empty token, or a count that is not a number from 1 to kMaxFileCount
        BadHost, // the update host is not "host" or "host:port"
        BadName, // a name that is empty once reduced to a safe base name
    };

    struct Result
    {
        Error error = Error::None;
        std::string badToken; // the host or the name refused, as given
    };

    std::string m_strWebURL;  // host:port, without scheme, used unchanged in the file URLs
    std::string m_strVersion; // a.b.c.d: the version's folder on the update host
    unsigned m_nFileCount = 0;
    std::vector<std::string> m_arrFiles; // m_nFileCount safe base names, in order

    // Parses the parameters that follow the program path. On an error `info` is left partly filled.
    static Result Parse(std::string_view parameters, CUpdateInfo& info);

    // The last path component of `name` without control characters and without "..", so that it names a
    // file inside one folder; empty when nothing usable is left.
    static std::string SafeBaseName(std::string_view name);

    // "host" or "host:port" with a port from 1 to 65535, and nothing that would change the URL's meaning.
    static bool IsValidWebURL(std::string_view webUrl);

    // "<web URL>/talvora/<version>", and the file URL "http://<base path>/<name>", with the version and the
    // name percent-encoded as path segments.
    std::string BasePath() const;
    std::string FileURL(const std::string& name) const;
};
