/*
 * Converts a record to and from .NET's binary serialization format. The field list behind
 * VisitGameDataFields drives the member table, the values written and the values read, which keeps
 * names, types and order in step. Writing puts the root record first with references to its lists,
 * then the three list objects, then their backing arrays. Reading parses the bytes into an object
 * graph, checks the root's class and decodes field by field into a temporary record, which
 * replaces the caller's only when every field succeeded.
 */
#include "core/game_data_nrbf.h"

#include <array>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/game_data_fields.h"
#include "nrbf/reader.h"
#include "nrbf/writer.h"

namespace tenfold {
namespace {

using nrbf::BinaryType;
using nrbf::MemberType;
using nrbf::PrimitiveType;

// The root record has id 1 and the library id 2, which is why SerializeGameData numbers further
// objects from 3.
constexpr std::int32_t kLibraryId = 2;
// Each list's full .NET type name appears twice in the output, in the root's member table and in
// the list's own class record, and the two must agree.
constexpr std::string_view kBoolListClass =
    "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
constexpr std::string_view kStringListClass =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
// The format stores a string's length in at most 31 bits.
constexpr std::int32_t kMaxString = 0x7FFF'FFFF;

// Picks the declared wire type from the C++ field type. A type without a branch of its own ends in
// the last one and is declared as a nested GameData, so a new field type needs a branch here, one
// in SerializeGameData's member writer and an overload in Decoder.
template <class T>
constexpr MemberType TypeOf(std::string_view name) {
    if constexpr (std::is_same_v<T, bool>)
        return {name, BinaryType::Primitive, PrimitiveType::Boolean};
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return {name, BinaryType::Primitive, PrimitiveType::Int32};
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return {name, BinaryType::Primitive, PrimitiveType::Int64};
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return {name, BinaryType::Primitive, PrimitiveType::UInt64};
    else if constexpr (std::is_same_v<T, platform::DateTime>)
        return {name, BinaryType::Primitive, PrimitiveType::DateTime};
    else if constexpr (std::is_same_v<T, std::optional<std::string>>)
        return {name, BinaryType::String};
    else if constexpr (std::is_same_v<T, std::vector<bool>>)
        return {name, BinaryType::SystemClass, PrimitiveType::None, kBoolListClass};
    else if constexpr (std::is_same_v<T, std::vector<std::optional<std::string>>>)
        return {name, BinaryType::SystemClass, PrimitiveType::None, kStringListClass};
    else
        return {name, BinaryType::Class, PrimitiveType::None, "GameData", kLibraryId};
}

// The class record's member table, built once from the field list.
const std::array<MemberType, kGameDataMemberCount>& GameDataMembers() {
    static const auto table = [] {
        std::array<MemberType, kGameDataMemberCount> t{};
        std::size_t i = 0;
        // A blank record is enough and avoids the clock and prefs that the default constructor
        // reads.
        const GameData blank = GameData::Blank();
        // Only the field types matter here.
        auto collect = [&](std::string_view name, const auto& field) {
            // kGameDataMemberCount must match the number of fields visited: with more fields i
            // would run past the array, with fewer the table would end in nameless members.
            t[i++] = TypeOf<std::remove_cvref_t<decltype(field)>>(name);
        };
        VisitGameDataFields(blank, collect);
        return t;
    }();
    return table;
}

// These are the fields of .NET's own List class, in the order listTail writes their values.
constexpr std::array<MemberType, 3> kBoolListMembers{{
    {"_items", BinaryType::PrimitiveArray, PrimitiveType::Boolean},
    {"_size", BinaryType::Primitive, PrimitiveType::Int32},
    {"_version", BinaryType::Primitive, PrimitiveType::Int32},
}};
constexpr std::array<MemberType, 3> kStringListMembers{{
    {"_items", BinaryType::StringArray},
    {"_size", BinaryType::Primitive, PrimitiveType::Int32},
    {"_version", BinaryType::Primitive, PrimitiveType::Int32},
}};

// The header names object 1 as the root, and the library comes before the class record that refers
// to it. The member values must follow this prefix directly, in table order, because primitive
// values carry no name or type of their own.
void WritePrefix(nrbf::Writer& w, std::string_view libraryName) {
    w.Header(1);
    w.Library(kLibraryId, libraryName);
    w.ClassWithMembersAndTypes(1, "GameData", GameDataMembers(), kLibraryId);
}

}  // namespace

// Appends to out without clearing it. All refusals come before the first byte is written, so a
// refused record leaves out as it was.
bool SerializeGameData(const GameData& g, std::vector<std::uint8_t>& out, std::string* error,
                       std::string_view libraryName) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // The length checks also protect the code below: cells and written are fixed arrays, filled by
    // loops that run to the lists' sizes.
    if (g.gridStatus.size() != GameDataListSize("gridStatus"))
        return fail("gridStatus has " + std::to_string(g.gridStatus.size()) + " entries");
    if (g.shapeData.size() != GameDataListSize("shapeData"))
        return fail("shapeData has " + std::to_string(g.shapeData.size()) + " entries");
    if (g.checkinHistory.size() != GameDataListSize("checkinHistory"))
        return fail("checkinHistory has " + std::to_string(g.checkinHistory.size()) + " entries");
    if (g.userName && g.userName->size() > kMaxString) return fail("userName is too long");
    for (const auto& s : g.shapeData)
        if (s && s->size() > kMaxString) return fail("a shapeData entry is too long");

    // Only a hint to avoid regrowth; a long name can still make the vector larger.
    out.reserve(out.size() + 2600);
    nrbf::Writer w(out);
    if (libraryName == kGameDataLibrary) {
        // The header and class record never change: lay them out once.
        static const std::vector<std::uint8_t> prefix = [] {
            std::vector<std::uint8_t> bytes;
            nrbf::Writer p(bytes);
            WritePrefix(p, kGameDataLibrary);
            return bytes;
        }();
        w.Bytes(prefix);
    } else {
        // The library name is part of the prefix, so the stored copy serves only the default name.
        WritePrefix(w, libraryName);
    }

    // Ids in the order .NET hands them out: the objects as the members meet them.
    std::int32_t nextId = 3;
    // The members hold only references to the lists, so the ids are kept here until the list
    // objects themselves are written.
    std::int32_t gridId = 0, shapeId = 0, checkinId = 0;
    // Writes one member's value and hands out an id where the value is an object. If the lists and
    // userName are met in declaration order, gridStatus gets 3, shapeData 4, userName 5 and
    // checkinHistory 6, and the backing arrays then take 7 to 9. An absent userName uses no id, so
    // the later ones each drop by one.
    auto member = [&](std::string_view name, const auto& field) {
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, bool>) {
            w.Bool(field);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            w.Int32(field);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            w.Int64(field);
        } else if constexpr (std::is_same_v<T, std::uint64_t>) {
            w.UInt64(field);
        } else if constexpr (std::is_same_v<T, platform::DateTime>) {
            w.DateTime(field.ticks, static_cast<std::uint8_t>(field.kind));
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (field)
                w.String(nextId++, *field);
            else
                w.Null();
        } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
            // Two fields share this type and are told apart by name; a third list of booleans
            // would overwrite checkinId.
            const std::int32_t id = nextId++;
            (name == "gridStatus" ? gridId : checkinId) = id;
            w.Reference(id);
        } else if constexpr (std::is_same_v<T, std::vector<std::optional<std::string>>>) {
            shapeId = nextId++;
            w.Reference(shapeId);
        } else {
            w.Null();  // instance
        }
    };
    VisitGameDataFields(g, member);

    // The array ids are reserved now because each list object refers forward to an array that is
    // written after all three lists.
    const std::int32_t gridItems = nextId++;
    const std::int32_t shapeItems = nextId++;
    const std::int32_t checkinItems = nextId++;
    auto listTail = [&](std::int32_t items, std::size_t size) {
        w.Reference(items);
        w.Int32(static_cast<std::int32_t>(size));
        w.Int32(0);  // _version: only live enumerators care
    };
    w.SystemClassWithMembersAndTypes(gridId, kBoolListClass, kBoolListMembers);
    listTail(gridItems, g.gridStatus.size());
    w.SystemClassWithMembersAndTypes(shapeId, kStringListClass, kStringListMembers);
    listTail(shapeItems, g.shapeData.size());
    // Reuses the class description written with the grid's list, so it has to come after that list
    // and needs no member table.
    w.ClassWithId(checkinId, gridId);
    listTail(checkinItems, g.checkinHistory.size());

    // A vector of bool packs its bits and cannot be viewed as a span of bool, so the values are
    // copied out first. The check-in days reuse the same buffer later.
    bool cells[GameData::ROW * GameData::COLUMN];
    for (std::size_t i = 0; i < g.gridStatus.size(); ++i) cells[i] = g.gridStatus[i];
    w.BoolArray(gridItems, std::span<const bool>(cells, g.gridStatus.size()));

    // The header announces the full entry count, so the strings, references and null runs that
    // follow must add up to it.
    w.StringArrayHeader(shapeItems, static_cast<std::uint32_t>(g.shapeData.size()));
    // A repeated name is written once and referenced, as .NET does.
    std::int32_t written[4] = {};
    // Neighbouring empty entries are gathered into one run. With A, empty, empty, A and 10 as the
    // next free id, the output is string 10, a run of 2 nulls, then a reference to 10: four
    // entries in all.
    std::uint32_t nulls = 0;
    for (std::size_t i = 0; i < g.shapeData.size(); ++i) {
        const auto& s = g.shapeData[i];
        if (!s) {
            ++nulls;
            continue;
        }
        // The pending run goes out before the next name, or the name would land in too early a
        // slot; the exchange also restarts the count.
        if (nulls) w.Nulls(std::exchange(nulls, 0));
        std::int32_t same = 0;
        // Zero in written means that no string was written for that slot, which is unambiguous
        // because ids start at 3. A repeat leaves its own slot at zero, so a third copy still
        // finds the first. userName is not searched, so a piece name equal to it gets a string of
        // its own.
        for (std::size_t j = 0; j < i && !same; ++j)
            if (written[j] && g.shapeData[j] == s) same = written[j];
        if (same) {
            w.Reference(same);
        } else {
            written[i] = nextId++;
            w.String(written[i], *s);
        }
    }
    // A run at the end has no name after it to trigger the write; an empty tray is written
    // entirely here, as one run of 4.
    if (nulls) w.Nulls(nulls);

    for (std::size_t i = 0; i < g.checkinHistory.size(); ++i) cells[i] = g.checkinHistory[i];
    w.BoolArray(checkinItems, std::span<const bool>(cells, g.checkinHistory.size()));
    w.End();
    return true;
}

namespace {

using nrbf::Graph;
using nrbf::Object;
using nrbf::ObjectKind;
using nrbf::Value;

// Accepts the class with or without a namespace: "Some.GameData" passes, while "MyGameData" fails
// for lack of the dot.
bool IsGameDataClass(std::string_view name) {
    return name == "GameData" || (name.size() > 9 && name.substr(name.size() - 9) == ".GameData");
}

// Reads List<T>'s backing array and size; the array may be longer than the list.
const Object* ListItems(const Graph& graph, const Value& v, std::uint32_t& size, std::string& why) {
    const Object* list = graph.Deref(v);
    if (!list || list->kind != ObjectKind::Class) {
        why = "is not a list";
        return nullptr;
    }
    // Only _items and _size are needed; _version is ignored.
    const auto items = graph.Member(*list, "_items", 0);
    const auto count = graph.Member(*list, "_size", 1);
    if (!items || !count || !count->IsPrimitive(PrimitiveType::Int32)) {
        why = "is not a list";
        return nullptr;
    }
    const Object* array = graph.Deref(*items);
    // The sign is tested before the cast to unsigned. A size of 4 with an array of 8 is fine,
    // since a .NET list keeps spare capacity, but a size of 9 is refused, so callers can index up
    // to size.
    if (!array || count->AsInt32() < 0 ||
        static_cast<std::uint32_t>(count->AsInt32()) > array->length) {
        why = "has a list size beyond its items";
        return nullptr;
    }
    size = static_cast<std::uint32_t>(count->AsInt32());
    return array;
}

// Decodes the root's members one at a time, with the overload of Decode chosen by the field's
// type. A failing overload leaves a fragment in why, such as "has the wrong type", which Field
// completes to "member level has the wrong type".
struct Decoder {
    const Graph& graph;
    const Object& root;
    std::string why;
    std::uint32_t index = 0;

    template <class T>
    bool Field(std::string_view name, T& field) {
        // index moves on with every call, so Field must be called once per field in the order of
        // the field list.
        const auto v = graph.Member(root, name, index++);
        if (!v) {
            why = "member " + std::string(name) + " is missing";
            return false;
        }
        if (!Decode(name, *v, field)) {
            why = "member " + std::string(name) + " " + why;
            return false;
        }
        return true;
    }

    // The stored type must match exactly; nothing is widened, so an Int32 stored for a 64-bit
    // field is refused.
    bool Expect(const Value& v, PrimitiveType t) {
        if (v.IsPrimitive(t)) return true;
        why = "has the wrong type";
        return false;
    }
    // The field is assigned only after the type check. The trailing true makes the result mean
    // success; without it a stored false, or a zero in the overloads below, would count as a
    // failure.
    bool Decode(std::string_view, const Value& v, bool& f) {
        return Expect(v, PrimitiveType::Boolean) && (f = v.AsBool(), true);
    }
    bool Decode(std::string_view, const Value& v, std::int32_t& f) {
        return Expect(v, PrimitiveType::Int32) && (f = v.AsInt32(), true);
    }
    bool Decode(std::string_view, const Value& v, std::int64_t& f) {
        return Expect(v, PrimitiveType::Int64) && (f = v.AsInt64(), true);
    }
    bool Decode(std::string_view, const Value& v, std::uint64_t& f) {
        return Expect(v, PrimitiveType::UInt64) && (f = v.AsUInt64(), true);
    }
    bool Decode(std::string_view, const Value& v, platform::DateTime& f) {
        if (!Expect(v, PrimitiveType::DateTime)) return false;
        // Ticks and kind share one 64-bit value, so each is extracted separately.
        f.ticks = nrbf::DateTimeTicks(v.bits);
        // Kind 3 is .NET's local time inside a daylight-saving overlap: still local.
        const auto kind = nrbf::DateTimeKindBits(v.bits);
        f.kind = static_cast<platform::DateTimeKind>(kind == 3 ? 2 : kind);
        // The bits set aside for ticks can hold more than the last valid date, so the range needs
        // its own check.
        if (f.ticks > platform::DateTime::MaxTicks) {
            why = "is out of range";
            return false;
        }
        return true;
    }
    // A null becomes an absent value rather than an empty string, a difference the tray relies on.
    // Serves both userName and the single tray entries.
    bool Text(const Value& v, std::optional<std::string>& f) {
        if (v.IsNull()) {
            f.reset();
            return true;
        }
        const Object* s = graph.Deref(v);
        if (!s || s->kind != ObjectKind::String) {
            why = "is not a string";
            return false;
        }
        f.emplace(graph.Text(*s));
        return true;
    }
    bool Decode(std::string_view, const Value& v, std::optional<std::string>& f) {
        return Text(v, f);
    }
    // Lists keep the length they were stored with; the caller decides what a wrong one means.
    bool Decode(std::string_view, const Value& v, std::vector<bool>& f) {
        std::uint32_t size = 0;
        const Object* items = ListItems(graph, v, size, why);
        if (!items) return false;
        // ListItems compared the size with a count of elements. The loop below reads one byte per
        // entry, which is right only for booleans.
        if (items->kind != ObjectKind::PrimitiveArray ||
            items->elementType != PrimitiveType::Boolean) {
            why = "is not a list of booleans";
            return false;
        }
        const auto bytes = graph.PrimitiveBytes(*items);
        f.resize(size);
        // Any non-zero byte counts as true.
        for (std::uint32_t i = 0; i < size; ++i) f[i] = bytes[i] != 0;
        return true;
    }
    bool Decode(std::string_view, const Value& v, std::vector<std::optional<std::string>>& f) {
        std::uint32_t size = 0;
        const Object* items = ListItems(graph, v, size, why);
        if (!items) return false;
        if (items->kind != ObjectKind::Array) {
            why = "is not a list of strings";
            return false;
        }
        auto cursor = graph.Elements(*items);
        // Only the first size entries are read; spare capacity at the end of the array is ignored.
        f.resize(size);
        for (std::uint32_t i = 0; i < size; ++i) {
            const auto e = cursor.Next();
            // Entries are placed by position, so the cursor has to yield one value per slot, nulls
            // included. The message replaces the one Text may have set, so that it describes the
            // whole list.
            if (!e || !Text(*e, f[i])) {
                why = "is not a list of strings";
                return false;
            }
        }
        return true;
    }
    bool Decode(std::string_view, const Value&, const GameData*& f) {
        f = nullptr;  // a nested record here is read and dropped
        return true;
    }
};

}  // namespace

// On Malformed, error holds the reason; on NotGameData it holds only what the root is, which the
// caller builds into its own message. Apart from Ok, out is left unchanged. A list of another
// length still decodes as Ok, and it is up to the caller to run RepairListSizes before saving the
// record.
DecodeStatus DecodeGameData(std::span<const std::uint8_t> bytes, GameData& out,
                            std::string* error) {
    std::string why;
    const auto graph = nrbf::Parse(bytes, &why);
    if (!graph) {
        if (error) *error = why;
        return DecodeStatus::Malformed;
    }
    const Object& root = graph->Root();
    if (root.kind != ObjectKind::Class || !IsGameDataClass(graph->ClassOf(root).name)) {
        if (error)
            *error = root.kind == ObjectKind::Class    ? std::string(graph->ClassOf(root).name)
                     : root.kind == ObjectKind::String ? "System.String"
                                                       : "an array";
        return DecodeStatus::NotGameData;
    }
    // Decoding goes into a separate record, so a failure halfway through cannot leave the caller
    // with a mix of old and new fields.
    GameData record = GameData::Blank();
    Decoder decoder{*graph, root, {}};
    bool ok = true;
    // The visit runs on over the remaining fields after a failure; testing ok first skips them and
    // keeps the first failure's message.
    VisitGameDataFields(record, [&](std::string_view name, auto& field) {
        if (ok) ok = decoder.Field(name, field);
    });
    if (!ok) {
        if (error) *error = decoder.why;
        return DecodeStatus::Malformed;
    }
    out = std::move(record);
    return DecodeStatus::Ok;
}

}  // namespace tenfold
