// The dice of a reshaped encounter. Given the draws of an encounter E and a draw k with
// its new face, it answers a roll so: the draws before k as E drew them, draw k with the
// new face, and every later draw with E's face for the same name and the same
// occurrence of that name (the second "band size" takes E's second), where E had one
// and it fits the die; any other draw with a face from the stream it is given.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine/dice.h"

namespace quendrel {

class Shaper final : public DiceSource {
 public:
  // `fresh` gives the faces E cannot: the session's shaping stream.
  explicit Shaper(DiceSource& fresh) : fresh_(fresh) {}

  // Takes the encounter to reshape by its draws, copied: they may live where the
  // reshaped roll writes.
  void From(std::span<const DrawRecord> draws);
  std::span<const DrawRecord> Draws() const { return from_; }

  // Starts a roll whose draw k (from 0) shows `face`.
  void Start(std::size_t k, int face);

  // Throws ShapeError (kNotItsDice) where the dice drawn are not E's: a die before k, or
  // draw k itself, of other sides than E had there.
  int Draw(int n, std::string_view what) override;

  // How many draws the roll since Start has made.
  std::size_t Drawn() const { return next_; }

 private:
  // A name of E's draws, with its faces in draw order and how many of them this roll has
  // passed. The storage stays from one encounter to the next.
  struct Name {
    std::string_view what;
    std::vector<int> faces;
    std::size_t passed = 0;
  };

  // E's entry for a name, or null.
  Name* Find(std::string_view what);

  DiceSource& fresh_;
  std::vector<DrawRecord> from_;
  std::vector<Name> names_;
  std::size_t nameCount_ = 0;  // the names of E, at the front of names_
  std::size_t lastFound_ = 0;  // draws in a row mostly share a name
  std::size_t k_ = 0;
  int face_ = 0;
  std::size_t next_ = 0;
};

}  // namespace quendrel
