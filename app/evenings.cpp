#include "app/evenings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "app/evening_files.h"
#include "app/history.h"
#include "app/stderr_lines.h"
#include "evening/words.h"
#include "record/seed.h"

namespace quendrel {

namespace {

// A long read or replay says how far it is, once it has taken a second.
std::function<void(double)> ProgressOf(const std::string& what) {
  const auto start = std::chrono::steady_clock::now();
  return [what, start](double share) {
    if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) return;
    Stderr().Write("quendrel: " + what + ": " + std::to_string(static_cast<int>(share * 100)) +
                   " %");
  };
}

// The evening of a log to resume, read in pieces and never held whole (the window keeps
// its newest encounters, and older ones are read past); or nothing after saying why it
// cannot be read. Only a file: the evening is appended to it afterwards.
std::optional<Evening> ReadLog(const std::string& path) {
  const auto fail = [&path](const std::string& why) {
    Stderr().Write("quendrel: cannot resume the log " + path + ": " + why);
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return fail("it is not a file");
  }
  EveningReader reader({.keep = History::kBound,
                        .progress = ProgressOf("reading " + path),
                        .size = static_cast<std::uint64_t>(status.st_size)});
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

}  // namespace

// The evening of a log to resume, or nothing after saying why it cannot be had. The
// window keeps the newest encounters of an evening; older ones are read past.
std::optional<Evening> ReadResumed(const std::string& path) {
  std::optional<Evening> read = ReadLog(path);
  if (!read.has_value()) return std::nullopt;
  const Evening& evening = *read;
  // A file that is no evening is not taken for one, nor appended to.
  if (evening.refused) {
    Stderr().Write("quendrel: " + path + ": " + Worded(evening.facts.front()));
    return std::nullopt;
  }
  return read;
}

// Opens the session log, or says why it cannot be had.
std::unique_ptr<SessionLog> OpenLog(const std::string& path) {
  auto log = std::make_unique<SessionLog>(path);
  if (!log->IsOpen()) {
    Stderr().Write("quendrel: cannot open the log " + path + ": " + log->Error());
    return nullptr;
  }
  return log;
}

// The evening's own file in the data folder, when no log is named: said once where it
// cannot be had, and the window goes on without keeping it.
std::unique_ptr<SessionLog> OwnEveningFile(std::uint64_t seed, std::string& made,
                                           std::string& told) {
  const std::optional<std::string> folder = EveningsFolder();
  std::string problem = folder.has_value() ? MakeFolder(*folder)
                                           : std::string("neither XDG_DATA_HOME nor HOME is set");
  if (problem.empty()) {
    const std::string path = NewEveningPath(*folder, std::time(nullptr), seed);
    auto log = std::make_unique<SessionLog>(path);
    if (log->IsOpen()) {
      made = path;
      return log;
    }
    problem = log->Error();
  }
  told = "This evening cannot be kept in " + folder.value_or("the data folder") + ": " + problem +
         "; the window goes on without keeping it (--log FILE keeps it elsewhere)";
  Stderr().Write("quendrel: " + told);
  return nullptr;
}

// The log of an evening resumed, or nothing after saying why (another window has it).
std::unique_ptr<SessionLog> ResumedLog(const std::string& path, bool& inUse) {
  auto log = std::make_unique<SessionLog>(path);
  inUse = log->InUse();
  if (log->IsOpen()) return log;
  Stderr().Write("quendrel: cannot open the log " + path + ": " + log->Error() +
                 (inUse ? ". To look at it there without writing to it, add --read-only; for a new "
                          "evening, start quendrel without --resume."
                        : ""));
  return nullptr;
}

// Makes the form of an evening, resumed from `text` where it is one; tells what it says.
void MakeForm(OpenEvening& evening, std::optional<std::uint64_t> seed,
              const std::optional<Evening>& resumed, const std::string& from,
              const FormSetup& setup) {
  evening.form = std::make_unique<TForm1>(WindowSession{nullptr, seed, evening.log.get()});
  if (!setup.pageAddress.isEmpty()) evening.form->SetPageAddress(setup.pageAddress);
  if (setup.tables != nullptr) evening.form->UseTables(setup.tables, setup.tablesName);
  if (resumed.has_value()) {
    // Told once, here and above the encounter shown.
    for (const std::string& told : evening.form->Resume(*resumed, QString::fromLocal8Bit(from)))
      Stderr().Write(std::string("quendrel: ").append(from).append(": ").append(told));
  }
  // Told at start, so that any night can be rolled again with --seed.
  Stderr().Write("seed: " + std::to_string(*evening.form->Seed()));
}

// A file made for an evening in which nothing was rolled holds nothing of the game
// master's: it goes, so that the folder keeps evenings only.
void Close(OpenEvening& evening) {
  if (evening.log != nullptr) {
    const std::string unfinished = evening.log->Finish();
    if (!unfinished.empty()) Stderr().Write("quendrel: " + unfinished);
  }
  evening.form.reset();
  evening.log.reset();
  struct stat status {};
  if (!evening.ownFile.empty() && ::stat(evening.ownFile.c_str(), &status) == 0 &&
      status.st_size == 0)
    ::unlink(evening.ownFile.c_str());
}

void Evenings::Offer(TForm1& form) {
  form.OfferEvenings();
  QObject::connect(&form, &TForm1::NewEveningAsked, &form,
                   [this] { QTimer::singleShot(0, [this] { New(); }); });
  QObject::connect(&form, &TForm1::LastEveningAsked, &form,
                   [this] { QTimer::singleShot(0, [this] { Last(); }); });
}

void Evenings::New() {
  OpenEvening next;
  std::string told;
  const std::uint64_t seed = ClockSeed();
  next.log = OwnEveningFile(seed, next.ownFile, told);
  // A new evening of the same night goes on with its tables.
  MakeForm(next, seed, std::nullopt, {},
           {open.form->PageAddress(), open.form->TablesInUse(), open.form->TablesName()});
  if (!told.empty()) next.form->Tell(QString::fromStdString(told));
  Replace(std::move(next));
}

void Evenings::Last() {
  const std::optional<std::string> folder = EveningsFolder();
  const std::optional<std::string> last =
      folder.has_value() ? LastEvening(*folder, Path()) : std::nullopt;
  if (!last.has_value()) {
    open.form->Tell(QStringLiteral("No other evening is kept in %1.")
                        .arg(QString::fromStdString(folder.value_or("the data folder"))));
    return;
  }
  const std::optional<Evening> text = ReadResumed(*last);
  OpenEvening next;
  bool inUse = false;
  if (text.has_value()) next.log = ResumedLog(*last, inUse);
  if (next.log == nullptr) {
    open.form->Tell(QStringLiteral("The last evening, %1, cannot be opened here%2.")
                        .arg(QString::fromStdString(*last),
                             inUse ? QStringLiteral(": it is open in another window") : QString()));
    return;
  }
  // Not the tables in use: the last evening is rolled again as its own file has it.
  MakeForm(next, std::nullopt, text, *last, {open.form->PageAddress(), nullptr, {}});
  Replace(std::move(next));
}

std::string Evenings::Path() const {
  return open.log != nullptr ? open.log->Path() : std::string();
}

void Evenings::Replace(OpenEvening next) {
  next.form->setGeometry(open.form->geometry());
  Offer(*next.form);
  next.form->show();
  open.form->close();  // its notes go to its log
  Close(open);
  open = std::move(next);
}

void Evenings::WritePendingNotes() {
  if (open.form != nullptr) open.form->WritePendingNotes();
}

}  // namespace quendrel
