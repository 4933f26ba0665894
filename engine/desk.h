// The desk every generator works at: the roll state they share, the selections of the
// click, the dice and the lines of the output area. This is the one header a
// generator needs.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dice.h"
#include "engine/lines.h"
#include "engine/table.h"

namespace quendrel {

// Item indexes of the three radio groups, as the click saw them.
struct Selections {
  int Setting = 1;  // 0 Town, 1 Poor Quarter, 2 Merchant Quarter, 3 Wealthy Quarter
  int Street = 0;   // 0 Main Street, 1 Lesser Street
  int Light = 0;    // 0 Day, 1 Evening, 2 Night
};

// Sees every table read on a desk: the reach test walks the rows of every table a
// click can lead to. `table` tells tables apart; `upTos` are the rows' top faces.
class TableWatcher {
 public:
  virtual ~TableWatcher() = default;
  virtual void Read(const void* table, std::string_view name, int die,
                    const std::vector<int>& upTos, int face) = 0;
};

class Desk;

// The table a row leads on to, or none; and the register the kind keeps its face in,
// where it keeps one. A row names its follow-on table as it names any value:
// `{"insults the characters to start a quarrel ", kQuarrel}`. It holds the table by its
// address and reads it only when rolled, so a table may stand below the rows that lead
// on to it, declared above them: a file then reads in the order of its dice.
template <typename Value>
class FollowOn {
 public:
  constexpr FollowOn() = default;
  template <std::size_t N>
  constexpr FollowOn(const Table<Value, N>& table,  // NOLINT: a row names its table
                     std::int32_t Desk::*keep = nullptr)
      : table_(&table), keep_(keep) {}
  template <std::size_t N>
  FollowOn(const Table<Value, N>&& table, std::int32_t Desk::*keep = nullptr) = delete;

  constexpr explicit operator bool() const { return table_ != nullptr; }

  TableView<Value> View() const { return table_->view(*table_); }
  std::int32_t Desk::*Keep() const { return keep_; }

 private:
  // The table's head: its size is known where the row names it, and the head keeps it in
  // its view function.
  const TableHead<Value>* table_ = nullptr;
  std::int32_t Desk::*keep_ = nullptr;
};

// A table read: the face the die showed and the row it chose.
template <typename Value>
struct Rolled {
  int face;
  const Value& value;
};

class Desk {
 public:
  explicit Desk(DiceSource& dice) : dice_(&dice) {}
  // A desk borrows its dice, and the Scratch texts leased from it point into it and
  // give themselves back to it: a copy would share the dice and miscount the leases, a
  // moved-from desk would take back leases the new one holds.
  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;
  Desk(Desk&&) = delete;
  Desk& operator=(Desk&&) = delete;

  // The roll state, shared by all generators by design, zeroed at start and kept
  // between clicks. Names as the generators know them.
  std::int32_t EncounterRoll = 0;
  std::int32_t Roll1 = 0, Roll2 = 0, Roll3 = 0, Roll4 = 0, Roll5 = 0, Roll6 = 0;
  std::string EncounterText;
  bool PluralFlag = false;

  // The selections of the click in progress; three generators read them again.
  Selections selections;

  // The output area: one string per line.
  Lines lines;

  // dN: 1..n. `what` names the count or table for the draw trace.
  int d(int n, std::string_view what = {}) { return dice_->Draw(n, what) + 1; }

  // Draws the table's die and gives its row's value.
  template <typename Value>
  const Value& Roll(TableView<Value> table) {
    return RollFace(table).value;
  }
  template <typename Value, std::size_t N>
  const Value& Roll(const Table<Value, N>& table) {
    return Roll(table.View());
  }
  template <typename Value, std::size_t N>
  void Roll(const Table<Value, N>&& table) = delete;  // its rows would not outlive the call

  // The same, keeping the face in the register the kind keeps it in.
  template <typename Value>
  const Value& Roll(TableView<Value> table, std::int32_t& keep) {
    const Rolled<Value> rolled = RollFace(table);
    keep = rolled.face;
    return rolled.value;
  }
  template <typename Value, std::size_t N>
  const Value& Roll(const Table<Value, N>& table, std::int32_t& keep) {
    return Roll(table.View(), keep);
  }
  template <typename Value, std::size_t N>
  void Roll(const Table<Value, N>&& table, std::int32_t& keep) = delete;

  // Rolls a row's follow-on table, keeping the face where the follow-on says; the
  // follow-on must be there.
  template <typename Value>
  const Value& Roll(const FollowOn<Value>& next) {
    if (!next) NoFollowOn();
    if (next.Keep() == nullptr) return Roll(next.View());
    return Roll(next.View(), this->*next.Keep());
  }

  // The same, giving the face too, for a caller that reads it again.
  template <typename Value>
  Rolled<Value> RollFace(TableView<Value> table) {
    const int face = d(table.die, table.name);
    return {face, Pick(table, face)};
  }
  template <typename Value, std::size_t N>
  Rolled<Value> RollFace(const Table<Value, N>& table) {
    return RollFace(table.View());
  }
  template <typename Value, std::size_t N>
  void RollFace(const Table<Value, N>&& table) = delete;

  // Reads a face drawn earlier on the table.
  template <typename Value>
  const Value& Pick(TableView<Value> table, int face) {
    if (watcher_ != nullptr) Watch(table, face);
    return table.Pick(face);
  }
  template <typename Value, std::size_t N>
  const Value& Pick(const Table<Value, N>& table, int face) {
    return Pick(table.View(), face);
  }
  template <typename Value, std::size_t N>
  void Pick(const Table<Value, N>&& table, int face) = delete;

  // Rolls the dice one by one, in draw order, and gives their sum, taken its times
  // over, plus the bonus.
  int Roll(const Dice& dice) {
    int sum = 0;
    for (int i = 0; i < dice.count; ++i) sum += d(dice.sides, dice.name);
    return sum * dice.times + dice.bonus;
  }

  // The heading line: the current EncounterRoll followed directly by the literal.
  void Heading(std::string_view literal) { Append(NewLine(), EncounterRoll, literal); }

  // Appends one line to the output area; an empty text gives an empty line.
  void Line(std::string_view text) { NewLine().append(text); }

  // The usual end of an encounter after its heading: an empty line, then EncounterText
  // as the description paragraph.
  void Paragraph() {
    Line("");
    Line(EncounterText);
  }

  // A new, empty last line, for a line built in place.
  std::string& NewLine() { return lines.New(); }

  void set_watcher(TableWatcher* watcher) { watcher_ = watcher; }
  // For a roll session, which chooses each roll's dice: its own, or a kind's in front of
  // them.
  void set_dice(DiceSource& dice) { dice_ = &dice; }

 private:
  // Only the reach test watches: kept out of the generators' code.
  template <typename Value>
  [[gnu::cold, gnu::noinline]] void Watch(TableView<Value> table, int face) {
    std::vector<int> upTos;
    upTos.reserve(table.rows.size());
    for (const Row<Value>& row : table.rows) upTos.push_back(row.upTo);
    watcher_->Read(table.rows.data(), table.name, table.die, upTos, face);
  }

  friend class Scratch;

  DiceSource* dice_;
  TableWatcher* watcher_ = nullptr;
  std::deque<std::string> scratch_;  // Scratch texts; a deque keeps leased ones in place
  std::size_t scratchInUse_ = 0;
};

// A text of the desk's own, for a part that must be built apart before it joins the
// paragraph (a part that starts itself anew, or one told before the words it follows).
// It comes empty; its storage goes back to the desk with it and serves the next one,
// so building apart allocates only until the texts have grown. Leases nest.
class Scratch {
 public:
  explicit Scratch(Desk& desk) : desk_(desk) {
    if (desk_.scratchInUse_ == desk_.scratch_.size()) desk_.scratch_.emplace_back();
    text_ = &desk_.scratch_[desk_.scratchInUse_++];
    text_->clear();
  }
  ~Scratch() { --desk_.scratchInUse_; }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::string& text() { return *text_; }
  explicit operator std::string&() { return *text_; }
  explicit operator std::string_view() const { return *text_; }

 private:
  Desk& desk_;
  std::string* text_;
};

// The roll state as one value: what a caller keeps of a desk to put it back whole, and
// what a test reads off it after a call.
struct RollState {
  std::int32_t EncounterRoll = 0;
  std::int32_t Roll1 = 0, Roll2 = 0, Roll3 = 0, Roll4 = 0, Roll5 = 0, Roll6 = 0;
  std::string EncounterText;
  bool PluralFlag = false;

  static RollState Of(const Desk& desk) {
    RollState state;
    state.CopyFrom(desk);
    return state;
  }
  // Into this value's own storage, so a caller that keeps one value allocates nothing
  // once its text has grown.
  void CopyFrom(const Desk& desk) {
    EncounterRoll = desk.EncounterRoll;
    Roll1 = desk.Roll1, Roll2 = desk.Roll2, Roll3 = desk.Roll3;
    Roll4 = desk.Roll4, Roll5 = desk.Roll5, Roll6 = desk.Roll6;
    EncounterText = desk.EncounterText;
    PluralFlag = desk.PluralFlag;
  }
  void RestoreTo(Desk& desk) const {
    desk.EncounterRoll = EncounterRoll;
    desk.Roll1 = Roll1, desk.Roll2 = Roll2, desk.Roll3 = Roll3;
    desk.Roll4 = Roll4, desk.Roll5 = Roll5, desk.Roll6 = Roll6;
    desk.EncounterText = EncounterText;
    desk.PluralFlag = PluralFlag;
  }

  friend bool operator==(const RollState&, const RollState&) = default;
};

// Appends to `text` what `tell` writes, for a teller that empties the text it is given:
// it tells into a Scratch, which then joins `text`.
inline void AppendTold(Desk& desk, std::string& text, void (*tell)(Desk&, std::string&)) {
  Scratch told(desk);
  tell(desk, told.text());
  text.append(told.text());
}

}  // namespace quendrel
