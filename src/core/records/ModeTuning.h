#pragma once
// The game mode one tuning table follows, with the table's multiplier record for each mode.
// The mode starts as Normal and goes back to it, with the records as built in, when the
// statics reset; a mode the table has no record for reads the Normal one.
#include <map>

#include "core/records/SharedTypes.h"
#include "engine/core/Statics.h"

namespace graft {

template <class Record>
class ModeTuning {
 public:
  using Records = std::map<GameMode, Record>;

  // `builtIn` makes the table's records, again after every reset.
  explicit ModeTuning(Records (*builtIn)()) : builtIn_(builtIn) {}

  GameMode mode() { return state_->mode; }
  // With `onlyKnown`, a mode without a record leaves the mode as it was.
  void SetMode(GameMode mode, bool onlyKnown = false) {
    if (!onlyKnown || records().contains(mode)) state_->mode = mode;
  }
  Records& records() {
    State& s = *state_;
    if (!s.made) {
      s.records = builtIn_();
      s.made = true;
    }
    return s.records;
  }
  const Record& Current() {
    const Records& all = records();
    auto it = all.find(state_->mode);
    if (it == all.end()) it = all.find(GameMode::Normal);
    static const Record kPlain{};
    return it != all.end() ? it->second : kPlain;
  }

 private:
  struct State {
    GameMode mode = GameMode::Normal;
    bool made = false;
    Records records;
  };
  Records (*builtIn_)();
  engine::StaticState<State> state_;
};

}  // namespace graft
