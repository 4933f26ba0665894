// The main window: three radio groups, the button and the output area.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/context_menu.h"
#include "app/history.h"
#include "app/radio_group.h"
#include "app/session.h"
#include "app/what_walks_here.h"
#include "engine/dice.h"
#include "session/session.h"

class QAction;
class QCloseEvent;
class QKeyEvent;
class QMenu;
class QPushButton;
class QResizeEvent;
class QTextEdit;
class QTimer;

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

  // Says `what` at the foot of the output area, apart from the game master's text, until
  // the encounter shown is left.
  void Tell(const QString& what);

  // The evening as the window keeps it.
  const History& history() const { return history_; }

  // Offers "Go on with the last evening" and "New evening" in the output area's menu;
  // they ask whoever started the window through the signals below.
  void OfferEvenings();

  // Writes the notes typed under the encounter shown, where they wait for a pause in
  // typing: for an ending that leaves no time for one.
  void WritePendingNotes();

  // Where the printed links start (see app/sheet.h); checked by the caller with
  // PageAddressProblem.
  void SetPageAddress(const QString& address) { pageAddress_ = address; }
  const QString& PageAddress() const { return pageAddress_; }

  // House tables from the next roll on (null: none), `name` the file as the game master
  // knows it; said at the foot of the output area.
  void UseTables(std::shared_ptr<const house::TableSet> tables, const QString& name);
  const std::shared_ptr<const house::TableSet>& TablesInUse() const { return tables_; }
  const QString& TablesName() const { return tablesName_; }
  // Reads a house file and uses its tables. Gives its problems, a line each as
  // "line:column: message" under a sentence that names it, or why it cannot be read; a
  // file with problems is not loaded, and the tables in use stay in use.
  QString OpenTables(const QString& path);

  // "Print…", "Save as PDF…" and "Prepare a sheet…" of the output area's menu; "Open
  // house tables…" and "Close the house tables".
  QAction* PrintAction() const { return print_; }
  QAction* SavePdfAction() const { return savePdf_; }
  QAction* PrepareSheetAction() const { return prepareSheet_; }
  QAction* OpenTablesAction() const { return openTables_; }
  QAction* CloseTablesAction() const { return closeTables_; }

  // The output area's context menu as it opens at `at` (in the viewport), for tests.
  QMenu* OutputMenu(const QPoint& at);

  // How long typing pauses before the notes typed are written: at most a second, so
  // that a window killed outright loses no more than that.
  static constexpr int kNotesPauseMs = 400;

 signals:
  void LastEveningAsked();
  void NewEveningAsked();

 public:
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
  // The controls, and the button and output area after them.
  void FormCreate();
  void CreateOutputArea();
  void FormResize();
  void Button1Click();
  // The window's commands, one action each: its key, its entry in the output area's menu
  // and its line in the menu of keys all come from that action.
  void CreateActions();
  void CreatePaperActions();
  // The encounter shown, with its notes, as a sheet of one; printed or saved.
  void PrintShown(bool pdf);
  // "Prepare a sheet…": rolled on the evening's session, each kept as a click's.
  void PrepareSheet();
  // "Open house tables…": a file asked for, then OpenTables; its problems in a box.
  void AskTables();
  QAction* AddCommand(const QString& what, const QList<QKeySequence>& keys,
                      const std::function<void()>& run);
  void PlaceOnScreen();
  // The notes of the encounter shown, as the game master left it, to the history and
  // the log; what was told above it goes.
  void KeepShown();
  // The notes typed so far, to the log once typing pauses.
  void NotesPaused();
  // RichEdit1's text without what was told above it.
  QString ShownText() const;
  // Shows the history's current encounter.
  void ShowCurrent();
  // Where the encounter shown stands: "No. 7 of 20: Poor Quarter, Main Street, Day",
  // and the one it was reshaped from; empty before the first.
  QString Where() const;
  // The foot of the output area: what was said, then where the encounter stands.
  void ShowFooter();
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

  History history_;
  QString told_;          // told above the encounter shown, until it is left
  QString said_;          // said at the foot of the output area, until the encounter is left
  QList<QAction*> keys_;  // the commands with a key, in the order the menu of keys lists them
  QAction* lastEvening_ = nullptr;  // "Go on with the last evening"
  QAction* newEvening_ = nullptr;   // "New evening"
  QTimer* notesPause_ = nullptr;    // runs while notes are typed; at its end they are written
  // While the log's disk is full, tries again now and then what waits to be written.
  QTimer* retryLog_ = nullptr;
  void RetryLog();
  int wheelTurn_ = 0;                       // Ctrl+wheel turned but not yet a zoom step
  WhatWalksHere* whatWalksHere_ = nullptr;  // made when first asked for
  QString pageAddress_;
  std::shared_ptr<const house::TableSet> tables_;
  QString tablesName_;
  QAction* print_ = nullptr;
  QAction* savePdf_ = nullptr;
  QAction* prepareSheet_ = nullptr;
  QAction* openTables_ = nullptr;
  QAction* closeTables_ = nullptr;
};

}  // namespace quendrel
