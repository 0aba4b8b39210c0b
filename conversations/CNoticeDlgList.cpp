/*
 * Keeps the question boxes in a vector and turns the closing of a box into one callback. Ask hooks
 * the finished signal before it opens the box; the handler reads the answer, takes the box off the
 * list and then calls back. Removal runs a deleter that cuts the box's signals, so an open box
 * taken out with RemoveAndDelete goes without an answer.
 */
#include "conversations/CNoticeDlgList.h"

#include <algorithm>

void CNoticeDlgList::LaterDeleter::operator()(CNoticeDlg* box) const
{
    // Signals are cut before hiding, so nothing that hiding sets off can reach the answer
    // callback.
    box->disconnect();
    box->hide();
    box->deleteLater();
}

CNoticeDlgList::~CNoticeDlgList()
{
    DeleteAll();
}

CNoticeDlg* CNoticeDlgList::Add(std::unique_ptr<CNoticeDlg> box)
{
    if (!box) {
        return nullptr;
    }
    m_boxes.emplace_back(box.release());
    return m_boxes.back().get();
}

CNoticeDlg* CNoticeDlgList::Ask(const QString& text, int seconds, int id, Answer done, int timeoutMs)
{
    CNoticeDlg* box = Add(std::make_unique<CNoticeDlg>(nullptr, text, seconds, id));
    // Set before open, because showing the box starts its timer.
    if (timeoutMs >= 0) {
        box->SetTimeoutMs(timeoutMs);
    }
    QObject::connect(box, &QDialog::finished, box, [this, box, done = std::move(done)] {
        const int answer = box->GetAnswer();
        // Copied to a local, since Remove cuts the connection that holds done.
        const Answer call = done;
        Remove(box); // by pointer: another box with the same key stays
        if (call) {
            call(answer);
        }
    });
    box->open();
    return box;
}

CNoticeDlg* CNoticeDlgList::Find(int id) const
{
    const auto it =
        std::find_if(m_boxes.begin(), m_boxes.end(), [id](const Owned& b) { return b->GetID() == id; });
    return it == m_boxes.end() ? nullptr : it->get();
}

bool CNoticeDlgList::Erase(std::vector<Owned>::iterator it)
{
    if (it == m_boxes.end()) {
        return false;
    }
    Owned box = std::move(*it);
    m_boxes.erase(it);
    return true; // box is deleted here, after it left the list
}

int CNoticeDlgList::RemoveAndDelete(int id)
{
    return Erase(std::find_if(m_boxes.begin(), m_boxes.end(),
                              [id](const Owned& b) { return b->GetID() == id; }))
               ? 1
               : 0;
}

bool CNoticeDlgList::Remove(const CNoticeDlg* box)
{
    return Erase(
        std::find_if(m_boxes.begin(), m_boxes.end(), [box](const Owned& b) { return b.get() == box; }));
}

void CNoticeDlgList::DeleteAll()
{
    // Answer the open boxes first; each answer removes its own box from the list.
    std::vector<CNoticeDlg*> open;
    for (const Owned& box : m_boxes) {
        if (box->isVisible()) {
            open.push_back(box.get());
        }
    }
    for (CNoticeDlg* box : open) {
        // A callback may have removed other boxes too, so the pointer is looked up in the list
        // before it is used.
        if (std::any_of(m_boxes.begin(), m_boxes.end(), [box](const Owned& b) { return b.get() == box; })) {
            box->OnCancel();
        }
    }
    // Boxes that were not visible, or were added by the callbacks meanwhile, go without an answer.
    m_boxes.clear();
}
