#include "online/user_data.h"

namespace tenfold {

std::string UserData::DocumentId() const {
    return std::to_string(ID);
}

std::string UserData::DocumentPath() const {
    return "UserData_Sheets/" + DocumentId();
}

platform::Document UserData::ToDocument() const {
    platform::Document document{DocumentId(), {}};
    // 64-bit integer fields: the unsigned values travel as their bit pattern.
    document.fields["ID"] = static_cast<std::int64_t>(ID);
    if (Name) document.fields["Name"] = *Name;
    document.fields["Point"] = static_cast<std::int64_t>(Point);
    return document;
}

UserData UserData::FromDocument(const platform::Document& document) {
    UserData data;
    auto field = [&](const char* name) -> const platform::FieldValue* {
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

bool CheckDefautInit(const UserData& userData) {
    return userData.ID == 0 && userData.Name == std::optional<std::string>("null") &&
           userData.Point == 0;
}

}  // namespace tenfold
