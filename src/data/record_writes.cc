#include "data/record_writes.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "data/json_codec.h"
#include "data/query.h"
#include "store/byte_writer.h"
#include "store/group_write.h"

namespace sorvanta {
namespace {

// Whether box holds `expected` under key (none: nothing): the same bytes,
// or else the same JSON form. A record read over the LAN came as JSON,
// which has one kind of list where the box store has typed ones (a list of
// texts written here is a text list); its JSON form says whether it is
// still the stored record, doubles, key order and all.
bool holdsRecord(const vorn::Box& box, const std::string& key, const std::optional<vorn::Map>& expected) {
  const vorn::StoredFrame* frame = box.frameOf(key);
  if (!expected) return frame == nullptr;
  if (frame == nullptr) return false;
  vorn::ByteWriter writer(box.adapters());
  writer.write(vorn::Value(*expected));
  const std::span<const uint8_t> stored = frame->value.bytes();
  if (stored.size() == writer.size() &&
      (writer.size() == 0 || std::memcmp(stored.data(), writer.data(), writer.size()) == 0)) {
    return true;
  }
  try {
    return encodeJson(frame->value.view(box.adapters()).decode()) == encodeJson(*expected);
  } catch (const std::exception&) {
    return false;  // a value without a JSON form: the bytes decide
  }
}

std::optional<vorn::Map> storedRecord(const vorn::Box& box, const std::string& key) {
  std::optional<vorn::Value> value = box.get(key);
  if (!value || value->isNull()) return std::nullopt;
  return toRecordMap(std::move(*value));
}

const vorn::Value& field(const vorn::Map& map, const char* name) {
  const vorn::Value* v = map.find(name);
  if (v == nullptr) throw QueryTypeError(std::string("a write has no \"") + name + "\"");
  return *v;
}

std::string textField(const vorn::Map& map, const char* name) {
  const vorn::Value& v = field(map, name);
  if (!v.isString()) throw QueryTypeError(std::string("a write's \"") + name + "\" is not a text");
  return v.asString();
}

std::optional<vorn::Map> recordOrNull(const vorn::Value& v, const char* name) {
  if (v.isNull()) return std::nullopt;
  if (!v.isMap()) throw QueryTypeError(std::string("\"") + name + "\" is neither an object nor null");
  return copyRecordMap(v);
}

}  // namespace

RecordWrite RecordWrite::put(std::string box, std::string key, vorn::Map value) {
  return RecordWrite{.box = std::move(box), .key = std::move(key), .value = std::move(value)};
}

RecordWrite RecordWrite::remove(std::string box, std::string key) {
  return RecordWrite{.box = std::move(box), .key = std::move(key)};
}

RecordWrite RecordWrite::ifStored(std::optional<vorn::Map> read) && {
  conditional = true;
  expected = std::move(read);
  return std::move(*this);
}

WriteConflict::WriteConflict(std::string box, std::string key, std::optional<vorn::Map> stored)
    : std::runtime_error("write conflict: " + box + "/" + key + " is no longer the record that was read"),
      box_(std::move(box)),
      key_(std::move(key)),
      stored_(std::move(stored)) {}

std::vector<LanEvent> applyRecordWrites(const BoxOpener& opener, const std::vector<RecordWrite>& writes) {
  std::vector<std::shared_ptr<vorn::Box>> boxes;
  boxes.reserve(writes.size());
  for (const RecordWrite& w : writes) boxes.push_back(opener(w.box));
  for (size_t i = 0; i < writes.size(); ++i) {
    const RecordWrite& w = writes[i];
    if (w.conditional && !holdsRecord(*boxes[i], w.key, w.expected)) {
      throw WriteConflict(w.box, w.key, storedRecord(*boxes[i], w.key));
    }
  }
  std::vector<vorn::GroupChange> changes;
  std::vector<LanEvent> events;
  changes.reserve(writes.size());
  events.reserve(writes.size());
  for (size_t i = 0; i < writes.size(); ++i) {
    const RecordWrite& w = writes[i];
    std::optional<vorn::Value> value;
    if (w.value) value = vorn::Value(*w.value);
    changes.push_back({.box = boxes[i], .key = w.key, .value = std::move(value)});
    events.push_back(LanEvent{.event = w.value ? LanEventType::put : LanEventType::delete_,
                              .box = w.box,
                              .key = w.key,
                              .data = w.value});
  }
  vorn::writeGroup(std::move(changes));
  return events;
}

std::string encodeRecordWrites(const std::vector<RecordWrite>& writes) {
  vorn::List list;
  list.reserve(writes.size());
  for (const RecordWrite& w : writes) {
    vorn::Map m{{"box", w.box}, {"key", w.key}};
    if (w.value) {
      m.append("value", *w.value);
    } else {
      m.append("delete", true);
    }
    if (w.conditional) m.append("expected", w.expected ? vorn::Value(*w.expected) : vorn::Value());
    list.emplace_back(std::move(m));
  }
  return encodeJson(vorn::Map{{"writes", std::move(list)}});
}

std::vector<RecordWrite> decodeRecordWrites(std::string_view json) {
  const vorn::Map body = decodeJsonMap(json);
  const vorn::Value& list = field(body, "writes");
  if (!list.isList()) throw QueryTypeError("\"writes\" is not a list");
  std::vector<RecordWrite> writes;
  writes.reserve(list.asList().size());
  for (const vorn::Value& item : list.asList()) {
    if (!item.isMap()) throw QueryTypeError("a write is not an object");
    const vorn::Map& m = item.asMap();
    RecordWrite w{.box = textField(m, "box"), .key = textField(m, "key")};
    const vorn::Value* value = m.find("value");
    const vorn::Value* deletion = m.find("delete");
    if ((value == nullptr) == (deletion == nullptr)) {
      throw QueryTypeError("a write holds neither or both of \"value\" and \"delete\"");
    }
    if (value != nullptr) {
      if (!value->isMap()) throw QueryTypeError("a write's \"value\" is not an object");
      w.value = copyRecordMap(*value);
    } else if (!deletion->isBool() || !deletion->asBool()) {
      throw QueryTypeError("a write's \"delete\" is not true");
    }
    if (const vorn::Value* expected = m.find("expected")) {
      w.conditional = true;
      w.expected = recordOrNull(*expected, "expected");
    }
    writes.push_back(std::move(w));
  }
  return writes;
}

std::string encodeWriteConflict(const WriteConflict& conflict) {
  return encodeJson(vorn::Map{{"error", "conflict"},
                              {"box", conflict.box()},
                              {"key", conflict.key()},
                              {"stored", conflict.stored() ? vorn::Value(*conflict.stored()) : vorn::Value()}});
}

WriteConflict decodeWriteConflict(std::string_view json) {
  const vorn::Map body = decodeJsonMap(json);
  return WriteConflict(textField(body, "box"), textField(body, "key"),
                       recordOrNull(field(body, "stored"), "stored"));
}

}  // namespace sorvanta
