#include "app/CLocalMachine.h"

#include <QFile>
#include <QUuid>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <fstream>
#include <sstream>

namespace {

std::string DefaultRouteInterface()
{
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line); // the column titles
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string name, destination;
        if (fields >> name >> destination && destination == "00000000")
            return name;
    }
    return {};
}

} // namespace

std::string GetLocalIPText()
{
    // Test and demo equipment: several messengers on one machine, each on a loopback address of its own.
    const QByteArray given = qgetenv("TALVORA_LOCAL_IP");
    in_addr parsed{};
    if (!given.isEmpty() && inet_pton(AF_INET, given.constData(), &parsed) == 1)
        return given.toStdString();
    // The address of the default route's interface; without a default route, the first non-loopback one.
    const std::string route = DefaultRouteInterface();
    std::string first;
    std::string chosen;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return "0.0.0.0";
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
        if (std::string(text).starts_with("127."))
            continue;
        if (first.empty())
            first = text;
        if (chosen.empty() && route == entry->ifa_name)
            chosen = text;
    }
    freeifaddrs(list);
    if (!chosen.empty())
        return chosen;
    return first.empty() ? std::string("127.0.0.1") : first;
}

std::string GetMACAddressText()
{
    const std::string name = DefaultRouteInterface();
    // The name becomes one component of a path, so a name with a slash is not used.
    if (!name.empty() && name.find('/') == std::string::npos) {
        QFile file(QString::fromStdString("/sys/class/net/" + name + "/address"));
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray mac = file.readAll().trimmed().toUpper();
            mac.replace(':', '-');
            // Six hex pairs and five dashes make 17 characters.
            if (mac.size() == 17 && mac != "00-00-00-00-00-00")
                return mac.toStdString();
        }
    }
    // Three UUID groups with their dashes: 8+1+4+1+4+1 = 19 characters, different on each call.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).left(19).toStdString();
}
