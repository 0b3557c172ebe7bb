// ByteWriter: typed values. The type id is chosen by the value's kind; a
// kind that the encoding does not know goes to the adapter registry.
#include "store/byte_writer.h"
#include "store/key_list.h"
#include "store/type_adapters.h"
#include "store/utf8.h"
#include "store/vorn_error.h"

namespace vorn {

void ByteWriter::write(const Value& value) {
  const size_t start = offset_;
  try {
    writeValue(value);
  } catch (...) {
    offset_ = start;  // nothing of a refused value stays in the buffer
    throw;
  }
}

void ByteWriter::writeValue(const Value& value) {
  ValueDepthGuard guard(depth_);
  switch (value.kind()) {
    case Value::Kind::kNull: writeByte(0); return;
    case Value::Kind::kInt: writeByte(1); writeInt(value.asInt()); return;
    case Value::Kind::kDouble: writeByte(2); writeDouble(value.asDouble()); return;
    case Value::Kind::kBool: writeByte(3); writeBool(value.asBool()); return;
    case Value::Kind::kString: writeByte(4); writeString(value.asString()); return;
    case Value::Kind::kKeyList:
      if (!value.asKeyList()) break;
      writeByte(12);
      writeKeyList(*value.asKeyList());
      return;
    case Value::Kind::kBytes: writeByte(5); writeByteList(value.asBytes()); return;
    case Value::Kind::kIntList: writeByte(6); writeIntList(value.asIntList()); return;
    case Value::Kind::kDoubleList: writeByte(7); writeDoubleList(value.asDoubleList()); return;
    case Value::Kind::kBoolList: writeByte(8); writeBoolList(value.asBoolList()); return;
    case Value::Kind::kStringList: writeByte(9); writeStringList(value.asStringList()); return;
    case Value::Kind::kList: writeByte(10); writeList(value.asList()); return;
    case Value::Kind::kMap: writeByte(11); writeMap(value.asMap()); return;
    case Value::Kind::kAdapter:
      if (!value.asAdapter()) break;
      [[fallthrough]];
    default:
      if (const TypeAdapter* adapter = registry_.adapterForValue(value)) {
        writeByte(static_cast<uint8_t>(adapter->typeId()));
        adapter->write(*this, value);
        return;
      }
      break;
  }
  throw VornError("Cannot write, unknown type: " + typeNameOf(value) +
                  ". Did you forget to register an adapter?");
}

void ByteWriter::writeInt(int64_t value) {
  // The nearest binary64, ties to even (the default rounding mode).
  writeDouble(static_cast<double>(value));
}

void ByteWriter::writeBool(bool value) { writeByte(value ? 1 : 0); }

void ByteWriter::writeByteList(const Bytes& bytes) {
  writeCount(bytes.size());
  writeBytes(bytes);
}

void ByteWriter::writeIntList(const IntList& list) {
  writeCount(list.size());
  for (int64_t item : list) writeInt(item);
}

void ByteWriter::writeDoubleList(const DoubleList& list) {
  writeCount(list.size());
  for (double item : list) writeDouble(item);
}

void ByteWriter::writeBoolList(const BoolList& list) {
  writeCount(list.size());
  for (bool item : list) writeBool(item);
}

void ByteWriter::writeStringList(const StringList& list) {
  writeCount(list.size());
  for (const auto& item : list) writeString(item);
}

void ByteWriter::writeList(const List& list) {
  writeCount(list.size());
  for (const auto& item : list) write(item);
}

void ByteWriter::writeMap(const Map& map) {
  writeCount(map.size());
  for (const auto& entry : map.entries()) {
    write(entry.key);
    write(entry.value);
  }
}

void ByteWriter::writeKeyList(KeyList& list) {
  const auto name = utf8ToLatin1(list.boxName());
  if (!name || name->size() > 255) {
    throw VornError("Cannot write key list: its box name must be at most 255 characters "
                    "with codes 0 to 255.");
  }
  const auto& entries = list.resolve(registry_.keyListResolver().get());
  writeCount(entries.size());
  writeByte(static_cast<uint8_t>(name->size()));
  writeBytes(reinterpret_cast<const uint8_t*>(name->data()), name->size());
  for (const auto& entry : entries) encodeKey(entry.key);
}

}  // namespace vorn
