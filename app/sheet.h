// The printed sheet: encounters laid out for paper, each with its number, its place, its
// notes and the link that reopens it on the page; rolled as a prepared sheet on the
// evening's session, or the one encounter shown. The document is built from plain values,
// so that what a sheet holds is tested without a window or a printer.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/desk.h"

class QPagedPaintDevice;
class QTextDocument;
class QWidget;

namespace quendrel {

class Session;
struct Encounter;

// Where the links start when the window is given no page address: the page as
// `make web-serve` serves it. The window cannot know where the page is hosted, so the
// fragment after it is what counts: it reopens the encounter on any copy of the page.
inline constexpr char kDefaultPageAddress[] = "http://127.0.0.1:8080/";

// Empty where `address` can start a printed link (http or https, a host, no fragment);
// else what is wrong with it, in a sentence.
QString PageAddressProblem(const QString& address);

// The page's link to exactly these dice: "ADDRESS#setting=S&street=T&light=L&dice=F1,F2".
// Empty without faces: an encounter whose dice are not known has no link.
QString SheetLink(const QString& pageAddress, const Selections& selections,
                  std::span<const int> faces);

inline constexpr int kMaxSheetEncounters = 100;

// Empty for a count of 1 to 100 encounters; else the sentence that refuses it. `typed` is
// the count as the game master typed it ("0", "150", "a few").
QString SheetCountProblem(const QString& typed);

// One encounter as the sheet prints it.
struct SheetEncounter {
  std::uint64_t number = 0;        // "No. 7": its number in the evening, as the window gives it
  QString place;                   // "Poor Quarter, Main Street, Day", as the window names it
  std::vector<std::string> lines;  // as rolled
  QString notes;                   // what was typed under it; empty: none
  QString link;                    // empty: none
};

struct Sheet {
  QString title;  // above the encounters; empty: none
  QString about;  // under the title: what the encounters were rolled on
  std::vector<SheetEncounter> encounters;
};

// The encounter shown in the output area, as the sheet prints it: its own lines and the
// notes under them; where the game master changed its own lines, the text shown is the
// encounter, and it has no notes apart.
SheetEncounter ShownEncounter(std::span<const std::string> lines, const QString& shown,
                              std::uint64_t number, const QString& place, const QString& link);

// What a prepared sheet is rolled for.
struct SheetRequest {
  int count = 20;
  Selections selections;
};

// Told of each roll of a prepared sheet as it is rolled: the encounter, or null for a roll
// that failed (`failure` says why). The window logs and keeps the encounter here, as a
// click's; gives the number the sheet prints it with.
using SheetRolledFn = std::function<std::uint64_t(const Session& session, const Encounter* rolled,
                                                  const QString& failure)>;

// Rolls the request's encounters on the session, one ordinary roll each, so that they are
// the session's next ones and replay as any other. Without `rolled`, each is numbered by
// its place in the session. A count outside 1..100, or a page address that cannot start a
// link, throws std::invalid_argument with the sentence that refuses it, before any die is
// drawn. A roll that fails is on the sheet as the window tells it, and ends the sheet.
Sheet PrepareSheet(Session& session, const SheetRequest& request, const QString& place,
                   const QString& pageAddress, const SheetRolledFn& rolled = {});

// The sheet as a document, plain text throughout: nothing in an encounter or its notes is
// read as markup.
std::unique_ptr<QTextDocument> SheetDocument(const Sheet& sheet);

// Lays the document out on the device's pages, an encounter kept whole on one page where
// it fits on one, and paints them. Gives the pages painted, or 0 when the device could
// not be painted on.
int PaintSheet(const QTextDocument& document, QPagedPaintDevice& device);

// The pages the document takes on A4 with the sheet's margins, as WriteSheetPdf writes it.
int SheetPages(const QTextDocument& document);

// Writes the document as a PDF (A4) to `path`, replacing a file there only once the whole
// PDF is written. Empty on success; else what went wrong, naming the file.
QString WriteSheetPdf(const QTextDocument& document, const QString& path);

// "Save as PDF…": asks for the file, then writes it. Empty when saved or cancelled; else
// what went wrong.
QString SaveSheetPdf(const QTextDocument& document, QWidget* parent,
                     const QString& suggestedName = QStringLiteral("quendrel-sheet.pdf"));

// "Print…": the print dialog, then the pages. Empty when printed or cancelled; else what
// went wrong.
QString PrintSheet(const QTextDocument& document, QWidget* parent);

}  // namespace quendrel
