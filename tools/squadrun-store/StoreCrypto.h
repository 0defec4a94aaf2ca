#pragma once

#include <string>
#include <string_view>

// Random secrets and their hashes, from OpenSSL.
namespace store_server {

// `length` characters drawn uniformly from `alphabet` with the system's secure generator.
std::string RandomText(std::size_t length, std::string_view alphabet);
// 2 x `bytes` lower-case hex digits of secure random bytes.
std::string RandomHex(std::size_t bytes);
// SHA-256 as lower-case hex.
std::string Sha256Hex(std::string_view data);
// PBKDF2-HMAC-SHA256 of the password with the salt, as lower-case hex.
std::string PasswordHash(std::string_view password, std::string_view salt);
// Compares in time that does not depend on where the texts differ.
bool SameSecret(std::string_view a, std::string_view b);

inline constexpr std::string_view kLowerAlnum = "abcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr std::string_view kAlnum =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

}  // namespace store_server
