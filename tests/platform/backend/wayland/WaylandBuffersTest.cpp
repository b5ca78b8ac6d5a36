#include "backend/wayland/WaylandBuffers.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <wayland-client.h>
#include <wayland-server-core.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using backend::wayland::WaylandBuffers;

// A compositor in this process: libwayland's own server offering shared memory, with one client
// on a socket pair, served on a thread until it goes away (its end of the socket closed, as a
// killed compositor's is).
class CompositorInProcess {
public:
  CompositorInProcess() {
    int ends[2];
    if (!server_ || wl_display_init_shm(server_) != 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
      return;
    client_ = wl_client_create(server_, ends[0]);
    display_ = wl_display_connect_to_fd(ends[1]);
    serving_ = std::thread([this] {
      while (!leaving_) {
        wl_event_loop_dispatch(wl_display_get_event_loop(server_), 5);
        wl_display_flush_clients(server_);
      }
    });
  }
  ~CompositorInProcess() {
    goAway();
    if (display_) wl_display_disconnect(display_);
    if (server_) wl_display_destroy(server_);
  }
  CompositorInProcess(const CompositorInProcess&) = delete;
  CompositorInProcess& operator=(const CompositorInProcess&) = delete;

  wl_display* display() const { return display_; }
  // Once it has read all that was sent to it: a socket closed on unread requests is a reset, which
  // libwayland already counts as a loss.
  void goAway() {
    leaving_ = true;
    if (serving_.joinable()) serving_.join();
    if (!client_) return;
    wl_event_loop_dispatch(wl_display_get_event_loop(server_), 0);
    wl_client_destroy(client_);
    client_ = nullptr;
  }

private:
  wl_display* server_ = wl_display_create();
  wl_client* client_ = nullptr;
  wl_display* display_ = nullptr;
  std::atomic<bool> leaving_ = false;
  std::thread serving_;
};

// A compositor gone is found when the next frame's requests cannot be sent: the connection counts
// as lost at once and for good (libwayland leaves a broken pipe unfatal until the end of file is
// read), so that nothing takes the loss for a frame that failed to show.
TEST(WaylandBuffersTest, ACompositorGoneIsTheConnectionLostAtOnceWhenAFrameCannotBeSent) {
  CompositorInProcess compositor;
  ASSERT_TRUE(compositor.display());
  std::string reason;
  const std::unique_ptr<WaylandBuffers> buffers = WaylandBuffers::connect(compositor.display(), &reason);
  ASSERT_TRUE(buffers) << reason;
  ASSERT_TRUE(buffers->make(0, 4, 4, &reason)) << reason;
  ASSERT_TRUE(buffers->flush(&reason)) << reason;
  compositor.goAway();
  ASSERT_TRUE(buffers->make(1, 4, 4, &reason)) << reason;  // requests waiting to be sent
  EXPECT_FALSE(buffers->flush(&reason));
  EXPECT_EQ(reason, "the Wayland connection is lost (Broken pipe)");
  EXPECT_FALSE(buffers->connected());
  std::vector<int> released;
  EXPECT_FALSE(buffers->readReleases(released, &reason));
}

} // namespace
