#pragma once

#include "conversations/CNoticeDlg.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The open question boxes of the main window, which owns them through this list. A box is asked
// without a nested event loop: Ask shows it and calls back with the answer once it closes, so
// network messages that arrive meanwhile are handled in order and may close it (Find(id)->OnCancel()).
class CNoticeDlgList
{
public:
    using Answer = std::function<void(int result)>;

    CNoticeDlgList() = default;
    CNoticeDlgList(const CNoticeDlgList&) = delete;
    CNoticeDlgList& operator=(const CNoticeDlgList&) = delete;
    ~CNoticeDlgList();

    // Shows a box keyed by id and calls done with CNoticeDlg::IDOK or IDCANCEL when it closes; the box
    // leaves the list before done runs. timeoutMs < 0: seconds x 1000.
    CNoticeDlg* Ask(const QString& text, int seconds, int id, Answer done, int timeoutMs = -1);

    CNoticeDlg* Add(std::unique_ptr<CNoticeDlg> box);
    // The first box with that key, or null.
    CNoticeDlg* Find(int id) const;
    // Removes (and deletes) the first box with that key; 1, or 0 when there is none.
    int RemoveAndDelete(int id);
    // Removes (and deletes) exactly this box; false when it is not listed.
    bool Remove(const CNoticeDlg* box);
    // Closes every open box with Cancel (their answers run), then deletes them all.
    void DeleteAll();
    int GetCount() const { return static_cast<int>(m_boxes.size()); }

private:
    // A box may be deleted while its own signal runs: deletion waits for the event loop.
    struct LaterDeleter
    {
        void operator()(CNoticeDlg* box) const;
    };
    using Owned = std::unique_ptr<CNoticeDlg, LaterDeleter>;

    bool Erase(std::vector<Owned>::iterator it);

    std::vector<Owned> m_boxes;
};
