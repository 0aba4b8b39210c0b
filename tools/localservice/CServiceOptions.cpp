/*
 * Turns the argument list into a checked set of options, or into an exit code when the service
 * should not run. Parse deals with syntax errors first, then help, then stray arguments, and then
 * checks the values; the first failure goes through Fail, which prints it and yields no options.
 * Nothing here opens a port, a file or a folder.
 */
#include "tools/localservice/CServiceOptions.h"

#include "tools/localservice/CVersionPage.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

// Accepts 0 to 65535 and leaves port untouched otherwise: 65535 passes, while 65536, -1 and an
// empty text fail. The range test has to come before the cast, which would turn 65536 into 0, the
// request for a free port.
bool ReadPort(const QString& text, uint16_t& port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    port = uint16_t(value);
    return true;
}

std::optional<CServiceOptions> Fail(const QString& text, int* exitCode)
{
    // Goes to stderr, since stdout carries the listening line.
    QTextStream(stderr) << "talvora-localservice: " << text << "\n";
    *exitCode = 2;
    return std::nullopt;
}

} // namespace

QString CServiceOptions::DefaultVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(TALVORA_VERSION_MAJOR)
        .arg(TALVORA_VERSION_MINOR)
        .arg(TALVORA_VERSION_PATCH)
        .arg(TALVORA_VERSION_TWEAK);
}

std::optional<CServiceOptions> CServiceOptions::Parse(const QStringList& arguments, int* exitCode)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Stand-in for the hosted service on loopback: the connection page and update files (HTTP),\n"
        "the PR server (authentication) and the CSS server (log-in, presence, favourites, relay).\n"
        "Port 0 picks a free port. Once listening it prints one line on stdout:\n"
        "  listening host=<ip> http=<port> pr=<port> css=<port>");
    parser.addHelpOption();
    const QCommandLineOption host("host", "Address to listen on (default 127.0.0.1).", "ip", "127.0.0.1");
    const QCommandLineOption http("http-port", "Port of the web page and update files (default 8080).",
                                  "port", "8080");
    const QCommandLineOption pr("pr-port", "Port of the PR server (default 19000).", "port", "19000");
    const QCommandLineOption css("css-port", "Port of the CSS server (default 12000).", "port", "12000");
    const QCommandLineOption data("data", "Seed file (JSON) loaded into a new store.", "file");
    const QCommandLineOption db("db", "SQLite file of the store (default: in memory, lost at exit).", "file");
    // Takes a value, unlike Qt's built-in version option, which would claim the same name.
    const QCommandLineOption version("version",
                                     "Newest client version a.b.c.d on the page (default: this build's).",
                                     "a.b.c.d", DefaultVersion());
    const QCommandLineOption updateDir("update-dir", "Folder of the update files named on the page.",
                                       "folder");
    const QCommandLineOption missing(
        "update-missing", "Test fault: answer 404 for this update file (may be repeated).", "file");
    const QCommandLineOption cut(
        "update-cut", "Test fault: cut this update file off after half its length (may be repeated).",
        "file");
    parser.addOptions({host, http, pr, css, data, db, version, updateDir, missing, cut});

    // parse only reports problems; process would print them and exit the program itself, bypassing
    // exitCode.
    if (!parser.parse(arguments))
        return Fail(parser.errorText(), exitCode);
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        *exitCode = 0;
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty())
        return Fail(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()),
                    exitCode);

    CServiceOptions o;
    // setAddress reads address literals and resolves no names, so "localhost" is refused; "::1"
    // parses but fails the IPv4 test.
    if (!o.host.setAddress(parser.value(host)) || o.host.protocol() != QAbstractSocket::IPv4Protocol)
        return Fail(QStringLiteral("--host needs an IPv4 address"), exitCode);
    // Defaults come back from value as text and pass through the same check.
    if (!ReadPort(parser.value(http), o.httpPort) || !ReadPort(parser.value(pr), o.prPort) ||
        !ReadPort(parser.value(css), o.cssPort))
        return Fail(QStringLiteral("ports are numbers from 0 to 65535"), exitCode);
    o.seedPath = parser.value(data);
    o.dbPath = parser.value(db);
    o.version = parser.value(version);
    if (!CVersionPage::IsValidVersion(o.version))
        return Fail(QStringLiteral("--version needs a.b.c.d with parts up to 65535"), exitCode);
    o.updateDir = parser.value(updateDir);
    // values keeps each repetition of the option, where value would give only the last.
    o.missingUpdateFiles = parser.values(missing);
    o.cutUpdateFiles = parser.values(cut);
    *exitCode = 0;
    return o;
}
