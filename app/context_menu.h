// The output area's context menu: Qt's own entries for the text, then what the form has
// no room for. One function builds our part, so that an entry is added in one place.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "session/session.h"

class QAction;
class QMenu;
class QWidget;

namespace quendrel {

// A draw of the encounter shown, which the menu names "townsfolk activity: d20 = 12".
struct DrawEntry {
  QString what;  // what the die was read for
  int sides = 0;
  int face = 0;
};

// The menu's name of a draw.
QString DrawLabel(const DrawEntry& draw);

// Dice of at most this many faces are chosen from a submenu of their faces; larger ones
// (the d100) from a spin box.
inline constexpr int kFacesInAMenu = 20;

// What the menu offers, as the form has it when the menu opens.
struct OutputMenuContext {
  QString text;      // the encounter shown, notes and all; empty when none is shown
  QString markdown;  // the same as Markdown
  std::optional<std::uint64_t> seed;    // the session's, if its dice have one
  std::function<void()> whatWalksHere;  // opens "What walks here"
  // The draws of the encounter shown, in draw order; none where it cannot be shaped (none
  // shown, a roll that failed, a log line without its draws).
  std::vector<DrawEntry> draws;
  std::function<void(std::size_t k)> again;             // draw k (from 1) rolled again
  std::function<void(std::size_t k, int face)> choose;  // draw k set to a face
  // What each face of draw k gives the encounter (History::Faces), for Choose to show;
  // where it is not given, or throws, the faces are offered by number alone.
  std::function<std::vector<FaceOutcome>(std::size_t k)> faces;
  QWidget* window = nullptr;  // where the spin box of a large die opens
  // The window's commands with a key, each listed with its key; the entry does what the
  // key does.
  std::span<QAction* const> keys;
  // The evenings' commands, where the window offers them.
  std::vector<QAction*> evenings;
  // Paper: "Print…", "Save as PDF…" and "Prepare a sheet…".
  std::vector<QAction*> paper;
  // "House tables": open a file, close the tables in use.
  std::vector<QAction*> houseTables;
};

// An entry of Choose for faces that read alike: "12: Three cutpurses work the crowd…",
// "4, 7, 9: nothing changes"; its changed lines joined and cut to kFaceLabelChars.
inline constexpr int kFaceLabelChars = 60;
QString FaceLabel(const FaceOutcome& outcome);

// Adds our entries below those already in `menu`.
void AddOutputEntries(QMenu& menu, const OutputMenuContext& context);

}  // namespace quendrel
