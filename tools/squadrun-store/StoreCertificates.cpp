/*
 * Makes P-256 keys and X.509 certificates with OpenSSL and hands them over as PEM text. The three
 * public makers follow one path: NewKey, NewCertificate for the common fields, an issuer name, the
 * extensions, then Sign, and at last the PEM writers. Signing has to come last because the
 * signature covers the fields set before it. OpenSSL objects are held by smart pointers, so a
 * failed step can throw through Require without leaking them.
 */
#include "tools/squadrun-store/StoreCertificates.h"

#include <cctype>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace store_server {
namespace {

// The free function is part of the type, so the smart pointers store no extra function pointer. It
// must return void, which BIO_free_all does and BIO_free does not.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// Turns OpenSSL's return values into an exception that names the failed step.
void Require(bool ok, const char* step) {
    if (!ok) {
        throw std::runtime_error(std::string("certificate: ") + step + " failed");
    }
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    Require(key != nullptr, "making a key");
    return key;
}

// inet_pton gives 1 only for a well-formed address of the asked family. Sixteen bytes are enough
// for the larger of the two, IPv6.
bool IsIpAddress(const std::string& host) {
    unsigned char buffer[16];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// Builds one extension from OpenSSL's configuration text, such as "critical,CA:TRUE", and appends
// it. `issuer` is the certificate itself when it is self-signed. The subject's public key must be
// set before, as the value "hash" is worked out from it.
void AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    Require(extension != nullptr, "making an extension");
    // The certificate takes a copy, so the extension made here is still ours to free.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// Host names become DNS entries and addresses IP entries; the names are ours (never a peer's),
// and anything that is not a plain name is refused rather than passed into the extension text.
std::string SubjectAltNames(const std::vector<std::string>& hosts) {
    std::string names;
    for (const std::string& host : hosts) {
        for (const char c : host) {
            // A comma would start a further entry in the extension text, so it is not among the
            // allowed characters; the colon is there for IPv6 addresses. The cast is needed
            // because isalnum is undefined for negative char values.
            const bool plain =
                std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':';
            Require(plain, "checking a host name");
        }
        names +=
            (names.empty() ? "" : ",") + std::string(IsIpAddress(host) ? "IP:" : "DNS:") + host;
    }
    return names;
}

// Fills in the fields that the three kinds of certificate share. The result has no issuer,
// extensions or signature yet; the caller adds them in that order. The certificate takes its own
// reference to the key, so the caller keeps ownership of `key`.
Certificate NewCertificate(EVP_PKEY* key, const std::string& commonName, int days) {
    Certificate certificate(X509_new());
    Require(certificate != nullptr, "making a certificate");
    // The version field counts from zero, so 2 means version 3, the one that allows extensions.
    X509_set_version(certificate.get(), 2);
    unsigned char serial[16];
    Require(RAND_bytes(serial, sizeof serial) == 1, "drawing a serial number");
    // Clearing the top bit leaves 127 random bits and lets the number fit in 16 bytes as a
    // positive integer; with the bit set, its encoding would need a leading zero byte.
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    // Validity starts an hour in the past, so a client whose clock is a little behind does not
    // reject a new certificate.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    // Days become seconds from now: 3650 days are 315,360,000 seconds.
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 60L * 60 * 24 * days);
    X509_set_pubkey(certificate.get(), key);
    // This pointer belongs to the certificate, so the entry is added in place and nothing is freed
    // here.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                               0);
    return certificate;
}

// No cipher or passphrase is passed, so the PEM text holds the key unencrypted;
// WriteKeyAndCertificate restricts who can read the file.
std::string KeyPem(EVP_PKEY* key) {
    Bio bio(BIO_new(BIO_s_mem()));
    Require(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
            "writing the key");
    char* data = nullptr;
    // `data` points into the BIO's own memory, so the text is copied into a string before the BIO
    // is freed.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

std::string CertificatePem(X509* certificate) {
    Bio bio(BIO_new(BIO_s_mem()));
    Require(PEM_write_bio_X509(bio.get(), certificate) == 1, "writing the certificate");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

// The BIO reads straight from the string without copying it, so `pem` must outlive it. Text that
// holds no readable private key throws.
Key ReadKey(const std::string& pem) {
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    Require(key != nullptr, "reading the authority's key");
    return key;
}

// Takes the first certificate in the text and ignores what follows it.
Certificate ReadCertificate(const std::string& pem) {
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Certificate certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    Require(certificate != nullptr, "reading the authority's certificate");
    return certificate;
}

// X509_sign returns the size of the signature, or 0 on failure, hence the test for more than 0.
void Sign(X509* certificate, EVP_PKEY* key) {
    Require(X509_sign(certificate, key, EVP_sha256()) > 0, "signing");
}

constexpr int kTenYears = 3650;

}  // namespace

// Subject and issuer are the same name, and the certificate's own key signs it. CA:TRUE and
// keyCertSign let it act as its own authority, while digitalSignature, serverAuth and the host
// names let it serve TLS connections as well.
KeyAndCertificate MakeSelfSigned(const std::vector<std::string>& hosts) {
    const Key key = NewKey();
    const Certificate certificate = NewCertificate(key.get(), "squadrun-store", kTenYears);
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(certificate.get()));
    AddExtension(certificate.get(), certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate.get(), certificate.get(), NID_key_usage,
                 "critical,digitalSignature,keyCertSign");
    AddExtension(certificate.get(), certificate.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(certificate.get(), certificate.get(), NID_subject_alt_name,
                 SubjectAltNames(hosts));
    Sign(certificate.get(), key.get());
    return {KeyPem(key.get()), CertificatePem(certificate.get())};
}

// The authority gets no host names and no serverAuth: its key usage covers signing certificates
// and revocation lists, not serving connections.
KeyAndCertificate MakeAuthority(const std::string& commonName) {
    const Key key = NewKey();
    const Certificate certificate = NewCertificate(key.get(), commonName, kTenYears);
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(certificate.get()));
    AddExtension(certificate.get(), certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate.get(), certificate.get(), NID_key_usage,
                 "critical,keyCertSign,cRLSign");
    AddExtension(certificate.get(), certificate.get(), NID_subject_key_identifier, "hash");
    Sign(certificate.get(), key.get());
    return {KeyPem(key.get()), CertificatePem(certificate.get())};
}

// Makes a new key for the server and has the authority vouch for it. The pair returned holds the
// server's key, not the authority's. Authority PEM that can't be read throws before anything is
// made.
KeyAndCertificate IssueServerCertificate(const KeyAndCertificate& authority,
                                         const std::vector<std::string>& hosts) {
    const Key authorityKey = ReadKey(authority.keyPem);
    const Certificate authorityCertificate = ReadCertificate(authority.certificatePem);
    const Key key = NewKey();
    const Certificate certificate = NewCertificate(key.get(), "squadrun-store", 825);
    // Clients find the signer by name, so the issuer must equal the authority's subject exactly.
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(authorityCertificate.get()));
    AddExtension(certificate.get(), authorityCertificate.get(), NID_basic_constraints,
                 "critical,CA:FALSE");
    AddExtension(certificate.get(), authorityCertificate.get(), NID_key_usage,
                 "critical,digitalSignature");
    AddExtension(certificate.get(), authorityCertificate.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(certificate.get(), authorityCertificate.get(), NID_subject_alt_name,
                 SubjectAltNames(hosts));
    // The signature uses the authority's key; signing with the new key would break the chain.
    Sign(certificate.get(), authorityKey.get());
    return {KeyPem(key.get()), CertificatePem(certificate.get())};
}

void WriteKeyAndCertificate(const KeyAndCertificate& pair, const std::filesystem::path& keyFile,
                            const std::filesystem::path& certificateFile) {
    const auto write = [](const std::filesystem::path& file, const std::string& text, bool secret) {
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            if (secret) {
                // Permissions are narrowed while the file is still empty, so the key text goes in
                // only after that.
                std::filesystem::permissions(
                    file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
            }
            out << text;
            // Flushing here brings out write errors that would otherwise pass unseen when the
            // stream closes.
            Require(static_cast<bool>(out.flush()), "writing a file");
        }
    };
    // The key goes first; if that throws, the certificate file is left untouched.
    write(keyFile, pair.keyPem, true);
    write(certificateFile, pair.certificatePem, false);
}

}  // namespace store_server
