// An evening kept and reopened: notes written to the log when their encounter is left or
// the window quits, and --resume, which brings the history and its notes back and goes
// on with the session where quendrel-roll --seed goes on.
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/evenings.h"
#include "app/form1.h"
#include "app/session_log.h"
#include "cli/roller.h"
#include "evening/words.h"
#include "evening/writers.h"
#include "session/session.h"
#include "tests/roller_support.h"
#include "tests/window/text_lines.h"

namespace quendrel::testing {
namespace {

std::string ReadFile(const QString& path) { return testing::ReadFile(path.toStdString()); }
void WriteFile(const QString& path, const std::string& text) {
  testing::WriteFile(path.toStdString(), text);
}

// What quendrel-roll prints for these arguments (argv[0] left out).
std::string Roller(const std::vector<std::string>& arguments) {
  const testing::Result run = testing::Roll(arguments);
  if (run.code != 0) qWarning("quendrel-roll failed: %s", run.err.c_str());
  return run.out;
}

// The roller's encounter n (from 1) as the output area shows it.
QString RollerEncounter(const std::vector<std::string>& options, int n) {
  std::vector<std::string> json = options;
  json.insert(json.end(), {"--count", std::to_string(n), "--json"});
  const Evening evening = ReadEvening(SplitLines(Roller(json)).back());
  QStringList lines;
  for (const std::string& line : evening.entries.at(0).encounter.lines)
    lines << QString::fromStdString(line);
  return lines.join(QLatin1Char('\n'));
}

void Choose(TForm1& form, const Selections& selections) {
  form.RadioGroup1->SetItemIndex(selections.Setting);
  form.RadioGroup2->SetItemIndex(selections.Street);
  form.RadioGroup3->SetItemIndex(selections.Light);
}

Selections Chosen(const TForm1& form) {
  return {form.RadioGroup1->ItemIndex(), form.RadioGroup2->ItemIndex(),
          form.RadioGroup3->ItemIndex()};
}

// A form shown and active, as keys need it.
bool Activate(TForm1& form) {
  form.show();
  QApplication::setActiveWindow(&form);
  return QTest::qWaitForWindowActive(&form);
}

void Alt(TForm1& form, Qt::Key key) { QTest::keyClick(form.RichEdit1, key, Qt::AltModifier); }

// Types a line of notes at the end of what is shown.
void Type(TForm1& form, const QString& notes) {
  form.RichEdit1->setFocus();
  form.RichEdit1->moveCursor(QTextCursor::End);
  form.RichEdit1->insertPlainText(QLatin1Char('\n') + notes);
}

std::string NotesJson(const QString& text, std::uint64_t seed, std::uint64_t n) {
  std::string line = NotesLine(text.toStdString(), {seed, n, std::nullopt});
  line.pop_back();
  return line;
}

// What the resumed window shows above its encounter until it is left.
QString Told(const QString& from, const std::vector<std::string>& told) {
  QStringList lines{QStringLiteral("The evening of %1, resumed:").arg(from)};
  for (const std::string& sentence : told) lines << QString::fromStdString(sentence);
  return lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
}

}  // namespace

class ResumeTest : public QObject {
  Q_OBJECT

 private slots:
  void notesGoToTheLogOnBrowseAndQuit();
  void resumeGoesOnWithTheRoller();
  void resumeGoesOnAsIfNeverClosed();
  void damagedLogResumesTheRest();
  void logCutShortGetsItsNextLineWhole();
  void logOfNoSeedStartsANewSession();
  void fixtureForThePage();
  void pageExportResumesWithItsNotes();
  void longReadShowsHowFarItHasGot();
};

// Notes typed under an encounter reach the log as a line of their own when the game
// master moves to another encounter or quits; leaving an encounter unchanged writes
// nothing, and every encounter line stays the roller's.
void ResumeTest::notesGoToTheLogOnBrowseAndQuit() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  std::vector<std::string> expected = SplitLines(Roller({"--seed", "4", "--count", "3", "--json"}));
  QString secondAgain;
  {
    SessionLog log(path.toStdString());
    TForm1 form(WindowSession{nullptr, 4, &log});
    QVERIFY(Activate(form));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    Type(form, QStringLiteral("Brom owes them 3 gp."));
    const QString second = form.RichEdit1->toPlainText();
    Alt(form, Qt::Key_Left);  // leaves the second: its notes go
    Alt(form, Qt::Key_End);   // leaves the first, unchanged: nothing
    Alt(form, Qt::Key_Left);  // leaves the second, unchanged since: nothing
    Type(form, QStringLiteral("The first, typed over."));
    const QString first = form.RichEdit1->toPlainText();
    QTest::mouseClick(form.Button1, Qt::LeftButton);  // leaves the first: its notes go
    Alt(form, Qt::Key_Home);
    Alt(form, Qt::Key_Right);
    Type(form, QStringLiteral("And a second thought."));
    secondAgain = form.RichEdit1->toPlainText();
    QTest::keyClick(form.RichEdit1, Qt::Key_Q, Qt::ControlModifier);  // quits on the second
    QVERIFY(!form.isVisible());
    // The click logs its encounter, then the notes of the one it leaves.
    expected.insert(expected.begin() + 2, NotesJson(second, 4, 2));
    expected.push_back(NotesJson(first, 4, 1));
    expected.push_back(NotesJson(secondAgain, 4, 2));
  }
  QCOMPARE(SplitLines(ReadFile(path)), expected);
  // A later notes line replaces an earlier one.
  const Evening evening = ReadEvening(ReadFile(path));
  QVERIFY(evening.facts.empty());
  QCOMPARE(evening.entries.at(1).notes, std::optional<std::string>(secondAgain.toStdString()));
}

// The roller's own log, reopened: history and notes back, the last selections chosen,
// and the next click the roller's next encounter; the log goes on in the same file.
void ResumeTest::resumeGoesOnWithTheRoller() {
  const std::vector<std::string> options{"--seed",   "77",     "--setting", "wealthy",
                                         "--street", "lesser", "--light",   "night"};
  std::vector<std::string> json = options;
  json.insert(json.end(), {"--count", "3", "--json"});
  std::vector<std::string> logged = SplitLines(Roller(json));
  const QString notes = RollerEncounter(options, 2) + QStringLiteral("\nThe prophet knows.");
  logged.push_back(NotesJson(notes, 77, 2));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  WriteFile(path, Unsplit(logged));

  SessionLog log(path.toStdString());
  TForm1 form(WindowSession{nullptr, std::nullopt, &log});
  QVERIFY(Activate(form));
  const std::vector<std::string> told = form.Resume(ReadEvening(ReadFile(path)), path);
  QCOMPARE(told, std::vector<std::string>{"Continuing the session of seed 77 after encounter 3: "
                                          "the next roll is encounter 4 of quendrel-roll --seed "
                                          "77."});
  QCOMPARE(form.Seed(), std::optional<std::uint64_t>(77));
  QCOMPARE(Chosen(form).Setting, 3);
  QCOMPARE(Chosen(form).Street, 1);
  QCOMPARE(Chosen(form).Light, 2);
  QCOMPARE(form.RichEdit1->toPlainText(), Told(path, told) + RollerEncounter(options, 3));
  Alt(form, Qt::Key_Left);
  QCOMPARE(form.RichEdit1->toPlainText(), notes);
  Alt(form, Qt::Key_Home);
  QCOMPARE(form.RichEdit1->toPlainText(), RollerEncounter(options, 1));
  Alt(form, Qt::Key_End);
  QCOMPARE(form.RichEdit1->toPlainText(), RollerEncounter(options, 3));  // told once

  for (int n = 4; n <= 6; ++n) {
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.RichEdit1->toPlainText(), RollerEncounter(options, n));
  }
  // Nothing of the log changed; the new encounters follow as the roller writes them.
  json[json.size() - 2] = "6";
  std::vector<std::string> whole = SplitLines(Roller(json));
  whole.insert(whole.begin() + 3, logged.back());
  QCOMPARE(ReadFile(path), Unsplit(whole));
}

// Closed and reopened part way, a session of changing selections goes on exactly as one
// never closed: the stream depends on every encounter's path, so each is rolled again.
void ResumeTest::resumeGoesOnAsIfNeverClosed() {
  const std::vector<Selections> evening{{1, 0, 0}, {0, 1, 2}, {3, 1, 1}, {2, 0, 2},
                                        {1, 1, 2}, {0, 0, 0}, {3, 0, 1}};
  constexpr std::size_t kBefore = 4;  // encounters rolled before the window closes
  TForm1 unbroken(WindowSession{nullptr, 31, nullptr});
  QStringList expected;
  for (const Selections& selections : evening) {
    Choose(unbroken, selections);
    QTest::mouseClick(unbroken.Button1, Qt::LeftButton);
    expected << unbroken.RichEdit1->toPlainText();
  }

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  {
    SessionLog log(path.toStdString());
    TForm1 first(WindowSession{nullptr, 31, &log});
    for (std::size_t i = 0; i < kBefore; ++i) {
      Choose(first, evening[i]);
      QTest::mouseClick(first.Button1, Qt::LeftButton);
    }
  }
  SessionLog log(path.toStdString());
  TForm1 again(WindowSession{nullptr, std::nullopt, &log});
  again.Resume(ReadEvening(ReadFile(path)), path);
  QCOMPARE(Chosen(again).Setting, evening[kBefore - 1].Setting);
  QCOMPARE(Chosen(again).Light, evening[kBefore - 1].Light);
  for (std::size_t i = kBefore; i < evening.size(); ++i) {
    Choose(again, evening[i]);
    QTest::mouseClick(again.Button1, Qt::LeftButton);
    QCOMPARE(again.RichEdit1->toPlainText(), expected[static_cast<qsizetype>(i)]);
  }
  // Resumed again, from a log written by two windows, it goes on once more.
  SessionLog third(path.toStdString());
  TForm1 once(WindowSession{nullptr, std::nullopt, &third});
  const std::vector<std::string> told = once.Resume(ReadEvening(ReadFile(path)), path);
  // Its selections changed: the roller gives those encounters only with each one's own.
  QCOMPARE(told.back(), "Continuing the session of seed 31 after encounter " +
                            std::to_string(evening.size()) + ": the next roll is its encounter " +
                            std::to_string(evening.size() + 1) +
                            " (its encounters were rolled on more than one selection, so "
                            "quendrel-roll --seed 31 gives them only with each one's own).");
}

// A line of junk and a cut last line are told by their numbers, once, on the window and
// in what Resume gives for standard error; the rest is kept and the session goes on.
void ResumeTest::damagedLogResumesTheRest() {
  const std::vector<std::string> options{"--seed", "7"};
  const std::vector<std::string> rolled =
      SplitLines(Roller({"--seed", "7", "--count", "3", "--json"}));
  const std::string damaged = rolled[0] + "\nnot a line of ours\n" + rolled[1] + "\n" +
                              rolled[2].substr(0, rolled[2].size() / 2);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  WriteFile(path, damaged);

  SessionLog log(path.toStdString());
  TForm1 form(WindowSession{nullptr, std::nullopt, &log});
  QVERIFY(Activate(form));
  const std::vector<std::string> told = form.Resume(ReadEvening(ReadFile(path)), path);
  const std::vector<std::string> expected{
      "line 2 cannot be read: it is not JSON",
      "line 4 cannot be read: it is cut short (the file ends inside it)",
      "Continuing the session of seed 7 after encounter 2: the next roll is encounter 3 of "
      "quendrel-roll --seed 7."};
  QCOMPARE(told, expected);
  QCOMPARE(form.RichEdit1->toPlainText(), Told(path, told) + RollerEncounter(options, 2));
  // What was told is no note: leaving the encounter writes nothing.
  Alt(form, Qt::Key_Left);
  QCOMPARE(form.RichEdit1->toPlainText(), RollerEncounter(options, 1));
  Alt(form, Qt::Key_Right);
  QCOMPARE(form.RichEdit1->toPlainText(), RollerEncounter(options, 2));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QCOMPARE(form.RichEdit1->toPlainText(), RollerEncounter(options, 3));
  // The damage stays as it was; the new encounter is a line of its own after it.
  QCOMPARE(ReadFile(path), damaged + "\n" + rolled[2] + "\n");
}

// Nothing seeded to go on with: the encounters are history, and the window's own seed
// starts a session; what was told goes at the first roll, even with no encounter shown,
// and notes under an encounter with no seed name it by its line.
void ResumeTest::logOfNoSeedStartsANewSession() {
  for (const std::string& log : {std::string(), Roller({"--dice", "100", "--json"})}) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.jsonl"));
    WriteFile(path, log);
    SessionLog file(path.toStdString());
    TForm1 form(WindowSession{nullptr, std::nullopt, &file});
    const std::optional<std::uint64_t> seed = form.Seed();
    const std::vector<std::string> told = form.Resume(ReadEvening(ReadFile(path)), path);
    QCOMPARE(form.Seed(), seed);
    QVERIFY2(told.back().find("a new session starts, seed " + std::to_string(*seed) + ".") !=
                 std::string::npos,
             told.back().c_str());
    QVERIFY(form.RichEdit1->toPlainText().startsWith(Told(path, told)));
    form.RichEdit1->moveCursor(QTextCursor::End);
    form.RichEdit1->insertPlainText(QStringLiteral("typed"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.RichEdit1->toPlainText(), RollerEncounter({"--seed", std::to_string(*seed)}, 1));
    // Typed under the script's encounter, named by its line, as it has no seed.
    const std::string notes =
        log.empty() ? ""
                    : NotesLine((RollerEncounter({"--dice", "100"}, 1) + "typed").toStdString(),
                                {std::nullopt, std::nullopt, 1});
    QCOMPARE(ReadFile(path), log + Roller({"--seed", std::to_string(*seed), "--json"}) + notes);
  }
}

// A log whose last line was cut short by another writer (--log, not --resume): the next
// encounter starts on a line of its own, so neither reader loses it.
void ResumeTest::logCutShortGetsItsNextLineWhole() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  WriteFile(path, "{\"setting\":\"po");
  {
    SessionLog log(path.toStdString());
    TForm1 form(WindowSession{nullptr, 3, &log});
    QTest::mouseClick(form.Button1, Qt::LeftButton);
  }
  QCOMPARE(ReadFile(path), "{\"setting\":\"po\n" + Roller({"--seed", "3", "--json"}));
}

// The log of a window that the page's import is tested with: a few seeded encounters in
// more than one place, and notes, one of them replaced. Rewritten by
// QUENDREL_WRITE_FIXTURE=1; otherwise the committed file must be what the window writes.
void ResumeTest::fixtureForThePage() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("window-log.jsonl"));
  {
    SessionLog log(path.toStdString());
    TForm1 form(WindowSession{nullptr, 12345, &log});
    QVERIFY(Activate(form));
    for (const Selections& selections :
         std::initializer_list<Selections>{{1, 0, 0}, {1, 0, 0}, {3, 1, 2}, {0, 0, 1}}) {
      Choose(form, selections);
      QTest::mouseClick(form.Button1, Qt::LeftButton);
      if (Chosen(form).Setting == 3)
        Type(form, QStringLiteral("Brom owes them 3 gp — ask at the "
                                  "Gilded Eel. \"Soon\", he says."));
    }
    Alt(form, Qt::Key_Home);
    Type(form, QStringLiteral("First of the night."));
    Alt(form, Qt::Key_End);
    Alt(form, Qt::Key_Home);
    Type(form, QStringLiteral("Changed my mind."));
    QTest::keyClick(form.RichEdit1, Qt::Key_Q, Qt::ControlModifier);
  }
  const std::string written = ReadFile(path);
  const Evening evening = ReadEvening(written);
  QVERIFY(evening.facts.empty());
  QCOMPARE(evening.entries.size(), std::size_t{4});
  QVERIFY(evening.entries[0].notes.has_value());
  QVERIFY(evening.entries[2].notes.has_value());
  const QString fixture =
      QStringLiteral(QUENDREL_SOURCE_DIR "/tests/web/fixtures/window-log.jsonl");
  if (qEnvironmentVariableIsSet("QUENDREL_WRITE_FIXTURE")) {
    WriteFile(fixture, written);
    qInfo("wrote %s", qPrintable(fixture));
  }
  QCOMPARE(ReadFile(fixture), written);
}

// What the page exports (tests/web/fixtures/page-export.jsonl, written by its evening.js
// and checked by tests/web/evening.test.mjs): a seeded session with one encounter shaped
// twice, a link's dice and that encounter shaped, notes under six of them. Resumed, every
// encounter is in the history with its own notes, the reshaped ones too; notes typed
// under a reshaped one name it as the page does; and the next roll is the session's next.
void ResumeTest::pageExportResumesWithItsNotes() {
  const std::string exported =
      ReadFile(QStringLiteral(QUENDREL_SOURCE_DIR "/tests/web/fixtures/page-export.jsonl"));
  const Evening evening = ReadEvening(exported);
  QVERIFY(evening.facts.empty());
  QCOMPARE(evening.entries.size(), std::size_t{8});
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("page-export.jsonl"));
  WriteFile(path, exported);

  SessionLog log(path.toStdString());
  TForm1 form(WindowSession{nullptr, std::nullopt, &log});
  QVERIFY(Activate(form));
  const std::vector<std::string> told = form.Resume(evening, path);
  // The link's dice are a session of their own, between the seeded one's encounters.
  QCOMPARE(told, (std::vector<std::string>{
                     "2 sessions in this log; the last, seed 2024, goes on.",
                     "Continuing the session of seed 2024 after encounter 4: the next roll is its "
                     "encounter 5 (its encounters were rolled on more than one selection, so "
                     "quendrel-roll --seed 2024 gives them only with each one's own)."}));
  // Each entry as the page left it: its notes where it has them, else its lines.
  std::vector<QString> expected;
  for (const EveningEntry& e : evening.entries) {
    QStringList lines;
    for (const std::string& line : e.encounter.lines) lines << QString::fromStdString(line);
    expected.push_back(e.notes ? QString::fromStdString(*e.notes) : lines.join(QLatin1Char('\n')));
  }
  QVERIFY(evening.entries[3].notes->ends_with("Its second reshaping — the one we played."));
  QVERIFY(evening.entries[1].notes->ends_with("The original, kept."));
  QVERIFY(!evening.entries[2].notes.has_value());
  QCOMPARE(form.RichEdit1->toPlainText(), Told(path, told) + expected[7]);
  Alt(form, Qt::Key_Home);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    QCOMPARE(form.RichEdit1->toPlainText(), expected[i]);
    if (i + 1 < expected.size()) Alt(form, Qt::Key_Right);
  }
  // Notes typed under the second reshaping name it as the page named it.
  for (int back = 0; back < 4; ++back) Alt(form, Qt::Key_Left);
  QCOMPARE(form.RichEdit1->toPlainText(), expected[3]);
  Type(form, QStringLiteral("Played on the bridge."));
  const QString typed = form.RichEdit1->toPlainText();
  Alt(form, Qt::Key_End);
  QCOMPARE(SplitLines(ReadFile(path)).back(), [&] {
    std::string line = NotesLine(typed.toStdString(), {2024, 2, {}, 2});
    line.pop_back();
    return line;
  }());
  QCOMPARE(ReadEvening(ReadFile(path)).entries[3].notes,
           std::optional<std::string>(typed.toStdString()));
  // The next roll is encounter 5 of seed 2024, the page's four rolled again before it.
  Session session = Session::Seeded(2024);
  for (const ResumeStep& step : evening.plan.steps) session.Roll(step.selections);
  const Selections last = evening.entries.back().encounter.selections;
  QCOMPARE(Chosen(form).Setting, last.Setting);
  const Encounter& fifth = session.Roll(last);
  QStringList lines;
  for (const std::string& line : fifth.lines) lines << QString::fromStdString(line);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QCOMPARE(form.RichEdit1->toPlainText(), lines.join(QLatin1Char('\n')));
}

}  // namespace quendrel::testing

namespace quendrel::testing {

// A log whose read takes longer than the moment the window waits shows a dialog with how
// far it has got, over the window, which stays responsive meanwhile (the dialog is seen,
// and its Stop heard, while the file is read); the evening read is the newest the window
// keeps, its session rolled again as it was read. Stopped, nothing is resumed.
void ResumeTest::longReadShowsHowFarItHasGot() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("long.jsonl"));
  Session session = Session::Seeded(21);
  std::string log;
  for (std::uint64_t n = 1; n <= 3000; ++n) session.AppendJsonLine(log, session.Roll({}));
  WriteFile(path, log);
  TForm1 window(WindowSession{nullptr, 1, nullptr});
  window.show();

  // Looks at the dialogs shown each time the event loop turns; `stop` presses Stop.
  struct Seen {
    bool dialog = false;
    bool overWindow = false;
    int share = 0;  // of 1000
    QString label;
  };
  const auto read = [&](std::chrono::milliseconds after, bool stop, Seen& seen) {
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
      for (QProgressDialog* dialog : window.findChildren<QProgressDialog*>()) {
        if (!dialog->isVisible()) continue;
        seen.dialog = true;
        seen.overWindow = dialog->parentWidget() == &window;
        seen.share = std::max(seen.share, dialog->value());
        seen.label = dialog->labelText();
        if (stop) dialog->cancel();
      }
    });
    probe.start();
    std::optional<Evening> evening =
        ReadResumed(path.toStdString(), {.after = after, .slice = 4096, .over = &window});
    probe.stop();
    return evening;
  };

  Seen seen;
  const std::optional<Evening> evening = read(std::chrono::milliseconds(0), false, seen);
  QVERIFY(seen.dialog);
  QVERIFY(seen.overWindow);
  QVERIFY(seen.share > 0);
  QVERIFY2(seen.label.contains(QStringLiteral(" MB, ")) &&
               seen.label.contains(QStringLiteral("encounters")),
           qPrintable(seen.label));
  QVERIFY(evening.has_value());
  QCOMPARE(evening->entries.size(), std::size_t{1000});
  QCOMPARE(evening->encounters, std::uint64_t{3000});
  QVERIFY(evening->plan.steps.empty());
  Session resumed = Session::Seeded(1);
  QCOMPARE(Replay(evening->plan, resumed, 0).rolled, std::uint64_t{3000});
  // No dialog stays once the read is done.
  for (QProgressDialog* dialog : window.findChildren<QProgressDialog*>())
    QVERIFY(!dialog->isVisible());

  // Quicker than the moment, nothing is shown.
  Seen quick;
  QVERIFY(read(std::chrono::hours(1), false, quick).has_value());
  QVERIFY(!quick.dialog);

  // Stopped, it resumes nothing.
  Seen stopped;
  QVERIFY(!read(std::chrono::milliseconds(0), true, stopped).has_value());
  QVERIFY(stopped.dialog);
}

}  // namespace quendrel::testing

QTEST_MAIN(quendrel::testing::ResumeTest)
#include "resume_test.moc"
