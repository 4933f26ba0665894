#include "app/form1.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>
#include <QWheelEvent>
#include <algorithm>
#include <exception>

#include "app/layout.h"
#include "app/session_log.h"
#include "app/stderr_lines.h"
#include "record/seed.h"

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

  // Keys of a desktop program, for the whole window whichever control has the focus.
  const auto shortcut = [this](std::initializer_list<QKeySequence> keys, auto action) {
    for (const QKeySequence& key : keys)
      connect(new QShortcut(key, this), &QShortcut::activated, this, action);
  };
  shortcut({QKeySequence(Qt::ALT | Qt::Key_Left)}, [this] { Browse(shown_ - 1); });
  shortcut({QKeySequence(Qt::ALT | Qt::Key_Right)}, [this] { Browse(shown_ + 1); });
  shortcut({QKeySequence(Qt::ALT | Qt::Key_Home)}, [this] { Browse(0); });
  shortcut({QKeySequence(Qt::ALT | Qt::Key_End)}, [this] { Browse(kept_.size() - 1); });
  // Ctrl+= too, where the plus sign needs Shift. Named keys rather than the platform's
  // standard ones, which under some key schemes have no quit at all.
  shortcut({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
           [this] { Zoom(1); });
  shortcut({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { Zoom(-1); });
  shortcut({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { Zoom(0); });
  shortcut({QKeySequence(Qt::CTRL | Qt::Key_Q)}, [this] { close(); });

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
  try {
    const Encounter& encounter = rolls_->Roll(selections);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(encounter.lines.size()));
    for (const std::string& line : encounter.lines) lines << QString::fromStdString(line);
    // The log's failure, if any, is told below the encounter, which itself stands as
    // rolled.
    const QString logFailure = LogEncounter(encounter);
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
  kept_.push_back(text);
  if (kept_.size() > kKeptEncounters) {
    kept_.pop_front();
    ++firstKept_;
  }
  Show(kept_.size() - 1);
}

// Appends the encounter just rolled to the session log, in the roller's schema, with the
// session's seed and its place in the session. Gives what to tell the game master when
// the log did not take it, or nothing.
QString TForm1::LogEncounter(const Encounter& encounter) {
  if (session_.log == nullptr) return {};
  std::string line;
  std::string problem;
  try {
    rolls_->AppendJsonLine(line, encounter);
    problem = session_.log->Append(line);
  } catch (const std::exception& fault) {  // a line that cannot be made is not written either
    problem = "This encounter could not be written to the log " + session_.log->Path() + ": " +
              fault.what();
  }
  if (problem.empty()) return {};
  Stderr().Write("quendrel: " + problem);
  return QString::fromStdString(problem);
}

void TForm1::KeepShown() {
  if (!kept_.empty()) kept_[shown_] = RichEdit1->toPlainText();
}

void TForm1::Show(std::size_t index) {
  shown_ = index;
  RichEdit1->setPlainText(kept_[shown_]);
  RichEdit1->setAccessibleDescription(QStringLiteral("Encounter %1 of %2. ")
                                          .arg(firstKept_ + shown_)
                                          .arg(firstKept_ + kept_.size() - 1) +
                                      kOutputHelp);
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
