/*
 * Wraps OpenSSL's random generator, SHA-256 and PBKDF2, giving results as plain text that can be
 * stored and compared. Failures of the generator or of the password hash throw, so callers never
 * receive a half-made secret.
 */
#include "tools/squadrun-store/StoreCrypto.h"

#include <stdexcept>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace store_server {
namespace {

// The count is not stored beside the hashes, so changing it makes existing password hashes stop
// matching.
constexpr int kPasswordIterations = 50000;

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High half first: the byte 0xAF becomes "af".
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

void RandomBytes(unsigned char* out, std::size_t count) {
    if (RAND_bytes(out, static_cast<int>(count)) != 1) {
        throw std::runtime_error("the secure random generator failed");
    }
}

}  // namespace

// The alphabet must hold 1 to 256 characters, since one byte picks each character.
std::string RandomText(std::size_t length, std::string_view alphabet) {
    std::string text;
    text.reserve(length);
    // Bytes at or above the largest multiple of the alphabet size are drawn again, so every
    // character is equally likely.
    const unsigned limit = 256u - 256u % static_cast<unsigned>(alphabet.size());
    while (text.size() < length) {
        unsigned char byte = 0;
        RandomBytes(&byte, 1);
        // With 36 characters the limit is 256 - 4 = 252, so bytes 252 to 255 are drawn again.
        // Without this the first four characters would come up more often.
        if (byte < limit) {
            text += alphabet[byte % alphabet.size()];
        }
    }
    return text;
}

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    RandomBytes(buffer.data(), buffer.size());
    return Hex(buffer.data(), buffer.size());
}

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return Hex(digest, sizeof digest);
}

std::string PasswordHash(std::string_view password, std::string_view salt) {
    unsigned char key[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()),
                          static_cast<int>(salt.size()), kPasswordIterations, EVP_sha256(),
                          sizeof key, key) != 1) {
        throw std::runtime_error("the password hash failed");
    }
    return Hex(key, sizeof key);
}

// Texts of different length return false at once; only the contents are compared in constant time.
bool SameSecret(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace store_server
