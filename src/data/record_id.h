// RecordId: the 12-byte identifier of every stored record, written as 24
// lower-case hexadecimal digits. That text is the record's "id" and its key
// in its box; identifiers are never parsed back from their text.
//
// Bytes 0-3: the creation second (Unix time, low 32 bits, big-endian);
// bytes 4-8: five bytes fixed for the running process; bytes 9-11: a 24-bit
// counter, big-endian, that every new identifier advances by one (wrapping
// from 0xFFFFFF to 0). Texts of identifiers made in different seconds sort
// in creation order, and so do those of one second unless the counter wraps.
//
// Identifiers are made on one thread (the event loop); the process state
// has no lock.
#ifndef SORVANTA_DATA_RECORD_ID_H_
#define SORVANTA_DATA_RECORD_ID_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "data/clock.h"

namespace sorvanta {

class RecordId {
 public:
  static constexpr size_t kSize = 12;
  using Bytes = std::array<uint8_t, kSize>;

  // A new identifier: the clock in force (clock.h) gives the second, the
  // process-wide generator the process value and the counter.
  static RecordId create();

  // The identifier with these bytes; for tests and in-memory tables.
  static RecordId fromBytes(const Bytes& bytes) { return RecordId(bytes); }

  const Bytes& bytes() const { return bytes_; }

  // The 24-digit text, computed on the first call and held.
  const std::string& toHexString() const;
  const std::string& toString() const { return toHexString(); }
  // The JSON form of an identifier is its text.
  const std::string& toJson() const { return toHexString(); }

  // A MurmurHash2-style mix of the bytes, computed on the first call and
  // held; for in-memory tables only, never stored or sent.
  uint32_t hashCode() const;

  // Byte-for-byte equality. An identifier never equals a text, its own
  // included: there is no comparison with strings.
  friend bool operator==(const RecordId& a, const RecordId& b) { return a.bytes_ == b.bytes_; }

 private:
  explicit RecordId(const Bytes& bytes) : bytes_(bytes) {}

  Bytes bytes_;
  mutable std::optional<std::string> hex_;
  mutable std::optional<uint32_t> hash_;
};

// The state behind RecordId::create: the process value and the counter.
// The process-wide generator is made with the first identifier; a test may
// make its own to fix both.
class RecordIdGenerator {
 public:
  using ProcessValue = std::array<uint8_t, 5>;

  // The counter starts at `counter`; the first identifier carries
  // counter + 1.
  RecordIdGenerator(const ProcessValue& processValue, uint32_t counter);

  // The process-wide generator: process value drawn from a generator seeded
  // with the clock's milliseconds XOR the process id, counter start drawn
  // from a randomly seeded one.
  static RecordIdGenerator& instance();

  RecordId next(Instant now);
  const ProcessValue& processValue() const { return processValue_; }

 private:
  ProcessValue processValue_;
  uint32_t counter_;
};

// Makes a new RecordId and returns its text.
std::string generateId();

}  // namespace sorvanta

template <>
struct std::hash<sorvanta::RecordId> {
  size_t operator()(const sorvanta::RecordId& id) const noexcept { return id.hashCode(); }
};

#endif  // SORVANTA_DATA_RECORD_ID_H_
