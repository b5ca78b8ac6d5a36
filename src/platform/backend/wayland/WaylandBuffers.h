#pragma once
// A Wayland surface's shared-memory buffers: each one a memory file mapped here and shared with
// the compositor as a wl_buffer of XRGB pixels. They live on an event queue of their own, so that
// their releases are read when a frame is shown, whatever SDL's own dispatching does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct wl_buffer;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;

namespace backend::wayland {

class WaylandBuffers {
public:
  // Null and why when the display offers no shared memory.
  static std::unique_ptr<WaylandBuffers> connect(wl_display* display, std::string* reason);
  ~WaylandBuffers();
  WaylandBuffers(const WaylandBuffers&) = delete;
  WaylandBuffers& operator=(const WaylandBuffers&) = delete;

  // Buffer `index` (the next one, or one that is gone) made anew: width x height, zeroed (black).
  bool make(int index, int32_t width, int32_t height, std::string* reason);
  void dropAll();  // a buffer the compositor still holds keeps its memory there, and is never written again
  uint32_t* row(int index, int32_t y) const;
  wl_buffer* buffer(int index) const;

  // The buffers the compositor has let go of since the last call, read without waiting; false and
  // why when the connection is lost.
  bool readReleases(std::vector<int>& released, std::string* reason);
  bool flush(std::string* reason);  // sends what was asked without waiting
  bool connected() const;           // false once the connection is lost, for good

private:
  struct Buffer {
    int index = 0;
    wl_buffer* buffer = nullptr;
    void* memory = nullptr;
    size_t bytes = 0;
    int32_t stride = 0;
    bool released = false;
  };
  WaylandBuffers() = default;
  static void onRegistry(void* self, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version);
  static void onRelease(void* buffer, wl_buffer* wlBuffer);
  static void destroy(Buffer& buffer);
  // Reads what arrived without waiting and dispatches this queue's share; false once the
  // connection is lost.
  bool readArrived();
  bool readable() const;  // something (or the end of file) waits on the socket
  bool lost(std::string* reason) const;

  wl_display* display_ = nullptr;
  wl_event_queue* queue_ = nullptr;
  wl_display* wrapper_ = nullptr;  // the display with queue_ for what is made through it
  wl_shm* shm_ = nullptr;
  std::vector<std::unique_ptr<Buffer>> buffers_;
};

} // namespace backend::wayland
