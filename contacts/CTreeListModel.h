#pragma once

#include "contacts/CTreeListNode.h"

#include <QAbstractItemModel>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

// The tree of a contact view: roots (groups) with children (contacts), sorted placement by unsigned
// byte order of the CP949 labels, the collapsed flag of each node and the rows' icons and tips.
// One column; the texts of the hidden columns live in the item data.
class CTreeListModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role
    {
        IconIndexRole = Qt::UserRole + 1, // int: cell of the presence strip
        TipTextRole,                      // QString: the tip as plain text
        DepthRole,                        // int: 0 for a root
        CollapsedRole                     // bool: the node's children are hidden
    };

    explicit CTreeListModel(QObject* parent = nullptr);
    ~CTreeListModel() override;

    // Structure. A null info makes an empty item.
    CTreeListNode* InsertRootItem(std::unique_ptr<CTreeItemInfo> info, bool sorted);
    CTreeListNode* InsertChildItem(CTreeListNode* parent, std::unique_ptr<CTreeItemInfo> info, bool show,
                                   bool sorted);
    // A list from the network at once: each item lands where the single sorted insert above, called
    // for the items one after another, would put it; the nodes come back in the order of infos.
    // When the rows are in sorted order (as sorted inserts keep them) this is one merge, O(n log n)
    // in all; otherwise the items go in one by one.
    std::vector<CTreeListNode*> InsertRootItems(std::vector<std::unique_ptr<CTreeItemInfo>> infos);
    std::vector<CTreeListNode*>
    InsertChildItems(CTreeListNode* parent, std::vector<std::unique_ptr<CTreeItemInfo>> infos, bool show);
    // Inserts and row changes between these reach the views as one model reset instead of a signal
    // each: for a list that touches thousands of parents. No deletes in between.
    void BeginBulkChange();
    void EndBulkChange();
    bool DeleteItem(CTreeListNode* node);
    // Copies node's children (with their subtrees) under target, each sorted, keeping collapse flags.
    void CopySubtree(CTreeListNode* target, const CTreeListNode* node);
    void Clear();

    // Collapsed flag; false when nothing changed. ExpansionChanged tells the view.
    bool Expand(CTreeListNode* node);
    bool Collapse(CTreeListNode* node);

    const std::vector<std::unique_ptr<CTreeListNode>>& Roots() const { return m_listRoots; }
    // Whether a node other than a root has children: without one, no walk needs to look below the
    // roots' children.
    bool HasInnerNodes() const { return !m_setInner.empty(); }
    CTreeListNode* FindRootByKey(const std::string& key) const;
    static bool IsRoot(const CTreeListNode* node) { return node && !node->m_pParent; }
    static bool IsInSubtree(const CTreeListNode* node, const CTreeListNode* other);

    QModelIndex IndexOf(const CTreeListNode* node) const;
    static CTreeListNode* NodeFromIndex(const QModelIndex& index);

    // Row look: label and icon; a signal goes out only when something changed.
    void SetLabel(CTreeListNode* node, const QString& label);
    void SetImage(CTreeListNode* node, int image);
    // Tells views the row changed; also takes its new sort key (see NoteKeyChanged).
    void NodeChanged(CTreeListNode* node);
    // A child's text or status changed in place (rows never re-sort on that): keeps the count of
    // order breaks among its siblings right. Call it after every such change, also when nothing
    // on screen changed.
    void NoteKeyChanged(CTreeListNode* node);

    // A CP949 label as shown; ASCII-only texts (most IDs) skip the converter. `spare`: room for that
    // many more characters, for a caption built on the label.
    static QString LabelText(std::string_view cp949, qsizetype spare = 0);

    // Icon of a row: 10/9 for a node with children (collapsed/expanded), else m_nImage, else 2.
    static int GetRowIcon(const CTreeListNode* node);
    static QString TipText(const CTreeListNode* node);

    // Where a new item goes (index into the roots / the parent's children).
    std::size_t RootPosition(const std::string& text) const;
    static std::size_t ChildPosition(const CTreeListNode* parent, const CTreeItemInfo& info);

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // New rows that land next to each other: their final position and their number.
    struct MergeRun
    {
        std::size_t pos = 0;
        std::size_t count = 0;
    };

signals:
    void ExpansionChanged(const QModelIndex& index, bool expanded);

private:
    std::unique_ptr<CTreeListNode> MakeNode(std::unique_ptr<CTreeItemInfo> info, CTreeListNode* parent) const;
    // With the label already decoded from info's text.
    std::unique_ptr<CTreeListNode> MakeNode(std::unique_ptr<CTreeItemInfo> info, CTreeListNode* parent,
                                            QString label) const;
    void RenumberRoots();
    using NodeList = std::vector<std::unique_ptr<CTreeListNode>>;
    // The roots allow a merge: the unpinned ones in text order, none after the "0" root.
    bool RootsMergeable() const;
    // Puts the merged rows into list (the rows under parent): in a few runs of inserted rows, or, when
    // the new rows are scattered, as one model reset.
    void CommitMerge(const QModelIndex& parent, NodeList& list, NodeList fresh,
                     const std::vector<MergeRun>& runs);
    static void TakeKey(CTreeListNode* node);
    // Order breaks by the stored keys: between `before` and `after`; around the child at pos (with
    // both neighbours); across the gap before pos (between the children at pos - 1 and pos).
    static bool BreaksOrder(const CTreeListNode& before, const CTreeListNode& after);
    friend class CTreeListNode;
    static int BreaksAround(const CTreeListNode* parent, std::size_t pos);
    static int BreaksAcross(const CTreeListNode* parent, std::size_t pos);
    void CopyChildren(CTreeListNode* target, const CTreeListNode* source);

    // Forgets node and its subtree in the sets below, before they are freed.
    void ForgetSubtree(const CTreeListNode* node);

    std::vector<std::unique_ptr<CTreeListNode>> m_listRoots;
    // The nodes other than roots that have children. A view asks every row whether it has children
    // on each layout; this answers without touching thousands of contact nodes.
    std::unordered_set<const CTreeListNode*> m_setInner;
    bool m_bBulk = false; // inside BeginBulkChange: the views hear of nothing until the reset ends
};
