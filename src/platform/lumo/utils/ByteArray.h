#pragma once
// Bytes with a read position.
#include <cstdint>
#include <memory>

#include "runtime/Object.h"
#include "runtime/Resource.h"

namespace lumo::utils {

class ByteArray : public runtime::Object {
  friend runtime::Access;

protected:
  ByteArray() = default;

public:
  void init(uint32_t length = 0);  // zero bytes of that length, at position 0

  uint32_t get_length() const { return static_cast<uint32_t>(bytes_->size()); }
  uint32_t position = 0;

  // A byte array over the bytes (not copied); null stays null.
  static std::shared_ptr<ByteArray> fromBytes(const std::shared_ptr<runtime::Bytes>& bytes);

  // State below is read by tests and friends; not part of the interface.
  const runtime::Bytes& _bytes() const { return *bytes_; }
  // Uses the bytes (not copied): the length becomes theirs and the position 0. Null gives none.
  void _fromBytes(const std::shared_ptr<runtime::Bytes>& bytes);

private:
  std::shared_ptr<runtime::Bytes> bytes_ = std::make_shared<runtime::Bytes>();
};

} // namespace lumo::utils
