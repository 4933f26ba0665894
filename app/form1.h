// The main window: three radio groups, the button and the output area.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <optional>

#include "app/radio_group.h"
#include "app/session.h"
#include "engine/dice.h"
#include "session/session.h"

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
  explicit TForm1(const WindowSession& session, QWidget* parent = nullptr);

  // The seed of the form's own dice, so the session can be rolled again; when the caller
  // gave a source of its own, the seed it said that source stands for, if any.
  std::optional<std::uint64_t> Seed() const;

  TRadioGroup* RadioGroup1;  // Setting
  TRadioGroup* RadioGroup2;  // Street
  TRadioGroup* RadioGroup3;  // Light
  QPushButton* Button1;      // Roll Encounter
  QTextEdit* RichEdit1;      // the output area

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormResize();
  void Button1Click();
  QString LogEncounter(const Encounter& encounter);
  void PlaceOnScreen();
  // The evening's encounters, for browsing back: each as last shown, notes and all.
  void KeepShown();
  void Show(std::size_t index);
  void Browse(std::size_t index);
  // Steps larger (positive) or smaller; 0 is back to the designed size.
  void Zoom(int steps);

  WindowSession session_;
  // Rolls the encounters and counts them, failed rolls too; made by FormCreate.
  std::optional<Session> rolls_;
  std::deque<QString> kept_;     // the session's latest encounters, the oldest first
  std::uint64_t firstKept_ = 1;  // the place in the session of kept_.front()
  std::size_t shown_ = 0;        // the one in RichEdit1, an index into kept_
  int wheelTurn_ = 0;            // Ctrl+wheel turned but not yet a zoom step
};

}  // namespace quendrel
