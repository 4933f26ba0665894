#include "app/form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>

#include "app/layout.h"
#include "app/session_log.h"
#include "app/sheet.h"
#include "app/sheet_dialog.h"
#include "app/stderr_lines.h"
#include "evening/writers.h"
#include "house/house_tables.h"
#include "session/messages.h"

namespace quendrel {
namespace {

// The window font is MS Sans Serif, 8 points. The captions are sized to it, and its
// widths are close to Arial's; Debian's own sans (DejaVu) is too wide for "Merchant
// Quarter" in its frame, so Arial's metric twins come next and the system's sans only
// after them. Qt takes fontconfig's stand-in for the first name before it tries an alias
// further down the list, so the list names the installed families themselves.
QFont WindowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Arimo")});
  font.setPointSize(8);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// The window's icon, built in: Qt reads XPM data itself, whereas an icon loaded by file
// name goes through QImageReader, which loads every image plugin (and libjpeg) at start
// to find the one that reads it.
#include "packaging/quendrel.xpm"

constexpr int kOutputPoints = 10;
// Zoomed for a screen read from across the table, in steps a game master can see.
constexpr int kZoomStep = 2;
constexpr int kMinOutputPoints = 6;
constexpr int kMaxOutputPoints = 72;

const QString kOutputHelp = QStringLiteral(
    "You may type notes here; they stay with the encounter. Alt+Left and Alt+Right show "
    "the one before and after, Alt+Home and Alt+End the first and the newest; the next "
    "roll adds a new encounter after the newest.");

// Courier New, or its metric twin Liberation Mono, or whatever monospace the system has.
QFont OutputFont() {
  QFont font(QStringLiteral("Courier New"), kOutputPoints);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

// How often what waits for a full disk is tried again, beside every write.
constexpr int kRetryLogMs = 3000;

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The output area, with room at its foot for a line of the window's own: where the
// encounter shown stands in the evening, and what the window says of it, apart from the
// text the game master types.
class OutputEdit final : public QTextEdit {
 public:
  explicit OutputEdit(QWidget* parent) : QTextEdit(parent) {
    footer_ = new QLabel(this);
    footer_->setObjectName(QStringLiteral("Where"));
    footer_->setWordWrap(true);
    // The window's own font, not the game master's text's (nor its zoom).
    footer_->setFont(WindowFont());
    footer_->setIndent(4);
    footer_->setAutoFillBackground(true);
    footer_->setBackgroundRole(QPalette::Window);
    footer_->hide();
  }

  void SetFooter(const QString& text) {
    footer_->setText(text);
    footer_->setVisible(!text.isEmpty());
    PlaceFooter();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QTextEdit::resizeEvent(event);
    PlaceFooter();
  }

 private:
  void PlaceFooter() {
    const QRect inside = contentsRect();
    const int height = footer_->isVisible() ? footer_->heightForWidth(inside.width()) : 0;
    setViewportMargins(0, 0, 0, height);
    footer_->setGeometry(inside.left(), inside.bottom() + 1 - height, inside.width(), height);
  }

  QLabel* footer_;
};

}  // namespace

TForm1::TForm1(DiceSource* dice, QWidget* parent)
    : TForm1(WindowSession{dice, {}, nullptr}, parent) {}

TForm1::TForm1(const WindowSession& session, QWidget* parent)
    : QWidget(parent), history_(session.dice, session.seed, session.log) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Quendrel"));
  setWindowIcon(QIcon(QPixmap(quendrel_xpm)));
  setFont(WindowFont());
  history_.OnProblem([](const std::string& problem) { Stderr().Write("quendrel: " + problem); });
  pageAddress_ = QString::fromLatin1(kDefaultPageAddress);
  FormCreate();
  CreateActions();
  if (session.log != nullptr) {
    retryLog_ = new QTimer(this);
    retryLog_->setInterval(kRetryLogMs);
    connect(retryLog_, &QTimer::timeout, this, &TForm1::RetryLog);
    retryLog_->start();
  }

  // Never so small that a control is cut: the controls' own extent, with the margin they
  // keep on the left and at the top, and room below them for a few lines of output.
  const QRect controls = RadioGroup1->geometry() | RadioGroup2->geometry() |
                         RadioGroup3->geometry() | Button1->geometry();
  const Rect output = OutputArea(OuterSize({0, 0}));
  setMinimumSize(controls.right() + 1 + controls.left(),
                 output.top + RichEdit1->minimumSizeHint().height());
  // Outer 353 x 405 at 100, 44 where the screen has room; for a top-level widget move()
  // places the frame.
  PlaceOnScreen();
}

std::optional<std::uint64_t> TForm1::Seed() const { return history_.Seed(); }

// The controls, created in tab order, which Qt then follows.
void TForm1::FormCreate() {
  RadioGroup1 =
      new TRadioGroup(QStringLiteral("Setting"),
                      {QStringLiteral("Town"), QStringLiteral("Poor Quarter"),
                       QStringLiteral("Merchant Quarter"), QStringLiteral("Wealthy Quarter")},
                      1, this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setGeometry(8, 8, 121, 89);
  RadioGroup1->setAccessibleName(QStringLiteral("Setting"));
  RadioGroup1->setAccessibleDescription(
      QStringLiteral("Where the characters are: the Town, or its Poor, Merchant or Wealthy "
                     "Quarter"));

  RadioGroup2 =
      new TRadioGroup(QStringLiteral("Street"),
                      {QStringLiteral("Main Street"), QStringLiteral("Lesser Street")}, 0, this);
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  RadioGroup2->setGeometry(136, 8, 113, 57);
  RadioGroup2->setAccessibleName(QStringLiteral("Street"));
  RadioGroup2->setAccessibleDescription(
      QStringLiteral("What street the characters are on: a main street or a lesser one"));

  RadioGroup3 = new TRadioGroup(
      QStringLiteral("Light"),
      {QStringLiteral("Day"), QStringLiteral("Evening"), QStringLiteral("Night")}, 0, this);
  RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
  RadioGroup3->setGeometry(256, 8, 81, 89);
  RadioGroup3->setAccessibleName(QStringLiteral("Light"));
  RadioGroup3->setAccessibleDescription(
      QStringLiteral("The time of day the encounter happens in: day, evening or night"));

  CreateOutputArea();
}

// The button, the output area and what follows the game master's typing in it.
void TForm1::CreateOutputArea() {
  Button1 = new QPushButton(QStringLiteral("Roll Encounter"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(136, 72, 113, 25);
  Button1->setAccessibleName(QStringLiteral("Roll Encounter"));
  Button1->setAccessibleDescription(
      QStringLiteral("Rolls a new street encounter for the chosen setting, street and light, "
                     "in place of the one shown. Enter does the same."));
  // Outside a dialog this only draws the default frame and lets Return click the button
  // while it has the focus; keyPressEvent below does the rest.
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

  RichEdit1 = new OutputEdit(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setAcceptRichText(false);
  RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  RichEdit1->setTabChangesFocus(true);
  RichEdit1->setFont(OutputFont());
  RichEdit1->setGeometry(0, 104, 345, 273);
  RichEdit1->setAccessibleName(QStringLiteral("Encounter"));
  RichEdit1->setAccessibleDescription(QStringLiteral("No encounter rolled yet. ") + kOutputHelp);
  // What to do first, where nothing is shown yet.
  RichEdit1->setPlaceholderText(
      QStringLiteral("Choose Setting, Street and Light, then Roll Encounter (Enter)."));
  // An editable QTextEdit leaves Ctrl+wheel to scrolling; here it zooms, as Ctrl+Plus does.
  RichEdit1->viewport()->installEventFilter(this);
  RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = OutputMenu(at);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(RichEdit1->viewport()->mapToGlobal(at));
  });
  // Notes are written once typing pauses, so that no ending of the window but the
  // hardest, within the pause, loses what was typed.
  notesPause_ = new QTimer(this);
  notesPause_->setSingleShot(true);
  notesPause_->setInterval(kNotesPauseMs);
  connect(notesPause_, &QTimer::timeout, this, &TForm1::NotesPaused);
  connect(RichEdit1, &QTextEdit::textChanged, this, [this] {
    if (!history_.Empty()) notesPause_->start();
  });
  for (TRadioGroup* group : {RadioGroup1, RadioGroup2, RadioGroup3})
    connect(group, &TRadioGroup::ItemIndexChanged, this, [this] { FollowWhatWalksHere(); });
}

QAction* TForm1::AddCommand(const QString& what, const QList<QKeySequence>& keys,
                            const std::function<void()>& run) {
  auto* action = new QAction(what, this);
  action->setShortcuts(keys);
  // For the whole window, whichever control has the focus.
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, run);
  addAction(action);
  if (!keys.isEmpty()) keys_ << action;
  return action;
}

// Keys of a desktop program; the output area's menu lists them. Named keys rather than
// the platform's standard ones, which under some key schemes have no quit at all.
void TForm1::CreateActions() {
  // Enter is the default button's (keyPressEvent): the action only names it, as a
  // shortcut of the form alone, which never has the focus, so that RichEdit1 keeps its
  // Return for new lines.
  QAction* roll = AddCommand(QStringLiteral("Roll an encounter"), {QKeySequence(Qt::Key_Enter)},
                             [this] { Button1->click(); });
  roll->setShortcutContext(Qt::WidgetShortcut);
  AddCommand(QStringLiteral("The encounter before"), {QKeySequence(Qt::ALT | Qt::Key_Left)},
             [this] { Browse(history_.Current() - 1); });
  AddCommand(QStringLiteral("The encounter after"), {QKeySequence(Qt::ALT | Qt::Key_Right)},
             [this] { Browse(history_.Current() + 1); });
  AddCommand(QStringLiteral("The first encounter"), {QKeySequence(Qt::ALT | Qt::Key_Home)},
             [this] { Browse(0); });
  AddCommand(QStringLiteral("The newest encounter"), {QKeySequence(Qt::ALT | Qt::Key_End)},
             [this] { Browse(history_.Size() - 1); });
  // Ctrl+= too, where the plus sign needs Shift.
  AddCommand(QStringLiteral("Larger text"),
             {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
             [this] { Zoom(1); });
  AddCommand(QStringLiteral("Smaller text"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
             [this] { Zoom(-1); });
  AddCommand(QStringLiteral("The usual text size"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
             [this] { Zoom(0); });
  AddCommand(QStringLiteral("Quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}, [this] { close(); });
  lastEvening_ = AddCommand(QStringLiteral("Go on with the last evening"), {},
                            [this] { emit LastEveningAsked(); });
  newEvening_ = AddCommand(QStringLiteral("New evening"), {}, [this] { emit NewEveningAsked(); });
  lastEvening_->setVisible(false);
  newEvening_->setVisible(false);
  CreatePaperActions();
}

// Paper and house tables: entries of the output area's menu, without a key.
void TForm1::CreatePaperActions() {
  print_ = AddCommand(QStringLiteral("Print…"), {}, [this] { PrintShown(false); });
  savePdf_ = AddCommand(QStringLiteral("Save as PDF…"), {}, [this] { PrintShown(true); });
  prepareSheet_ = AddCommand(QStringLiteral("Prepare a sheet…"), {}, [this] { PrepareSheet(); });
  openTables_ = AddCommand(QStringLiteral("Open house tables…"), {}, [this] { AskTables(); });
  closeTables_ = AddCommand(QStringLiteral("Close the house tables"), {}, [this] {
    UseTables(nullptr, {});
    Tell(QStringLiteral("No house tables: the built-in tables alone from the next roll on."));
  });
  print_->setEnabled(false);
  savePdf_->setEnabled(false);
  closeTables_->setEnabled(false);
}

void TForm1::PrintShown(bool pdf) {
  if (history_.Empty()) return;
  const std::size_t current = history_.Current();
  const Kept& kept = history_.At(current);
  QString place, link;
  if (kept.rolled.has_value()) {
    const OwnedEncounter& rolled = *kept.rolled;
    place = PlaceOf(rolled.selections);
    std::vector<int> faces;
    for (const OwnedEncounter::Draw& draw : rolled.draws) faces.push_back(draw.face);
    link = SheetLink(pageAddress_, rolled.selections, faces);
  }
  Sheet sheet;
  sheet.encounters.push_back(
      ShownEncounter(kept.Lines(), ShownText(), history_.PlaceOf(current), place, link));
  const std::unique_ptr<QTextDocument> document = SheetDocument(sheet);
  const QString problem =
      pdf ? SaveSheetPdf(*document, this,
                         QStringLiteral("quendrel-%1.pdf").arg(history_.PlaceOf(current)))
          : PrintSheet(*document, this);
  if (!problem.isEmpty()) Tell(problem);
}

void TForm1::PrepareSheet() {
  // The one shown keeps its notes as they stand; the first of the sheet writes them.
  notesPause_->stop();
  history_.SetText(ShownText().toStdString());
  const std::size_t before = history_.Empty() ? 0 : history_.PlaceOf(history_.Size() - 1);
  SheetContext context;
  context.items = ItemsOf(*RadioGroup1, *RadioGroup2, *RadioGroup3);
  context.selected = Selected();
  context.session = &history_.Rolls();
  context.placeOf = [this](const Selections& selections) { return PlaceOf(selections); };
  context.pageAddress = pageAddress_;
  context.rolled = [this](const Session&, const Encounter* encounter, const QString& failure) {
    return history_.KeepRolled(encounter, failure.toStdString());
  };
  const QString problem = PrepareSheetFromDialog(context, this);
  if (!history_.Empty() && history_.PlaceOf(history_.Size() - 1) != before) {
    told_.clear();
    said_.clear();
    ShowCurrent();
  }
  if (!problem.isEmpty()) Tell(problem);
}

void TForm1::UseTables(std::shared_ptr<const house::TableSet> tables, const QString& name) {
  tables_ = std::move(tables);
  tablesName_ = tables_ != nullptr ? name : QString();
  history_.UseTables(tables_);
  closeTables_->setEnabled(tables_ != nullptr);
  closeTables_->setText(tables_ != nullptr
                            ? QStringLiteral("Close the house tables (%1)").arg(tablesName_)
                            : QStringLiteral("Close the house tables"));
  if (whatWalksHere_ != nullptr) whatWalksHere_->SetTables(tables_.get());
  FollowWhatWalksHere();
}

QString TForm1::OpenTables(const QString& path) {
  // The file's name as the system spells it, which need not be UTF-8.
  const house::Loaded loaded = house::LoadFile(QFile::encodeName(path).toStdString());
  if (loaded.error.has_value())
    return QStringLiteral("The house tables %1 cannot be read: %2.")
        .arg(path, QString::fromStdString(*loaded.error));
  if (!loaded.parsed.problems.empty()) {
    QStringList lines{QStringLiteral("%1 has problems, so none of its tables is loaded; the "
                                     "tables in use stay in use:")
                          .arg(path)};
    for (const house::Problem& problem : loaded.parsed.problems)
      lines << QStringLiteral("%1:%2: %3")
                   .arg(problem.line)
                   .arg(problem.column)
                   .arg(QString::fromStdString(problem.message));
    return lines.join(QLatin1Char('\n'));
  }
  UseTables(loaded.parsed.tables, path);
  Tell(QStringLiteral("The house tables of %1 from the next roll on.").arg(path));
  return {};
}

void TForm1::AskTables() {
  const QString path =
      QFileDialog::getOpenFileName(this, QStringLiteral("Open house tables"), QString(),
                                   QStringLiteral("House tables (*.tables *.txt);;All files (*)"));
  if (path.isEmpty()) return;
  const QString problems = OpenTables(path);
  if (problems.isEmpty()) return;
  Stderr().Write("quendrel: " + problems.toStdString());
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("House tables"), problems,
                              QMessageBox::Close, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void TForm1::OfferEvenings() {
  lastEvening_->setVisible(true);
  newEvening_->setVisible(true);
}

void TForm1::FormResize() {
  const Rect area = OutputArea(OuterSize({width(), height()}));
  RichEdit1->setGeometry(area.left, area.top, area.width, area.height);
}

void TForm1::Button1Click() {
  // The notes of the one left go to the log after the new encounter's line.
  notesPause_->stop();
  history_.SetText(ShownText().toStdString());
  told_.clear();
  said_.clear();
  history_.Roll(Selected());
  ShowCurrent();
}

void TForm1::KeepShown() {
  notesPause_->stop();
  // What was told goes with the first move, whether or not an encounter is shown.
  history_.SetText(ShownText().toStdString());
  told_.clear();
  said_.clear();
  history_.WriteNotes();
}

void TForm1::WritePendingNotes() {
  if (notesPause_->isActive()) NotesPaused();
}

void TForm1::RetryLog() {
  SessionLog* log = history_.Log();
  if (log == nullptr || !log->Waiting()) return;
  const std::string told = log->Retry();
  if (told.empty()) return;
  Stderr().Write("quendrel: " + told);
  Tell(FromUtf8(told) + QLatin1Char('.'));
}

void TForm1::NotesPaused() {
  history_.SetText(ShownText().toStdString());
  history_.WriteNotes();
}

QString TForm1::ShownText() const {
  QString text = RichEdit1->toPlainText();
  if (!told_.isEmpty() && text.startsWith(told_)) text.remove(0, told_.size());
  return text;
}

void TForm1::ShowCurrent() {
  const std::size_t current = history_.Current();
  RichEdit1->setPlainText(told_ + FromUtf8(history_.At(current).text));
  notesPause_->stop();  // a text shown is no text typed
  RichEdit1->setAccessibleDescription(QStringLiteral("Encounter %1 of %2. ")
                                          .arg(history_.PlaceOf(current))
                                          .arg(history_.PlaceOf(history_.Size() - 1)) +
                                      kOutputHelp);
  ShowFooter();
  FollowWhatWalksHere();
}

QString TForm1::Where() const {
  if (history_.Empty()) return {};
  const std::size_t current = history_.Current();
  const Kept& kept = history_.At(current);
  QString where = QStringLiteral("No. %1 of %2")
                      .arg(history_.PlaceOf(current))
                      .arg(history_.PlaceOf(history_.Size() - 1));
  if (kept.rolled.has_value()) where += QStringLiteral(": ") + PlaceOf(kept.rolled->selections);
  const std::optional<std::uint64_t> from =
      kept.from.has_value() ? history_.PlaceOfId(*kept.from) : std::nullopt;
  if (from.has_value()) where += QStringLiteral(" · reshaped from No. %1").arg(*from);
  return where;
}

void TForm1::ShowFooter() {
  QStringList footer;
  if (!said_.isEmpty()) footer << said_;
  const QString where = Where();
  if (!where.isEmpty()) footer << where;
  static_cast<OutputEdit*>(RichEdit1)->SetFooter(footer.join(QLatin1Char('\n')));
}

QMenu* TForm1::OutputMenu(const QPoint& at) {
  QMenu* menu = RichEdit1->createStandardContextMenu(at);
  OutputMenuContext context;
  if (!history_.Empty()) {
    const Kept& kept = history_.At(history_.Current());
    const QString shown = ShownText();
    context.text = shown.endsWith(QLatin1Char('\n')) ? shown : shown + QLatin1Char('\n');
    context.markdown = FromUtf8(EncounterMarkdown(kept.Lines(), shown.toStdString()));
    if (kept.rolled.has_value()) {
      for (const OwnedEncounter::Draw& draw : kept.rolled->draws)
        context.draws.push_back({FromUtf8(draw.what), draw.sides, draw.face});
      context.again = [this, id = kept.id](std::size_t k) { Reshape(id, k, std::nullopt); };
      context.choose = [this, id = kept.id](std::size_t k, int face) { Reshape(id, k, face); };
    }
  }
  context.seed = Seed();
  context.whatWalksHere = [this] { ShowWhatWalksHere(); };
  context.window = this;
  context.keys = keys_;
  context.evenings = {lastEvening_, newEvening_};
  if (!history_.Empty()) {
    context.faces = [this](std::size_t k) { return history_.Faces(k); };
  }
  print_->setEnabled(!history_.Empty());
  savePdf_->setEnabled(!history_.Empty());
  context.paper = {print_, savePdf_, prepareSheet_};
  context.houseTables = {openTables_, closeTables_};
  AddOutputEntries(*menu, context);
  return menu;
}

std::vector<std::string> TForm1::Resume(const Evening& evening, const QString& from) {
  // A long replay says how far it is, once it has taken a second.
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> told = history_.Resume(evening, [start](double share) {
    if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) return;
    Stderr().Write("quendrel: rolling the evening again: " +
                   std::to_string(static_cast<int>(share * 100)) + " %");
  });
  if (!evening.entries.empty()) {
    const Selections& last = evening.entries.back().encounter.selections;
    RadioGroup1->SetItemIndex(last.Setting);
    RadioGroup2->SetItemIndex(last.Street);
    RadioGroup3->SetItemIndex(last.Light);
  }
  QStringList lines{QStringLiteral("The evening of %1, resumed:").arg(from)};
  for (const std::string& sentence : told) lines << FromUtf8(sentence);
  // Not Tell(): the output area holds nothing of the evening's yet.
  told_ = lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
  if (history_.Empty()) {
    RichEdit1->setPlainText(told_);
  } else {
    ShowCurrent();
  }
  return told;
}

void TForm1::Browse(std::size_t index) {
  // Past either end (an unsigned step below the first wraps round) stays where it is.
  if (history_.Empty() || index >= history_.Size() || index == history_.Current()) return;
  KeepShown();
  history_.Browse(index);
  ShowCurrent();
}
void TForm1::Zoom(int steps) {
  QFont font = RichEdit1->font();
  font.setPointSize(steps == 0 ? kOutputPoints
                               : std::clamp(font.pointSize() + steps * kZoomStep, kMinOutputPoints,
                                            kMaxOutputPoints));
  RichEdit1->setFont(font);
  if (whatWalksHere_ != nullptr) whatWalksHere_->SetPoints(font.pointSize());
}

void TForm1::Reshape(std::uint64_t id, std::size_t k, std::optional<int> face) {
  // Only the encounter shown is shaped: a menu or a face asked for is of that one.
  if (history_.Empty()) return;
  const Kept& kept = history_.At(history_.Current());
  if (kept.id != id || !kept.rolled.has_value() || k < 1 || k > kept.rolled->draws.size()) return;
  const QString label = FromUtf8(DrawName(kept.rolled->draws[k - 1]));
  // The one shaped keeps its notes as they stand.
  history_.SetText(ShownText().toStdString());
  const Shaped shaped = history_.Reshape(k, face);
  switch (shaped.outcome) {
    case Shaped::Outcome::kKept:
      told_.clear();
      said_.clear();
      ShowCurrent();
      return;
    case Shaped::Outcome::kDecidesNothing:
      Tell(QStringLiteral("Roll again, %1: %2.").arg(label, QString::fromUtf8(kDecidesNothing)));
      return;
    case Shaped::Outcome::kUnchanged:
      Tell(face.has_value()
               ? QStringLiteral("Choose, %1 set to %2: the encounter reads as it "
                                "does now.")
                     .arg(label)
                     .arg(*face)
               : QStringLiteral("Roll again, %1: the encounter reads as it does now.").arg(label));
      return;
    case Shaped::Outcome::kRefused:
      Tell(QStringLiteral("This encounter could not be shaped: %1.").arg(FromUtf8(shaped.fault)));
      return;
    case Shaped::Outcome::kNotShapable: return;
  }
}

void TForm1::Tell(const QString& what) {
  said_ = what;
  ShowFooter();
}

Selections TForm1::Selected() const {
  return {RadioGroup1->ItemIndex(), RadioGroup2->ItemIndex(), RadioGroup3->ItemIndex()};
}

QString TForm1::PlaceOf(const Selections& selections) const {
  const auto item = [](const TRadioGroup* group, int index) {
    const QRadioButton* button = group->Item(index);
    return button != nullptr ? button->text() : QStringLiteral("?");
  };
  // The Town has one table for both streets.
  const QString street =
      selections.Setting == 0 ? QStringLiteral("any street") : item(RadioGroup2, selections.Street);
  return QStringLiteral("%1, %2, %3")
      .arg(item(RadioGroup1, selections.Setting), street, item(RadioGroup3, selections.Light));
}

void TForm1::ShowWhatWalksHere() {
  if (whatWalksHere_ == nullptr) {
    whatWalksHere_ = new WhatWalksHere(this);
    whatWalksHere_->SetPoints(RichEdit1->font().pointSize());
    whatWalksHere_->SetTables(tables_.get());
    FollowWhatWalksHere();
  }
  whatWalksHere_->show();
  whatWalksHere_->raise();
  whatWalksHere_->activateWindow();
}

void TForm1::FollowWhatWalksHere() {
  if (whatWalksHere_ == nullptr) return;
  std::optional<WhatWalksHere::Shown> shown;
  const Kept* kept = history_.Empty() ? nullptr : &history_.At(history_.Current());
  if (kept != nullptr && kept->rolled.has_value() && (kept->rolled->kind || kept->rolled->roll)) {
    const OwnedEncounter& rolled = *kept->rolled;
    shown = WhatWalksHere::Shown{rolled.selections, rolled.kind, rolled.roll,
                                 PlaceOf(rolled.selections)};
  }
  const Selections selected = Selected();
  whatWalksHere_->Follow(selected, PlaceOf(selected), shown);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RichEdit1->viewport() && event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() & Qt::ControlModifier) {
      // A notch is 120; a touchpad sends less at a time, so its turns are summed.
      wheelTurn_ += wheel->angleDelta().y();
      for (; wheelTurn_ >= 120; wheelTurn_ -= 120) Zoom(1);
      for (; wheelTurn_ <= -120; wheelTurn_ += 120) Zoom(-1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// At 100, 44 with its designed size where the screen has room for that; otherwise moved,
// and if need be shrunk, into the screen's free area, so no part of the window is out
// of reach (a small screen at a large scale factor has less room than the design).
void TForm1::PlaceOnScreen() {
  const Rect wanted{100, 44, 353, 405};
  const QScreen* screen = QGuiApplication::screenAt(QPoint(wanted.left, wanted.top));
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  Rect outer = wanted;
  if (screen != nullptr) {
    const QRect free = screen->availableGeometry();
    outer = FitOnScreen(wanted, {free.x(), free.y(), free.width(), free.height()});
  }
  const Size client = ClientSize({outer.width, outer.height});
  move(outer.left, outer.top);
  resize(client.width, client.height);
}

// Quitting leaves the encounter shown, and its notes go to the log as when it is left.
void TForm1::closeEvent(QCloseEvent* event) {
  KeepShown();
  QWidget::closeEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

// Button1 is the form's default button. A plain QWidget has none, so Return or Enter
// that no child used (the radio buttons pass it on) ends up here and clicks it; RichEdit1
// keeps its Return for new lines.
void TForm1::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
      Button1->isEnabled()) {
    Button1->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace quendrel
