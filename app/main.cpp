// Quendrel: the game master picks Setting, Street and Light and rolls a street encounter.
//
//   quendrel [--seed N] [--log FILE] | [--resume FILE]
//
// The whole command line, Qt's own options (-platform, -style, -session ...) included, is
// read before the application object exists, so that --help, --version and every usage
// error are told even where no display can be had. The log is opened only once the
// window can be, so a start that fails leaves no file behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/form1.h"
#include "app/session_log.h"
#include "app/stderr_lines.h"
#include "evening/words.h"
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

CommandLine Parse(const QStringList& arguments) {
  QCommandLineParser parser;
  // "-seed" is "--seed", never -s -e -e -d; so a Qt option like -reverse is not taken for
  // a cluster that happens to hold a -v.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      QStringLiteral("Rolls random street encounters of a fantasy town for the game master: "
                     "choose Setting, Street and Light and press Roll Encounter."));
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
                     "line of their own, when it is left."),
      QStringLiteral("FILE"));
  const QCommandLineOption resume(
      QStringLiteral("resume"),
      QStringLiteral("Reopen the evening FILE holds (a log of --log, or the page's JSON Lines "
                     "export): its encounters and notes in the history, the selections of "
                     "its last encounter, and its session's seed and count, so that the next "
                     "roll is the one quendrel-roll --seed gives next. New encounters and "
                     "notes are appended to FILE. Not with --seed; --log, if given, must name "
                     "FILE."),
      QStringLiteral("FILE"));
  parser.addOptions({help, version, seed, log, resume});
  parser.addOptions(QtOptions());

  CommandLine line;
  const bool parsed = parser.parse(arguments);
  line.helpText = parser.helpText();
  line.helpText.replace(QStringLiteral("<executable_name>"), QStringLiteral("quendrel"));
  line.help = parser.isSet(help);
  line.version = parser.isSet(version);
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
  // As in quendrel-roll: an option given twice is a mistake to tell, not one to guess at.
  for (const QCommandLineOption* once : {&seed, &log, &resume}) {
    if (parser.values(*once).size() > 1) {
      line.error = QStringLiteral("--%1 is given more than once.").arg(once->names().constFirst());
      return line;
    }
  }
  if (parser.isSet(seed)) {
    line.seed = quendrel::ParseSeed(parser.value(seed).toStdString());
    if (!line.seed.has_value()) {
      // In the roller's words, so that both programs refuse a seed alike.
      line.error =
          QString::fromStdString(quendrel::BadSeedMessage(parser.value(seed).toStdString()));
      return line;
    }
  }
  if (parser.isSet(log)) {
    line.log = parser.value(log).toStdString();
    if (line.log->empty()) line.error = QStringLiteral("--log needs a file name.");
  }
  if (parser.isSet(resume)) {
    line.resume = parser.value(resume).toStdString();
    // A resumed evening goes on with its own seed, in its own file: another seed or
    // another log would break the one or the other, so either is refused, not guessed at.
    if (line.resume->empty()) {
      line.error = QStringLiteral("--resume needs a file name.");
    } else if (line.seed.has_value()) {
      line.error = QStringLiteral(
          "--seed cannot be given with --resume: a resumed evening goes on with the seed of "
          "its log.");
    } else if (line.log.has_value() && *line.log != *line.resume) {
      line.error = QStringLiteral(
          "--log cannot name another file than --resume: a resumed evening is appended to the "
          "log it is read from.");
    }
  }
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

// The whole of a log to resume, or nothing after saying why it cannot be read. Only a
// file: the evening is appended to it afterwards.
std::optional<quendrel::Evening> ReadLog(const std::string& path) {
  const auto fail = [&path](const std::string& why) {
    quendrel::Stderr().Write("quendrel: cannot resume the log " + path + ": " + why);
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return fail("it is not a file");
  }
  // Read in pieces, never held whole: the window keeps the newest 1,000 encounters of an
  // evening, and older ones are read past. A long read says how far it is, once it has
  // taken a second.
  const auto start = std::chrono::steady_clock::now();
  const auto progress = [&path, start](double share) {
    if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) return;
    quendrel::Stderr().Write("quendrel: reading " + path + ": " +
                             std::to_string(static_cast<int>(share * 100)) + " %");
  };
  quendrel::EveningReader reader(
      {.keep = 1000, .progress = progress, .size = static_cast<std::uint64_t>(status.st_size)});
  std::vector<char> buffer(std::size_t{1} << 20);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return fail(std::strerror(error));
    }
    if (n == 0) break;
    reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
  ::close(fd);
  return reader.Finish();
}

// Opens the session log, or says why it cannot be had.
std::unique_ptr<quendrel::SessionLog> OpenLog(const std::string& path) {
  auto log = std::make_unique<quendrel::SessionLog>(path);
  if (!log->IsOpen()) {
    quendrel::Stderr().Write("quendrel: cannot open the log " + path + ": " + log->Error());
    return nullptr;
  }
  return log;
}

}  // namespace

int main(int argc, char* argv[]) {
  // A log or a stderr that is a pipe whose reader has gone must cost a message, not the
  // session: its write then fails with EPIPE like any other failed write.
  std::signal(SIGPIPE, SIG_IGN);

  QStringList raw;
  for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
  CommandLine line = Parse(raw);
  if (line.help) {
    std::cout << line.helpText.toStdString();
    return kExitOk;
  }
  if (line.version) {
    std::cout << "quendrel " << QUENDREL_VERSION << '\n';
    return kExitOk;
  }
  if (!line.error.isEmpty()) return UsageError(line.error);
  if (line.log.has_value()) line.log = RawValue(argc, argv, "log");
  if (line.resume.has_value()) line.log = line.resume = RawValue(argc, argv, "resume");

  if (!line.platformNamed && NoDisplayNamed())
    NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
  std::vector<QString> held;
  heldMessages = &held;
  const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
  QApplication application(argc, argv);
  qInstallMessageHandler(previous);
  heldMessages = nullptr;
  // From here on Qt's messages, like ours, never wait on stderr (see app/stderr_lines.h).
  quendrel::SendQtMessagesToStderr();
  for (const QString& message : held) quendrel::Stderr().Write(message.toStdString());
  QApplication::setApplicationName(QStringLiteral("Quendrel"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quendrel"));
  QApplication::setApplicationVersion(QStringLiteral(QUENDREL_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("quendrel"));

  // A log that cannot be had stops the program with a message instead of losing the
  // night in silence.
  std::optional<quendrel::Evening> resumed;
  if (line.resume.has_value()) {
    resumed = ReadLog(*line.resume);
    if (!resumed.has_value()) return kExitFailure;
    // A file that is no evening is not taken for one, nor appended to.
    if (resumed->refused) {
      quendrel::Stderr().Write("quendrel: " + *line.resume + ": " +
                               quendrel::Worded(resumed->facts.front()));
      return kExitFailure;
    }
  }
  std::unique_ptr<quendrel::SessionLog> log;
  if (line.log.has_value()) {
    log = OpenLog(*line.log);
    if (log == nullptr) return kExitFailure;
  }

  quendrel::TForm1 form(quendrel::WindowSession{nullptr, line.seed, log.get()});
  if (resumed.has_value()) {
    // Told once, here and above the encounter shown.
    for (const std::string& told : form.Resume(*resumed, QString::fromLocal8Bit(*line.resume)))
      quendrel::Stderr().Write("quendrel: " + *line.resume + ": " + told);
  }
  // Told at start, so that any night can be rolled again with --seed.
  quendrel::Stderr().Write("seed: " + std::to_string(*form.Seed()));
  form.show();
  const int status = QApplication::exec();
  if (log != nullptr) {
    const std::string unfinished = log->Finish();
    if (!unfinished.empty()) quendrel::Stderr().Write("quendrel: " + unfinished);
  }
  quendrel::Stderr().Finish();
  return status;
}
