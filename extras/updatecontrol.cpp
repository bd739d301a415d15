/*
 * Reads a signed control file into an UpdateControl and converts version dates between text and
 * QDateTime. read() checks the size, finds the signature line and verifies it over the bytes
 * before it; only then are those bytes split into key=value lines. File lines go through
 * parseFileLine(), which accepts a name only if isSafeName() does. The first problem ends the
 * reading with a Polish text in `why` and no result, so a caller never gets a half-filled control.
 */
#include "extras/updatecontrol.h"

#include "extras/fileinstall.h"
#include "extras/updatesignature.h"

#include <QRegularExpression>

namespace {

// The settings use the component's letters: m is month in dates, n is minute in times.
QString qtDateFormat(const VersionFormat &f)
{
    // Qt reads "m" as minutes and "M" as the month. With the format "dd/mm/yyyy" and the separator
    // "-" the result is "dd-MM-yyyy".
    QString out = f.dateFormat;
    out.replace(QLatin1Char('m'), QLatin1Char('M'));
    out.replace(QLatin1Char('/'), f.dateSeparator);
    return out;
}

QString qtTimeFormat(const VersionFormat &f)
{
    QString out = f.timeFormat;
    out.replace(QLatin1Char('n'), QLatin1Char('m'));
    out.replace(QLatin1Char(':'), f.timeSeparator);
    return out;
}

// Returns false in every case, so that a bool function can report and leave in one statement;
// `why` may be null.
bool fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

bool parseFileLine(const QString &value, UpdateFile *file, QString *why)
{
    // Fifteen digits at most keep the size within a 64-bit integer, and 64 hex digits make the 32
    // bytes of a SHA-256. The name is the rest of the line, so it may contain blanks.
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,15}) ([0-9a-fA-F]{64}) (.+)$"));
    const QRegularExpressionMatch m = shape.match(value);
    if (!m.hasMatch())
        return fail(why, QStringLiteral("zły wiersz pliku: %1").arg(value));
    file->size = m.captured(1).toLongLong();
    file->sha256 = QByteArray::fromHex(m.captured(2).toLatin1());
    file->name = m.captured(3);
    // One kind of slash lets the duplicate check in read() see "a\b" and "a/b" as the same file.
    file->name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!updatecontrol::isSafeName(file->name))
        return fail(why, QStringLiteral("niedozwolona nazwa pliku: %1").arg(m.captured(3)));
    return true;
}

}

// Gives an invalid QDateTime when either part does not fit its format; callers test isValid().
QDateTime VersionFormat::parse(const QString &date, const QString &time) const
{
    const QDate d = QDate::fromString(date.trimmed(), qtDateFormat(*this));
    const QTime t = QTime::fromString(time.trimmed(), qtTimeFormat(*this));
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

QString VersionFormat::format(const QDateTime &version) const
{
    return version.date().toString(qtDateFormat(*this)) + QLatin1Char(' ')
           + version.time().toString(qtTimeFormat(*this));
}

namespace updatecontrol {

bool isSafeName(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Refuses absolute and network paths, and with the colon also drive letters and NTFS stream
    // names.
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')) || n.contains(QLatin1Char(':')))
        return false;
    for (const QChar c : n)
        if (c.unicode() < 0x20 || c == QChar(0x7f))
            return false;
    // The split keeps empty parts, so "a//b" and "a/" are refused as well.
    for (const QString &part : n.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        // Windows drops trailing dots and blanks, which would let "..." reach the parent.
        if (part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')))
            return false;
    }
    // The install keeps the replaced files there; a listed file must not reach them.
    return !fileinstall::isReserved(n);
}

std::optional<UpdateControl> read(const QByteArray &bytes, const QByteArray &publicKey,
                                  const VersionFormat &format, QString *why)
{
    if (bytes.size() > maximumSize) {
        fail(why, QStringLiteral("plik kontrolny za duży"));
        return std::nullopt;
    }
    // The signature line is the last line; it signs every byte before it.
    const QByteArray marker("signature=");
    qsizetype signatureStart = -1;
    if (bytes.startsWith(marker))
        signatureStart = 0;
    else {
        // The newline in the search ties the marker to the start of a line. In
        // "date=x\nsignature=..." it is found at 6, so the signature line starts at 7 and the
        // newline still belongs to the signed bytes.
        const qsizetype at = bytes.lastIndexOf("\n" + marker);
        if (at >= 0)
            signatureStart = at + 1;
    }
    if (signatureStart < 0) {
        fail(why, QStringLiteral("brak podpisu"));
        return std::nullopt;
    }
    const QByteArray signatureText = bytes.mid(signatureStart + marker.size()).trimmed();
    static const QRegularExpression signatureShape(QStringLiteral("^[0-9a-fA-F]{128}$"));
    // Everything after the marker was taken, so further text below the signature line breaks this
    // shape; only surrounding white space is tolerated.
    if (!signatureShape.match(QString::fromLatin1(signatureText)).hasMatch()) {
        fail(why, QStringLiteral("zły zapis podpisu"));
        return std::nullopt;
    }
    const QByteArray signedPart = bytes.left(signatureStart);
    // Asked separately so that a missing library is not reported as a wrong signature.
    if (const QString missing = updatesignature::unavailable(); !missing.isEmpty()) {
        fail(why, QStringLiteral("nie można sprawdzić podpisu: brak biblioteki kryptograficznej (%1)").arg(missing));
        return std::nullopt;
    }
    if (!updatesignature::verify(signedPart, QByteArray::fromHex(signatureText), publicKey)) {
        fail(why, QStringLiteral("podpis nie zgadza się"));
        return std::nullopt;
    }

    UpdateControl control;
    QString date, time;
    QStringList whatsNew, license;
    for (QString line : QString::fromUtf8(signedPart).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Covers both a line without "=" and one with nothing before it.
        if (eq <= 0) {
            fail(why, QStringLiteral("zły wiersz: %1").arg(line));
            return std::nullopt;
        }
        const QString key = line.left(eq).trimmed();
        // The value keeps its blanks, which preserves indentation in the texts; parse() trims date
        // and time itself.
        const QString value = line.mid(eq + 1);
        // A repeated date or time replaces the earlier one, while editions, text lines and files
        // add up in file order.
        if (key == QLatin1String("date"))
            date = value;
        else if (key == QLatin1String("time"))
            time = value;
        else if (key == QLatin1String("edition"))
            control.editions << value;
        else if (key == QLatin1String("whatsnew"))
            whatsNew << value;
        else if (key == QLatin1String("license"))
            license << value;
        else if (key == QLatin1String("file")) {
            UpdateFile file;
            if (!parseFileLine(value, &file, why))
                return std::nullopt;
            // Letter case is ignored because "A.dll" and "a.dll" are one file on Windows.
            for (const UpdateFile &other : std::as_const(control.files))
                if (other.name.compare(file.name, Qt::CaseInsensitive) == 0) {
                    fail(why, QStringLiteral("plik podany dwa razy: %1").arg(file.name));
                    return std::nullopt;
                }
            control.files << file;
        }
        // Other keys are left for later formats; they are signed all the same.
    }
    // Done after the loop, so date and time may stand anywhere among the lines.
    control.version = format.parse(date, time);
    if (!control.version.isValid()) {
        fail(why, QStringLiteral("brak lub zła data wersji"));
        return std::nullopt;
    }
    // Without its edition a control file could be replayed to any edition.
    if (control.editions.isEmpty()) {
        fail(why, QStringLiteral("plik kontrolny nie podaje wydania"));
        return std::nullopt;
    }
    control.whatsNew = whatsNew.join(QLatin1Char('\n'));
    control.license = license.join(QLatin1Char('\n'));
    return control;
}

}
