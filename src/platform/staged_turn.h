// The turn of the page commits into one folder that holds other files too: two runs exchanging
// their pages in one by one at the same moment would leave a mix of both sets, so they commit in
// turn. The turn is a lock on ".dotdrill-turn" in the folder, a file of the user's own that no
// one else may open, so no other user can hold it, and the system gives it up when its holder
// ends, however it ends.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace dotdrill::staging {

// How long a commit waits for the turn before it gives up: far longer than the commit of the
// largest page set takes.
inline constexpr std::chrono::milliseconds kTurnWait{20000};

// Why the turn could not be had: the system's reason (errno), or, where that would mislead,
// the whole reason in words.
struct TurnRefusal {
  int reason = 0;
  std::string text;
};

// The turn while it is held; given up when it goes. Moved, never copied.
class CommitTurn {
 public:
  CommitTurn() = default;
  CommitTurn(CommitTurn&& other) noexcept;
  CommitTurn& operator=(CommitTurn&& other) noexcept;
  CommitTurn(const CommitTurn&) = delete;
  CommitTurn& operator=(const CommitTurn&) = delete;
  ~CommitTurn();

  // Takes the turn of the folder open as `folder` (`path` names it in a refusal), waiting at
  // most `wait` while another commit holds it. A turn file that is not this user's own empty
  // file, or one held past the wait, is refused in words that say what holds it.
  static std::optional<TurnRefusal> Take(int folder, const std::string& path, std::chrono::milliseconds wait,
                                         CommitTurn& turn);

  bool held() const { return fd_ >= 0; }

  // Removes the turn file a killed commit left in the folder open as `folder`, where no commit
  // holds it now; anything else of that name stays.
  static void ClearLeft(int folder);

 private:
  void GiveUp();

  int folder_ = -1;  // borrowed: the caller's descriptor outlives the turn
  int fd_ = -1;
};

}  // namespace dotdrill::staging
