#include "app/form1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>

#include "app/layout.h"
#include "app/session_log.h"
#include "app/stderr_lines.h"
#include "evening/writers.h"
#include "record/seed.h"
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

// Encounters kept for browsing back: far more than any evening rolls, and a bound on
// what a window left rolling for days holds.
constexpr std::size_t kKeptEncounters = 1000;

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

}  // namespace

TForm1::Rolled TForm1::RolledAs(const Encounter& encounter, std::optional<std::uint64_t> seed) {
  Rolled rolled;
  rolled.selections = encounter.selections;
  if (encounter.outcome.kind != nullptr) rolled.kind = encounter.outcome.kind->kind;
  rolled.roll = encounter.outcome.roll;
  for (const DrawRecord& draw : encounter.draws)
    rolled.draws.push_back({draw.sides, draw.face, std::string(draw.what)});
  rolled.seed = seed;
  rolled.n = encounter.n;
  return rolled;
}

TForm1::Rolled TForm1::RolledAs(const EveningEntry& logged) {
  const OwnedEncounter& e = logged.encounter;
  Rolled rolled;
  rolled.selections = e.selections;
  rolled.kind = e.kind;
  rolled.roll = e.roll;
  if (e.asked) rolled.asked = e.asked->kind;
  // Shaping needs what each die was read for: a line without that list is shaped by none.
  if (std::all_of(e.draws.begin(), e.draws.end(), [](const auto& d) { return !d.what.empty(); })) {
    for (const OwnedEncounter::Draw& draw : e.draws)
      rolled.draws.push_back({draw.sides, draw.face, draw.what});
  }
  rolled.seed = e.seed;
  rolled.n = e.n.value_or(0);
  return rolled;
}

}  // namespace quendrel

namespace quendrel {

TForm1::TForm1(DiceSource* dice, QWidget* parent)
    : TForm1(WindowSession{dice, {}, nullptr}, parent) {}

TForm1::TForm1(const WindowSession& session, QWidget* parent) : QWidget(parent), session_(session) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Quendrel"));
  setWindowIcon(QIcon(QPixmap(quendrel_xpm)));
  setFont(WindowFont());

  // Created in tab order, which Qt then follows.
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

  RichEdit1 = new QTextEdit(this);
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
  // An editable QTextEdit leaves Ctrl+wheel to scrolling; here it zooms, as Ctrl+Plus does.
  RichEdit1->viewport()->installEventFilter(this);

  // Keys of a desktop program, for the whole window whichever control has the focus;
  // the output area's menu lists them. Enter is the default button's (keyPressEvent).
  keys_.push_back(
      {QStringLiteral("Roll an encounter"), QStringLiteral("Enter"), [this] { Button1->click(); }});
  const auto key = [this](const char* what, const char* keyName,
                          std::initializer_list<QKeySequence> sequences,
                          std::function<void()> action) {
    for (const QKeySequence& sequence : sequences)
      connect(new QShortcut(sequence, this), &QShortcut::activated, this, action);
    keys_.push_back({QString::fromUtf8(what), QString::fromUtf8(keyName), std::move(action)});
  };
  key("The encounter before", "Alt+Left", {QKeySequence(Qt::ALT | Qt::Key_Left)},
      [this] { Browse(shown_ - 1); });
  key("The encounter after", "Alt+Right", {QKeySequence(Qt::ALT | Qt::Key_Right)},
      [this] { Browse(shown_ + 1); });
  key("The first encounter", "Alt+Home", {QKeySequence(Qt::ALT | Qt::Key_Home)},
      [this] { Browse(0); });
  key("The newest encounter", "Alt+End", {QKeySequence(Qt::ALT | Qt::Key_End)},
      [this] { Browse(kept_.size() - 1); });
  // Ctrl+= too, where the plus sign needs Shift. Named keys rather than the platform's
  // standard ones, which under some key schemes have no quit at all.
  key("Larger text", "Ctrl+Plus",
      {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
      [this] { Zoom(1); });
  key("Smaller text", "Ctrl+Minus", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { Zoom(-1); });
  key("The usual text size", "Ctrl+0", {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { Zoom(0); });
  key("Quit", "Ctrl+Q", {QKeySequence(Qt::CTRL | Qt::Key_Q)}, [this] { close(); });

  for (TRadioGroup* group : {RadioGroup1, RadioGroup2, RadioGroup3})
    connect(group, &TRadioGroup::ItemIndexChanged, this, [this] { FollowWhatWalksHere(); });

  RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = OutputMenu(at);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(RichEdit1->viewport()->mapToGlobal(at));
  });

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

  FormCreate();
}

std::optional<std::uint64_t> TForm1::Seed() const { return rolls_->Seed(); }

// Seeds the form's own dice once: with the session's seed, or from the clock, which then
// becomes the session's seed so that it can be told and replayed. A source of the
// caller's own is rolled as it is, with the seed it said it stands for, if any.
void TForm1::FormCreate() {
  if (session_.dice != nullptr) {
    rolls_.emplace(Session::WithDice(*session_.dice, session_.seed));
    return;
  }
  if (!session_.seed.has_value()) {
    session_.seed = ClockSeed();
  }
  rolls_.emplace(Session::Seeded(*session_.seed));
}

void TForm1::FormResize() {
  const Rect area = OutputArea(OuterSize({width(), height()}));
  RichEdit1->setGeometry(area.left, area.top, area.width, area.height);
}

void TForm1::Button1Click() {
  const Selections selections{RadioGroup1->ItemIndex(), RadioGroup2->ItemIndex(),
                              RadioGroup3->ItemIndex()};
  // A roll that fails keeps its number all the same (the session counts it), so that
  // encounter n of the log stays encounter n of quendrel-roll --seed.
  //
  // A fault in a generator (a die with no row for its face, a source that gives out)
  // ends this roll, not the game master's session: say so where the encounter would
  // stand and on stderr, and leave the window ready for the next click. Such a roll is
  // not logged.
  QString text;
  std::vector<std::string> rolled;
  std::optional<Rolled> as;
  try {
    const Encounter& encounter = rolls_->Roll(selections);
    rolled.assign(encounter.lines.begin(), encounter.lines.end());
    as = RolledAs(encounter, Seed());
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(encounter.lines.size()));
    for (const std::string& line : encounter.lines) lines << QString::fromStdString(line);
    // The log's failure, if any, is told below the encounter, which itself stands as
    // rolled.
    const QString logFailure = LogEncounter(*rolls_, encounter);
    if (!logFailure.isEmpty()) lines << QString() << logFailure;
    text = lines.join(QLatin1Char('\n'));
  } catch (const std::exception& fault) {
    text = QStringLiteral("The encounter could not be rolled: %1")
               .arg(QString::fromUtf8(fault.what()));
    Stderr().Write("quendrel: " + text.toStdString());
  }
  // What was typed under the encounter shown goes with it into the evening's list; the
  // output area itself starts afresh, as every click clears it.
  KeepShown();
  Show(Keep(text, std::move(rolled), std::move(as)));
}

// Appends the encounter just rolled to the session log, in the roller's schema, with the
// session's seed and its place in the session. Gives what to tell the game master when
// the log did not take it, or nothing.
QString TForm1::LogEncounter(const Session& session, const Encounter& encounter) {
  if (session_.log == nullptr) return {};
  std::string line;
  std::string problem;
  try {
    session.AppendJsonLine(line, encounter);
    problem = session_.log->Append(line);
    if (session_.log->Took()) {
      if (encounter.reshapes) {
        // A reshaped encounter is named by its count among those that reshape the same one.
        const std::uint64_t count = ++reshapings_[{session.Seed(), *encounter.reshapes}];
        logging_ = EncounterName{session.Seed(), *encounter.reshapes, std::nullopt, count};
      } else {
        logging_ = EncounterName{session.Seed(), encounter.n, std::nullopt};
      }
    }
  } catch (const std::exception& fault) {  // a line that cannot be made is not written either
    problem = "This encounter could not be written to the log " + session_.log->Path() + ": " +
              fault.what();
  }
  if (problem.empty()) return {};
  Stderr().Write("quendrel: " + problem);
  return QString::fromStdString(problem);
}

void TForm1::KeepShown() {
  // What was told at resume goes with the first move, whether or not an encounter is shown.
  if (!kept_.empty()) kept_[shown_].text = ShownText();
  told_.clear();
  if (!kept_.empty()) WriteNotes(shown_);
}

std::size_t TForm1::Keep(const QString& text, std::vector<std::string> lines,
                         std::optional<Rolled> rolled, std::optional<std::size_t> after) {
  Kept kept{text, text, std::move(lines), logging_, std::move(rolled), nextId_++};
  logging_.reset();
  std::size_t at = after.has_value() ? *after + 1 : kept_.size();
  kept_.insert(kept_.begin() + static_cast<std::ptrdiff_t>(at), std::move(kept));
  if (kept_.size() > kKeptEncounters) {
    kept_.pop_front();
    ++firstKept_;
    if (shown_ > 0) --shown_;
    --at;
  }
  return at;
}

// The whole text left under an encounter goes to the log when it differs from what the
// log holds for it, so the log has the notes as they were last left.
void TForm1::WriteNotes(std::size_t index) {
  Kept& kept = kept_[index];
  if (session_.log == nullptr || !kept.name.has_value() || kept.text == kept.logged) return;
  const EncounterName& name = *kept.name;
  const std::string what = name.n.has_value()
                               ? "The notes of encounter " + std::to_string(*name.n)
                               : "The notes of the encounter on line " + std::to_string(*name.line);
  std::string problem;
  try {
    problem = session_.log->Append(NotesLine(kept.text.toStdString(), name), what);
  } catch (const std::exception& fault) {
    problem =
        what + " could not be written to the log " + session_.log->Path() + ": " + fault.what();
  }
  // Left to be written again when the encounter is next left, or the window closes.
  if (session_.log->Took()) kept.logged = kept.text;
  if (!problem.empty()) Stderr().Write("quendrel: " + problem);
}

QString TForm1::ShownText() const {
  QString text = RichEdit1->toPlainText();
  if (!told_.isEmpty() && text.startsWith(told_)) text.remove(0, told_.size());
  return text;
}

void TForm1::Show(std::size_t index) {
  shown_ = index;
  RichEdit1->setPlainText(told_ + kept_[shown_].text);
  RichEdit1->setAccessibleDescription(QStringLiteral("Encounter %1 of %2. ")
                                          .arg(firstKept_ + shown_)
                                          .arg(firstKept_ + kept_.size() - 1) +
                                      kOutputHelp);
  FollowWhatWalksHere();
}

QMenu* TForm1::OutputMenu(const QPoint& at) {
  QMenu* menu = RichEdit1->createStandardContextMenu(at);
  OutputMenuContext context;
  if (!kept_.empty()) {
    const QString shown = ShownText();
    const std::vector<std::string>& lines = kept_[shown_].lines;
    context.text = shown.endsWith(QLatin1Char('\n')) ? shown : shown + QLatin1Char('\n');
    context.markdown = QString::fromStdString(EncounterMarkdown(lines, shown.toStdString()));
  }
  context.seed = Seed();
  context.whatWalksHere = [this] { ShowWhatWalksHere(); };
  if (!kept_.empty() && kept_[shown_].rolled.has_value()) {
    for (const Rolled::Draw& draw : kept_[shown_].rolled->draws)
      context.draws.push_back({QString::fromStdString(draw.what), draw.sides, draw.face});
    const std::uint64_t id = kept_[shown_].id;
    context.again = [this, id](std::size_t k) { Reshape(id, k, std::nullopt); };
    context.choose = [this, id](std::size_t k, int face) { Reshape(id, k, face); };
  }
  context.window = this;
  context.keys = keys_;
  AddOutputEntries(*menu, context);
  return menu;
}

std::vector<std::string> TForm1::Resume(const Evening& evening, const QString& from) {
  if (rolls_->Rolled() != 0 || !kept_.empty())
    throw std::logic_error("an evening is resumed before anything is rolled");
  const ResumePlan& plan = evening.plan;
  const std::uint64_t ownSeed = Seed().value_or(0);
  // The form's own dice take the seed of the session it goes on with; dice of the
  // caller's own are the caller's to seed.
  if (plan.seed.has_value()) Reseed(*plan.seed);
  // Reshapings logged from here on count on from those the log holds.
  for (const auto& [of, count] : evening.reshapings) reshapings_[of] = count;
  // A long replay says how far it is, once it has taken a second.
  const auto start = std::chrono::steady_clock::now();
  const auto progress = [&](double share) {
    if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) return;
    Stderr().Write("quendrel: rolling the evening again: " +
                   std::to_string(static_cast<int>(share * 100)) + " %");
  };
  const ResumeResult result = plan.seed.has_value() ? Replay(plan, *rolls_, ownSeed, progress)
                                                    : StartOver(evening, ownSeed);
  if (plan.seed.has_value() && result.newSession) Reseed(ownSeed);

  const std::size_t from_ =
      evening.entries.size() > kKeptEncounters ? evening.entries.size() - kKeptEncounters : 0;
  for (std::size_t i = from_; i < evening.entries.size(); ++i) {
    const EveningEntry& logged = evening.entries[i];
    QStringList lines;
    for (const std::string& line : logged.encounter.lines) lines << QString::fromStdString(line);
    const QString text = logged.notes.has_value() ? QString::fromStdString(*logged.notes)
                                                  : lines.join(QLatin1Char('\n'));
    kept_.push_back(
        {text, text, logged.encounter.lines, logged.Name(), RolledAs(logged), nextId_++});
  }
  if (!evening.entries.empty()) {
    const Selections& last = evening.entries.back().encounter.selections;
    RadioGroup1->SetItemIndex(last.Setting);
    RadioGroup2->SetItemIndex(last.Street);
    RadioGroup3->SetItemIndex(last.Light);
  }

  std::vector<std::string> said;
  for (const EveningFact& fact : evening.facts) said.push_back(Worded(fact));
  for (const EveningFact& fact : result.facts) said.push_back(Worded(fact));
  QStringList told{QStringLiteral("The evening of %1, resumed:").arg(from)};
  for (const std::string& sentence : said) told << QString::fromStdString(sentence);
  told_ = told.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
  if (kept_.empty()) {
    RichEdit1->setPlainText(told_);
  } else {
    Show(kept_.size() - 1);
  }
  return said;
}

void TForm1::Reseed(std::uint64_t seed) {
  session_.seed = seed;
  if (session_.dice != nullptr) {
    rolls_.emplace(Session::WithDice(*session_.dice, seed));
  } else {
    rolls_.emplace(Session::Seeded(seed));
  }
}

void TForm1::Browse(std::size_t index) {
  // Past either end (an unsigned step below the first wraps round) stays where it is.
  if (kept_.empty() || index >= kept_.size() || index == shown_) return;
  KeepShown();
  Show(index);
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
  if (kept_.empty() || kept_[shown_].id != id || !kept_[shown_].rolled.has_value()) return;
  const std::size_t index = shown_;
  const Rolled& rolled = *kept_[index].rolled;
  if (k < 1 || k > rolled.draws.size()) return;
  std::vector<DrawRecord> draws;
  draws.reserve(rolled.draws.size());
  for (const Rolled::Draw& draw : rolled.draws) draws.push_back({draw.sides, draw.face, draw.what});
  Encounter given;
  given.selections = rolled.selections;
  given.lines = kept_[index].lines;
  given.draws = draws;
  given.n = rolled.n;
  if (rolled.asked.has_value()) given.asked = KindAsked(*rolled.asked);
  const Rolled::Draw& die = rolled.draws[k - 1];
  const QString label = DrawLabel({QString::fromStdString(die.what), die.sides, die.face});

  Session& shaper = ShaperFor(rolled.seed);
  QString text;
  std::vector<std::string> lines;
  std::optional<Rolled> as;
  try {
    const Encounter* shaped =
        face.has_value() ? &shaper.Choose(given, k, *face) : shaper.Again(given, k);
    if (shaped == nullptr) {
      Tell(QStringLiteral("Roll again, %1: %2.").arg(label, QString::fromUtf8(kDecidesNothing)));
      return;
    }
    if (std::equal(shaped->lines.begin(), shaped->lines.end(), given.lines.begin(),
                   given.lines.end())) {
      Tell(QStringLiteral("Choose, %1 set to %2: the encounter reads as it does now.")
               .arg(label)
               .arg(*face));
      return;
    }
    lines.assign(shaped->lines.begin(), shaped->lines.end());
    as = RolledAs(*shaped, shaper.Seed());
    QStringList shown;
    for (const std::string& line : lines) shown << QString::fromStdString(line);
    const QString logFailure = LogEncounter(shaper, *shaped);
    if (!logFailure.isEmpty()) shown << QString() << logFailure;
    text = shown.join(QLatin1Char('\n'));
  } catch (const std::exception& fault) {
    // A log line changed by hand may hold draws its selections do not roll.
    Tell(QStringLiteral("This encounter could not be shaped: %1.")
             .arg(QString::fromUtf8(fault.what())));
    return;
  }
  // The one shaped keeps its notes; the new one comes after it, so that Alt+Left goes back.
  KeepShown();
  Show(Keep(text, std::move(lines), std::move(as), index));
}

Session& TForm1::ShaperFor(std::optional<std::uint64_t> seed) {
  if (seed == rolls_->Seed()) return *rolls_;
  auto found = shapers_.find(seed);
  if (found == shapers_.end()) {
    found =
        shapers_.emplace(seed, seed.has_value() ? Session::Seeded(*seed) : Session::Scripted({}))
            .first;
  }
  return found->second;
}

void TForm1::Tell(const QString& what) {
  if (kept_.empty()) return;
  kept_[shown_].text = ShownText();
  told_ = what + QStringLiteral("\n\n");
  Show(shown_);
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
    FollowWhatWalksHere();
  }
  whatWalksHere_->show();
  whatWalksHere_->raise();
  whatWalksHere_->activateWindow();
}

void TForm1::FollowWhatWalksHere() {
  if (whatWalksHere_ == nullptr) return;
  std::optional<WhatWalksHere::Shown> shown;
  if (!kept_.empty() && kept_[shown_].rolled.has_value() && kept_[shown_].rolled->kind) {
    const Rolled& rolled = *kept_[shown_].rolled;
    shown = WhatWalksHere::Shown{rolled.selections, *rolled.kind, rolled.roll,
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
