/*
 * Makes window buffers in memory shared with the compositor and learns when it is done with each.
 * connect binds wl_shm on an event queue of its own, so that dispatching here runs only this
 * class's listeners on a display others use too. make then fills a slot, row gives its memory for
 * writing, flush sends queued requests, and readReleases turns the flags set by onRelease into a
 * list of indices. Calls that fail return false or null and put the cause in reason when one is
 * given.
 */
#include "backend/wayland/WaylandBuffers.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

namespace backend::wayland {

namespace {
constexpr int32_t kLargestSide = 16384;  // 1 GiB of pixels at most, within the pool's 32-bit size

bool failed(std::string* reason, const std::string& what) {
  if (reason) *reason = what + " (" + std::strerror(errno) + ")";
  return false;
}
} // namespace

std::unique_ptr<WaylandBuffers> WaylandBuffers::connect(wl_display* display, std::string* reason) {
  static const wl_registry_listener listener{&WaylandBuffers::onRegistry, +[](void*, wl_registry*, uint32_t) {}};
  std::unique_ptr<WaylandBuffers> out(new WaylandBuffers());
  out->display_ = display;
  out->queue_ = wl_display_create_queue(display);
  out->wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  if (!out->queue_ || !out->wrapper_) {
    failed(reason, "no Wayland event queue");
    return nullptr;
  }
  // The queue is set on a wrapper, not on the display itself, whose other users would be affected.
  // The registry made through it, and what is bound from that registry, inherit the queue.
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(out->wrapper_), out->queue_);
  wl_registry* registry = wl_display_get_registry(out->wrapper_);
  wl_registry_add_listener(registry, &listener, out.get());
  // The round trip delivers the compositor's list of globals to onRegistry, so shm_ is settled
  // before it is tested below.
  const int answered = wl_display_roundtrip_queue(display, out->queue_);
  wl_registry_destroy(registry);
  if (answered < 0) {
    out->lost(reason);
    return nullptr;
  }
  if (!out->shm_) {
    if (reason) *reason = "the compositor offers no shared memory (wl_shm)";
    return nullptr;
  }
  return out;
}

// Also runs for a half-made object when connect fails, hence the tests. The queue goes last, after
// the proxies attached to it; the display is borrowed and stays connected.
WaylandBuffers::~WaylandBuffers() {
  dropAll();
  if (shm_) wl_shm_destroy(shm_);
  if (wrapper_) wl_proxy_wrapper_destroy(wrapper_);
  if (queue_) wl_event_queue_destroy(queue_);
}

void WaylandBuffers::onRegistry(void* self, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* buffers = static_cast<WaylandBuffers*>(self);
  if (!buffers->shm_ && std::strcmp(interface, wl_shm_interface.name) == 0)
    buffers->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}

// Only marks the buffer, for readReleases to collect. The listener holds the Buffer's address,
// which stays valid when buffers_ grows because each one is allocated on its own.
void WaylandBuffers::onRelease(void* buffer, wl_buffer*) { static_cast<Buffer*>(buffer)->released = true; }

bool WaylandBuffers::make(int index, int32_t width, int32_t height, std::string* reason) {
  static const wl_buffer_listener listener{&WaylandBuffers::onRelease};
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
    if (reason) *reason = "a window of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return false;
  }
  auto made = std::make_unique<Buffer>();
  made->index = index;
  // Four bytes a pixel and no padding: 800 x 600 gives a stride of 3200 and 1,920,000 bytes.
  made->stride = width * 4;
  made->bytes = size_t(made->stride) * size_t(height);
  const int file = memfd_create("ozmira-frame", MFD_CLOEXEC);
  if (file < 0) return failed(reason, "no shared memory for a frame");
  if (ftruncate(file, off_t(made->bytes)) != 0) {
    close(file);
    return failed(reason, "no shared memory for a frame");
  }
  made->memory = mmap(nullptr, made->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  if (made->memory == MAP_FAILED) {
    close(file);
    return failed(reason, "the frame's shared memory cannot be mapped");
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, file, int32_t(made->bytes));
  made->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, made->stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);  // the buffer keeps the memory
  // The mapping outlives the descriptor, and libwayland queued its own duplicate for the
  // compositor.
  close(file);
  wl_buffer_add_listener(made->buffer, &listener, made.get());
  if (size_t(index) >= buffers_.size()) buffers_.resize(size_t(index) + 1);
  // Replacing the pointer alone would free the Buffer but leave its wl_buffer and mapping behind.
  if (buffers_[size_t(index)]) destroy(*buffers_[size_t(index)]);
  buffers_[size_t(index)] = std::move(made);
  return true;
}

void WaylandBuffers::dropAll() {
  for (const std::unique_ptr<Buffer>& buffer : buffers_)
    if (buffer) destroy(*buffer);
  buffers_.clear();
}

void WaylandBuffers::destroy(Buffer& buffer) {
  wl_buffer_destroy(buffer.buffer);
  munmap(buffer.memory, buffer.bytes);
}

uint32_t* WaylandBuffers::row(int index, int32_t y) const {
  const Buffer& buffer = *buffers_[size_t(index)];
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(buffer.memory) + size_t(y) * size_t(buffer.stride));
}

wl_buffer* WaylandBuffers::buffer(int index) const { return buffers_[size_t(index)]->buffer; }

bool WaylandBuffers::readArrived() {
  if (wl_display_get_error(display_) != 0) return false;
  // Preparing to read fails while the queue still holds events, so those are dispatched first.
  // Once it succeeds, the read must be either done or cancelled, or other threads reading this
  // display would wait for it.
  while (wl_display_prepare_read_queue(display_, queue_) != 0)
    if (wl_display_dispatch_queue_pending(display_, queue_) < 0) return false;
  wl_display_flush(display_);
  if (readable()) {
    if (wl_display_read_events(display_) < 0) return false;
  } else {
    wl_display_cancel_read(display_);
  }
  // Runs onRelease for the events just read; reading alone only queues them.
  return wl_display_dispatch_queue_pending(display_, queue_) >= 0;
}

bool WaylandBuffers::readable() const {
  pollfd ready{wl_display_get_fd(display_), POLLIN, 0};
  // A timeout of 0 never waits. A hang-up counts as ready too, so the end of file gets read.
  return poll(&ready, 1, 0) > 0;
}

bool WaylandBuffers::readReleases(std::vector<int>& released, std::string* reason) {
  released.clear();
  if (!readArrived()) return lost(reason);
  for (const std::unique_ptr<Buffer>& buffer : buffers_)
    if (buffer && buffer->released) {
      // Cleared so that each release is reported once.
      buffer->released = false;
      released.push_back(buffer->index);
    }
  return true;
}

bool WaylandBuffers::flush(std::string* reason) {
  if (wl_display_flush(display_) >= 0 || errno == EAGAIN) return true;  // a full socket sends the rest later
  // A closed socket is no loss to libwayland until what the compositor sent last is read, up to its
  // end of file: read here, the loss is the connection's own at once, as connected() tells.
  if (errno == EPIPE)
    while (connected() && readable() && readArrived()) continue;
  return lost(reason);
}

bool WaylandBuffers::connected() const { return wl_display_get_error(display_) == 0; }

bool WaylandBuffers::lost(std::string* reason) const {
  // The display's own error tells more than errno, which stands in when libwayland has recorded
  // none.
  const int error = wl_display_get_error(display_);
  if (reason) *reason = std::string("the Wayland connection is lost (") + std::strerror(error ? error : errno) + ")";
  return false;
}

} // namespace backend::wayland
