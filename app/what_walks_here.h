// "What walks here": for the place selected, each kind's share of its location table as a
// bar, read from the table itself (the rows of quendrel-roll --odds), with the kind of the
// encounter shown marked. A small dialog beside the window that follows its selection.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "engine/desk.h"
#include "engine/kind_registry.h"

class QLabel;
class QTableWidget;

namespace quendrel {

namespace house {
class TableSet;
}

class WhatWalksHere : public QDialog {
  Q_OBJECT

 public:
  // The encounter shown, as far as its mark needs it.
  struct Shown {
    Selections selections;     // what it was rolled for
    std::optional<Kind> kind;  // none for a house table's encounter
    std::optional<int> roll;   // the d100 that reached the kind, where known
    QString place;             // "Poor Quarter, Main Street, Day"
  };

  explicit WhatWalksHere(QWidget* parent);

  // The place selected and the encounter shown (none: none shown, or one that could not
  // be rolled); the rows follow the place's table.
  void Follow(const Selections& selected, const QString& place, const std::optional<Shown>& shown);
  // The house tables in use (null: none), whose placed tables the rows show; Follow
  // reads them anew.
  void SetTables(const house::TableSet* tables) { tables_ = tables; }
  // The output area's size of text, which this follows so that it reads at the same zoom.
  void SetPoints(int points);

  // Columns of the table: the kind, the rolls of the d100 that reach it, its share.
  enum Column { kKindColumn, kRollsColumn, kShareColumn };
  QTableWidget* Rows() const { return rows_; }
  QLabel* Mark() const { return mark_; }

 private:
  void FitToRows();

  QLabel* place_;
  QTableWidget* rows_;
  QLabel* mark_;
  const house::TableSet* tables_ = nullptr;
};

}  // namespace quendrel
