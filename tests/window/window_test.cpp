// The main window through its controls: real clicks on Button1 and the radio buttons,
// real keys, the lines in RichEdit1 and the layout rule on resize.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <memory>
#include <stdexcept>

#include "app/form1.h"
#include "app/layout.h"
#include "tests/window/window_input.h"

// Drives the window with simulated clicks, keys, wheel turns and context menus, then checks what
// the user would find: the text in RichEdit1, geometry, focus, menus, clipboard and accessibility
// data. A test builds its own form over dice that answer from a script first, so a heading such as
// "66 Major Personage" is known beforehand, and Used() or Left() tells how many scripted faces
// were drawn. The layout functions are checked from rows of numbers without a window. Rows hold
// Rect values, so Rect is declared as a metatype here, outside the namespaces and ahead of the
// first column that uses it.
Q_DECLARE_METATYPE(quendrel::Rect)

namespace quendrel {
// How a failing comparison shows a rectangle.
char* toString(const Rect& rect) {
  // QCOMPARE finds this overload through the namespace of Rect, so it has to stay in quendrel. The
  // string returned is allocated on the heap and the test framework frees it.
  return QTest::toString(QRect(rect.left, rect.top, rect.width, rect.height));
}
}  // namespace quendrel

namespace quendrel::testing {

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills a
// table, and the slot of the same name without the ending runs once per row, so the two have to be
// renamed together.
class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void layoutRule_data();
  void layoutRule();
  void fitOnScreen_data();
  void fitOnScreen();
  void opensAtStart();
  void clickAtStartUsesPoorMainDay();
  void townIgnoresStreet_data();
  void townIgnoresStreet();
  void selectionsStayPutAndAloneDoNothing();
  void clickReplacesTypedText();
  void resizeAppliesLayoutRule();
  void minimumSizeKeepsEveryControl_data();
  void minimumSizeKeepsEveryControl();
  void contextMenuOffersCopiesSeedAndKeys();
  void enterRolls_data();
  void enterRolls();
  void faultInAGeneratorLeavesTheWindowUsable();
  void accessibleControls_data();
  void accessibleControls();
  void screenReaderReadsTheEncounter();
  void keyboardAlone();
  void browseBackKeepsNotes();
  void zoomChangesOnlyTheOutputArea();
  void quitByKeyboard();
};

// The sizes are of the whole frame, 8 wider and 28 higher than the client area, and the output
// area starts 104 down. So 353 x 405 gives 353 - 8 = 345 wide and 405 - 28 - 104 = 273 high. At 8
// x 132 both come to exactly 0; below that they stay 0 instead of going negative, and one side can
// be 0 alone, as 7 x 200 shows with a height of 68.
void WindowTest::layoutRule_data() {
  QTest::addColumn<int>("outerWidth");
  QTest::addColumn<int>("outerHeight");
  QTest::addColumn<Rect>("area");
  QTest::newRow("opening size") << 353 << 405 << Rect{0, 104, 345, 273};
  QTest::newRow("500 x 600") << 500 << 600 << Rect{0, 104, 492, 468};
  QTest::newRow("just none left") << 8 << 132 << Rect{0, 104, 0, 0};
  QTest::newRow("too small") << 5 << 100 << Rect{0, 104, 0, 0};
  QTest::newRow("too narrow only") << 7 << 200 << Rect{0, 104, 0, 68};
}

// Going from the outer size to the client size and back gives the same size unless the client size
// was cut at 0. From 5 x 100 the client is 0 x 72, which comes back as 8 x 100, hence the two
// std::max in the expected value.
void WindowTest::layoutRule() {
  QFETCH(int, outerWidth);
  QFETCH(int, outerHeight);
  QFETCH(Rect, area);
  QCOMPARE(OutputArea({outerWidth, outerHeight}), area);
  // The client area the window maps the rule to: a frame of 8 x 28.
  QCOMPARE(OuterSize(ClientSize({outerWidth, outerHeight})),
           (Size{std::max(outerWidth, 8), std::max(outerHeight, 28)}));
}

// The wanted frame is moved first and shrunk only where it cannot fit. With 420 of height, 405
// still fits, so the top goes from 44 to 420 - 405 = 15. With 386 of height from 14 down, the
// height is cut to 386 and the top sits at 14, while the left edge and width stay as they were.
void WindowTest::fitOnScreen_data() {
  QTest::addColumn<Rect>("available");
  QTest::addColumn<Rect>("placed");  // the frame's rectangle
  const Rect wanted{100, 44, 353, 405};
  QTest::newRow("room to spare") << Rect{0, 0, 1920, 1080} << wanted;
  // The available area is the wanted frame exactly: touching all four edges still counts as
  // fitting.
  QTest::newRow("just room") << Rect{100, 44, 353, 405} << wanted;
  QTest::newRow("a panel on the left") << Rect{120, 0, 1800, 1080} << Rect{120, 44, 353, 405};
  QTest::newRow("too low: moved up") << Rect{0, 0, 800, 420} << Rect{100, 15, 353, 405};
  QTest::newRow("1280 x 800 at scale 2, a panel at the top")
      << Rect{0, 14, 640, 386} << Rect{100, 14, 353, 386};
  QTest::newRow("smaller than the window both ways")
      << Rect{0, 0, 300, 300} << Rect{0, 0, 300, 300};
  // The available area need not start at 0. The frame's left edge, 100, lies left of this screen
  // and moves to 1920; the width 353 fits into 400 and is kept, while the height is cut to 300.
  QTest::newRow("a second screen to the right")
      << Rect{1920, 0, 400, 300} << Rect{1920, 0, 353, 300};
}

void WindowTest::fitOnScreen() {
  QFETCH(Rect, available);
  QFETCH(Rect, placed);
  QCOMPARE(FitOnScreen({100, 44, 353, 405}, available), placed);
}

// 345 x 377 is the client area of the 353 x 405 frame, since QWidget::size() leaves the frame out.
// The item indices 1, 0, 0 are Poor Quarter, Main Street and Day, the start that other tests here
// build on.
void WindowTest::opensAtStart() {
  ScriptedForm scripted({});
  TForm1& form = scripted.form;
  QCOMPARE(form.windowTitle(), QStringLiteral("Quendrel"));
  QCOMPARE(form.size(), QSize(345, 377));
  QCOMPARE(form.RichEdit1->geometry(), QRect(0, 104, 345, 273));
  QVERIFY(form.RichEdit1->toPlainText().isEmpty());
  QCOMPARE(form.RadioGroup1->ItemIndex(), 1);
  QCOMPARE(form.RadioGroup2->ItemIndex(), 0);
  QCOMPARE(form.RadioGroup3->ItemIndex(), 0);

  // Direct children, found by name; Tab visits them in this order, entering each radio
  // group at its selected item.
  const QStringList order{"RadioGroup1", "RadioGroup2", "RadioGroup3", "Button1", "RichEdit1"};
  QStringList visited;
  // The focus chain is a ring through all the widgets of the window, inner ones included, so the
  // walk ends when it is back at the form.
  for (QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain()) {
    if (!(w->focusPolicy() & Qt::TabFocus)) continue;
    // Tab may stop at a group's selected item only. If an unselected item took Tab focus as well,
    // this check would fail, and the group would also appear more than once in the list of visited
    // controls.
    if (auto* item = qobject_cast<QRadioButton*>(w)) QVERIFY(item->isChecked());
    // Climbs from an inner widget, such as a radio item, to the form's direct child that holds it,
    // because the expected order names those children.
    QWidget* control = w;
    while (control->parentWidget() != &form) control = control->parentWidget();
    visited << control->objectName();
  }
  QCOMPARE(visited, order);
  for (const QString& name : order) QCOMPARE(form.findChild<QWidget*>(name)->parentWidget(), &form);
}

void WindowTest::clickAtStartUsesPoorMainDay() {
  // 66 is a major personage in PoorMainDay and a local character in the Town by day.
  ScriptedForm scripted({66});
  // The 66 is the only scripted face, and what the encounter may draw after it comes from the
  // fixed seed. So the heading is compared exactly, while the text below the blank line only has
  // to be there.
  QTest::mouseClick(scripted.form.Button1, Qt::LeftButton);
  const QStringList lines = Lines(scripted.form);
  QCOMPARE(lines.size(), 3);
  QCOMPARE(lines[0], QStringLiteral("66 Major Personage"));
  QCOMPARE(lines[1], QString());
  QVERIFY(!lines[2].isEmpty());
  QCOMPARE(scripted.dice.Left(), 0u);
}

// The columns street and light are item indices for RadioGroup2 and RadioGroup3. The first two
// rows differ in the street alone and expect the same heading; the other two change the light and
// expect another one.
void WindowTest::townIgnoresStreet_data() {
  QTest::addColumn<int>("street");
  QTest::addColumn<int>("light");
  QTest::addColumn<QString>("heading");
  // 60 tells the three Town tables apart and matches none of them in the poor quarter.
  QTest::newRow("main, day") << 0 << 0 << "60 Major Personage";
  QTest::newRow("lesser, day") << 1 << 0 << "60 Major Personage";
  QTest::newRow("lesser, evening") << 1 << 1 << "60 Non-human";
  QTest::newRow("lesser, night") << 1 << 2 << "60 No Encounter";
}

void WindowTest::townIgnoresStreet() {
  QFETCH(int, street);
  QFETCH(int, light);
  QFETCH(QString, heading);
  ScriptedForm scripted({60});
  // Setting 0 is the Town. The form opens on the Poor Quarter, so without this step the roll of 60
  // would be read from a table of that quarter.
  Select(scripted.form.RadioGroup1, 0);
  Select(scripted.form.RadioGroup2, street);
  Select(scripted.form.RadioGroup3, light);
  QTest::mouseClick(scripted.form.Button1, Qt::LeftButton);
  QCOMPARE(Lines(scripted.form).first(), heading);
}

void WindowTest::selectionsStayPutAndAloneDoNothing() {
  // The second 100 is there to be left over. ScriptFirst counts only scripted faces in Used(), so
  // with a script of one face a draw made by changing a selection would come from the seed and go
  // unnoticed; with two, Used() would rise to 2.
  ScriptedForm scripted({100, 100});
  TForm1& form = scripted.form;
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  const QString shown = form.RichEdit1->toPlainText();
  QVERIFY(shown.startsWith(QStringLiteral("100 Special\n")));

  // All three groups are moved away from their opening items, so the unchanged text and the single
  // draw checked below hold for a change in any of them.
  Select(form.RadioGroup1, 3);
  Select(form.RadioGroup2, 1);
  Select(form.RadioGroup3, 2);
  // A click on the selected item keeps it: a group can never be left without one.
  ClickItem(form.RadioGroup3->Item(2));
  for (TRadioGroup* group : {form.RadioGroup1, form.RadioGroup2, form.RadioGroup3}) {
    int checked = 0;
    for (int i = 0; i < group->Count(); ++i) checked += group->Item(i)->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
  }
  QCOMPARE(form.RadioGroup3->ItemIndex(), 2);
  QCOMPARE(form.RichEdit1->toPlainText(), shown);
  QCOMPARE(scripted.dice.Used(), 1u);
}

void WindowTest::clickReplacesTypedText() {
  ScriptedForm scripted({100, 87});
  TForm1& form = scripted.form;
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  form.RichEdit1->setFocus();
  // The cursor goes to the end so that the typed words follow the encounter and leave its heading
  // whole.
  form.RichEdit1->moveCursor(QTextCursor::End);
  QTest::keyClicks(form.RichEdit1, QStringLiteral("the watch owes us"));
  QVERIFY(form.RichEdit1->toPlainText().contains(QStringLiteral("the watch owes us")));

  QTest::mouseClick(form.Button1, Qt::LeftButton);
  const QStringList lines = Lines(form);
  // Exactly three lines, the heading, a blank line and the description, show that the second click
  // replaced the text instead of adding to it.
  QCOMPARE(lines.size(), 3);
  QCOMPARE(lines[0], QStringLiteral("87 No Encounter"));
  QVERIFY(!form.RichEdit1->toPlainText().contains(QStringLiteral("the watch owes us")));
  QVERIFY(!form.RichEdit1->toPlainText().contains(QStringLiteral("Special")));
}

void WindowTest::resizeAppliesLayoutRule() {
  ScriptedForm scripted({});
  TForm1& form = scripted.form;
  // The layout rule speaks of outer sizes but resize() takes the client area, so 500 x 600 is
  // turned into 492 x 572 first.
  const Size client = ClientSize({500, 600});
  form.resize(client.width, client.height);
  // The window system may apply a resize later, so the size is polled until it matches before any
  // geometry is read.
  QTRY_COMPARE(form.size(), QSize(492, 572));
  QCOMPARE(form.RichEdit1->geometry(), QRect(0, 104, 492, 468));
  // The rest keep their places.
  QCOMPARE(form.RadioGroup1->geometry(), QRect(8, 8, 121, 89));
  QCOMPARE(form.RadioGroup2->geometry(), QRect(136, 8, 113, 57));
  QCOMPARE(form.RadioGroup3->geometry(), QRect(256, 8, 81, 89));
  QCOMPARE(form.Button1->geometry(), QRect(136, 72, 113, 25));
}

// The rows go below the minimum in different ways: on both sides, in the width alone and in the
// height alone. The right edge of RadioGroup3 lies at 256 + 81 = 337, so a width of 300 cannot be
// granted.
void WindowTest::minimumSizeKeepsEveryControl_data() {
  QTest::addColumn<QSize>("asked");
  QTest::newRow("200 x 200") << QSize(200, 200);
  QTest::newRow("a sliver") << QSize(1, 1);
  QTest::newRow("narrow and tall") << QSize(300, 700);
  QTest::newRow("wide and low") << QSize(700, 120);
}

// However small it is made, the window keeps every control whole inside its client area
// and a few lines of output below them.
void WindowTest::minimumSizeKeepsEveryControl() {
  QFETCH(QSize, asked);
  ScriptedForm scripted({100});
  TForm1& form = scripted.form;
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  // The designed size is above the minimum, so the window opens as designed.
  QVERIFY(QSize(345, 377).expandedTo(form.minimumSize()) == QSize(345, 377));
  form.resize(asked);
  // expandedTo takes the larger value for width and height separately, so a side that was asked
  // for above the minimum has to be granted as asked.
  QTRY_COMPARE(form.size(), asked.expandedTo(form.minimumSize()));
  const QRect client = form.rect();
  // The element type is spelled out because the controls are of different classes, and a plain
  // braced list of their pointers would not compile in this loop.
  for (QWidget* control : std::initializer_list<QWidget*>{form.RadioGroup1, form.RadioGroup2,
                                                          form.RadioGroup3, form.Button1}) {
    QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
    // Every item of a group, too.
    for (QWidget* child : control->findChildren<QWidget*>())
      QVERIFY(control->rect().contains(child->geometry()));
  }
  const QRect output = form.RichEdit1->geometry();
  QVERIFY(client.contains(output));
  QCOMPARE(output.top(), 104);
  // The limit is taken from the font of the output area and not from a fixed number of pixels, so
  // it holds whatever font the platform supplies.
  QVERIFY2(output.height() >= 2 * form.RichEdit1->fontMetrics().lineSpacing(),
           qPrintable(QString::number(output.height())));
  QCOMPARE(output.width(), client.width());
}

// Return and the keypad's Enter are different keys in Qt, so both are tried. The last row is the
// exception: in the output area Return belongs to the text and must not roll.
void WindowTest::enterRolls_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("rolls");
  QTest::newRow("Return on Button1") << "Button1" << int(Qt::Key_Return) << true;
  QTest::newRow("Return in a radio group") << "RadioGroup2" << int(Qt::Key_Return) << true;
  QTest::newRow("Enter in a radio group") << "RadioGroup3" << int(Qt::Key_Enter) << true;
  QTest::newRow("Return in RichEdit1") << "RichEdit1" << int(Qt::Key_Return) << false;
}

void WindowTest::enterRolls() {
  QFETCH(QString, focus);
  QFETCH(int, key);
  QFETCH(bool, rolls);
  ScriptedForm scripted({100});
  TForm1& form = scripted.form;
  QWidget* target = form.findChild<QWidget*>(focus);
  // The focus inside a group rests on a radio item and not on the group, so the key is sent to the
  // selected item, as it would arrive from a keyboard.
  if (auto* group = qobject_cast<TRadioGroup*>(target)) target = group->Item(group->ItemIndex());
  const Qt::KeyboardModifiers modifiers =
      key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  QTest::keyClick(target, Qt::Key(key), modifiers);
  if (rolls) {
    QCOMPARE(Lines(form).first(), QStringLiteral("100 Special"));
  } else {
    // The empty text has gained one line break, so the key was typed into it. The scripted 100 is
    // still unused, which shows that no roll took place beside it.
    QCOMPARE(form.RichEdit1->toPlainText(), QStringLiteral("\n"));
    QCOMPARE(scripted.dice.Used(), 0u);
  }
}

// A source that fails on its first draw of a click, then answers from a script.
class FailingOnce final : public DiceSource {
 public:
  // Unlike ScriptFirst this source has no seed to fall back on, so the script has to hold all the
  // faces drawn after the failure.
  explicit FailingOnce(std::vector<int> faces) : script_(std::move(faces)) {}
  int Draw(int n, std::string_view what) override {
    if (!failed_) {
      // Set before the throw, which leaves the method at once; set any later, it would stay false
      // and the next click would fail too. The failed draw takes nothing from the script, so the
      // 66 is still there for the second click.
      failed_ = true;
      throw std::runtime_error("the dice are lost");
    }
    return script_.Draw(n, what);
  }

 private:
  bool failed_ = false;
  ScriptedDice script_;
};

void WindowTest::faultInAGeneratorLeavesTheWindowUsable() {
  // The form is given a pointer to the dice, so they are declared first and destroyed last.
  FailingOnce dice({66});
  TForm1 form(&dice);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QVERIFY(form.isVisible());
  // The exception has to end inside the window's own handling of the click: its text is shown in
  // the output area, and the window stays open.
  QVERIFY(form.RichEdit1->toPlainText().contains(QStringLiteral("the dice are lost")));
  // The next click rolls as usual.
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QCOMPARE(Lines(form).first(), QStringLiteral("66 Major Personage"));
}

// The items column is left empty for controls that are not groups. Roles are stored as int because
// the column is declared as int, and the test casts the role it reads in the same way.
void WindowTest::accessibleControls_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("role");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QStringList>("items");  // the radio items a screen reader lists
  QTest::newRow("Setting") << "RadioGroup1" << int(QAccessible::Grouping) << "Setting"
                           << QStringList{"Town", "Poor Quarter", "Merchant Quarter",
                                          "Wealthy Quarter"};
  QTest::newRow("Street") << "RadioGroup2" << int(QAccessible::Grouping) << "Street"
                          << QStringList{"Main Street", "Lesser Street"};
  QTest::newRow("Light") << "RadioGroup3" << int(QAccessible::Grouping) << "Light"
                         << QStringList{"Day", "Evening", "Night"};
  QTest::newRow("button") << "Button1" << int(QAccessible::Button) << "Roll Encounter"
                          << QStringList{};
  QTest::newRow("output area") << "RichEdit1" << int(QAccessible::EditableText) << "Encounter"
                               << QStringList{};
}

// What assistive technology is told of each control: its role, name and description, and
// for a group its items with the selected one marked.
void WindowTest::accessibleControls() {
  QFETCH(QString, control);
  QFETCH(int, role);
  QFETCH(QString, name);
  QFETCH(QStringList, items);
  ScriptedForm scripted({});
  QWidget* widget = scripted.form.findChild<QWidget*>(control);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  QVERIFY(accessible != nullptr);
  QCOMPARE(int(accessible->role()), role);
  QCOMPARE(accessible->text(QAccessible::Name), name);
  const QString description = accessible->text(QAccessible::Description);
  // A sentence that says what the control is for, not its name again.
  QVERIFY2(description.size() > 20 && description != name, qPrintable(description));
  QCOMPARE(accessible->parent()->object(), &scripted.form);

  auto* group = qobject_cast<TRadioGroup*>(widget);
  if (group == nullptr) return;
  QStringList listed;
  for (int i = 0; i < accessible->childCount(); ++i) {
    QAccessibleInterface* child = accessible->child(i);
    // A group may expose children other than its radio items; those are passed over and do not
    // enter the list.
    if (child->role() != QAccessible::RadioButton) continue;
    listed << child->text(QAccessible::Name);
    // The child's index is compared with the item's index directly, so the radio items must come
    // first among the accessible children. Another child placed before them would shift the two
    // counts apart.
    QCOMPARE(bool(child->state().checked), i == group->ItemIndex());
  }
  QCOMPARE(listed, items);
}

void WindowTest::screenReaderReadsTheEncounter() {
  ScriptedForm scripted({100});
  QTest::mouseClick(scripted.form.Button1, Qt::LeftButton);
  QAccessibleInterface* area = QAccessible::queryAccessibleInterface(scripted.form.RichEdit1);
  QAccessibleTextInterface* text = area->textInterface();
  QVERIFY(text != nullptr);
  // A screen reader gets at the encounter through the text interface, so the full range from 0 to
  // characterCount() must equal what the area shows.
  QCOMPARE(text->text(0, text->characterCount()), scripted.form.RichEdit1->toPlainText());
  QVERIFY(text->text(0, text->characterCount()).startsWith(QStringLiteral("100 Special")));
}

// The whole round by keys: the window opens with the focus on the selected Setting; the
// arrows move a group's selection, Tab goes on to the next control, Enter rolls, and Tab
// from the output area comes round to the first group again.
void WindowTest::keyboardAlone() {
  ScriptedForm scripted({60, 60});
  TForm1& form = scripted.form;
  // There is a focus widget only while a window of the program is active, so the window is
  // activated and waited for before any focus is read.
  QApplication::setActiveWindow(&form);
  QVERIFY(QTest::qWaitForWindowActive(&form));
  // Asked anew at each key press, so a key goes to wherever the one before it has moved the focus.
  const auto focused = [] { return QApplication::focusWidget(); };
  const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(focused(), key, modifiers);
  };
  QCOMPARE(focused(), form.RadioGroup1->Item(1));

  press(Qt::Key_Up);
  QCOMPARE(form.RadioGroup1->ItemIndex(), 0);
  QCOMPARE(focused(), form.RadioGroup1->Item(0));
  press(Qt::Key_Tab);
  QCOMPARE(focused(), form.RadioGroup2->Item(0));
  press(Qt::Key_Down);
  QCOMPARE(form.RadioGroup2->ItemIndex(), 1);
  press(Qt::Key_Tab);
  QCOMPARE(focused(), form.RadioGroup3->Item(0));
  press(Qt::Key_Down);
  press(Qt::Key_Down);
  QCOMPARE(form.RadioGroup3->ItemIndex(), 2);
  // Back and forth: Shift+Tab enters the Street group at its selected item.
  press(Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(focused(), form.RadioGroup2->Item(1));
  press(Qt::Key_Tab);
  press(Qt::Key_Tab);
  QCOMPARE(focused(), form.Button1);
  // Arrows and Tab alone have changed the selections and the focus, but have rolled nothing so
  // far.
  QVERIFY(form.RichEdit1->toPlainText().isEmpty());

  // The Town at night, whichever the street: 60 is no encounter.
  press(Qt::Key_Return);
  QCOMPARE(Lines(form).first(), QStringLiteral("60 No Encounter"));
  // Both scripted faces are 60 and give the same heading. Without clearing the area, the check
  // after Space would pass on the text left by Return.
  form.RichEdit1->clear();
  press(Qt::Key_Space);
  QCOMPARE(Lines(form).first(), QStringLiteral("60 No Encounter"));
  QCOMPARE(scripted.dice.Used(), 2u);
  press(Qt::Key_Tab);
  QCOMPARE(focused(), form.RichEdit1);
  // In the output area Tab moves the focus on instead of typing a tab. It comes round to item 0,
  // the Town, because that is the item selected by now.
  press(Qt::Key_Tab);
  QCOMPARE(focused(), form.RadioGroup1->Item(0));
}

// Alt+Left and Alt+Right (Alt+Home, Alt+End) show the evening's encounters as they were
// left, notes and all, whichever control has the focus; a click adds one after the newest.
void WindowTest::browseBackKeepsNotes() {
  ScriptedForm scripted({100, 87, 66, 100});
  TForm1& form = scripted.form;
  QApplication::setActiveWindow(&form);
  QVERIFY(QTest::qWaitForWindowActive(&form));
  const auto heading = [&form] { return Lines(form).first(); };
  const auto description = [&form] {
    return QAccessible::queryAccessibleInterface(form.RichEdit1)->text(QAccessible::Description);
  };
  const auto alt = [](QWidget* where, Qt::Key key) {
    QTest::keyClick(where, key, Qt::AltModifier);
  };
  for (int i = 0; i < 3; ++i) QTest::mouseClick(form.Button1, Qt::LeftButton);
  QCOMPARE(heading(), QStringLiteral("66 Major Personage"));
  QVERIFY2(description().startsWith(QStringLiteral("Encounter 3 of 3.")),
           qPrintable(description()));

  form.RichEdit1->setFocus();
  form.RichEdit1->moveCursor(QTextCursor::End);
  QTest::keyClick(form.RichEdit1, Qt::Key_Return);
  QTest::keyClicks(form.RichEdit1, QStringLiteral("The ogre owes them money."));
  // Taken with the note in it, to be compared whole each time the third encounter is shown again.
  const QString third = form.RichEdit1->toPlainText();
  alt(form.RichEdit1, Qt::Key_Left);
  QCOMPARE(heading(), QStringLiteral("87 No Encounter"));
  QVERIFY(description().startsWith(QStringLiteral("Encounter 2 of 3.")));
  // From a radio button too, whose own arrows would move the selection.
  form.RadioGroup1->Item(1)->setFocus();
  alt(form.RadioGroup1->Item(1), Qt::Key_Home);
  QCOMPARE(heading(), QStringLiteral("100 Special"));
  alt(form.RadioGroup1->Item(1), Qt::Key_Left);  // nothing before the first
  QCOMPARE(heading(), QStringLiteral("100 Special"));
  // Had the radio button taken Alt+Left as its own arrow key, the selection would have moved from
  // 1 to 0.
  QCOMPARE(form.RadioGroup1->ItemIndex(), 1);
  QVERIFY(description().startsWith(QStringLiteral("Encounter 1 of 3.")));
  form.RichEdit1->setFocus();
  form.RichEdit1->moveCursor(QTextCursor::End);
  QTest::keyClick(form.RichEdit1, Qt::Key_Return);
  QTest::keyClicks(form.RichEdit1, QStringLiteral("used"));
  const QString first = form.RichEdit1->toPlainText();
  alt(form.RichEdit1, Qt::Key_End);
  QCOMPARE(form.RichEdit1->toPlainText(), third);
  alt(form.RichEdit1, Qt::Key_Right);  // nothing after the newest
  QCOMPARE(form.RichEdit1->toPlainText(), third);
  QCOMPARE(form.windowTitle(), QStringLiteral("Quendrel"));

  // A click while an older one is shown rolls the fourth, after the newest.
  alt(form.RichEdit1, Qt::Key_Home);
  // The last scripted 100 is meant for this click. If browsing had drawn a face before it, the 100
  // would be gone and the heading could not be relied on.
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  // The third line is compared with itself, so it may hold any text; what is fixed is the heading,
  // the blank line and the count of three. The note "used" under the older encounter, which has
  // the same heading, would make a fourth line.
  QCOMPARE(Lines(form), QStringList({"100 Special", "", Lines(form)[2]}));
  QVERIFY(description().startsWith(QStringLiteral("Encounter 4 of 4.")));
  alt(form.RichEdit1, Qt::Key_Left);
  QCOMPARE(form.RichEdit1->toPlainText(), third);
  alt(form.RichEdit1, Qt::Key_Home);
  QCOMPARE(form.RichEdit1->toPlainText(), first);
  QCOMPARE(scripted.dice.Used(), 4u);
}

// Ctrl+Plus (or Ctrl+=, or the keypad's plus), Ctrl+Minus and Ctrl+0, and Ctrl+wheel,
// size the output area's text within bounds; the rest of the window keeps its font.
void WindowTest::zoomChangesOnlyTheOutputArea() {
  ScriptedForm scripted({100});
  TForm1& form = scripted.form;
  QApplication::setActiveWindow(&form);
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  const auto points = [&form] { return form.RichEdit1->font().pointSize(); };
  const auto ctrl = [&form](Qt::Key key, Qt::KeyboardModifiers more = Qt::NoModifier) {
    QTest::keyClick(form.RichEdit1, key, Qt::ControlModifier | more);
  };
  // A wheel notch is a delta of 120. The event goes to the viewport, the widget inside a text edit
  // that receives the wheel.
  const auto wheel = [&form](int delta) {
    QWheelEvent event(QPointF(50, 50), form.RichEdit1->viewport()->mapToGlobal(QPointF(50, 50)),
                      QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.RichEdit1->viewport(), &event);
  };
  form.RichEdit1->setFocus();
  QCOMPARE(points(), 10);
  ctrl(Qt::Key_Plus);
  QCOMPARE(points(), 12);
  ctrl(Qt::Key_Equal);
  QCOMPARE(points(), 14);
  ctrl(Qt::Key_Plus, Qt::KeypadModifier);
  QCOMPARE(points(), 16);
  ctrl(Qt::Key_Minus);
  QCOMPARE(points(), 14);
  ctrl(Qt::Key_0);
  QCOMPARE(points(), 10);
  // Steps are 2 points, so two of these ten go from 10 to the lower bound of 6 and the other eight
  // must change nothing.
  for (int i = 0; i < 10; ++i) ctrl(Qt::Key_Minus);
  QCOMPARE(points(), 6);
  // From 6 to 72 takes 66 / 2 = 33 notches. The seven beyond that must not be stored up, or the
  // single notch down that follows would not bring the size to 70.
  for (int i = 0; i < 40; ++i) wheel(120);
  QCOMPARE(points(), 72);
  wheel(-60);  // half a notch from a touchpad waits for the other half
  QCOMPARE(points(), 72);
  wheel(-60);
  QCOMPARE(points(), 70);
  // From the button too; the text itself is unchanged.
  form.Button1->setFocus();
  QTest::keyClick(form.Button1, Qt::Key_0, Qt::ControlModifier);
  QCOMPARE(points(), 10);
  QCOMPARE(form.Button1->font().pointSize(), 8);
  QCOMPARE(Lines(form).first(), QStringLiteral("100 Special"));
}

void WindowTest::contextMenuOffersCopiesSeedAndKeys() {
  // The faces come from the script while 12345 is passed beside them as the session's seed, so
  // here the number matters only to the menu that shows and copies it.
  ScriptFirst dice({100, 87});
  TForm1 form(WindowSession{&dice, 12345, nullptr});
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QClipboard* clipboard = QGuiApplication::clipboard();

  // Before any roll there is nothing to copy, but the seed and the keys are there.
  QMenu* menu = OpenOutputMenu(form);
  QVERIFY(menu != nullptr);
  QStringList texts = EntryTexts(menu);
  const qsizetype ours = texts.indexOf(QStringLiteral("Copy the encounter as text"));
  // The index has to be above 1 because a separator and at least one entry of Qt's own come before
  // the first entry the window adds.
  QVERIFY2(ours > 1, qPrintable(texts.join(QLatin1Char('|'))));
  QCOMPARE(texts[ours - 1], QStringLiteral("---"));
  // Qt's own entries for the text stay first.
  QVERIFY(texts.mid(0, ours).filter(QStringLiteral("Select All")).size() == 1);
  QCOMPARE(texts.mid(ours),
           QStringList({"Copy the encounter as text", "Copy the encounter as Markdown",
                        "Session seed 12345: copy", "What walks here…", "---", "Print…",
                        "Save as PDF…", "Prepare a sheet…", "House tables…", "Keys"}));
  QVERIFY(!Entry(menu, QStringLiteral("Copy the encounter as text"))->isEnabled());
  // Only the number is copied, without the words of the entry, so it can be pasted as it is.
  Entry(menu, QStringLiteral("Session seed 12345: copy"))->trigger();
  QCOMPARE(clipboard->text(), QStringLiteral("12345"));
  const QMenu* keys = Entry(menu, QStringLiteral("Keys"))->menu();
  QVERIFY(keys != nullptr);
  QCOMPARE(EntryTexts(keys),
           QStringList({"Roll an encounter\tEnter", "The encounter before\tAlt+Left",
                        "The encounter after\tAlt+Right", "The first encounter\tAlt+Home",
                        "The newest encounter\tAlt+End", "Larger text\tCtrl++",
                        "Smaller text\tCtrl+-", "The usual text size\tCtrl+0", "Quit\tCtrl+Q"}));
  // The keys' entries do what the keys do.
  Entry(keys, QStringLiteral("Roll an encounter\tEnter"))->trigger();
  QCOMPARE(Lines(form).first(), QStringLiteral("100 Special"));
  // Triggering an action from code leaves its menu open. It is closed by hand because
  // OpenOutputMenu takes whatever popup is active, and an old one could be mistaken for the new.
  menu->close();

  QTest::mouseClick(form.Button1, Qt::LeftButton);
  form.RichEdit1->moveCursor(QTextCursor::End);
  QTest::keyClick(form.RichEdit1, Qt::Key_Return);
  // The asterisks tell the two copies apart: the plain text keeps them as typed, while Markdown
  // would read them as emphasis and so needs them escaped.
  QTest::keyClicks(form.RichEdit1, QStringLiteral("The *square* is empty."));
  menu = OpenOutputMenu(form);
  QVERIFY(menu != nullptr);
  Entry(menu, QStringLiteral("Copy the encounter as text"))->trigger();
  QCOMPARE(clipboard->text(),
           QStringLiteral("87 No Encounter\n\nThe street falls strangely empty and silent.  No "
                          "one passes, no shutter opens, and even the dogs have stopped "
                          "barking.\nThe *square* is empty.\n"));
  Entry(menu, QStringLiteral("Copy the encounter as Markdown"))->trigger();
  // The heading becomes bold, and the note is set apart from the rolled text as a quotation after
  // a blank line. In the plain copy it simply follows on the next line.
  QCOMPARE(clipboard->text(),
           QStringLiteral("**87 No Encounter**\n\nThe street falls strangely empty and silent.  "
                          "No one passes, no shutter opens, and even the dogs have stopped "
                          "barking.\n\n> The \\*square\\* is empty.\n"));
  Entry(Entry(menu, QStringLiteral("Keys"))->menu(),
        QStringLiteral("The encounter before\tAlt+Left"))
      ->trigger();
  QCOMPARE(Lines(form).first(), QStringLiteral("100 Special"));
  menu->close();

  // The evenings' entries, where the program offers them, ask for what they name.
  menu = OpenOutputMenu(form);
  QVERIFY(Entry(menu, QStringLiteral("New evening")) == nullptr);
  menu->close();
  form.OfferEvenings();
  // The entries only emit signals, and the spies count them. They are connected before the entries
  // are triggered, as a spy sees nothing that was emitted earlier.
  QSignalSpy newEvening(&form, &TForm1::NewEveningAsked);
  QSignalSpy lastEvening(&form, &TForm1::LastEveningAsked);
  menu = OpenOutputMenu(form);
  QCOMPARE(EntryTexts(menu).mid(EntryTexts(menu).indexOf(QStringLiteral("What walks here…"))),
           QStringList({"What walks here…", "---", "Print…", "Save as PDF…", "Prepare a sheet…",
                        "House tables…", "Go on with the last evening", "New evening", "Keys"}));
  Entry(menu, QStringLiteral("Go on with the last evening"))->trigger();
  Entry(menu, QStringLiteral("New evening"))->trigger();
  QCOMPARE(lastEvening.count(), 1);
  QCOMPARE(newEvening.count(), 1);
  menu->close();

  // Dice of a caller's own with no seed said: none to copy.
  ScriptedForm scripted({});
  menu = OpenOutputMenu(scripted.form);
  QVERIFY(menu != nullptr);
  QAction* seed = Entry(menu, QStringLiteral("No session seed: the dice are the caller's"));
  QVERIFY(seed != nullptr);
  // The entry stays in the menu but is switched off, so the menu says why there is no seed to
  // copy.
  QVERIFY(!seed->isEnabled());
  menu->close();
}

void WindowTest::quitByKeyboard() {
  ScriptedForm scripted({});
  TForm1& form = scripted.form;
  QApplication::setActiveWindow(&form);
  QVERIFY(QTest::qWaitForWindowActive(&form));
  // The key goes to a radio button, which shows that the shortcut works for the window as a whole.
  // Closing is judged by visibility, since the test does not run the program's own event loop.
  QTest::keyClick(form.RadioGroup1->Item(1), Qt::Key_Q, Qt::ControlModifier);
  QVERIFY(!form.isVisible());
}

}  // namespace quendrel::testing

// Supplies the main function and the QApplication that widgets need before one is built, then runs
// the slots of WindowTest.
QTEST_MAIN(quendrel::testing::WindowTest)
#include "window_test.moc"
