/*
 * Turns a game record into JSON text and back. Writing walks the field list and picks a Put
 * overload by each field's type; reading parses the text, then walks the same list and picks a
 * JsonReader overload. The reader is strict: a missing, extra, mistyped or out-of-range member
 * fails the whole read. Values go into a blank record that replaces the caller's only at the end,
 * so a failed read leaves the caller's record as it was.
 */
#include "core/game_data_json.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/game_data_fields.h"
#include "platform/json_bounded.h"
#include "platform/utf8.h"

namespace tenfold {
namespace {

// Writes s as a JSON string. Multi-byte characters are copied whole, so i advances by the length
// of each; a length of 0 marks a byte that starts no valid sequence, and only that byte is
// replaced.
void Quote(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
            ++i;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            // Both hex digits come from the one byte: a newline, 0x0A, gives the digits 0 and a.
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
            ++i;
        } else if (const std::size_t n = platform::Utf8Length(s, i)) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out += "\xEF\xBF\xBD";  // what .NET decodes a broken sequence to
            ++i;
        }
    }
    out += '"';
}

void Put(std::string& out, bool v) {
    out += v ? "true" : "false";
}
void Put(std::string& out, std::int32_t v) {
    out += std::to_string(v);
}
void Put(std::string& out, std::int64_t v) {
    out += std::to_string(v);
}
void Put(std::string& out, std::uint64_t v) {
    out += std::to_string(v);
}
void Put(std::string& out, const platform::DateTime& v) {
    out += "{\"ticks\": " + std::to_string(v.ticks) +
           ", \"kind\": " + std::to_string(static_cast<int>(v.kind)) + "}";
}
void Put(std::string& out, const std::optional<std::string>& v) {
    if (v)
        Quote(out, *v);
    else
        out += "null";
}
// The element overloads of Put have to stand above this template: its elements are bool or
// standard-library types, for which argument-dependent lookup would not find a Put declared later
// in this namespace.
template <class T>
void Put(std::string& out, const std::vector<T>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ", ";
        if constexpr (std::is_same_v<T, bool>)
            Put(out, static_cast<bool>(list[i]));
        else
            Put(out, list[i]);
    }
    out += ']';
}
// Without this overload the pointer would convert to bool and print as false instead of null.
void Put(std::string& out, const GameData* const&) {
    out += "null";
}

using Json = nlohmann::json;

// Holds one Read overload per field type. A Read that fails returns false through Fail, which
// leaves the reason in why with the member's name.
struct JsonReader {
    std::string why;

    bool Fail(std::string_view name, const std::string& what) {
        why = "member " + std::string(name) + ": " + what;
        return false;
    }
    bool Read(std::string_view name, const Json& j, bool& f) {
        if (!j.is_boolean()) return Fail(name, "expected true or false");
        f = j.get<bool>();
        return true;
    }
    template <class Int>
    bool Integer(std::string_view name, const Json& j, Int& f, const char* what) {
        // The library counts unsigned numbers as integers too, so they are tested first; otherwise
        // a value above the signed 64-bit maximum would be misread. For a 32-bit field 2147483647
        // passes and 2147483648 is refused.
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
                return Fail(name, std::string("expected ") + what);
            f = static_cast<Int>(v);
            return true;
        }
        if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if constexpr (std::is_signed_v<Int>) {
                if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max())
                    return Fail(name, std::string("expected ") + what);
            } else if (v < 0) {
                return Fail(name, std::string("expected ") + what);
            }
            f = static_cast<Int>(v);
            return true;
        }
        // Fractions end here as well: 1.0 is a floating-point number to the library and is not
        // rounded.
        return Fail(name, std::string("expected ") + what);
    }
    bool Read(std::string_view name, const Json& j, std::int32_t& f) {
        return Integer(name, j, f, "a 32-bit integer");
    }
    bool Read(std::string_view name, const Json& j, std::int64_t& f) {
        return Integer(name, j, f, "a 64-bit integer");
    }
    bool Read(std::string_view name, const Json& j, std::uint64_t& f) {
        return Integer(name, j, f, "an unsigned 64-bit integer");
    }
    bool Read(std::string_view name, const Json& j, platform::DateTime& f) {
        // The exact size of 2 rules out extra keys, and both keys are checked before the lookups
        // below, since operator[] on a const object requires the key to exist.
        if (!j.is_object() || j.size() != 2 || !j.contains("ticks") || !j.contains("kind"))
            return Fail(name, "expected {\"ticks\": N, \"kind\": K}");
        std::int64_t ticks = 0;
        std::int32_t kind = 0;
        if (!Integer(name, j["ticks"], ticks, "ticks as a 64-bit integer") ||
            !Integer(name, j["kind"], kind, "kind as an integer"))
            return false;
        if (ticks < 0 || ticks > platform::DateTime::MaxTicks)
            return Fail(name, "ticks out of range");
        if (kind < 0 || kind > 2) return Fail(name, "kind must be 0, 1 or 2");
        f = {ticks, static_cast<platform::DateTimeKind>(kind)};
        return true;
    }
    bool Read(std::string_view name, const Json& j, std::optional<std::string>& f) {
        if (j.is_null()) {
            f.reset();
            return true;
        }
        if (!j.is_string()) return Fail(name, "expected a string or null");
        f = j.get<std::string>();
        return true;
    }
    template <class T>
    bool Read(std::string_view name, const Json& j, std::vector<T>& f) {
        // A wrong length is an error here, whereas the binary decoder accepts it and leaves the
        // repair to its caller.
        const std::size_t size = GameDataListSize(name);
        if (!j.is_array()) return Fail(name, "expected a list");
        if (j.size() != size)
            return Fail(name, "expected " + std::to_string(size) + " entries, got " +
                                  std::to_string(j.size()));
        f.resize(size);
        for (std::size_t i = 0; i < size; ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                if (!j[i].is_boolean()) return Fail(name, "entries must be true or false");
                f[i] = j[i].get<bool>();
            } else {
                if (!j[i].is_null() && !j[i].is_string())
                    return Fail(name, "entries must be strings or null");
                f[i] = j[i].is_null() ? std::nullopt : std::optional(j[i].get<std::string>());
            }
        }
        return true;
    }
    bool Read(std::string_view name, const Json& j, const GameData*& f) {
        if (!j.is_null()) return Fail(name, "must be null");
        f = nullptr;
        return true;
    }
};

}  // namespace

std::string GameDataToJson(const GameData& record) {
    std::string out;
    out.reserve(2600);
    out += "{\n";
    std::size_t i = 0;
    VisitGameDataFields(record, [&](std::string_view name, const auto& field) {
        out += "  ";
        Quote(out, name);
        out += ": ";
        Put(out, field);
        // The counter adds the comma after members 1 to 55 and leaves it off the 56th, as JSON
        // allows no trailing comma.
        out += ++i < kGameDataMemberCount ? ",\n" : "\n";
    });
    out += "}\n";
    return out;
}

bool GameDataFromJson(std::string_view text, GameData& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::string why;
    const auto parsed = platform::ParseBoundedJson(text, &why);
    if (!parsed) return fail("not valid JSON: " + why);
    const Json& json = *parsed;
    if (!json.is_object()) return fail("expected a JSON object of the record's members");
    GameData record = GameData::Blank();
    JsonReader reader;
    bool ok = true;
    std::size_t known = 0;
    VisitGameDataFields(record, [&](std::string_view name, auto& field) {
        // Keeps the first reason: later members must not overwrite it.
        if (!ok) return;
        const auto it = json.find(name);
        if (it == json.end()) {
            ok = false;
            reader.why = "member " + std::string(name) + " is missing";
            return;
        }
        ++known;
        ok = reader.Read(name, *it, field);
    });
    if (!ok) return fail(reader.why);
    // Every listed member was found, so a differing size means extra keys, such as 57 keys against
    // 56 known. The second walk serves only to name the first of them in the object's order.
    if (known != json.size()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            bool found = false;
            VisitGameDataFields(
                record, [&](std::string_view name, const auto&) { found = found || name == key; });
            if (!found) return fail("unknown member " + key);
        }
    }
    out = std::move(record);
    return true;
}

}  // namespace tenfold
