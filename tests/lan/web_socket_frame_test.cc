// The change socket's frames without a network: what a client's bytes read
// as, however they are cut, and the server's frame headers.
#include "lan/web_socket_frame.h"

#include "lan/lan_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvanta {
namespace {

// A masked client frame with FIN set.
std::string finalFrame(uint8_t opcode, const std::string& payload) {
  return testing::clientFrame(static_cast<uint8_t>(0x80 | opcode), payload);
}

TEST(WebSocketFrameTest, AFrameCutAnywhereIsIncompleteAndWholeReadsBack) {
  const std::string payload(300, 'e');
  const std::string frame = finalFrame(ws::kText, payload) + "next";
  for (size_t n = 0; n < frame.size() - 4; ++n) {
    EXPECT_EQ(readClientFrame(std::string_view(frame).substr(0, n), 1024).outcome,
              ClientFrame::Outcome::kIncomplete)
        << n;
  }
  const ClientFrame f = readClientFrame(frame, 1024);
  ASSERT_EQ(f.outcome, ClientFrame::Outcome::kFrame);
  EXPECT_EQ(f.opcode, ws::kText);
  EXPECT_TRUE(f.fin);
  EXPECT_EQ(f.payload, payload);
  EXPECT_EQ(f.frameBytes, frame.size() - 4);
}

TEST(WebSocketFrameTest, RefusalsAreKnownFromTheHeader) {
  const struct {
    const char* name;
    std::string bytes;
    uint16_t code;
  } cases[] = {
      {"no mask", std::string("\x81\x05", 2), ws::kProtocolError},
      {"64-bit length with its top bit", std::string("\x82\xff\x80\x00\x00\x00\x00\x00\x00\x00", 10),
       ws::kProtocolError},
      {"over the cap", std::string("\x82\xfe\x04\x01", 4), ws::kMessageTooBig},  // 1025 bytes
      {"control frame of 126 bytes", std::string("\x89\xfe\x00\x7e", 4), ws::kProtocolError},
  };
  for (const auto& c : cases) {
    const ClientFrame f = readClientFrame(c.bytes, 1024);
    EXPECT_EQ(f.outcome, ClientFrame::Outcome::kRefused) << c.name;
    EXPECT_EQ(f.closeCode, c.code) << c.name;
  }
}

TEST(WebSocketFrameTest, ServerFramesUseTheShortestLengthAndNoMask) {
  const struct {
    size_t size;
    std::string header;
  } cases[] = {
      {125, std::string("\x81\x7d", 2)},
      {126, std::string("\x81\x7e\x00\x7e", 4)},
      {65535, std::string("\x81\x7e\xff\xff", 4)},
      {65536, std::string("\x81\x7f\x00\x00\x00\x00\x00\x01\x00\x00", 10)},
  };
  for (const auto& c : cases) {
    const std::string frame = encodeServerFrame(ws::kText, std::string(c.size, 'x'));
    EXPECT_EQ(frame.substr(0, c.header.size()), c.header) << c.size;
    EXPECT_EQ(frame.size(), c.header.size() + c.size) << c.size;
  }
  // The handshake's example key and answer.
  EXPECT_TRUE(isWebSocketKey("dGhlIHNhbXBsZSBub25jZQ=="));
  EXPECT_EQ(webSocketAccept("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
  for (const char* bad : {"", "dGhlIHNhbXBsZSBub25jZQ=", "dGhlIHNhbXBsZSBub25jZ!==", "dGhlIHNhbXBsZSBub25jZQxx"})
    EXPECT_FALSE(isWebSocketKey(bad)) << bad;
}

}  // namespace
}  // namespace sorvanta
