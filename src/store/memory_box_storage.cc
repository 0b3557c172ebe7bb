#include "store/memory_box_storage.h"

#include "store/box_cipher.h"
#include "store/frame_loader.h"
#include "store/vorn_error.h"

namespace vorn {

MemoryBoxStorage::MemoryBoxStorage(Bytes bytes, std::shared_ptr<const BoxCipher> cipher)
    : bytes_(std::make_shared<const Bytes>(std::move(bytes))), cipher_(std::move(cipher)) {}

void MemoryBoxStorage::load(KeyIndex& index) {
  const FrameLoader::Result loaded =
      FrameLoader::loadFrames(bytes_->data(), bytes_->size(), index, cipher_.get(), bytes_,
                              FrameLoader::Checks::kEveryFrame);
  if (!loaded.clean()) throw VornError("Wrong checksum in bytes. Box may be corrupted.");
  bytes_.reset();
}

}  // namespace vorn
