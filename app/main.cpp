// Quendrel: the game master picks Setting, Street and Light and rolls a street encounter.
//
//   quendrel [--seed N] [--log FILE] | --resume [FILE] [--read-only]
//            [--tables FILE] [--page-url URL]
//
// Without --log the evening is kept all the same, in a file of its own under the user's
// data folder (app/evening_files.h); --resume without a file goes on with the last one.
// The whole command line, Qt's own options (-platform, -style, -session ...) included, is
// read before the application object exists, so that --help, --version and every usage
// error are told even where no display can be had. The log is opened only once the
// window can be, so a start that fails leaves no file behind.

#include <QApplication>
#include <QCommandLineParser>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ending_signals.h"
#include "app/evening_files.h"
#include "app/evenings.h"
#include "app/form1.h"
#include "app/sheet.h"
#include "app/stderr_lines.h"
#include "house/house_tables.h"
#include "record/seed.h"
#include "session/messages.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // no display or platform plugin, or the log cannot be opened
constexpr int kExitUsage = 2;    // unknown option, bad value, stray argument

struct CommandLine {
  bool help = false;
  bool version = false;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> log;     // the bytes as given, which need not be UTF-8
  std::optional<std::string> resume;  // the same
  bool resumeLast = false;            // --resume without a file: the last evening kept
  bool readOnly = false;
  std::optional<std::string> tables;  // the bytes as given
  QString pageUrl;                    // empty: the default
  bool platformNamed = false;         // -platform, or -display for the X server
  QString helpText;
  QString error;  // what is wrong, if anything
};

// The value of a file option exactly as the shell passed it: the parser's text has been
// through UTF-8, which would turn a byte that is not into U+FFFD and so name another file.
std::optional<std::string> RawValue(int argc, char* argv[], std::string_view option) {
  const std::string longName = "--" + std::string(option);
  const std::string shortName = "-" + std::string(option);
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    for (const std::string_view name : {std::string_view(longName), std::string_view(shortName)}) {
      if (argument == name && i + 1 < argc) return std::string(argv[i + 1]);
      if (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
          argument[name.size()] == '=')
        return std::string(argument.substr(name.size() + 1));
    }
  }
  return std::nullopt;
}

// The options QApplication takes for itself, known here so that a mistyped option is told
// before Qt needs a display, and hidden from --help, which is about our own.
QList<QCommandLineOption> QtOptions() {
  QList<QCommandLineOption> options;
  for (const char* name :
       {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
        "qwindowtitle", "title", "qwindowicon", "icon", "session", "display", "name", "style",
        "stylesheet", "qmljsdebugger"}) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    options << option;
  }
  for (const char* name : {"reverse", "widgetcount", "testability", "nograb", "dograb", "sync"}) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    options << option;
  }
  return options;
}

// An option the program does not have, told in the roller's words: as it was typed, its
// dashes and all, without any "=value".
QString NoSuchOption(const QStringList& arguments, const QString& name) {
  QString typed = QStringLiteral("--") + name;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QStringLiteral("--")) break;
    const QString word = argument.section(QLatin1Char('='), 0, 0);
    qsizetype dashes = 0;
    while (dashes < word.size() && dashes < 2 && word[dashes] == QLatin1Char('-')) ++dashes;
    if (dashes > 0 && word.mid(dashes) == name) {
      typed = word;
      break;
    }
  }
  return QStringLiteral("there is no option ") + typed;
}

// Whether argument i is --resume without a file after it: the last of the command line,
// or followed by another option.
bool BareResume(const QStringList& arguments, qsizetype i) {
  const QString& argument = arguments[i];
  if (argument != QStringLiteral("--resume") && argument != QStringLiteral("-resume")) return false;
  return i + 1 == arguments.size() || arguments[i + 1].startsWith(QLatin1Char('-'));
}

// A bare --resume taken out of the arguments, as the parser's options all take a value.
QStringList WithoutBareResume(const QStringList& arguments, bool& found) {
  QStringList rest;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == QStringLiteral("--")) {
      rest << arguments.mid(i);
      break;
    }
    if (i > 0 && BareResume(arguments, i)) {
      if (found) rest << arguments[i];  // twice: left for the parser to refuse
      found = true;
      continue;
    }
    rest << arguments[i];
  }
  return rest;
}

// The program's own options.
struct Options {
  QCommandLineOption help, version, seed, log, resume, readOnly, tables, pageUrl;
};

Options MakeOptions() {
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version and exit."));
  const QCommandLineOption seed(
      QStringLiteral("seed"),
      QStringLiteral("Roll with this seed (") + QLatin1String(quendrel::kSeedRange) +
          QStringLiteral("): the same seed gives the same encounters in the same order, as "
                         "quendrel-roll --seed does. Without it the seed comes from the clock. "
                         "Either way it is printed on standard error at start."),
      QStringLiteral("N"));
  const QCommandLineOption log(
      QStringLiteral("log"),
      QStringLiteral("Append every encounter rolled to FILE, one JSON line each in the "
                     "schema of quendrel-roll --json, with the seed and the encounter's "
                     "place in the session; and the notes typed under an encounter, as a "
                     "line of their own, once typing pauses. Without it the evening is kept "
                     "in a file of its own under $XDG_DATA_HOME/quendrel/evenings."),
      QStringLiteral("FILE"));
  const QCommandLineOption resume(
      QStringLiteral("resume"),
      QStringLiteral("Reopen the evening FILE holds (a log of --log, or the page's JSON Lines "
                     "export): its encounters and notes in the history, the selections of "
                     "its last encounter, and its session's seed and count, so that the next "
                     "roll is the one quendrel-roll --seed gives next. New encounters and "
                     "notes are appended to FILE. Without FILE, the evening kept last. Not "
                     "with --seed; --log, if given, must name FILE. A log is open in one "
                     "window at a time."),
      QStringLiteral("FILE"));
  const QCommandLineOption readOnly(
      QStringLiteral("read-only"),
      QStringLiteral("With --resume: show the evening and go on rolling, but write nothing to "
                     "its file (for a log another window has open)."));
  const QCommandLineOption tables(
      QStringLiteral("tables"),
      QStringLiteral("Roll with the house tables of FILE beside the built-in ones, as "
                     "quendrel-roll --tables does (docs/house-tables.md). A file with problems "
                     "is refused, each problem told with its line and column. The output "
                     "area's menu opens another file, or closes the tables, later."),
      QStringLiteral("FILE"));
  const QCommandLineOption pageUrl(
      QStringLiteral("page-url"),
      QStringLiteral("Where the links of a printed sheet start: the address of the page "
                     "(http or https, no #). Without it, http://127.0.0.1:8080/, where make "
                     "web-serve serves it."),
      QStringLiteral("URL"));
  return {help, version, seed, log, resume, readOnly, tables, pageUrl};
}

// A resumed evening goes on with its own seed, in its own file: another seed or another
// log would break the one or the other, so either is refused, not guessed at.
QString CheckResume(const CommandLine& line) {
  if (!line.resume.has_value()) {
    if (line.readOnly)
      return QStringLiteral(
          "--read-only goes with --resume: it opens an evening without writing "
          "to it.");
    return {};
  }
  if (line.resume->empty()) return QStringLiteral("--resume needs a file name.");
  if (line.seed.has_value())
    return QStringLiteral(
        "--seed cannot be given with --resume: a resumed evening goes on with the seed of its "
        "log.");
  if (line.log.has_value() && (line.resumeLast || *line.log != *line.resume))
    return QStringLiteral(
        "--log cannot name another file than --resume: a resumed evening is appended to the "
        "log it is read from.");
  return {};
}

// The values of a command line the parser took; what is wrong with them in line.error.
void ReadValues(const QCommandLineParser& parser, const Options& options, CommandLine& line) {
  // As in quendrel-roll: an option given twice is a mistake to tell, not one to guess at.
  for (const QCommandLineOption* once :
       {&options.seed, &options.log, &options.resume, &options.tables, &options.pageUrl}) {
    if (parser.values(*once).size() > 1 ||
        (once == &options.resume && line.resumeLast && parser.isSet(options.resume))) {
      line.error = QStringLiteral("--%1 is given more than once.").arg(once->names().constFirst());
      return;
    }
  }
  if (parser.isSet(options.seed)) {
    const std::string given = parser.value(options.seed).toStdString();
    line.seed = quendrel::ParseSeed(given);
    // In the roller's words, so that both programs refuse a seed alike.
    if (!line.seed.has_value()) {
      line.error = QString::fromStdString(quendrel::BadSeedMessage(given));
      return;
    }
  }
  if (parser.isSet(options.log)) {
    line.log = parser.value(options.log).toStdString();
    if (line.log->empty()) {
      line.error = QStringLiteral("--log needs a file name.");
      return;
    }
  }
  if (parser.isSet(options.tables)) {
    line.tables = parser.value(options.tables).toStdString();
    if (line.tables->empty()) {
      line.error = QStringLiteral("--tables needs a file name.");
      return;
    }
  }
  if (parser.isSet(options.pageUrl)) {
    line.pageUrl = parser.value(options.pageUrl);
    const QString problem = quendrel::PageAddressProblem(line.pageUrl);
    if (!problem.isEmpty()) {
      line.error = QStringLiteral("--page-url: ") + problem;
      return;
    }
  }
  line.readOnly = parser.isSet(options.readOnly);
  if (line.resumeLast) line.resume = std::string("the last evening");  // found once Qt runs
  if (parser.isSet(options.resume)) line.resume = parser.value(options.resume).toStdString();
  line.error = CheckResume(line);
}

CommandLine Parse(const QStringList& given) {
  CommandLine line;
  const QStringList arguments = WithoutBareResume(given, line.resumeLast);
  QCommandLineParser parser;
  // "-seed" is "--seed", never -s -e -e -d; so a Qt option like -reverse is not taken for
  // a cluster that happens to hold a -v.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      QStringLiteral("Rolls random street encounters of a fantasy town for the game master: "
                     "choose Setting, Street and Light and press Roll Encounter."));
  const Options options = MakeOptions();
  parser.addOptions({options.help, options.version, options.seed, options.log, options.resume,
                     options.readOnly, options.tables, options.pageUrl});
  parser.addOptions(QtOptions());

  const bool parsed = parser.parse(arguments);
  line.helpText = parser.helpText();
  line.helpText.replace(QStringLiteral("<executable_name>"), QStringLiteral("quendrel"));
  line.help = parser.isSet(options.help);
  line.version = parser.isSet(options.version);
  if (!parsed) {
    const QStringList unknown = parser.unknownOptionNames();
    line.error = unknown.isEmpty() ? parser.errorText() : NoSuchOption(arguments, unknown.first());
    return line;
  }
  if (!parser.positionalArguments().isEmpty()) {
    line.error =
        QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
    return line;
  }
  ReadValues(parser, options, line);
  line.platformNamed =
      parser.isSet(QStringLiteral("platform")) || parser.isSet(QStringLiteral("display"));
  return line;
}

int UsageError(const QString& error) {
  quendrel::Stderr().Write("quendrel: " + error.toStdString() +
                           "\nRun with --help for the options.");
  return kExitUsage;
}

// One line for the game master who started the window where no display can be had,
// instead of Qt's advice to reinstall and an abort.
[[noreturn]] void NoDisplay(const char* why) {
  quendrel::Stderr().Write(std::string("quendrel: there is no display to open the window on (") +
                           why +
                           "); start it in a desktop session, or in a virtual display: "
                           "xvfb-run -a quendrel");
  std::_Exit(kExitFailure);
}

std::string DisplayName() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr ? display : "";
}

// A platform plugin asked for (QT_QPA_PLATFORM, -platform) that Qt does not have: the
// name and what Qt says it has instead, from the messages it gives before it gives up.
struct UnknownPlatform {
  QString name;
  QString available;  // "minimal, offscreen, xcb", or empty when Qt has none
};
std::optional<UnknownPlatform> unknownPlatform;

// Qt's "Could not find the Qt platform plugin "NAME" in ..." gives the name.
void NoteUnknownPlatform(const QString& text) {
  const QString start = QStringLiteral("Could not find the Qt platform plugin \"");
  if (!text.startsWith(start)) return;
  const qsizetype end = text.indexOf(QLatin1Char('"'), start.size());
  if (end < 0) return;
  unknownPlatform = UnknownPlatform{text.mid(start.size(), end - start.size()), QString()};
}

// Qt's fatal message ends "Available platform plugins are: a, b, c." (or with none).
QString AvailablePlatforms(const QString& fatal) {
  const QString start = QStringLiteral("Available platform plugins are:");
  const qsizetype at = fatal.indexOf(start);
  if (at < 0) return {};
  QString list = fatal.mid(at + start.size()).trimmed();
  if (list.endsWith(QLatin1Char('.'))) list.chop(1);
  return list.simplified();
}

// One line for a platform plugin Qt does not have: that, not the display, is what failed.
[[noreturn]] void NoSuchPlatform(const UnknownPlatform& platform) {
  quendrel::Stderr().Write(
      "quendrel: there is no Qt platform plugin \"" + platform.name.toStdString() +
      "\" (from QT_QPA_PLATFORM or -platform); " +
      (platform.available.isEmpty() ? std::string("Qt found none")
                                    : "Qt has: " + platform.available.toStdString()));
  std::_Exit(kExitFailure);
}

// While the application object is made, Qt's messages are held: if it finds no display
// they would only bury our one line; if all goes well they are passed on as they came.
std::vector<QString>* heldMessages = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    if (unknownPlatform.has_value()) {
      unknownPlatform->available = AvailablePlatforms(text);
      NoSuchPlatform(*unknownPlatform);
    }
    const std::string display = DisplayName();
    NoDisplay(display.empty() ? "Qt could not connect to one"
                              : ("DISPLAY=" + display + " cannot be reached").c_str());
  }
  NoteUnknownPlatform(text);
  heldMessages->push_back(qFormatLogMessage(type, context, text));
}

bool NoDisplayNamed() {
  const auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
  };
  return unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY");
}
// The evenings whose notes a sudden exit() (Qt's, when the X server goes away) writes
// first, as far as they were typed.
quendrel::Evenings* liveEvenings = nullptr;
void WriteNotesOnExit() {
  if (liveEvenings != nullptr) liveEvenings->WritePendingNotes();
}

// The evening the command line asks for: its file read, its log opened. Gives the exit
// status when it cannot be had.
std::optional<int> OpenFirst(CommandLine& line, quendrel::Evenings& evenings,
                             const quendrel::FormSetup& setup) {
  quendrel::OpenEvening& open = evenings.open;
  std::optional<quendrel::Evening> text;
  std::string told;
  if (line.resume.has_value()) {
    text = quendrel::ReadResumed(*line.resume);
    if (!text.has_value()) return kExitFailure;
    bool inUse = false;
    if (!line.readOnly) open.log = quendrel::ResumedLog(*line.resume, inUse);
    if (!line.readOnly && open.log == nullptr) return kExitFailure;
    if (line.readOnly) told = "Read only: nothing of this window is written to " + *line.resume;
  } else if (line.log.has_value()) {
    open.log = quendrel::OpenLog(*line.log);
    if (open.log == nullptr) return kExitFailure;
  } else {
    if (!line.seed.has_value()) line.seed = quendrel::ClockSeed();
    open.log = quendrel::OwnEveningFile(*line.seed, open.ownFile, told);
  }
  quendrel::MakeForm(open, line.seed, text, line.resume.value_or(""), setup);
  if (!told.empty()) open.form->Tell(QString::fromStdString(told));
  return std::nullopt;
}

// The house tables of --tables, read before any window opens: a file that cannot be read,
// or that has problems (each told as a compiler tells it), ends the start as a usage
// error does. Gives the exit status then.
std::optional<int> LoadTables(const CommandLine& line, quendrel::FormSetup& setup) {
  if (!line.tables.has_value()) return std::nullopt;
  const std::string& name = *line.tables;
  const quendrel::house::Loaded loaded = quendrel::house::LoadFile(name);
  if (loaded.error.has_value()) {
    quendrel::Stderr().Write("quendrel: --tables: cannot read " + name + ": " + *loaded.error);
    return kExitUsage;
  }
  if (!loaded.parsed.problems.empty()) {
    std::string text = "quendrel: " + name + " has problems, so none of its tables is loaded:";
    for (const quendrel::house::Problem& problem : loaded.parsed.problems) {
      text += "\n" + name + ":" + std::to_string(problem.line) + ":" +
              std::to_string(problem.column) + ": " + problem.message;
    }
    quendrel::Stderr().Write(text);
    return kExitUsage;
  }
  setup.tables = loaded.parsed.tables;
  setup.tablesName = QString::fromLocal8Bit(name.c_str());
  return std::nullopt;
}

// --resume without a file: the last evening kept, or a clear word that there is none.
bool FindLastEvening(CommandLine& line) {
  const std::optional<std::string> folder = quendrel::EveningsFolder();
  const std::optional<std::string> last =
      folder.has_value() ? quendrel::LastEvening(*folder) : std::nullopt;
  if (!last.has_value()) {
    quendrel::Stderr().Write(
        "quendrel: --resume: there is no evening kept in " +
        folder.value_or("the data folder (neither XDG_DATA_HOME nor HOME is set)") +
        " yet; start quendrel without --resume for a new one");
    return false;
  }
  line.resume = *last;
  return true;
}

// Makes the application object, with Qt's messages held until it is made (see above).
void StartApplication(QApplication*& application, int& argc, char* argv[]) {
  std::vector<QString> held;
  heldMessages = &held;
  const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
  application = new QApplication(argc, argv);
  qInstallMessageHandler(previous);
  heldMessages = nullptr;
  // From here on Qt's messages, like ours, never wait on stderr (see app/stderr_lines.h).
  quendrel::SendQtMessagesToStderr();
  for (const QString& message : held) quendrel::Stderr().Write(message.toStdString());
  QApplication::setApplicationName(QStringLiteral("Quendrel"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quendrel"));
  QApplication::setApplicationVersion(QStringLiteral(QUENDREL_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("quendrel"));
}

// What the command line asks for that needs no window; gives the exit status if so.
std::optional<int> AnswerWithoutWindow(const CommandLine& line) {
  if (line.help) {
    std::cout << line.helpText.toStdString();
    return kExitOk;
  }
  if (line.version) {
    std::cout << "quendrel " << QUENDREL_VERSION << '\n';
    return kExitOk;
  }
  if (!line.error.isEmpty()) return UsageError(line.error);
  return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
  // A log or a stderr that is a pipe whose reader has gone must cost a message, not the
  // session: its write then fails with EPIPE like any other failed write.
  std::signal(SIGPIPE, SIG_IGN);
  quendrel::CatchEndingSignals();

  QStringList raw;
  for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
  CommandLine line = Parse(raw);
  if (const std::optional<int> status = AnswerWithoutWindow(line)) return *status;
  if (line.log.has_value()) line.log = RawValue(argc, argv, "log");
  if (line.resume.has_value() && !line.resumeLast)
    line.log = line.resume = RawValue(argc, argv, "resume");
  if (line.tables.has_value()) line.tables = RawValue(argc, argv, "tables");
  quendrel::FormSetup setup{line.pageUrl, nullptr, {}};
  if (const std::optional<int> status = LoadTables(line, setup)) return *status;

  if (!line.platformNamed && NoDisplayNamed())
    NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
  QApplication* application = nullptr;
  StartApplication(application, argc, argv);
  quendrel::WatchEndingSignals(application);

  // A log that cannot be had stops the program with a message instead of losing the
  // night in silence.
  if (line.resumeLast && !FindLastEvening(line)) return kExitFailure;
  quendrel::Evenings evenings;
  if (const std::optional<int> status = OpenFirst(line, evenings, setup)) {
    // A signal that stopped the read of the log ends the program as its sender expects.
    if (const int signal = quendrel::EndingSignal(); signal != 0) {
      quendrel::Stderr().Finish();
      std::signal(signal, SIG_DFL);
      std::raise(signal);
    }
    return *status;
  }
  liveEvenings = &evenings;
  std::atexit(WriteNotesOnExit);
  evenings.Offer(*evenings.open.form);
  evenings.open.form->show();
  const int status = QApplication::exec();
  liveEvenings = nullptr;
  quendrel::Close(evenings.open);
  delete application;
  quendrel::Stderr().Finish();
  if (const int signal = quendrel::EndingSignal(); signal != 0) {
    // Ended by a signal, cleanly: whoever sent it is told so, as it expects.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  return status;
}
