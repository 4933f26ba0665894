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

// A menu's entries as EntryTexts gives them, its separators left out.
inline QStringList Texts(const QMenu* menu) {
  QStringList texts = EntryTexts(menu);
  texts.removeAll(QStringLiteral("---"));
  return texts;
}

// The faces an entry of Choose sets: "4, 7, 9: nothing changes" is 4, 7 and 9.
inline QList<int> FacesOf(const QString& entry) {
  QList<int> faces;
  for (const QString& face : entry.section(QStringLiteral(": "), 0, 0).split(QStringLiteral(", ")))
    faces << face.toInt();
  return faces;
}

// The entry of a menu of faces that holds `face`.
inline QAction* FaceEntry(const QMenu* menu, int face) {
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && FacesOf(action->text()).contains(face)) return action;
  return nullptr;
}

// Triggers menu > ... > entry, as a game master picks it, and closes the menu; false where
// an entry is missing or off. A number names the entry of Choose that holds that face.
inline bool Pick(TForm1& form, const QStringList& path) {
  QMenu* top = OpenOutputMenu(form);
  const QMenu* menu = top;
  for (qsizetype i = 0; menu != nullptr && i < path.size(); ++i) {
    bool number = false;
    const int face = path[i].toInt(&number);
    QAction* entry = number ? FaceEntry(menu, face) : Entry(menu, path[i]);
    if (entry == nullptr || !entry->isEnabled()) {
      qWarning("no entry %s among %s", qPrintable(path[i]), qPrintable(Texts(menu).join('|')));
      break;
    }
    if (i + 1 == path.size()) {
      entry->trigger();
      top->close();
      return true;
    }
    menu = entry->menu();
  }
  if (top != nullptr) top->close();
  return false;
}

}  // namespace quendrel::testing
