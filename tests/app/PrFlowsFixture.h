/*
 * Runs CPrFlows against a recording link and checks both directions of the traffic. Wire builds
 * server messages byte by byte, independently of the production encoder, and Decode turns them
 * into message objects for the flows. What the flows send lands in m_sent, the boxes they raise in
 * m_boxes, and their log lines are read back from the log file. Flags such as m_linkUp are read at
 * each call, so a test can change them midway.
 */
#pragma once

#include "app/CPrFlows.h"
#include "common/WriteLog.h"
#include "net/CByteStream.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Wire bytes written by hand from the message tables: u32 big-endian, fixed-width NUL-padded texts.
struct Wire
{
    std::vector<std::uint8_t> bytes;

    // Most significant byte first: 0x01020304 appends 01 02 03 04. The shift is signed so that the
    // loop can end below zero.
    Wire& U32(std::uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(v >> shift));
        return *this;
    }
    // The text must not be longer than width, as the field has exactly that many bytes. "me" in
    // width 4 gives 6D 65 00 00; a text that fills the width has no NUL behind it.
    Wire& Text(std::string_view text, std::size_t width)
    {
        std::vector<std::uint8_t> field(width, 0);
        std::copy(text.begin(), text.end(), field.begin());
        bytes.insert(bytes.end(), field.begin(), field.end());
        return *this;
    }
    Wire& Append(const Wire& other)
    {
        bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
        return *this;
    }
    // Header (type, sequence, body length) ahead of body.
    static Wire Message(std::uint32_t type, std::uint32_t sequence, const Wire& body)
    {
        Wire w;
        // The length counts the body alone, without the 12 header bytes.
        w.U32(type).U32(sequence).U32(static_cast<std::uint32_t>(body.bytes.size()));
        return w.Append(body);
    }
};

// One favourite entry, 468 bytes, in wire order.
inline Wire FavoriteEntry(std::uint32_t favoriteType, std::string_view nick, std::string_view group,
                          std::string_view id, std::uint32_t cliType, std::string_view name,
                          std::string_view e164, std::string_view phone, std::string_view email,
                          std::uint32_t blockingFlag)
{
    // The widths add up to 4+256+20+20+4+40+20+20+80+4 = 468.
    Wire w;
    w.U32(favoriteType).Text(nick, 256).Text(group, 20).Text(id, 20).U32(cliType).Text(name, 40);
    w.Text(e164, 20).Text(phone, 20).Text(email, 80).U32(blockingFlag);
    return w;
}

// Decodes hand-written bytes into a message, the way the link hands it over.
template <class Msg> Msg Decode(const Wire& body)
{
    CByteStream stream(body.bytes.data(), body.bytes.size());
    Msg msg;
    // Besides decoding, the message must use up the body: a leftover byte fails the test, which
    // shows a field of the wrong width.
    EXPECT_TRUE(msg.Deserialize(stream));
    EXPECT_EQ(stream.Size(), 0u);
    return msg;
}

// Runs the loop, deferred deletions included (no outer loop runs them in a test).
inline void RunEvents(int ms = 0)
{
    QElapsedTimer t;
    t.start();
    // The body runs before the time check, so RunEvents(0) still makes one full pass.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (t.elapsed() < ms);
}

// The condition is asked once more after the loop, so one that comes true in the last pass counts.
// It is called repeatedly and should have no side effects.
template <class Done> bool RunUntil(Done done, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Flows over a recording link, a real contact panel and recorded boxes. The user is "me" of company
// "C01" with client type 2 (not the default 1, so that a wrong source of the type shows).
class PrFlowsTest : public testing::Test
{
protected:
    // Four different bytes, so a swapped byte order shows in the sent header.
    static constexpr std::uint32_t kFirstSequence = 0x01020304;

    struct Box
    {
        QString caption;
        QString text;
    };

    static void SetUpTestSuite()
    {
        // Static, so the folder and the log in it last for the whole suite. The variables must be
        // set before CreateLogFolder runs.
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        CreateLogFolder();
    }

    void SetUp() override
    {
        // The tests share one log file; its size now marks where this test's lines begin. A
        // missing file counts as 0.
        m_logStart = QFile(LogFilePath()).size();
        m_window = std::make_unique<QWidget>();
        CPrFlows::Host host;
        host.send = [this](const CByteStream& s) {
            // With the link down, the send fails and leaves no trace in m_sent.
            if (!m_linkUp)
                return false;
            m_sent.emplace_back(s.Data(), s.Data() + s.Size());
            return true;
        };
        // Post-increment: the first request carries kFirstSequence itself, the next 0x01020305.
        host.nextSequence = [this] { return m_sequence++; };
        host.myStatus = [] { return 2; };
        host.isAudioOrConfOpen = [this] { return m_audioOpen; };
        m_flows = std::make_unique<CPrFlows>(m_window.get(), std::move(host));
        m_flows->SetBoxHook([this](const QString& caption, const QString& text) {
            m_boxes.push_back({caption, text});
        });
        CClientInfo me;
        me.SetCompanyID("C01");
        me.SetID("me");
        me.m_nCliType = 2;
        me.SetClientName("MyName");
        me.SetNickName("MyNick");
        me.SetPhoneNum("010");
        me.SetEmail("me@x");
        m_flows->SetMyInfo(me);
        m_panel = new CBuddyPanelDlg(0, m_window.get());
        m_flows->SetBuddyPanel(m_panel);
    }

    void TearDown() override
    {
        // The flows hold plain pointers to the window and the panel, so they go first. The last
        // step carries out deletions still queued in the event loop.
        m_flows.reset();
        m_window.reset();
        RunEvents();
    }

    // The log lines written since the test began.
    std::vector<std::string> LogLines() const
    {
        QFile file(LogFilePath());
        std::vector<std::string> lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        file.seek(m_logStart);
        for (const QByteArray& line : file.readAll().split('\n')) {
            // Keeps what follows the 4-character mark "] - ", so time stamps play no part in
            // comparisons. Lines without the mark are skipped, and trimmed also drops a trailing
            // carriage return.
            const int dash = line.indexOf("] - ");
            if (dash >= 0)
                lines.push_back(line.mid(dash + 4).trimmed().toStdString());
        }
        return lines;
    }
    bool Logged(const std::string& line) const
    {
        const auto lines = LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::string LogText() const
    {
        std::string all;
        for (const auto& line : LogLines())
            all += line + "\n";
        return all;
    }

    // The types of the requests sent, in order.
    std::vector<std::uint32_t> SentTypes() const
    {
        std::vector<std::uint32_t> types;
        // Reads the first four bytes as a big-endian word. A message too short for that yields 0
        // rather than being skipped, so positions still match m_sent.
        for (const auto& m : m_sent)
            types.push_back(m.size() >= 4 ? (std::uint32_t(m[0]) << 24 | std::uint32_t(m[1]) << 16 |
                                             std::uint32_t(m[2]) << 8 | m[3])
                                          : 0);
        return types;
    }

    // A favourite already on the panel, offline, in the default group.
    void AddContact(const std::string& id, const std::string& name, int cliType = 1)
    {
        CClientInfo record;
        record.SetID(id);
        record.SetClientName(name);
        record.m_nCliType = cliType;
        record.SetGroupID("0");
        m_panel->AddBuddy(1, record);
    }

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<CPrFlows> m_flows;
    CBuddyPanelDlg* m_panel = nullptr;
    std::vector<std::vector<std::uint8_t>> m_sent;
    std::vector<Box> m_boxes;
    std::uint32_t m_sequence = kFirstSequence;
    bool m_linkUp = true;
    bool m_audioOpen = false;
    qint64 m_logStart = 0;
};
