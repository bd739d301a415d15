/*
 * Chooses a way to read a file from its suffix and returns its text with a state saying how that
 * went. PDF files and ZIP packages go to a backend from a separately loaded module; RTF and plain
 * text are read and decoded here. extract() rules out unsuitable names and sizes before it opens
 * anything. Failures come back as states, with empty text.
 */
#include "documents/contentindex/textextractor.h"

#include "documents/contentindex/extractionapi.h"
#include "documents/contentindex/officetext.h"
#include "documents/contentindex/plaintext.h"
#include "documents/contentindex/rtftext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

namespace {

// Takes what follows the last dot, in lower case: "Umowa.v2.PDF" gives "pdf".
QString suffixOf(const QString &fileName)
{
    return QFileInfo(fileName).suffix().toLower();
}

// Locked and damaged files share one state, so the index cannot tell them apart afterwards.
FileState stateOf(extraction::Outcome outcome)
{
    switch (outcome) {
    case extraction::Outcome::Read:
        return FileState::Indexed;
    case extraction::Outcome::TooLarge:
        return FileState::TooLarge;
    case extraction::Outcome::Locked:
    case extraction::Outcome::Damaged:
        break;
    }
    return FileState::Unreadable;
}

}

TextExtractor::TextExtractor(const QString &modulePath) : m_modulePath(modulePath) {}

// Defined here because the header only declares QLibrary, and unique_ptr needs the complete type
// to delete it.
TextExtractor::~TextExtractor() = default;

QString TextExtractor::defaultModulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/biuro_extract.so");
}

// Judges by name alone, without touching the disk. A suffix added to this list needs its own
// branch in extract(), or its bytes are decoded as plain text.
FileState TextExtractor::plannedState(const QString &fileName)
{
    static const QStringList read = {QStringLiteral("pdf"), QStringLiteral("docx"), QStringLiteral("xlsx"),
                                     QStringLiteral("odt"), QStringLiteral("ods"), QStringLiteral("rtf"),
                                     QStringLiteral("txt"), QStringLiteral("csv")};
    const QString suffix = suffixOf(fileName);
    if (read.contains(suffix))
        return FileState::Indexed;
    if (suffix == u"doc" || suffix == u"xls")
        return FileState::NameOnly;
    return FileState::NotDocument;
}

TextExtractor::Result TextExtractor::extract(const QString &path, qint64 size)
{
    const FileState planned = plannedState(path);
    if (planned != FileState::Indexed)
        return {planned, {}};
    // The caller's size spares opening a file that is too large, whatever its format.
    if (size > contentlimits::maxFileSize)
        return {FileState::TooLarge, {}};
    const QString suffix = suffixOf(path);
    if (suffix == u"pdf")
        return fromPdf(path);
    if (suffix == u"docx" || suffix == u"xlsx" || suffix == u"odt" || suffix == u"ods")
        return fromPackage(path, suffix);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {FileState::Unreadable, {}};
    // Asks for one byte over the limit, so a file that has grown since its size was taken shows up
    // as too large instead of being cut off unnoticed.
    const QByteArray bytes = file.read(contentlimits::maxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return {FileState::Unreadable, {}};
    if (bytes.size() > contentlimits::maxFileSize)
        return {FileState::TooLarge, {}};
    if (suffix == u"rtf") {
        if (!bytes.startsWith("{\\rtf"))
            return {FileState::Unreadable, {}};
        return {FileState::Indexed, rtftext::extract(bytes)};
    }
    return {FileState::Indexed, plaintext::decode(bytes)};
}

// Loads the module on the first call and remembers the outcome. After a failure later calls return
// null at once, without another attempt, for the life of this extractor. The backend is not
// deleted here.
extraction::Backend *TextExtractor::backend()
{
    if (m_tried)
        return m_backend;
    m_tried = true;
    m_library = std::make_unique<QLibrary>(m_modulePath);
    const auto entry = reinterpret_cast<extraction::EntryFunction>(m_library->resolve(extraction::entryName));
    if (entry)
        m_backend = entry();
    return m_backend;
}

// Without the module the state is NoReader, which keeps a missing reader apart from an unreadable
// file.
TextExtractor::Result TextExtractor::fromPdf(const QString &path)
{
    extraction::Backend *reader = backend();
    if (!reader)
        return {FileState::NoReader, {}};
    std::string text;
    const extraction::Outcome outcome = reader->pdfText(QFile::encodeName(path).toStdString(), text);
    if (outcome != extraction::Outcome::Read)
        return {stateOf(outcome), {}};
    return {FileState::Indexed, QString::fromUtf8(text.data(), qsizetype(text.size()))};
}

TextExtractor::Result TextExtractor::fromPackage(const QString &path, const QString &suffix)
{
    extraction::Backend *reader = backend();
    if (!reader)
        return {FileState::NoReader, {}};
    std::vector<std::pair<std::string, std::string>> parts;
    // Lets the backend pick entries by name, so the knowledge of which parts hold text stays in
    // officetext.
    const auto wanted = [&suffix](const std::string &name) {
        return officetext::isTextPart(suffix, QString::fromStdString(name));
    };
    const extraction::Outcome outcome = reader->zipEntries(QFile::encodeName(path).toStdString(), wanted,
                                                           std::size_t(contentlimits::maxPartSize), parts);
    if (outcome != extraction::Outcome::Read)
        return {stateOf(outcome), {}};
    // A package without its text part is not the document its name says.
    if (parts.empty())
        return {FileState::Unreadable, {}};
    QString text;
    for (const auto &[name, xml] : parts) {
        // Keeps the last word of one part from running into the first word of the next; no line is
        // added while the text is still empty.
        if (!text.isEmpty())
            text.append(QLatin1Char('\n'));
        // fromRawData() does not copy the XML, so parts must stay alive and unchanged during the
        // call.
        text.append(officetext::fromPart(suffix, QString::fromStdString(name),
                                         QByteArray::fromRawData(xml.data(), qsizetype(xml.size()))));
    }
    return {FileState::Indexed, text};
}
