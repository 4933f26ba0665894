/*
 * Replays an encounter's draws with one face changed. From groups the recorded faces by name and
 * Start zeroes the counters; Draw then answers by position up to k, and by name and occurrence
 * after it. Each roll needs its own Start.
 */
#include "session/shaper.h"

#include "session/messages.h"
#include "session/session.h"

namespace quendrel {

void Shaper::From(std::span<const DrawRecord> draws) {
  // Copied first: `draws` may be this shaper's own.
  if (draws.data() != from_.data()) from_.assign(draws.begin(), draws.end());
  nameCount_ = 0;
  lastFound_ = 0;
  for (const DrawRecord& draw : from_) {
    Name* name = Find(draw.what);
    if (name == nullptr) {
      if (nameCount_ == names_.size()) names_.emplace_back();
      name = &names_[nameCount_++];
      name->what = draw.what;
      name->faces.clear();
    }
    name->faces.push_back(draw.face);
  }
}

void Shaper::Start(std::size_t k, int face) {
  k_ = k;
  face_ = face;
  next_ = 0;
  for (std::size_t i = 0; i < nameCount_; ++i) names_[i].passed = 0;
}

Shaper::Name* Shaper::Find(std::string_view what) {
  if (lastFound_ < nameCount_ && names_[lastFound_].what == what) return &names_[lastFound_];
  for (std::size_t i = 0; i < nameCount_; ++i) {
    if (names_[i].what == what) {
      lastFound_ = i;
      return &names_[i];
    }
  }
  return nullptr;
}

int Shaper::Draw(int n, std::string_view what) {
  const std::size_t i = next_++;
  Name* name = Find(what);
  // Counted before the position check, so draws up to k use up their occurrences too: after two of
  // a name, the next takes faces[2].
  const std::size_t occurrence = name != nullptr ? name->passed++ : 0;
  if (i <= k_) {
    // The encounter as it was up to draw k, on the same dice.
    const DrawRecord& kept = from_[i];
    const int face = i < k_ ? kept.face : face_;
    if (kept.sides != n || face < 1 || face > n) {
      throw ShapeError(ShapeError::Fault::kNotItsDice, NotItsDiceMessage(i + 1, kept, n));
    }
    return face - 1;
  }
  if (name != nullptr && occurrence < name->faces.size()) {
    const int face = name->faces[occurrence];
    // A kept 5 returns 4, since answers count from 0; on a four-sided die it falls through to the
    // fresh stream.
    if (face >= 1 && face <= n) return face - 1;
  }
  return fresh_.Draw(n, what);
}

}  // namespace quendrel
