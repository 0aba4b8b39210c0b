/*
 * Checks that parsing counts the arguments after the program name, returning 0 for an empty list
 * or more than four, while still storing the first four.
 */
#include "app/CCommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, CountTable)
{
    struct Case
    {
        QStringList argv;
        unsigned count;
    };
    const Case cases[] = {
        {{"Talvora"}, 0},
        {{"Talvora", "demo1"}, 1},
        {{"Talvora", "demo1", "secret"}, 2},
        {{"Talvora", "a", "b", "c", "d"}, 4},
        {{"Talvora", "a", "b", "c", "d", "e"}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        CCommandLine cmd;
        EXPECT_EQ(ParseCommandLine(c.argv, cmd), c.count) << c.argv.join(' ').toStdString();
    }
}

TEST(CommandLine, FiveArgumentsKeepTheFirstFour)
{
    // The count table expects 0 for this many arguments, so a caller must go by the returned count
    // and not by which fields are filled.
    CCommandLine cmd;
    ParseCommandLine({"/opt/talvora/Talvora", "a", "b", "c", "d", "e"}, cmd);
    EXPECT_EQ(cmd.m_strCmdProgram, "/opt/talvora/Talvora");
    EXPECT_EQ(cmd.m_strCmdArg1, "a");
    EXPECT_EQ(cmd.m_strCmdArg4, "d");
}

TEST(CommandLine, EmptyArgumentStaysEmpty)
{
    CCommandLine cmd;
    EXPECT_EQ(ParseCommandLine({"Talvora", "demo1", ""}, cmd), 2u);
    EXPECT_EQ(cmd.m_strCmdArg1, "demo1");
    EXPECT_TRUE(cmd.m_strCmdArg2.isEmpty());
}
