// Freshen's parameters, which the messenger passes from the service's page: host, version, the
// file list. The updater's own entry point checks what a successful parse promises.
#include "FuzzTarget.h"

#include "updater/FuzzUpdateInfo.h"

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    FuzzUpdateInfo(data, size);
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    return {{"two_files", FromText("127.0.0.1:8080 1.0.0.2 2 Talvora sounds.dat")},
            {"no_files", FromText("127.0.0.1:8080 1.0.0.2 0")}};
}
