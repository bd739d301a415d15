#pragma once

#include <QString>

#include <curl/curl.h>

#include <type_traits>

// libcurl, loaded by the first transfer on its worker thread instead of being
// linked: linked, it and the eighteen libraries it needs would be loaded and
// relocated at every start of the program, which fetches files only on demand.
// Only the calls the transport makes; setopt and getinfo are variadic in C,
// so they are reached through the typed helpers below.
struct CurlLibrary
{
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAdd = nullptr;
    decltype(&curl_multi_remove_handle) multiRemove = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    QString error; // why the library cannot be used; empty when it can

    // Loaded and initialised once per process, from whichever thread asks first.
    static const CurlLibrary &get();

    // The value goes through C's variadic call as it is: a long, a curl_off_t,
    // a string, a pointer or a callback, as the option's kind demands.
    template<typename T>
    bool set(CURL *easy, CURLoption option, T value) const
    {
        static_assert(std::is_same_v<T, long> || std::is_same_v<T, curl_off_t> || std::is_pointer_v<T>,
                      "an option takes a long, a curl_off_t or a pointer");
        return easySetopt(easy, option, value) == CURLE_OK;
    }
    long infoLong(CURL *easy, CURLINFO info) const;
};
