// The main window: three radio groups, the button and the output area.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "engine/desk.h"
#include "engine/dice.h"
#include "engine/roll_cycle.h"

class QButtonGroup;
class QKeyEvent;
class QPushButton;
class QRadioButton;
class QResizeEvent;
class QTextEdit;

namespace quendrel {

class SessionLog;

// What a session of the window rolls with and where it keeps its encounters.
struct Session {
  // A source of the caller's own (a test's scripted dice), which must outlive the form.
  // Without one the form rolls SeededDice(seed), as quendrel-roll --seed does.
  DiceSource* dice = nullptr;
  // The seed; none means one from the clock, taken when the window is created.
  std::optional<std::uint64_t> seed;
  // Every encounter rolled is appended here as one JSON line, if given; it must outlive
  // the form.
  SessionLog* log = nullptr;
};

// A captioned frame of mutually exclusive items. Once an item is selected the user can
// move the selection but never clear it.
class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  TRadioGroup(const QString& caption, const QStringList& items, int selected, QWidget* parent);

  int ItemIndex() const;  // the selected item, -1 before one is
  void SetItemIndex(int index);
  int Count() const;
  QRadioButton* Item(int index) const;

 private:
  QButtonGroup* items_;
};

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // With no source of its own the form rolls with dice seeded from the clock; a test
  // hands it a scripted one, which must outlive the form.
  explicit TForm1(DiceSource* dice = nullptr, QWidget* parent = nullptr);
  explicit TForm1(const Session& session, QWidget* parent = nullptr);

  // The seed of the form's own dice, so the session can be rolled again; none when the
  // caller gave a source of its own.
  std::optional<std::uint64_t> Seed() const;

  TRadioGroup* RadioGroup1;  // Setting
  TRadioGroup* RadioGroup2;  // Street
  TRadioGroup* RadioGroup3;  // Light
  QPushButton* Button1;      // Roll Encounter
  QTextEdit* RichEdit1;      // the output area

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void FormResize();
  void Button1Click();
  QString LogEncounter(const Selections& selections, const RollOutcome& outcome);

  Session session_;
  std::optional<SeededDice> seededDice_;
  // Every draw of a click passes through here, for the session log's "draws".
  std::optional<RecordingDice> recorder_;
  std::optional<Desk> desk_;
  std::uint64_t rolled_ = 0;  // encounters rolled in this session
};

// The one main window, set by whoever creates it.
extern TForm1* Form1;

}  // namespace quendrel
