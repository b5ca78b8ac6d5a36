#pragma once
// The process's locale as it is when copied, for a thread to take as its own. The box's text is
// made on a thread while its video starts, and SDL's X11 video start sets the process's locale
// from the environment and back while it opens the input method: a thread on its own copy reads
// numbers, characters and the locale's name as they were, whatever the process's says meanwhile.
#include <locale.h>

namespace kiln::system::errorbox {

class LocaleCopy {
public:
  LocaleCopy();
  ~LocaleCopy();
  LocaleCopy(const LocaleCopy&) = delete;
  LocaleCopy& operator=(const LocaleCopy&) = delete;

  // The calling thread on the copy while it lives; on the process's where no copy could be made.
  class Use {
  public:
    explicit Use(const LocaleCopy& copy);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

  private:
    locale_t before_;
  };

private:
  locale_t copy_;
};

} // namespace kiln::system::errorbox
