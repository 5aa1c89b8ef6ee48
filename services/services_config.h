#pragma once
// Which servers the hosted services use, from "services.json" in the user's configuration
// folder or the data folder:
//
//   {"documents": "https://db.example.com/",
//    "documents_user": "tenfold", "documents_password": "...",
//    "remote_config": "https://example.com/tenfold/remote_config.json",
//    "scores": "https://scores.example.com/"}
//
// TENFOLD_DOCUMENTS_URL overrides "documents"; the file's credentials go along only when it names
// the same server, and the variable itself never holds any. Unknown keys are reported. No
// "documents": the embedded SQLite store; no "remote_config": the local remote_config.json.
// "scores" names a score service: the leaderboard then shows its verified board instead.

#include <filesystem>
#include <optional>
#include <string>

#include "services/couch_protocol.h"

namespace services {

struct ServicesConfig {
    /// The document server, when one is named and its address is usable.
    std::optional<CouchSettings> documents;
    /// Why a named document server cannot be used (the leaderboard then fails to load).
    std::string documentsError;
    /// The remote configuration's address; empty for the local file.
    std::string remoteConfigUrl;
    /// The score service's base address ("https://scores.example.com/"); empty for none.
    std::string scoresUrl;
};

/// The largest services.json read.
inline constexpr std::uintmax_t kMaxServicesFileBytes = 64 * 1024;

/// Where services.json is read: $XDG_CONFIG_HOME/tenfold (~/.config/tenfold) when it is there,
/// else `dataDir`.
std::filesystem::path ServicesFile(const std::filesystem::path& dataDir);
/// Reads services.json (ServicesFile) and the environment; problems are logged (without
/// credentials) and leave the setting out.
ServicesConfig ReadServicesConfig(const std::filesystem::path& dataDir);
/// The same with another override of "documents" than the environment's (null or empty: none).
ServicesConfig ReadServicesConfig(const std::filesystem::path& dataDir, const char* documentsUrl);
/// The same, from a file's text and the environment variable's value (null when unset).
ServicesConfig ParseServicesConfig(const std::string& text, const char* documentsUrlVariable);
/// An http or https address with its user and password moved out of it; false for anything
/// else. Such an address, once split, is safe to log.
bool SplitCredentials(const std::string& url, CouchSettings& out);

}  // namespace services
