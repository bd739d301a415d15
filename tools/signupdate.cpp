// Signs update control files for the maker, with a private key that never
// leaves the maker's machine. Usage:
//   signupdate genkey <private-key-file>       new key pair; prints the public key (hex)
//   signupdate pubkey <private-key-file>       prints the public key (hex)
//   signupdate entry <file> [<name>]           prints the "file=" line for a file
//   signupdate sign <private-key-file> <control-file>
//                                              (re)writes the signature line; the
//                                              file must name its edition(s)
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// One stream for the whole run, shared by fail and the usage text.
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// Returns the exit code 1, so a command can report and leave in one statement. Wrong usage exits
// with 2 instead.
int fail(const QString &message)
{
    err() << "signupdate: " << message << Qt::endl;
    return 1;
}

// Gives a null key when the file cannot be read, is not a PEM private key or holds another kind of
// key. Callers report all three with the same message.
Key readPrivateKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Key(nullptr, &EVP_PKEY_free);
    const QByteArray pem = file.readAll();
    // The BIO reads straight from the bytes of pem without copying them, so pem must outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    // The PEM reader accepts other key types too, such as RSA, while the rest of the tool counts
    // on the fixed Ed25519 sizes.
    if (key && EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

// The 32 raw bytes become 64 hex digits. The length goes in as the room available and comes back
// as the bytes written.
QByteArray publicHex(EVP_PKEY *key)
{
    unsigned char raw[32];
    size_t length = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(key, raw, &length) != 1 || length != sizeof raw)
        return {};
    return QByteArray(reinterpret_cast<const char *>(raw), int(length)).toHex();
}

int genkey(const QString &path)
{
    // Gives a clear message in the usual case; the open further down enforces the rule.
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("%1 already exists; not overwritten").arg(path));
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free);
    if (!key)
        return fail(QStringLiteral("key generation failed"));
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    // No cipher is passed, so the PEM is written without a passphrase.
    if (PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return fail(QStringLiteral("cannot encode the key"));
    // Points into the BIO's own memory: it must not be freed, and the BIO has to live until the
    // write is done.
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    // NewOnly makes the open fail if the file has appeared since the check above, so an existing
    // key is never overwritten.
    QFile file(path);
    // Readable by the owner only, from the moment it exists.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(data, length) != length)
        return fail(QStringLiteral("cannot write %1").arg(path));
    QTextStream(stdout) << publicHex(key.get()) << Qt::endl;
    return 0;
}

int pubkey(const QString &path)
{
    Key key = readPrivateKey(path);
    if (!key)
        return fail(QStringLiteral("%1 is not an Ed25519 private key").arg(path));
    QTextStream(stdout) << publicHex(key.get()) << Qt::endl;
    return 0;
}

int entry(const QString &path, QString name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(path));
    // The hash reads the file in pieces, so a large one need not fit in memory.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return fail(QStringLiteral("cannot read %1").arg(path));
    // Without a given name the line carries the file's own name, stripped of its folders.
    if (name.isEmpty())
        name = QFileInfo(path).fileName();
    QTextStream(stdout) << "file=" << file.size() << ' ' << hash.result().toHex() << ' ' << name << Qt::endl;
    return 0;
}

// The order matters: the text gets its final form first, then it is signed, and exactly those
// bytes are written back with the signature after them.
int sign(const QString &keyPath, const QString &controlPath)
{
    Key key = readPrivateKey(keyPath);
    if (!key)
        return fail(QStringLiteral("%1 is not an Ed25519 private key").arg(keyPath));
    QFile in(controlPath);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(controlPath));
    QByteArray text = in.readAll();
    in.close();

    // An earlier signature line is dropped; it is always the last line.
    const QByteArray marker("signature=");
    // A file that starts with the marker is emptied and then fails the edition check. Otherwise
    // the cut falls just after the newline: "edition=A" followed by a signature line has that
    // newline at 9 and keeps 10 bytes.
    if (text.startsWith(marker))
        text.clear();
    else if (const qsizetype at = text.lastIndexOf("\n" + marker); at >= 0)
        text.truncate(at + 1);
    // The signature must start a line of its own, or the next run would not find it. The added
    // newline is part of the signed text.
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    // The program refuses a control file that does not name its edition.
    bool namesEdition = false;
    // The value starts after the 8 characters of "edition="; one made only of blanks does not
    // count.
    for (const QByteArray &line : text.split('\n'))
        if (line.startsWith("edition=") && !line.mid(8).trimmed().isEmpty())
            namesEdition = true;
    if (!namesEdition)
        return fail(QStringLiteral("%1 names no edition; add a line edition=<edition name> for each edition").arg(controlPath));

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // An Ed25519 signature is 64 bytes long, written as 128 hex digits.
    unsigned char signature[64];
    size_t length = sizeof signature;
    // The digest stays null because Ed25519 does its own hashing, and it takes the whole text in
    // one call.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestSign(context.get(), signature, &length,
                          reinterpret_cast<const unsigned char *>(text.constData()), size_t(text.size())) != 1)
        return fail(QStringLiteral("signing failed"));

    // Writes to a temporary file that replaces the control file only on commit, so a failure
    // leaves the old one intact.
    QSaveFile out(controlPath);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1").arg(controlPath));
    out.write(text);
    out.write(marker + QByteArray(reinterpret_cast<const char *>(signature), int(length)).toHex() + '\n');
    // Also reports an earlier failed write, which is why the two writes are not checked
    // themselves.
    if (!out.commit())
        return fail(QStringLiteral("cannot write %1").arg(controlPath));
    return 0;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Empty when no argument is given, which matches no command and leads to the usage text.
    const QString command = args.value(0);
    if (command == QLatin1String("genkey") && args.size() == 2)
        return genkey(args.at(1));
    if (command == QLatin1String("pubkey") && args.size() == 2)
        return pubkey(args.at(1));
    // A missing third argument arrives as an empty string, which entry takes as no name given.
    if (command == QLatin1String("entry") && (args.size() == 2 || args.size() == 3))
        return entry(args.at(1), args.value(2));
    if (command == QLatin1String("sign") && args.size() == 3)
        return sign(args.at(1), args.at(2));
    err() << "usage: signupdate genkey <private-key-file>\n"
             "       signupdate pubkey <private-key-file>\n"
             "       signupdate entry <file> [<name>]\n"
             "       signupdate sign <private-key-file> <control-file>" << Qt::endl;
    return 2;
}
