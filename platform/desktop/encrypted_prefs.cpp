/*
 * Keeps a key-value table in one file sealed with libsodium's secretbox: the magic bytes, a random
 * nonce, then the ciphertext with its authentication tag. Load() and Save() both get the key from
 * Key(), which takes it from the given hex text or else from the key file; only Save() lets it
 * create a missing key file. Load() does its work once per object and reports trouble through
 * FailLoad(), while Save() first asks MaySave().
 */
#include "platform/encrypted_prefs.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/json_bounded.h"
#include "platform/platform.h"
#include "platform/storage.h"

namespace platform {
namespace {

constexpr char kMagic[5] = {'T', 'F', 'E', 'P', 1};
// Where the sealed part starts: 5 magic bytes and a 24-byte nonce make 29. With the 16-byte tag,
// the shortest file Load() accepts is 45 bytes, which holds an empty text.
constexpr std::size_t kHeader = sizeof kMagic + crypto_secretbox_NONCEBYTES;

// Accepts exactly 64 hex digits once trailing white space is gone, such as the newline
// CreateKeyFile() writes. A leading space is not trimmed and makes the length wrong.
bool DecodeKey(std::string_view hex, unsigned char* key) {
    while (!hex.empty() && std::isspace(static_cast<unsigned char>(hex.back())))
        hex.remove_suffix(1);
    std::size_t size = 0;
    return hex.size() == 2 * crypto_secretbox_KEYBYTES &&
           sodium_hex2bin(key, crypto_secretbox_KEYBYTES, hex.data(), hex.size(), nullptr, &size,
                          nullptr) == 0 &&
           size == crypto_secretbox_KEYBYTES;
}

// A key file is a few dozen bytes.
constexpr std::size_t kMaxKeyFileSize = 4096;

// A key others can read unseals the prefs for them too: it is made owner-only, with a line.
void TightenKeyFile(const std::filesystem::path& path) {
    struct stat st {};
    // 077 covers the group's and others' bits: a 0600 file returns here, while 0640 goes on and
    // becomes 0600.
    if (::stat(path.c_str(), &st) != 0 || (st.st_mode & 077) == 0) return;
    if (::chmod(path.c_str(), st.st_mode & 0700) == 0)
        GetLog().Info("Encrypted prefs: the key file " + path.string() +
                      " was readable by others; it is now owner-only");
    else
        GetLog().Error("Encrypted prefs: the key file " + path.string() +
                       " is readable by others and cannot be tightened: " + std::strerror(errno));
}

// Writes a new key file that only its owner may read; fails if one appeared meanwhile.
bool CreateKeyFile(const std::filesystem::path& path, const unsigned char* key,
                   std::string* error) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // O_EXCL keeps a key that another process has just written from being replaced, which would
    // leave whatever was sealed with it unreadable.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = "cannot create key file " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    char hex[2 * crypto_secretbox_KEYBYTES + 1];
    sodium_bin2hex(hex, sizeof hex, key, crypto_secretbox_KEYBYTES);
    // sodium_bin2hex ends the text with a null byte; the newline takes its place, so the file is
    // 65 bytes of plain text.
    hex[sizeof hex - 1] = '\n';
    // The umask can take bits from the mode given to open, so it is set again exactly. The fsync
    // puts the key on disk before Save() writes anything sealed with it.
    const bool ok = ::fchmod(fd, 0600) == 0 &&
                    ::write(fd, hex, sizeof hex) == static_cast<ssize_t>(sizeof hex) &&
                    ::fsync(fd) == 0;
    sodium_memzero(hex, sizeof hex);
    ::close(fd);
    // A half-written key file would be found by the next call and fail to decode, so it is removed
    // and a later save can start afresh.
    if (!ok) {
        ::unlink(path.c_str());
        if (error) *error = "cannot write key file " + path.string();
    }
    return ok;
}

}  // namespace

EncryptedPrefs::EncryptedPrefs(std::filesystem::path file, std::filesystem::path keyFile,
                               std::optional<std::string> keyHex)
    : _file(std::move(file)), _keyFile(std::move(keyFile)), _keyHex(std::move(keyHex)) {
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure. The text set here makes Load() return before it reads the file.
    if (sodium_init() < 0) _loadError = "libsodium failed to start";
}

EncryptedPrefs EncryptedPrefs::InDataDir(const std::filesystem::path& dataDir) {
    std::optional<std::string> keyHex;
    // A variable set to nothing counts as unset, and the key file is used.
    if (const char* env = std::getenv("TENFOLD_PREFS_KEY"); env && *env) keyHex = env;
    return EncryptedPrefs(dataDir / "secure_prefs.dat", dataDir / "secure_prefs.key",
                          std::move(keyHex));
}

// A given hex key decides alone: when it is malformed the call fails and does not turn to the key
// file, whose key could be a different one. The caller wipes the buffer.
bool EncryptedPrefs::Key(unsigned char* key, bool create, std::string* error) const {
    if (_keyHex) {
        if (DecodeKey(*_keyHex, key)) return true;
        if (error) *error = "TENFOLD_PREFS_KEY is not 64 hex digits";
        return false;
    }
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and no new key is
    // made in its place.
    if (!std::filesystem::exists(std::filesystem::symlink_status(_keyFile, ec))) {
        if (!create) {
            if (error) *error = "no key file " + _keyFile.string();
            return false;
        }
        crypto_secretbox_keygen(key);
        return CreateKeyFile(_keyFile, key, error);
    }
    auto text = Storage::ReadFile(_keyFile, error, kMaxKeyFileSize);
    if (!text) return false;
    TightenKeyFile(_keyFile);
    const bool ok =
        DecodeKey(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), key);
    sodium_memzero(text->data(), text->size());
    if (!ok && error) *error = "key file " + _keyFile.string() + " does not hold a key";
    return ok;
}

void EncryptedPrefs::Load() {
    if (_loaded) return;
    // Set before the work, so a load that failed is not tried again by the next call.
    _loaded = true;
    if (!_loadError.empty()) return;
    const auto bytes = ReadStored();
    if (!bytes) return;
    // The size is tested first: it keeps the reads of magic and nonce inside the buffer, and the
    // subtraction that sizes the plain text from wrapping below zero.
    if (bytes->size() < kHeader + crypto_secretbox_MACBYTES ||
        std::memcmp(bytes->data(), kMagic, sizeof kMagic) != 0)
        return FailLoad(_file.string() + " is damaged");
    std::string error;
    unsigned char key[crypto_secretbox_KEYBYTES];
    // No key is created here, since a new one could not open a file that already exists.
    if (!Key(key, false, &error)) return FailLoad(error);
    const unsigned char* nonce = bytes->data() + sizeof kMagic;
    const unsigned char* sealed = bytes->data() + kHeader;
    const std::size_t sealedSize = bytes->size() - kHeader;
    std::vector<unsigned char> plain(sealedSize - crypto_secretbox_MACBYTES);
    // The tag is checked as part of opening. A changed byte and a wrong key fail in the same way,
    // so the message names both.
    const int opened = crypto_secretbox_open_easy(plain.data(), sealed, sealedSize, nonce, key);
    sodium_memzero(key, sizeof key);
    if (opened != 0) return FailLoad(_file.string() + " is damaged or sealed with another key");
    const bool read = ReadTable(reinterpret_cast<const char*>(plain.data()), plain.size());
    sodium_memzero(plain.data(), plain.size());
    if (!read) return FailLoad(_file.string() + " holds no key-value table");
}

bool EncryptedPrefs::Save(std::string* error) {
    if (!MaySave(error)) return false;
    const std::string plain = TableText();
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!Key(key, true, error)) return false;
    std::vector<std::uint8_t> bytes(kHeader + crypto_secretbox_MACBYTES + plain.size());
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    unsigned char* nonce = bytes.data() + sizeof kMagic;
    // The same key seals each save, and secretbox loses its secrecy when a nonce repeats under one
    // key, so a new one is drawn every time. It need not be secret and is stored in front of the
    // ciphertext.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(bytes.data() + kHeader,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key);
    sodium_memzero(key, sizeof key);
    return Storage::WriteFileAtomic(_file, bytes, true, error);
}

}  // namespace platform
