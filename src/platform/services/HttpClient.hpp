// HTTP for developer tools and unregistered code: a polled form post and a blocking GET.
//
// Semantics and costs:
// - PostForm starts the request and returns at once; Poll advances it without blocking (call it once
//   per frame) and answers whether it is done. Text holds what has arrived so far. Error is empty on
//   success, the transfer error otherwise, or "HTTP <status>" for a status of 400 or more.
// - Cancel stops a request; it is then done with the error "cancelled".
// - Get blocks the caller until the reply or the time-out.
// - Only http and https addresses are followed; redirects are not.
// A request belongs to its caller; the client may be shared on the main thread.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Services {

using HttpForm = std::vector<std::pair<std::string, std::string>>;

class IHttpRequest {
public:
    virtual ~IHttpRequest() = default;
    virtual bool Poll() = 0;
    virtual bool IsDone() const = 0;
    virtual const std::string& Text() const = 0;
    virtual const std::string& Error() const = 0;
    virtual long Status() const = 0;
    virtual void Cancel() = 0;
};

struct HttpResponse {
    long Status = 0;
    std::string Text;
    std::string Error;
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual std::unique_ptr<IHttpRequest> PostForm(const std::string& url, const HttpForm& form) = 0;
    virtual HttpResponse Get(const std::string& url, long timeoutMs) = 0;
};

// Fields URL-encoded and joined with '&', in the given order.
std::string EncodeForm(const HttpForm& form);

class CurlHttpClient final : public IHttpClient {
public:
    CurlHttpClient();
    std::unique_ptr<IHttpRequest> PostForm(const std::string& url, const HttpForm& form) override;
    HttpResponse Get(const std::string& url, long timeoutMs) override;
};

}  // namespace Platform::Services
