/*
 * Sets up the buffer either as zeros or by sharing one that already exists, in which case writes
 * by other holders show here too.
 */
#include "lumo/utils/ByteArray.h"

#include "runtime/Make.h"

namespace lumo::utils {

void ByteArray::init(uint32_t length) {
  Object::init();
  bytes_->assign(length, 0);
}

std::shared_ptr<ByteArray> ByteArray::fromBytes(const std::shared_ptr<runtime::Bytes>& bytes) {
  if (!bytes) return nullptr;
  auto array = runtime::make<ByteArray>();
  array->_fromBytes(bytes);
  return array;
}

void ByteArray::_fromBytes(const std::shared_ptr<runtime::Bytes>& bytes) {
  // A fresh empty buffer replaces null, since get_length and _bytes dereference bytes_ unchecked.
  bytes_ = bytes ? bytes : std::make_shared<runtime::Bytes>();
  position = 0;
}

} // namespace lumo::utils
