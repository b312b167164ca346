/*
 * Runs HTTP transfers on a worker thread that owns the list of active ones. start() puts a request
 * into m_incoming and wakes the worker; run() takes the queue, sets up each transfer in begin(),
 * lets libcurl move the data and hands results to finish(), which completes the request. Only
 * m_incoming and m_stop are shared under m_mutex, and requests are completed outside that lock.
 * Completion mostly happens on the worker thread, so whatever complete() does must suit that.
 */
#include "platform/device/curl_http_backend.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace oto {

namespace {

void initCurl() {
    // libcurl's global setup must come before its other calls; the once flag keeps a second
    // backend from repeating it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// How often the worker looks at cancel requests while transfers sit idle on the network.
constexpr int kPollMilliseconds = 100;

std::string seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(s));
    return buf;
}

bool isHttps(const std::string& url) {
    return url.size() >= 8 && std::equal(url.begin(), url.begin() + 8, "https://", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace

// Held by unique_ptr because libcurl keeps raw pointers to it and to errorText, which must stay
// put while the active list grows. An easy handle added to the multi handle must be removed from
// it before this is destroyed.
struct CurlHttpBackend::Transfer {
    HttpRequestPtr request;
    CURL* easy = nullptr;
    Bytes body;
    size_t cap = 0;
    float timeout = 10;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy)
            curl_easy_cleanup(easy);
    }

    static size_t onData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        // A body of exactly cap bytes passes. With a cap of 1000 and 900 bytes held, a chunk of
        // 200 stops the transfer.
        if (t->body.size() + n > t->cap) {
            t->tooLarge = true;
            return 0;  // anything but n stops the transfer
        }
        t->body.insert(t->body.end(), data, data + n);
        return n;
    }

    // A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which
    // finish() reports as "cancelled".
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Transfer*>(user)->request->cancelRequested() ? 1 : 0;
    }
};

CurlHttpBackend::CurlHttpBackend() {
    initCurl();
    m_multi = curl_multi_init();
    // Started last, since run() reads m_multi straight away.
    m_thread = std::thread([this] { run(); });
}

CurlHttpBackend::~CurlHttpBackend() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    // The worker sleeps either on m_wake or in curl_multi_poll, so both are woken. The join must
    // come before the cleanup, because the worker uses the multi handle until it returns.
    m_wake.notify_all();
    if (m_multi)
        curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    if (m_thread.joinable())
        m_thread.join();
    if (m_multi)
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

void CurlHttpBackend::start(HttpRequestPtr request) {
    if (!m_multi) {
        request->complete(0, {}, "the network library could not start");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_incoming.push_back(std::move(request));
    }
    m_wake.notify_all();
    // curl_multi_wakeup is the multi call that may be made from another thread; the others here
    // stay on the worker while it runs.
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void CurlHttpBackend::begin(const HttpRequestPtr& request, std::vector<std::unique_ptr<Transfer>>& active) {
    if (request->cancelRequested()) {
        request->complete(0, {}, "cancelled");
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->cap = request->maxBodyBytes();
    const HttpOptions& o = request->options();
    // Zero, negative, infinite and NaN timeouts all become 10 seconds.
    t->timeout = std::isfinite(o.timeoutSeconds) && o.timeoutSeconds > 0 ? o.timeoutSeconds : 10.0f;
    t->easy = curl_easy_init();
    if (!t->easy) {
        request->complete(0, {}, "the network library could not start a transfer");
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request->url().c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // An https request stays https: a redirect must not drop the TLS checks.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(request->url()) ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    // libcurl reads -1 as no limit on redirects; the clamp turns it into 0.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(std::clamp(o.maxRedirects, 0, 20)));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Rounded up because libcurl takes 0 as no timeout: 0.0004 s is 0.4 ms and becomes 1, not 0.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(std::ceil(double(t->timeout) * 1000.0)));
    // Keeps libcurl from using signals for timeouts, which do not go well with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Can refuse early when the server announces a size; onData counts what really arrives.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->cap));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // the cap counts decoded bytes
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Otopark/1.0");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // The progress callback is off by default, and cancelling during a transfer depends on it.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(m_multi), e) != CURLM_OK) {
        request->complete(0, {}, "the network library could not queue the transfer");
        return;
    }
    active.push_back(std::move(t));
}

void CurlHttpBackend::finish(Transfer& t, int curlCode) {
    CURLcode rc = CURLcode(curlCode);
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    if (rc == CURLE_OK) {
        // the status decides (HttpRequest::complete)
    } else if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        error = "response larger than " + std::to_string(t.cap) + " bytes";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        error = "timed out after " + seconds(t.timeout) + " s";
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        error = "cancelled";
    } else {
        error = t.errorText[0] ? t.errorText : curl_easy_strerror(rc);
    }
    if (!error.empty())
        t.body.clear();  // never hand over half a body
    t.request->complete(status, std::move(t.body), std::move(error));
}

void CurlHttpBackend::run() {
    CURLM* multi = static_cast<CURLM*>(m_multi);
    std::vector<std::unique_ptr<Transfer>> active;
    // Removes the handle from the multi before the erase, which destroys the Transfer and cleans
    // the handle up.
    auto drop = [&](size_t i) {
        curl_multi_remove_handle(multi, active[i]->easy);
        active.erase(active.begin() + long(i));
    };
    for (;;) {
        std::vector<HttpRequestPtr> incoming;
        bool stop = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Waits here only when nothing is active; otherwise the poll at the end of the loop
            // does the sleeping.
            if (active.empty())
                m_wake.wait(lock, [&] { return m_stop || !m_incoming.empty(); });
            incoming.swap(m_incoming);
            stop = m_stop;
        }
        if (stop) {
            // Both the requests just taken and those under way are completed, so their callers are
            // not left waiting.
            for (const HttpRequestPtr& r : incoming)
                r->complete(0, {}, "cancelled");
            while (!active.empty()) {
                active.back()->request->complete(0, {}, "cancelled");
                drop(active.size() - 1);
            }
            return;
        }
        for (const HttpRequestPtr& r : incoming)
            begin(r, active);

        // Walks backwards because drop() erases: the entries that shift down have already been
        // looked at.
        for (size_t i = active.size(); i-- > 0;)
            if (active[i]->request->cancelRequested()) {
                active[i]->request->complete(0, {}, "cancelled");
                drop(i);
            }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            auto it = std::find_if(active.begin(), active.end(), [&](const std::unique_ptr<Transfer>& t) {
                return t->easy == msg->easy_handle;
            });
            if (it == active.end())
                continue;
            // The result is read before drop(), since removing the handle makes msg invalid.
            finish(**it, int(msg->data.result));
            drop(size_t(it - active.begin()));
        }
        // Returns early on network activity or a wakeup; otherwise cancel requests are looked at
        // again after 100 ms.
        if (!active.empty())
            curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
}

}  // namespace oto
