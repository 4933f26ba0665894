// The main window: three radio groups, the button and the output area.
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "app/radio_group.h"
#include "app/session.h"
#include "engine/desk.h"
#include "engine/dice.h"
#include "engine/roll_cycle.h"

class QKeyEvent;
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

}  // namespace quendrel
