// A session of the window: its seed replays what quendrel-roll rolls with the same seed,
// its log holds the roller's own JSON lines, and the program's command line.
#include <sys/stat.h>

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/session_log.h"
#include "cli/roller.h"
#include "evening/writers.h"
#include "tests/roller_support.h"
#include "tests/window/text_lines.h"

namespace quendrel::testing {
namespace {

// The qualifier reaches the std::string overload in the enclosing namespace. Unqualified, the name
// would stop at this QString overload, which hides the outer one here.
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

// Each click's output area, as the roller's text mode prints an encounter.
std::vector<std::string> Click(TForm1& form, int clicks) {
  std::vector<std::string> shown;
  for (int i = 0; i < clicks; ++i) {
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    shown.push_back(form.RichEdit1->toPlainText().toStdString() + "\n");
  }
  return shown;
}

// The roller's text mode cut into its encounters.
std::vector<std::string> Encounters(const std::string& text) {
  // The list starts with one empty encounter because the separator stands between encounters, not
  // before the first. "a\n---\nb\n" becomes "a\n" and "b\n", so 25 encounters come with 24
  // separators.
  std::vector<std::string> encounters(1);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line == "---") {
      encounters.emplace_back();
    } else {
      encounters.back() += line + "\n";
    }
  }
  return encounters;
}

// One place told in two ways: the indexes that Choose sets in the window's radio groups, and the
// words the roller takes for --setting, --street and --light. A row must keep both in step, or the
// two programs roll for different places.
struct Place {
  int setting, street, light;
  const char *settingName, *streetName, *lightName;
};

void Choose(TForm1& form, const Place& place) {
  form.RadioGroup1->SetItemIndex(place.setting);
  form.RadioGroup2->SetItemIndex(place.street);
  form.RadioGroup3->SetItemIndex(place.light);
}

}  // namespace
}  // namespace quendrel::testing

// The macro specialises a Qt template that lives in the global namespace, so the enclosing
// namespace is closed before it and opened again after. Without it Place could not be a column
// type for addColumn and QFETCH.
Q_DECLARE_METATYPE(quendrel::testing::Place)

namespace quendrel::testing {

class SessionTest : public QObject {
  Q_OBJECT

 private slots:
  void seedReplaysTheRoller_data();
  void seedReplaysTheRoller();
  void clockSeedIsToldAndReplays();
  void logAppendsAndKeepsWhatWasThere();
  void logThatCannotBeWrittenIsToldAndTheWindowGoesOn();
  void deletedLogIsToldUnderTheEncounterOnce();
  void failedRollKeepsTheLogsNumbering();
  void quitLeavesTheLogWritten();
  void notesReachTheLogOnceTypingPauses();
  void commandLine_data();
  void commandLine();
  void startTellsTheSeed();
  void startResumesTheLog();
};

// Between them the rows take each of the setting indexes 0 to 3 once, both streets and all three
// lights, so an index paired with the wrong word shows up as a different encounter.
void SessionTest::seedReplaysTheRoller_data() {
  QTest::addColumn<Place>("place");
  QTest::addColumn<int>("seed");
  QTest::newRow("at start, seed 5") << Place{1, 0, 0, "poor", "main", "day"} << 5;
  QTest::newRow("town lesser night") << Place{0, 1, 2, "town", "lesser", "night"} << 5;
  QTest::newRow("wealthy lesser evening") << Place{3, 1, 1, "wealthy", "lesser", "evening"} << 77;
  QTest::newRow("merchant main night") << Place{2, 0, 2, "merchant", "main", "night"} << 0;
}

// quendrel --seed N rolls what quendrel-roll --seed N --count K rolls: the same dice drawn
// in the same order, so the same encounters, shown alike and logged alike.
void SessionTest::seedReplaysTheRoller() {
  QFETCH(Place, place);
  QFETCH(int, seed);
  constexpr int kClicks = 25;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  SessionLog log(path.toStdString());
  QVERIFY(log.IsOpen());
  // The log is declared before the form that holds a pointer to it, so it is destroyed after the
  // form. The other tests that share a log or dice with a form keep the same order.
  TForm1 form(WindowSession{nullptr, static_cast<std::uint64_t>(seed), &log});
  QCOMPARE(form.Seed(), std::optional<std::uint64_t>(seed));
  Choose(form, place);
  const std::vector<std::string> shown = Click(form, kClicks);

  const std::vector<std::string> options{
      "--seed",    std::to_string(seed), "--count",  std::to_string(kClicks),
      "--setting", place.settingName,    "--street", place.streetName,
      "--light",   place.lightName};
  std::vector<std::string> json = options;
  json.push_back("--json");
  // The log is still open here, so this also requires each line to have reached the file by the
  // time its click returns, not only when the log closes.
  QCOMPARE(ReadFile(path), Roller(json));
  const std::vector<std::string> rolled = Encounters(Roller(options));
  // QCOMPARE leaves the test on a mismatch, so the loop below can index rolled with the positions
  // of shown.
  QCOMPARE(shown.size(), rolled.size());
  for (std::size_t i = 0; i < shown.size(); ++i) QCOMPARE(shown[i], rolled[i]);
}

void SessionTest::clockSeedIsToldAndReplays() {
  TForm1 first;
  QVERIFY(first.Seed().has_value());
  // The second form is given only the seed the first one reports. If that were not the seed really
  // in use, the ten encounters compared below would differ.
  TForm1 again(WindowSession{nullptr, first.Seed(), nullptr});
  Choose(first, {3, 1, 2, "", "", ""});
  Choose(again, {3, 1, 2, "", "", ""});
  // The two calls may run in either order, which does no harm because each form draws from dice of
  // its own.
  QCOMPARE(Click(again, 10), Click(first, 10));
  // A form given dice of its own has no seed to tell.
  ScriptedDice dice({100});
  QCOMPARE(TForm1(&dice).Seed(), std::nullopt);
}

void SessionTest::logAppendsAndKeepsWhatWasThere() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("log.jsonl"));
  WriteFile(path, "an earlier night\n");
  // Each pass opens the log and builds the form anew, then destroys both, so the second session
  // starts again at encounter 1 of seed 9. The file ends with the earlier line followed by the
  // same two encounters twice. No place is chosen, so the window's starting choice must agree with
  // the roller's defaults.
  for (int session = 0; session < 2; ++session) {
    SessionLog log(path.toStdString());
    TForm1 form(WindowSession{nullptr, 9, &log});
    Click(form, 2);
  }
  const std::string expected = "an earlier night\n" +
                               Roller({"--seed", "9", "--count", "2", "--json"}) +
                               Roller({"--seed", "9", "--count", "2", "--json"});
  QCOMPARE(ReadFile(path), expected);
}

void SessionTest::logThatCannotBeWrittenIsToldAndTheWindowGoesOn() {
  if (!QFile::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full to fill");
  // The device /dev/full can be opened, but every write to it fails for lack of space. That puts
  // the failure at the click and not at the opening of the log.
  SessionLog log("/dev/full");
  QVERIFY(log.IsOpen());
  // Each of these two encounters takes a single draw, so one face per click is enough.
  ScriptedDice dice({100, 87});
  TForm1 form(WindowSession{&dice, std::nullopt, &log});
  for (const QString& heading :
       {QStringLiteral("100 Special"), QStringLiteral("87 No Encounter")}) {
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    const QStringList lines = form.RichEdit1->toPlainText().split(QLatin1Char('\n'));
    // The encounter stands as rolled; below it, what became of the log.
    QCOMPARE(lines.first(), heading);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[3], QString());
    QCOMPARE(lines[4], QStringLiteral("This encounter could not be written to the log /dev/full: "
                                      "No space left on device"));
  }
}

void SessionTest::deletedLogIsToldUnderTheEncounterOnce() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  SessionLog log(path.toStdString());
  ScriptedDice dice({100, 87, 66});
  TForm1 form(WindowSession{&dice, std::nullopt, &log});
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  // Removing the file takes away its name while the log still holds it open, so writing could go
  // on without an error, into a file nobody can find. The second click has to notice this by other
  // means than a failed write.
  QVERIFY(QFile::remove(path));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  const QStringList lines = form.RichEdit1->toPlainText().split(QLatin1Char('\n'));
  QCOMPARE(lines.first(), QStringLiteral("87 No Encounter"));
  QVERIFY2(lines.last().startsWith(QStringLiteral("The log %1 no longer has a name").arg(path)),
           qPrintable(lines.last()));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  // Three lines are the bare encounter: the third click no longer repeats the warning.
  QCOMPARE(form.RichEdit1->toPlainText().split(QLatin1Char('\n')).size(), 3);
}

// A source that gives out on the first draw of one click, having drawn it.
class FailingOnClick final : public DiceSource {
 public:
  FailingOnClick(std::uint64_t seed, int failingClick) : dice_(seed), failing_(failingClick) {}
  int Draw(int n, std::string_view what) override {
    // The face is drawn before the failure is decided, so the seeded stream has moved on by that
    // draw when the exception leaves. Draws for other purposes skip the count because && stops at
    // the name. With failing_ at 2, the first "location table" draw passes, the second throws and
    // later ones pass again.
    const int face = dice_.Draw(n, what);
    if (what == "location table" && ++clicks_ == failing_)
      throw std::runtime_error("the dice rolled away");
    return face;
  }

 private:
  SeededDice dice_;
  int failing_;
  int clicks_ = 0;
};

// A roll that fails still counts, so each logged encounter keeps the number it has in
// quendrel-roll --seed; the one before the failure is that very encounter.
void SessionTest::failedRollKeepsTheLogsNumbering() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  SessionLog log(path.toStdString());
  FailingOnClick dice(21, 2);
  TForm1 form(WindowSession{&dice, 21, &log});
  // Click 2 throws after its first draw, so any further dice of that encounter stay undrawn and
  // clicks 3 and 4 may differ from the roller's encounters 3 and 4. That is why only their numbers
  // are checked, while the first line is compared whole.
  Click(form, 4);
  QStringList numbers;
  for (const QByteArray& line : QByteArray::fromStdString(ReadFile(path)).split('\n')) {
    const qsizetype at = line.indexOf("\"n\":");
    // The number must be the last value on the line: from "n":3} the four characters of the key
    // are skipped, the closing brace is cut off and 3 is left. The empty piece after the final
    // line break has no key and is passed over.
    if (at >= 0) numbers << QString::number(line.mid(at + 4).chopped(1).toInt());
  }
  QCOMPARE(numbers, QStringList({"1", "3", "4"}));
  const std::string first = ReadFile(path).substr(0, ReadFile(path).find('\n') + 1);
  QCOMPARE(first, Roller({"--seed", "21", "--json"}));
}

// Ctrl+Q ends the session with every encounter in the log.
void SessionTest::quitLeavesTheLogWritten() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  {
    SessionLog log(path.toStdString());
    TForm1 form(WindowSession{nullptr, 4, &log});
    form.show();
    QApplication::setActiveWindow(&form);
    // Keyboard shortcuts work only in an active window, so the key press below has to wait for
    // this.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Click(form, 3);
    QTest::keyClick(form.Button1, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!form.isVisible());
    // An empty answer from Finish means that nothing went wrong with the log. It is asked after
    // the window has closed, while the form still exists.
    QCOMPARE(log.Finish(), std::string());
  }
  QCOMPARE(ReadFile(path), Roller({"--seed", "4", "--count", "3", "--json"}));
}

// Notes go to the log as they are typed, once typing pauses, with nothing left or quit:
// a window then killed outright keeps them. Each pause writes the notes as they stand.
void SessionTest::notesReachTheLogOnceTypingPauses() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  SessionLog log(path.toStdString());
  TForm1 form(WindowSession{nullptr, 4, &log});
  Click(form, 1);
  const std::string encounter = ReadFile(path);
  form.RichEdit1->moveCursor(QTextCursor::End);
  QTest::keyClick(form.RichEdit1, Qt::Key_Return);
  QTest::keyClicks(form.RichEdit1, QStringLiteral("Paid the toll."));
  const std::string first = NotesLine(form.RichEdit1->toPlainText().toStdString(), {4, 1, {}});
  QTRY_COMPARE_WITH_TIMEOUT(ReadFile(path), encounter + first, 5000);
  QTest::keyClicks(form.RichEdit1, QStringLiteral(" Twice."));
  const std::string second = NotesLine(form.RichEdit1->toPlainText().toStdString(), {4, 1, {}});
  QTRY_COMPARE_WITH_TIMEOUT(ReadFile(path), encounter + first + second, 5000);
}

void SessionTest::commandLine_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");  // a part of standard output
  QTest::addColumn<QString>("err");  // a part of standard error
  QTest::newRow("help") << QStringList{"--help"} << 0 << "--seed <N>"
                        << "";
  QTest::newRow("short help") << QStringList{"-h"} << 0 << "--log <FILE>"
                              << "";
  QTest::newRow("version") << QStringList{"--version"} << 0 << "quendrel " QUENDREL_VERSION "\n"
                           << "";
  QTest::newRow("seed not a number")
      << QStringList{"--seed", "five"} << 2 << ""
      << "quendrel: --seed takes an unsigned 64-bit number (0 to 18446744073709551615), not "
         "'five'\nRun with --help for the options.\n";
  QTest::newRow("negative seed") << QStringList{"--seed", "-1"} << 2 << ""
                                 << "not '-1'";
  QTest::newRow("seed too big") << QStringList{"--seed", "18446744073709551616"} << 2 << ""
                                << "not '18446744073709551616'";
  QTest::newRow("seed without a value") << QStringList{"--seed"} << 2 << ""
                                        << "--seed";
  // In the roller's words, with the same hint.
  QTest::newRow("unknown option") << QStringList{"--sede", "5"} << 2 << ""
                                  << "quendrel: there is no option --sede\nRun with --help for "
                                     "the options.\n";
  QTest::newRow("unknown option with a value")
      << QStringList{"--bogus=3"} << 2 << ""
      << "quendrel: there is no option --bogus\nRun with --help for the options.\n";
  QTest::newRow("stray argument") << QStringList{"night"} << 2 << ""
                                  << "'night'";
  QTest::newRow("log in no folder")
      << QStringList{"--log", "/nonexistent/quendrel/night.jsonl"} << 1 << ""
      << "quendrel: cannot open the log /nonexistent/quendrel/night.jsonl: No such file or "
         "directory\n";
  QTest::newRow("log is a folder") << QStringList{"--log", "/"} << 1 << ""
                                   << "cannot open the log /: Is a directory";
  QTest::newRow("seed twice") << QStringList{"--seed", "1", "--seed", "1"} << 2 << ""
                              << "--seed is given more than once.\nRun with --help";
  QTest::newRow("log twice") << QStringList{"--log", "a.jsonl", "--log=b.jsonl"} << 2 << ""
                             << "--log is given more than once.\nRun with --help";
  QTest::newRow("a Qt option misspelt")
      << QStringList{"-styel", "fusion"} << 2 << ""
      << "quendrel: there is no option -styel\nRun with --help for the options.\n";
  // A resumed evening goes on with its own seed, in its own file.
  QTest::newRow("resume with a seed")
      << QStringList{"--resume", "a.jsonl", "--seed", "5"} << 2 << ""
      << "quendrel: --seed cannot be given with --resume: a resumed evening goes on with the "
         "seed of its log.\nRun with --help for the options.\n";
  QTest::newRow("resume into another log")
      << QStringList{"--resume", "a.jsonl", "--log", "b.jsonl"} << 2 << ""
      << "quendrel: --log cannot name another file than --resume: a resumed evening is "
         "appended to the log it is read from.\nRun with --help";
  QTest::newRow("resume twice") << QStringList{"--resume", "a.jsonl", "--resume=a.jsonl"} << 2 << ""
                                << "--resume is given more than once.";
  QTest::newRow("resume no log")
      << QStringList{"--resume", "missing.jsonl"} << 1 << ""
      << "quendrel: cannot resume the log missing.jsonl: No such file or directory\n";
  QTest::newRow("resume a folder") << QStringList{"--resume", "/"} << 1 << ""
                                   << "quendrel: cannot resume the log /: it is not a file\n";
  QTest::newRow("resume a pipe") << QStringList{"--resume", "@FIFO@"} << 1 << ""
                                 << "it is not a file\n";
  QTest::newRow("help tells resume") << QStringList{"--help"} << 0 << "--resume <FILE>"
                                     << "";
  // Without a file, the last evening kept: none yet is said, not guessed at.
  QTest::newRow("resume the last, none kept")
      << QStringList{"--resume"} << 1 << ""
      << "/data/quendrel/evenings yet; start quendrel without --resume for a new one\n";
  QTest::newRow("resume the last with a seed") << QStringList{"--resume", "--seed", "5"} << 2 << ""
                                               << "--seed cannot be given with --resume";
  QTest::newRow("resume the last and a file")
      << QStringList{"--resume", "--resume", "a.jsonl"} << 2 << ""
      << "--resume is given more than once.";
  QTest::newRow("read-only alone")
      << QStringList{"--read-only"} << 2 << ""
      << "quendrel: --read-only goes with --resume: it opens an evening without writing to it.";
  // House tables with a problem are refused before any window opens, each problem told
  // with its line and column (the test writes @BAD@, whose d6 has rows for 1-3 only).
  QTest::newRow("tables with a problem")
      << QStringList{"--tables", "bad.tables"} << 2 << ""
      << "quendrel: bad.tables has problems, so none of its tables is loaded:\n"
         "bad.tables:1:1: faces 4-6 of \"A\" have no row";
  QTest::newRow("tables missing") << QStringList{"--tables", "none.tables"} << 2 << ""
                                  << "quendrel: --tables: cannot read none.tables: No such file";
  QTest::newRow("page address not http")
      << QStringList{"--page-url", "file:///etc/passwd"} << 2 << ""
      << "quendrel: --page-url: The page's address must be an http or https address";
  QTest::newRow("help tells tables and page")
      << QStringList{"--help"} << 0 << "--tables <FILE>   Roll with the house tables"
      << "";
  // The test makes @FIFO@ a pipe that nothing reads: refused, not waited on for ever.
  QTest::newRow("log is a pipe nobody reads")
      << QStringList{"--log", "@FIFO@"} << 1 << ""
      << "it is a pipe that nothing reads (start its reader first)";
}

// The real program, as a desktop or a script starts it.
void SessionTest::commandLine() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(QString, err);
  QTemporaryDir dir;
  const QString fifo = dir.filePath(QStringLiteral("fifo"));
  QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  arguments.replaceInStrings(QStringLiteral("@FIFO@"), fifo);
  QFile bad(dir.filePath(QStringLiteral("bad.tables")));
  QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("table A: d6\n1-3 x\n") > 0);
  bad.close();
  QProcess program;
  program.setWorkingDirectory(dir.path());
  // Evenings kept without --log go to the test's own folder.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(QUENDREL_PROGRAM), arguments);
  QVERIFY(program.waitForFinished(20000));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), exitCode);
  QVERIFY2(QString::fromLocal8Bit(program.readAllStandardOutput()).contains(out), qPrintable(out));
  const QString stderrText = QString::fromLocal8Bit(program.readAllStandardError());
  QVERIFY2(stderrText.contains(err), qPrintable(stderrText));
  // No window opens on a bad command line, so no seed is told.
  if (exitCode != 0 || !out.isEmpty()) QVERIFY(!stderrText.contains(QStringLiteral("seed:")));
}

// The program reopens a log: what it tells on stderr, its seed, and the log untouched
// until the game master rolls.
void SessionTest::startResumesTheLog() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  const std::string log = Roller({"--seed", "5", "--count", "2", "--json"}) + "junk\n";
  WriteFile(path, log);
  QProcess program;
  // waitForReadyRead watches only the current read channel, which is standard output unless
  // changed. Without this the loops below would miss what arrives on stderr.
  program.setReadChannel(QProcess::StandardError);
  program.start(QStringLiteral(QUENDREL_PROGRAM), {QStringLiteral("--resume"), path});
  QVERIFY(program.waitForStarted());
  QByteArray told;
  while (!told.contains("seed: ") && program.waitForReadyRead(20000))
    told += program.readAllStandardError();
  // Output can arrive in pieces, so the first loop may stop in the middle of the seed line. This
  // one reads on to the line's end, and both give up when the wait times out or the program exits.
  while (!told.endsWith('\n') && program.waitForReadyRead(20000))
    told += program.readAllStandardError();
  // The window would stay open for ever, so the program is killed once it has told its seed.
  program.kill();
  program.waitForFinished();
  const QByteArray name = path.toLocal8Bit();
  QVERIFY2(told.contains("quendrel: " + name + ": line 3 cannot be read: it is not JSON\n" +
                         "quendrel: " + name +
                         ": Continuing the session of seed 5 after encounter 2: the next roll is "
                         "encounter 3 of quendrel-roll --seed 5.\nseed: 5\n"),
           told.constData());
  QCOMPARE(ReadFile(path), log);
}

void SessionTest::startTellsTheSeed() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("night.jsonl"));
  QProcess program;
  program.setReadChannel(QProcess::StandardError);
  // The seed is the largest unsigned 64-bit number, which would not survive a passage through a
  // signed type.
  program.start(QStringLiteral(QUENDREL_PROGRAM),
                {QStringLiteral("--seed"), QStringLiteral("18446744073709551615"),
                 QStringLiteral("--log"), path});
  QVERIFY(program.waitForStarted());
  // Qt may have its own say on stderr first.
  QByteArray told;
  const auto toldSeed = [&told] {
    const qsizetype at = told.indexOf("seed: ");
    // The line break is looked for after the seed's label, so neither a half-received number nor
    // the end of an earlier line from Qt counts as complete.
    return at >= 0 && told.indexOf('\n', at) >= 0;
  };
  while (!toldSeed() && program.waitForReadyRead(20000)) told += program.readAllStandardError();
  program.kill();
  program.waitForFinished();
  // Splitting into lines makes this an exact match of one whole line, so extra text before or
  // after the seed would fail it.
  QVERIFY2(told.split('\n').contains("seed: 18446744073709551615"), told.constData());
  // The log is opened at start; nothing is in it before a click.
  QVERIFY(QFile::exists(path));
  QCOMPARE(QFileInfo(path).size(), 0);
}

}  // namespace quendrel::testing

// The macro supplies main with the application object that widgets need. The class is declared in
// a source file, so the code moc generates for its Q_OBJECT is included below, where the class is
// already complete.
QTEST_MAIN(quendrel::testing::SessionTest)
#include "session_test.moc"
