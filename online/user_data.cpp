/*
 * Converts leaderboard records to and from their stored documents. FromDocument is lenient and
 * leaves a default where a field is missing or mistyped. FromStoredDocument is strict: it gives a
 * record only when all fields, the document id and the cleaned name pass, and it alone fills in
 * Revision, which a later trim relies on.
 */
#include "online/user_data.h"

namespace tenfold {

std::string UserData::DocumentId() const {
    return std::to_string(ID);
}

std::string UserData::DocumentPath() const {
    return "UserData_Sheets/" + DocumentId();
}

services::Document UserData::ToDocument() const {
    services::Document document{DocumentId(), {}, {}};
    // 64-bit integer fields: the unsigned values travel as their bit pattern.
    document.fields["ID"] = static_cast<std::int64_t>(ID);
    // An absent name leaves the field out instead of storing an empty one.
    if (Name) document.fields["Name"] = *Name;
    document.fields["Point"] = static_cast<std::int64_t>(Point);
    return document;
}

UserData UserData::FromDocument(const services::Document& document) {
    UserData data;
    auto field = [&](const char* name) -> const services::FieldValue* {
        auto it = document.fields.find(name);
        return it == document.fields.end() ? nullptr : &it->second;
    };
    if (auto* v = field("ID"); v && std::holds_alternative<std::int64_t>(*v))
        data.ID = static_cast<std::uint64_t>(std::get<std::int64_t>(*v));
    if (auto* v = field("Name"); v && std::holds_alternative<std::string>(*v))
        data.Name = std::get<std::string>(*v);
    if (auto* v = field("Point"); v && std::holds_alternative<std::int64_t>(*v))
        data.Point = static_cast<std::uint64_t>(std::get<std::int64_t>(*v));
    return data;
}

std::optional<UserData> UserData::FromStoredDocument(const services::Document& document) {
    auto field = [&](const char* name) -> const services::FieldValue* {
        auto it = document.fields.find(name);
        return it == document.fields.end() ? nullptr : &it->second;
    };
    for (const auto& name : document.unreadable)
        if (name == "ID" || name == "Name" || name == "Point") return std::nullopt;
    const auto* id = field("ID");
    const auto* point = field("Point");
    const auto* name = field("Name");
    if (!id || !std::holds_alternative<std::int64_t>(*id)) return std::nullopt;
    // A negative score has to be refused before the cast below, which would turn -1 into the
    // highest possible score.
    if (!point || !std::holds_alternative<std::int64_t>(*point) ||
        std::get<std::int64_t>(*point) < 0)
        return std::nullopt;
    // A record without a name is never listed, written or deleted: a blank on the board.
    if (!name || !std::holds_alternative<std::string>(*name)) return std::nullopt;
    UserData data;
    // The comparison below is on text: a document called "007" that holds ID 7 is refused, because
    // DocumentId() gives "7".
    data.ID = static_cast<std::uint64_t>(std::get<std::int64_t>(*id));
    // Another id would make the trim delete someone else's document.
    if (data.DocumentId() != document.id) return std::nullopt;
    data.Point = static_cast<std::uint64_t>(std::get<std::int64_t>(*point));
    data.Name = CleanName(std::get<std::string>(*name));
    // Checked after cleaning, since a stored name can lose all its characters there.
    if (data.Name->empty()) return std::nullopt;
    data.Revision = document.revision;
    return data;
}

std::string CleanName(std::string_view name) {
    return services::CleanText(name, 32);
}

// Matches the text "null"; a record with no name at all does not count as the placeholder.
bool CheckDefautInit(const UserData& userData) {
    return userData.ID == 0 && userData.Name == std::optional<std::string>("null") &&
           userData.Point == 0;
}

}  // namespace tenfold
