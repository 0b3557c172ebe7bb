#include "data/record_id.h"

#include <random>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace sorvanta {
namespace {

constexpr uint32_t kCounterMask = 0xFFFFFF;

int64_t processId() {
#ifdef _WIN32
  return _getpid();
#else
  return getpid();
#endif
}

int64_t millisSinceEpoch(Instant t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

RecordIdGenerator::RecordIdGenerator(const ProcessValue& processValue, uint32_t counter)
    : processValue_(processValue), counter_(counter & kCounterMask) {}

RecordIdGenerator& RecordIdGenerator::instance() {
  static RecordIdGenerator generator = [] {
    auto seed = static_cast<uint64_t>(millisSinceEpoch(clock().now()) ^ processId());
    std::mt19937_64 processRandom(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    ProcessValue value;
    for (auto& b : value) b = static_cast<uint8_t>(byte(processRandom));

    std::random_device device;
    std::mt19937 counterRandom(device());
    std::uniform_int_distribution<uint32_t> start(0, kCounterMask);
    return RecordIdGenerator(value, start(counterRandom));
  }();
  return generator;
}

RecordId RecordIdGenerator::next(Instant now) {
  // Whole milliseconds, then whole seconds, each dropping the remainder.
  auto seconds = static_cast<uint32_t>(static_cast<uint64_t>(millisSinceEpoch(now) / 1000));
  counter_ = (counter_ + 1) & kCounterMask;
  RecordId::Bytes b{};
  b[0] = static_cast<uint8_t>(seconds >> 24);
  b[1] = static_cast<uint8_t>(seconds >> 16);
  b[2] = static_cast<uint8_t>(seconds >> 8);
  b[3] = static_cast<uint8_t>(seconds);
  for (size_t i = 0; i < processValue_.size(); ++i) b[4 + i] = processValue_[i];
  b[9] = static_cast<uint8_t>(counter_ >> 16);
  b[10] = static_cast<uint8_t>(counter_ >> 8);
  b[11] = static_cast<uint8_t>(counter_);
  return RecordId::fromBytes(b);
}

RecordId RecordId::create() { return RecordIdGenerator::instance().next(clock().now()); }

const std::string& RecordId::toHexString() const {
  if (!hex_) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(kSize * 2, '0');
    for (size_t i = 0; i < kSize; ++i) {
      text[2 * i] = kDigits[bytes_[i] >> 4];
      text[2 * i + 1] = kDigits[bytes_[i] & 0x0F];
    }
    hex_ = std::move(text);
  }
  return *hex_;
}

uint32_t RecordId::hashCode() const {
  if (!hash_) {
    constexpr uint32_t m = 0x5BD1E995;
    uint32_t h = kSize;
    for (size_t i = 0; i < kSize; i += 4) {
      uint32_t k = uint32_t{bytes_[i]} << 24 | uint32_t{bytes_[i + 1]} << 16 |
                   uint32_t{bytes_[i + 2]} << 8 | uint32_t{bytes_[i + 3]};
      k *= m;
      k ^= k >> 24;
      k *= m;
      h *= m;
      h ^= k;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    hash_ = h;
  }
  return *hash_;
}

std::string generateId() { return RecordId::create().toHexString(); }

}  // namespace sorvanta
