/*
 * Appends each record to the caller's buffer as one type byte followed by its fields in wire
 * order, built from the small Byte, Int32 and LengthPrefixed helpers. The two full class records
 * share Members for their type tables. No ids, counts or open records are remembered between
 * calls, so the caller must follow a class record or array header with exactly the values it
 * announced, and finish with End.
 */
#include "nrbf/writer.h"

namespace nrbf {

void Writer::Header(std::int32_t rootId, std::int32_t headerId) {
    Record(RecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(headerId);
    // Format version, major 1 then minor 0.
    Int32(1);
    Int32(0);
}

void Writer::Library(std::int32_t id, std::string_view name) {
    Record(RecordType::BinaryLibrary);
    Int32(id);
    LengthPrefixed(name);
}

// Member data goes out column by column, not member by member: the names, then the type bytes,
// then the extra type data. An Int32 member a and a String member b give count 2, both names,
// types 0 and 1, then a single 8, since String has no extra data.
void Writer::Members(std::span<const MemberType> members) {
    Int32(static_cast<std::int32_t>(members.size()));
    for (const auto& m : members) LengthPrefixed(m.name);
    for (const auto& m : members) Byte(static_cast<std::uint8_t>(m.type));
    for (const auto& m : members) {
        switch (m.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<std::uint8_t>(m.primitive));
                break;
            case BinaryType::SystemClass:
                LengthPrefixed(m.className);
                break;
            case BinaryType::Class:
                LengthPrefixed(m.className);
                Int32(m.libraryId);
                break;
            default:
                break;
        }
    }
}

void Writer::ClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                      std::span<const MemberType> members, std::int32_t libraryId) {
    Record(RecordType::ClassWithMembersAndTypes);
    Int32(id);
    LengthPrefixed(name);
    Members(members);
    Int32(libraryId);
}

void Writer::SystemClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                            std::span<const MemberType> members) {
    Record(RecordType::SystemClassWithMembersAndTypes);
    Int32(id);
    LengthPrefixed(name);
    Members(members);
}

void Writer::ClassWithId(std::int32_t id, std::int32_t metadataId) {
    Record(RecordType::ClassWithId);
    Int32(id);
    Int32(metadataId);
}

void Writer::String(std::int32_t id, std::string_view text) {
    Record(RecordType::BinaryObjectString);
    Int32(id);
    LengthPrefixed(text);
}

void Writer::Reference(std::int32_t id) {
    Record(RecordType::MemberReference);
    Int32(id);
}

void Writer::Null() {
    Record(RecordType::ObjectNull);
}

// The count picks the record: 1 null takes one byte, 2 to 255 take two, and 256 or more take five
// because the count no longer fits in a byte.
void Writer::Nulls(std::uint32_t count) {
    if (count == 1) {
        Null();
    } else if (count < 256) {
        Record(RecordType::ObjectNullMultiple256);
        Byte(static_cast<std::uint8_t>(count));
    } else {
        Record(RecordType::ObjectNullMultiple);
        Int32(static_cast<std::int32_t>(count));
    }
}

void Writer::PrimitiveArrayHeader(std::int32_t id, std::uint32_t count, PrimitiveType type) {
    Record(RecordType::ArraySinglePrimitive);
    Int32(id);
    Int32(static_cast<std::int32_t>(count));
    Byte(static_cast<std::uint8_t>(type));
}

void Writer::BoolArray(std::int32_t id, std::span<const bool> items) {
    PrimitiveArrayHeader(id, static_cast<std::uint32_t>(items.size()), PrimitiveType::Boolean);
    // Taken before the resize, so the values land right after the header.
    const std::size_t at = _out.size();
    _out.resize(at + items.size());
    for (std::size_t i = 0; i < items.size(); ++i) _out[at + i] = items[i] ? 1 : 0;
}

void Writer::StringArrayHeader(std::int32_t id, std::uint32_t count) {
    Record(RecordType::ArraySingleString);
    Int32(id);
    Int32(static_cast<std::int32_t>(count));
}

void Writer::ObjectArrayHeader(std::int32_t id, std::uint32_t count) {
    Record(RecordType::ArraySingleObject);
    Int32(id);
    Int32(static_cast<std::int32_t>(count));
}

void Writer::BoxedInt32(std::int32_t value) {
    Record(RecordType::MemberPrimitiveTyped);
    Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    Int32(value);
}

void Writer::End() {
    Record(RecordType::MessageEnd);
}

// Writes the byte count seven bits at a time, low bits first, with the top bit set on every byte
// but the last. A length of 300 becomes AC 02: 300 | 0x80 is 0x1AC, cut to AC, and 300 >> 7 leaves
// 2. An empty string is a single 0 byte.
void Writer::LengthPrefixed(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
        Byte(static_cast<std::uint8_t>(n | 0x80));
        n >>= 7;
    }
    Byte(static_cast<std::uint8_t>(n));
    Raw(s.data(), s.size());
}

}  // namespace nrbf
