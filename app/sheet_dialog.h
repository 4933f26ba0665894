// "Prepare a sheet": how many encounters, and the Setting, Street and Light they are
// rolled for; then printed, or saved as a PDF.
#pragma once

#include <QDialog>
#include <QStringList>

#include "app/sheet.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quendrel {

// The items of the window's radio groups, as it names them.
struct SheetItems {
  QStringList settings, streets, lights;
};

class SheetDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Then { kPrint, kSavePdf };

  // Opens on `selected` and a count of 20.
  SheetDialog(const SheetItems& items, const Selections& selected, QWidget* parent = nullptr);

  // What to roll, and what to do with the sheet: as the dialog was left when accepted.
  SheetRequest Request() const;
  Then Chosen() const { return then_; }

  QLineEdit* Count;
  QComboBox* Setting;
  QComboBox* Street;
  QComboBox* Light;
  QLabel* Problem;  // why the count was refused; hidden until it is
  QPushButton* PrintButton;
  QPushButton* SaveButton;

 private:
  // Accepts with a count of 1 to 100; else says why, and stays open.
  void Finish(Then then);

  Then then_ = Then::kPrint;
};

}  // namespace quendrel
