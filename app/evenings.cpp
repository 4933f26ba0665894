#include "app/evenings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "app/ending_signals.h"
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

// What a long read shows: past a moment, a dialog with how far it has got (the bytes of
// the file, and the encounters found), over the window that asked for it if any. Between
// two slices the event loop takes a turn, so that the window stays responsive; until the
// dialog shows, the game master's input waits for the evening it is meant for.
class ReadProgress {
 public:
  ReadProgress(const std::string& path, std::uint64_t size, const ReadShown& shown)
      : path_(QString::fromLocal8Bit(path.c_str())), size_(size), shown_(shown) {
    clock_.start();
  }

  // After each slice; false where the game master stopped the read or the window is
  // ending.
  bool Tick(std::uint64_t bytes, std::uint64_t encounters, bool again) {
    if (QCoreApplication::instance() == nullptr) return true;
    if (dialog_ == nullptr && clock_.elapsed() >= shown_.after.count()) Show();
    if (dialog_ != nullptr && clock_.elapsed() - shownAt_ >= 50) {
      shownAt_ = clock_.elapsed();
      dialog_->setValue(size_ == 0 ? 0 : static_cast<int>(std::min(bytes, size_) * 1000 / size_));
      const QString mb = QStringLiteral("%1 of %2 MB");
      dialog_->setLabelText(
          (again ? QStringLiteral("Reading %1 again for its session…\n")
                 : QStringLiteral("Reading the evening of %1…\n"))
              .arg(path_) +
          mb.arg(static_cast<double>(bytes) / 1e6, 0, 'f', 1)
              .arg(static_cast<double>(size_) / 1e6, 0, 'f', 1) +
          QStringLiteral(", %1 encounters").arg(QLocale().toString(qulonglong(encounters))));
    }
    QCoreApplication::processEvents(dialog_ != nullptr ? QEventLoop::AllEvents
                                                       : QEventLoop::ExcludeUserInputEvents);
    return EndingSignal() == 0 && (dialog_ == nullptr || !dialog_->wasCanceled());
  }

 private:
  void Show() {
    dialog_ =
        std::make_unique<QProgressDialog>(QString(), QStringLiteral("Stop"), 0, 1000, shown_.over);
    dialog_->setWindowTitle(QStringLiteral("Quendrel"));
    dialog_->setWindowModality(shown_.over != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setObjectName(QStringLiteral("readProgress"));
    dialog_->show();
    shownAt_ = -1000;
  }

  QString path_;
  std::uint64_t size_;
  ReadShown shown_;
  QElapsedTimer clock_;
  qint64 shownAt_ = 0;  // when the dialog last changed
  std::unique_ptr<QProgressDialog> dialog_;
};

// Feeds the file `fd` to `reader` a slice at a time; false where the read was stopped,
// `error` the errno where it failed.
bool FeedFile(int fd, EveningReader& reader, ReadProgress& progress, std::size_t slice, bool again,
              int& error) {
  std::vector<char> buffer(std::max<std::size_t>(slice, 1));
  std::uint64_t fed = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      return false;
    }
    if (n == 0) return true;
    reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    fed += static_cast<std::uint64_t>(n);
    if (!progress.Tick(fed, reader.Encounters(), again)) return false;
  }
}

// The evening of a log to resume, read in slices and never held whole: the window keeps
// its newest encounters, older ones are read past, and the session is rolled again as it
// is read, so that what is held does not grow with the file. Or nothing after saying
// why it cannot be read. Only a file: the evening is appended to it afterwards.
std::optional<Evening> ReadLog(const std::string& path, const ReadShown& shown) {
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
  const auto size = static_cast<std::uint64_t>(status.st_size);
  ReadProgress progress(path, size, shown);
  EveningReader reader({.keep = History::kBound,
                        .progress = ProgressOf("reading " + path),
                        .size = size,
                        .replay = true});
  int error = 0;
  bool read = FeedFile(fd, reader, progress, shown.slice, false, error);
  std::optional<Evening> evening;
  if (read) evening = reader.Finish();
  // Where one pass could not follow the session (a file put together by hand), its
  // steps from a second.
  if (read && evening->plan.stepsNeeded) {
    read = ::lseek(fd, 0, SEEK_SET) == 0;
    if (!read) error = errno;
    EveningReader steps({.keep = 0, .progress = {}, .size = size});
    if (read) read = FeedFile(fd, steps, progress, shown.slice, true, error);
    if (read) evening->plan = steps.Finish().plan;
  }
  ::close(fd);
  if (!read) return fail(error != 0 ? std::strerror(error) : "the read was stopped");
  return evening;
}

}  // namespace

// The evening of a log to resume, or nothing after saying why it cannot be had. The
// window keeps the newest encounters of an evening; older ones are read past.
std::optional<Evening> ReadResumed(const std::string& path, const ReadShown& shown) {
  std::optional<Evening> read = ReadLog(path, shown);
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
  const std::optional<Evening> text = ReadResumed(*last, {.over = open.form.get()});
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
