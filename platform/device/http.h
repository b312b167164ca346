#pragma once
// HTTP GET of text and pictures, awaited inside a routine:
//
//   Coroutine CrossPromotion::Load() {
//       auto list = Http::Get(jsonRawURL);
//       co_await list;                       // the routine sleeps; frames go on
//       if (!list->ok()) { Log::warning("Load json file error: " + list->error()); co_return; }
//       ... list->text() ...
//   }
//
// The transfer runs off the main thread (libcurl on one worker thread of the engine's device system).
// The request object is shared between the two: the main thread only reads it once isDone() is true,
// and from then on nothing changes it. A routine waiting on a request resumes on the main thread in the
// routine phase of the first frame after the transfer ended. Dropping every handle to a request
// mid-transfer is fine: the worker finishes it into the shared object and lets go of it.
//
// Safety, always on: only http and https addresses (redirects included; an https request may only be
// redirected to https), TLS peers and host names verified against the system's certificates, at most
// a few redirects, a time limit and a size cap on the body per request.
#include <atomic>
#include <coroutine>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/picture.h"

namespace oto {

struct HttpOptions {
    float timeoutSeconds = 10.0f;  // whole request, connect to last byte; seconds, more than 0
    size_t maxBodyBytes = 0;       // bytes; 0: 1 MB for text, 8 MB for pictures
    int maxRedirects = 3;          // 0..20 redirects followed
};

enum class HttpKind { Text, Picture };

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  public:
    static constexpr size_t kDefaultTextBytes = 1u << 20;
    static constexpr size_t kDefaultPictureBytes = 8u << 20;

    HttpRequest(std::string url, HttpKind kind, HttpOptions options);

    const std::string& url() const { return m_url; }
    HttpKind kind() const { return m_kind; }
    const HttpOptions& options() const { return m_options; }
    size_t maxBodyBytes() const;  // the cap in force, defaults applied

    // --- read on the main thread
    bool isDone() const { return m_state.load(std::memory_order_acquire) == kDone; }
    bool ok() const { return isDone() && m_error.empty(); }
    // Why it failed ("HTTP 404", "timed out after 10 s", "response larger than 1048576 bytes", the
    // network library's message, "cancelled"); empty while running and when it succeeded.
    const std::string& error() const;
    long statusCode() const;  // the server's status, 0 when no response came
    const Bytes& bytes() const;
    std::string text() const;
    const Picture& picture() const;  // a picture request's decoded picture (empty otherwise)

    // Finishes the request at once with the error "cancelled" and stops the transfer soon after.
    void cancel();

    // --- for backends (any thread)
    bool cancelRequested() const { return m_cancel.load(std::memory_order_relaxed); }
    // Publishes the outcome; the first call wins, later ones (a transfer that ends after a cancel)
    // are ignored. A status outside 200..299 becomes the error "HTTP <status>"; a picture request's
    // body is decoded here, on the calling thread.
    void complete(long status, Bytes body, std::string error);

    // co_await *request
    bool await_ready() const { return isDone(); }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const {}

  private:
    enum : int { kRunning = 0, kPublishing = 1, kDone = 2 };
    const std::string m_url;
    const HttpKind m_kind;
    const HttpOptions m_options;
    std::atomic<int> m_state{kRunning};
    std::atomic<bool> m_cancel{false};
    long m_status = 0;
    Bytes m_body;
    Picture m_picture;
    std::string m_error;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

// co_await request (a shared handle): keeps the request alive while the routine waits on it.
struct HttpAwaiter {
    HttpRequestPtr request;
    bool await_ready() const { return !request || request->isDone(); }
    void await_suspend(std::coroutine_handle<> h) { request->await_suspend(h); }
    void await_resume() const {}
};
inline HttpAwaiter operator co_await(const HttpRequestPtr& request) {
    return {request};
}

// What moves the bytes. The device system uses libcurl unless a test or the headless runner puts
// another one in its place. start() returns at once; the backend completes the request later, from
// any thread.
class HttpBackend {
  public:
    virtual ~HttpBackend() = default;
    virtual void start(HttpRequestPtr request) = 0;
};

// Canned answers by address, for tests and scripted runs: no network, no threads. Each request is
// answered in start() (or, while holding, when release() is called), with the same status, size-cap
// and picture rules as the real transfer.
class MemoryHttpBackend : public HttpBackend {
  public:
    void serve(const std::string& url, std::string body, long status = 200);
    void serve(const std::string& url, const Bytes& body, long status = 200);
    void fail(const std::string& url, const std::string& error);  // a transport error
    // While holding, requests wait (as on a slow network) until release().
    void hold(bool holding) { m_holding = holding; }
    void release();

    void start(HttpRequestPtr request) override;
    const std::vector<std::string>& requested() const { return m_requested; }  // in order

  private:
    struct Answer {
        long status = 0;
        Bytes body;
        std::string error;
    };
    void answer(const HttpRequestPtr& request);
    std::vector<std::pair<std::string, Answer>> m_answers;
    std::vector<HttpRequestPtr> m_held;
    std::vector<std::string> m_requested;
    bool m_holding = false;
};

struct Http {
    // GET of a text (a JSON list). The address must be http:// or https://; anything else comes
    // back as a finished request with an error, without touching the network.
    static HttpRequestPtr Get(const std::string& url, HttpOptions options = {});
    // GET of a PNG or JPEG, decoded off the main thread into picture().
    static HttpRequestPtr GetPicture(const std::string& url, HttpOptions options = {});

    // Why an address may not be fetched; empty when it may.
    static std::string refusal(const std::string& url);
};

}  // namespace oto
