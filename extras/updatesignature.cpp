/*
 * Turns a hexadecimal key into raw bytes and checks Ed25519 signatures through OpenSSL functions
 * looked up at run time. verify() and unavailable() share one table of function pointers, filled
 * by whichever runs first and kept from then on. An error stored in that table makes verify()
 * return false whatever it is given, so unavailable() is what tells a missing library from a bad
 * signature.
 */
#include "extras/updatesignature.h"

#include <QLibrary>
#include <QRegularExpression>

#include <memory>
#include <openssl/evp.h>
#include <openssl/opensslv.h>

namespace updatesignature {

namespace {

// The few calls a check needs, resolved from the crypto library on the first
// check: linked to the program, the library was loaded and relocated at every
// start, though only an update check uses it.
struct Crypto
{
    decltype(&EVP_PKEY_new_raw_public_key) newRawPublicKey = nullptr;
    decltype(&EVP_PKEY_free) freeKey = nullptr;
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_DigestVerifyInit) verifyInit = nullptr;
    decltype(&EVP_DigestVerify) digestVerify = nullptr;
    QString error; // why the library is not usable; empty when it is

    template<typename F>
    void resolve(QLibrary &library, F &function, const char *name)
    {
        function = reinterpret_cast<F>(library.resolve(name));
        // The first error is kept and later ones are dropped: one missing function is enough for
        // verify() to refuse before it calls a null pointer.
        if (!function && error.isEmpty())
            error = library.errorString();
    }
};

const Crypto &crypto()
{
    // Runs once, even if several threads arrive together. A failed load is remembered as well and
    // not tried again.
    static const Crypto loaded = [] {
        Crypto c;
        // Asks for the major version of the headers, which gave the pointer types above. The
        // library stays loaded when this object goes out of scope, so the pointers remain valid.
        QLibrary library(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
        if (!library.load()) {
            c.error = library.errorString();
            return c;
        }
        c.resolve(library, c.newRawPublicKey, "EVP_PKEY_new_raw_public_key");
        c.resolve(library, c.freeKey, "EVP_PKEY_free");
        c.resolve(library, c.newContext, "EVP_MD_CTX_new");
        c.resolve(library, c.freeContext, "EVP_MD_CTX_free");
        c.resolve(library, c.verifyInit, "EVP_DigestVerifyInit");
        c.resolve(library, c.digestVerify, "EVP_DigestVerify");
        return c;
    }();
    return loaded;
}

}

QByteArray publicKeyFromHex(const QString &hex)
{
    static const QRegularExpression keyText(QStringLiteral("^[0-9a-fA-F]{64}$"));
    const QString trimmed = hex.trimmed();
    // Checked before decoding, because fromHex() skips characters that are not hex digits instead
    // of failing.
    if (!keyText.match(trimmed).hasMatch())
        return {};
    return QByteArray::fromHex(trimmed.toLatin1());
}

QString unavailable()
{
    return crypto().error;
}

bool verify(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey)
{
    const Crypto &c = crypto();
    if (!c.error.isEmpty() || publicKey.size() != 32 || signature.size() != 64)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        c.newRawPublicKey(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(publicKey.constData()),
                          size_t(publicKey.size())),
        c.freeKey);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(c.newContext(), c.freeContext);
    // The digest argument is null because Ed25519 does its own hashing.
    if (!context || c.verifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Ed25519 takes the whole message in one call. Only 1 means a match; errors can be negative,
    // so a plain truth test would accept them.
    return c.digestVerify(context.get(),
                          reinterpret_cast<const unsigned char *>(signature.constData()), size_t(signature.size()),
                          reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size())) == 1;
}

}
