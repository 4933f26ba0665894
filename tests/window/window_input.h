// How the window's tests reach the window as a game master does: dice that answer a
// script first, the radio items, the output area's context menu.
#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRadioButton>
#include <QStringList>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextEdit>

#include "app/form1.h"
#include "engine/dice.h"

namespace quendrel::testing {

// Answers from the script first, then from a fixed seed: a click that strays to the wrong
// table fails on its lines instead of throwing through the event loop.
class ScriptFirst final : public DiceSource {
 public:
  explicit ScriptFirst(std::vector<int> faces) : script_(std::move(faces)) {}
  int Draw(int n, std::string_view what) override {
    return script_.Left() > 0 ? script_.Draw(n, what) : rest_.Draw(n, what);
  }
  std::size_t Used() const { return script_.Used(); }
  std::size_t Left() const { return script_.Left(); }

 private:
  ScriptedDice script_;
  SeededDice rest_{1};
};

// A form over scripted dice, shown and ready for input.
struct ScriptedForm {
  explicit ScriptedForm(std::vector<int> faces) : dice(std::move(faces)), form(&dice) {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qWarning("the form was not exposed");
  }
  ScriptFirst dice;
  TForm1 form;
};

// Clicks a radio button on its indicator: the middle of a wide item may lie past its label.
inline void ClickItem(QRadioButton* item) {
  QStyleOptionButton option;
  option.initFrom(item);
  option.text = item->text();
  const QRect indicator =
      item->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, item);
  QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

inline void Select(TRadioGroup* group, int index) {
  ClickItem(group->Item(index));
  QCOMPARE(group->ItemIndex(), index);
}

inline QStringList Lines(const TForm1& form) {
  return form.RichEdit1->toPlainText().split(QLatin1Char('\n'));
}

// The menu a right click in the output area opens.
inline QMenu* OpenOutputMenu(TForm1& form) {
  const QPoint at(20, 20);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                          form.RichEdit1->viewport()->mapToGlobal(at));
  QApplication::sendEvent(form.RichEdit1->viewport(), &event);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// An entry as the menu shows it: its text, and after a tab its key, if it has one.
inline QString EntryText(const QAction* action) {
  if (action->isSeparator()) return QStringLiteral("---");
  const QKeySequence key = action->shortcut();
  return key.isEmpty()
             ? action->text()
             : action->text() + QLatin1Char('\t') + key.toString(QKeySequence::NativeText);
}

inline QStringList EntryTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << EntryText(action);
  return texts;
}

inline QAction* Entry(const QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions())
    if (EntryText(action) == text) return action;
  return nullptr;
}

}  // namespace quendrel::testing
