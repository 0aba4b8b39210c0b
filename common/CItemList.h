#pragma once

#include <iterator>
#include <list>
#include <memory>
#include <utility>

// A doubly linked list that owns its elements. Positions walk it from head to tail: GetHeadPosition,
// then GetNext until the position is null. Removing an element hands it back to the caller, so it
// is freed exactly once; whatever is still listed is freed with the list.
//
// A position stays valid until its own element is removed.
template <typename T> class CItemList
{
    using Storage = std::list<std::unique_ptr<T>>;

public:
    class Position
    {
    public:
        Position() = default;
        explicit operator bool() const { return m_valid; }

    private:
        friend class CItemList;
        explicit Position(typename Storage::const_iterator it) : m_it(it), m_valid(true) {}
        typename Storage::const_iterator m_it{};
        bool m_valid = false;
    };

    CItemList() = default;
    CItemList(const CItemList&) = delete;
    CItemList& operator=(const CItemList&) = delete;
    virtual ~CItemList() = default;

    // The head position; null when the list is empty.
    Position GetHeadPosition() const { return MakePosition(m_items.cbegin()); }

    // The element at pos; moves pos to the next element (null after the last). Null for a null pos.
    T* GetNext(Position& pos) const
    {
        if (!pos) {
            return nullptr;
        }
        T* item = pos.m_it->get();
        pos = MakePosition(std::next(pos.m_it));
        return item;
    }

    T* GetHead() const { return m_items.empty() ? nullptr : m_items.front().get(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    // Appends the element and returns it; a null element is not added and null is returned.
    T* AddTail(std::unique_ptr<T> item)
    {
        if (!item) {
            return nullptr;
        }
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
    T* Add(std::unique_ptr<T> item) { return AddTail(std::move(item)); }

    // Unlinks the element at pos and hands it back; null for a null pos.
    std::unique_ptr<T> RemoveAt(Position pos)
    {
        if (!pos) {
            return nullptr;
        }
        auto it = m_items.erase(pos.m_it, pos.m_it); // const_iterator -> iterator
        std::unique_ptr<T> item = std::move(*it);
        m_items.erase(it);
        return item;
    }

    // Unlinks the first element and hands it back; null when the list is empty.
    std::unique_ptr<T> RemoveHead() { return RemoveAt(GetHeadPosition()); }

    // Both free every element and leave the list empty (the list owns what it holds).
    void RemoveAll() { m_items.clear(); }
    void DeleteAll() { m_items.clear(); }

    // The first element for which pred holds, or null.
    template <typename Pred> T* FindFirst(Pred pred) const
    {
        for (const auto& item : m_items) {
            if (pred(static_cast<const T&>(*item))) {
                return item.get();
            }
        }
        return nullptr;
    }

    // Frees and unlinks the first element for which pred holds; false when none does.
    template <typename Pred> bool DeleteFirst(Pred pred)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            if (pred(static_cast<const T&>(**it))) {
                m_items.erase(it);
                return true;
            }
        }
        return false;
    }

private:
    Position MakePosition(typename Storage::const_iterator it) const
    {
        return it == m_items.cend() ? Position() : Position(it);
    }

    Storage m_items;
};
