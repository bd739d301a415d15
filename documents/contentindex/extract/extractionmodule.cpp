/*
 * Pulls plain text out of PDF files with poppler and unpacks chosen entries of ZIP archives with
 * libzip. The caller gets the one Backend from biuro_extraction_backend() and hands its methods a
 * path and a container to fill. Failures come back as an Outcome, so the libraries' own error
 * codes stay in here. Between calls only poppler's error hook stays set.
 */
#include "documents/contentindex/extractionapi.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#include <zip.h>

#include <memory>

namespace {

// The library's complaints about damaged files would go to stderr; the
// outcome says all the program needs.
void quiet(const std::string &, void *) {}

class ZipArchive
{
public:
    explicit ZipArchive(const std::string &path)
    {
        // The error code is dropped: a failed open leaves m_zip null, which zipEntries() reports
        // as Damaged.
        int error = 0;
        m_zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    }
    ~ZipArchive()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;
    zip_t *get() const { return m_zip; }

private:
    zip_t *m_zip = nullptr;
};

class Backend final : public extraction::Backend
{
public:
    Backend() { poppler::set_debug_error_function(quiet, nullptr); }

    extraction::Outcome pdfText(const std::string &path, std::string &text) override
    {
        const std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path));
        if (!document)
            return extraction::Outcome::Damaged;
        // A document that needs a password still loads, so the lock is tested separately, before
        // its pages are used.
        if (document->is_locked())
            return extraction::Outcome::Locked;
        const int pages = document->pages();
        for (int i = 0; i < pages; ++i) {
            const std::unique_ptr<poppler::page> page(document->create_page(i));
            if (!page)
                continue;
            // The order the page draws its text in: no layout analysis, which
            // costs several times the extraction and adds nothing to a search.
            const poppler::byte_array utf8 =
                page->text(poppler::rectf(), poppler::page::raw_order_layout).to_utf8();
            // The byte array has no terminating zero, so its length is passed along. Text is
            // appended: what the caller's string already held stays.
            text.append(utf8.data(), utf8.size());
            text.push_back('\f');
        }
        return extraction::Outcome::Read;
    }

    extraction::Outcome zipEntries(const std::string &path, const std::function<bool(const std::string &)> &wanted,
                                   std::size_t limit,
                                   std::vector<std::pair<std::string, std::string>> &entries) override
    {
        const ZipArchive archive(path);
        if (!archive.get())
            return extraction::Outcome::Damaged;
        const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
                return extraction::Outcome::Damaged;
            const std::string name = stat.name;
            if (!wanted(name))
                continue;
            // Encryption and size matter only for wanted entries; a locked or huge picture does
            // not fail the archive.
            if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
                return extraction::Outcome::Locked;
            if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit)
                return extraction::Outcome::TooLarge;
            zip_file_t *file = zip_fopen_index(archive.get(), zip_uint64_t(i), 0);
            if (!file)
                return extraction::Outcome::Damaged;
            std::string data;
            data.resize(std::size_t(stat.size));
            // The size in the directory is read, never trusted: reading stops at the limit.
            std::size_t filled = 0;
            bool broken = false;
            for (;;) {
                // The buffer may grow to one byte over the limit, which tells a full entry from an
                // oversized one. With limit 5000 and no declared size it grows to 4096, then 5001:
                // 5000 bytes end with n == 0 and pass, while a 5001st fills the buffer and gives
                // TooLarge.
                if (filled == data.size()) {
                    if (data.size() >= limit + 1)
                        break;
                    data.resize(std::min(limit + 1, std::max<std::size_t>(data.size() * 2, 4096)));
                }
                const zip_int64_t n = zip_fread(file, data.data() + filled, data.size() - filled);
                if (n < 0) {
                    broken = true;
                    break;
                }
                if (n == 0)
                    break;
                filled += std::size_t(n);
            }
            // Closed before the outcome is decided, so a failed read releases the entry too.
            zip_fclose(file);
            if (broken)
                return extraction::Outcome::Damaged;
            if (filled > limit)
                return extraction::Outcome::TooLarge;
            data.resize(filled);
            entries.emplace_back(name, std::move(data));
        }
        return extraction::Outcome::Read;
    }
};

}

// C linkage keeps the name unmangled, so it must stay equal to extraction::entryName. The static
// object is built on the first call and belongs to the module; callers must not delete it.
extern "C" __attribute__((visibility("default"))) extraction::Backend *biuro_extraction_backend()
{
    static Backend backend;
    return &backend;
}
