/*
 * Runs form posts and gets over libcurl. A post is a request object that moves only when its owner
 * calls Poll, so it can run beside a frame loop without blocking; Get blocks until the transfer
 * ends or times out. Both build their handle in NewHandle, collect the response body through
 * Append and report a status of 400 or more as an error.
 */
#include "platform/services/HttpClient.hpp"

#include <mutex>
#include <stdexcept>

#include <curl/curl.h>

namespace Platform::Services {
namespace {

void GlobalInit() {
    // curl_global_init must come before other libcurl use and should run once, whichever thread
    // arrives first.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t Append(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    // Returning any other count makes libcurl abort the transfer.
    return size * count;
}

// The sink is written through a raw pointer, so it must outlive the transfer. The caller owns the
// handle and has to clean it up.
CURL* NewHandle(const std::string& url, std::string* sink) {
    CURL* handle = curl_easy_init();
    if (handle == nullptr) throw std::runtime_error("curl_easy_init failed");
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl's timeouts from using signals, which are unsuited to a program with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, sink);
    return handle;
}

std::string StatusError(long status) { return status >= 400 ? "HTTP " + std::to_string(status) : std::string(); }

class CurlRequest final : public IHttpRequest {
public:
    CurlRequest(const std::string& url, std::string body) : _body(std::move(body)) {
        _easy = NewHandle(url, &_text);
        curl_easy_setopt(_easy, CURLOPT_POST, 1L);
        // libcurl does not copy these bytes, so the body is a member that lives as long as the
        // handle.
        curl_easy_setopt(_easy, CURLOPT_POSTFIELDS, _body.c_str());
        curl_easy_setopt(_easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(_body.size()));
        _multi = curl_multi_init();
        curl_multi_add_handle(_multi, _easy);
    }

    ~CurlRequest() override {
        curl_multi_remove_handle(_multi, _easy);
        curl_easy_cleanup(_easy);
        curl_multi_cleanup(_multi);
    }

    bool Poll() override {
        if (_done) return true;
        int running = 0;
        CURLMcode code = curl_multi_perform(_multi, &running);
        if (code != CURLM_OK) return Finish(curl_multi_strerror(code));
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            if (message->data.result != CURLE_OK) return Finish(curl_easy_strerror(message->data.result));
            curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &_status);
            // A 404 finishes with the error "HTTP 404", while the received body stays in Text.
            return Finish(StatusError(_status));
        }
        return false;
    }

    bool IsDone() const override { return _done; }
    const std::string& Text() const override { return _text; }
    const std::string& Error() const override { return _error; }
    long Status() const override { return _status; }

    void Cancel() override {
        if (!_done) Finish("cancelled");
    }

private:
    // Returns true so that Poll can pass it on as its done result. Removing the handle stops the
    // transfer, and the second removal in the destructor does nothing.
    bool Finish(std::string error) {
        _error = std::move(error);
        _done = true;
        curl_multi_remove_handle(_multi, _easy);
        return true;
    }

    std::string _body;
    std::string _text;
    std::string _error;
    long _status = 0;
    bool _done = false;
    CURL* _easy = nullptr;
    CURLM* _multi = nullptr;
};

}  // namespace

// The pairs (a, b c) and (d, 1&2) become a=b%20c&d=1%262. It can be called without a client, so it
// initialises libcurl itself.
std::string EncodeForm(const HttpForm& form) {
    GlobalInit();
    std::string body;
    for (const auto& [name, value] : form) {
        if (!body.empty()) body += '&';
        for (const std::string* part : {&name, &value}) {
            char* escaped = curl_easy_escape(nullptr, part->c_str(), static_cast<int>(part->size()));
            if (escaped == nullptr) throw std::runtime_error("curl_easy_escape failed");
            body += escaped;
            curl_free(escaped);
            if (part == &name) body += '=';
        }
    }
    return body;
}

CurlHttpClient::CurlHttpClient() { GlobalInit(); }

std::unique_ptr<IHttpRequest> CurlHttpClient::PostForm(const std::string& url, const HttpForm& form) {
    return std::make_unique<CurlRequest>(url, EncodeForm(form));
}

HttpResponse CurlHttpClient::Get(const std::string& url, long timeoutMs) {
    HttpResponse response;
    CURL* handle = NewHandle(url, &response.Text);
    // Limits the whole transfer, connecting included; 0 means no limit.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs);
    CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
        // Text may already hold part of the body when the transfer fails.
        response.Error = curl_easy_strerror(code);
    } else {
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.Status);
        response.Error = StatusError(response.Status);
    }
    curl_easy_cleanup(handle);
    return response;
}

}  // namespace Platform::Services
