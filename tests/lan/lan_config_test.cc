// The LAN configuration: its map form, the port range, the secret key, and
// reading and writing it in the local box "store".
#include "lan/lan_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "data/json_codec.h"
#include "data/record_error.h"
#include "lan/lan_service.h"
#include "store/vorn.h"
#include "store/vorn_error.h"

namespace sorvanta {
namespace {

using vorn::Map;

TEST(LanConfigTest, ReadingTheMapForm) {
  const struct {
    const char* json;
    LanConfig expected;
  } cases[] = {
      {"{}", {}},
      {R"({"mode":"client","serverIp":"192.168.0.10","port":9000,"lanKey":"k"})",
       {.mode = LanMode::client, .serverIp = "192.168.0.10", .port = 9000, .lanKey = "k"}},
      {R"({"mode":"Server"})", {.mode = LanMode::standalone}},
      {R"({"mode":7,"serverIp":null,"port":null,"lanKey":null})", {}},
      {R"({"mode":"server","port":8080.0})", {.mode = LanMode::server, .port = 8080}},
      {R"({"port":65535.9})", {.port = 65535}},
      {R"({"port":1})", {.port = 1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LanConfig::fromJson(decodeJsonMap(c.json)), c.expected) << c.json;
}

TEST(LanConfigTest, WrongKindsAndPortsOutOfRangeFail) {
  for (const char* json :
       {R"({"serverIp":5})", R"({"port":"8080"})", R"({"port":true})", R"({"lanKey":1})"}) {
    EXPECT_THROW(LanConfig::fromJson(decodeJsonMap(json)), RecordTypeError) << json;
  }
  for (const char* json : {R"({"port":0})", R"({"port":65536})", R"({"port":-1})",
                           R"({"port":0.5})", R"({"port":1e12})"}) {
    EXPECT_THROW(LanConfig::fromJson(decodeJsonMap(json)), std::out_of_range) << json;
  }
  EXPECT_THROW(LanConfig::fromJson(Map{{"port", std::numeric_limits<double>::quiet_NaN()}}),
               std::out_of_range);
}

TEST(LanConfigTest, MapFormAndTextForm) {
  const LanConfig c{
      .mode = LanMode::server, .serverIp = "10.0.0.2", .port = 8081, .lanKey = "s3cret-key"};
  EXPECT_EQ(encodeJson(c.toJson()),
            R"({"mode":"server","serverIp":"10.0.0.2","port":8081,"lanKey":"s3cret-key"})");
  EXPECT_EQ(c.toString(), "LanConfig(mode: LanMode.server, serverIp: 10.0.0.2, port: 8081)");
  EXPECT_EQ(LanConfig::fromJson(c.toJson()), c);
}

class LanServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("lan-service-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    vorn::Vorn::instance().close();
    vorn::Vorn::instance().init(dir_.string());
    LanService::setConfig(std::nullopt);
  }
  void TearDown() override {
    vorn::Vorn::instance().close();
    LanService::setConfig(std::nullopt);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(LanServiceTest, NothingStoredIsStandalone) {
  EXPECT_FALSE(LanService::loadConfig().has_value());  // box not open
  vorn::Vorn::instance().openBox("store");
  EXPECT_FALSE(LanService::loadConfig().has_value());  // no "_lan_config"
  EXPECT_EQ(LanService::mode(), LanMode::standalone);
  EXPECT_FALSE(LanService::isServer());
}

TEST_F(LanServiceTest, SavedConfigurationLoadsBack) {
  auto store = vorn::Vorn::instance().openBox("store");
  const LanConfig c{.mode = LanMode::server, .port = 9090, .lanKey = "key"};
  LanService::saveConfig(c);
  ASSERT_TRUE(store->get("_lan_config").has_value());
  EXPECT_EQ(store->get("_lan_config")->asMap(), c.toJson());
  EXPECT_EQ(LanService::loadConfig(), c);
  EXPECT_EQ(LanService::config(), c);
  EXPECT_TRUE(LanService::isServer());
}

TEST_F(LanServiceTest, SavingRefusesABadPortAndNeedsTheOpenBox) {
  EXPECT_THROW(LanService::saveConfig(LanConfig{}), vorn::VornError);
  auto store = vorn::Vorn::instance().openBox("store");
  for (int port : {0, -8080, 65536}) {
    EXPECT_THROW(LanService::saveConfig(LanConfig{.port = port}), std::out_of_range) << port;
  }
  EXPECT_EQ(store->length(), 0u);
}

TEST_F(LanServiceTest, ABadStoredValueFailsTheLoad) {
  auto store = vorn::Vorn::instance().openBox("store");
  store->put("_lan_config", Map{{"mode", "server"}, {"port", 70000}});
  EXPECT_THROW(LanService::loadConfig(), std::out_of_range);
  store->put("_lan_config", Map{{"serverIp", 1}});
  EXPECT_THROW(LanService::loadConfig(), RecordTypeError);
  store->put("_lan_config", "not a map");
  EXPECT_THROW(LanService::loadConfig(), RecordTypeError);
}

}  // namespace
}  // namespace sorvanta
