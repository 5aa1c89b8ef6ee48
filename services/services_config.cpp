/*
 * Turns services.json and an optional override of the document server into a ServicesConfig.
 * Reading picks one file, bounds its size and passes the text on; parsing then settles the
 * document server, the remote configuration address and the score address in turn. A problem with
 * one setting is logged and leaves the others to apply. Each address goes through SplitCredentials
 * first, so the later checks and log lines work on a URL with its user and password taken out.
 */
#include "services/services_config.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/json_bounded.h"
#include "platform/platform.h"
#include "platform/storage.h"

namespace services {
namespace {

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.rfind(prefix, 0) == 0;
}

constexpr const char* kKeys[] = {"documents", "documents_user", "documents_password",
                                 "remote_config", "scores"};

// A missing key and a value that is not a string both come back empty, so callers need a single
// empty check for "not configured".
std::string Text(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// One line for each key the game does not know or cannot use; the rest of the file applies.
void ReportOddKeys(const nlohmann::json& object) {
    for (const auto& [key, value] : object.items()) {
        const bool known = std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
        const std::string name = platform::EscapeForLog(key.substr(0, 64));
        if (!known)
            platform::GetLog().Error("services.json: unknown key \"" + name + "\" is ignored");
        else if (!value.is_string())
            platform::GetLog().Error("services.json: \"" + name +
                                     "\" is not a text; it is ignored");
    }
}

}  // namespace

bool SplitCredentials(const std::string& url, CouchSettings& out) {
    std::size_t start;
    if (StartsWith(url, "https://"))
        start = 8;
    else if (StartsWith(url, "http://"))
        start = 7;
    else
        return false;
    for (const unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F) return false;  // no spaces, controls or raw bytes
    // The authority ends at the first slash, question mark or hash, so an @ later in the path or
    // query is not mistaken for the end of credentials.
    const std::size_t hostEnd = url.find_first_of("/?#", start);
    const std::string authority = url.substr(start, hostEnd - start);
    // The last @ ends the credentials and the first colon inside them ends the user name, so a
    // password may hold both characters: "ann:a:b@c@host" gives password "a:b@c" and host "host".
    const std::size_t at = authority.rfind('@');
    std::string host = authority;
    if (at != std::string::npos) {
        const std::string userinfo = authority.substr(0, at);
        const std::size_t colon = userinfo.find(':');
        out.user = userinfo.substr(0, colon);
        out.password = colon == std::string::npos ? "" : userinfo.substr(colon + 1);
        host = authority.substr(at + 1);
    }
    if (host.empty()) return false;
    // The slash is added only when nothing follows the host; an existing path or query is kept as
    // written.
    out.url = url.substr(0, start) + host +
              (hostEnd == std::string::npos ? std::string("/") : url.substr(hostEnd));
    return true;
}

ServicesConfig ParseServicesConfig(const std::string& text, const char* documentsUrlVariable) {
    ServicesConfig config;
    nlohmann::json json = nlohmann::json::object();
    if (!text.empty()) {
        std::string why;
        if (auto parsed = platform::ParseBoundedJson(text, &why)) {
            json = std::move(*parsed);
        } else {
            platform::GetLog().Error("services.json is malformed: " + why);
        }
        // Malformed text leaves the empty object from above in place and passes this test; valid
        // JSON of another kind, such as an array, is replaced so the lookups below have an object
        // to search.
        if (!json.is_object()) {
            platform::GetLog().Error("services.json is not a JSON object; it is ignored");
            json = nlohmann::json::object();
        }
        ReportOddKeys(json);
    }
    // The file's own server, with the credentials configured for it.
    CouchSettings fileServer;
    const std::string fileDocuments = Text(json, "documents");
    const bool fileServerUsable =
        !fileDocuments.empty() && SplitCredentials(fileDocuments, fileServer);
    // A user written in the address wins. The separate user and password keys are then both passed
    // over, so the two sources are not mixed.
    if (fileServerUsable && fileServer.user.empty()) {
        fileServer.user = Text(json, "documents_user");
        fileServer.password = Text(json, "documents_password");
    }
    // A null or empty override counts as none, and the file's address is used.
    const bool overridden = documentsUrlVariable && *documentsUrlVariable;
    const std::string documents = overridden ? documentsUrlVariable : fileDocuments;
    if (!documents.empty()) {
        CouchSettings settings;
        if (!SplitCredentials(documents, settings)) {
            config.documentsError = "the document server's address is not an http or https URL";
        } else if (overridden && !settings.user.empty()) {
            // The environment shows in process listings; secrets stay in the file.
            config.documentsError =
                "an address given for one run (TENFOLD_DOCUMENTS_URL, the page's documents=) must "
                "not hold credentials; put them in services.json";
        } else if (!overridden || (fileServerUsable && couch::RootUrl(settings.url) ==
                                                           couch::RootUrl(fileServer.url))) {
            // Reached without an override, or when the override and the file's address have the
            // same root. The override's own URL is kept, path included, and only the credentials
            // come from the file.
            config.documents =
                overridden ? CouchSettings{settings.url, fileServer.user, fileServer.password}
                           : fileServer;
        } else {
            // Credentials go only to the server they were configured with.
            if (!fileServer.user.empty())
                platform::GetLog().Error(
                    "Leaderboard: " + settings.url +
                    " is not the server of services.json; its credentials are not sent");
            // These settings carry no user, since an override naming one was refused above.
            config.documents = std::move(settings);
        }
        if (!config.documentsError.empty())
            platform::GetLog().Error("Leaderboard: " + config.documentsError);
    }
    const std::string remote = Text(json, "remote_config");
    if (!remote.empty()) {
        CouchSettings split;
        // A refused address leaves remoteConfigUrl empty, which selects the local file.
        if (SplitCredentials(remote, split) && split.user.empty())
            config.remoteConfigUrl = split.url;
        else
            platform::GetLog().Error(
                "services.json: \"remote_config\" must be an http or https URL "
                "without credentials; the local remote_config.json applies");
    }
    const std::string scores = Text(json, "scores");
    if (!scores.empty()) {
        // The service hands each install its own token: an address never carries credentials.
        CouchSettings split;
        if (SplitCredentials(scores, split) && split.user.empty())
            config.scoresUrl = couch::RootUrl(split.url);
        else
            platform::GetLog().Error(
                "services.json: \"scores\" must be an http or https URL without credentials; "
                "the leaderboard keeps its documents");
    }
    return config;
}

ServicesConfig ReadServicesConfig(const std::filesystem::path& dataDir) {
    return ReadServicesConfig(dataDir, std::getenv("TENFOLD_DOCUMENTS_URL"));
}

// The user's configuration folder first, as Linux programs keep theirs; the data folder after.
std::filesystem::path ServicesFile(const std::filesystem::path& dataDir) {
    std::filesystem::path config;
    // The first variable that is set decides the folder. With XDG_CONFIG_HOME set but no
    // services.json under it, the folder in HOME is not tried and the data folder is next.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = std::filesystem::path(xdg) / "tenfold";
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::filesystem::path(home) / ".config" / "tenfold";
    std::error_code ec;
    if (!config.empty() && std::filesystem::exists(config / "services.json", ec))
        return config / "services.json";
    return dataDir / "services.json";
}

// A file that is missing, too large or unreadable leaves the text empty, and parsing still runs so
// that an override can name the document server.
ServicesConfig ReadServicesConfig(const std::filesystem::path& dataDir, const char* documentsUrl) {
    const std::filesystem::path path = ServicesFile(dataDir);
    std::string text;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::string reason;
        // The size is tested before reading, so an oversized file is not loaded into memory.
        if (std::filesystem::file_size(path, ec) > kMaxServicesFileBytes)
            platform::GetLog().Error("services.json is larger than 64 KB; it is ignored");
        else if (auto bytes = platform::Storage::ReadFile(path, &reason))
            text.assign(bytes->begin(), bytes->end());
        else
            platform::GetLog().Error("services.json cannot be read: " + reason);
    }
    return ParseServicesConfig(text, documentsUrl);
}

}  // namespace services
