// Reading request heads under the server's limits, and the replies'
// wire form.
#include "lan/http_message.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvanta {
namespace {

using Outcome = RequestHead::Outcome;

TEST(HttpMessageTest, ReadsAHeadWithPathQueryHeadersAndBodyLength) {
  const std::string bytes =
      "POST /api/items/ab%2Fc?action=query&page=2&page=3&name=a+b%21 HTTP/1.1\r\n"
      "Host: 127.0.0.1\r\nAuthorization:  Bearer k \r\nContent-Length: 4\r\n\r\n{}{}";
  const RequestHead head = parseRequestHead(bytes, {});
  ASSERT_EQ(head.outcome, Outcome::kComplete);
  EXPECT_EQ(head.headBytes, bytes.size() - 4);
  EXPECT_EQ(head.bodyBytes, 4u);
  const HttpRequest& r = head.request;
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.rawPath, "/api/items/ab%2Fc");
  EXPECT_EQ(r.segments, (std::vector<std::string>{"api", "items", "ab/c"}));
  EXPECT_EQ(r.header("authorization"), "Bearer k");
  EXPECT_EQ(r.queryValue("action"), "query");
  EXPECT_EQ(r.queryValue("page"), "3");  // the last one counts
  EXPECT_EQ(r.queryValue("name"), "a b!");
  EXPECT_EQ(r.queryValue("token"), std::nullopt);
  EXPECT_TRUE(r.keepAlive);
  EXPECT_FALSE(r.upgradeToWebSocket);
}

TEST(HttpMessageTest, KeepAliveAndUpgrade) {
  auto head = [](const char* text) { return parseRequestHead(text, {}).request; };
  EXPECT_FALSE(head("GET / HTTP/1.1\r\nConnection: close\r\n\r\n").keepAlive);
  EXPECT_FALSE(head("GET / HTTP/1.0\r\n\r\n").keepAlive);
  EXPECT_TRUE(head("GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n").keepAlive);
  EXPECT_TRUE(head("GET /ws HTTP/1.1\r\nConnection: keep-alive, Upgrade\r\nUpgrade: WebSocket\r\n\r\n")
                  .upgradeToWebSocket);
  EXPECT_FALSE(head("GET /ws HTTP/1.1\r\nUpgrade: websocket\r\n\r\n").upgradeToWebSocket);
  EXPECT_TRUE(head("GET / HTTP/1.1\r\n\r\n").http11);
  EXPECT_FALSE(head("GET / HTTP/1.0\r\n\r\n").http11);
}

TEST(HttpMessageTest, IncompleteAndRefusedHeads) {
  HttpLimits limits;
  limits.maxHeadBytes = 64;
  limits.maxBodyBytes = 10;
  EXPECT_EQ(parseRequestHead("GET /ping HTTP/1.1\r\nHost: x\r\n", limits).outcome, Outcome::kIncomplete);
  const struct {
    std::string bytes;
    int status;
  } refused[] = {
      {"GET /ping HTTP/1.1\r\nX: " + std::string(80, 'a') + "\r\n\r\n", 431},
      {std::string(80, 'a'), 431},  // no line end within the limit
      {"GET /ping\r\n\r\n", 400},
      {"GET  /ping HTTP/1.1\r\n\r\n", 400},
      {"GET ping HTTP/1.1\r\n\r\n", 400},
      {"GET http://x/ping HTTP/1.1\r\n\r\n", 400},
      {"GET /a%zz HTTP/1.1\r\n\r\n", 400},
      {"G(T /ping HTTP/1.1\r\n\r\n", 400},
      {"GET /ping HTTP/2.0\r\n\r\n", 505},
      {"GET /ping HTTP/1.1\r\n folded\r\n\r\n", 400},
      {"GET /ping HTTP/1.1\r\nNo colon\r\n\r\n", 400},
      {"GET /ping HTTP/1.1\r\nX: a\x01\r\n\r\n", 400},
      {"POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
      {"POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
      {"POST /a HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
      {"POST /a HTTP/1.1\r\nContent-Length: 11\r\n\r\n", 413},
      {"POST /a HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nAuthorization: a\r\nauthorization: a\r\n\r\n", 400},
  };
  for (const auto& c : refused) {
    const RequestHead head = parseRequestHead(c.bytes, limits);
    ASSERT_EQ(head.outcome, Outcome::kRefused) << c.bytes;
    EXPECT_EQ(head.refusal.status, c.status) << c.bytes;
    EXPECT_TRUE(head.refusal.closeConnection) << c.bytes;
    EXPECT_EQ(head.refusal.contentType, "application/json") << c.bytes;
  }
}

TEST(HttpMessageTest, AHeadReadAByteAtATimeReadsAsTheWholeHead) {
  HttpLimits limits;
  limits.maxHeadBytes = 96;
  limits.maxBodyBytes = 10;
  const std::string heads[] = {
      "POST /api/items/k?x=1 HTTP/1.1\r\nHost: a\r\nContent-Length: 2\r\n\r\n{}",
      "\r\n\nGET /ping HTTP/1.0\nConnection: keep-alive\n\nGET /next HTTP/1.1\r\n\r\n",
      "GET /ping HTTP/1.1\r\nX: " + std::string(100, 'a') + "\r\n\r\n",
      std::string(120, 'a'),
      "GET /ping HTTP/2.0\r\n\r\n",
      "POST /a HTTP/1.1\r\nContent-Length: 11\r\n\r\n",
      "GET /a HTTP/1.1\r\nAuthorization: a\r\nAuthorization: a\r\n\r\n",
  };
  for (const std::string& bytes : heads) {
    const RequestHead whole = parseRequestHead(bytes, limits);
    RequestHeadReader reader(limits);
    RequestHead piecewise;
    size_t fed = 0;
    while (piecewise.outcome == Outcome::kIncomplete && fed < bytes.size())
      piecewise = reader.read(std::string_view(bytes).substr(0, ++fed));
    ASSERT_EQ(piecewise.outcome, whole.outcome) << bytes;
    EXPECT_EQ(piecewise.headBytes, whole.headBytes) << bytes;
    EXPECT_EQ(piecewise.bodyBytes, whole.bodyBytes) << bytes;
    EXPECT_EQ(piecewise.refusal.status, whole.refusal.status) << bytes;
    EXPECT_EQ(piecewise.request.method, whole.request.method) << bytes;
    EXPECT_EQ(piecewise.request.rawPath, whole.request.rawPath) << bytes;
    EXPECT_EQ(piecewise.request.headers, whole.request.headers) << bytes;
    EXPECT_EQ(piecewise.request.keepAlive, whole.request.keepAlive) << bytes;
    // The head ends where the whole head ends, not later.
    if (whole.outcome == Outcome::kComplete) {
      EXPECT_EQ(fed, whole.headBytes) << bytes;
    }
  }
  // After a reset the reader starts on the next request's bytes.
  RequestHeadReader reader(limits);
  const std::string two = "GET /a HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\n\r\n";
  const RequestHead first = reader.read(two);
  ASSERT_EQ(first.outcome, Outcome::kComplete);
  reader.reset();
  EXPECT_EQ(reader.read(std::string_view(two).substr(first.headBytes)).request.rawPath, "/b");
}

TEST(HttpMessageTest, ReplyWireForm) {
  HttpResponse r = jsonError(404, "not \"here\"");
  EXPECT_EQ(r.serialize(),
            "HTTP/1.1 404 Not Found\r\nContent-Type: application/json\r\nContent-Length: 24\r\n\r\n"
            R"({"error":"not \"here\""})");
  r = HttpResponse{.status = 200, .body = "", .contentType = "", .closeConnection = true};
  EXPECT_EQ(r.serialize(), "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(jsonError(500, "bad \xff").body, R"({"error":"request failed"})");

  // A body sent piece by piece: in chunks, or to the end of the connection.
  r = jsonResponse(200, "");
  EXPECT_EQ(
      r.streamedHead(true),
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
  EXPECT_EQ(r.streamedHead(false),
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(bodyChunk(std::string(26, 'x')), "1a\r\n" + std::string(26, 'x') + "\r\n");
  EXPECT_EQ(bodyChunk(""), "");
  int made = 0;
  r.pieces = [&made](std::string& out) {
    out += std::to_string(made++);
    return made < 3;
  };
  EXPECT_EQ(wholeBody(r), "012");
}

}  // namespace
}  // namespace sorvanta
