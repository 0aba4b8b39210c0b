#pragma once

#include "contacts/CTreeListModel.h"

#include <QImage>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

class CCellEdit;
class CTreeListDelegate;
class QLabel;

// A tree of rows over one CTreeListModel: a click on a row with children toggles it, rows are
// painted by CTreeListDelegate over the "back.bmp" watermark, tips come from the model, labels
// are edited in place with CCellEdit, and a row can be dragged onto another row. The two contact
// views decide through the virtual hooks what a drop, a delete or an edit does.
class CTreeListCtrl : public QTreeView
{
    Q_OBJECT
public:
    static constexpr int kDragTimerMs = 300;
    static constexpr unsigned kBackColor = 0xFCFCFC;

    explicit CTreeListCtrl(QWidget* parent = nullptr);
    ~CTreeListCtrl() override;

    CTreeListModel* Model() const { return m_pModel; }

    // Watermark; false (and none) when the file cannot be read.
    bool LoadBackground(const QString& path);
    bool HasBackground() const { return !m_back.isNull() && !m_bPlainBack; }
    void SetPlainBackground(bool plain);
    // The contact views keep a 10-pixel strip of bitmap 324 along their right edge.
    void SetEdgeStrip(bool on);
    static constexpr int kEdgeStripWidth = 10;
    static constexpr int kEdgeStripBitmap = 324;

    // Opens the label editor over the node's label; the result reaches OnEndLabelEdit.
    CCellEdit* EditLabel(CTreeListNode* node, const QString& initialText, int byteLimit);
    CCellEdit* Editor() const;

    // Expand or collapse through the hooks; false when nothing changed.
    bool ToggleNode(CTreeListNode* node);

    CTreeListNode* SelectedNode() const;
    QList<CTreeListNode*> SelectedNodes() const;
    void SelectNode(CTreeListNode* node);

    // Drag state, for painting and tests.
    bool IsDragging() const { return m_bDragging; }
    QModelIndex DropIndex() const { return m_dropIndex; }
    void SetDragTimerInterval(int ms) { m_dragTimer.setInterval(ms); }
    // Whether a drop of dragged on target passes the base rules (not itself, not a root, not
    // onto its own parent, not into its own subtree).
    static bool IsDropAllowed(const CTreeListNode* dragged, const CTreeListNode* target);

protected:
    // Hooks for the views.
    virtual bool CanDrag(const CTreeListNode* node) const;
    virtual void OnDrop(CTreeListNode* dragged, CTreeListNode* target);
    virtual bool CanDeleteItem(CTreeListNode* node);
    virtual void OnRowClicked(CTreeListNode* node);
    virtual void OnRowDoubleClicked(CTreeListNode* node);
    virtual void OnRowRightClicked(CTreeListNode* node, const QPoint& globalPos);
    virtual void OnDeleteKey();
    virtual void OnEndLabelEdit(const QPersistentModelIndex& index, bool cancelled, const QString& text);

    // Deletes a node after CanDeleteItem allowed it.
    bool DeleteNode(CTreeListNode* node);
    // A group's caption and icon for `members` members: the bare name and icon 9 without members,
    // else "name (n)" and icon 10 (collapsed) or 9.
    void RecountCaption(CTreeListNode* group, int members);
    // The group's bare name as shown.
    static QString BareName(const CTreeListNode* group);
    // A contact row's text and icon by the row rule for `status`.
    void ApplyRowLook(CTreeListNode* node, int status);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    void OnExpansionChanged(const QModelIndex& index, bool expanded);
    void OnRowsInserted(const QModelIndex& parent, int first, int last);
    void OnModelReset();
    void MirrorExpansion(const QModelIndex& index);
    bool IsOnLabel(const QModelIndex& index, const QPoint& pos) const;
    void StartDrag(const QModelIndex& index, const QPoint& pos);
    void MoveDrag(const QPoint& pos);
    void EndDrag();
    void OnDragTimer();
    QPixmap MakeRowDragImage(const QModelIndex& index) const;

    CTreeListModel* m_pModel;
    CTreeListDelegate* m_pDelegate;
    QImage m_back;
    bool m_bPlainBack = false;
    QPixmap m_edgeStrip; // null: no strip
    QPointer<CCellEdit> m_pEditor;

    bool m_bDragging = false;
    QPoint m_pressPos;
    QPersistentModelIndex m_pressIndex;
    QPersistentModelIndex m_dragIndex;
    QPersistentModelIndex m_dropIndex;
    QTimer m_dragTimer;
    QLabel* m_pDragImage = nullptr;
};
