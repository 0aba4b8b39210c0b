#pragma once

#include <QString>

#include <cstdint>

// One file to send: dropped on a conversation view or chosen in a transfer window.
struct CSendFileInfo
{
    QString m_strFileName; // the name without its folder
    QString m_strFullPath;
    QString m_strReserved; // left empty
    std::uint32_t m_dwSize = 0;
};
