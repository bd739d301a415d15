#pragma once

#include <QByteArray>
#include <QString>

// Text files as written on Polish desktops: UTF-8 (with or without its mark),
// UTF-16 with its mark, or the Central European Windows code page 1250.
namespace plaintext {

QString decode(const QByteArray &bytes);
// One byte of code page 1250 (the replacement character where it has none).
QChar fromCp1250(unsigned char byte);

}
