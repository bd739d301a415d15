#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the separately built extraction module offers: the text of PDF files
// and the entries of ZIP archives. The module alone links the PDF and ZIP
// libraries, so the program maps neither until indexing first needs them.
// Calls may come from any one thread at a time; paths are UTF-8.
namespace extraction {

enum class Outcome { Read, Locked, Damaged, TooLarge };

class Backend
{
public:
    virtual ~Backend() = default;
    // The text of every page, pages ended by a form feed.
    virtual Outcome pdfText(const std::string &path, std::string &text) = 0;
    // The entries of the archive whose names `wanted` accepts, in archive
    // order; TooLarge when one of them unpacks to more than `limit` bytes.
    virtual Outcome zipEntries(const std::string &path, const std::function<bool(const std::string &)> &wanted,
                               std::size_t limit, std::vector<std::pair<std::string, std::string>> &entries) = 0;
};

// The module's one exported function, found by this name.
using EntryFunction = Backend *(*)();
inline constexpr const char *entryName = "biuro_extraction_backend";

}
