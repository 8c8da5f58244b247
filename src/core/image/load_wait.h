// How image loading waits for the imaging kit, which works apart from the
// window. The window's wait keeps the window painting and turns Esc or a
// request to close it into a request to stop; core tests script the answers.
#pragma once
#include <chrono>
#include <functional>

namespace zm {

class LoadWait {
 public:
  enum class Result { Done, Stopped, TimedOut };
  virtual ~LoadWait() = default;
  // Done as soon as `done()` is true; Stopped when the user asks to stop;
  // TimedOut once `limit` has passed. Asks `done()` first, so a step that
  // has already finished is never stopped.
  virtual Result Wait(const std::function<bool()>& done, std::chrono::milliseconds limit) = 0;
};

}  // namespace zm
