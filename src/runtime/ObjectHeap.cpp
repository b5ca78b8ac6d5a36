#include "runtime/ObjectHeap.h"

#include <mutex>
#include <new>

namespace runtime::objectHeap {

namespace {

constexpr std::size_t kSlabBytes = 64 * 1024;
static_assert(kMaxBlock + kAlignment <= kSlabBytes);

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  std::byte* next = nullptr;  // the next block never handed out, up to end
  std::byte* end = nullptr;
  FreeBlock* freed = nullptr;  // last freed first
};

// Each slab starts with a link to the one made before it, so that all stay reachable (a leak
// checker sees them held).
struct Slab {
  Slab* previous;
};

// Plain globals, constant-initialized: objects may be freed by static destructors of any unit.
constinit std::mutex lock;
constinit SizeClass classes[kMaxBlock / kAlignment + 1];
constinit Slab* lastSlab = nullptr;

std::size_t classOf(std::size_t bytes) { return (bytes + kAlignment - 1) / kAlignment; }

} // namespace

void* allocate(std::size_t bytes) {
  if (bytes == 0 || bytes > kMaxBlock) return ::operator new(bytes);
  const std::size_t index = classOf(bytes);
  const std::size_t size = index * kAlignment;
  std::lock_guard<std::mutex> guard(lock);
  SizeClass& sizeClass = classes[index];
  if (FreeBlock* block = sizeClass.freed) {
    sizeClass.freed = block->next;
    return block;
  }
  if (static_cast<std::size_t>(sizeClass.end - sizeClass.next) < size) {
    auto* slab = static_cast<std::byte*>(::operator new(kSlabBytes, std::align_val_t{kAlignment}));
    lastSlab = ::new (slab) Slab{lastSlab};
    sizeClass.next = slab + kAlignment;
    sizeClass.end = slab + kSlabBytes;
  }
  void* block = sizeClass.next;
  sizeClass.next += size;
  return block;
}

void release(void* block, std::size_t bytes) {
  if (!block) return;
  if (bytes == 0 || bytes > kMaxBlock) {
    ::operator delete(block);
    return;
  }
  std::lock_guard<std::mutex> guard(lock);
  SizeClass& sizeClass = classes[classOf(bytes)];
  sizeClass.freed = ::new (block) FreeBlock{sizeClass.freed};
}

} // namespace runtime::objectHeap
