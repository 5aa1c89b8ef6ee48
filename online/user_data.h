#pragma once
// One leaderboard entry, also the layout of its document: fields "ID", "Name" and "Point".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/document_store.h"

namespace tenfold {

struct UserData {
    std::uint64_t ID = 0;
    std::optional<std::string> Name;  // none: the document had no name
    std::uint64_t Point = 0;
    /// The revision of the document it was read from (empty when it was not read): a trim
    /// removes only that revision, never a newer best written since.
    std::string Revision;

    UserData() = default;
    /// A record from its three values.
    UserData(std::uint64_t id, std::optional<std::string> name, std::uint64_t point)
        : ID(id), Name(std::move(name)), Point(point) {}

    /// "UserData_Sheets/" + the id in plain decimal.
    std::string DocumentPath() const;
    /// The document id: the id in plain decimal.
    std::string DocumentId() const;
    /// The document with exactly the three fields.
    services::Document ToDocument() const;
    /// The record a document holds; missing or mistyped fields keep their defaults.
    static UserData FromDocument(const services::Document& document);
    /// The record a document written by any client holds, if it is one: "ID" an integer whose
    /// decimal is the document's id, "Point" a non-negative integer, "Name" text that is not
    /// empty once cleaned (see CleanName). Nothing for a document of wrong types, out of range
    /// or without a name.
    static std::optional<UserData> FromStoredDocument(const services::Document& document);

    /// The same entry: where it was read from is not part of it.
    friend bool operator==(const UserData& a, const UserData& b) {
        return a.ID == b.ID && a.Name == b.Name && a.Point == b.Point;
    }
};

/// A stored name fit to show: valid UTF-8, no control characters, at most 32 characters.
std::string CleanName(std::string_view name);

/// True for the placeholder record: id 0, name "null", score 0.
bool CheckDefautInit(const UserData& userData);

}  // namespace tenfold
