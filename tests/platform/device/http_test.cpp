// HTTP GET against a real server on loopback started by the test: text, pictures, errors, caps,
// time limits and redirects, with the game's frames running all the while.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "device_test_support.h"
#include "loopback_server.h"
#include "platform/device/http.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

using test::LoopbackServer;
using Response = LoopbackServer::Response;

// Both backends serve this string and the tests compare it whole with text(), so a byte lost or
// added on the way shows up.
const std::string kList = R"({"showPromo": true, "id": "otopark_drift", "btnText": "PLAY"})";

// Each test gets a fresh fixture and so its own server, port and hit counts; hits() never carries
// over from another test.
class HttpTest : public test::DeviceTest {
  protected:
    HttpTest() {
        // Loopback must never go through a proxy the environment may name.
        noProxy.emplace("no_proxy", "127.0.0.1,localhost");
        server.route("/list.json", Response::page(200, kList, "application/json"));
        server.route("/hang", Response::hang());
        server.route("/hop", Response::redirect("/list.json"));
        server.route("/loop", Response::redirect("/loop"));
    }
    // The check sits here because an ASSERT cannot leave a constructor. A failure here also skips
    // the test body, which would otherwise run against port 0.
    void SetUp() override { ASSERT_TRUE(server.running()); }

    // Starts a request and runs frames until it is done. The check after the loop reports the
    // address if the frames ran out first. Tests that must look at a request in flight call
    // Http::Get themselves.
    HttpRequestPtr fetch(const std::string& url, HttpOptions o = {}, bool picture = false) {
        HttpRequestPtr r = picture ? Http::GetPicture(url, o) : Http::Get(url, o);
        framesUntil([&] { return r->isDone(); });
        EXPECT_TRUE(r->isDone()) << url;
        return r;
    }

    // Declared before the server, so the setting is destroyed after it and holds for as long as
    // requests can reach it.
    std::optional<test::ScopedEnv> noProxy;
    LoopbackServer server;
};

TEST_F(HttpTest, TextArrivesWithItsStatus) {
    HttpRequestPtr r = fetch(server.url("/list.json"));
    EXPECT_TRUE(r->ok()) << r->error();
    EXPECT_EQ(r->statusCode(), 200);
    EXPECT_EQ(r->text(), kList);
    EXPECT_EQ(r->error(), "");
}

TEST_F(HttpTest, PicturesArriveDecoded) {
    // PNG is lossless, so all 3 * 2 * 4 = 24 bytes can be compared. The marked pixels differ in
    // place and channel, so flipped rows or columns, swapped red and blue, or a dropped alpha
    // would each break the match.
    Picture png(3, 2, 0, 0, 0, 255);
    png.pixel(0, 0)[0] = 255;  // a red top-left corner
    png.pixel(2, 1)[2] = 255;  // a blue bottom-right corner
    png.pixel(1, 0)[3] = 10;   // a nearly clear pixel
    Bytes pngData = ImageConversion::EncodeToPNG(png);
    server.route("/promo.png", Response::page(200, std::string(pngData.begin(), pngData.end()), "image/png"));
    Bytes jpg = ImageConversion::EncodeToJPG(Picture(16, 8, 200, 40, 40), 90);
    server.route("/promo.jpg", Response::page(200, std::string(jpg.begin(), jpg.end()), "image/jpeg"));

    HttpRequestPtr p = fetch(server.url("/promo.png"), {}, true);
    ASSERT_TRUE(p->ok()) << p->error();
    EXPECT_EQ(p->picture().width, 3);
    EXPECT_EQ(p->picture().height, 2);
    EXPECT_EQ(p->picture().rgba, png.rgba);

    HttpRequestPtr j = fetch(server.url("/promo.jpg"), {}, true);
    ASSERT_TRUE(j->ok()) << j->error();
    ASSERT_EQ(j->picture().width, 16);
    ASSERT_EQ(j->picture().height, 8);
    // JPEG is lossy, so colours get a margin of 8 levels. It stores no alpha, and the decoder has
    // to fill in 255.
    EXPECT_NEAR(j->picture().pixel(5, 5)[0], 200, 8);
    EXPECT_NEAR(j->picture().pixel(5, 5)[1], 40, 8);
    EXPECT_EQ(j->picture().pixel(5, 5)[3], 255);
    EXPECT_EQ(j->bytes(), jpg);  // the raw data is there too, for the cache file
}

TEST_F(HttpTest, TextThatIsNotAPictureFailsAsAPicture) {
    // The transfer itself succeeds with status 200 here; what fails the request is the decoding
    // step that GetPicture adds.
    HttpRequestPtr r = fetch(server.url("/list.json"), {}, true);
    EXPECT_FALSE(r->ok());
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the message open.
    EXPECT_EQ(r->error().rfind("the response is not a picture", 0), 0u) << r->error();
    EXPECT_TRUE(r->picture().empty());
}

TEST_F(HttpTest, NotFoundIsAnErrorThatKeepsStatusAndBody) {
    // No route has this path, so the server answers with its built-in 404 page, whose body text()
    // must still return.
    HttpRequestPtr r = fetch(server.url("/no/such/list.json"));
    EXPECT_FALSE(r->ok());
    EXPECT_EQ(r->error(), "HTTP 404");
    EXPECT_EQ(r->statusCode(), 404);
    EXPECT_EQ(r->text(), "no such page");
}

TEST_F(HttpTest, BodiesOverTheCapAreRefusedWithOrWithoutALength) {
    server.route("/big", Response::page(200, std::string(5000, 'x')));
    // Without a Content-Length the client cannot refuse from the headers and has to count the
    // bytes as they arrive.
    server.route("/big-stream", Response::unsized(std::string(5000, 'x')));
    // Exactly as long as the cap below: 1000 bytes pass, so the limit is inclusive.
    server.route("/exact", Response::page(200, std::string(1000, 'y')));
    HttpOptions o;
    o.maxBodyBytes = 1000;
    for (const char* path : {"/big", "/big-stream"}) {
        HttpRequestPtr r = fetch(server.url(path), o);
        EXPECT_EQ(r->error(), "response larger than 1000 bytes") << path;
        // What arrived before the refusal must not be left behind as if it were a short but
        // complete body.
        EXPECT_TRUE(r->bytes().empty()) << path;
    }
    HttpRequestPtr exact = fetch(server.url("/exact"), o);
    EXPECT_TRUE(exact->ok()) << exact->error();
    EXPECT_EQ(exact->bytes().size(), 1000u);
}

TEST_F(HttpTest, TextIsCappedAtOneMegabyteByDefault) {
    // One byte over the default, 1048577 against 1048576, and unsized, so only counting can catch
    // it.
    server.route("/huge", Response::unsized(std::string(HttpRequest::kDefaultTextBytes + 1, 'z')));
    HttpRequestPtr r = fetch(server.url("/huge"));
    EXPECT_EQ(r->error(), "response larger than 1048576 bytes");
}

TEST_F(HttpTest, AServerThatNeverAnswersRunsIntoTheTimeLimitWhileFramesGoOn) {
    HttpOptions o;
    o.timeoutSeconds = 0.3f;
    HttpRequestPtr r = Http::Get(server.url("/hang"), o);
    EXPECT_FALSE(r->isDone());  // Get returned before any answer could have come
    int frames = framesUntil([&] { return r->isDone(); });
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "timed out after 0.3 s");
    // No status line ever came, so the status stays 0; that tells a timeout from an HTTP error.
    EXPECT_EQ(r->statusCode(), 0);
    EXPECT_GT(frames, 5);  // the game kept running frames while the request waited
    // The one hit shows that the request did reach the server and was not sent again after the
    // timeout.
    EXPECT_EQ(server.hits("/hang"), 1);
}

TEST_F(HttpTest, RequestsRunSideBySide) {
    HttpOptions slow;
    // Long enough for the list to arrive first. If requests ran one after another, the list would
    // wait behind both hanging ones and they would be done by the time it came.
    slow.timeoutSeconds = 1.0f;
    HttpRequestPtr a = Http::Get(server.url("/hang"), slow);
    HttpRequestPtr b = Http::Get(server.url("/hang"), slow);
    HttpRequestPtr list = Http::Get(server.url("/list.json"));
    framesUntil([&] { return list->isDone(); });
    EXPECT_TRUE(list->ok()) << list->error();
    EXPECT_FALSE(a->isDone());
    EXPECT_FALSE(b->isDone());
    framesUntil([&] { return a->isDone() && b->isDone(); });
    // The limit is printed without needless decimals: 1.0f gives "1 s", while 0.3f gives "0.3 s".
    EXPECT_EQ(a->error(), "timed out after 1 s");
    EXPECT_EQ(b->error(), "timed out after 1 s");
}

TEST_F(HttpTest, RedirectsAreFollowedUpToTheLimit) {
    // The Location header holds just a path, so the client has to resolve it against the address
    // it came from.
    HttpRequestPtr hop = fetch(server.url("/hop"));
    EXPECT_TRUE(hop->ok()) << hop->error();
    EXPECT_EQ(hop->text(), kList);

    HttpRequestPtr loop = fetch(server.url("/loop"));
    EXPECT_FALSE(loop->ok());
    EXPECT_NE(loop->error().find("redirect"), std::string::npos) << loop->error();
    EXPECT_EQ(server.hits("/loop"), 4);  // the first request and three redirects
}

TEST_F(HttpTest, OnlyHttpAndHttpsAddressesAreFetched) {
    struct Case {
        std::string url;
        std::string error;
    };
    // Covers refusals by scheme, by characters and by missing host. The empty address counts as a
    // wrong scheme. A raw CR LF would end the request line and start a header of its own, so it
    // has to be caught before anything is sent.
    const std::vector<Case> cases = {
        {"file:///etc/passwd", "only http and https addresses can be fetched"},
        {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/list.json",
         "only http and https addresses can be fetched"},
        {"gopher://127.0.0.1/", "only http and https addresses can be fetched"},
        {"", "only http and https addresses can be fetched"},
        {server.url("/list.json file"), "the address holds spaces or control characters"},
        {server.url("/list.json\r\nX-Evil: 1"), "the address holds spaces or control characters"},
        {"http:///list.json", "the address names no host"},
    };
    for (const Case& c : cases) {
        HttpRequestPtr r = Http::Get(c.url);
        ASSERT_TRUE(r->isDone()) << c.url;  // refused at once, no network
        EXPECT_EQ(r->error(), c.error) << c.url;
    }
    // The server ends a path at the first space, so the address with " file" would have been
    // counted here had it gone out.
    EXPECT_EQ(server.hits("/list.json"), 0);
    // An empty refusal means the address may be fetched; the scheme is matched without regard to
    // case.
    EXPECT_TRUE(Http::refusal("HTTPS://example.com/x").empty());
}

TEST_F(HttpTest, AClosedPortGivesTheNetworkLibrarysMessage) {
    // Finds a port with no listener: sin_port is 0, so bind takes a free one, getsockname tells
    // which, and the socket is closed without ever listening.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);  // nobody listens there now
    HttpRequestPtr r = fetch("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/");
    EXPECT_FALSE(r->ok());
    // Leaving out the first letter matches both "Connect" and "connect", since the wording belongs
    // to the library.
    EXPECT_NE(r->error().find("onnect"), std::string::npos) << r->error();
}

// Waits for a request inside a coroutine and notes what it saw on waking, so a test can check the
// moment of resumption afterwards.
class Downloader : public Component {
  public:
    std::string url;
    HttpOptions options;
    HttpRequestPtr request;
    bool resumed = false;
    bool doneWhenResumed = false;
    std::string text, error;

    Coroutine Load() {
        // Kept in a member rather than a local so that tests can watch the request while the
        // routine sleeps.
        request = Http::Get(url, options);
        co_await request;
        resumed = true;
        // Read right after co_await. Asked later by the test, isDone() could be true even if the
        // routine had woken too early.
        doneWhenResumed = request->isDone();
        text = request->text();
        error = request->error();
    }
    void Start() override { StartCoroutine(Load()); }
};

TEST_F(HttpTest, ARoutineSleepsUntilItsRequestIsDone) {
    GameObject* go = GameObject::Create("CrossPromotion");
    Downloader* slow = go->AddComponent<Downloader>();
    // Setting the fields after AddComponent works because Start, which reads them, does not run
    // until the first frame.
    slow->url = server.url("/hang");
    slow->options.timeoutSeconds = 0.25f;
    Downloader* fast = go->AddComponent<Downloader>();
    fast->url = server.url("/list.json");

    engine->frame();  // Start: both routines begin and wait
    ASSERT_TRUE(slow->request && fast->request);
    framesUntil([&] { return fast->resumed; });
    EXPECT_TRUE(fast->doneWhenResumed);
    EXPECT_EQ(fast->text, kList);
    // Both routines belong to the same object, yet the finished request must wake just the one
    // that awaits it.
    EXPECT_FALSE(slow->resumed);
    framesUntil([&] { return slow->resumed; });
    EXPECT_TRUE(slow->doneWhenResumed);
    EXPECT_EQ(slow->error, "timed out after 0.25 s");
}

TEST_F(HttpTest, ARequestWithNoOwnerLeftFinishesQuietly) {
    HttpOptions o;
    o.timeoutSeconds = 0.2f;
    // A weak pointer sees when the request is freed without keeping it alive itself.
    std::weak_ptr<HttpRequest> watch;
    {
        HttpRequestPtr r = Http::Get(server.url("/hang"), o);
        watch = r;
    }
    EXPECT_FALSE(watch.expired());  // the worker still holds it
    framesUntil([&] { return watch.expired(); });
    EXPECT_TRUE(watch.expired());

    // A routine whose object is destroyed while it waits.
    GameObject* go = GameObject::Create("CrossPromotion");
    Downloader* d = go->AddComponent<Downloader>();
    d->url = server.url("/hang");
    d->options.timeoutSeconds = 0.2f;
    engine->frame();
    // Taken before Destroy, because the component that holds the request goes away with its
    // object. Expiry then proves that neither the sleeping routine nor the worker kept a share.
    std::weak_ptr<HttpRequest> routineRequest = d->request;
    Destroy(go);
    framesUntil([&] { return routineRequest.expired(); });
    EXPECT_TRUE(routineRequest.expired());
    // And the worker still serves new requests afterwards.
    EXPECT_TRUE(fetch(server.url("/list.json"))->ok());
}

TEST_F(HttpTest, CancelFinishesAtOnce) {
    HttpRequestPtr r = Http::Get(server.url("/hang"));
    // No frame runs between cancel() and the checks, so the request must be finished by the time
    // the call returns.
    r->cancel();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "cancelled");
    EXPECT_TRUE(fetch(server.url("/list.json"))->ok());
}

TEST_F(HttpTest, EngineShutdownCancelsTransfersInsteadOfWaitingForThem) {
    HttpOptions o;
    o.timeoutSeconds = 60.0f;  // far longer than the test may take
    HttpRequestPtr r = Http::Get(server.url("/hang"), o);
    // Waits for the server to count the request, so the shutdown meets a transfer under way and
    // not one still about to start.
    framesUntil([&] { return server.hits("/hang") == 1; });
    // The request outlives the engine because r holds a share, and its result must still be
    // readable.
    engine.reset();
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "cancelled");
}

TEST(MemoryHttpBackend, AnswersFromItsTableWithTheSameRules) {
    Engine engine(test::memoryConfig());
    test::InstalledSystems systems{engine};
    auto owned = std::make_unique<MemoryHttpBackend>();
    // The plain pointer is taken before the move. The device system owns the backend from then on,
    // so the pointer is good only while that backend stays installed.
    MemoryHttpBackend* fake = owned.get();
    deviceSystem().setHttpBackend(std::move(owned));
    fake->serve("https://promo.example/list.json", kList);
    fake->serve("https://promo.example/gone", "gone", 410);
    fake->fail("https://promo.example/down", "Could not resolve host: promo.example");
    fake->serve("https://promo.example/big", std::string(2000, 'b'));

    // Without hold() the answer is there when Get returns, so no frames are needed.
    EXPECT_EQ(Http::Get("https://promo.example/list.json")->text(), kList);
    EXPECT_EQ(Http::Get("https://promo.example/gone")->error(), "HTTP 410");
    EXPECT_EQ(Http::Get("https://promo.example/down")->error(), "Could not resolve host: promo.example");
    HttpOptions small;
    small.maxBodyBytes = 1000;
    EXPECT_EQ(Http::Get("https://promo.example/big", small)->error(), "response larger than 1000 bytes");
    EXPECT_FALSE(Http::Get("https://promo.example/unknown")->ok());

    // From here on answers are kept back until release(), which lets a test see the waiting state
    // without a clock.
    fake->hold(true);
    HttpRequestPtr held = Http::Get("https://promo.example/list.json");
    engine.runFrames(3);
    EXPECT_FALSE(held->isDone());
    fake->release();
    EXPECT_TRUE(held->ok());
    // The six are list, gone, down, big, unknown and the held list: failed and unknown addresses
    // are recorded too.
    EXPECT_EQ(fake->requested().size(), 6u);
    EXPECT_EQ(fake->requested().back(), "https://promo.example/list.json");
}

}  // namespace
}  // namespace oto
