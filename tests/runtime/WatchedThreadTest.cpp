#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

#include "runtime/WatchedThread.h"

namespace {

using runtime::WatchedThread;
using namespace std::chrono_literals;

// What the watched thread is held in is told apart: a wait on a socket (a display's connection)
// from work of its own, a wait on a pipe included.
TEST(WatchedThread, AWaitOnASocketIsToldFromWorkOfItsOwn) {
  struct Ends {
    int socket = -1, pipe = -1;
  };
  struct Case {
    const char* what;
    std::function<void(const Ends& ends, const std::atomic<bool>& done)> hold;
    bool onASocket;
  };
  const auto polled = [](int fd) {
    pollfd waited[2] = {{-1, POLLIN, 0}, {fd, POLLIN, 0}};
    ::poll(waited, 2, -1);  // until the looker writes or hangs up
  };
  char byte = 0;
  const Case cases[] = {
      {"polling a socket", [&](const Ends& ends, const std::atomic<bool>&) { polled(ends.socket); }, true},
      {"polling a pipe", [&](const Ends& ends, const std::atomic<bool>&) { polled(ends.pipe); }, false},
      {"reading a socket", [&](const Ends& ends, const std::atomic<bool>&) { (void)::read(ends.socket, &byte, 1); }, true},
      {"receiving on a socket", [&](const Ends& ends, const std::atomic<bool>&) { (void)::recv(ends.socket, &byte, 1, 0); }, true},
      {"writing to a socket that is full",
       [&](const Ends& ends, const std::atomic<bool>&) {
         const std::string block(1 << 16, 'x');
         while (::send(ends.socket, block.data(), block.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
         }
         (void)::send(ends.socket, block.data(), block.size(), MSG_NOSIGNAL);
       },
       true},
      {"reading a pipe", [&](const Ends& ends, const std::atomic<bool>&) { (void)::read(ends.pipe, &byte, 1); }, false},
      {"at work", [](const Ends&, const std::atomic<bool>& done) { while (!done) {} }, false},
      {"asleep", [](const Ends&, const std::atomic<bool>& done) { while (!done) std::this_thread::sleep_for(5ms); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int sockets[2], pipe[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    ASSERT_EQ(::pipe(pipe), 0);
    std::atomic<bool> done{false};
    int onASocket = 0, looks = 0;
    std::thread watched([&] {
      const WatchedThread watch;
      std::thread looker([&] {
        std::this_thread::sleep_for(50ms);  // the watched thread is in its hold by then
        for (; looks < 20; ++looks, std::this_thread::sleep_for(2ms)) onASocket += WatchedThread::waitsOnASocket();
        done = true;
        ::shutdown(sockets[1], SHUT_RDWR);  // a read ends, a write fails
        (void)::write(pipe[1], "", 1);
      });
      c.hold({sockets[0], pipe[0]}, done);
      looker.join();
    });
    watched.join();
    EXPECT_EQ(onASocket, c.onASocket ? looks : 0);
    for (int fd : {sockets[0], sockets[1], pipe[0], pipe[1]}) ::close(fd);
  }
}

// SIGTERM and SIGINT come to another thread than the watched one while the watch lives, and to it
// again afterwards.
TEST(WatchedThread, ItsSignalsAreTakenByAnotherThread) {
  static std::atomic<long> takenOn;
  takenOn = 0;
  struct sigaction noted {}, before {};
  noted.sa_handler = [](int) { takenOn = ::syscall(SYS_gettid); };
  sigemptyset(&noted.sa_mask);
  ASSERT_EQ(::sigaction(SIGINT, &noted, &before), 0);
  const long self = ::syscall(SYS_gettid);
  {
    const WatchedThread watch;
    ::kill(::getpid(), SIGINT);
    for (int i = 0; i < 500 && !takenOn; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_NE(takenOn.load(), 0);
    EXPECT_NE(takenOn.load(), self);
  }
  takenOn = 0;
  ::kill(::getpid(), SIGINT);
  for (int i = 0; i < 500 && !takenOn; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(takenOn.load(), self);
  ::sigaction(SIGINT, &before, nullptr);
}

} // namespace
