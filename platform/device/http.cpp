/*
 * Creates requests, hands them to the backend and publishes their outcome once. startRequest()
 * checks the address first: a refused one comes back already finished, an accepted one goes to the
 * device system's backend, which calls complete(). The state moves from kRunning through
 * kPublishing to kDone, and the result getters give empty values until kDone, so a reader never
 * meets half-written results. MemoryHttpBackend drives the same complete() from a list of prepared
 * answers.
 */
#include "platform/device/http.h"

#include <algorithm>

#include "platform/core/coroutine.h"
#include "platform/device/device.h"

namespace oto {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

HttpRequestPtr finishedWith(const std::string& url, HttpKind kind, const HttpOptions& options,
                            const std::string& error) {
    auto r = std::make_shared<HttpRequest>(url, kind, options);
    r->complete(0, {}, error);
    return r;
}

HttpRequestPtr startRequest(const std::string& url, HttpKind kind, const HttpOptions& options) {
    std::string why = Http::refusal(url);
    if (!why.empty())
        return finishedWith(url, kind, options, why);
    auto r = std::make_shared<HttpRequest>(url, kind, options);
    deviceSystem().http().start(r);
    return r;
}

}  // namespace

// --- request

HttpRequest::HttpRequest(std::string url, HttpKind kind, HttpOptions options)
    : m_url(std::move(url)), m_kind(kind), m_options(options) {}

size_t HttpRequest::maxBodyBytes() const {
    if (m_options.maxBodyBytes > 0)
        return m_options.maxBodyBytes;
    return m_kind == HttpKind::Picture ? kDefaultPictureBytes : kDefaultTextBytes;
}

namespace {
// The getters return references, so they need lasting empty objects to point to while a request is
// unfinished.
const std::string kEmpty;
const Bytes kNoBytes;
const Picture kNoPicture;
}  // namespace

const std::string& HttpRequest::error() const {
    return isDone() ? m_error : kEmpty;
}
long HttpRequest::statusCode() const {
    return isDone() ? m_status : 0;
}
const Bytes& HttpRequest::bytes() const {
    return isDone() ? m_body : kNoBytes;
}
std::string HttpRequest::text() const {
    const Bytes& b = bytes();
    return std::string(b.begin(), b.end());
}
const Picture& HttpRequest::picture() const {
    return isDone() ? m_picture : kNoPicture;
}

void HttpRequest::cancel() {
    // The flag lets a backend stop its transfer, while complete() below settles the result at
    // once; a request already done keeps its outcome.
    m_cancel.store(true, std::memory_order_relaxed);
    complete(0, {}, "cancelled");
}

void HttpRequest::complete(long status, Bytes body, std::string error) {
    if (m_state.load(std::memory_order_acquire) != kRunning)
        return;
    // A transport error takes precedence over the status. The status and body are still stored on
    // failure, so the body passed with a 404 remains readable through bytes().
    if (error.empty() && (status < 200 || status > 299))
        error = "HTTP " + std::to_string(status);
    Picture picture;
    if (error.empty() && m_kind == HttpKind::Picture) {
        std::string why;
        if (!ImageConversion::decode(body.data(), body.size(), picture, why))
            error = "the response is " + why;
    }
    // Decoding ran before this claim, so a cancel() on another thread can win in the meantime.
    // Only the caller that swaps kRunning for kPublishing writes the fields; the loser drops its
    // result.
    int expected = kRunning;
    if (!m_state.compare_exchange_strong(expected, kPublishing, std::memory_order_acq_rel))
        return;
    m_status = status;
    m_body = std::move(body);
    m_picture = std::move(picture);
    m_error = std::move(error);
    // Release pairs with the acquire in isDone(): whoever sees kDone also sees the four fields
    // written above.
    m_state.store(kDone, std::memory_order_release);
}

void HttpRequest::await_suspend(std::coroutine_handle<> h) {
    // The captured handle keeps the request alive for as long as the wait condition is held.
    // shared_from_this() throws std::bad_weak_ptr if no shared_ptr owns the request.
    std::shared_ptr<HttpRequest> self = shared_from_this();
    setCurrentWait(h, WaitKind::Until, 0, [self] { return self->isDone(); });
}

// --- memory backend

void MemoryHttpBackend::serve(const std::string& url, std::string body, long status) {
    serve(url, Bytes(body.begin(), body.end()), status);
}

void MemoryHttpBackend::serve(const std::string& url, const Bytes& body, long status) {
    std::erase_if(m_answers, [&](const auto& a) { return a.first == url; });
    m_answers.push_back({url, Answer{status, body, ""}});
}

void MemoryHttpBackend::fail(const std::string& url, const std::string& error) {
    std::erase_if(m_answers, [&](const auto& a) { return a.first == url; });
    m_answers.push_back({url, Answer{0, {}, error}});
}

void MemoryHttpBackend::start(HttpRequestPtr request) {
    m_requested.push_back(request->url());
    if (m_holding)
        m_held.push_back(std::move(request));
    else
        answer(request);
}

void MemoryHttpBackend::release() {
    std::vector<HttpRequestPtr> held;
    // m_holding is left alone: after release() new requests are still held unless hold(false) was
    // called, and hold(false) by itself does not answer those already waiting.
    held.swap(m_held);
    for (const HttpRequestPtr& r : held)
        answer(r);
}

void MemoryHttpBackend::answer(const HttpRequestPtr& request) {
    auto it = std::find_if(m_answers.begin(), m_answers.end(),
                           [&](const auto& a) { return a.first == request->url(); });
    if (it == m_answers.end()) {
        request->complete(0, {}, "Could not resolve host (no canned answer for " + request->url() + ")");
        return;
    }
    const Answer& a = it->second;
    if (!a.error.empty()) {
        request->complete(0, {}, a.error);
        return;
    }
    // A body of exactly the cap passes. The size is checked before the status, so an oversized 404
    // reports its size.
    if (a.body.size() > request->maxBodyBytes()) {
        request->complete(a.status, {},
                          "response larger than " + std::to_string(request->maxBodyBytes()) + " bytes");
        return;
    }
    request->complete(a.status, a.body, "");
}

// --- facade

std::string Http::refusal(const std::string& url) {
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://"))
        return "only http and https addresses can be fetched";
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return "the address holds spaces or control characters";
    // The scheme check guarantees that "://" is found. With "http" the match is at 4, so the host
    // starts at 7; with "https" it starts at 8, and another slash there means an empty host.
    size_t hostStart = url.find("://") + 3;
    if (hostStart >= url.size() || url[hostStart] == '/')
        return "the address names no host";
    return "";
}

HttpRequestPtr Http::Get(const std::string& url, HttpOptions options) {
    return startRequest(url, HttpKind::Text, options);
}

HttpRequestPtr Http::GetPicture(const std::string& url, HttpOptions options) {
    return startRequest(url, HttpKind::Picture, options);
}

}  // namespace oto
