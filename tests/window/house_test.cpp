// House tables in the window: --tables' file through TForm1::OpenTables, the example file
// of docs/ rolled by scripted dice as quendrel-roll rolls it, a file with problems told by
// line and column and the tables in use kept, What walks here showing the placed tables,
// and the tables closed from the output area's menu.
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>
#include <string>
#include <vector>

#include "app/form1.h"
#include "cli/roller.h"
#include "tests/roller_support.h"
#include "tests/window/window_input.h"

namespace quendrel::testing {
namespace {

const QString kValmarch = QStringLiteral(QUENDREL_SOURCE_DIR "/docs/valmarch.tables");

// What quendrel-roll prints for these arguments (argv[0] left out), without its last newline.
QString Roller(const std::vector<std::string>& arguments) {
  const Result run = Roll(arguments);
  if (run.code != 0) qWarning("quendrel-roll failed: %s", run.err.c_str());
  QString text = QString::fromStdString(run.out);
  text.chop(1);
  return text;
}

// The kinds What walks here lists, each with its rolls: "Thieves' Guild 91-95".
QStringList Rows(const TForm1& form) {
  const auto* dialog = form.findChild<WhatWalksHere*>();
  QStringList rows;
  if (dialog == nullptr) return rows;
  for (int row = 0; row < dialog->Rows()->rowCount(); ++row) {
    rows << dialog->Rows()->item(row, WhatWalksHere::kKindColumn)->text() + QLatin1Char(' ') +
                dialog->Rows()->item(row, WhatWalksHere::kRollsColumn)->text();
  }
  return rows;
}

}  // namespace

class HouseTest : public QObject {
  Q_OBJECT

 private slots:
  void openBadThenClose();
};

void HouseTest::openBadThenClose() {
  ScriptedDice dice({93, 4, 12, 93, 4, 12, 93, 11, 19, 8, 1, 2, 3, 4, 5, 6});
  TForm1 form(&dice);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.RadioGroup1->SetItemIndex(1);  // Poor Quarter
  form.RadioGroup2->SetItemIndex(1);  // Lesser Street
  form.RadioGroup3->SetItemIndex(2);  // Night
  QVERIFY(Pick(form, {"What walks here…"}));
  QVERIFY(!Rows(form).join('|').contains(QStringLiteral("Thieves' Guild")));

  QCOMPARE(form.OpenTables(kValmarch), QString());
  QVERIFY(form.TablesInUse() != nullptr);
  QVERIFY2(Rows(form).contains(QStringLiteral("Thieves' Guild 91-95")),
           qPrintable(Rows(form).join('|')));

  // A file with problems: each told by line and column, and nothing of it loaded.
  QTemporaryDir dir;
  const QString bad = dir.filePath(QStringLiteral("bad.tables"));
  QFile file(bad);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("table A: d6\n1-3 x\n\ntable B: d4\n1-4 [Nowhere]\n");
  file.close();
  const std::shared_ptr<const house::TableSet> before = form.TablesInUse();
  const QString problems = form.OpenTables(bad);
  QVERIFY2(
      problems.startsWith(bad + QStringLiteral(" has problems, so none of its tables is "
                                               "loaded; the tables in use stay in use:\n1:1: ")),
      qPrintable(problems));
  QVERIFY2(problems.contains(QStringLiteral("\n5:")), qPrintable(problems));
  QCOMPARE(form.TablesInUse(), before);
  QCOMPARE(form.TablesName(), kValmarch);
  QVERIFY(form.OpenTables(dir.filePath(QStringLiteral("none.tables")))
              .contains(QStringLiteral("cannot be read: No such file or directory")));
  QCOMPARE(form.TablesInUse(), before);

  // The example file's encounter, as the roller rolls it with the same file and dice.
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  const std::vector<std::string> roller{
      "--tables", kValmarch.toStdString(), "--setting", "poor", "--street", "lesser", "--light",
      "night"};
  std::vector<std::string> guild = roller;
  guild.insert(guild.end(), {"--dice", "93,4,12"});
  QCOMPARE(form.RichEdit1->toPlainText(), Roller(guild));
  QVERIFY(Rows(form).contains(QStringLiteral("Thieves' Guild (shown) 91-95")));

  // Closed from the menu: the built-in tables from the next roll on.
  QVERIFY(
      Pick(form, {"House tables…", QStringLiteral("Close the house tables (%1)").arg(kValmarch)}));
  QCOMPARE(form.TablesInUse(), nullptr);
  QVERIFY(!Pick(form, {"House tables…", QStringLiteral("Close the house tables")}));
  QVERIFY(!Rows(form).join('|').contains(QStringLiteral("Thieves' Guild")));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QVERIFY(form.RichEdit1->toPlainText().startsWith(QStringLiteral("93 ")));
  QVERIFY(!form.RichEdit1->toPlainText().contains(QStringLiteral("Thieves' Guild")));
}

}  // namespace quendrel::testing

QTEST_MAIN(quendrel::testing::HouseTest)
#include "house_test.moc"
