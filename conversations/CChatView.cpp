#include "conversations/CChatView.h"

#include "conversations/FontFormat.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextOption>

#ifdef TALVORA_HAVE_RESOURCES
#include "resources/TalvoraResources.h"
#endif

#include <algorithm>
#include <limits>

namespace {

const QString kLinkScheme = QStringLiteral("talvora-link");
// The place in this list is the action number that goes into the href, indexes CLinkInfo::words
// and is emitted by UMLinkClick, so the order must stay: a click on the second word reports 1.
const char* const kWords[] = {"수락", "거절", "취소"};
constexpr int kSeparatorLength = 30;

QImage LoadBitmap(int id)
{
#ifdef TALVORA_HAVE_RESOURCES
    if (TalvoraResources::HasBitmap(id)) {
        return QImage(TalvoraResources::BitmapPath(id));
    }
#else
    Q_UNUSED(id);
#endif
    return {};
}

// Small round marks in a few colours, for builds without the notice icon strip.
QList<QImage> PlaceholderIcons()
{
    static const QColor colors[] = {QColor(0, 120, 215), QColor(0, 160, 70), QColor(220, 60, 40),
                                    QColor(230, 160, 0)};
    QList<QImage> icons;
    for (int i = 0; i < 12; ++i) {
        QImage image(CChatView::kIconSize, CChatView::kIconSize, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colors[i % 4]);
        p.setPen(Qt::NoPen);
        p.drawEllipse(1, 1, 10, 10);
        icons.append(image);
    }
    return icons;
}

} // namespace

CChatView::CChatView(QWidget* parent)
    : QTextBrowser(parent), m_urlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    m_noticeFont.m_nSize = 9;
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    setViewportMargins(0, 0, kStripWidth, 0);
    // The scroll bar covers every pixel of its own; marked so, its repaint for each new line does
    // not repaint what lies beneath it (the IM window's header overlaps the view's top edge).
    verticalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The peers' code page carries no right-to-left script: the layout need not scan every line
    // for its direction.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);
    connect(this, &QTextBrowser::anchorClicked, this, &CChatView::OnAnchorClicked);
}

void CChatView::Init(bool readOnly, bool noStrip)
{
    m_bReadOnly = readOnly;
    m_bNoStrip = noStrip;
    m_noticeFont.m_crColor = kNoticeColor;
    m_noticeFont.m_dwEffects = CFontInfo::kEffectsBase | CFontInfo::kBold;
    m_noticeFont.m_nSize = 9;
    LoadIcons();
    if (!noStrip) {
        m_strip = QPixmap::fromImage(LoadBitmap(kStripBitmap));
    }
    setReadOnly(readOnly);
    setUndoRedoEnabled(!readOnly);
    if (!readOnly) {
        setTextInteractionFlags(Qt::TextEditorInteraction);
    }
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

// Cuts the strip into square cells from left to right; a remainder narrower than a cell is
// dropped. The cell number is the icon index that AddNotice takes.
void CChatView::LoadIcons()
{
    m_icons.clear();
    const QImage strip = LoadBitmap(kIconBitmap);
    if (strip.isNull()) {
        m_icons = PlaceholderIcons();
        return;
    }
    const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x + kIconSize <= argb.width(); x += kIconSize) {
        QImage cell = argb.copy(x, 0, kIconSize, kIconSize);
        for (int y = 0; y < cell.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
            for (int i = 0; i < cell.width(); ++i) {
                if ((line[i] & 0xFFFFFF) == 0xFFFFFF) {
                    line[i] = 0; // white is transparent
                }
            }
        }
        m_icons.append(cell);
    }
}

// The document counts its closing paragraph separator as a character, so an empty one has 1
// character and its end position is 0.
int CChatView::EndPosition() const
{
    return document()->characterCount() - 1;
}

// Works through its own cursor, leaving the user's selection alone. Merging changes only the
// properties set in format; the rest of the range's look stays.
void CChatView::MergeRange(int start, int end, const QTextCharFormat& format)
{
    QTextCursor c(document());
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.mergeCharFormat(format);
}

void CChatView::InsertIcon(int index)
{
    if (index < 0 || index >= m_icons.size()) {
        return;
    }
    const QString name = QStringLiteral("talvora-icon:%1").arg(index);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), m_icons[index]);
    QTextImageFormat image;
    image.setName(name);
    textCursor().insertImage(image);
}

bool CChatView::InsertBitmap(const QImage& image)
{
    if (image.isNull()) {
        return false;
    }
    // Counts up across all views, giving each picture its own resource name; a repeated name
    // within a document would replace the earlier image.
    static int s_nextPicture = 0;
    const QString name = QStringLiteral("talvora-picture:%1").arg(++s_nextPicture);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    textCursor().insertImage(format);
    return true;
}

void CChatView::SetRangeFormat(int start, int end, const CFontInfo& font)
{
    MergeRange(start, end, fontformat::ToCharFormat(font));
    moveCursor(QTextCursor::End);
}

// The href holds key, notice start and word number: key 7, start 120 and word 1 give
// "talvora-link:7/120/1". OnAnchorClicked splits it again, and the start tells this notice from a
// later one with the same key.
void CChatView::MakeWordLink(CLinkInfo& link, int word, int start, int length)
{
    QTextCharFormat format = fontformat::ToCharFormat(m_noticeFont);
    format.setForeground(fontformat::ToColor(kLinkColor));
    format.setFontWeight(QFont::Bold);
    format.setFontUnderline(true);
    format.setAnchor(true);
    format.setAnchorHref(
        QStringLiteral("%1:%2/%3/%4").arg(kLinkScheme).arg(link.key).arg(link.start).arg(word));
    MergeRange(start, start + length, format);
    link.words[word] = {start, start + length, true};
}

// Ends the clicks only; colour and underline stay. The anchor has to be set to false explicitly,
// since a merge leaves properties it does not carry unchanged.
void CChatView::DropLinkAnchors(const CLinkInfo& link)
{
    QTextCharFormat plain;
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    for (const CLinkWordInfo& word : link.words) {
        if (word.present) {
            MergeRange(word.start, word.end, plain);
        }
    }
}

void CChatView::AddNotice(const QString& text, std::uint32_t key, std::uint32_t kind, int icon, int wordsFrom)
{
    const QString body = ' ' + text + '\n' + QString(kSeparatorLength, '-') + '\n';
    const int start = EndPosition();
    moveCursor(QTextCursor::End);
    InsertIcon(icon);
    const int bodyStart = EndPosition(); // the icon is one character
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    c.insertText(body, fontformat::ToCharFormat(m_noticeFont));

    if (kind != 0) {
        CLinkInfo link{key, kind, start, EndPosition(), {}};
        bool any = false;
        // Words are looked for in the notice's own text only, never in the separator line.
        const int searchEnd = 1 + static_cast<int>(text.size());
        for (int word = 0; word < 3; ++word) {
            const QString w = QString::fromUtf8(kWords[word]);
            const qsizetype at = body.indexOf(w, 1 + std::clamp<qsizetype>(wordsFrom, 0, text.size()));
            if (at >= 0 && at + w.size() <= searchEnd) {
                MakeWordLink(link, word, bodyStart + static_cast<int>(at), static_cast<int>(w.size()));
                any = true;
            }
        }
        if (any) {
            if (const auto old = m_links.constFind(key); old != m_links.constEnd()) {
                DropLinkAnchors(*old);
            }
            m_links.insert(key, link);
        }
    }
    KeepShapes(start);
    moveCursor(QTextCursor::End);
}

void CChatView::AddLine(const QString& name, const QString& text, const CFontInfo& font, bool normal)
{
    const QString prefix =
        normal ? name + QStringLiteral(" 님의 말씀:\n") : '[' + name + QStringLiteral(" 님의 귓속말]:\n");
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace('\r', '\n');
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    const int start = c.position();
    // One edit block: the document lays the new line out once, not once per insert and link.
    c.beginEditBlock();
    // The name line is in the view's own format: the format at the end of the view would be the
    // previous sender's font and colour, so one coloured bold text would make every later name
    // line coloured bold.
    QTextCharFormat nameFormat;
    nameFormat.setFont(document()->defaultFont());
    nameFormat.setForeground(palette().text());
    c.insertText(prefix, nameFormat);
    const int textStart = EndPosition();
    c.insertText(' ' + body + '\n', fontformat::ToCharFormat(font));
    LinkAddresses(textStart, EndPosition());
    KeepShapes(start);
    c.endEditBlock();
    moveCursor(QTextCursor::End);
}

void CChatView::KeepShapes(int from)
{
    for (QTextBlock b = document()->findBlock(from); b.isValid(); b = b.next()) {
        b.layout()->setCacheEnabled(true);
    }
    QTextBlock older = document()->lastBlock();
    for (int i = 0; i < kShapedBlocks && older.isValid(); ++i) {
        older = older.previous();
    }
    for (; older.isValid() && older.layout()->cacheEnabled(); older = older.previous()) {
        older.layout()->setCacheEnabled(false);
    }
}

// Offsets in the selected text equal distances in the document, since a paragraph break is one
// character there too (U+2029, which ends a match): with start 50, a match at 12 begins at 62.
void CChatView::LinkAddresses(int start, int end)
{
    static const QRegularExpression address(QStringLiteral(R"((?:https?://|mailto:|www\.)[^\s<>"\x{2029}]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QTextCursor c(document());
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    const QString text = c.selectedText();
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString url = m.captured();
        // Punctuation after an address belongs to the sentence around it; a closing bracket and a
        // full stop both go, one per turn.
        while (!url.isEmpty() && QStringLiteral(".,;:!?)'").contains(url.back())) {
            url.chop(1);
        }
        const QUrl target(url.startsWith(QStringLiteral("www."), Qt::CaseInsensitive) ? "http://" + url
                                                                                      : url);
        if (!IsOpenableUrl(target)) {
            continue;
        }
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorHref(QString::fromUtf8(target.toEncoded()));
        format.setFontUnderline(true);
        format.setForeground(QColor(0, 0, 255));
        const int at = start + static_cast<int>(m.capturedStart());
        MergeRange(at, at + static_cast<int>(url.size()), format);
    }
}

// Does nothing unless key and kind both match, so a notice of another kind under the same key
// keeps its link. The text stays; its anchors go, and the notice font is merged back from behind
// the icon.
void CChatView::RemoveLink(std::uint32_t key, std::uint32_t kind)
{
    const auto it = m_links.find(key);
    if (it == m_links.end() || it->kind != kind) {
        return;
    }
    DropLinkAnchors(*it);
    MergeRange(it->start + 1, it->end, fontformat::ToCharFormat(m_noticeFont));
    m_links.erase(it);
}

bool CChatView::HasLink(std::uint32_t key, std::uint32_t kind) const
{
    const auto it = m_links.constFind(key);
    return it != m_links.constEnd() && it->kind == kind;
}

// The pointer leads into m_links; do not keep it across a call that adds or removes links.
const CLinkInfo* CChatView::FindLink(std::uint32_t key) const
{
    const auto it = m_links.constFind(key);
    return it == m_links.constEnd() ? nullptr : &*it;
}

// Lets through http and https with a host, and mailto with a path, because a mail address has no
// host part. Other schemes, such as file, are refused.
bool CChatView::IsOpenableUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()) {
        return false;
    }
    if (scheme == QStringLiteral("mailto")) {
        return !url.path().isEmpty();
    }
    return (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) && !url.host().isEmpty();
}

void CChatView::OnAnchorClicked(const QUrl& url)
{
    if (url.scheme() != kLinkScheme) {
        if (IsOpenableUrl(url) && m_urlOpener) {
            m_urlOpener(url);
        }
        return;
    }
    const QStringList parts = url.path().split('/');
    if (parts.size() != 3) {
        return;
    }
    const auto it = m_links.constFind(parts[0].toUInt());
    const int action = parts[2].toInt();
    // A notice whose link was replaced by a newer one of the same key no longer reacts.
    if (it == m_links.constEnd() || it->start != parts[1].toInt() || action < 0 || action > 2 ||
        !it->words[action].present) {
        return;
    }
    const CLinkInfo link = *it; // the receiver may remove the link
    emit UMLinkClick(action, link);
}

// Keeps regular local files that can be opened for reading and leaves out the others without a
// message. The trial open ends when file goes out of scope.
QList<CSendFileInfo> CChatView::CollectDroppedFiles(const QList<QUrl>& urls)
{
    QList<CSendFileInfo> files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QFileInfo info(url.toLocalFile());
        QFile file(info.absoluteFilePath());
        if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
            continue;
        }
        CSendFileInfo entry;
        entry.m_strFileName = info.fileName();
        entry.m_strFullPath = info.absoluteFilePath();
        // The size field has 32 bits, so a larger size is capped and does not wrap: 5368709120
        // bytes are recorded as 4294967295.
        entry.m_dwSize = static_cast<std::uint32_t>(
            std::min<qint64>(info.size(), std::numeric_limits<std::uint32_t>::max()));
        files.append(entry);
    }
    return files;
}

void CChatView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    QTextBrowser::dragEnterEvent(event);
}

void CChatView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    QTextBrowser::dragMoveEvent(event);
}

void CChatView::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls()) {
        QTextBrowser::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    const QList<CSendFileInfo> files = CollectDroppedFiles(event->mimeData()->urls());
    // One usable file is enough for the signal; the warning appears only when none is left.
    if (!files.isEmpty()) {
        emit UMDropFiles(files);
        return;
    }
    auto* box =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("파일전송"),
                        QStringLiteral("선택된 파일에서 에러가 발생하였습니다."), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

std::unique_ptr<QMenu> CChatView::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    const bool selected = textCursor().hasSelection();
    const auto add = [&](const char* text, int command, bool enabled) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setData(command);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    };
    if (m_bReadOnly) {
        add("모두 선택 (&A)", kSelectAll, !selected);
        add("복사 하기 (&C)", kCopy, selected);
    } else {
        add("실행 취소 (&Z)", kUndo, true);
        add("복사 하기 (&C)", kCopy, selected);
        add("잘라 내기 (&X)", kCut, selected);
        add("붙여 넣기 (&P)", kPaste, canPaste());
        add("삭제 하기 (&D)", kClear, selected);
        add("모두 선택 (&A)", kSelectAll, true);
    }
    return menu;
}

void CChatView::OnCommand(int command)
{
    switch (command) {
    case kSelectAll:
        selectAll();
        break;
    case kCut:
        cut();
        break;
    case kCopy:
        copy();
        break;
    case kPaste:
        paste();
        break;
    case kUndo:
        undo();
        break;
    case kClear:
        textCursor().removeSelectedText();
        break;
    default:
        break;
    }
}

void CChatView::contextMenuEvent(QContextMenuEvent* event)
{
    // exec() waits until the menu closes, so the menu outlives the command it triggers.
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    menu->exec(event->globalPos());
}

bool CChatView::event(QEvent* event)
{
    const bool handled = QTextBrowser::event(event);
    if (event->type() == QEvent::Paint && !m_bNoStrip && !m_strip.isNull()) {
        // right() is the last column inside the viewport: at x 1 with width 300 it gives 300, so
        // the strip starts at 301, in the margin set by the constructor. The pixmap is stretched
        // to the height between the frames.
        const QRect view = viewport()->geometry();
        QPainter p(this);
        p.drawPixmap(QRect(view.right() + 1, frameWidth(), kStripWidth, height() - 2 * frameWidth()),
                     m_strip);
    }
    return handled;
}
