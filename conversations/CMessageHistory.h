#pragma once

#include <QString>

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

class IMessageHistoryViewer;

// The chat history: one CP949 text file per peer ("<peer ID>.qmh") in a folder per own log-in ID,
// one record per line, appended and never rewritten:
//   [;Incoming;]2003.12.4 오후 [03:07:09] [kim01] - text CR CR LF
// "Incoming" marks what the user sent, "Outgoing" what the user received; the date and time are UTC.
// IDs from the network reach the file system only through SafeBaseName. A line break inside a text
// is stored as "\n" ("\r" for a carriage return, "\\" for a backslash) so that one record stays one
// line, and is restored when read. GUI thread only.
class CMessageHistory
{
public:
    static constexpr std::string_view kIncoming = "[;Incoming;]";
    static constexpr std::string_view kOutgoing = "[;Outgoing;]";
    // Lines are read in chunks of at most this many bytes, line end included.
    static constexpr std::size_t kMaxLine = 1023;

    using Clock = std::function<std::tm()>;

    CMessageHistory();

    // The folder of the history folders: $XDG_DATA_HOME/NimbraTec/NimbraMessengerHistory.
    static QString HistoryRoot();
    // The folder for an own ID (CP949), or empty when the ID has no safe base name.
    static QString FolderFor(std::string_view ownId);
    // An ID reduced to a name that stays inside its folder: the part after the last '/' or '\',
    // without control characters and without "..". Empty means the ID is refused.
    static QString SafeBaseName(const QString& id);

    // Creates the folder (and the history root above it when missing) and keeps it as the folder
    // whatever the outcome. Non-zero when the folder was created, 0 when it failed or existed.
    int CreateFolder(const QString& path);
    QString GetFolder() const { return m_strFolder; }

    // Appends one record to the peer's file: sent non-zero writes "Incoming" with the own ID, zero
    // "Outgoing" with the peer ID. IDs and text are CP949. 1 after writing, 0 when the file cannot be
    // written or the peer ID is refused.
    int WriteHistory(int sent, std::string_view ownId, std::string_view peerId, std::string_view text);

    void SetViewerWnd(IMessageHistoryViewer* viewer) { m_pViewer = viewer; }
    // Hands every marked record of the peer's file to the viewer. 0 when the file cannot be opened.
    int ReadHistory(std::string_view peerId);
    // 1 when the peer's file was removed, else 0.
    int DeleteHistory(std::string_view peerId);

    // The UTC time used for new records (tests hand in a fixed clock).
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // The file of a peer, or empty when the ID is refused or there is no folder yet.
    QString FilePath(std::string_view peerId) const;

    // One record line as stored, its line end CR CR LF included. The text is escaped here.
    static std::string FormatRecord(bool sent, const std::tm& utc, std::string_view name,
                                    std::string_view text);
    static std::string EscapeText(std::string_view cp949);
    static std::string UnescapeText(std::string_view cp949);

private:
    void DeliverLine(std::string_view line) const;

    QString m_strFolder;
    IMessageHistoryViewer* m_pViewer = nullptr;
    Clock m_clock;
};
