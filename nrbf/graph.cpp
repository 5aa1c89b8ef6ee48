/*
 * Answers questions about a graph by slicing and indexing the flat tables that a parse filled. An
 * object's first and count select a range of either the values or the raw bytes, depending on its
 * kind, so the accessors test the kind before they slice. Spans, texts and object pointers
 * returned here borrow from the graph and must not outlive it or a change to its tables.
 */
#include "nrbf/graph.h"

#include <cstring>

namespace nrbf {

std::optional<Value> ArrayCursor::Next() {
    // The rest of a run comes before the next stored value. A run of 3 gives one null when it is
    // met and leaves 2 to hand out here.
    if (_runLeft > 0) {
        --_runLeft;
        return Value{};
    }
    if (_at >= _values.size()) return std::nullopt;
    const Value& v = _values[_at++];
    if (v.kind == ValueKind::NullRun) {
        // A run of zero stands for no element; taking one off its count below would wrap around.
        if (v.index == 0) return Next();
        _runLeft = v.index - 1;
        return Value{};
    }
    return v;
}

const Object* Graph::Deref(const Value& v) const {
    // The null result also covers a Reference, whose index is an object id and not a table
    // position.
    if (v.kind != ValueKind::Object || v.index >= objects.size()) return nullptr;
    return &objects[v.index];
}

std::span<const MemberInfo> Graph::Members(const ClassInfo& c) const {
    return std::span<const MemberInfo>(members).subspan(c.firstMember, c.memberCount);
}

std::span<const Value> Graph::MemberValues(const Object& o) const {
    if (o.kind != ObjectKind::Class) return {};
    return std::span<const Value>(values).subspan(o.first, o.count);
}

std::optional<Value> Graph::Member(const Object& o, std::string_view name,
                                   std::uint32_t hint) const {
    if (o.kind != ObjectKind::Class) return std::nullopt;
    const auto names = Members(ClassOf(o));
    const auto vals = MemberValues(o);
    // The hint only saves the scan: the name must still match, so a wrong position costs time but
    // cannot give another member's value.
    if (hint < names.size() && names[hint].name == name) return vals[hint];
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].name == name) return vals[i];
    return std::nullopt;
}

std::string_view Graph::Text(const Object& o) const {
    if (o.kind != ObjectKind::String) return {};
    return {reinterpret_cast<const char*>(bytes.data()) + o.first, o.count};
}

std::span<const std::uint8_t> Graph::PrimitiveBytes(const Object& o) const {
    // Char and Decimal arrays have no fixed size, and their first and count refer to values, not
    // bytes.
    if (o.kind != ObjectKind::PrimitiveArray || FixedSize(o.elementType) == 0) return {};
    return std::span<const std::uint8_t>(bytes).subspan(o.first, o.count);
}

Value Graph::PrimitiveElement(const Object& o, std::uint32_t i) const {
    const std::size_t size = FixedSize(o.elementType);
    Value v{ValueKind::Primitive, o.elementType, 0, 0};
    if (o.kind != ObjectKind::PrimitiveArray || size == 0 || i >= o.length) return Value{};
    std::uint64_t raw = 0;
    std::memcpy(&raw, bytes.data() + o.first + std::size_t{i} * size, size);
    // Sign-extend the signed types so AsInt32/AsInt64 read them right.
    switch (o.elementType) {
        case PrimitiveType::SByte:
            raw = static_cast<std::uint64_t>(
                static_cast<std::int64_t>(static_cast<std::int8_t>(raw)));
            break;
        case PrimitiveType::Int16:
            raw = static_cast<std::uint64_t>(
                static_cast<std::int64_t>(static_cast<std::int16_t>(raw)));
            break;
        case PrimitiveType::Int32:
            raw = static_cast<std::uint64_t>(
                static_cast<std::int64_t>(static_cast<std::int32_t>(raw)));
            break;
        default:
            break;
    }
    v.bits = raw;
    return v;
}

ArrayCursor Graph::Elements(const Object& o) const {
    // Fixed-size primitive arrays get an empty cursor, because their range counts raw bytes and
    // must not slice the values.
    if (o.kind == ObjectKind::Array ||
        (o.kind == ObjectKind::PrimitiveArray && FixedSize(o.elementType) == 0))
        return ArrayCursor(std::span<const Value>(values).subspan(o.first, o.count));
    return ArrayCursor({});
}

std::string_view Graph::LibraryName(std::int32_t id) const {
    for (const auto& [libId, name] : libraries)
        if (libId == id) return name;
    return {};
}

std::string_view Graph::DecimalText(const Value& v) const {
    if (!v.IsPrimitive(PrimitiveType::Decimal)) return {};
    // The high half is the offset and the low half the size: 40 << 32 | 3 gives the three bytes
    // from offset 40.
    return {reinterpret_cast<const char*>(bytes.data()) + (v.bits >> 32),
            static_cast<std::size_t>(v.bits & 0xFFFF'FFFFu)};
}

}  // namespace nrbf
