#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The command line of talvora-localservice.
struct CServiceOptions
{
    QHostAddress host{QHostAddress::LocalHost};
    uint16_t httpPort = 8080;
    uint16_t prPort = 19000;
    uint16_t cssPort = 12000;
    QString seedPath;
    QString dbPath; // empty: an in-memory store, seeded at every start
    QString version;
    QString updateDir;
    QStringList missingUpdateFiles; // test fault: answered with 404
    QStringList cutUpdateFiles;     // test fault: cut off after half of the announced length

    // Parses the arguments (argv[0] first). On --help or --version-info prints and sets exitCode 0;
    // on an error prints the reason and sets exitCode 2. Returns options only when the service should run.
    static std::optional<CServiceOptions> Parse(const QStringList& arguments, int* exitCode);
    static QString DefaultVersion();
};
