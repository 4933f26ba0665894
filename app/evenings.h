// The window's evenings as the program opens them: a log read and resumed, a log named,
// or the evening's own file in the data folder; and another opened in the place of the
// one open when the game master asks for a new evening or for the last one kept.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/form1.h"
#include "app/session_log.h"
#include "evening/evening.h"

namespace quendrel {

// How the read of a log to resume shows how far it has got.
struct ReadShown {
  // A dialog says so once the read has taken this long; a test makes it shorter.
  std::chrono::milliseconds after{1000};
  // Read between two turns of the event loop.
  std::size_t slice = std::size_t{1} << 18;
  // The window the dialog stands over; none: one of its own, as at start.
  QWidget* over = nullptr;
};

// The evening of a log to resume, or nothing after saying why it cannot be had (it cannot
// be read, it is no evening, or the game master stopped its read). Read in one pass, its
// session rolled again as it goes: what it holds is the newest encounters the window
// keeps and the session's position, whatever the size of the file.
std::optional<Evening> ReadResumed(const std::string& path, const ReadShown& shown = {});
// Opens a log named on the command line, or says why it cannot be had.
std::unique_ptr<SessionLog> OpenLog(const std::string& path);
// Opens the log of an evening resumed, or says why not; `inUse`: another window has it.
std::unique_ptr<SessionLog> ResumedLog(const std::string& path, bool& inUse);
// The evening's own file in the data folder, `made` its name; where it cannot be had,
// nothing, and `told` what was said of it (once, on stderr).
std::unique_ptr<SessionLog> OwnEveningFile(std::uint64_t seed, std::string& made,
                                           std::string& told);

// One evening of the window: its log (if it has one) and its form.
struct OpenEvening {
  std::unique_ptr<SessionLog> log;
  std::unique_ptr<TForm1> form;
  std::string ownFile;  // the file made for it in the evenings folder, if it was
};

// What a form is given beside its evening: where its printed links start (empty: the
// default), and the house tables it rolls with from the start (null: none).
struct FormSetup {
  QString pageAddress;
  std::shared_ptr<const house::TableSet> tables;
  QString tablesName;
};

// Makes the form of an evening, resumed where `resumed` is given; tells what it says,
// and the seed. The tables are in use before the resume, whose session they rolled.
void MakeForm(OpenEvening& evening, std::optional<std::uint64_t> seed,
              const std::optional<Evening>& resumed, const std::string& from,
              const FormSetup& setup = {});
// Writes what the log holds back and closes the evening.
void Close(OpenEvening& evening);

class Evenings {
 public:
  OpenEvening open;

  // Offers the evenings' entries in the form's menu.
  void Offer(TForm1& form);
  // A new evening, in a file of its own, in the place of the one open.
  void New();
  // The evening kept last, other than the one open, in its place; or a word why not.
  void Last();
  // The notes the open form has not written yet, for an ending without time for a pause.
  void WritePendingNotes();

 private:
  std::string Path() const;
  void Replace(OpenEvening next);
};

}  // namespace quendrel
