/*
 * Answers HTTP requests from a table of canned responses, so that a client can be tested over real
 * sockets. A test fills the table with route() and gives the client an address from url(); serve()
 * then reads the request head, counts its path, copies the matching entry and writes it out, or
 * falls back to a 404. The table, the counts and the list of connection threads are shared under
 * m_mutex, and the waiting loops poll m_stop so the destructor can end them. Check running()
 * before use, since a failed start leaves the port at 0.
 */
#pragma once
// A small HTTP/1.1 server of the tests' own on 127.0.0.1 (an ephemeral port), serving fixed routes:
// bodies with or without a length, redirects, and a route that accepts and never answers. One
// thread accepts; each connection gets a thread; everything stops and joins with the server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace oto::test {

class LoopbackServer {
  public:
    struct Response {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        std::string location;      // for redirects
        bool withLength = true;    // false: the body runs until the connection closes
        bool neverAnswer = false;  // read the request, then sit there

        static Response page(int status, std::string body, std::string type = "text/plain") {
            Response r;
            r.status = status;
            r.body = std::move(body);
            r.contentType = std::move(type);
            return r;
        }
        static Response unsized(std::string body) {  // no Content-Length: read until the server closes
            Response r = page(200, std::move(body));
            r.withLength = false;
            return r;
        }
        static Response redirect(std::string to) {
            Response r = page(302, "");
            r.location = std::move(to);
            return r;
        }
        // Only the flag matters here; serve() looks at it before it builds any headers, so the
        // status of 200 is never sent.
        static Response hang() {
            Response r;
            r.neverAnswer = true;
            return r;
        }
    };

    LoopbackServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so test programs can run in parallel;
        // getsockname below reads the choice.
        addr.sin_port = 0;
        // On failure no thread is started and m_port stays 0, which is what running() reports.
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // Started last, since the loop uses m_listen and expects it to be listening.
        m_acceptor = std::thread([this] { acceptLoop(); });
    }

    // The order matters. The acceptor is joined first, so no connection thread can be added
    // afterwards, and the listening socket is closed once nothing polls it any more.
    ~LoopbackServer() {
        m_stop = true;
        if (m_acceptor.joinable())
            m_acceptor.join();
        // The threads are moved out under the lock but joined without it: serve() takes the same
        // mutex, so joining while holding it could block for good.
        std::vector<std::thread> conns;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            conns.swap(m_connections);
        }
        for (std::thread& t : conns)
            t.join();
        if (m_listen >= 0)
            ::close(m_listen);
    }

    bool running() const { return m_port != 0; }
    int port() const { return m_port; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // May be called while the server runs. It replaces an earlier entry, and a request already
    // being answered keeps its own copy.
    void route(const std::string& path, Response r) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_routes[path] = std::move(r);
    }
    // Counts requests read, not answers sent, so hanging and unknown paths are counted too.
    int hits(const std::string& path) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_hits.find(path);
        return it == m_hits.end() ? 0 : it->second;
    }

  private:
    void acceptLoop() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            // The 20 ms limit bounds how long a stop can go unnoticed.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_connections.emplace_back([this, fd] { serve(fd); });
        }
    }

    static const char* reason(int status) {
        switch (status) {
            case 200:
                return "OK";
            case 302:
                return "Found";
            case 404:
                return "Not Found";
            default:
                return "Status";
        }
    }

    void sendAll(int fd, const std::string& data) {
        size_t off = 0;
        while (off < data.size() && !m_stop) {
            // send may take just part of the data, hence the loop over off. MSG_NOSIGNAL turns a
            // closed connection into an error return, where SIGPIPE would end the whole test
            // program.
            ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
            if (n <= 0)
                return;  // the client hung up (a capped body): fine
            off += size_t(n);
        }
    }

    void serve(int fd) {
        std::string request;
        char buf[2048];
        // The blank line ends the request head; a request body is not waited for.
        while (!m_stop && request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            request.append(buf, size_t(n));
        }
        std::string path;
        // Takes the text between the first two spaces. For "GET /list.json HTTP/1.1" these are at
        // 3 and 14, so it is 14 - 3 - 1 = 10 characters from 4: "/list.json". If the client left
        // early, the path stays empty.
        size_t sp = request.find(' ');
        if (sp != std::string::npos)
            path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
        Response r;
        bool known = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_hits[path];
            auto it = m_routes.find(path);
            if (it != m_routes.end()) {
                r = it->second;
                known = true;
            }
        }
        if (!known)
            r = Response::page(404, "no such page");
        if (r.neverAnswer) {
            // Hold the connection open without a byte until the client gives up or the test ends.
            while (!m_stop) {
                pollfd p{fd, POLLIN, 0};
                // Readable with nothing to read means the client has closed; any further bytes are
                // read and dropped.
                if (::poll(&p, 1, 20) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0)
                    break;
            }
            ::close(fd);
            return;
        }
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
        head += "Content-Type: " + r.contentType + "\r\n";
        if (!r.location.empty())
            head += "Location: " + r.location + "\r\n";
        // Without this header, closing the connection is what marks the end of the body.
        if (r.withLength)
            head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        sendAll(fd, head + r.body);
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    // Guards the three containers below. It is mutable so that hits() can lock it while const.
    mutable std::mutex m_mutex;
    std::vector<std::thread> m_connections;
    std::map<std::string, Response> m_routes;
    std::map<std::string, int> m_hits;
};

}  // namespace oto::test
