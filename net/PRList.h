#pragma once

#include "net/CByteStream.h"
#include "net/PRMessage.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A PR list: u32 count, then the elements in turn; it is always a message's last field. The list owns
// its elements. Serialize writes the number of elements held as the count. Deserialize replaces the
// elements: it reads the count (false when even that is missing), then one element at a time, and
// ends the list at the first element the stream cannot fill, keeping the whole elements read before
// it. A count is never trusted for memory: elements are made only as the bytes arrive.
template <class Element> class PRList : public PRMessage
{
public:
    void Add(Element element) { m_elements.push_back(std::move(element)); }
    void Clear() { m_elements.clear(); }
    std::size_t GetCount() const { return m_elements.size(); }
    bool IsEmpty() const { return m_elements.empty(); }

    Element& operator[](std::size_t i) { return m_elements[i]; }
    const Element& operator[](std::size_t i) const { return m_elements[i]; }
    auto begin() { return m_elements.begin(); }
    auto end() { return m_elements.end(); }
    auto begin() const { return m_elements.begin(); }
    auto end() const { return m_elements.end(); }

    bool Serialize(CByteStream& stream) const override
    {
        stream.WriteU32(static_cast<std::uint32_t>(m_elements.size()));
        for (const Element& element : m_elements)
            element.Serialize(stream);
        return true;
    }

    bool Deserialize(CByteStream& stream) override
    {
        m_elements.clear();
        std::uint32_t count = 0;
        if (!stream.ReadU32(count))
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            Element element;
            if (!element.Deserialize(stream))
                break;
            m_elements.push_back(std::move(element));
        }
        return true;
    }

    std::uint32_t GetSize() const override
    {
        std::uint32_t size = 4;
        for (const Element& element : m_elements)
            size += element.GetSize();
        return size;
    }

private:
    std::vector<Element> m_elements;
};
