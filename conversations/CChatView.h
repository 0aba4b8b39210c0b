#pragma once

#include "common/CFontInfo.h"
#include "conversations/CLinkInfo.h"
#include "conversations/CSendFileInfo.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QTextBrowser>
#include <QUrl>

#include <functional>
#include <memory>

class QMenu;

// The text area of the chat windows: the read-only conversation view and the input box. The view
// appends chat lines in the sender's font and notices (an icon, a text, a separator line) whose words
// "수락", "거절" and "취소" can be made clickable; it turns web addresses in chat lines into links and
// hands dropped files to its owner. Every text is inserted as plain text, never parsed as markup.
class CChatView : public QTextBrowser
{
    Q_OBJECT
public:
    static constexpr int kStripWidth = 10;
    static constexpr int kStripBitmap = 324;
    static constexpr int kIconBitmap = 723;
    static constexpr int kIconSize = 12;
    // How many of the last blocks keep their shaped glyphs: more than a view shows, and a bound on
    // what a long conversation holds for them.
    static constexpr int kShapedBlocks = 200;
    // Colours of the notices (0x00BBGGRR).
    static constexpr std::uint32_t kNoticeColor = 0x545454;
    static constexpr std::uint32_t kLinkColor = 0xFF0000;
    // Commands of the context menus.
    enum Command
    {
        kSelectAll = 32857,
        kCut = 32858,
        kCopy = 32859,
        kPaste = 32860,
        kUndo = 32861,
        kClear = 32862,
    };

    explicit CChatView(QWidget* parent = nullptr);

    // readOnly: the conversation view (1) or the input box (0); noStrip: no strip bitmap in the
    // 10-pixel margin at the right.
    void Init(bool readOnly, bool noStrip);

    // Appends " text", a line of 30 '-' and an icon in front. With a kind other than 0 the first
    // "수락", "거절" and "취소" at or after wordsFrom (a character index into text) become clickable;
    // callers pass the length of a name they put in front, so a peer's name cannot hold the words.
    // A link of the same key is replaced.
    void AddNotice(const QString& text, std::uint32_t key, std::uint32_t kind, int icon, int wordsFrom = 0);
    // Appends "name 님의 말씀:" (normal) or "[name 님의 귓속말]:" and " text" in the given font.
    void AddLine(const QString& name, const QString& text, const CFontInfo& font, bool normal);
    void RemoveLink(std::uint32_t key, std::uint32_t kind);
    bool HasLink(std::uint32_t key, std::uint32_t kind) const;
    const CLinkInfo* FindLink(std::uint32_t key) const;

    // Inserts icon index of the notice icons at the caret.
    void InsertIcon(int index);
    // Inserts a picture at the caret; false for a null image.
    bool InsertBitmap(const QImage& image);
    void SetRangeFormat(int start, int end, const CFontInfo& font);

    // The files of a drop that can be opened for reading; folders and unreadable files are left out.
    static QList<CSendFileInfo> CollectDroppedFiles(const QList<QUrl>& urls);
    // Only web and mail addresses are handed to the system.
    static bool IsOpenableUrl(const QUrl& url);
    // Opens a clicked address (QDesktopServices by default; tests hand in a recorder).
    void SetUrlOpener(std::function<bool(const QUrl&)> opener) { m_urlOpener = std::move(opener); }

    // The context menu for the current selection; every action carries its command in data().
    std::unique_ptr<QMenu> CreateContextMenu();
    void OnCommand(int command);

    CFontInfo m_noticeFont;

signals:
    void UMLinkClick(int action, const CLinkInfo& link);
    void UMDropFiles(const QList<CSendFileInfo>& files);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnAnchorClicked(const QUrl& url);
    int EndPosition() const;
    void MergeRange(int start, int end, const QTextCharFormat& format);
    void MakeWordLink(CLinkInfo& link, int word, int start, int length);
    void DropLinkAnchors(const CLinkInfo& link);
    void LinkAddresses(int start, int end);
    // The blocks from position from on keep their shaped glyphs, so a paint does not shape every
    // shown line again; only the last kShapedBlocks keep them.
    void KeepShapes(int from);
    void LoadIcons();

    QHash<std::uint32_t, CLinkInfo> m_links;
    QList<QImage> m_icons;
    QPixmap m_strip;
    bool m_bNoStrip = false;
    bool m_bReadOnly = true;
    std::function<bool(const QUrl&)> m_urlOpener;
};
