// The service's connection page, read at start-up: version, update files and the server address.
#include "FuzzTarget.h"

#include "app/CVersionCheck.h"

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    const QByteArray page(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CVersionDecision decision =
        DecideVersion(page, 0x0001000000000001LL, QStringLiteral("127.0.0.1"), 8080);
    // Both the argument list and the outcome are used.
    Keep(static_cast<std::size_t>(decision.updaterArgs.size()) + static_cast<std::size_t>(decision.outcome));
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    return {
        {"up_to_date", FromText("Vx.1.0.0.1#a.exe##127.0.0.1#19000")},
        {"update", FromText("Vx.1.0.0.2#Talvora#Freshen#sounds.dat##127.0.0.1#19000")},
        {"no_files", FromText("Vx.2.0.0.0###127.0.0.1#19000")},
    };
}
