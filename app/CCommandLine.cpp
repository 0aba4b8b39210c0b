/*
 * Copies the program name and up to four arguments into fixed fields, resetting old values first.
 */
#include "app/CCommandLine.h"

unsigned ParseCommandLine(const QStringList& argv, CCommandLine& cmd)
{
    cmd = CCommandLine{};
    if (argv.isEmpty())
        return 0;
    cmd.m_strCmdProgram = argv.front();
    QString* const fields[] = {&cmd.m_strCmdArg1, &cmd.m_strCmdArg2, &cmd.m_strCmdArg3, &cmd.m_strCmdArg4};
    const qsizetype count = argv.size() - 1;
    for (qsizetype i = 0; i < count && i < 4; ++i)
        *fields[i] = argv.at(i + 1);
    // Six entries in argv are five arguments, which return 0.
    return count <= 4 ? static_cast<unsigned>(count) : 0;
}
