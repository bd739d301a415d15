#pragma once

#include <QString>

#include <curl/curl.h>

#include <type_traits>

// libcurl, loaded by the first transfer on its worker thread instead of being
// linked: linked, it and the eighteen libraries it needs would be loaded and
// relocated at every start of the program, which fetches files only on demand.
// Only the calls the transport makes; setopt and getinfo are variadic in C,
// so they are reached through the typed helpers below. Each call is listed
// once, as (the C function, the member that reaches it).
#define BIURO_CURL_CALLS(CALL) \
    CALL(curl_global_init, globalInit) \
    CALL(curl_easy_init, easyInit) \
    CALL(curl_easy_cleanup, easyCleanup) \
    CALL(curl_easy_setopt, easySetopt) \
    CALL(curl_easy_getinfo, easyGetinfo) \
    CALL(curl_multi_init, multiInit) \
    CALL(curl_multi_cleanup, multiCleanup) \
    CALL(curl_multi_add_handle, multiAdd) \
    CALL(curl_multi_remove_handle, multiRemove) \
    CALL(curl_multi_perform, multiPerform) \
    CALL(curl_multi_poll, multiPoll) \
    CALL(curl_multi_wakeup, multiWakeup) \
    CALL(curl_multi_info_read, multiInfoRead) \
    CALL(curl_slist_append, slistAppend) \
    CALL(curl_slist_free_all, slistFreeAll)

struct CurlLibrary
{
#define BIURO_CURL_MEMBER(function, member) decltype(&function) member = nullptr;
    BIURO_CURL_CALLS(BIURO_CURL_MEMBER)
#undef BIURO_CURL_MEMBER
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
