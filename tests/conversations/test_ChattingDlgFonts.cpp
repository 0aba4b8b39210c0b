// Opening the chat window (ConfID, presence notices, placement) and the user's font with its settings.
#include "ChattingDlgFixture.h"

#include "common/CRegSettings.h"
#include "conversations/ChatSettings.h"
#include "ui/CHoverButton.h"

#include <QComboBox>
#include <QPointer>

namespace {

// One row for the colour parser. colorRef is compared only when ok is true.
struct ColorCase
{
    const char* text;
    bool ok;
    std::uint32_t colorRef;
    // googletest finds this friend by argument lookup when it prints a parameter. Without it a
    // failing row would be shown as raw bytes, pointer included.
    friend void PrintTo(const ColorCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class ColorTextTable : public ::testing::TestWithParam<ColorCase>
{
};

TEST_P(ColorTextTable, Parses)
{
    std::uint32_t color = 0xDEAD;
    EXPECT_EQ(chatsettings::ParseColorText(GetParam().text, color), GetParam().ok);
    EXPECT_EQ(color, GetParam().ok ? GetParam().colorRef : 0xDEADu);
}

// Exactly three parts are required, in the order red, green, blue, with red in the lowest byte:
// "1#2#3" gives 1 + (2 << 8) + (3 << 16) = 0x030201. A part that is out of range or no number
// counts as 0 without failing the whole, so "-1#7#x" gives 0x000700.
INSTANTIATE_TEST_SUITE_P(ChattingDlg, ColorTextTable,
                         ::testing::Values(ColorCase{"255#0#0", true, 0x0000FF},
                                           ColorCase{"1#2#3", true, 0x030201},
                                           ColorCase{"10#300#20", true, 0x14000A}, // green out of range: 0
                                           ColorCase{"-1#7#x", true, 0x000700}, ColorCase{"1#2", false, 0},
                                           ColorCase{"1#2#3#4", false, 0}, ColorCase{"", false, 0}));

struct RectCase
{
    const char* text;
    bool ok;
    QRect rect;
    friend void PrintTo(const RectCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class RectTextTable : public ::testing::TestWithParam<RectCase>
{
};

TEST_P(RectTextTable, Parses)
{
    QRect rect(1, 2, 3, 4);
    EXPECT_EQ(chatsettings::ParseRectText(GetParam().text, rect), GetParam().ok);
    EXPECT_EQ(rect, GetParam().ok ? GetParam().rect : QRect(1, 2, 3, 4));
}

// The text holds left, top, right and bottom, with right and bottom exclusive: "10#20#310#420"
// becomes width 310 - 10 = 300 and height 420 - 20 = 400. A negative left edge is accepted, and
// '#' is the one separator that works.
INSTANTIATE_TEST_SUITE_P(ChattingDlg, RectTextTable,
                         ::testing::Values(RectCase{"10#20#310#420", true, QRect(10, 20, 300, 400)},
                                           RectCase{"-5#0#395#300", true, QRect(-5, 0, 400, 300)},
                                           RectCase{"10#20#310", false, {}},
                                           RectCase{"10,20,310,420", false, {}}));

TEST_F(ChattingDlgTest, NewWindowGetsItsOwnConfIDAndInvitedOneKeepsTheInviters)
{
    OpenWith("kim01");
    EXPECT_NE(dlg->GetConfID(), 0u);
    EXPECT_EQ(dlg->PeerInfo().m_uiConfID, dlg->GetConfID());
    // A window opened by the user stands for an invitation of type 1, and its peer record must
    // carry the same ConfID as the window itself.
    EXPECT_EQ(dlg->PeerInfo().m_nInviteType, 1);
    EXPECT_EQ(dlg->MyInfo().GetID(), "me01");
    EXPECT_EQ(dlg->MyInfo().m_nAudioPort, 21000);
    EXPECT_EQ(dlg->MyInfo().m_nVideoPort, 22000);
    EXPECT_EQ(dlg->MyInfo().m_nTextPort, 20000);
    EXPECT_EQ(dlg->MyInfo().m_nFtPort, 24000);
    EXPECT_EQ(dlg->MyInfo().m_nEbsPort, 26000);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isMinimized());
    EXPECT_FALSE(dlg->IsFlashing());

    // The inviter's ConfID has to be kept, or the two sides would speak of different
    // conversations. The invite type and SSRC in the record must survive the opening as well.
    CClientInfo inviter = Contact("lee02");
    inviter.m_uiConfID = 31337;
    inviter.m_nInviteType = 2;
    inviter.m_uiImSSRC = 55;
    Open(inviter, 1, CChattingDlg::kSFIM);
    EXPECT_EQ(dlg->GetConfID(), 31337u);
    EXPECT_EQ(dlg->PeerInfo().m_nInviteType, 2);
    EXPECT_EQ(dlg->PeerInfo().m_uiImSSRC, 55u);
    // Opened with 1 as the second argument, the window comes up minimised and flashing. The one
    // the user opened above is shown normally and does not flash.
    EXPECT_TRUE(dlg->isMinimized());
    EXPECT_TRUE(dlg->IsFlashing());
}

// One row for the opening of a window. In the rows below, status 1 stands for offline, 2 for
// online and 3 for away, and blocking flag 2 for a blocked conversation.
struct OpeningCase
{
    const char* name;
    int peerStatus;
    int peerBlocking;
    int myStatus;
    const char* notice; // nullptr: none
    bool inputEnabled;
    friend void PrintTo(const OpeningCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
};

// WithParamInterface adds the parameter to the existing fixture, so the rows can use the host and
// the window helpers.
class OpeningTable : public ChattingDlgTest, public ::testing::WithParamInterface<OpeningCase>
{
};

TEST_P(OpeningTable, PresenceNoticeAndInputBox)
{
    const OpeningCase& c = GetParam();
    host.me.m_nStatus = c.myStatus;
    CClientInfo peer = Contact("kim01");
    peer.m_nStatus = c.peerStatus;
    peer.m_nBlockingFlag = c.peerBlocking;
    Open(peer, 0, CChattingDlg::kSFAudio); // asks for a voice chat at once
    if (c.notice) {
        EXPECT_TRUE(ViewHas(c.notice)) << ViewText().toStdString();
    } else {
        EXPECT_TRUE(ViewText().isEmpty());
    }
    EXPECT_EQ(dlg->InputBox()->isEnabled(), c.inputEnabled);
    // No medium is started, whatever the presence.
    EXPECT_TRUE(host.invites.empty());
    // Without the main window's media side the media buttons stay disabled.
    EXPECT_FALSE(dlg->Button(CChattingDlg::kVoice)->isEnabled());
    EXPECT_FALSE(dlg->Button(CChattingDlg::kFile)->isEnabled());
    EXPECT_FALSE(dlg->Button(CChattingDlg::kEBS)->isEnabled());
    EXPECT_FALSE(dlg->Button(CChattingDlg::kVideo)->isEnabled());
    EXPECT_TRUE(dlg->Button(CChattingDlg::kInviteMore)->isEnabled());
}

// Away only warns and leaves the input box usable, while offline or blocked disables it. When the
// user is offline, the notice names the user and not the peer. The last argument turns the row's
// name into the test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    ChattingDlg, OpeningTable,
    ::testing::Values(OpeningCase{"Online", 2, 0, 2, nullptr, true},
                      OpeningCase{"Away", 3, 0, 2,
                                  "김철수님은 [자리 비움] 상태이므로 응답하지 않을 수도 있습니다.", true},
                      OpeningCase{"PeerOffline", 1, 0, 2,
                                  "김철수님은 [오프라인] 상태이므로 메세지를 전달할 수 없습니다.", false},
                      OpeningCase{"PeerBlocked", 2, 2, 2,
                                  "김철수님은 [대화차단] 상태이므로 메세지를 전달할 수 없습니다.", false},
                      OpeningCase{"UserOffline", 2, 0, 1,
                                  "나님은 [오프라인] 상태이므로 메세지를 전달할 수 없습니다.", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChattingDlgTest, DefaultFontShowsTheFirstFaceButKeepsItsOwn)
{
    OpenWith("kim01");
    // This face is not among the four in the list, so the combo box shows its first entry while
    // the font itself keeps its own face. The list and the font may differ until the user chooses.
    EXPECT_EQ(dlg->GetFontInfo(), CFontInfo()); // "굴림", 9, no effect, black
    EXPECT_EQ(dlg->FaceCombo()->count(), 4);
    EXPECT_EQ(dlg->FaceCombo()->currentText(), QString::fromUtf8("굴림체"));
    EXPECT_EQ(dlg->SizeCombo()->currentText(), "9");
    EXPECT_EQ(dlg->SizeCombo()->itemText(5), "14");

    // Lines keep "굴림" until the user picks a face.
    Say("글꼴");
    // The text typed above is held back until kim01 has joined. The acknowledgement releases it,
    // and the font sent along can then be read from the host's record.
    dlg->SetHandleImAck(1, 1, "kim01");
    ASSERT_EQ(host.instants.size(), 1u);
    EXPECT_EQ(cp949::ToUtf8(host.instants[0].font.GetFaceName()), "굴림");

    dlg->FaceCombo()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the test emits it by hand to reach the dialog's handler.
    emit dlg->FaceCombo()->activated(1);
    dlg->SizeCombo()->setCurrentIndex(3);
    emit dlg->SizeCombo()->activated(3);
    EXPECT_EQ(cp949::ToUtf8(dlg->GetFontInfo().GetFaceName()), "바탕체");
    // The size list starts at 9 and index 3 gives 12, just as index 5 gives 14 above.
    EXPECT_EQ(dlg->GetFontInfo().m_nSize, 12);
    EXPECT_EQ(dlg->InputBox()->currentCharFormat().fontPointSize(), 12);
}

TEST_F(ChattingDlgTest, TogglesAndColourChangeTheEffectsWord)
{
    OpenWith("kim01");
    dlg->OnToggle(CChattingDlg::kBold);
    dlg->OnToggle(CChattingDlg::kUnderline);
    // Bold is bit 1 and underline is bit 4, added to the base flags. The second bold toggle clears
    // its own bit and leaves base | 4, so underline has to survive it.
    EXPECT_EQ(dlg->GetFontInfo().m_dwEffects, CFontInfo::kEffectsBase | 1u | 4u);
    EXPECT_TRUE(dlg->Button(CChattingDlg::kBold)->isChecked());
    dlg->OnToggle(CChattingDlg::kBold);
    EXPECT_EQ(dlg->GetFontInfo().m_dwEffects, CFontInfo::kEffectsBase | 4u);
    EXPECT_FALSE(dlg->Button(CChattingDlg::kBold)->isChecked());
    EXPECT_TRUE(dlg->InputBox()->currentCharFormat().fontUnderline());

    // The lowest byte is red, so 0x00FF8000 reads as blue FF, green 80 and red 00, and the QColor
    // below lists the same bytes in reverse order.
    dlg->OnColorSelected(0x00FF8000);
    EXPECT_EQ(dlg->GetFontInfo().m_crColor, 0x00FF8000u);
    EXPECT_EQ(dlg->InputBox()->currentCharFormat().foreground().color(), QColor(0x00, 0x80, 0xFF));
}

// The fields up to effects are what is stored before the window opens, and the rest is what must
// come out. comboFace is separate because the list may show another face than the font has.
struct StoredFontCase
{
    const char* name;
    const char* face; // nullptr: not stored
    int size;         // 0: not stored
    const char* color;
    std::uint32_t effects; // 0: not stored
    const char* expectFace;
    int expectSize;
    std::uint32_t expectColor;
    std::uint32_t expectEffects;
    const char* comboFace;
    friend void PrintTo(const StoredFontCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
};

class StoredFontTable : public ChattingDlgTest, public ::testing::WithParamInterface<StoredFontCase>
{
};

TEST_P(StoredFontTable, IsApplied)
{
    const StoredFontCase& c = GetParam();
    // The settings are written before OpenWith because the window takes its font from them while
    // it opens. Values marked as not stored are skipped, so the row runs on the default for them.
    const CRegSettings settings;
    if (c.face) {
        settings.WriteString(reg::kFontInfo, "IM_FontName", c.face);
    }
    if (c.size) {
        settings.WriteDword(reg::kFontInfo, "IM_FontSize", static_cast<std::uint32_t>(c.size));
    }
    if (c.color) {
        settings.WriteString(reg::kFontInfo, "IM_FontColor", c.color);
    }
    if (c.effects) {
        settings.WriteDword(reg::kFontInfo, "IM_FontType", c.effects);
    }
    OpenWith("kim01");
    EXPECT_EQ(cp949::ToUtf8(dlg->GetFontInfo().GetFaceName()), c.expectFace);
    EXPECT_EQ(dlg->GetFontInfo().m_nSize, c.expectSize);
    EXPECT_EQ(dlg->GetFontInfo().m_crColor, c.expectColor);
    EXPECT_EQ(dlg->GetFontInfo().m_dwEffects, c.expectEffects);
    EXPECT_EQ(dlg->FaceCombo()->currentText(), QString::fromUtf8(c.comboFace));
    EXPECT_EQ(dlg->SizeCombo()->currentText().toInt(), c.expectSize);
    EXPECT_EQ(dlg->ColorButton() != nullptr, true);
}

constexpr std::uint32_t kBase = CFontInfo::kEffectsBase;
// A size outside the list, such as 40, falls back to 9, and a colour with two parts leaves black.
// Stored effects are merged with the base flags: 2 alone becomes base | 2, and base | 5 keeps bold
// (1) and underline (4).
INSTANTIATE_TEST_SUITE_P(
    ChattingDlg, StoredFontTable,
    ::testing::Values(
        StoredFontCase{"Nothing", nullptr, 0, nullptr, 0, "굴림", 9, 0, kBase, "굴림체"},
        StoredFontCase{"ListedFace", "궁서체", 13, "1#2#3", 0, "궁서체", 13, 0x030201, kBase, "궁서체"},
        StoredFontCase{"UnlistedFace", "굴림", 9, nullptr, 0, "굴림", 9, 0, kBase, "굴림체"},
        StoredFontCase{"GreenOutOfRange", nullptr, 0, "10#300#20", 0, "굴림", 9, 0x14000A, kBase, "굴림체"},
        StoredFontCase{"BadColour", nullptr, 0, "10#20", 0, "굴림", 9, 0, kBase, "굴림체"},
        StoredFontCase{"SizeOutOfList", nullptr, 40, nullptr, 0, "굴림", 9, 0, kBase, "굴림체"},
        StoredFontCase{"BoldAndUnderline", nullptr, 0, nullptr, kBase | 5, "굴림", 9, 0, kBase | 5, "굴림체"},
        StoredFontCase{"OnlyTheEffectBitsCount", nullptr, 0, nullptr, 2, "굴림", 9, 0, kBase | 2, "굴림체"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChattingDlgTest, FontAndPlaceSurviveTheWindow)
{
    const CRegSettings settings;
    settings.WriteString(reg::kOptions, "IMMsgRect", "40#50#540#550");
    OpenWith("kim01");
    // The stored right and bottom edges are exclusive: 540 - 40 and 550 - 50 give the size of 500
    // by 500.
    EXPECT_EQ(dlg->geometry(), QRect(40, 50, 500, 500));
    dlg->FaceCombo()->setCurrentIndex(2);
    emit dlg->FaceCombo()->activated(2);
    dlg->SizeCombo()->setCurrentIndex(5);
    emit dlg->SizeCombo()->activated(5);
    dlg->OnToggle(CChattingDlg::kItalic);
    dlg->OnColorSelected(0x123456);
    dlg->setGeometry(60, 70, 400, 420);
    const CFontInfo chosen = dlg->GetFontInfo();

    // Destroy arranges the deletion of the window itself, so the owning pointer has to let go
    // first or the window would be freed twice. The QPointer turns null once the object is gone.
    QPointer<CChattingDlg> window = dlg.release();
    window->Destroy();
    RunDeferredDeletes();
    ASSERT_FALSE(window);

    QString text;
    std::uint32_t number = 0;
    ASSERT_TRUE(settings.ReadString(reg::kFontInfo, "IM_FontName", text));
    EXPECT_EQ(text, QString::fromUtf8("궁서체"));
    ASSERT_TRUE(settings.ReadDword(reg::kFontInfo, "IM_FontSize", number));
    EXPECT_EQ(number, 14u);
    ASSERT_TRUE(settings.ReadDword(reg::kFontInfo, "IM_FontType", number));
    EXPECT_EQ(number, kBase | 2u);
    ASSERT_TRUE(settings.ReadString(reg::kFontInfo, "IM_FontColor", text));
    // 0x123456 is stored as decimal red, green and blue, starting from the low byte: 0x56 = 86,
    // 0x34 = 52, 0x12 = 18.
    EXPECT_EQ(text, "86#52#18");
    ASSERT_TRUE(settings.ReadString(reg::kOptions, "IMMsgRect", text));
    // Written back as edges and not as a size: 60 + 400 = 460 and 70 + 420 = 490.
    EXPECT_EQ(text, "60#70#460#490");

    // The second window belongs to another peer, which shows that font and place are kept for the
    // user and not per conversation.
    OpenWith("lee02");
    EXPECT_EQ(dlg->GetFontInfo(), chosen);
    EXPECT_EQ(dlg->geometry(), QRect(60, 70, 400, 420));
}

TEST_F(ChattingDlgTest, MinimisedWindowKeepsTheSavedPlace)
{
    const CRegSettings settings;
    settings.WriteString(reg::kOptions, "IMMsgRect", "40#50#540#550");
    CClientInfo inviter = Contact("kim01");
    // Opened with 1, the window is minimised from the start and has had no place of its own that
    // would be worth saving.
    Open(inviter, 1);
    ASSERT_TRUE(dlg->isMinimized());
    dlg.reset(); // freed without Destroy: still saves, but not a minimised rectangle
    QString text;
    ASSERT_TRUE(settings.ReadString(reg::kOptions, "IMMsgRect", text));
    EXPECT_EQ(text, "40#50#540#550");
}

TEST_F(ChattingDlgTest, LayoutKeepsThePanelAndStripInPlace)
{
    OpenWith("kim01");
    dlg->resize(500, 400);
    EXPECT_EQ(dlg->minimumSize(), QSize(220, 280));
    // The panel is 152 wide and sticks to the right edge, so it begins at 500 - 152 = 348. The
    // left column runs from 2 to 348 and stacks without gaps: view 48 + 271 = 319, strip 319 + 35
    // = 354, input box 354 + 46 = 400.
    EXPECT_EQ(dlg->PanelRect(), QRect(348, 0, 152, 400));
    EXPECT_EQ(dlg->Button(CChattingDlg::kVoice)->geometry(), QRect(353, 2, 144, 22));
    EXPECT_EQ(dlg->Button(CChattingDlg::kInviteMore)->geometry(), QRect(353, 24, 144, 22));
    EXPECT_EQ(dlg->Button(CChattingDlg::kClose)->geometry(), QRect(353, 90, 144, 22));
    EXPECT_EQ(dlg->ChatView()->geometry(), QRect(2, 48, 346, 271));
    EXPECT_EQ(dlg->StripRect(), QRect(2, 319, 346, 35));
    EXPECT_EQ(dlg->InputBox()->geometry(), QRect(2, 354, 266, 46));
    // QRect::right is the last pixel inside the rectangle, hence the final - 1: the button ends 10
    // pixels before the end of the left column.
    EXPECT_EQ(dlg->Button(CChattingDlg::kSend)->geometry().right(), 2 + 346 - 10 - 1);
    EXPECT_EQ(dlg->FaceCombo()->toolTip(), QString::fromUtf8("글꼴 선택"));
}

} // namespace
