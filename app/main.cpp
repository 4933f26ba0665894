// Quendrel: the game master picks Setting, Street and Light and rolls a street encounter.
//
//   quendrel [--seed N] [--log FILE]
//
// The command line is read twice: once before the application object exists, so that
// --help, --version, a bad seed and a log that cannot be opened are told even where no
// display can be had, and once after Qt has taken its own options (-platform, -style,
// -session ...) out of it, for whatever was still unknown the first time.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/form1.h"
#include "app/session_log.h"
#include "record/seed.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitLog = 1;    // the log file cannot be opened
constexpr int kExitUsage = 2;  // unknown option, bad value, stray argument

struct CommandLine {
  bool help = false;
  bool version = false;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> log;
  QString helpText;
  QString error;         // what is wrong, if anything
  bool unknown = false;  // something unknown, which may still turn out to be Qt's own
};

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
      QStringLiteral("Roll with this seed (0 to 18446744073709551615): the same seed gives "
                     "the same encounters in the same order, as quendrel-roll --seed does. "
                     "Without it the seed comes from the clock. Either way it is printed "
                     "on standard error at start."),
      QStringLiteral("N"));
  const QCommandLineOption log(
      QStringLiteral("log"),
      QStringLiteral("Append every encounter rolled to FILE, one JSON line each in the "
                     "schema of quendrel-roll --json, with the seed and the encounter's "
                     "place in the session."),
      QStringLiteral("FILE"));
  parser.addOptions({help, version, seed, log});

  CommandLine line;
  const bool parsed = parser.parse(arguments);
  line.helpText = parser.helpText();
  line.helpText.replace(QStringLiteral("<executable_name>"), QStringLiteral("quendrel"));
  line.help = parser.isSet(help);
  line.version = parser.isSet(version);
  if (!parsed) {
    line.error = parser.errorText();
    line.unknown = !parser.unknownOptionNames().isEmpty();
    return line;
  }
  if (!parser.positionalArguments().isEmpty()) {
    line.error =
        QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
    line.unknown = true;
    return line;
  }
  if (parser.isSet(seed)) {
    line.seed = quendrel::ParseSeed(parser.value(seed).toStdString());
    if (!line.seed.has_value()) {
      line.error = QStringLiteral(
                       "--seed takes an unsigned 64-bit number (0 to "
                       "18446744073709551615), not '%1'.")
                       .arg(parser.value(seed));
      return line;
    }
  }
  if (parser.isSet(log)) {
    line.log = parser.value(log).toStdString();
    if (line.log->empty()) line.error = QStringLiteral("--log needs a file name.");
  }
  return line;
}

int UsageError(const QString& error) {
  std::cerr << "quendrel: " << error.toStdString() << "\nRun with --help for the options.\n";
  return kExitUsage;
}

// Opens the session log, or says why it cannot be had.
std::unique_ptr<quendrel::SessionLog> OpenLog(const std::string& path) {
  auto log = std::make_unique<quendrel::SessionLog>(path);
  if (!log->IsOpen()) {
    std::cerr << "quendrel: cannot open the log " << path << ": " << log->Error() << '\n';
    return nullptr;
  }
  return log;
}

}  // namespace

int main(int argc, char* argv[]) {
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
  if (!line.error.isEmpty() && !line.unknown) return UsageError(line.error);

  // Opened before the window, and before Qt might find no display: a log that cannot be
  // had stops the program with a message instead of losing the night in silence.
  std::unique_ptr<quendrel::SessionLog> log;
  if (line.error.isEmpty() && line.log.has_value()) {
    log = OpenLog(*line.log);
    if (log == nullptr) return kExitLog;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quendrel"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quendrel"));
  QApplication::setApplicationVersion(QStringLiteral(QUENDREL_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("quendrel"));

  if (!line.error.isEmpty()) {
    // Qt has taken its own options out by now; what is still unknown is an error.
    line = Parse(QApplication::arguments());
    if (!line.error.isEmpty()) return UsageError(line.error);
    if (line.log.has_value()) {
      log = OpenLog(*line.log);
      if (log == nullptr) return kExitLog;
    }
  }

  quendrel::TForm1 form(quendrel::Session{nullptr, line.seed, log.get()});
  // Told at start, so that any night can be rolled again with --seed.
  std::cerr << "seed: " << *form.Seed() << std::endl;
  form.show();
  return QApplication::exec();
}
