// The printed sheet: the window's PDF of a prepared sheet, read back with poppler's
// pdftotext and pdfinfo, holds the session's encounters (the roller's, for its seed),
// their numbers and links, on the pages such a sheet needs; and a count outside 1..100
// is refused.
#include "app/sheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/session_log.h"
#include "app/sheet_dialog.h"
#include "cli/roller.h"
#include "session/session.h"
#include "tests/roller_support.h"
#include "tests/window/text_lines.h"
#include "tests/window/window_input.h"

namespace quendrel::testing {
namespace {

// What quendrel-roll prints for these arguments (argv[0] left out).
std::string Roller(const std::vector<std::string>& arguments) {
  const testing::Result run = testing::Roll(arguments);
  if (run.code != 0) qWarning("quendrel-roll failed: %s", run.err.c_str());
  return run.out;
}

std::vector<std::string> Plus(std::vector<std::string> arguments, const std::string& more) {
  arguments.push_back(more);
  return arguments;
}

// The roller's text mode cut into its encounters, each a list of lines.
std::vector<std::vector<std::string>> Encounters(const std::string& text) {
  std::vector<std::vector<std::string>> encounters(1);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line == "---") {
      encounters.emplace_back();
    } else {
      encounters.back().push_back(line);
    }
  }
  return encounters;
}

// A poppler tool's output; the test fails where the tool is missing or fails.
QString Poppler(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    qWarning("%s failed (scripts/install-deps.sh installs poppler-utils): %s", qPrintable(tool),
             qPrintable(process.errorString() + QString::fromUtf8(process.readAllStandardError())));
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString& pdf) {
  const QRegularExpressionMatch pages =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
          .match(Poppler(QStringLiteral("pdfinfo"), {pdf}));
  return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QString PageText(const QString& pdf, int page) {
  return Poppler(
      QStringLiteral("pdftotext"),
      {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
       QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

// Text as words: the PDF's line breaks and runs of spaces are the layout's, not the text's.
QString Words(const QString& text) { return text.simplified(); }
// A link has no spaces; the page's width may break it anywhere.
QString Unbroken(const QString& text) {
  QString out = text;
  out.remove(QRegularExpression(QStringLiteral("\\s")));
  return out;
}

// Accepts the file dialog that opens next with `path`, as its Save button does.
void SaveNextFileAs(const QString& path) {
  QTimer::singleShot(0, [path] {
    auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (files == nullptr) return;
    files->selectFile(path);
    static_cast<QDialog*>(files)->accept();
  });
}

// Triggers an entry of the output area's menu, as a game master picks it.
bool PickEntry(TForm1& form, const QString& text) {
  QMenu* menu = OpenOutputMenu(form);
  QAction* entry = menu != nullptr ? Entry(menu, text) : nullptr;
  const bool enabled = entry != nullptr && entry->isEnabled();
  if (enabled) entry->trigger();
  if (menu != nullptr) menu->close();
  return enabled;
}

// The encounters of a log, its notes lines left out.
std::vector<std::string> EncounterLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(file.readAll().toStdString()))
    if (line.rfind(R"({"notes")", 0) != 0) lines.push_back(line);
  return lines;
}

QString Label(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }

// Every label a control of the window or of the sheet's dialog shows.
QStringList ControlLabels() {
  QStringList labels;
  TForm1 form;
  SheetDialog dialog(
      SheetItems{
          {QStringLiteral("Town")}, {QStringLiteral("Main Street")}, {QStringLiteral("Day")}},
      Selections{0, 0, 0});
  for (QWidget* widget : {static_cast<QWidget*>(&form), static_cast<QWidget*>(&dialog)}) {
    for (const QAbstractButton* button : widget->findChildren<QAbstractButton*>()) {
      labels << Label(button->text());
    }
    for (const QLabel* label : widget->findChildren<QLabel*>()) labels << Label(label->text());
    for (const QGroupBox* group : widget->findChildren<QGroupBox*>())
      labels << Label(group->title());
  }
  labels << Label(dialog.windowTitle());
  labels.removeAll(QString());
  labels.removeDuplicates();
  return labels;
}

}  // namespace

class SheetTest : public QObject {
  Q_OBJECT

 private slots:
  // "Prepare a sheet…" of 20 encounters, saved as a PDF, on a seeded session that has
  // rolled 3 before: its encounters are the session's next 20, whose JSON lines are the
  // roller's for that seed, numbered as the window gives them. The PDF holds each whole on
  // one page, in order, with its number and the link to its dice; every page holds an
  // encounter, and no control's label is on any.
  void pdfOfTwentyEncounters() {
    const std::uint64_t seed = 2027;
    Session session = Session::Seeded(seed);
    // Encounters the session rolled before the sheet: from there, with this system's fonts,
    // a page's end would cut one of the 20 if they were not kept whole.
    constexpr int kBefore = 5;
    for (int i = 0; i < kBefore; ++i) session.Roll(Selections{1, 0, 2});
    const std::vector<std::string> roller{"--seed",    std::to_string(seed),
                                          "--count",   std::to_string(kBefore + 20),
                                          "--setting", "poor",
                                          "--street",  "main",
                                          "--light",   "night"};
    std::vector<std::vector<std::string>> rolled = Encounters(Roller(roller));
    std::vector<std::string> lines = SplitLines(Roller(Plus(roller, "--json")));
    QCOMPARE(rolled.size(), std::size_t{kBefore + 20});
    rolled.erase(rolled.begin(), rolled.begin() + kBefore);
    lines.erase(lines.begin(), lines.begin() + kBefore);

    const SheetItems items{
        {"Town", "Poor Quarter"}, {"Main Street", "Lesser Street"}, {"Day", "Evening", "Night"}};
    std::string log;  // as the window's log takes them
    SheetContext context;
    context.items = items;
    context.selected = Selections{0, 1, 0};
    context.session = &session;
    context.placeOf = [&items](const Selections& at) {
      return QStringList{items.settings[at.Setting], items.streets[at.Street],
                         items.lights[at.Light]}
          .join(QStringLiteral(", "));
    };
    context.rolled = [&log](const Session& of, const Encounter* encounter, const QString&) {
      of.AppendJsonLine(log, *encounter);
      return encounter->n + 10;  // the evening's number, not the session's
    };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    // The game master's part, played once each dialog is open; what it saw is checked after,
    // so that a dialog is never left open.
    bool streetForTown = true, streetForPoor = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<SheetDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      streetForTown = dialog->Street->isEnabled();  // the Town has one table for both
      dialog->Setting->setCurrentIndex(1);
      dialog->Street->setCurrentIndex(0);
      dialog->Light->setCurrentIndex(2);
      streetForPoor = dialog->Street->isEnabled();
      dialog->Count->setText(QStringLiteral("20"));
      QTimer::singleShot(0, [&pdf] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (files == nullptr) return;
        files->selectFile(pdf);
        static_cast<QDialog*>(files)->accept();  // QFileDialog's own, as its Save button
      });
      QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    });
    QCOMPARE(PrepareSheetFromDialog(context, nullptr), QString());
    QVERIFY(!streetForTown);
    QVERIFY(streetForPoor);
    QCOMPARE(SplitLines(log), lines);
    QCOMPARE(session.Rolled(), std::uint64_t{kBefore + 20});

    const int pages = PdfPages(pdf);
    qInfo("A sheet of 20 encounters: %d pages of A4", pages);
    QVERIFY2(pages > 1 && pages < 20, qPrintable(QString::number(pages)));
    const QStringList labels = ControlLabels();
    QVERIFY(labels.contains(QStringLiteral("Roll Encounter")));
    QVERIFY(labels.contains(QStringLiteral("Save as PDF\u2026")));
    const QString place = QStringLiteral("Poor Quarter, Main Street, Night");
    std::size_t next = 0;  // the next encounter to find
    for (int page = 1; page <= pages; ++page) {
      const QString text = PageText(pdf, page);
      const QString words = Words(text);
      const QString unbroken = Unbroken(text);
      if (page == 1) {
        QVERIFY2(words.startsWith(QStringLiteral("20 encounters: ") + place +
                                  QStringLiteral(" Rolled on the session of seed 2027: its "
                                                 "encounters %1 to %2.")
                                      .arg(kBefore + 1)
                                      .arg(kBefore + 20)),
                 qPrintable(words));
      }
      const std::size_t first = next;
      for (; next < 20; ++next) {
        const QString heading =
            QStringLiteral("No. %1 \u00B7 %2").arg(next + kBefore + 11).arg(place);
        if (!words.contains(heading)) break;
        for (const std::string& line : rolled[next]) {
          QVERIFY2(words.contains(Words(QString::fromStdString(line))),
                   qPrintable(QStringLiteral("page %1 lacks \u201C%2\u201D of No. %3")
                                  .arg(page)
                                  .arg(QString::fromStdString(line))
                                  .arg(next + kBefore + 11)));
        }
        QStringList dice;
        const QJsonArray draws =
            QJsonDocument::fromJson(QByteArray::fromStdString(lines[next]))["draws"].toArray();
        for (const QJsonValue draw : draws) dice << QString::number(draw.toArray()[1].toInt());
        const QString link =
            QStringLiteral("http://127.0.0.1:8080/#setting=poor&street=main&light=night&dice=") +
            dice.join(QLatin1Char(','));
        QVERIFY2(unbroken.contains(link), qPrintable(link));
      }
      QVERIFY2(next > first, qPrintable(QStringLiteral("page %1 holds no encounter").arg(page)));
      for (const QString& line : text.split(QLatin1Char('\n'))) {
        QVERIFY2(!labels.contains(line.trimmed()), qPrintable(line));
      }
    }
    QCOMPARE(next, std::size_t{20});
  }

  // The pages the document lays out are the PDF's, whether written as a file or printed
  // (a QPrinter writing PDF, as the print dialog's "Print to File" does).
  void printedPages() {
    Session session = Session::Seeded(7);
    const std::unique_ptr<QTextDocument> document = SheetDocument(
        PrepareSheet(session, {40, Selections{2, 1, 1}}, QString(), kDefaultPageAddress));
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    QCOMPARE(WriteSheetPdf(*document, saved), QString());
    const int pages = SheetPages(*document);
    QCOMPARE(PdfPages(saved), pages);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QCOMPARE(PaintSheet(*document, printer), pages);
    QCOMPARE(PdfPages(printer.outputFileName()), pages);
  }

  // The encounter shown prints its own lines and, apart, the notes under them; text
  // the game master changed is printed as shown. Nothing typed is read as markup.
  void shownEncounterAndNotes_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("notes");
    QTest::newRow("notes") << QStringLiteral("12 Drunk\n\nA drunk sings.\n\n<b>bribe</b> him")
                           << QStringList{"12 Drunk", "", "A drunk sings."}
                           << QStringLiteral("<b>bribe</b> him");
    QTest::newRow("none") << QStringLiteral("12 Drunk\n\nA drunk sings.\n")
                          << QStringList{"12 Drunk", "", "A drunk sings."} << QString();
    QTest::newRow("changed") << QStringLiteral("12 Drunk\n\nTwo drunks sing.  \n\n<i>loud</i>")
                             << QStringList{"12 Drunk", "", "Two drunks sing.", "", "<i>loud</i>"}
                             << QString();
  }
  void shownEncounterAndNotes() {
    QFETCH(QString, shown);
    QFETCH(QStringList, lines);
    QFETCH(QString, notes);
    const std::vector<std::string> own{"12 Drunk", "", "A drunk sings."};
    const SheetEncounter encounter =
        ShownEncounter(own, shown, 7, QStringLiteral("Town, any street, Day"), QString());
    QStringList printed;
    for (const std::string& line : encounter.lines) printed << QString::fromStdString(line);
    QCOMPARE(printed, lines);
    QCOMPARE(encounter.notes, notes);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("shown.pdf"));
    QCOMPARE(WriteSheetPdf(*SheetDocument(Sheet{{}, {}, {encounter}}), pdf), QString());
    const QString words = Words(PageText(pdf, 1));
    QVERIFY2(words.contains(QStringLiteral("No. 7 \u00B7 Town, any street, Day")),
             qPrintable(words));
    QVERIFY2(words.contains(Words(lines.join(QLatin1Char(' ')) + QLatin1Char(' ') + notes)),
             qPrintable(words));
  }

  // A count outside 1..100 is refused with its reason, by the dialog (which stays open)
  // and by PrepareSheet (before any die is drawn).
  void countOutsideRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");
    QTest::newRow("0") << QStringLiteral("0")
                       << QStringLiteral("A sheet holds 1 to 100 encounters, not 0.");
    QTest::newRow("101") << QStringLiteral("101")
                         << QStringLiteral("A sheet holds 1 to 100 encounters, not 101.");
    QTest::newRow("negative") << QStringLiteral("-3")
                              << QStringLiteral("A sheet holds 1 to 100 encounters, not -3.");
    QTest::newRow("huge") << QStringLiteral("123456789012345678901234567890123456789012345")
                          << QStringLiteral(
                                 "A sheet holds 1 to 100 encounters, not "
                                 "1234567890123456789012345678901234567890\u2026.");
    QTest::newRow("fraction") << QStringLiteral("2.5")
                              << QStringLiteral(
                                     "A sheet holds 1 to 100 encounters; "
                                     "\u201C2.5\u201D is not a number.");
    QTest::newRow("words") << QStringLiteral("a few\u202E\U0001F3B2")
                           << QStringLiteral(
                                  "A sheet holds 1 to 100 encounters; "
                                  "\u201Ca fewU+202E\U0001F3B2\u201D is not a number.");
    QTest::newRow("empty") << QStringLiteral(" ")
                           << QStringLiteral("Say how many encounters the sheet holds: 1 to 100.");
    QTest::newRow("1") << QStringLiteral("1") << QString();
    QTest::newRow("100") << QStringLiteral(" 100 ") << QString();
  }
  void countOutsideRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    QCOMPARE(SheetCountProblem(typed), problem);

    SheetDialog dialog(SheetItems{{"Town", "Poor Quarter"},
                                  {"Main Street", "Lesser Street"},
                                  {"Day", "Evening", "Night"}},
                       Selections{1, 1, 2});
    dialog.show();
    dialog.Count->setText(typed);
    QTest::mouseClick(dialog.SaveButton, Qt::LeftButton);
    QCOMPARE(dialog.result() == QDialog::Accepted, problem.isEmpty());
    QCOMPARE(dialog.Problem->isVisible(), !problem.isEmpty());
    if (!problem.isEmpty()) {
      QCOMPARE(dialog.Problem->text(), problem);
      return;
    }
    QVERIFY(dialog.Chosen() == SheetDialog::Then::kSavePdf);
    const SheetRequest request = dialog.Request();
    QCOMPARE(request.count, typed.trimmed().toInt());
    QCOMPARE(request.selections.Street, 1);
    QCOMPARE(request.selections.Light, 2);
  }
  void prepareRefusesCount() {
    for (const int count : {0, 101, -1}) {
      Session session = Session::Seeded(1);
      try {
        PrepareSheet(session, {count, {}}, QString(), kDefaultPageAddress);
        QFAIL("a count outside 1..100 was taken");
      } catch (const std::invalid_argument& refused) {
        QCOMPARE(QString::fromUtf8(refused.what()), SheetCountProblem(QString::number(count)));
      }
      QCOMPARE(session.Rolled(), std::uint64_t{0});
    }
  }

  // The page's address the window is given starts every link; one that is not a web
  // page's address, or that has a fragment of its own, is refused.
  void pageAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("taken");
    QTest::newRow("default") << QString::fromLatin1(kDefaultPageAddress) << true;
    QTest::newRow("hosted") << QStringLiteral("https://example.org/games/quendrel/") << true;
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("fragment") << QStringLiteral("https://example.org/#seed=1") << false;
    QTest::newRow("file") << QStringLiteral("file:///tmp/index.html") << false;
    QTest::newRow("space") << QStringLiteral("https://example.org/a b") << false;
    QTest::newRow("empty") << QString() << false;
  }
  void pageAddress() {
    QFETCH(QString, address);
    QFETCH(bool, taken);
    QCOMPARE(PageAddressProblem(address).isEmpty(), taken);
    if (taken) {
      const std::vector<int> faces{45, 6, 2};
      QCOMPARE(
          SheetLink(address, Selections{3, 1, 1}, faces),
          address + QStringLiteral("#setting=wealthy&street=lesser&light=evening&dice=45,6,2"));
    }
  }

  // A link longer than the page is wide breaks where the line ends, rather than running
  // off the page.
  void longLinkBreaks() {
    std::vector<int> faces;
    for (int i = 0; i < 80; ++i) faces.push_back(100 - i);
    const QString link =
        SheetLink(QStringLiteral("https://example.org/quendrel/"), Selections{1, 0, 0}, faces);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    QCOMPARE(WriteSheetPdf(*SheetDocument(Sheet{{}, {}, {{1, {}, {"1 Event"}, {}, link}}}), pdf),
             QString());
    const QString text = PageText(pdf, 1);
    QVERIFY2(Unbroken(text).contains(link), qPrintable(text));
  }

  // The window's own entries, end to end: "Save as PDF…" of the encounter shown prints
  // its notes and its link from the page address given; "Prepare a sheet…" rolls on the
  // evening's session, each encounter logged and kept as a click's, so that the log is
  // the roller's for the seed and the next encounter shown is the sheet's last.
  void windowEntries() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("night.jsonl"));
    SessionLog log(path.toStdString());
    TForm1 form(WindowSession{nullptr, 2027, &log});
    form.SetPageAddress(QStringLiteral("https://example.org/quendrel/"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!PickEntry(form, QStringLiteral("Save as PDF\u2026")));  // nothing shown yet
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    form.RichEdit1->moveCursor(QTextCursor::End);
    form.RichEdit1->insertPlainText(QStringLiteral("\nThey owe Brom."));

    const QString shown = dir.filePath(QStringLiteral("shown.pdf"));
    SaveNextFileAs(shown);
    QVERIFY(PickEntry(form, QStringLiteral("Save as PDF\u2026")));
    const QString page = PageText(shown, 1);
    QVERIFY2(Words(page).contains(QStringLiteral("No. 1 \u00B7 Poor Quarter, Main Street, Day")),
             qPrintable(page));
    QVERIFY2(Words(page).contains(QStringLiteral("They owe Brom.")), qPrintable(page));
    QStringList dice;
    const QJsonArray draws =
        QJsonDocument::fromJson(QByteArray::fromStdString(EncounterLines(path).at(0)))["draws"]
            .toArray();
    for (const QJsonValue draw : draws) dice << QString::number(draw.toArray()[1].toInt());
    QVERIFY2(Unbroken(page).contains(
                 QStringLiteral("https://example.org/quendrel/#setting=poor&street=main&light=day&"
                                "dice=") +
                 dice.join(QLatin1Char(','))),
             qPrintable(page));

    const QString sheet = dir.filePath(QStringLiteral("sheet.pdf"));
    QTimer::singleShot(0, [&sheet] {
      auto* dialog = qobject_cast<SheetDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      dialog->Count->setText(QStringLiteral("3"));
      SaveNextFileAs(sheet);
      QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    });
    QVERIFY(PickEntry(form, QStringLiteral("Prepare a sheet\u2026")));
    QCOMPARE(EncounterLines(path),
             SplitLines(Roller({"--seed", "2027", "--count", "4", "--setting", "poor", "--street",
                                "main", "--light", "day", "--json"})));
    QCOMPARE(form.history().Size(), std::size_t{4});
    QCOMPARE(form.history().Current(), std::size_t{3});
    QCOMPARE(form.RichEdit1->toPlainText().toStdString(), form.history().At(3).text);
    // The notes of the one left went to the log, as a click leaves them.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(R"("notes":)"));
    const QString words = Words(PageText(sheet, 1));
    QVERIFY2(
        words.startsWith(QStringLiteral("3 encounters: Poor Quarter, Main Street, Day Rolled "
                                        "on the session of seed 2027: its encounters 2 to 4.")),
        qPrintable(words));
    QVERIFY(words.contains(QStringLiteral("No. 2 \u00B7 ")));
  }

  // A PDF that cannot be written says so and names the file.
  void unwritablePdf() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("no such folder/sheet.pdf"));
    const QString problem = WriteSheetPdf(*SheetDocument(Sheet{}), pdf);
    QVERIFY2(problem.startsWith(QStringLiteral("The sheet could not be saved as ") + pdf),
             qPrintable(problem));
  }
};

}  // namespace quendrel::testing

QTEST_MAIN(quendrel::testing::SheetTest)
#include "sheet_test.moc"
