// MemoryBoxStorage: a box loaded from bytes and kept in memory only. It
// stores nothing, never compacts and closes without work. The loaded
// frames' values point into the given bytes, which they keep alive; values
// written later keep their own buffers.
#ifndef SORVANTA_STORE_MEMORY_BOX_STORAGE_H_
#define SORVANTA_STORE_MEMORY_BOX_STORAGE_H_

#include <memory>

#include "store/box_storage.h"
#include "store/value.h"

namespace vorn {

class BoxCipher;

class MemoryBoxStorage : public BoxStorage {
 public:
  MemoryBoxStorage(Bytes bytes, std::shared_ptr<const BoxCipher> cipher);

  // Fails with VornError "Wrong checksum in bytes. Box may be corrupted."
  // when the bytes hold a damaged frame. Lets go of the bytes afterwards
  // (the frames keep what they point into).
  void load(KeyIndex& index) override;
  void encodeBatch(std::vector<StoredFrame>&, ByteWriter&) override {}
  void appendBatch(const ByteWriter&) override {}
  bool supportsCompaction() const override { return false; }
  bool compact(KeyIndex&, size_t) override { return true; }
  bool compacting() const override { return false; }
  void close() override {}

 private:
  std::shared_ptr<const Bytes> bytes_;
  std::shared_ptr<const BoxCipher> cipher_;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_MEMORY_BOX_STORAGE_H_
