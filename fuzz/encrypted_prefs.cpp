// Feeds arbitrary bytes to the encrypted prefs twice: as the sealed file itself, and as the
// table inside a file sealed with the right key, so the reader of the decrypted text is reached.

#include "platform/encrypted_prefs.h"

#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_folder.h"

namespace {

const std::string kKeyHex(64, '7');

// The sealed layout of the prefs file: magic, nonce, secretbox.
std::vector<std::uint8_t> Seal(const std::uint8_t* plain, std::size_t size) {
    static const char magic[5] = {'T', 'F', 'E', 'P', 1};
    unsigned char key[crypto_secretbox_KEYBYTES];
    std::memset(key, 0x77, sizeof key);
    std::vector<std::uint8_t> out(sizeof magic + crypto_secretbox_NONCEBYTES +
                                  crypto_secretbox_MACBYTES + size);
    std::memcpy(out.data(), magic, sizeof magic);
    unsigned char* nonce = out.data() + sizeof magic;
    std::memset(nonce, 1, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, plain, size, nonce, key);
    return out;
}

void ReadBack() {
    platform::EncryptedPrefs prefs(fuzz::Folder() / "secure.dat", fuzz::Folder() / "secure.key",
                                   kKeyHex);
    (void)prefs.GetLong("USER_ID");
    (void)prefs.GetString("USER_NAME");
    (void)prefs.GetInt("BEST");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (sodium_init() < 0) return 0;
    fuzz::Place("secure.dat", data, size);
    ReadBack();
    const auto sealed = Seal(data, size);
    fuzz::Place("secure.dat", sealed.data(), sealed.size());
    ReadBack();
    return 0;
}
