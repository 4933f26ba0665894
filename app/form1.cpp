#include "app/form1.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>
#include <exception>
#include <iostream>

#include "app/layout.h"
#include "app/session_log.h"
#include "encounters/registry.h"
#include "engine/roll_cycle.h"
#include "record/json_line.h"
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

// Courier New, or its metric twin Liberation Mono, or whatever monospace the system has.
QFont OutputFont() {
  QFont font(QStringLiteral("Courier New"), 10);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

}  // namespace
}  // namespace quendrel

// The icon lives in a static library; its resource must be pulled in by hand, and
// Q_INIT_RESOURCE only works outside any namespace.
static void InitResources() { Q_INIT_RESOURCE(quendrel); }

namespace quendrel {

TForm1::TForm1(DiceSource* dice, QWidget* parent) : TForm1(Session{dice, {}, nullptr}, parent) {}

TForm1::TForm1(const Session& session, QWidget* parent) : QWidget(parent), session_(session) {
  InitResources();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Quendrel"));
  setWindowIcon(QIcon(QStringLiteral(":/quendrel.xpm")));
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
  RichEdit1->setAccessibleDescription(
      QStringLiteral("The encounter rolled last. You may type notes here; the next roll "
                     "clears them with the encounter."));

  // Outer 353 x 405 at 100, 44; for a top-level widget move() places the frame.
  const Size client = ClientSize({353, 405});
  move(100, 44);
  resize(client.width, client.height);

  FormCreate();
  recorder_.emplace(session_.dice != nullptr ? *session_.dice : *seededDice_);
  desk_.emplace(*recorder_);
}

std::optional<std::uint64_t> TForm1::Seed() const {
  if (session_.dice != nullptr) return std::nullopt;
  return session_.seed;
}

// Seeds the form's own dice once: with the session's seed, or from the clock, which then
// becomes the session's seed so that it can be told and replayed.
void TForm1::FormCreate() {
  if (!session_.seed.has_value()) {
    session_.seed = ClockSeed();
  }
  seededDice_.emplace(*session_.seed);
}

void TForm1::FormResize() {
  const Rect area = OutputArea(OuterSize({width(), height()}));
  RichEdit1->setGeometry(area.left, area.top, area.width, area.height);
}

void TForm1::Button1Click() {
  const Selections selections{RadioGroup1->ItemIndex(), RadioGroup2->ItemIndex(),
                              RadioGroup3->ItemIndex()};
  recorder_->Clear();
  RollOutcome outcome;
  // A fault in a generator (a die with no row for its face, a source that gives out)
  // ends this roll, not the game master's session: say so where the encounter would
  // stand and on stderr, and leave the window ready for the next click. Such a roll is
  // neither logged nor counted.
  try {
    outcome = RollCycle(*desk_, selections, Kinds());
  } catch (const std::exception& fault) {
    const QString message = QStringLiteral("The encounter could not be rolled: %1")
                                .arg(QString::fromUtf8(fault.what()));
    std::cerr << "quendrel: " << message.toStdString() << '\n';
    RichEdit1->setPlainText(message);
    return;
  }
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(desk_->lines.size()));
  for (const std::string& line : desk_->lines) lines << QString::fromStdString(line);
  ++rolled_;
  // The log's failure, if any, is told below the encounter, which itself stands as rolled.
  const QString logFailure = LogEncounter(selections, outcome);
  if (!logFailure.isEmpty()) lines << QString() << logFailure;
  // Replaces whatever the game master typed there, as every click clears the area.
  RichEdit1->setPlainText(lines.join(QLatin1Char('\n')));
}

// Appends the encounter just rolled to the session log, in the roller's schema, with the
// session's seed and its place in the session. Gives what to tell the game master when
// the log did not take it, or nothing.
QString TForm1::LogEncounter(const Selections& selections, const RollOutcome& outcome) {
  if (session_.log == nullptr) return {};
  std::string line;
  std::string error;
  try {
    AppendJsonLine(line, {selections, outcome, desk_->lines, recorder_->Draws(), Seed(), rolled_});
    if (session_.log->Append(line)) return {};
    error = session_.log->Error();
  } catch (const std::exception& fault) {  // a line that cannot be made is not written either
    error = fault.what();
  }
  const QString message =
      QStringLiteral("This encounter could not be written to the log %1: %2")
          .arg(QString::fromStdString(session_.log->Path()), QString::fromStdString(error));
  std::cerr << "quendrel: " << message.toStdString() << '\n';
  return message;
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
