/*
 * Generates a key and a self-signed certificate for CN localhost, valid for one hour, and writes
 * both as PEM files in the temporary folder for tests that start TLS servers. The constructor does
 * all the work and throws std::runtime_error when any step fails. The destructor deletes both
 * files.
 */
#pragma once
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace zelvan::testing {

// A throw-away self-signed certificate for "localhost" and its key (EC P-256 or RSA 2048) in the
// temporary folder.
class TestCertificate {
public:
    std::string certificateFile;
    std::string keyFile;

    enum class Key { Ec, Rsa };

    explicit TestCertificate(Key kind = Key::Ec)
    {
        // The process id plus a per-process counter keeps file names apart between test processes
        // and between certificates made by one process.
        const auto base = std::filesystem::temp_directory_path() /
                          ("zelvan-cert-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        certificateFile = base.string() + ".crt";
        keyFile = base.string() + ".key";

        // The deleter frees the key on every exit, including the throws below.
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
            kind == Key::Ec ? EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")
                            : EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<std::size_t>(2048)),
            &EVP_PKEY_free);
        std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
        if (!key || !cert)
            throw std::runtime_error("cannot make a test key");
        // Version field 2 means an X.509 v3 certificate.
        X509_set_version(cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
        // Valid from now until 3600 s, one hour, later.
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
        X509_set_pubkey(cert.get(), key.get());
        X509_NAME* name = X509_get_subject_name(cert.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1,
                                   -1, 0);
        // The issuer equals the subject, so the certificate is self-signed.
        X509_set_issuer_name(cert.get(), name);
        if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
            throw std::runtime_error("cannot sign the test certificate");

        write(certificateFile, [&](std::FILE* f) { return PEM_write_X509(f, cert.get()); });
        write(keyFile, [&](std::FILE* f) {
            // The private key is written unencrypted, so servers can load it without a passphrase.
            return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        });
    }
    ~TestCertificate()
    {
        std::error_code ignored;
        std::filesystem::remove(certificateFile, ignored);
        std::filesystem::remove(keyFile, ignored);
    }
    // Not copyable, because a copy's destructor would delete the files the original still names.
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

private:
    static inline int counter = 0;

    template <class Writer>
    static void write(const std::string& file, Writer writer)
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (!f)
            throw std::runtime_error("cannot write " + file);
        // The OpenSSL PEM writers return 1 on success. The file is closed before that is checked,
        // so it is closed either way.
        const int ok = writer(f);
        std::fclose(f);
        if (ok != 1)
            throw std::runtime_error("cannot write " + file);
    }
};

} // namespace zelvan::testing
