#pragma once
// The enumerations of the [MS-NRBF] binary object stream format.

#include <cstddef>
#include <cstdint>

namespace nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
    // Not on the wire: members of classes written without type information.
    Unknown = 255,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// Bytes of a fixed-size primitive; 0 for the variable-size ones (Char, Decimal) and invalid codes.
constexpr std::size_t FixedSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

/// True for the primitive codes that may carry a value (not None, Null or String).
constexpr bool IsValuePrimitive(PrimitiveType t) {
    return FixedSize(t) != 0 || t == PrimitiveType::Char || t == PrimitiveType::Decimal;
}

/// .NET packs a DateTime into 64 bits: ticks in the low 62, the kind in the top 2.
constexpr std::uint64_t PackDateTime(std::int64_t ticks, std::uint8_t kind) {
    return (static_cast<std::uint64_t>(ticks) & 0x3FFF'FFFF'FFFF'FFFFull) |
           (static_cast<std::uint64_t>(kind & 3u) << 62);
}
constexpr std::int64_t DateTimeTicks(std::uint64_t raw) {
    return static_cast<std::int64_t>(raw & 0x3FFF'FFFF'FFFF'FFFFull);
}
constexpr std::uint8_t DateTimeKindBits(std::uint64_t raw) {
    return static_cast<std::uint8_t>(raw >> 62);
}

}  // namespace nrbf
