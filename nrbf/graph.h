#pragma once
// An [MS-NRBF] object graph as read from a stream. It owns a copy of the stream's bytes, and
// names and texts are views into that copy, so a parse allocates a few flat tables only.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "nrbf/types.h"

namespace nrbf {

enum class ValueKind : std::uint8_t {
    Null,
    NullRun,    // `count` nulls in a row (array elements only)
    Primitive,  // `primitive` and `bits`
    Object,     // `index` into the graph's objects
    Reference,  // object id in `index`; only while a parse is running
};

struct Value {
    ValueKind kind = ValueKind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    // Object index, or the length of a null run.
    std::uint32_t index = 0;
    // The primitive's bits: integers sign- or zero-extended, floats as their IEEE bits,
    // DateTime packed as on the wire, Char as its code point, Decimal as (offset << 32 | size)
    // of its text in the graph's bytes.
    std::uint64_t bits = 0;

    // Kind tests and typed views of the bits.
    bool IsNull() const { return kind == ValueKind::Null; }
    bool IsObject() const { return kind == ValueKind::Object; }
    bool IsPrimitive(PrimitiveType t) const {
        return kind == ValueKind::Primitive && primitive == t;
    }
    bool AsBool() const { return bits != 0; }
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(bits); }
    std::int64_t AsInt64() const { return static_cast<std::int64_t>(bits); }
    std::uint64_t AsUInt64() const { return bits; }
};

struct MemberInfo {
    std::string_view name;
    BinaryType type = BinaryType::Unknown;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray members
    std::string_view className;                     // SystemClass and Class members
    std::int32_t libraryId = 0;                     // Class members
};

struct ClassInfo {
    std::int32_t objectId = 0;  // the object whose record defined this metadata
    std::string_view name;
    std::int32_t libraryId = 0;  // 0 for system classes
    bool system = false;
    std::uint32_t firstMember = 0;
    std::uint32_t memberCount = 0;
};

enum class ObjectKind : std::uint8_t {
    Class,           // members are `count` values from `first`
    String,          // UTF-8 text: `count` bytes at offset `first`
    PrimitiveArray,  // fixed-size elements: `count` raw bytes at offset `first`; or, for Char
                     // and Decimal, `count` values from `first`
    Array,           // elements of object or string arrays: `count` values (with null runs)
};

struct Object {
    ObjectKind kind = ObjectKind::Class;
    PrimitiveType elementType = PrimitiveType::None;  // PrimitiveArray
    bool stringElements = false;                      // Array of strings
    std::int32_t id = 0;
    std::uint32_t classIndex = 0;  // Class
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t length = 0;  // arrays: elements, counting every null of a run
    std::uint32_t rank = 1;
};

/// Walks the elements of an object or string array, one value per element (null runs unrolled).
class ArrayCursor {
public:
    ArrayCursor(std::span<const Value> values) : _values(values) {}
    /// The next element, or nothing past the end.
    std::optional<Value> Next();

private:
    std::span<const Value> _values;
    std::size_t _at = 0;
    std::uint32_t _runLeft = 0;
};

class Graph {
public:
    Graph() = default;
    // Names and texts view `bytes`: moving keeps them valid, copying would not.
    Graph(Graph&&) = default;
    Graph& operator=(Graph&&) = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    /// The object the stream header names as root.
    const Object& Root() const { return objects[rootIndex]; }
    const Object& At(std::uint32_t index) const { return objects[index]; }
    /// The object a value refers to, or none when the value is not an object reference.
    const Object* Deref(const Value& v) const;

    /// Class metadata of a class object.
    const ClassInfo& ClassOf(const Object& o) const { return classes[o.classIndex]; }
    std::span<const MemberInfo> Members(const ClassInfo& c) const;
    std::span<const Value> MemberValues(const Object& o) const;
    /// The value of a named member of a class object; `hint` is tried first (member position).
    std::optional<Value> Member(const Object& o, std::string_view name,
                                std::uint32_t hint = 0) const;

    /// The text of a string object.
    std::string_view Text(const Object& o) const;
    /// Raw little-endian elements of a fixed-size primitive array.
    std::span<const std::uint8_t> PrimitiveBytes(const Object& o) const;
    /// Element i of a fixed-size primitive array, as a primitive value.
    Value PrimitiveElement(const Object& o, std::uint32_t i) const;
    /// The elements of an object or string array, or of a Char/Decimal primitive array.
    ArrayCursor Elements(const Object& o) const;
    /// The name of a library by id, empty when unknown.
    std::string_view LibraryName(std::int32_t id) const;
    /// The text of a Decimal primitive.
    std::string_view DecimalText(const Value& v) const;

    // Tables filled by the reader.
    std::vector<std::uint8_t> bytes;
    std::vector<Value> values;
    std::vector<Object> objects;
    std::vector<ClassInfo> classes;
    std::vector<MemberInfo> members;
    std::vector<std::pair<std::int32_t, std::string_view>> libraries;
    std::uint32_t rootIndex = 0;
};

}  // namespace nrbf
