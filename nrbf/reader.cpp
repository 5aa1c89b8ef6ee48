/*
 * Decodes a stream in one forward pass into the graph's flat tables, then turns object ids into
 * table indices in a second step. Record reading is recursive: a class member or array element may
 * itself be a whole object, which is entered in the tables and handed back to its holder as a
 * Value. References may point forwards, so they keep their raw ids until the end record has been
 * read. The first failure ends the parse, and each step passes false up to the caller. Counts are
 * checked against the bytes left before a table is resized to them.
 */
#include "nrbf/reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/utf8.h"

namespace nrbf {
namespace {

// Deeper inline nesting than this is refused rather than risking the stack.
constexpr int kMaxDepth = 64;
// The largest length a signed 32-bit count can express. It also caps the stream size and the
// object count, so offsets and indices fit the 32-bit fields of Object and Value.
constexpr std::uint32_t kMaxLength = 0x7FFF'FFFF;

// State of a single parse. Reading moves _pos forward through the graph's own copy of the bytes,
// so the string views it stores stay valid as long as the graph keeps that buffer.
class Reader {
public:
    Reader(Graph& graph, std::string* error) : _g(graph), _error(error) { _ids.reserve(16); }

    bool Run() {
        // Taken once: the byte table must not be resized or reassigned while the reader runs, or
        // this pointer and the stored views would dangle.
        _data = _g.bytes.data();
        _size = _g.bytes.size();
        std::uint8_t type = 0;
        if (!U8(type)) return false;
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            return Fail("stream does not start with a header");
        std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
        if (!I32(rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
        if (major != 1 || minor != 0) return Fail("unsupported format version");
        for (;;) {
            if (_pos >= _size) return Fail("stream ends without an end record");
            // The type byte is only peeked at, since ReadRecord reads it again for itself. Reading
            // stops at the end record, and bytes after it are not looked at.
            if (_data[_pos] == static_cast<std::uint8_t>(RecordType::MessageEnd)) {
                ++_pos;
                break;
            }
            // The value is dropped because a top-level record is already in the object table. It
            // can be reached by its id, as the root or through a reference.
            Value v;
            if (!ReadRecord(v, Context::TopLevel)) return false;
        }
        // This must come before the root lookup, as it sorts the id table that Find searches.
        if (!ResolveReferences()) return false;
        const auto root = Find(rootId);
        if (!root) return Fail("root object " + std::to_string(rootId) + " not in the stream");
        _g.rootIndex = *root;
        return true;
    }

private:
    enum class Context { TopLevel, Member, Element };

    // Returns false so that callers can write return Fail(...). The position is where reading had
    // got to, which may be just past the field that was refused.
    [[gnu::cold, gnu::noinline]] bool Fail(const std::string& what) {
        if (_error) *_error = what + " (at byte " + std::to_string(_pos) + ")";
        return false;
    }
    [[gnu::cold, gnu::noinline]] bool Truncated(std::size_t n) {
        return Fail("truncated: needs " + std::to_string(n) + " bytes, " + std::to_string(Left()) +
                    " left");
    }
    std::size_t Left() const { return _size - _pos; }
    bool Need(std::size_t n) {
        // Comparing with what is left, rather than adding n to _pos, cannot overflow, because _pos
        // never passes _size.
        if (n <= Left()) [[likely]]
            return true;
        return Truncated(n);
    }
    bool U8(std::uint8_t& out) {
        if (!Need(1)) return false;
        out = _data[_pos++];
        return true;
    }
    bool I32(std::int32_t& out) {
        if (!Need(4)) return false;
        std::memcpy(&out, _data + _pos, 4);
        _pos += 4;
        return true;
    }
    // Counts are signed on the wire. Refusing negatives here lets callers treat the result as
    // unsigned, at most 0x7FFFFFFF.
    bool Length(std::uint32_t& out, const char* what) {
        std::int32_t n = 0;
        if (!I32(n)) return false;
        if (n < 0) return Fail(std::string("negative ") + what);
        out = static_cast<std::uint32_t>(n);
        return true;
    }
    bool Id(std::int32_t& out) { return I32(out); }

    // A 7-bit encoded length then UTF-8 bytes.
    bool String(std::string_view& out) {
        std::uint32_t length = 0;
        // At the end of the input this test fails as well, and LongLength then reports the
        // truncation.
        if (_pos < _size && _data[_pos] < 0x80) {
            length = _data[_pos++];  // the common one-byte length
        } else {
            if (!LongLength(length)) return false;
        }
        if (!Need(length)) return false;
        // A view, not a copy. The text is not checked for valid UTF-8 here.
        out = {reinterpret_cast<const char*>(_data + _pos), length};
        _pos += length;
        return true;
    }
    // Seven bits per byte, lowest group first, with the top bit set while more follow. AC 02 gives
    // 0x2C + (2 << 7) = 44 + 256 = 300. The caller must pass length as zero, since the groups are
    // or-ed into it.
    bool LongLength(std::uint32_t& length) {
        for (int shift = 0;; shift += 7) {
            if (shift > 28) return Fail("string length is more than five bytes");
            std::uint8_t b = 0;
            if (!U8(b)) return false;
            // The fifth byte may add only bits 28 to 30, which keeps the length within 31 bits.
            // The mask also covers the continuation bit, so a sixth byte is never asked for.
            if (shift == 28 && (b & 0xF8)) return Fail("string length out of range");
            length |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
    }
    // Offset and size of a string in the bytes, for objects that keep it as a span.
    bool StringSpan(std::uint32_t& offset, std::uint32_t& size) {
        std::string_view s;
        if (!String(s)) return false;
        // The view always points into _data, even for an empty string, so the subtraction gives a
        // valid offset.
        offset = static_cast<std::uint32_t>(s.data() - reinterpret_cast<const char*>(_data));
        size = static_cast<std::uint32_t>(s.size());
        return true;
    }

    bool PrimitiveCode(PrimitiveType& out) {
        std::uint8_t code = 0;
        if (!U8(code)) return false;
        out = static_cast<PrimitiveType>(code);
        // Checked where the code is read, so an array or member type is known to be usable before
        // any of its values are read.
        if (!IsValuePrimitive(out)) return Fail("invalid primitive type " + std::to_string(code));
        return true;
    }

    // Reads one value without a record header; the type comes from the class metadata, the array
    // header or a preceding type code. It appends to no table, which ClassMembers relies on when
    // it passes a slot of the value table.
    bool Primitive(PrimitiveType t, Value& v) {
        if (const std::size_t size = FixedSize(t)) {
            if (!Need(size)) return false;
            // Zeroed first because the copies fill only the low bytes, on a little-endian host;
            // the upper ones must not hold leftovers.
            std::uint64_t raw = 0;
            // Constant sizes let the copies compile to single loads.
            switch (size) {
                case 1:
                    raw = _data[_pos];
                    break;
                case 2:
                    std::memcpy(&raw, _data + _pos, 2);
                    break;
                case 4:
                    std::memcpy(&raw, _data + _pos, 4);
                    break;
                default:
                    std::memcpy(&raw, _data + _pos, 8);
                    break;
            }
            _pos += size;
            // Signed types are widened to 64 bits so that AsInt32 and AsInt64 agree. Int16 bytes
            // FE FF load as 0xFFFE, become -2, and are stored as 0xFFFFFFFFFFFFFFFE.
            if (t == PrimitiveType::SByte)
                raw = static_cast<std::uint64_t>(std::int64_t(static_cast<std::int8_t>(raw)));
            else if (t == PrimitiveType::Int16)
                raw = static_cast<std::uint64_t>(std::int64_t(static_cast<std::int16_t>(raw)));
            else if (t == PrimitiveType::Int32)
                raw = static_cast<std::uint64_t>(std::int64_t(static_cast<std::int32_t>(raw)));
            else if (t == PrimitiveType::Boolean && raw > 1)
                raw = 1;
            v = Value{ValueKind::Primitive, t, 0, raw};
            return true;
        }
        v = Value{ValueKind::Primitive, t, 0, 0};
        if (t == PrimitiveType::Char) return Utf8Char(v.bits);
        if (t == PrimitiveType::Decimal) {
            std::uint32_t offset = 0, size = 0;
            if (!StringSpan(offset, size)) return false;
            // A Decimal stays as text in the stream; its place is packed here and unpacked by
            // Graph::DecimalText.
            v.bits = (std::uint64_t{offset} << 32) | size;
            return true;
        }
        return Fail("invalid primitive type");
    }

    // One UTF-8 encoded character.
    bool Utf8Char(std::uint64_t& out) {
        if (!Need(1)) return false;
        // The lead byte tells the length, and the whole sequence must be present before it is
        // decoded.
        const std::size_t length = platform::Utf8SequenceLength(_data[_pos]);
        if (length == 0) return Fail("invalid UTF-8 character");
        if (!Need(length)) return false;
        const auto c = platform::DecodeUtf8(
            std::string_view(reinterpret_cast<const char*>(_data + _pos), length), 0);
        if (!c) return Fail("invalid UTF-8 character");
        _pos += length;
        out = c->codePoint;
        return true;
    }

    // Gives the object the next table index and records its id. Duplicate ids are not noticed here
    // but in ResolveReferences, once the ids are sorted. The object is copied, so its first, count
    // and length must be final before this call.
    bool AddObject(const Object& o, Value& v) {
        if (_g.objects.size() >= kMaxLength) return Fail("too many objects");
        const auto index = static_cast<std::uint32_t>(_g.objects.size());
        _g.objects.push_back(o);
        _ids.emplace_back(o.id, index);
        v = Value{ValueKind::Object, PrimitiveType::None, index, 0};
        return true;
    }

    // One record that stands for a value: an object, a string, a null, a reference or a boxed
    // primitive, after any library records in front of it.
    bool ReadRecord(Value& v, Context context) {
        // Level 65 is refused. The depth is not restored on that path, which does no harm because
        // a failure ends the whole parse.
        if (++_depth > kMaxDepth) return Fail("objects nested too deeply");
        const bool ok = ReadRecordBody(v, context);
        --_depth;
        return ok;
    }

    bool ReadRecordBody(Value& v, Context context) {
        std::uint8_t code = 0;
        // Library records stand for no value, so any number of them is consumed until a record
        // that does is found.
        for (;;) {
            if (!U8(code)) return false;
            if (code != static_cast<std::uint8_t>(RecordType::BinaryLibrary)) break;
            if (!Library()) return false;
        }
        const auto type = static_cast<RecordType>(code);
        switch (type) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return ClassRecord(type, v);
            case RecordType::BinaryObjectString: {
                Object o;
                o.kind = ObjectKind::String;
                if (!Id(o.id) || !StringSpan(o.first, o.count)) return false;
                return AddObject(o, v);
            }
            case RecordType::ArraySinglePrimitive:
                return SinglePrimitiveArray(v);
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                Object o;
                o.kind = ObjectKind::Array;
                o.stringElements = type == RecordType::ArraySingleString;
                if (!Id(o.id) || !Length(o.length, "array length")) return false;
                return RecordElements(o, v);
            }
            case RecordType::BinaryArray:
                return BinaryArray(v);
            default:
                break;
        }
        // The kinds above define objects and may stand anywhere. Those below only fill a slot, so
        // at top level there would be nothing to hold them.
        if (context == Context::TopLevel)
            return Fail("record " + std::to_string(code) + " where an object must stand");
        switch (type) {
            case RecordType::MemberPrimitiveTyped: {
                PrimitiveType t{};
                return PrimitiveCode(t) && Primitive(t, v);
            }
            case RecordType::MemberReference: {
                std::int32_t id = 0;
                if (!Id(id)) return false;
                // The id is kept as its bit pattern, so a negative id survives the cast back in
                // ResolveReferences. The target may not have been read yet.
                v = Value{ValueKind::Reference, PrimitiveType::None, static_cast<std::uint32_t>(id),
                          0};
                return true;
            }
            case RecordType::ObjectNull:
                v = Value{};
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                // A member has exactly one slot, so a run is accepted only where RecordElements
                // can count its nulls.
                if (context != Context::Element) return Fail("run of nulls outside an array");
                std::uint32_t count = 0;
                if (type == RecordType::ObjectNullMultiple256) {
                    std::uint8_t n = 0;
                    if (!U8(n)) return false;
                    count = n;
                } else if (!Length(count, "null count")) {
                    return false;
                }
                v = Value{ValueKind::NullRun, PrimitiveType::None, count, 0};
                return true;
            }
            default:
                return Fail("unexpected record type " + std::to_string(code));
        }
    }

    bool Library() {
        std::int32_t id = 0;
        std::string_view name;
        if (!Id(id) || !String(name)) return false;
        // A second definition would make the id ambiguous for the classes that refer to it.
        for (const auto& lib : _g.libraries)
            if (lib.first == id) return Fail("library " + std::to_string(id) + " defined twice");
        _g.libraries.emplace_back(id, name);
        return true;
    }

    bool KnownLibrary(std::int32_t id) {
        for (const auto& lib : _g.libraries)
            if (lib.first == id) return true;
        return Fail("unknown library " + std::to_string(id));
    }

    bool ClassRecord(RecordType type, Value& v) {
        Object o;
        o.kind = ObjectKind::Class;
        if (!Id(o.id)) return false;
        // This record has no names or types of its own; it borrows the layout of an earlier
        // object, named by that object's id.
        if (type == RecordType::ClassWithId) {
            std::int32_t metadataId = 0;
            if (!Id(metadataId)) return false;
            // Searched from the newest entry back. Only metadata already read can match, so a
            // forward reference to a layout fails.
            auto it = std::find_if(_g.classes.rbegin(), _g.classes.rend(),
                                   [&](const ClassInfo& c) { return c.objectId == metadataId; });
            if (it == _g.classes.rend())
                return Fail("class metadata " + std::to_string(metadataId) + " not seen before");
            // Turns the reverse position into a forward index: with three classes, a match on the
            // newest is at distance 3 from rend, and 3 - 1 = 2.
            o.classIndex = static_cast<std::uint32_t>(std::distance(it, _g.classes.rend()) - 1);
        } else {
            if (!ClassMetadata(type, o.id, o.classIndex)) return false;
        }
        return ClassMembers(o, v);
    }

    bool ClassMetadata(RecordType type, std::int32_t objectId, std::uint32_t& classIndex) {
        ClassInfo c;
        c.objectId = objectId;
        c.system = type == RecordType::SystemClassWithMembers ||
                   type == RecordType::SystemClassWithMembersAndTypes;
        std::uint32_t count = 0;
        if (!String(c.name) || !Length(count, "member count")) return false;
        // Every member name takes at least one byte.
        if (count > Left())
            return Fail("member count " + std::to_string(count) + " exceeds the input");
        c.firstMember = static_cast<std::uint32_t>(_g.members.size());
        c.memberCount = count;
        _g.members.resize(_g.members.size() + count);
        // This pointer stays valid through the function, since nothing below adds to the member
        // table.
        MemberInfo* m = _g.members.data() + c.firstMember;
        for (std::uint32_t i = 0; i < count; ++i)
            if (!String(m[i].name)) return false;
        // Without types the members keep BinaryType::Unknown, and ClassMembers then reads each
        // value as a full record.
        const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                           type == RecordType::ClassWithMembersAndTypes;
        if (typed) {
            if (!Need(count)) return false;
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint8_t t = _data[_pos++];
                if (t > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                    return Fail("invalid member type " + std::to_string(t));
                m[i].type = static_cast<BinaryType>(t);
            }
            // The type codes come as one block and their extra information as a second, so two
            // passes in member order are needed.
            for (std::uint32_t i = 0; i < count; ++i)
                if (!TypeInfo(m[i].type, m[i].primitive, m[i].className, m[i].libraryId))
                    return false;
        }
        if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
            if (!I32(c.libraryId) || !KnownLibrary(c.libraryId)) return false;
        }
        // Added only once complete. ClassMembers looks the layout up by this index, and later
        // ClassWithId records find it by object id.
        classIndex = static_cast<std::uint32_t>(_g.classes.size());
        _g.classes.push_back(c);
        return true;
    }

    // The additional information that follows some binary type codes.
    bool TypeInfo(BinaryType type, PrimitiveType& primitive, std::string_view& className,
                  std::int32_t& libraryId) {
        switch (type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return PrimitiveCode(primitive);
            case BinaryType::SystemClass:
                return String(className);
            case BinaryType::Class:
                return String(className) && I32(libraryId);
            default:
                return true;
        }
    }

    bool ClassMembers(Object& o, Value& v) {
        // A copy, because reading a member may define further classes and move the class table.
        const ClassInfo c = _g.classes[o.classIndex];
        // Every member value takes at least one byte.
        if (c.memberCount > Left()) return Fail("class members exceed the input");
        o.first = static_cast<std::uint32_t>(_g.values.size());
        o.count = c.memberCount;
        // The slots are reserved as one block before any member is read. Nested objects append
        // behind it, so this object's values stay contiguous.
        _g.values.resize(_g.values.size() + c.memberCount);
        Value self;
        // Registered before its members, so an object has a lower index than the objects nested in
        // it. Arrays do the reverse and are registered after their elements.
        if (!AddObject(o, self)) return false;
        for (std::uint32_t i = 0; i < c.memberCount; ++i) {
            // This reference is used only before the nested read below, which may grow the member
            // table and move it.
            const MemberInfo& m = _g.members[c.firstMember + i];
            if (m.type == BinaryType::Primitive) {
                // Straight into the slot: a primitive never grows the table.
                if (!Primitive(m.primitive, _g.values[o.first + i])) return false;
                continue;
            }
            // Read into a local first: nested records can reallocate the value table, so the slot
            // is looked up again afterwards.
            Value member;
            if (!ReadRecord(member, Context::Member)) return false;
            _g.values[o.first + i] = member;
        }
        v = self;
        return true;
    }

    bool SinglePrimitiveArray(Value& v) {
        Object o;
        o.kind = ObjectKind::PrimitiveArray;
        if (!Id(o.id) || !Length(o.length, "array length") || !PrimitiveCode(o.elementType))
            return false;
        return PrimitiveElements(o, v);
    }

    bool PrimitiveElements(Object& o, Value& v) {
        if (const std::size_t size = FixedSize(o.elementType)) {
            // Dividing avoids an overflow in length * size. With 10 bytes left and 4-byte
            // elements, 10 / 4 allows 2, and a length of 3 is refused.
            if (o.length > Left() / size)
                return Fail("array of " + std::to_string(o.length) + " elements exceeds the input");
            o.first = static_cast<std::uint32_t>(_pos);
            o.count = static_cast<std::uint32_t>(o.length * size);
            // The elements stay where they are in the bytes and are decoded on demand by
            // Graph::PrimitiveElement, so a large array costs only one Object.
            _pos += o.count;
            return AddObject(o, v);
        }
        // Char and Decimal elements vary in size but take at least one byte each.
        if (o.length > Left()) return Fail("array exceeds the input");
        o.first = static_cast<std::uint32_t>(_g.values.size());
        o.count = o.length;
        _g.values.resize(_g.values.size() + o.length);
        for (std::uint32_t i = 0; i < o.length; ++i) {
            Value e;
            if (!Primitive(o.elementType, e)) return false;
            _g.values[o.first + i] = e;
        }
        return AddObject(o, v);
    }

    // Elements that are records; they go to a scratch stack first because nested objects
    // append their own values to the table while the array is being read.
    bool RecordElements(Object& o, Value& v) {
        // Arrays being read share the scratch stack, each owning the part above its base. An inner
        // array cuts the stack back to its own base before returning, so the outer one's elements
        // are still on top.
        const std::size_t base = _scratch.size();
        std::uint64_t filled = 0;
        while (filled < o.length) {
            Value e;
            if (!ReadRecord(e, Context::Element)) return false;
            if (e.kind == ValueKind::NullRun) {
                // A run must end within the array. With length 5 and 3 filled, a run of 2 fits
                // exactly and a run of 3 is refused.
                if (e.index > o.length - filled) return Fail("run of nulls overruns the array");
                filled += e.index;
            } else {
                ++filled;
            }
            _scratch.push_back(e);
        }
        o.first = static_cast<std::uint32_t>(_g.values.size());
        // Counts stored values, not elements: one object and a run of 4 nulls give count 2, while
        // length stays 5.
        o.count = static_cast<std::uint32_t>(_scratch.size() - base);
        _g.values.insert(_g.values.end(), _scratch.begin() + static_cast<std::ptrdiff_t>(base),
                         _scratch.end());
        _scratch.resize(base);
        return AddObject(o, v);
    }

    bool BinaryArray(Value& v) {
        Object o;
        std::uint8_t shape = 0;
        std::int32_t rank = 0;
        if (!Id(o.id) || !U8(shape) || !I32(rank)) return false;
        if (shape > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset))
            return Fail("invalid array shape");
        if (rank < 1 || rank > 32) return Fail("invalid array rank");
        o.rank = static_cast<std::uint32_t>(rank);
        // Both factors are at most 0x7FFFFFFF, so the product fits 64 bits and can be tested after
        // each step. Lengths 3 and 4 give 12 elements in one flat list; a zero length makes the
        // whole array empty.
        std::uint64_t total = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            std::uint32_t n = 0;
            if (!Length(n, "array length")) return false;
            total *= n;
            if (total > kMaxLength) return Fail("array too large");
        }
        const auto arrayShape = static_cast<BinaryArrayType>(shape);
        if (arrayShape == BinaryArrayType::SingleOffset ||
            arrayShape == BinaryArrayType::JaggedOffset ||
            arrayShape == BinaryArrayType::RectangularOffset) {
            // One 32-bit bound per dimension. They must be stepped over even though unused, or the
            // element type would be read from the wrong place.
            if (!Need(std::size_t(rank) * 4)) return false;
            _pos += std::size_t(rank) * 4;  // lower bounds: kept out of the flat view
        }
        o.length = static_cast<std::uint32_t>(total);
        std::uint8_t t = 0;
        if (!U8(t)) return false;
        if (t > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            return Fail("invalid element type");
        const auto elementType = static_cast<BinaryType>(t);
        PrimitiveType primitive{};
        std::string_view className;
        std::int32_t libraryId = 0;
        if (!TypeInfo(elementType, primitive, className, libraryId)) return false;
        // Primitive elements follow without record headers. Other element types, arrays of arrays
        // included, are read as one record per element or run of nulls.
        if (elementType == BinaryType::Primitive) {
            o.kind = ObjectKind::PrimitiveArray;
            o.elementType = primitive;
            return PrimitiveElements(o, v);
        }
        o.kind = ObjectKind::Array;
        o.stringElements = elementType == BinaryType::String;
        return RecordElements(o, v);
    }

    std::optional<std::uint32_t> Find(std::int32_t id) const {
        // Needs the ids sorted, so it may be called only after ResolveReferences has sorted them.
        // Zero is the lowest index, so the search lands on the first entry with this id.
        auto it = std::lower_bound(_ids.begin(), _ids.end(), std::make_pair(id, std::uint32_t{0}));
        if (it == _ids.end() || it->first != id) return std::nullopt;
        return it->second;
    }

    bool ResolveReferences() {
        std::sort(_ids.begin(), _ids.end());
        // Sorting has put equal ids next to each other, so comparing neighbours finds every
        // duplicate.
        for (std::size_t i = 1; i < _ids.size(); ++i)
            if (_ids[i].first == _ids[i - 1].first)
                return Fail("object id " + std::to_string(_ids[i].first) + " used twice");
        // One pass over the value table reaches class members and array elements alike. After it
        // succeeds no Reference is left, and Graph::Deref works on each object value.
        for (Value& v : _g.values) {
            if (v.kind != ValueKind::Reference) continue;
            const auto id = static_cast<std::int32_t>(v.index);
            const auto index = Find(id);
            if (!index) return Fail("reference to missing object " + std::to_string(id));
            v.kind = ValueKind::Object;
            v.index = *index;
        }
        return true;
    }

    Graph& _g;
    std::string* _error;
    const std::uint8_t* _data = nullptr;
    std::size_t _size = 0;
    // Never greater than _size: it moves only after a check that the bytes are there.
    std::size_t _pos = 0;
    int _depth = 0;
    // Pairs of object id and object index, in stream order until ResolveReferences sorts them.
    std::vector<std::pair<std::int32_t, std::uint32_t>> _ids;
    // Elements of the arrays now being read, innermost on top; empty again between top-level
    // records.
    std::vector<Value> _scratch;
};

}  // namespace

// Fills a graph supplied by the caller, replacing its contents but keeping the capacity of its
// tables for reuse. After a failed read the graph may hold part of the stream and unresolved
// references, so use it only when this returns true. The error text is written only on failure.
bool ParseInto(std::span<const std::uint8_t> bytes, Graph& graph, std::string* error) {
    if (bytes.size() > kMaxLength) {
        if (error) *error = "stream too large";
        return false;
    }
    graph.bytes.assign(bytes.begin(), bytes.end());
    // Room for a typical record up front; the tables still grow only as the bytes pay for it.
    const std::size_t guess = std::min<std::size_t>(bytes.size() / 16, 4096);
    graph.values.clear();
    graph.values.reserve(guess);
    graph.objects.reserve(guess / 8);
    graph.members.reserve(guess / 4);
    graph.objects.clear();
    graph.classes.clear();
    graph.members.clear();
    graph.libraries.clear();
    graph.rootIndex = 0;
    Reader reader(graph, error);
    return reader.Run();
}

// The graph is moved into the result, which keeps the byte buffer in place and the views into it
// valid. A failed parse discards the partial graph.
std::optional<Graph> Parse(std::span<const std::uint8_t> bytes, std::string* error) {
    Graph graph;
    if (!ParseInto(bytes, graph, error)) return std::nullopt;
    return graph;
}

}  // namespace nrbf
