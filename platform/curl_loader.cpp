// libcurl is loaded when the first transfer begins, not with the program: its libraries (TLS,
// Kerberos, LDAP, ...) would otherwise be mapped and initialised before main() on every start. The
// functions below stand in for the library's own; each forwards to the loaded library.
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace {

// The function pointers may be called only while loaded is true. After a partial bind some of them
// are set and others null, so testing a single pointer is not enough.
struct TCurl {
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    bool loaded = false;
};

template <class F>
bool Bind(void* library, const char* name, F& target)
{
    target = reinterpret_cast<F>(dlsym(library, name));
    return target != nullptr;
}

// The first caller loads the library; callers on other threads wait in call_once until that is
// done, and afterwards the table is only read. A failed load is not tried again: loaded then stays
// false for the life of the process.
const TCurl& Curl()
{
    static TCurl curl;
    static std::once_flag once;
    std::call_once(once, [] {
        // RTLD_NOW resolves every symbol during loading, so an unresolvable one shows here as a
        // null handle and not in the middle of a transfer. RTLD_LOCAL keeps libcurl's names out of
        // the lookup of libraries loaded later.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        // The chain stops at the first name that is not found, which leaves loaded false.
        curl.loaded = Bind(library, "curl_global_init", curl.global_init) &&
                      Bind(library, "curl_easy_init", curl.easy_init) &&
                      Bind(library, "curl_easy_setopt", curl.easy_setopt) &&
                      Bind(library, "curl_easy_perform", curl.easy_perform) &&
                      Bind(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                      Bind(library, "curl_easy_strerror", curl.easy_strerror) &&
                      Bind(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                      Bind(library, "curl_slist_append", curl.slist_append) &&
                      Bind(library, "curl_slist_free_all", curl.slist_free_all);
    });
    return curl;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    return Curl().loaded ? Curl().global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init()
{
    return Curl().loaded ? Curl().easy_init() : nullptr;
}

CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    if (!Curl().loaded)
        return CURLE_FAILED_INIT;
    // Every option takes one argument, whose kind its number tells.
    va_list args;
    va_start(args, option);
    CURLcode result;
    // A variable argument cannot be passed on unread, so it is fetched with the type libcurl will
    // expect. The type ranges are tested upwards: CURLOPT_NOSIGNAL (99) is read as a long,
    // CURLOPT_URL (10002) as an object pointer, CURLOPT_WRITEFUNCTION (20011) as a function
    // pointer. Reordering the tests would fetch the wrong type.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = Curl().easy_setopt(handle, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = Curl().easy_setopt(handle, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = Curl().easy_setopt(handle, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = Curl().easy_setopt(handle, option, va_arg(args, curl_off_t));
    else
        result = Curl().easy_setopt(handle, option, va_arg(args, void*));
    va_end(args);
    return result;
}

CURLcode curl_easy_perform(CURL* handle)
{
    return Curl().loaded ? Curl().easy_perform(handle) : CURLE_FAILED_INIT;
}

CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...)
{
    if (!Curl().loaded)
        return CURLE_FAILED_INIT;
    // Every piece of information is written through one pointer.
    va_list args;
    va_start(args, info);
    const CURLcode result = Curl().easy_getinfo(handle, info, va_arg(args, void*));
    va_end(args);
    return result;
}

const char* curl_easy_strerror(CURLcode code)
{
    // Both texts are static, so the caller must not free the result.
    return Curl().loaded ? Curl().easy_strerror(code) : "libcurl.so.4 could not be loaded";
}

void curl_easy_cleanup(CURL* handle)
{
    if (Curl().loaded)
        Curl().easy_cleanup(handle);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    // Null means failure, and the list passed in then still belongs to the caller.
    return Curl().loaded ? Curl().slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
    if (Curl().loaded)
        Curl().slist_free_all(list);
}

}  // extern "C"
