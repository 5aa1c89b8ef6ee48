/*
 * Checks the NRBF reader against three sources of bytes: a stored save file, streams produced by
 * the writer, and streams assembled byte by byte. Parse turns bytes into a graph whose root,
 * members and array elements are then looked up, with Deref following references to the objects
 * they name. The hand-made streams reach layouts and malformed input that are easier to spell out
 * as raw records. Failure tests look at the error text as well as the missing result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "nrbf/reader.h"
#include "nrbf/writer.h"
#include "platform/storage.h"

namespace nrbf {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A missing file is recorded as a failure but does not stop the test: the caller gets empty bytes,
// which then fail its own Parse assertion.
Bytes Fixture(const std::string& name) {
    auto bytes = platform::Storage::ReadFile(std::string(TENFOLD_FIXTURES_DIR) + "/save/" + name);
    EXPECT_TRUE(bytes.has_value()) << name;
    return bytes.value_or(Bytes{});
}

// Raw bytes for hand-made streams.
struct Raw {
    // Each method appends to this buffer and returns the object, so a stream reads as one chain.
    // Chains that start from a temporary Raw end in .b, which is copied out before the temporary
    // dies.
    Bytes b;
    Raw& u8(std::uint8_t v) { return b.push_back(v), *this; }
    // Copies the integer in the host's byte order, which matches the format only on a
    // little-endian machine.
    Raw& i32(std::int32_t v) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        b.insert(b.end(), p, p + 4);
        return *this;
    }
    // The length goes into a single byte. The format stores lengths in groups of seven bits with a
    // continuation flag, so this holds only for strings shorter than 128 bytes.
    Raw& str(std::string_view s) {
        u8(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // The root id is a parameter so that a stream can name a root it never defines. The last two
    // integers are the major and minor format version.
    Raw& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
};

TEST(NrbfReader, ReadsDotNetLayoutOfTheRecord) {
    const Bytes bytes = Fixture("midgame.dat");
    std::string error;
    const auto g = Parse(bytes, &error);
    ASSERT_TRUE(g) << error;
    const Object& root = g->Root();
    ASSERT_EQ(root.kind, ObjectKind::Class);
    EXPECT_EQ(g->ClassOf(root).name, "GameData");
    EXPECT_EQ(g->LibraryName(g->ClassOf(root).libraryId),
              "peer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(g->Members(g->ClassOf(root)).size(), 56u);

    // The two bool lists share one class metadata (the second is a ClassWithId record).
    const Object* grid = g->Deref(*g->Member(root, "gridStatus"));
    const Object* checkin = g->Deref(*g->Member(root, "checkinHistory"));
    ASSERT_TRUE(grid && checkin);
    EXPECT_EQ(grid->classIndex, checkin->classIndex);
    EXPECT_EQ(g->Member(*checkin, "_size")->AsInt32(), 7);

    // The cells' backing array is longer than the list.
    const Object* cells = g->Deref(*g->Member(*grid, "_items"));
    ASSERT_TRUE(cells);
    // The list's own _size, 100, tells how many cells count; the remaining 28 slots of the array
    // are spare capacity. Index 99 is therefore the last real cell.
    EXPECT_EQ(cells->length, 128u);
    EXPECT_EQ(g->Member(*grid, "_size")->AsInt32(), 100);
    EXPECT_TRUE(g->PrimitiveElement(*cells, 99).AsBool());
    EXPECT_FALSE(g->PrimitiveElement(*cells, 98).AsBool());

    // The repeated tray name is one object referenced twice.
    const Object* tray = g->Deref(*g->Member(root, "shapeData"));
    const Object* names = g->Deref(*g->Member(*tray, "_items"));
    ASSERT_TRUE(names);
    auto cursor = g->Elements(*names);
    // Declarators are initialised from left to right, so the four Next calls yield elements 0 to 3
    // in order.
    const Value a = *cursor.Next(), none = *cursor.Next(), b = *cursor.Next(), c = *cursor.Next();
    EXPECT_TRUE(none.IsNull());
    ASSERT_TRUE(a.IsObject() && b.IsObject() && c.IsObject());
    EXPECT_EQ(a.index, b.index);
    EXPECT_EQ(g->Text(g->At(c.index)), "Shape8.1");

    const Value id = *g->Member(root, "userId");
    EXPECT_TRUE(id.IsPrimitive(PrimitiveType::UInt64));
    // The largest 64-bit unsigned value, which would come back as -1 if it passed through a signed
    // type.
    EXPECT_EQ(id.AsUInt64(), 18446744073709551615ull);
    const Value reward = *g->Member(root, "lastReward");
    // A DateTime is one 64-bit word with its kind in the top two bits and the ticks below, so the
    // two parts are checked separately.
    EXPECT_EQ(DateTimeKindBits(reward.bits), 1);
    EXPECT_EQ(DateTimeTicks(reward.bits), 639317663990000000);
}

TEST(NrbfReader, WriterConstructsReadBack) {
    Bytes bytes;
    Writer w(bytes);
    w.Header(1);
    w.Library(2, "Lib");
    const MemberType members[] = {
        {"i", BinaryType::Primitive, PrimitiveType::Int32},
        {"d", BinaryType::Primitive, PrimitiveType::Double},
        {"t", BinaryType::Primitive, PrimitiveType::DateTime},
        {"s", BinaryType::String},
        {"later", BinaryType::Object},
        {"boxed", BinaryType::Object},
        {"objects", BinaryType::ObjectArray},
        {"again", BinaryType::Class, PrimitiveType::None, "Node", 2},
    };
    w.ClassWithMembersAndTypes(1, "Node", members, 2);
    // Values follow in the order of the member table above. Members declared as primitives are
    // written bare, while the boxed one, declared as Object, has to carry its own type.
    w.Int32(-7);
    w.Double(2.5);
    w.DateTime(630874242150000000, 2);
    w.String(3, "h\xC3\xA9");
    w.Reference(4);  // defined after the root, as .NET writes it
    w.BoxedInt32(42);
    // The elements must add up to 306: one reference, 1 + 3 + 300 nulls and the nested Node. The
    // three run lengths matter because the format has different records for a single null, a count
    // that fits a byte and a longer count.
    w.ObjectArrayHeader(5, 306);
    w.Reference(3);
    w.Nulls(1);
    w.Nulls(3);
    w.Nulls(300);
    w.ClassWithId(6, 1);  // a second Node inline, reusing the root's metadata
    w.Int32(9);
    w.Double(0);
    w.DateTime(0, 0);
    // Four nulls fill s, later, boxed and objects; the reference after them is the nested Node's
    // "again", pointing back at the root that is still being written.
    w.Null();
    w.Null();
    w.Null();
    w.Null();
    w.Reference(1);
    w.Null();  // root's "again"
    w.String(4, "late");
    w.End();

    std::string error;
    const auto g = Parse(bytes, &error);
    ASSERT_TRUE(g) << error;
    const Object& root = g->Root();
    EXPECT_EQ(g->Member(root, "i")->AsInt32(), -7);
    double d = 0;
    const std::uint64_t bits = g->Member(root, "d")->bits;
    // The value holds the raw bits of the double, so they are copied into a double rather than
    // converted as a number.
    std::memcpy(&d, &bits, 8);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(DateTimeKindBits(g->Member(root, "t")->bits), 2);
    EXPECT_EQ(g->Text(*g->Deref(*g->Member(root, "s"))), "h\xC3\xA9");
    EXPECT_EQ(g->Text(*g->Deref(*g->Member(root, "later"))), "late");
    EXPECT_TRUE(g->Member(root, "boxed")->IsPrimitive(PrimitiveType::Int32));
    EXPECT_EQ(g->Member(root, "boxed")->AsInt32(), 42);

    const Object* array = g->Deref(*g->Member(root, "objects"));
    ASSERT_TRUE(array);
    EXPECT_EQ(array->length, 306u);
    auto cursor = g->Elements(*array);
    std::vector<Value> elements;
    while (auto e = cursor.Next()) elements.push_back(*e);
    ASSERT_EQ(elements.size(), 306u);
    EXPECT_EQ(g->Text(*g->Deref(elements[0])), "h\xC3\xA9");
    // Index 0 is the string and 305 the nested Node, which leaves 1 to 304 for the nulls of all
    // three runs.
    for (std::size_t i = 1; i < 305; ++i) EXPECT_TRUE(elements[i].IsNull()) << i;
    const Object* nested = g->Deref(elements[305]);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->classIndex, root.classIndex);
    EXPECT_EQ(g->Member(*nested, "i")->AsInt32(), 9);
    // Compares addresses: the cycle has to lead to the root object itself, not to an equal copy.
    EXPECT_EQ(g->Deref(*g->Member(*nested, "again")), &root);
}

TEST(NrbfReader, ReadsBinaryArraysAndUntypedMembers) {
    Raw r;
    r.header();
    // A class without member types: every member is a record.
    r.u8(2).i32(1).str("System.Pair").i32(2).str("a").str("b");
    r.u8(8).u8(8).i32(5);  // boxed int
    r.u8(9).i32(2);
    // A 2 x 3 rectangular array of Int16.
    r.u8(7).i32(2).u8(2).i32(2).i32(2).i32(3).u8(0).u8(7);
    // Low byte first, so the elements are 0xFF00 to 0xFF05. The high byte sets the sign bit, and
    // the last element must read as -251, not 65285.
    for (int i = 0; i < 6; ++i) r.u8(static_cast<std::uint8_t>(i)).u8(0xFF);
    r.u8(11);
    std::string error;
    const auto g = Parse(r.b, &error);
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->Member(g->Root(), "a")->AsInt32(), 5);
    const Object* array = g->Deref(*g->Member(g->Root(), "b"));
    ASSERT_TRUE(array);
    EXPECT_EQ(array->rank, 2u);
    EXPECT_EQ(array->length, 6u);
    EXPECT_EQ(g->PrimitiveElement(*array, 5).AsInt32(), static_cast<std::int16_t>(0xFF05));
}

TEST(NrbfReader, RejectsHostileStreamsWithAReason) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // The stream ends right after the declared length, so the reason must come from comparing that
    // length with the bytes that remain.
    auto huge = Raw().header().u8(15).i32(1).i32(0x7FFFFFFF).u8(1).u8(11).b;
    auto hugeNulls = Raw().header().u8(16).i32(1).i32(2).u8(14).i32(0x7FFFFFFF).u8(11).b;
    auto manyMembers = Raw().header().u8(2).i32(1).str("C").i32(0x7FFFFFFF).b;
    auto negative = Raw().header().u8(17).i32(1).i32(-1).u8(11).b;
    auto unknownMetadata = Raw().header().u8(1).i32(1).i32(7).u8(11).b;
    auto duplicate = Raw().header().u8(6).i32(1).str("a").u8(6).i32(1).str("b").u8(11).b;
    auto dangling = Raw().header().u8(2).i32(1).str("C").i32(1).str("x").u8(9).i32(5).u8(11).b;
    auto noRoot = Raw().header(9).u8(6).i32(1).str("a").u8(11).b;
    auto noEnd = Raw().header().u8(6).i32(1).str("a").b;
    auto badVersion = Raw().u8(0).i32(1).i32(-1).i32(2).i32(0).u8(11).b;
    // Five length bytes of seven bits each give 2^35 - 1, more than a 32-bit length can hold.
    auto longLength = Raw().header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F).b;
    auto nullsInMember = Raw().header().u8(2).i32(1).str("C").i32(1).str("x").u8(13).u8(3).u8(11).b;
    auto unknownLibrary = Raw().header().u8(3).i32(1).str("C").i32(0).i32(4).u8(11).b;
    Raw deep;
    deep.header();
    // Each class has one member, and the next class record stands in its place, so 200 objects
    // nest inside one another. The stream simply stops there; the depth has to be reported before
    // the missing end is.
    for (int i = 0; i < 200; ++i) deep.u8(2).i32(i + 1).str("C").i32(1).str("x");
    const Case cases[] = {
        {"array length 2^31-1", huge, "exceeds the input"},
        {"null run past the array", hugeNulls, "overruns"},
        {"member count 2^31-1", manyMembers, "exceeds the input"},
        {"negative length", negative, "negative"},
        {"unknown metadata", unknownMetadata, "not seen before"},
        {"duplicate id", duplicate, "used twice"},
        {"dangling reference", dangling, "missing object"},
        {"root not present", noRoot, "root object"},
        {"no end record", noEnd, "without an end"},
        {"format version", badVersion, "version"},
        {"string length", longLength, "string length"},
        {"null run as member", nullsInMember, "outside an array"},
        {"unknown library", unknownLibrary, "unknown library"},
        {"deep nesting", deep.b, "nested too deeply"},
        {"empty", {}, "truncated"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.bytes, &error)) << c.name;
        // Matching the reason shows that a stream was refused for the defect it was built with and
        // not for some other one.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(NrbfReader, EveryTruncationOfARealFileFails) {
    const Bytes bytes = Fixture("midgame.dat");
    // The whole file has to parse first, or the failures below would say nothing about the cut.
    // The loop then tries each shorter prefix, from no bytes up to all but the last one.
    ASSERT_TRUE(Parse(bytes));
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        EXPECT_FALSE(Parse(std::span(bytes).first(n), &error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
}

}  // namespace
}  // namespace nrbf
