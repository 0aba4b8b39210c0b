#pragma once

#include <QString>
#include <QStringList>

// The messenger's own command line: the program and up to four arguments. With two to four arguments the
// log-in panel logs in at once with the first as ID and the second as password; five or more disable that.
struct CCommandLine
{
    QString m_strCmdProgram;
    QString m_strCmdArg1;
    QString m_strCmdArg2;
    QString m_strCmdArg3;
    QString m_strCmdArg4;
};

// Fills cmd from argv (program first) and returns the argument count 0..4; five or more arguments give 0
// with the first four kept.
unsigned ParseCommandLine(const QStringList& argv, CCommandLine& cmd);
