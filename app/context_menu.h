// The output area's context menu: Qt's own entries for the text, then what the form has
// no room for. One function builds our part, so that an entry is added in one place.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QMenu;
class QWidget;

namespace quendrel {

// A key of the window, as the menu tells it; the entry does what the key does.
struct KeyEntry {
  QString what;  // "The encounter before"
  QString key;   // "Alt+Left"
  std::function<void()> action;
};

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
  QWidget* window = nullptr;                            // where the spin box of a large die opens
  std::span<const KeyEntry> keys;
};

// Adds our entries below those already in `menu`.
void AddOutputEntries(QMenu& menu, const OutputMenuContext& context);

}  // namespace quendrel
