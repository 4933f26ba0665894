// The main window: three radio groups, the button and the output area.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/context_menu.h"
#include "app/radio_group.h"
#include "app/session.h"
#include "app/what_walks_here.h"
#include "engine/dice.h"
#include "evening/words.h"
#include "session/session.h"

class QCloseEvent;
class QKeyEvent;
class QMenu;
class QPushButton;
class QResizeEvent;
class QTextEdit;

namespace quendrel {

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // With no source of its own the form rolls with dice seeded from the clock; a test
  // hands it a scripted one, which must outlive the form.
  explicit TForm1(DiceSource* dice = nullptr, QWidget* parent = nullptr);
  explicit TForm1(const WindowSession& session, QWidget* parent = nullptr);

  // The seed of the form's own dice, so the session can be rolled again; when the caller
  // gave a source of its own, the seed it said that source stands for, if any.
  std::optional<std::uint64_t> Seed() const;

  // Reopens the evening a log holds, before anything is rolled: its encounters (the last
  // 1000) in the history with their notes, the last one shown with the selections it was
  // rolled for, and the session of its last seeded encounter rolled again so that the
  // next click goes on with it. `from` names the log to the game master. Gives what was
  // told above the encounter shown, a sentence each, for standard error too.
  std::vector<std::string> Resume(const Evening& evening, const QString& from);

  TRadioGroup* RadioGroup1;  // Setting
  TRadioGroup* RadioGroup2;  // Street
  TRadioGroup* RadioGroup3;  // Light
  QPushButton* Button1;      // Roll Encounter
  QTextEdit* RichEdit1;      // the output area

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What an encounter was rolled as: what shaping it takes, and its kind for the mark of
  // what walks here.
  struct Rolled {
    struct Draw {
      int sides = 0;
      int face = 0;
      std::string what;  // what the die was read for
    };
    Selections selections;
    std::optional<Kind> kind;   // none where a log line names no kind this program knows
    std::optional<int> roll;    // the d100 that reached the kind
    std::optional<Kind> asked;  // the kind the d100 was rolled again for (quendrel-roll --kind)
    std::vector<Draw> draws;    // empty where a log line lacks them, or what they were read for
    std::optional<std::uint64_t> seed;  // of its session; none for a dice script
    std::uint64_t n = 0;                // its place in its session, as its line says it
  };
  static Rolled RolledAs(const Encounter& encounter, std::optional<std::uint64_t> seed);
  static Rolled RolledAs(const EveningEntry& logged);
  // An encounter of the evening as the history keeps it.
  struct Kept {
    QString text;    // as last shown, notes and all
    QString logged;  // what the log holds for it: its lines, or its notes last written
    std::vector<std::string> lines;     // as rolled, for telling its notes apart
    std::optional<EncounterName> name;  // how a notes line names it; none: not in the log
    std::optional<Rolled> rolled;       // none for a roll that failed
    std::uint64_t id = 0;               // the same for as long as it is kept
  };

  void FormCreate();
  void FormResize();
  void Button1Click();
  QString LogEncounter(const Session& session, const Encounter& encounter);
  void PlaceOnScreen();
  // The evening's encounters, for browsing back: each as last shown, notes and all; the
  // notes of the one left go to the log.
  void KeepShown();
  // Keeps an encounter after the newest, or after the one at `after`; gives its index.
  std::size_t Keep(const QString& text, std::vector<std::string> lines,
                   std::optional<Rolled> rolled, std::optional<std::size_t> after = std::nullopt);
  void WriteNotes(std::size_t index);
  // RichEdit1's text without what was told above it at resume.
  QString ShownText() const;
  // The output area's context menu, Qt's entries and ours, for a point of its viewport.
  QMenu* OutputMenu(const QPoint& at);
  void Reseed(std::uint64_t seed);
  void Show(std::size_t index);
  void Browse(std::size_t index);
  // Steps larger (positive) or smaller; 0 is back to the designed size.
  void Zoom(int steps);
  Selections Selected() const;
  // A place as the radio groups name it: "Poor Quarter, Main Street, Day".
  QString PlaceOf(const Selections& selections) const;
  // Opens "What walks here" (or brings it to the front), and keeps it following.
  void ShowWhatWalksHere();
  void FollowWhatWalksHere();
  // Draw k (from 1) of the kept encounter `id`, the one shown, rolled again or set to
  // `face`: the encounter it gives is shown, kept after it and logged.
  void Reshape(std::uint64_t id, std::size_t k, std::optional<int> face);
  // The session that shapes an encounter of the session with this seed: the window's
  // own, or one for an earlier session of a resumed log, so that its line names that one.
  Session& ShaperFor(std::optional<std::uint64_t> seed);
  // Says `what` above the encounter shown, until it is left.
  void Tell(const QString& what);

  WindowSession session_;
  // Rolls the encounters and counts them, failed rolls too; made by FormCreate, made
  // again by a resume that goes on with another seed.
  std::optional<Session> rolls_;
  std::deque<Kept> kept_;  // the evening's latest encounters, the oldest first
  // How the log names the encounter being rolled, once the log took it.
  std::optional<EncounterName> logging_;
  // How many reshaped encounters the log holds of each encounter (its seed and place), so
  // that the notes of the next one name it by its count.
  std::map<std::pair<std::optional<std::uint64_t>, std::uint64_t>, std::uint64_t> reshapings_;
  QString told_;                            // told above the encounter shown at resume, until left
  std::vector<KeyEntry> keys_;              // the window's keys, for its menu
  std::uint64_t firstKept_ = 1;             // the place in the evening of kept_.front()
  std::size_t shown_ = 0;                   // the one in RichEdit1, an index into kept_
  int wheelTurn_ = 0;                       // Ctrl+wheel turned but not yet a zoom step
  WhatWalksHere* whatWalksHere_ = nullptr;  // made when first asked for
  std::map<std::optional<std::uint64_t>, Session> shapers_;  // by seed, made when needed
  std::uint64_t nextId_ = 1;
};

}  // namespace quendrel
