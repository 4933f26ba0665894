// "What walks here" from the output area's menu: its rows against the location tables,
// the mark of the encounter shown, and how it follows the window.
#include "app/what_walks_here.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>

#include "app/form1.h"
#include "engine/location_tables.h"
#include "record/names.h"
#include "tests/window/window_input.h"

namespace quendrel::testing {
namespace {

WhatWalksHere* OpenWhatWalksHere(TForm1& form) {
  QMenu* menu = OpenOutputMenu(form);
  if (menu == nullptr) return nullptr;
  QAction* entry = Entry(menu, QStringLiteral("What walks here…"));
  if (entry == nullptr) return nullptr;
  entry->trigger();
  menu->close();
  return form.findChild<WhatWalksHere*>();
}

QString Cell(const WhatWalksHere& dialog, int row, int column) {
  const QTableWidgetItem* item = dialog.Rows()->item(row, column);
  return item != nullptr ? item->text() : QString();
}

// The rows that carry the mark of the encounter shown.
QList<int> MarkedRows(const WhatWalksHere& dialog) {
  QList<int> marked;
  for (int row = 0; row < dialog.Rows()->rowCount(); ++row) {
    const QTableWidgetItem* item = dialog.Rows()->item(row, WhatWalksHere::kKindColumn);
    if (item->text().endsWith(QStringLiteral(" (shown)"))) {
      marked << row;
      if (!item->font().bold()) qWarning("row %d is marked in words only", row);
    }
  }
  return marked;
}

// Each row as the table has it: the kind's heading, its rolls, its percent.
void CheckRowsAre(const WhatWalksHere& dialog, const Selections& selections) {
  const LocationTable* table = ChooseTable(selections);
  QVERIFY(table != nullptr);
  QCOMPARE(dialog.Rows()->rowCount(), static_cast<int>(table->ranges.size()));
  for (int row = 0; row < dialog.Rows()->rowCount(); ++row) {
    const KindRange& range = table->ranges[static_cast<std::size_t>(row)];
    const KindNames& names = kKindNames[static_cast<std::size_t>(range.kind)];
    const char* heading = names.names[1] != nullptr ? names.names[1] : names.names[0];
    QVERIFY(Cell(dialog, row, WhatWalksHere::kKindColumn).startsWith(QString::fromUtf8(heading)));
    const QString rolls = range.from == range.to
                              ? QString::number(range.from)
                              : QStringLiteral("%1-%2").arg(range.from).arg(range.to);
    QCOMPARE(Cell(dialog, row, WhatWalksHere::kRollsColumn), rolls);
    QCOMPARE(Cell(dialog, row, WhatWalksHere::kShareColumn),
             QStringLiteral("%1%").arg(range.to - range.from + 1));
  }
}

int RowOf(const WhatWalksHere& dialog, const QString& heading) {
  for (int row = 0; row < dialog.Rows()->rowCount(); ++row)
    if (Cell(dialog, row, WhatWalksHere::kKindColumn).startsWith(heading)) return row;
  return -1;
}

}  // namespace

class WhatWalksHereTest : public QObject {
  Q_OBJECT

 private slots:
  void followsTheSelectionAndMarksTheKindShown();
  void keyboardScreenReaderAndZoom();
  void barsShowTheirShareSelectedOrNot();
};

void WhatWalksHereTest::followsTheSelectionAndMarksTheKindShown() {
  // 87 on PoorMainDay is No Encounter; 96 on PoorLesserNight an Event (the rest seeded).
  ScriptedForm scripted({87, 96});
  TForm1& form = scripted.form;

  // Before any roll: the rows of the place selected, nothing marked.
  WhatWalksHere* dialog = OpenWhatWalksHere(form);
  QVERIFY(dialog != nullptr);
  QVERIFY(dialog->isVisible());
  QVERIFY(!dialog->isModal());
  CheckRowsAre(*dialog, {1, 0, 0});
  QVERIFY(MarkedRows(*dialog).isEmpty());
  QCOMPARE(dialog->Mark()->text(), QStringLiteral("No encounter is shown."));

  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QCOMPARE(Lines(form).first(), QStringLiteral("87 No Encounter"));
  QCOMPARE(MarkedRows(*dialog), QList<int>{RowOf(*dialog, QStringLiteral("No Encounter"))});
  QCOMPARE(Cell(*dialog, MarkedRows(*dialog).first(), WhatWalksHere::kRollsColumn),
           QStringLiteral("87-93"));
  QVERIFY(dialog->Mark()->text().contains(QStringLiteral("a roll of 87")));

  // Another place: its own rows, and the encounter shown belongs to another table.
  Select(form.RadioGroup2, 1);
  Select(form.RadioGroup3, 2);
  CheckRowsAre(*dialog, {1, 1, 2});
  // The lesser street at night: the share that the game master sees at a glance.
  QCOMPARE(
      Cell(*dialog, RowOf(*dialog, QStringLiteral("No Encounter")), WhatWalksHere::kShareColumn),
      QStringLiteral("41%"));
  QVERIFY(MarkedRows(*dialog).isEmpty());
  QVERIFY(dialog->Mark()->text().contains(QStringLiteral("Poor Quarter, Main Street, Day")));

  // A roll here is marked here; browsing back follows the encounter shown.
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QVERIFY(Lines(form).first().startsWith(QStringLiteral("96 ")));
  QCOMPARE(MarkedRows(*dialog), QList<int>{RowOf(*dialog, QStringLiteral("Event"))});
  QTest::keyClick(form.RichEdit1, Qt::Key_Left, Qt::AltModifier);
  QCOMPARE(Lines(form).first(), QStringLiteral("87 No Encounter"));
  QVERIFY(MarkedRows(*dialog).isEmpty());
  Select(form.RadioGroup2, 0);
  Select(form.RadioGroup3, 0);
  QCOMPARE(MarkedRows(*dialog), QList<int>{RowOf(*dialog, QStringLiteral("No Encounter"))});

  // The Town reads one table whichever street is selected.
  Select(form.RadioGroup1, 0);
  CheckRowsAre(*dialog, {0, 0, 0});
  Select(form.RadioGroup2, 1);
  CheckRowsAre(*dialog, {0, 1, 0});
  QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("Place"))
              ->text()
              .startsWith(QStringLiteral("Town, any street, Day (table TownDay)")));

  // Asked for again, the one dialog comes back.
  dialog->close();
  QCOMPARE(OpenWhatWalksHere(form), dialog);
  QVERIFY(dialog->isVisible());
}

void WhatWalksHereTest::keyboardScreenReaderAndZoom() {
  ScriptedForm scripted({45, 6});
  TForm1& form = scripted.form;
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  WhatWalksHere* dialog = OpenWhatWalksHere(form);
  QVERIFY(dialog != nullptr);
  QTableWidget* rows = dialog->Rows();

  // Named for a screen reader, each cell read as its words.
  QCOMPARE(rows->accessibleName(), QStringLiteral("What walks in Poor Quarter, Main Street, Day"));
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(rows);
  QVERIFY(table != nullptr && table->tableInterface() != nullptr);
  const int shown = RowOf(*dialog, QStringLiteral("Townsperson"));
  QAccessibleInterface* cell = table->tableInterface()->cellAt(shown, WhatWalksHere::kKindColumn);
  QVERIFY(cell != nullptr);
  QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Townsperson (shown)"));
  cell = table->tableInterface()->cellAt(shown, WhatWalksHere::kShareColumn);
  QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("19%"));

  // The keyboard starts on the kind shown and moves from row to row; Escape closes.
  QApplication::setActiveWindow(dialog);
  QVERIFY(QTest::qWaitForWindowActive(dialog));
  rows->setFocus();
  QCOMPARE(rows->currentRow(), shown);
  QTest::keyClick(rows, Qt::Key_Down);
  QCOMPARE(rows->currentRow(), shown + 1);
  QTest::keyClick(rows, Qt::Key_Escape);
  QVERIFY(!dialog->isVisible());

  // It reads at the output area's zoom.
  QCOMPARE(OpenWhatWalksHere(form), dialog);
  const int before = dialog->font().pointSize();
  QCOMPARE(before, form.RichEdit1->font().pointSize());
  const int width = dialog->width();
  QTest::keyClick(form.RichEdit1, Qt::Key_Plus, Qt::ControlModifier);
  QCOMPARE(dialog->font().pointSize(), form.RichEdit1->font().pointSize());
  QVERIFY(dialog->font().pointSize() > before);
  QVERIFY(rows->item(shown, WhatWalksHere::kKindColumn)->font().bold());
  QCOMPARE(rows->item(shown, WhatWalksHere::kKindColumn)->font().pointSize(),
           dialog->font().pointSize());
  QVERIFY(dialog->width() > width);
}

// Each bar is filled to its share of the place's largest, and a selected row's bar reads
// as any other: its filled part in the highlight colour, the rest blank.
void WhatWalksHereTest::barsShowTheirShareSelectedOrNot() {
  ScriptedForm scripted({});
  WhatWalksHere* dialog = OpenWhatWalksHere(scripted.form);
  QVERIFY(dialog != nullptr);
  QTableWidget* rows = dialog->Rows();
  int largest = 0, smallest = 0;
  for (int row = 0; row < rows->rowCount(); ++row) {
    const int share = rows->item(row, WhatWalksHere::kShareColumn)->data(Qt::UserRole).toInt();
    if (share > rows->item(largest, WhatWalksHere::kShareColumn)->data(Qt::UserRole).toInt())
      largest = row;
    if (share < rows->item(smallest, WhatWalksHere::kShareColumn)->data(Qt::UserRole).toInt())
      smallest = row;
  }
  const QPalette palette = rows->palette();
  const auto paint = [&](int row, bool selected) {
    QImage image(400, 24, QImage::Format_RGB32);
    image.fill(palette.color(selected ? QPalette::Highlight : QPalette::Base));
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(rows);
    option.rect = image.rect();
    option.widget = rows;
    option.state |= QStyle::State_Enabled;
    if (selected) option.state |= QStyle::State_Selected;
    rows->itemDelegateForColumn(WhatWalksHere::kShareColumn)
        ->paint(&painter, option, rows->model()->index(row, WhatWalksHere::kShareColumn));
    return image;
  };
  // Along the middle: the largest share fills its bar to the end, the smallest does not.
  for (const bool selected : {false, true}) {
    const QImage full = paint(largest, selected);
    const QImage least = paint(smallest, selected);
    const QColor filled = palette.color(QPalette::Highlight);
    const QColor blank = palette.color(QPalette::Base);
    const int left = 12;         // inside the frame of the bar
    const int right = 400 - 90;  // inside the bar, short of the percent
    QCOMPARE(full.pixelColor(left, 12), filled);
    QCOMPARE(full.pixelColor(right, 12), filled);
    QCOMPARE(least.pixelColor(left, 12), filled);
    QCOMPARE(least.pixelColor(right, 12), blank);
  }
}

}  // namespace quendrel::testing

QTEST_MAIN(quendrel::testing::WhatWalksHereTest)
#include "what_walks_here_test.moc"
