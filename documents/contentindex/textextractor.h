#pragma once

#include "documents/contentindex/filestate.h"

#include <QString>

#include <memory>

class QLibrary;
namespace extraction {
class Backend;
}

// Takes the text out of one file of the download folder. PDF files and ZIP
// packages (.docx, .xlsx, .odt, .ods) go through the extraction module, loaded
// by the first file that needs it, in the calling thread; .rtf, .txt and .csv
// are read here. One extractor serves one thread.
class TextExtractor
{
public:
    struct Result
    {
        FileState state = FileState::NotDocument;
        QString text;
    };

    explicit TextExtractor(const QString &modulePath = defaultModulePath());
    ~TextExtractor();

    // The module's place: beside the executable.
    static QString defaultModulePath();
    // What the index does with a file of this name.
    static FileState plannedState(const QString &fileName);

    Result extract(const QString &path, qint64 size);
    // Whether the module has been loaded (by a file that needed it).
    bool moduleLoaded() const { return m_backend != nullptr; }

private:
    extraction::Backend *backend();
    Result fromPdf(const QString &path);
    Result fromPackage(const QString &path, const QString &suffix);

    QString m_modulePath;
    std::unique_ptr<QLibrary> m_library;
    extraction::Backend *m_backend = nullptr;
    bool m_tried = false;
};
