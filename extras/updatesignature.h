#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 checks of update control files. The program holds only the public
// key; the private key stays with the maker (tools/signupdate).
namespace updatesignature {

// 32 raw key bytes from 64 hex digits; empty when the text is not such a key.
QByteArray publicKeyFromHex(const QString &hex);

// Why signatures cannot be checked on this system (the crypto library is
// loaded on the first check); empty when they can.
QString unavailable();

// True only for a 64-byte signature of `message` made with the key's private half.
bool verify(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);

}
