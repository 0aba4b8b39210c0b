/*
 * Shows the nodes of a CTreeListModel, which own the collapsed flag; model signals carry that flag
 * into the view's expansion state. A left press toggles a node and may grow into a drag run by the
 * mouse handlers, with a timer that scrolls at the edges and opens closed nodes. A drop copies the
 * subtree under its target and then deletes the source. Rows that must be found again after the
 * model may have changed are held as persistent indexes and turned back into nodes when used.
 */
#include "contacts/CTreeListCtrl.h"

#include "common/Cp949.h"
#include "contacts/CBuddyRowRule.h"
#include "contacts/CCellEdit.h"
#include "contacts/CContactIcons.h"
#include "contacts/CTreeListDelegate.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include <charconv>

CTreeListCtrl::CTreeListCtrl(QWidget* parent)
    : QTreeView(parent), m_pModel(new CTreeListModel(this)), m_pDelegate(new CTreeListDelegate(this))
{
    // Must come before the connections below. Qt calls slots in connection order, so the view has
    // handled an insertion or reset itself before OnRowsInserted and OnModelReset restore the
    // expansion.
    setModel(m_pModel);
    setItemDelegate(m_pDelegate);
    setHeaderHidden(true);
    // Stops the view from opening nodes on user input; setExpanded still works, so changes go
    // through ToggleNode and the model.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setRootIsDecorated(false);
    setIndentation(CContactIcons::kSize);
    // The view measures one row and uses its height for all, which keeps large lists fast but
    // requires the delegate to give every row the same height.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(false);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    m_dragTimer.setInterval(kDragTimerMs);
    connect(&m_dragTimer, &QTimer::timeout, this, &CTreeListCtrl::OnDragTimer);
    connect(m_pModel, &CTreeListModel::ExpansionChanged, this, &CTreeListCtrl::OnExpansionChanged);
    connect(m_pModel, &QAbstractItemModel::rowsInserted, this, &CTreeListCtrl::OnRowsInserted);
    connect(m_pModel, &QAbstractItemModel::modelReset, this, &CTreeListCtrl::OnModelReset);
    // A "back.bmp" beside the program is the watermark; without one, the program's own.
    if (!LoadBackground(QCoreApplication::applicationDirPath() + QStringLiteral("/back.bmp")))
        LoadBackground(QStringLiteral(":/res/back.png"));
}

CTreeListCtrl::~CTreeListCtrl() = default;

CCellEdit* CTreeListCtrl::Editor() const
{
    return m_pEditor.data();
}

// A failed load also replaces the former image, with a null one, and returns false; the
// constructor uses that to fall back to the built-in picture.
bool CTreeListCtrl::LoadBackground(const QString& path)
{
    m_back = QImage(path);
    viewport()->update();
    return !m_back.isNull();
}

void CTreeListCtrl::SetPlainBackground(bool plain)
{
    m_bPlainBack = plain;
    viewport()->update();
}

void CTreeListCtrl::SetEdgeStrip(bool on)
{
    // If the strip's picture does not load, the pixmap is null and the strip counts as off, with
    // no margin reserved.
    m_edgeStrip = on ? QPixmap(QStringLiteral(":/res/%1.png").arg(kEdgeStripBitmap)) : QPixmap();
    setViewportMargins(0, 0, m_edgeStrip.isNull() ? 0 : kEdgeStripWidth, 0);
    update();
}

void CTreeListCtrl::updateGeometries()
{
    QTreeView::updateGeometries();
    // The tree view sets the margins for its header each time; the strip keeps its own.
    const QMargins margins = viewportMargins();
    const int right = m_edgeStrip.isNull() ? 0 : kEdgeStripWidth;
    // Changes the right margin alone; the others stay as the base call has just set them.
    if (margins.right() != right)
        setViewportMargins(margins.left(), margins.top(), right, margins.bottom());
}

bool CTreeListCtrl::event(QEvent* event)
{
    const bool handled = QTreeView::event(event);
    // The strip lies beside the viewport, stretched over the view's full height.
    if (event->type() == QEvent::Paint && !m_edgeStrip.isNull()) {
        // The strip lies outside the viewport, so paintEvent, which paints the viewport, cannot
        // reach it. QRect::right() is the last pixel inside: a viewport covering 0 to 199 puts the
        // strip at 200.
        QPainter p(this);
        p.drawPixmap(QRect(viewport()->geometry().right() + 1, 0, kEdgeStripWidth, height()), m_edgeStrip);
    }
    return handled;
}

void CTreeListCtrl::OnExpansionChanged(const QModelIndex& index, bool expanded)
{
    setExpanded(index, expanded);
}

void CTreeListCtrl::OnRowsInserted(const QModelIndex& parent, int first, int last)
{
    // The view mirrors the model's collapsed flag: a new node and its parent show as the model says.
    if (parent.isValid())
        setExpanded(parent, !CTreeListModel::NodeFromIndex(parent)->m_bChildrenHidden);
    // A node can arrive with children already attached, so its own flag is applied too; leaves
    // have nothing to open.
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m_pModel->index(row, 0, parent);
        const CTreeListNode* node = CTreeListModel::NodeFromIndex(index);
        if (node && !node->m_listChildren.empty())
            setExpanded(index, !node->m_bChildrenHidden);
    }
}

void CTreeListCtrl::OnModelReset()
{
    // A large list merged into scattered places comes as a reset, after which the view has
    // forgotten which nodes were open.
    for (int row = 0; row < m_pModel->rowCount(); ++row)
        MirrorExpansion(m_pModel->index(row, 0));
}

void CTreeListCtrl::MirrorExpansion(const QModelIndex& index)
{
    const CTreeListNode* node = CTreeListModel::NodeFromIndex(index);
    if (!node || node->m_listChildren.empty())
        return;
    setExpanded(index, !node->m_bChildrenHidden);
    // When the model reports no inner nodes, the children are not scanned, so a reset costs one
    // step per group and not one per contact.
    if (!m_pModel->HasInnerNodes())
        return;
    // Collapsed nodes are descended as well, so that inner nodes already have the right state when
    // the outer one opens.
    for (int row = 0; row < node->ChildCount(); ++row)
        if (!node->m_listChildren[static_cast<std::size_t>(row)]->m_listChildren.empty())
            MirrorExpansion(m_pModel->index(row, 0, index));
}

// Changes the model's flag only; the view follows through OnExpansionChanged. Null and childless
// nodes give false.
bool CTreeListCtrl::ToggleNode(CTreeListNode* node)
{
    if (!node || !node->HasChildren())
        return false;
    return node->m_bChildrenHidden ? m_pModel->Expand(node) : m_pModel->Collapse(node);
}

CTreeListNode* CTreeListCtrl::SelectedNode() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : CTreeListModel::NodeFromIndex(rows.first());
}

QList<CTreeListNode*> CTreeListCtrl::SelectedNodes() const
{
    QModelIndexList rows = selectionModel()->selectedRows();
    // Row order (the view's order), not the order of clicking.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex& a, const QModelIndex& b) {
        // Rows inside a collapsed node have an empty rectangle with top 0 and would tie; index
        // order then decides.
        return visualRect(a).top() < visualRect(b).top() ||
               (visualRect(a).top() == visualRect(b).top() && a < b);
    });
    QList<CTreeListNode*> nodes;
    for (const QModelIndex& index : rows)
        nodes.append(CTreeListModel::NodeFromIndex(index));
    return nodes;
}

void CTreeListCtrl::SelectNode(CTreeListNode* node)
{
    const QModelIndex index = m_pModel->IndexOf(node);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool CTreeListCtrl::DeleteNode(CTreeListNode* node)
{
    if (!node || !CanDeleteItem(node))
        return false;
    return m_pModel->DeleteItem(node);
}

// Writes the count to the shown label only. The stored text keeps the bare name, so repeated
// recounts never pile up suffixes and the sort key does not change with the number of members.
void CTreeListCtrl::RecountCaption(CTreeListNode* group, int members)
{
    if (!group)
        return;
    if (members <= 0) {
        m_pModel->SetImage(group, 9);
        m_pModel->SetLabel(group, BareName(group));
        return;
    }
    m_pModel->SetImage(group, group->m_bChildrenHidden ? 10 : 9);
    // "name (n)", built in the one string the name is decoded into.
    char count[16];
    const auto end = std::to_chars(count, count + sizeof count, members).ptr;
    // The 3 covers the space and the two brackets. For 25 members the suffix " (25)" needs 3 + 2 =
    // 5 characters, so the appends fit the room already reserved.
    QString label = CTreeListModel::LabelText(group->m_pInfo->m_strText, 3 + (end - count));
    label += QLatin1StringView(" (");
    label += QLatin1StringView(count, end - count);
    label += QLatin1Char(')');
    m_pModel->SetLabel(group, label);
}

QString CTreeListCtrl::BareName(const CTreeListNode* group)
{
    return CTreeListModel::LabelText(group->m_pInfo->m_strText);
}

void CTreeListCtrl::ApplyRowLook(CTreeListNode* node, int status)
{
    CTreeItemInfo& info = *node->m_pInfo;
    info.m_strText = CBuddyRowRule::RowText(info.ClientInfo(), status);
    const int icon = CBuddyRowRule::RowIcon(info.ClientInfo(), status);
    const QString label = CTreeListModel::LabelText(info.m_strText);
    // Reported even if the row looks the same, because the stored text, which is the sort key, has
    // just been rewritten.
    m_pModel->NoteKeyChanged(node);
    if (info.m_nImage == icon && node->m_strLabel == label)
        return;
    // Both fields are set directly so that one NodeChanged covers them; an unchanged row has
    // already returned without a notification.
    info.m_nImage = icon;
    node->m_strLabel = label;
    m_pModel->NodeChanged(node);
}

// Refuses a drop on the node itself, on its present parent, where nothing would change, and inside
// its own subtree, which OnDrop would delete along with the source. A contact of group A may thus
// go to group B but not to A.
bool CTreeListCtrl::IsDropAllowed(const CTreeListNode* dragged, const CTreeListNode* target)
{
    if (!dragged || !target || dragged == target || CTreeListModel::IsRoot(dragged))
        return false;
    if (dragged->m_pParent == target)
        return false;
    return !CTreeListModel::IsInSubtree(dragged, target);
}

bool CTreeListCtrl::CanDrag(const CTreeListNode* node) const
{
    return node && !CTreeListModel::IsRoot(node);
}

void CTreeListCtrl::OnDrop(CTreeListNode* dragged, CTreeListNode* target)
{
    // Base behaviour: the dragged subtree moves under the target.
    CTreeListNode* copy =
        m_pModel->InsertChildItem(target, dragged->m_pInfo->Clone(), !target->m_bChildrenHidden, true);
    // The shown label can differ from the stored text, as a caption with a count does, so it is
    // copied separately.
    copy->m_strLabel = dragged->m_strLabel;
    m_pModel->CopySubtree(copy, dragged);
    // Moves the selection off the dragged row before that row is deleted.
    SelectNode(target);
    DeleteNode(dragged);
}

bool CTreeListCtrl::CanDeleteItem(CTreeListNode*)
{
    return true;
}

// This and the three empty methods below are called by the mouse and key handlers. The
// double-click and right-click ones get a row only when the pointer was on its label area.
void CTreeListCtrl::OnRowClicked(CTreeListNode*)
{}
void CTreeListCtrl::OnRowDoubleClicked(CTreeListNode*)
{}
void CTreeListCtrl::OnRowRightClicked(CTreeListNode*, const QPoint&)
{}
void CTreeListCtrl::OnDeleteKey()
{}

void CTreeListCtrl::OnEndLabelEdit(const QPersistentModelIndex& index, bool cancelled, const QString& text)
{
    // If the row was removed while the editor was open, the persistent index is invalid and the
    // typed text is dropped.
    CTreeListNode* node = CTreeListModel::NodeFromIndex(index);
    if (!node || cancelled)
        return;
    node->m_pInfo->m_strText = cp949::FromQString(text);
    m_pModel->NoteKeyChanged(node);
    m_pModel->SetLabel(node, text);
}

bool CTreeListCtrl::IsOnLabel(const QModelIndex& index, const QPoint& pos) const
{
    // The label's hit area reaches 12 pixels left of the label, over the icon.
    const QRect rect = visualRect(index);
    // The area keeps the full row width, so the empty space to the right of the text counts as
    // label too.
    const QRect label(rect.left() + CContactIcons::kSize + 2 - 12, rect.top(), rect.width(), rect.height());
    return index.isValid() && label.contains(pos);
}

CCellEdit* CTreeListCtrl::EditLabel(CTreeListNode* node, const QString& initialText, int byteLimit)
{
    const QModelIndex index = m_pModel->IndexOf(node);
    if (!index.isValid())
        return nullptr;
    // An editor that is still open is ended first, so m_pEditor refers to one editor at a time.
    if (m_pEditor)
        m_pEditor->EndEdit(true);
    // Scrolling moves the rows, so the rectangle for the editor is taken afterwards.
    scrollTo(index);
    const QRect rect = visualRect(index);
    auto* editor = new CCellEdit(index.row(), 0, initialText, viewport(), byteLimit);
    const int left = rect.left() + CContactIcons::kSize + 2;
    // The width is that of the text plus 12 pixels, capped at the row's right edge but never below
    // 40: a text 20 pixels wide gives 40, one of 60 gives 72 if the row has room.
    editor->setGeometry(left, rect.top(),
                        qMax(40, qMin(rect.width() - CContactIcons::kSize - 2,
                                      editor->fontMetrics().horizontalAdvance(initialText) + 12)),
                        rect.height());
    // The edit ends at some later time, when a node pointer could be stale; a persistent index
    // follows the row or becomes invalid.
    const QPersistentModelIndex persistent(index);
    connect(editor, &CCellEdit::EditEnded, this, [this, persistent](bool cancelled, const QString& text) {
        OnEndLabelEdit(persistent, cancelled, text);
    });
    m_pEditor = editor;
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    return editor;
}

void CTreeListCtrl::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // While dragging, the right or middle button cancels; any other press is swallowed so that it
    // neither selects nor toggles.
    if (m_bDragging) {
        if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton)
            EndDrag();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return; // a press outside every row keeps the selection
    if (event->button() == Qt::LeftButton) {
        // Remembered so that mouseMoveEvent can tell when the press has become a drag, and of
        // which row.
        m_pressPos = event->position().toPoint();
        m_pressIndex = index;
        ToggleNode(CTreeListModel::NodeFromIndex(index));
    }
    // The base handler emits signals whose receivers may change the model, so the row is held
    // persistently across it. OnRowClicked then runs with the selection already updated, for
    // whichever button was pressed.
    const QPersistentModelIndex hit(index);
    QTreeView::mousePressEvent(event);
    if (hit.isValid())
        OnRowClicked(CTreeListModel::NodeFromIndex(hit));
}

void CTreeListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of the double click already toggled the row.
    const QModelIndex index = indexAt(event->position().toPoint());
    // The base handler is not called, so the view's own double-click handling does not run.
    if (event->button() == Qt::LeftButton && IsOnLabel(index, event->position().toPoint()))
        OnRowDoubleClicked(CTreeListModel::NodeFromIndex(index));
}

void CTreeListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (IsOnLabel(index, event->pos()))
        OnRowRightClicked(CTreeListModel::NodeFromIndex(index), event->globalPos());
}

void CTreeListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_bDragging) {
        MoveDrag(pos);
        return;
    }
    // The distance is the sum of both axes: with a drag distance of 10, moving 6 right and 4 down
    // starts the drag.
    if ((event->buttons() & Qt::LeftButton) && m_pressIndex.isValid() &&
        (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        StartDrag(m_pressIndex, pos);
        return;
    }
    // Moves with the left button held but below the distance stay away from the base class, which
    // would otherwise shift the selection to the row under the pointer.
    if (!(event->buttons() & Qt::LeftButton))
        QTreeView::mouseMoveEvent(event);
}

void CTreeListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressIndex = QPersistentModelIndex();
    if (!m_bDragging || event->button() != Qt::LeftButton) {
        QTreeView::mouseReleaseEvent(event);
        return;
    }
    // Copied before EndDrag, which clears m_dragIndex. A release outside the rows gives an invalid
    // target, and IsDropAllowed refuses it.
    const QPersistentModelIndex dragged = m_dragIndex;
    const QPersistentModelIndex target = indexAt(event->position().toPoint());
    EndDrag();
    CTreeListNode* draggedNode = CTreeListModel::NodeFromIndex(dragged);
    CTreeListNode* targetNode = CTreeListModel::NodeFromIndex(target);
    if (IsDropAllowed(draggedNode, targetNode)) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        OnDrop(draggedNode, targetNode);
        QGuiApplication::restoreOverrideCursor();
    }
}

QPixmap CTreeListCtrl::MakeRowDragImage(const QModelIndex& index) const
{
    const QRect rect = visualRect(index);
    // At least one pixel each way, since a painter cannot open on an empty pixmap.
    QPixmap pixmap(qMax(1, rect.width() - rect.left()), qMax(1, rect.height()));
    pixmap.fill(palette().color(QPalette::Base));
    QPainter p(&pixmap);
    p.drawPixmap(0, (rect.height() - CContactIcons::kSize) / 2,
                 CContactIcons::Icon(index.data(CTreeListModel::IconIndexRole).toInt()));
    p.setFont(font());
    p.drawText(QRect(CContactIcons::kSize + 4, 0, pixmap.width(), rect.height()), Qt::AlignVCenter,
               index.data(Qt::DisplayRole).toString());
    return pixmap;
}

void CTreeListCtrl::StartDrag(const QModelIndex& index, const QPoint& pos)
{
    if (!CanDrag(CTreeListModel::NodeFromIndex(index)))
        return;
    m_bDragging = true;
    m_dragIndex = index;
    // Created at the first drag and reused after that; as a child of the viewport it is destroyed
    // with it.
    if (!m_pDragImage) {
        m_pDragImage = new QLabel(viewport());
        // The picture follows the pointer, so it must let mouse events through to the view.
        m_pDragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_pDragImage->setPixmap(MakeRowDragImage(index));
    m_pDragImage->adjustSize();
    m_pDragImage->show();
    MoveDrag(pos);
}

void CTreeListCtrl::MoveDrag(const QPoint& pos)
{
    // Each move stops the timer and may start it anew, so opening a node takes a pointer that
    // rests for the full interval.
    m_dragTimer.stop();
    if (QGuiApplication::mouseButtons() & (Qt::RightButton | Qt::MiddleButton)) {
        EndDrag();
        return;
    }
    if (m_pDragImage)
        m_pDragImage->move(pos);
    const QModelIndex drop = indexAt(pos);
    // Repaints only when the row under the pointer changes, not on every move.
    if (drop != m_dropIndex) {
        m_dropIndex = drop;
        viewport()->update();
    }
    const CTreeListNode* node = CTreeListModel::NodeFromIndex(drop);
    const int band = CContactIcons::kSize;
    // The band is one icon high at the top and bottom. With a size of 16 and a viewport of 300, y
    // below 16 or above 284 counts as the edge.
    const bool nearEdge = pos.y() < band || pos.y() > viewport()->height() - band;
    if (nearEdge || (node && node->HasChildren() && node->m_bChildrenHidden))
        m_dragTimer.start();
}

void CTreeListCtrl::OnDragTimer()
{
    if (!m_bDragging) {
        m_dragTimer.stop();
        return;
    }
    // Read from the cursor, because no mouse event arrives while the pointer rests.
    const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
    const int band = CContactIcons::kSize;
    QScrollBar* bar = verticalScrollBar();
    const int before = bar->value();
    if (pos.y() < band)
        bar->setValue(before - 1);
    else if (pos.y() > viewport()->height() - band)
        bar->setValue(before + 1);
    // The scroll bar clamps its value, so at the end of its range nothing changes and the code
    // goes on to stop the timer and try the node under the pointer.
    if (bar->value() != before)
        return; // keep scrolling while the cursor stays in the band
    m_dragTimer.stop();
    // Scrolling may have moved another row under the resting pointer, so the drop row is looked up
    // again.
    m_dropIndex = indexAt(pos);
    CTreeListNode* node = CTreeListModel::NodeFromIndex(m_dropIndex);
    // Scrolls to the last child so that the newly opened rows come into view.
    if (node && node->HasChildren() && node->m_bChildrenHidden && m_pModel->Expand(node))
        scrollTo(m_pModel->index(node->ChildCount() - 1, 0, m_dropIndex));
}

// The common end of a drop and of every cancel. It only clears the drag state and moves no node,
// so a caller that still needs the dragged row must copy it first.
void CTreeListCtrl::EndDrag()
{
    m_dragTimer.stop();
    m_bDragging = false;
    m_dragIndex = QPersistentModelIndex();
    m_dropIndex = QPersistentModelIndex();
    if (m_pDragImage)
        m_pDragImage->hide();
    viewport()->update();
}

void CTreeListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (m_bDragging && event->key() == Qt::Key_Escape) {
        EndDrag();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Asterisk:
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        event->accept();
        return; // consumed: no column moves, no keypad expand
    case Qt::Key_Delete:
        OnDeleteKey();
        return;
    default:
        QTreeView::keyPressEvent(event);
    }
}

void CTreeListCtrl::paintEvent(QPaintEvent* event)
{
    {
        // The inner block closes this painter before the base class opens its own on the viewport;
        // Qt allows one active painter per device.
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), QColor(0xFC, 0xFC, 0xFC));
        if (HasBackground()) {
            // The watermark is ANDed into the bottom-right corner, as a light mark behind the rows.
            const QPoint at(viewport()->width() - m_back.width(), viewport()->height() - m_back.height());
            // AND can only clear bits: a white image pixel (0xFF) leaves the ground at 0xFC, while
            // 0xF0 gives 0xF0, so white areas of the picture vanish.
            p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            p.drawImage(at, m_back);
        }
    }
    QTreeView::paintEvent(event);
}

void CTreeListCtrl::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    if (HasBackground())
        viewport()->update(); // the watermark stays put: no blit scrolling
}

// Left empty so that no branch lines or arrows are drawn in the indentation.
void CTreeListCtrl::drawBranches(QPainter*, const QRect&, const QModelIndex&) const
{}
