#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Keys and X.509 certificates for the store server, made with the OpenSSL API (P-256 keys,
// SHA-256 signatures). Failures throw std::runtime_error.
namespace store_server {

struct KeyAndCertificate {
    std::string keyPem;
    std::string certificatePem;
};

// A self-signed certificate for the given host names and IP addresses, valid for ten years; it
// is its own authority, so a client can trust it by its file.
KeyAndCertificate MakeSelfSigned(const std::vector<std::string>& hosts);
// A certificate authority (for tests and small set-ups).
KeyAndCertificate MakeAuthority(const std::string& commonName);
// A server certificate for the hosts, signed by the authority.
KeyAndCertificate IssueServerCertificate(const KeyAndCertificate& authority,
                                         const std::vector<std::string>& hosts);

// Writes both files; the key is readable by its owner only.
void WriteKeyAndCertificate(const KeyAndCertificate& pair, const std::filesystem::path& keyFile,
                            const std::filesystem::path& certificateFile);

}  // namespace store_server
