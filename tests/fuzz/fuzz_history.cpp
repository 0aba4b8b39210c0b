// A chat history file as read back for the viewer: any bytes, records or not, long lines, escapes.
#include "FuzzTarget.h"

#include "conversations/CMessageHistory.h"
#include "conversations/IMessageHistoryViewer.h"

#include <QFile>

#include <fstream>

namespace {

// Sent and received records take the same path: both are unescaped, and the resulting length is
// kept so the work is not dropped.
class Viewer : public IMessageHistoryViewer
{
public:
    void UMAddSentMessage(std::string_view record) override { Take(record); }
    void UMAddReceivedMessage(std::string_view record) override { Take(record); }

private:
    static void Take(std::string_view record) { fuzz::Keep(CMessageHistory::UnescapeText(record).size()); }
};

} // namespace

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    static Viewer viewer;
    // Set up once, on the first input, when the scratch folder already exists. The viewer is
    // static too, so the pointer stored here stays valid.
    static CMessageHistory history = [] {
        CMessageHistory h;
        h.CreateFolder(QString::fromStdString(ScratchFolder() + "/history/me"));
        h.SetViewerWnd(&viewer);
        return h;
    }();
    static const std::string path = QFile::encodeName(history.FilePath("peer")).toStdString();
    {
        // Truncating removes the previous input's bytes. The inner block closes the stream, which
        // flushes the data before ReadHistory opens the file for the same peer name.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    history.ReadHistory("peer");
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    std::tm utc{};
    // tm_year counts from 1900 and tm_mday from 1, so a zeroed day would not be valid; month 0 is
    // January.
    utc.tm_year = 126;
    utc.tm_mday = 1;
    // One text holds a real line break, the other a literal backslash and n, which unescaping must
    // tell apart.
    const std::string records = CMessageHistory::FormatRecord(true, utc, "demo1", "hello\nsecond line") +
                                CMessageHistory::FormatRecord(false, utc, "demo2", "\\n is text");
    return {{"two_records", FromText(records)}, {"not_a_record", FromText("plain line\r\n\r\n")}};
}
