// The certificates of the loopback servers and their clients, made with
// OpenSSL when a test runs: EC P-256 keys (quick to make), SHA-256
// signatures, valid from an hour ago for a month.

#include "LoopbackServer.h"

#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace loopback {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

// Turns a failed OpenSSL or file call into an exception, so a test stops at the step that failed
// instead of going on with a null pointer.
void Check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificates: ") + what);
}

KeyPtr NewKey()
{
    KeyPtr key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    Check(key != nullptr, "no key");
    return key;
}

void AddExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    // The context tells OpenSSL which certificates to read when a value is computed rather than
    // literal: "hash" needs the subject's key, "keyid" the issuer's.
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Check(extension != nullptr, "bad extension");
    // X509_add_ext stores a copy, so the extension made here must still be freed; -1 appends it
    // after those already present.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// Chooses the constraints and key usages that NewCertificate writes.
enum class Use { Authority, Server, Client };

// A certificate for `key` named `commonName`, signed by `issuerKey` as
// `issuer` (itself when null).
CertPtr NewCertificate(EVP_PKEY *key, const std::string &commonName, Use use, X509 *issuer,
                       EVP_PKEY *issuerKey, long serial)
{
    CertPtr cert(X509_new(), &X509_free);
    // Version numbers start at zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Starting an hour back tolerates small clock differences between the two ends of a
    // connection.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
    // Must come before the extensions: the subject key identifier is a hash of this key.
    X509_set_pubkey(cert.get(), key);
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(commonName.c_str()), -1, -1, 0);
    // For a self-signed certificate the signer is the certificate itself, so its subject name has
    // to be filled in before it is copied as the issuer name.
    X509 *signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    // The order matters when self-signed: the authority identifier is taken from the signer's
    // subject identifier, which is this very extension. With "always", a missing one is an error
    // instead of being left out.
    AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    switch (use) {
    case Use::Authority:
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        break;
    case Use::Server:
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        // Host checks look at these names, so a client may connect by address or as localhost
        // whatever the common name says.
        AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        break;
    case Use::Client:
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "clientAuth");
        break;
    }
    // Signing comes last because the signature covers all the fields above. X509_sign returns the
    // signature's length, hence the test for more than zero.
    Check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signing failed");
    return cert;
}

struct FileCloser
{
    // unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
    void operator()(std::FILE *file) const { std::fclose(file); }
};

std::unique_ptr<std::FILE, FileCloser> OpenForWriting(const std::string &path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    Check(file != nullptr, "cannot write a file");
    return file;
}

void WriteCertificate(X509 *cert, const std::string &path)
{
    // The temporary file handle lives until the end of the full expression, so the file is closed
    // before the caller goes on to use it.
    Check(PEM_write_X509(OpenForWriting(path).get(), cert) == 1, "cannot write a certificate");
}

void WriteKey(EVP_PKEY *key, const std::string &path)
{
    // No cipher is given, so the key is written unencrypted and can be loaded without a password.
    Check(PEM_write_PrivateKey(OpenForWriting(path).get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "cannot write a key");
}

void WritePkcs12(EVP_PKEY *key, X509 *cert, const CertifiedKey &files)
{
    // Bundles the key and its certificate under the password, with the common name as the friendly
    // name. The null leaves out further chain certificates; the zeros pick the library's default
    // algorithms and iteration counts.
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(
        PKCS12_create(files.p12Password.c_str(), files.commonName.c_str(), key, cert, nullptr, 0, 0, 0, 0, 0),
        &PKCS12_free);
    Check(p12 != nullptr, "cannot make a PKCS#12 file");
    Check(i2d_PKCS12_fp(OpenForWriting(files.p12File).get(), p12.get()) == 1, "cannot write a PKCS#12 file");
}

} // namespace

struct CertificateAuthority::State
{
    // Removed with its contents when the State is destroyed, so the paths in an issued
    // CertifiedKey are good only while the authority lives.
    QTemporaryDir folder;
    KeyPtr key{nullptr, &EVP_PKEY_free};
    CertPtr cert{nullptr, &X509_free};
    std::string caFile;
    // The authority's own certificate takes 1; Issue increments before use, so the first one
    // issued has serial 2 and files cert2.pem, cert2.key and cert2.p12.
    long serial = 1;

    std::string Path(const std::string &name) const
    {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }

    CertifiedKey Issue(const std::string &commonName, Use use, const std::string &p12Password,
                       bool selfSigned)
    {
        const long number = ++serial;
        const std::string stem = "cert" + std::to_string(number);
        KeyPtr own = NewKey();
        // Null issuer and key make the new certificate sign itself, so it does not chain to the
        // file caFile() names.
        CertPtr issued = NewCertificate(own.get(), commonName, use, selfSigned ? nullptr : cert.get(),
                                        selfSigned ? nullptr : key.get(), number);
        CertifiedKey files{commonName, Path(stem + ".pem"), Path(stem + ".key"), Path(stem + ".p12"),
                           p12Password};
        WriteCertificate(issued.get(), files.certFile);
        WriteKey(own.get(), files.keyFile);
        WritePkcs12(own.get(), issued.get(), files);
        return files;
    }
};

CertificateAuthority::CertificateAuthority(const std::string &name) : State_(std::make_unique<State>())
{
    // Checked first, since every file path is built inside this folder.
    Check(State_->folder.isValid(), "no temporary folder");
    State_->key = NewKey();
    State_->cert = NewCertificate(State_->key.get(), name, Use::Authority, nullptr, nullptr, 1);
    State_->caFile = State_->Path("ca.pem");
    WriteCertificate(State_->cert.get(), State_->caFile);
}

CertificateAuthority::~CertificateAuthority() = default;

const std::string &CertificateAuthority::caFile() const
{
    return State_->caFile;
}

CertifiedKey CertificateAuthority::IssueServer(const std::string &commonName)
{
    return State_->Issue(commonName, Use::Server, "senha-do-servidor", false);
}

CertifiedKey CertificateAuthority::IssueClient(const std::string &commonName, const std::string &p12Password)
{
    return State_->Issue(commonName, Use::Client, p12Password, false);
}

CertifiedKey CertificateAuthority::IssueSelfSigned(const std::string &commonName)
{
    // Same use and password as IssueServer; only the signer differs, so a rejected connection
    // points to the missing chain.
    return State_->Issue(commonName, Use::Server, "senha-do-servidor", true);
}

} // namespace loopback
