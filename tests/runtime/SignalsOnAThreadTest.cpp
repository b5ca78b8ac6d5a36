#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/SignalsOnAThread.h"

namespace {

using namespace std::chrono_literals;

// What the listener heard, and on which thread.
struct Heard {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> signals;
  std::vector<std::thread::id> threads;

  void add(int signal) {
    const std::lock_guard<std::mutex> lock(mutex);
    signals.push_back(signal);
    threads.push_back(std::this_thread::get_id());
    changed.notify_all();
  }
  bool waitFor(size_t count) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, 5s, [&] { return signals.size() >= count; });
  }
};

void exitWith42(int) { _exit(42); }

// Each signal reaches `heard` on the listener's thread, not the one it was raised on, and a handler
// that waits there holds nothing up; afterwards the handler before is back.
TEST(SignalsOnAThreadDeathTest, EachSignalIsHeardOnTheListenersThreadAndTheHandlerBeforeComesBack) {
  EXPECT_EXIT(
      {
        std::signal(SIGTERM, exitWith42);
        Heard heard;
        {
          const runtime::SignalsOnAThread listening([&heard](int signal) { heard.add(signal); });
          std::raise(SIGTERM);
          std::raise(SIGINT);
          std::raise(SIGTERM);
          if (!heard.waitFor(3)) _exit(1);
          if (heard.signals != std::vector<int>{SIGTERM, SIGINT, SIGTERM}) _exit(2);
          for (const std::thread::id thread : heard.threads)
            if (thread == std::this_thread::get_id()) _exit(3);
        }
        std::raise(SIGTERM);
        _exit(4);
      },
      testing::ExitedWithCode(42), "");
}

// A signal the launcher ignored is never heard and stays ignored after.
TEST(SignalsOnAThreadDeathTest, AnIgnoredSignalStaysIgnored) {
  EXPECT_EXIT(
      {
        std::signal(SIGINT, SIG_IGN);
        Heard heard;
        {
          const runtime::SignalsOnAThread listening([&heard](int signal) { heard.add(signal); });
          std::raise(SIGINT);
          std::raise(SIGTERM);
          if (!heard.waitFor(1)) _exit(1);
          std::this_thread::sleep_for(50ms);
          if (heard.signals != std::vector<int>{SIGTERM}) _exit(2);
        }
        struct sigaction now {};
        sigaction(SIGINT, nullptr, &now);
        _exit(now.sa_handler == SIG_IGN ? 0 : 3);
      },
      testing::ExitedWithCode(0), "");
}

} // namespace
