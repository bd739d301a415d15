/*
 * Loads libcurl at run time and fills a table of pointers to its functions. The first call of
 * get() runs load(), and its outcome, good or bad, is kept for the process, so a failed load is
 * not tried again. Callers check error before using a pointer.
 */
#include "documents/curllibrary.h"

#include <QLibrary>

namespace {

template<typename F>
void resolve(QLibrary &library, F &function, const char *name, QString &error)
{
    function = reinterpret_cast<F>(library.resolve(name));
    // Keeps the message of the first missing function; later lookups still run but don't overwrite
    // it.
    if (!function && error.isEmpty())
        error = library.errorString();
}

CurlLibrary load()
{
    CurlLibrary c;
    // Kept loaded for the rest of the process: the QLibrary object does not unload it.
    QLibrary library(QStringLiteral("curl"), 4);
    if (!library.load()) {
        c.error = library.errorString();
        return c;
    }
#define BIURO_CURL_RESOLVE(function, member) resolve(library, c.member, #function, c.error);
    BIURO_CURL_CALLS(BIURO_CURL_RESOLVE)
#undef BIURO_CURL_RESOLVE
    if (c.error.isEmpty() && c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        c.error = QStringLiteral("curl_global_init");
    return c;
}

}

const CurlLibrary &CurlLibrary::get()
{
    static const CurlLibrary loaded = load();
    return loaded;
}

long CurlLibrary::infoLong(CURL *easy, CURLINFO info) const
{
    long value = 0;
    // A failed query also gives 0, so callers can't tell it from a real 0.
    return easyGetinfo(easy, info, &value) == CURLE_OK ? value : 0;
}
