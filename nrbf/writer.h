#pragma once
// Writes [MS-NRBF] records straight into a byte buffer. The caller lays out the graph (which
// records, in which order, with which ids); this class gets every record's bytes right.

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "nrbf/types.h"

namespace nrbf {

/// The type of one member in a class record written with member types.
struct MemberType {
    constexpr MemberType() = default;
    constexpr MemberType(std::string_view n, BinaryType t, PrimitiveType p = PrimitiveType::None,
                         std::string_view c = {}, std::int32_t lib = 0)
        : name(n), type(t), primitive(p), className(c), libraryId(lib) {}

    std::string_view name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
    std::string_view className;                     // SystemClass and Class
    std::int32_t libraryId = 0;                     // Class
};

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : _out(out) {}

    /// The stream header naming the root object.
    void Header(std::int32_t rootId, std::int32_t headerId = -1);
    void Library(std::int32_t id, std::string_view name);
    /// A class record with member names and types; its member values follow.
    void ClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                  std::span<const MemberType> members, std::int32_t libraryId);
    /// The same for a class of the system library (no library id).
    void SystemClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                        std::span<const MemberType> members);
    /// A class object reusing the metadata of the earlier class object `metadataId`.
    void ClassWithId(std::int32_t id, std::int32_t metadataId);
    void String(std::int32_t id, std::string_view text);
    void Reference(std::int32_t id);
    void Null();
    /// `count` nulls inside an array, in the shortest record.
    void Nulls(std::uint32_t count);
    /// Header of a one-dimensional primitive array; `count` raw values follow.
    void PrimitiveArrayHeader(std::int32_t id, std::uint32_t count, PrimitiveType type);
    /// A whole boolean array.
    void BoolArray(std::int32_t id, std::span<const bool> items);
    /// Headers of one-dimensional string and object arrays; `count` element records follow.
    void StringArrayHeader(std::int32_t id, std::uint32_t count);
    void ObjectArrayHeader(std::int32_t id, std::uint32_t count);
    /// A boxed primitive as an object member or array element.
    void BoxedInt32(std::int32_t value);
    void End();

    // Raw member values of primitive members.
    void Bool(bool v) { _out.push_back(v ? 1 : 0); }
    void Byte(std::uint8_t v) { _out.push_back(v); }
    void Int32(std::int32_t v) { Raw(&v, 4); }
    void Int64(std::int64_t v) { Raw(&v, 8); }
    void UInt64(std::uint64_t v) { Raw(&v, 8); }
    void Double(double v) { Raw(&v, 8); }
    void DateTime(std::int64_t ticks, std::uint8_t kind) { UInt64(PackDateTime(ticks, kind)); }
    /// A length-prefixed UTF-8 string without a record around it.
    void LengthPrefixed(std::string_view s);
    /// Bytes laid out elsewhere (a cached run of records).
    void Bytes(std::span<const std::uint8_t> bytes) { Raw(bytes.data(), bytes.size()); }

private:
    void Record(RecordType t) { _out.push_back(static_cast<std::uint8_t>(t)); }
    void Raw(const void* p, std::size_t n) {
        const std::size_t at = _out.size();
        _out.resize(at + n);
        std::memcpy(_out.data() + at, p, n);
    }
    void Members(std::span<const MemberType> members);
    std::vector<std::uint8_t>& _out;
};

}  // namespace nrbf
