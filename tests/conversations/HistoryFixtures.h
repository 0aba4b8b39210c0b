/*
 * Gives the message history tests a viewer that records what it is handed, a temporary data
 * folder, a builder for calendar times and the two day-half markers in CP949. The viewer keeps
 * sent and received records in one vector, so their relative order can be checked.
 */
#pragma once

#include "conversations/IMessageHistoryViewer.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

// Records what CMessageHistory::ReadHistory hands over: (sent, record bytes).
class RecordingViewer : public IMessageHistoryViewer
{
public:
    // The bytes are copied, because a string_view does not keep the caller's buffer alive.
    void UMAddSentMessage(std::string_view record) override
    {
        records.emplace_back(true, std::string(record));
    }
    void UMAddReceivedMessage(std::string_view record) override
    {
        records.emplace_back(false, std::string(record));
    }
    std::vector<std::pair<bool, std::string>> records;
};

// Points XDG_DATA_HOME at a fresh folder for the lifetime of the fixture.
class DataHome
{
public:
    // The old value is read in the initialisers, before the body overwrites the variable.
    DataHome() : m_saved(qgetenv("XDG_DATA_HOME")), m_had(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
    }
    ~DataHome()
    {
        if (m_had) {
            qputenv("XDG_DATA_HOME", m_saved);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
    }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
    bool m_had;
};

// The tm structure counts years from 1900 and months from 0, so March 2024 becomes 124 and 2. The
// weekday and day of year stay 0, and nothing is range checked.
inline std::tm Utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// "오전" and "오후" in CP949.
inline constexpr char kAm[] = "\xBF\xC0\xC0\xFC";
// Written as byte escapes so that the value does not depend on the encoding of the source file.
inline constexpr char kPm[] = "\xBF\xC0\xC8\xC4";
