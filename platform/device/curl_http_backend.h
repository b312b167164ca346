#pragma once
// The real HTTP transfers: libcurl's multi interface on one worker thread, so any number of requests
// run side by side without blocking the game. The thread starts with the backend and is stopped and
// joined when it is destroyed (with the engine): transfers still running then end as "cancelled".
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/device/http.h"

namespace oto {

class CurlHttpBackend : public HttpBackend {
  public:
    CurlHttpBackend();
    ~CurlHttpBackend() override;
    CurlHttpBackend(const CurlHttpBackend&) = delete;
    CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

    void start(HttpRequestPtr request) override;

  private:
    struct Transfer;
    void run();
    void begin(const HttpRequestPtr& request, std::vector<std::unique_ptr<Transfer>>& active);
    void finish(Transfer& t, int curlCode);

    void* m_multi = nullptr;  // CURLM*, kept opaque so curl.h stays out of game code
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<HttpRequestPtr> m_incoming;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace oto
