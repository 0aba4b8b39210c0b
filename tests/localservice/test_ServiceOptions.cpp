/*
 * Checks how the service's command line becomes a CServiceOptions: the defaults, accepted values
 * and refusals. Parse returns the options or nothing and sets an exit code, 0 for the defaults and
 * 2 for a refused argument.
 */
#include "tools/localservice/CServiceOptions.h"

#include <gtest/gtest.h>

namespace {

// Puts a program name in front, as the parser expects a full argument list whose first entry isn't
// an option.
std::optional<CServiceOptions> Parse(QStringList arguments, int* exitCode)
{
    arguments.prepend(QStringLiteral("talvora-localservice"));
    return CServiceOptions::Parse(arguments, exitCode);
}

TEST(ServiceOptions, DefaultsServeLoopbackOnTheClientsDefaultPorts)
{
    // Starts at -1 so that the 0 checked below must have been written by Parse.
    int code = -1;
    const auto o = Parse({}, &code);
    ASSERT_TRUE(o);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(o->host, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(o->httpPort, 8080);
    EXPECT_EQ(o->prPort, 19000);
    EXPECT_EQ(o->cssPort, 12000);
    EXPECT_TRUE(o->dbPath.isEmpty());
    EXPECT_EQ(o->version, CServiceOptions::DefaultVersion());
}

TEST(ServiceOptions, ValuesAndRefusals)
{
    int code = -1;
    const auto o = Parse({QStringLiteral("--host"), QStringLiteral("127.0.0.2"), QStringLiteral("--css-port"),
                          QStringLiteral("0"), QStringLiteral("--version"), QStringLiteral("0.0.1.10"),
                          QStringLiteral("--db"), QStringLiteral("/tmp/x.sqlite")},
                         &code);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->host.toString(), QStringLiteral("127.0.0.2"));
    // Port 0 is a valid value and is kept as given, not replaced by the default 12000.
    EXPECT_EQ(o->cssPort, 0);
    EXPECT_EQ(o->version, QStringLiteral("0.0.1.10"));
    EXPECT_EQ(o->dbPath, QStringLiteral("/tmp/x.sqlite"));

    // Ports end at 65535, as do the parts of a version, so 65536 is one too many for both. The
    // host has to be a numeric address, and arguments that aren't options are refused.
    const QStringList refused[] = {
        {QStringLiteral("--pr-port"), QStringLiteral("65536")},
        {QStringLiteral("--http-port"), QStringLiteral("-1")},
        {QStringLiteral("--host"), QStringLiteral("localhost")},
        {QStringLiteral("--version"), QStringLiteral("1.0.0.65536")},
        {QStringLiteral("extra")},
    };
    for (const QStringList& arguments : refused) {
        // Reset for each row, or the 2 left by the previous row would pass the check.
        code = -1;
        EXPECT_FALSE(Parse(arguments, &code)) << arguments.join(' ').toStdString();
        EXPECT_EQ(code, 2) << arguments.join(' ').toStdString();
    }
}

} // namespace
