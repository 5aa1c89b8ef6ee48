// Where services.json is read: the user's configuration folder, as Linux programs keep theirs,
// and the data folder when that has none.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "services/services_config.h"

namespace services {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : _name(name) {
        // The old value is copied into a string before setenv runs, because the pointer getenv
        // returns may not stay valid once the environment changes.
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was not set before is removed again, not left as an empty string; an empty
    // _old is what tells the two cases apart.
    ~ScopedVariable() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    // A copy would restore the variable a second time, possibly after a later change.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(ServicesFileLocation, TheConfigFolderComesFirstAndTheDataFolderIsTheFallback) {
    const fs::path root =
        fs::temp_directory_path() / ("tenfold-services-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run could still be here, and its
    // config file would break the first expectation below.
    fs::remove_all(root);
    const fs::path data = root / "data", config = root / "config", home = root / "home";
    fs::create_directories(data);
    fs::create_directories(home / ".config" / "tenfold");
    std::ofstream(data / "services.json") << "{}";

    {
        ScopedVariable xdg("XDG_CONFIG_HOME", config.string());
        EXPECT_EQ(ServicesFile(data), data / "services.json") << "no file in the config folder";
        fs::create_directories(config / "tenfold");
        std::ofstream(config / "tenfold" / "services.json")
            << R"({"remote_config": "https://example.com/c.json"})";
        // Both files exist now, so this result shows precedence, where the one above showed the
        // fallback.
        EXPECT_EQ(ServicesFile(data), config / "tenfold" / "services.json");
        EXPECT_EQ(ReadServicesConfig(data, nullptr).remoteConfigUrl, "https://example.com/c.json");
    }
    {
        ScopedVariable xdg("XDG_CONFIG_HOME", "");
        ScopedVariable homeVariable("HOME", home.string());
        std::ofstream(home / ".config" / "tenfold" / "services.json") << "{}";
        EXPECT_EQ(ServicesFile(data), home / ".config" / "tenfold" / "services.json")
            << "without XDG_CONFIG_HOME, ~/.config";
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace services
