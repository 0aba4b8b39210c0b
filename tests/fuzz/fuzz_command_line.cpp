// The messenger's command line: arguments separated by NUL bytes, as the system hands them over.
#include "FuzzTarget.h"

#include "app/CCommandLine.h"

// Splits the input at NUL bytes and parses the pieces as argv. The loop runs one step past the
// last byte so that the final argument, which has no NUL after it, is also taken: "a\0b" gives "a"
// and "b", "a\0" gives "a" and an empty argument, and an empty input gives a single empty
// argument.
void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    QStringList argv;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == 0) {
            argv.append(QString::fromLocal8Bit(reinterpret_cast<const char*>(data + start),
                                               static_cast<qsizetype>(i - start)));
            start = i + 1;
        }
    }
    CCommandLine cmd;
    const unsigned count = ParseCommandLine(argv, cmd);
    Keep(count + static_cast<std::size_t>(cmd.m_strCmdArg1.size() + cmd.m_strCmdArg4.size()));
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    const auto args = [](std::initializer_list<std::string> list) {
        std::string joined;
        for (const std::string& a : list)
            joined += a + std::string(1, '\0');
        // A NUL left at the end would come back from One as an extra empty argument, changing the
        // argument count each seed is meant to have.
        if (!joined.empty())
            joined.pop_back();
        return FromText(joined);
    };
    return {
        {"program", args({"Talvora"})},
        {"log_in", args({"Talvora", "demo1", "demo1pass"})},
        {"four", args({"Talvora", "a", "b", "c", "d"})},
        {"five", args({"Talvora", "a", "b", "c", "d", "e"})},
    };
}
