#pragma once

#include <cstdint>
#include <tuple>

class CByteStream;

// Base of every PR wire object: messages, list elements and fields. Each serialises its fields in
// declaration order through a CByteStream; integers are u32 big-endian.
//
// Deserialize stops with false at the first field that the stream cannot fill; the fields before
// it keep what was read, the rest keep their values. It never throws.
class PRMessage
{
public:
    virtual ~PRMessage() = default;

    // Writes the fields in order; true.
    virtual bool Serialize(CByteStream& stream) const = 0;
    // Reads the fields in order; false as soon as one read fails.
    virtual bool Deserialize(CByteStream& stream) = 0;
    // The number of bytes Serialize writes.
    virtual std::uint32_t GetSize() const = 0;
    // Copies any object of the same layout through a temporary stream: true when the whole
    // source was read back.
    virtual bool CopyFrom(const PRMessage& source);

protected:
    PRMessage() = default;
    PRMessage(const PRMessage&) = default;
    PRMessage& operator=(const PRMessage&) = default;
};

namespace prwire {

// One field of a record: a u32 or a nested PR object.
bool Write(CByteStream& stream, std::uint32_t value);
bool Read(CByteStream& stream, std::uint32_t& value);
inline constexpr std::uint32_t Size(std::uint32_t)
{
    return 4;
}

inline bool Write(CByteStream& stream, const PRMessage& field)
{
    return field.Serialize(stream);
}
inline bool Read(CByteStream& stream, PRMessage& field)
{
    return field.Deserialize(stream);
}
inline std::uint32_t Size(const PRMessage& field)
{
    return field.GetSize();
}

} // namespace prwire

// A record whose layout is its field list: Derived declares
//     static auto Fields(auto& self) { return std::tie(self.A, self.B, ...); }
// naming its u32 and PR-object members in wire order, and this base serialises them.
template <class Derived> class PRRecord : public PRMessage
{
public:
    bool Serialize(CByteStream& stream) const override
    {
        return std::apply([&](const auto&... field) { return (prwire::Write(stream, field) && ...); },
                          Derived::Fields(static_cast<const Derived&>(*this)));
    }

    bool Deserialize(CByteStream& stream) override
    {
        return std::apply([&](auto&... field) { return (prwire::Read(stream, field) && ...); },
                          Derived::Fields(static_cast<Derived&>(*this)));
    }

    std::uint32_t GetSize() const override
    {
        return std::apply([](const auto&... field) { return (std::uint32_t{0} + ... + prwire::Size(field)); },
                          Derived::Fields(static_cast<const Derived&>(*this)));
    }
};
