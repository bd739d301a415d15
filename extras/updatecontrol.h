#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One file offered by an update, as the signed control file lists it.
struct UpdateFile
{
    QString name;      // relative to the application directory, '/' separated
    qint64 size = 0;
    QByteArray sha256; // raw 32 bytes
};

// A verified, parsed control file (format: extras/UPDATE_FORMAT.md).
struct UpdateControl
{
    QDateTime version;
    QStringList editions; // the editions this file is meant for, exactly as named
    QList<UpdateFile> files;
    QString whatsNew;
    QString license;
};

// How versions are written: the update component's date and time settings.
struct VersionFormat
{
    QString dateFormat = QStringLiteral("dd/mm/yyyy");
    QString dateSeparator = QStringLiteral("/");
    QString timeFormat = QStringLiteral("hh:nn");
    QString timeSeparator = QStringLiteral(":");

    QDateTime parse(const QString &date, const QString &time) const;
    QString format(const QDateTime &version) const;
};

namespace updatecontrol {

// Control files are small; anything larger is not one.
inline constexpr qint64 maximumSize = 1024 * 1024;

// Checks the signature over the whole file first and only then reads it, so
// nothing the maker did not sign is ever looked at. Empty on any fault; `why`
// says which (for the log).
std::optional<UpdateControl> read(const QByteArray &bytes, const QByteArray &publicKey,
                                  const VersionFormat &format, QString *why = nullptr);

// A name that stays inside the application directory: relative, no "..",
// no drive or stream colon, and outside the install's own folder.
bool isSafeName(const QString &name);

}
