/*
 * Puts an IM window on top of FakeChattingHost and gives the tests short helpers for typing,
 * sending and reading results. A test first calls Open or OpenWith; the helpers that read the
 * view, the input box or the party lists dereference the window and need that call before them.
 * What the window asks of its host ends up in the host's records, while texts cross between UTF-8
 * literals and CP949 on the way.
 */
#pragma once

#include "FakeChattingHost.h"

#include "common/Cp949.h"
#include "common/WriteLog.h"
#include "conversations/CChatView.h"
#include "conversations/CChattingDlg.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

// One IM window over a recording host, with settings and the protocol log in temporary folders.
// The own user is me01 ("나"); contacts kim01 ("김철수"), lee02 ("이영희") and park03 ("박민수").
class ChattingDlgTest : public ::testing::Test
{
protected:
    ChattingDlgTest()
    {
        // Members are constructed before this body runs, so the data folder already points at the
        // temporary directory and the log folder is created there.
        CreateLogFolder();
        host.me.SetID("me01");
        host.me.SetNickName(cp949::FromUtf8("나"));
        host.me.m_nFavoriteType = CClientInfo::kShowNickName;
        host.me.m_nStatus = 2;
        host.AddContact("kim01", cp949::FromUtf8("김철수"));
        host.AddContact("lee02", cp949::FromUtf8("이영희"));
        host.AddContact("park03", cp949::FromUtf8("박민수"));
    }

    static CClientInfo Peer(const std::string& id, int status = 2, int blocking = 0)
    {
        CClientInfo p;
        p.SetID(id);
        p.m_nStatus = status;
        p.m_nBlockingFlag = blocking;
        return p;
    }
    // The peer record the main window hands in: the contact's own record when there is one.
    CClientInfo Contact(const std::string& id)
    {
        // For an unknown ID the lookup leaves this record alone, so the peer then has just its ID,
        // status 2 and no nickname.
        CClientInfo c = Peer(id);
        host.GetUserInfo(id, c);
        return c;
    }

    // The invited value goes into both the open info and the peer record, which keeps the two
    // consistent. The returned reference is valid until the next Open, which replaces the window.
    CChattingDlg& Open(CClientInfo peer, std::uint32_t invited = 0,
                       std::uint32_t sessionFlag = CChattingDlg::kSFIM)
    {
        CChatOpenInfo open;
        open.m_szLocalID = "me01";
        open.m_bInvited = invited;
        open.m_uiSessionFlag = sessionFlag;
        peer.m_bImInvited = static_cast<std::int32_t>(invited);
        dlg = std::make_unique<CChattingDlg>(host, peer, open);
        dlg->OnInitDialog();
        return *dlg;
    }
    CChattingDlg& OpenWith(const std::string& id) { return Open(Contact(id)); }

    QString ViewText() const { return dlg->ChatView()->toPlainText(); }
    bool ViewHas(const char* utf8) const { return ViewText().contains(QString::fromUtf8(utf8)); }
    void Type(const char* utf8) { dlg->InputBox()->setPlainText(QString::fromUtf8(utf8)); }
    void Say(const char* utf8)
    {
        Type(utf8);
        dlg->SendText();
    }
    static std::string K(const char* utf8) { return cp949::FromUtf8(utf8); }
    std::vector<std::string> ConnectedIDs() const { return IDs(dlg->ConnectedList()); }
    std::vector<std::string> InvitedIDs() const { return IDs(dlg->InviteList()); }
    static std::vector<std::string> IDs(const CPartyList& list)
    {
        std::vector<std::string> ids;
        // GetNext returns the current entry and advances the position, which becomes null after
        // the last one; an empty list gives an empty result.
        for (auto pos = list.GetHeadPosition(); pos;) {
            ids.push_back(list.GetNext(pos)->GetID());
        }
        return ids;
    }
    QString LogText() const
    {
        QFile file(folders.DataPath() + "/NimbraTec/NimbraMessengerLog/NimbraMessengerLog.txt");
        // A log that does not exist yet reads as an empty string, the same as an empty log.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    std::vector<std::string> InstantTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& i : host.instants) {
            texts.push_back(cp949::ToUtf8(i.text));
        }
        return texts;
    }
    // No event loop runs in these tests, so objects released with deleteLater stay alive until
    // this is called.
    static void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Destruction runs in reverse: the window goes first, while its host still exists, and the
    // folders go last, so late settings or log writes still land in the temporary directories.
    TempUserFolders folders;
    FakeChattingHost host;
    std::unique_ptr<CChattingDlg> dlg;
};
