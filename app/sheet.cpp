/*
 * Turns encounters into a sheet that can be saved as PDF or printed. PrepareSheet checks the
 * request, rolls the encounters on the session and gathers their text, places and links in a
 * Sheet; SheetDocument sets that as a text document and marks where each encounter starts. LaidOut
 * reads those marks to place page breaks for one particular device, and PaintSheet draws the
 * result page by page onto whichever device WriteSheetPdf or PrintSheet supplies. Trouble comes
 * back as a sentence to show, with an empty string for none, except that PrepareSheet throws when
 * its request is unusable.
 */
#include "app/sheet.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileDialog>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <exception>
#include <stdexcept>

#include "record/names.h"
#include "session/session.h"

namespace quendrel {
namespace {

// The first block of each encounter carries its place on the sheet, so that the
// encounter can be kept whole on a page once the document is laid out.
constexpr int kEncounterStart = QTextFormat::UserProperty;

// Margins of the sheet's pages.
constexpr qreal kMarginMm = 15;

// A value from outside as a message shows it: cut to 40 characters, and any character
// that could reorder or hide the words around it shown by its code.
QString Cut(const QString& text) {
  QString shown;
  int characters = 0;
  // Whole code points are counted, not UTF-16 units, so a character outside the basic plane counts
  // once and is never split in half.
  for (const char32_t c : text.toUcs4()) {
    // Tested before the character is added: a text of exactly 40 stays as it is, and only a 41st
    // brings the ellipsis.
    if (characters == 40) {
      shown += QChar(0x2026);
      break;
    }
    const QChar::Direction direction = QChar::direction(c);
    if (QChar::isPrint(c) && direction != QChar::DirLRE && direction != QChar::DirRLE &&
        direction != QChar::DirLRO && direction != QChar::DirRLO) {
      shown += QString::fromUcs4(&c, 1);
    } else {
      // At least four hex digits, so a newline shows as U+000A. The code counts as one of the 40
      // characters, however many it takes to show.
      shown += QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    ++characters;
  }
  return shown;
}

// The same in quotation marks.
QString Quoted(const QString& text) { return QChar(0x201C) + Cut(text) + QChar(0x201D); }

// Works on a clone, because the breaks depend on the device's resolution and page: the caller's
// document stays free of them and can go to a PDF and then to a printer.
std::unique_ptr<QTextDocument> LaidOut(const QTextDocument& document, QPagedPaintDevice& device) {
  std::unique_ptr<QTextDocument> laid(document.clone());
  QAbstractTextDocumentLayout* layout = laid->documentLayout();
  layout->setPaintDevice(&device);
  // The page body inside the margins, in the device's own pixels, the same unit the layout
  // measures in once it has the paint device.
  const QRect body = device.pageLayout().paintRectPixels(device.logicalDpiX());
  laid->setPageSize(QSizeF(body.size()));
  const qreal page = body.height();
  // An encounter that a page break would cut, and that fits on a page, starts the next
  // page instead. Each break moves what follows, so the encounters are taken in order.
  for (QTextBlock start = laid->begin(); start.isValid();) {
    QTextBlock end = start;
    QTextBlock next = start.next();
    // An encounter runs up to the next marked block or the end of the document. The title and the
    // line about the session come before the first mark, so they form a stretch of their own that
    // is passed over below.
    while (next.isValid() && !next.blockFormat().hasProperty(kEncounterStart)) {
      end = next;
      next = next.next();
    }
    if (start.blockFormat().hasProperty(kEncounterStart)) {
      const qreal top = layout->blockBoundingRect(start).top();
      const qreal bottom = layout->blockBoundingRect(end).bottom();
      // With pages 1000 high, an encounter from 900 to 1100 starts on page 0 and ends on page 1,
      // so it is cut. One ending at exactly 1000 is not: the 1 taken off keeps its last pixel on
      // page 0.
      const bool cut = static_cast<int>(top / page) != static_cast<int>((bottom - 1) / page);
      // An encounter taller than a page would be cut wherever it started, so it stays where it is.
      if (cut && bottom - top <= page) {
        QTextBlockFormat breaks;
        breaks.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // Merged rather than set, so the block keeps its margin and its encounter mark.
        QTextCursor(start).mergeBlockFormat(breaks);
        // Qt lays out again only what it takes for changed; everything after the break
        // moves, and is laid out again from here.
        laid->markContentsDirty(start.position(), laid->characterCount() - start.position());
      }
    }
    start = next;
  }
  return laid;
}

// Shared by SheetPages and WriteSheetPdf, so the pages counted are the pages the PDF gets.
void SetUpPages(QPagedPaintDevice& device) {
  device.setPageSize(QPageSize(QPageSize::A4));
  device.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                        QPageLayout::Millimeter);
}

}  // namespace

// Gives an empty string for an address that will do. A fragment is refused, even an empty one
// after a bare "#", because SheetLink adds its own.
QString PageAddressProblem(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
  bool plain = true;
  // Looks at the address as typed, not as QUrl parsed it, since SheetLink puts the typed text into
  // the link unchanged.
  for (const QChar c : address) plain = plain && c.isPrint() && !c.isSpace();
  if (url.isValid() && web && !url.host().isEmpty() && !url.hasFragment() && plain) return {};
  return QStringLiteral(
             "The page's address must be an http or https address with no \u201C#\u201D part, "
             "such as %1, not %2.")
      .arg(QLatin1String(kDefaultPageAddress), Quoted(address));
}

// The dice go in the order given: faces 3 and 5 end the link in "dice=3,5". Without faces there is
// no roll to point to, and the link is empty.
QString SheetLink(const QString& pageAddress, const Selections& selections,
                  std::span<const int> faces) {
  if (faces.empty()) return {};
  QStringList dice;
  for (const int face : faces) dice << QString::number(face);
  const auto name = [](std::string_view item) {
    return QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
  };
  // One arg() call fills all four places in a single pass, so a percent sign in a name is not
  // taken for a place to fill.
  return pageAddress + QStringLiteral("#setting=%1&street=%2&light=%3&dice=%4")
                           .arg(name(SettingName(selections.Setting)),
                                name(StreetName(selections.Street)),
                                name(LightName(selections.Light)), dice.join(QLatin1Char(',')));
}

// Takes the text as typed, so that an empty field, something that is no number and a number out of
// range each get their own message.
QString SheetCountProblem(const QString& typed) {
  const QString count = typed.trimmed();
  if (count.isEmpty()) {
    return QStringLiteral("Say how many encounters the sheet holds: 1 to %1.")
        .arg(kMaxSheetEncounters);
  }
  // One leading minus is passed over, so "-3" is told it is out of range rather than not a number.
  // A minus alone leaves no digits and is no number.
  const QStringView digits = QStringView(count).mid(count.startsWith(QLatin1Char('-')) ? 1 : 0);
  bool number = !digits.isEmpty();
  // Compared with 0 to 9 directly, because QChar::isDigit would also accept the digits of other
  // scripts.
  for (const QChar c : digits) number = number && c >= QLatin1Char('0') && c <= QLatin1Char('9');
  if (!number) {
    return QStringLiteral("A sheet holds 1 to %1 encounters; %2 is not a number.")
        .arg(kMaxSheetEncounters)
        .arg(Quoted(count));
  }
  // A row of digits too long for an int leaves `fits` false and gets the out-of-range message, as
  // 0 does.
  bool fits = false;
  const int n = count.toInt(&fits);
  if (fits && n >= 1 && n <= kMaxSheetEncounters) return {};
  return QStringLiteral("A sheet holds 1 to %1 encounters, not %2.")
      .arg(kMaxSheetEncounters)
      .arg(Cut(count));
}

// Splits the text on show into the encounter and the game master's notes, by checking whether the
// rolled lines still stand untouched at its start. The link is kept either way.
SheetEncounter ShownEncounter(std::span<const std::string> lines, const QString& shown,
                              std::uint64_t number, const QString& place, const QString& link) {
  SheetEncounter encounter{number, place, {}, {}, link};
  QStringList own;
  for (const std::string& line : lines) own << QString::fromStdString(line);
  const QString joined = own.join(QLatin1Char('\n'));
  // The rolled lines must end where a line of the shown text ends. With lines "A" and "B", the
  // text "A\nB\nfled" gives the note "fled", while "A\nBees" counts as rewritten, though it starts
  // with the same characters.
  const bool standing =
      !lines.empty() && shown.startsWith(joined) &&
      (shown.size() == joined.size() || shown[joined.size()] == QLatin1Char('\n'));
  if (standing) {
    encounter.lines.assign(lines.begin(), lines.end());
    encounter.notes = shown.mid(joined.size()).trimmed();
  } else {
    // The game master's own text is the encounter now; a line's trailing spaces go.
    QStringList typed = shown.trimmed().split(QLatin1Char('\n'));
    // Blank lines inside the text are kept as empty lines, and a text that is blank altogether
    // gives one empty line. Notes stay empty here, as nothing tells them from the encounter any
    // more.
    for (const QString& line : typed) {
      QString kept = line;
      while (!kept.isEmpty() && kept.back().isSpace()) kept.chop(1);
      encounter.lines.push_back(kept.toStdString());
    }
  }
  return encounter;
}

Sheet PrepareSheet(Session& session, const SheetRequest& request, const QString& place,
                   const QString& pageAddress, const SheetRolledFn& rolled) {
  // Both checks come before the first roll, so a refused request leaves the session where it was.
  for (const QString& problem :
       {SheetCountProblem(QString::number(request.count)), PageAddressProblem(pageAddress)}) {
    if (!problem.isEmpty()) throw std::invalid_argument(problem.toStdString());
  }
  Sheet sheet;
  sheet.title = (request.count == 1 ? QStringLiteral("1 encounter")
                                    : QStringLiteral("%1 encounters").arg(request.count)) +
                QStringLiteral(": ") + place;
  // The first number this sheet can get. With 12 rolled before and three rolled here, `first` is
  // 13 and Rolled() ends at 15; if Rolled() has not moved, `last` stays below `first` and the
  // sheet says that no encounter of the session is on it.
  const std::uint64_t first = session.Rolled() + 1;
  for (int i = 0; i < request.count; ++i) {
    // Stays null when the roll throws, which is how the rest of the loop, and the caller's
    // `rolled`, tell a failure.
    const Encounter* encounter = nullptr;
    QString failure;
    try {
      encounter = &session.Roll(request.selections);
    } catch (const std::exception& fault) {
      failure = QStringLiteral("The encounter could not be rolled: %1")
                    .arg(QString::fromUtf8(fault.what()));
    }
    SheetEncounter entry;
    entry.place = place;
    if (encounter != nullptr) {
      entry.lines.assign(encounter->lines.begin(), encounter->lines.end());
      std::vector<int> faces;
      faces.reserve(encounter->draws.size());
      for (const DrawRecord& draw : encounter->draws) faces.push_back(draw.face);
      entry.link = SheetLink(pageAddress, request.selections, faces);
    } else {
      // The failure takes the place of the encounter's text, so the sheet itself says why it ends
      // there.
      entry.lines.push_back(failure.toStdString());
    }
    // The caller's function runs once per roll, failed ones included, and the number it returns is
    // the one printed. Without it the encounter's own number serves, or the session's count after
    // a failure.
    entry.number = rolled ? rolled(session, encounter, failure)
                          : (encounter != nullptr ? encounter->n : session.Rolled());
    sheet.encounters.push_back(std::move(entry));
    // A roll that failed would fail again on the same dice (a script put back where it
    // was), or the engine is at fault: the sheet stops where the session did.
    if (encounter == nullptr) break;
  }
  const std::uint64_t last = session.Rolled();
  const QString which = last >= first
                            ? QStringLiteral("its encounters %1 to %2").arg(first).arg(last)
                            : QStringLiteral("no encounter of it");
  const std::optional<std::uint64_t> seed = session.Seed();
  sheet.about = seed.has_value()
                    ? QStringLiteral("Rolled on the session of seed %1: %2.").arg(*seed).arg(which)
                    : QStringLiteral("Rolled on the evening's session: %1.").arg(which);
  return sheet;
}

std::unique_ptr<QTextDocument> SheetDocument(const Sheet& sheet) {
  auto document = std::make_unique<QTextDocument>();
  // The device's page margins already surround the text; the document's own would add to them.
  document->setDocumentMargin(0);
  QFont font = document->defaultFont();
  font.setPointSizeF(10.5);
  // No ligatures: text taken from the PDF (copied, searched) reads "fight", not a glyph
  // that stands for "fi".
  font.setStyleStrategy(QFont::PreferNoShaping);
  document->setDefaultFont(font);
  // A link is one long word: it breaks where the page ends rather than running off it.
  QTextOption wrap = document->defaultTextOption();
  wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document->setDefaultTextOption(wrap);

  QTextCursor cursor(document.get());
  // A new document already holds one empty block. The first paragraph takes it over instead of
  // inserting another, which would leave a blank line at the top.
  bool first = true;
  // Each piece of text is a paragraph of its own; a newline in it (in notes) starts
  // another with the same formats.
  const auto paragraphs = [&](const QTextBlockFormat& block, const QTextCharFormat& chars,
                              const QString& text) {
    QTextBlockFormat format = block;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
      if (first) {
        cursor.setBlockFormat(format);
        first = false;
      } else {
        cursor.insertBlock(format);
      }
      QString plain = line;
      plain.remove(QLatin1Char('\r'));
      cursor.insertText(plain, chars);
      // Only the first line of a piece may carry the mark; a second marked block would look to
      // LaidOut like another encounter.
      format.clearProperty(kEncounterStart);
    }
  };

  QTextCharFormat plain;
  plain.setFontPointSize(10.5);
  QTextCharFormat bold = plain;
  bold.setFontWeight(QFont::Bold);

  if (!sheet.title.isEmpty()) {
    QTextCharFormat title = bold;
    title.setFontPointSize(14);
    paragraphs(QTextBlockFormat(), title, sheet.title);
  }
  if (!sheet.about.isEmpty()) {
    QTextCharFormat about = plain;
    about.setFontPointSize(9);
    QTextBlockFormat block;
    block.setTopMargin(2);
    paragraphs(block, about, sheet.about);
  }
  for (std::size_t i = 0; i < sheet.encounters.size(); ++i) {
    const SheetEncounter& encounter = sheet.encounters[i];
    QTextBlockFormat heading;
    // LaidOut only asks whether the property is there, so index 0 marks a start as well as any
    // other.
    heading.setProperty(kEncounterStart, static_cast<int>(i));
    // `first` still holds here when the sheet has neither title nor about line, and then no gap is
    // left above the first encounter.
    heading.setTopMargin(first ? 0 : 16);
    QTextCharFormat number = bold;
    number.setFontPointSize(9);
    QString title = QStringLiteral("No. %1").arg(encounter.number);
    if (!encounter.place.isEmpty()) title += QStringLiteral(" \u00B7 ") + encounter.place;
    paragraphs(heading, number, title);

    QTextBlockFormat line;
    line.setTopMargin(2);
    for (std::size_t k = 0; k < encounter.lines.size(); ++k) {
      paragraphs(line, k == 0 ? bold : plain, QString::fromStdString(encounter.lines[k]));
    }
    if (!encounter.notes.isEmpty()) {
      QTextBlockFormat notes = line;
      notes.setLeftMargin(18);
      QTextCharFormat italic = plain;
      italic.setFontItalic(true);
      paragraphs(notes, italic, encounter.notes);
    }
    if (!encounter.link.isEmpty()) {
      QTextBlockFormat block = line;
      block.setTopMargin(4);
      QTextCharFormat link = plain;
      link.setFontPointSize(8);
      link.setAnchor(true);
      // The target is the whole address, even where the visible text wraps over several lines.
      link.setAnchorHref(encounter.link);
      paragraphs(block, link, encounter.link);
    }
  }
  return document;
}

// Gives the number of pages drawn, or 0 if the device could not be started, advanced or finished;
// callers take 0 as failure.
int PaintSheet(const QTextDocument& document, QPagedPaintDevice& device) {
  const std::unique_ptr<QTextDocument> laid = LaidOut(document, device);
  const QSizeF page = laid->pageSize();
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  const int pages = laid->pageCount();
  for (int i = 0; i < pages; ++i) {
    // The device starts on its first page, so a new one is asked for only from the second on.
    if (i > 0 && !device.newPage()) return 0;
    painter.save();
    // The layout is one tall column. With pages 1000 high, page index 2 moves it up by 2000 and
    // clips it to 2000 through 3000, which lands at the top of the paper.
    painter.translate(0, -i * page.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, i * page.height(), page.width(), page.height());
    // Otherwise text without a colour of its own would take the application's palette, which is
    // light under a dark theme.
    context.palette.setColor(QPalette::Text, Qt::black);
    laid->documentLayout()->draw(&painter, context);
    painter.restore();
  }
  return painter.end() ? pages : 0;
}

// Lays the document out for a PDF without drawing it; the buffer is there only to give the writer
// something to write to. A printer with other paper may need a different number of pages.
int SheetPages(const QTextDocument& document) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  SetUpPages(writer);
  return LaidOut(document, writer)->pageCount();
}

QString WriteSheetPdf(const QTextDocument& document, const QString& path) {
  const auto failed = [&path](const QString& why) {
    return QStringLiteral("The sheet could not be saved as %1: %2").arg(path, why);
  };
  // Written beside the file and put in its place once whole: a failed write leaves a
  // sheet saved before as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString());
  {
    // The writer lives in a block of its own, so it is finished with the file before commit() puts
    // the file in place.
    QPdfWriter writer(&file);
    SetUpPages(writer);
    writer.setCreator(QStringLiteral("Quendrel"));
    writer.setTitle(QStringLiteral("Quendrel sheet"));
    if (PaintSheet(document, writer) == 0) {
      // Makes sure that what was written so far is discarded and never replaces the file at
      // `path`.
      file.cancelWriting();
      return failed(QStringLiteral("its pages could not be drawn"));
    }
  }
  // Write errors from earlier, such as a disk that filled up while drawing, also surface here.
  if (!file.commit()) return failed(file.errorString());
  return {};
}

// Closing the dialog without a choice gives an empty string, just as a successful save does.
QString SaveSheetPdf(const QTextDocument& document, QWidget* parent, const QString& suggestedName) {
  QFileDialog dialog(parent, QStringLiteral("Save as PDF"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
  // Added when the name typed has no suffix: "evening" is saved as "evening.pdf".
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.selectFile(suggestedName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return WriteSheetPdf(document, dialog.selectedFiles().constFirst());
}

QString PrintSheet(const QTextDocument& document, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  // Set before the dialog opens, so they are its starting values. The paper size is left to the
  // printer, unlike the A4 of the PDF, and PaintSheet lays the document out for whatever was
  // chosen.
  printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                         QPageLayout::Millimeter);
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return {};
  if (PaintSheet(document, printer) > 0) return {};
  // A file name is set when the dialog was told to print to a file; the message then names that
  // file instead of the printer.
  const QString where = printer.outputFileName().isEmpty()
                            ? QStringLiteral("on %1").arg(printer.printerName())
                            : QStringLiteral("to %1").arg(printer.outputFileName());
  return QStringLiteral("The sheet could not be printed %1.").arg(where);
}

}  // namespace quendrel
