// The output area's context menu: Qt's own entries for the text, then what the form has
// no room for. One function builds our part, so that an entry is added in one place.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class QMenu;

namespace quendrel {

// A key of the window, as the menu tells it; the entry does what the key does.
struct KeyEntry {
  QString what;  // "The encounter before"
  QString key;   // "Alt+Left"
  std::function<void()> action;
};

// What the menu offers, as the form has it when the menu opens.
struct OutputMenuContext {
  QString text;      // the encounter shown, notes and all; empty when none is shown
  QString markdown;  // the same as Markdown
  std::optional<std::uint64_t> seed;  // the session's, if its dice have one
  std::span<const KeyEntry> keys;
};

// Adds our entries below those already in `menu`.
void AddOutputEntries(QMenu& menu, const OutputMenuContext& context);

}  // namespace quendrel
