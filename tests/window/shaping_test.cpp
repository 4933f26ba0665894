// Shaping the encounter shown from the output area's menu: Roll again and Choose, an
// entry per draw; the result in the history after the one it reshapes, and in the log as
// the line quendrel-roll --again or --choose prints for it.
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/session_log.h"
#include "cli/roller.h"
#include "evening/words.h"
#include "evening/writers.h"
#include "tests/roller_support.h"
#include "tests/window/window_input.h"

namespace quendrel::testing {
namespace {

std::vector<std::string> LogLines(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The last line quendrel-roll --json prints for these arguments (argv[0] left out).
std::string RollerLine(const std::vector<std::string>& arguments) {
  std::vector<std::string> asJson{"--json"};
  asJson.insert(asJson.end(), arguments.begin(), arguments.end());
  const Result run = Roll(asJson);
  if (run.code != 0) qWarning("quendrel-roll failed: %s", run.err.c_str());
  std::string text = run.out;
  if (!text.empty()) text.pop_back();
  return text.substr(text.rfind('\n') + 1);
}

void Alt(TForm1& form, Qt::Key key) { QTest::keyClick(form.RichEdit1, key, Qt::AltModifier); }

void Type(TForm1& form, const QString& notes) {
  form.RichEdit1->setFocus();
  form.RichEdit1->moveCursor(QTextCursor::End);
  form.RichEdit1->insertPlainText(QLatin1Char('\n') + notes);
}

QString Shown(const TForm1& form) { return form.RichEdit1->toPlainText(); }

// The foot of the output area: what the window says, then where the one shown stands.
QString Footer(const TForm1& form) {
  const QLabel* footer = form.RichEdit1->findChild<QLabel*>(QStringLiteral("Where"));
  return footer != nullptr && footer->isVisible() ? footer->text() : QString();
}

// "Encounter 2 of 3. ..." as a screen reader hears where the one shown stands.
QString Place(const TForm1& form) {
  return form.RichEdit1->accessibleDescription().section(QLatin1Char('.'), 0, 0);
}

// Seed 3 on the Poor Quarter's main street by day: a townsperson, with these draws.
const QStringList kSeed3Draws{"location table: d100 = 56", "townsperson kind: d20 = 4",
                              "townsfolk class: d6 = 4", "townsfolk count: d4 = 2",
                              "townsfolk activity: d20 = 12"};

}  // namespace

class ShapingTest : public QObject {
  Q_OBJECT

 private slots:
  void menuHasAnEntryPerDraw();
  void faceLabels_data();
  void faceLabels();
  void repeatedNamesAreNumbered();
  void againAndChooseGoIntoHistoryAndLog();
  void dieThatDecidesNothingIsSaid();
  void resumedEncountersShapeAsTheirSession();
};

void ShapingTest::menuHasAnEntryPerDraw() {
  TForm1 form(WindowSession{nullptr, 3, nullptr});
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));

  // Nothing shown, nothing to shape.
  QMenu* menu = OpenOutputMenu(form);
  QVERIFY(menu != nullptr);
  QStringList texts = EntryTexts(menu);
  const qsizetype ours = texts.indexOf(QStringLiteral("Roll again"));
  QVERIFY2(ours > 1 && texts[ours - 1] == QStringLiteral("---"), qPrintable(texts.join('|')));
  QCOMPARE(texts[ours + 1], QStringLiteral("Choose…"));
  QVERIFY(!Entry(menu, QStringLiteral("Roll again"))->isEnabled());
  QVERIFY(!Entry(menu, QStringLiteral("Choose…"))->isEnabled());
  menu->close();

  QTest::mouseClick(form.Button1, Qt::LeftButton);
  menu = OpenOutputMenu(form);
  QVERIFY(menu != nullptr);
  QCOMPARE(Texts(Entry(menu, QStringLiteral("Roll again"))->menu()), kSeed3Draws);
  // A die of a few faces offers them; the d100 asks for its face in a spin box.
  const QMenu* choose = Entry(menu, QStringLiteral("Choose…"))->menu();
  QStringList chosen = kSeed3Draws;
  chosen[0] += QStringLiteral("…");
  QCOMPARE(Texts(choose), chosen);
  QVERIFY(Entry(choose, chosen[0])->menu() == nullptr);
  const QMenu* faces = Entry(choose, QStringLiteral("townsfolk activity: d20 = 12"))->menu();
  QVERIFY(faces != nullptr);
  // Each face once, with what the encounter then reads in the line it changes; those that
  // change nothing, the face shown among them, one entry with nothing to choose.
  QList<int> every;
  for (const QString& entry : Texts(faces)) every << FacesOf(entry);
  std::sort(every.begin(), every.end());
  QList<int> numbers;
  for (int face = 1; face <= 20; ++face) numbers << face;
  QCOMPARE(every, numbers);
  const QAction* now = FaceEntry(faces, 12);
  QVERIFY2(now->text().endsWith(QStringLiteral(": nothing changes")), qPrintable(now->text()));
  QVERIFY(!now->isEnabled());
  const QString one = FaceEntry(faces, 1)->text();
  QVERIFY(FaceEntry(faces, 1)->isEnabled());
  menu->close();
  // The entry reads as the encounter that face gives, which Choose then shows.
  QVERIFY(Pick(form, {"Choose…", "townsfolk activity: d20 = 12", "1"}));
  QString gives = one.section(QStringLiteral(": "), 1);
  if (gives.endsWith(QChar(0x2026))) gives.chop(1);
  QVERIFY2(Shown(form).simplified().contains(gives.section(QStringLiteral(" / "), 0, 0)),
           qPrintable(one + QStringLiteral(" | ") + Shown(form)));
}

// Labels of Choose: the faces, what they give, cut to a menu's width; an ampersand is a
// character, not an accelerator.
void ShapingTest::faceLabels_data() {
  QTest::addColumn<QList<int>>("faces");
  QTest::addColumn<bool>("nothing");
  QTest::addColumn<QStringList>("changed");
  QTest::addColumn<QString>("label");
  QTest::newRow("nothing") << QList<int>{4, 7, 9} << true << QStringList()
                           << QStringLiteral("4, 7, 9: nothing changes");
  QTest::newRow("two lines") << QList<int>{3} << false << QStringList{"Two artisans", "argue."}
                             << QStringLiteral("3: Two artisans / argue.");
  QTest::newRow("fewer lines") << QList<int>{5} << false << QStringList()
                               << QStringLiteral("5: the encounter ends sooner");
  QTest::newRow("ampersand") << QList<int>{2} << false << QStringList{"Salt & pepper"}
                             << QStringLiteral("2: Salt && pepper");
  QTest::newRow("long") << QList<int>{1, 20} << false << QStringList{QString(80, QLatin1Char('x'))}
                        << QStringLiteral("1, 20: ") +
                               QString(kFaceLabelChars - 8, QLatin1Char('x')) + QChar(0x2026);
}

void ShapingTest::faceLabels() {
  QFETCH(QList<int>, faces);
  QFETCH(bool, nothing);
  QFETCH(QStringList, changed);
  QFETCH(QString, label);
  FaceOutcome outcome;
  outcome.faces.assign(faces.begin(), faces.end());
  outcome.changesNothing = nothing;
  for (const QString& line : changed) outcome.changed.push_back({0, line.toStdString()});
  QCOMPARE(FaceLabel(outcome), label);
}

// A workgang's four d6 all count its workers: each entry says which of the four it is, as
// the page says it.
void ShapingTest::repeatedNamesAreNumbered() {
  ScriptedDice dice({33, 1, 1, 1, 5, 13});
  TForm1 form(&dice);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QMenu* menu = OpenOutputMenu(form);
  QVERIFY(menu != nullptr);
  const QStringList draws{"location table: d100 = 33", "workers (1 of 4): d6 = 1",
                          "workers (2 of 4): d6 = 1",  "workers (3 of 4): d6 = 1",
                          "workers (4 of 4): d6 = 5",  "workgang event: d20 = 13"};
  QCOMPARE(Texts(Entry(menu, QStringLiteral("Roll again"))->menu()), draws);
  QList<int> faces;
  for (const QString& entry :
       Texts(Entry(Entry(menu, QStringLiteral("Choose…"))->menu(), draws[2])->menu()))
    faces << FacesOf(entry);
  std::sort(faces.begin(), faces.end());
  QCOMPARE(faces, (QList<int>{1, 2, 3, 4, 5, 6}));
  menu->close();
}

void ShapingTest::againAndChooseGoIntoHistoryAndLog() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  {
    SessionLog log(path.toStdString());
    TForm1 form(WindowSession{nullptr, 3, &log});
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    Type(form, QStringLiteral("They know Brom."));
    const QString original = Shown(form);

    // Again: the activity drawn anew, every other die kept; the line the roller prints.
    QVERIFY(Pick(form, {"Roll again", "townsfolk activity: d20 = 12"}));
    const QString again = Shown(form);
    QVERIFY(again != original);
    QVERIFY(again.startsWith(QStringLiteral("56 Townsperson: Non-descript\n\nTwo artisans ")));
    QCOMPARE(Place(form), QStringLiteral("Encounter 2 of 2"));
    std::vector<std::string> lines = LogLines(path);
    // The encounter, the reshaped one, and the notes of the one left.
    QCOMPARE(lines.size(), std::size_t{3});
    QCOMPARE(lines[1], RollerLine({"--seed", "3", "--again", "5"}));
    QVERIFY(lines[1].find(R"(,"reshapes":1})") != std::string::npos);

    // Alt+Left goes back to the original, notes and all, and Alt+Right forth.
    Alt(form, Qt::Key_Left);
    QCOMPARE(Shown(form), original);
    Alt(form, Qt::Key_Right);
    QCOMPARE(Shown(form), again);

    // Choose, from the original: the new one comes right after it.
    Alt(form, Qt::Key_Left);
    QVERIFY(Pick(form, {"Choose…", "townsfolk activity: d20 = 12", "1"}));
    QCOMPARE(Place(form), QStringLiteral("Encounter 2 of 3"));
    const QString one = Shown(form);
    QCOMPARE(LogLines(path).back(), RollerLine({"--seed", "3", "--choose", "5=1"}));
    Alt(form, Qt::Key_Left);
    QCOMPARE(Shown(form), original);
    Alt(form, Qt::Key_Right);

    // The d100 of a reshaped one, from the spin box: another kind.
    QVERIFY(Pick(form, {"Choose…", "location table: d100 = 56…"}));
    auto* ask = form.findChild<QInputDialog*>();
    QVERIFY(ask != nullptr);
    QCOMPARE(ask->intMinimum(), 1);
    QCOMPARE(ask->intMaximum(), 100);
    QCOMPARE(ask->intValue(), 56);
    ask->setIntValue(87);
    ask->accept();
    QVERIFY(Shown(form).startsWith(QStringLiteral("87 No Encounter\n")));
    QCOMPARE(LogLines(path).back(),
             RollerLine({"--seed", "3", "--choose", "5=1", "--choose", "1=87"}));
    Alt(form, Qt::Key_Left);
    QCOMPARE(Shown(form), one);

    // Shaping rolled nothing of the session: the next click is its encounter 2.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(Place(form), QStringLiteral("Encounter 5 of 5"));
    lines = LogLines(path);
    QCOMPARE(lines.back(), RollerLine({"--seed", "3", "--count", "2"}));

    // Notes under the second of three encounters reshaped from the original are its own:
    // the log names it by its count among them.
    Alt(form, Qt::Key_Home);
    Alt(form, Qt::Key_Right);
    QCOMPARE(Shown(form), one);
    Type(form, QStringLiteral("The one's own."));

    // Notes typed under the original after it was reshaped stay its own in the log.
    Alt(form, Qt::Key_Home);
    Type(form, QStringLiteral("Brom owes them."));
    form.close();  // quitting writes the notes of the one shown
  }
  const Evening evening = ReadEvening([&] {
    std::string text;
    for (const std::string& line : LogLines(path)) text += line + "\n";
    return text;
  }());
  QVERIFY(evening.facts.empty());
  QCOMPARE(evening.entries.size(), std::size_t{5});
  QVERIFY(evening.entries[0].notes.has_value());
  QVERIFY(QString::fromStdString(*evening.entries[0].notes)
              .endsWith(QStringLiteral("They know Brom.\nBrom owes them.")));
  // In the log's order: the original, again, the face chosen, the d100 chosen.
  for (std::size_t i = 1; i < 4; ++i) QVERIFY(evening.entries[i].reshaped);
  QVERIFY(!evening.entries[1].notes.has_value());
  QVERIFY(evening.entries[2].notes.has_value());
  QVERIFY(
      QString::fromStdString(*evening.entries[2].notes).endsWith(QStringLiteral("The one's own.")));
  QVERIFY(!evening.entries[3].notes.has_value());
}

void ShapingTest::dieThatDecidesNothingIsSaid() {
  // Seed 4: a circus whose show is a front for pickpockets, which never reads its troupe.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  SessionLog log(path.toStdString());
  TForm1 form(WindowSession{nullptr, 4, &log});
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  const QString shown = Shown(form);
  QVERIFY(shown.startsWith(QStringLiteral("79 Circus/carnival/gypsies\n")));

  QCOMPARE(Footer(form), QStringLiteral("No. 1 of 1: Poor Quarter, Main Street, Day"));
  QVERIFY(Pick(form, {"Roll again", "troupe: d20 = 10"}));
  // Said apart from the text, which stays the game master's alone.
  QCOMPARE(Shown(form), shown);
  QCOMPARE(Footer(form),
           QStringLiteral("Roll again, troupe: d20 = 10: this die decides nothing in this "
                          "encounter.\nNo. 1 of 1: Poor Quarter, Main Street, Day"));
  QCOMPARE(Place(form), QStringLiteral("Encounter 1 of 1"));
  QCOMPARE(LogLines(path).size(), std::size_t{1});
  // Copied, the encounter comes without what was said above it.
  QMenu* menu = OpenOutputMenu(form);
  QVERIFY(menu != nullptr);
  Entry(menu, QStringLiteral("Copy the encounter as text"))->trigger();
  menu->close();
  QCOMPARE(QGuiApplication::clipboard()->text(), shown + QLatin1Char('\n'));

  // A die that decides something still shapes it, and what was said goes.
  QVERIFY(Pick(form, {"Roll again", "show: d20 = 12"}));
  QVERIFY(!Shown(form).startsWith(QStringLiteral("Roll again")));
  QCOMPARE(Place(form), QStringLiteral("Encounter 2 of 2"));
  QCOMPARE(Footer(form),
           QStringLiteral("No. 2 of 2: Poor Quarter, Main Street, Day · reshaped from No. 1"));
}

// An evening read back shapes each encounter as its own session would: the line names
// that session's seed, whichever session the window goes on with.
void ShapingTest::resumedEncountersShapeAsTheirSession() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  const std::string before =
      RollerLine({"--seed", "3"}) + "\n" + RollerLine({"--seed", "7"}) + "\n";
  std::ofstream(path.toStdString(), std::ios::binary) << before;
  SessionLog log(path.toStdString());
  TForm1 form(WindowSession{nullptr, std::nullopt, &log});
  form.Resume(ReadEvening(before), path);
  form.show();
  QApplication::setActiveWindow(&form);
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QCOMPARE(form.Seed(), std::optional<std::uint64_t>(7));

  Alt(form, Qt::Key_Home);
  QVERIFY(Pick(form, {"Roll again", "townsfolk activity: d20 = 12"}));
  QCOMPARE(LogLines(path).back(), RollerLine({"--seed", "3", "--again", "5"}));
  Alt(form, Qt::Key_End);
  const QString last = Shown(form);
  const QString roll = last.section(QLatin1Char(' '), 0, 0);
  QVERIFY(Pick(form, {"Roll again", QStringLiteral("location table: d100 = ") + roll}));
  QVERIFY(Shown(form) != last);
  QCOMPARE(LogLines(path).back(), RollerLine({"--seed", "7", "--again", "1"}));
}

}  // namespace quendrel::testing

QTEST_MAIN(quendrel::testing::ShapingTest)
#include "shaping_test.moc"
