#include "documents/curllibrary.h"

#include <QLibrary>

namespace {

template<typename F>
void resolve(QLibrary &library, F &function, const char *name, QString &error)
{
    function = reinterpret_cast<F>(library.resolve(name));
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
    resolve(library, c.globalInit, "curl_global_init", c.error);
    resolve(library, c.easyInit, "curl_easy_init", c.error);
    resolve(library, c.easyCleanup, "curl_easy_cleanup", c.error);
    resolve(library, c.easySetopt, "curl_easy_setopt", c.error);
    resolve(library, c.easyGetinfo, "curl_easy_getinfo", c.error);
    resolve(library, c.multiInit, "curl_multi_init", c.error);
    resolve(library, c.multiCleanup, "curl_multi_cleanup", c.error);
    resolve(library, c.multiAdd, "curl_multi_add_handle", c.error);
    resolve(library, c.multiRemove, "curl_multi_remove_handle", c.error);
    resolve(library, c.multiPerform, "curl_multi_perform", c.error);
    resolve(library, c.multiPoll, "curl_multi_poll", c.error);
    resolve(library, c.multiWakeup, "curl_multi_wakeup", c.error);
    resolve(library, c.multiInfoRead, "curl_multi_info_read", c.error);
    resolve(library, c.slistAppend, "curl_slist_append", c.error);
    resolve(library, c.slistFreeAll, "curl_slist_free_all", c.error);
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
    return easyGetinfo(easy, info, &value) == CURLE_OK ? value : 0;
}
