#pragma once
// Quitting (the menu, its key, the window's close button) first lets the page write what it has
// not saved yet: the shell asks it and waits for its answer, at most kQuitFlushBound.
#include <chrono>
#include <utility>

namespace vantrel {

inline constexpr std::chrono::milliseconds kQuitFlushBound{1500};

class QuitSequence {
 public:
  enum class Step {
    AskPage,  // ask the page to flush, and start the bound
    Wait,     // already asked: the answer or the bound ends it
  };
  Step request() { return std::exchange(asked_, true) ? Step::Wait : Step::AskPage; }

  // The page answered or the bound passed; true only the first time, which is when to quit.
  bool settle() { return asked_ && !std::exchange(settled_, true); }

 private:
  bool asked_ = false;
  bool settled_ = false;
};

}  // namespace vantrel
