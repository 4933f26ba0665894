// The main window: three radio groups, the button and the output area.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "engine/desk.h"
#include "engine/dice.h"

class QButtonGroup;
class QKeyEvent;
class QPushButton;
class QRadioButton;
class QResizeEvent;
class QTextEdit;

namespace quendrel {

// A captioned frame of mutually exclusive items. Once an item is selected the user can
// move the selection but never clear it.
class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  TRadioGroup(const QString& caption, const QStringList& items, int selected, QWidget* parent);

  int ItemIndex() const;  // the selected item, -1 before one is
  void SetItemIndex(int index);
  int Count() const;
  QRadioButton* Item(int index) const;

 private:
  QButtonGroup* items_;
};

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // With no source of its own the form rolls with dice seeded from the clock; a test
  // hands it a scripted one, which must outlive the form.
  explicit TForm1(DiceSource* dice = nullptr, QWidget* parent = nullptr);

  TRadioGroup* RadioGroup1;  // Setting
  TRadioGroup* RadioGroup2;  // Street
  TRadioGroup* RadioGroup3;  // Light
  QPushButton* Button1;      // Roll Encounter
  QTextEdit* RichEdit1;      // the output area

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void FormResize();
  void Button1Click();

  std::optional<SeededDice> clockDice_;
  std::optional<Desk> desk_;
};

// The one main window, set by whoever creates it.
extern TForm1* Form1;

}  // namespace quendrel
