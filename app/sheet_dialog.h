// "Prepare a sheet": how many encounters, and the Setting, Street and Light they are
// rolled for; then printed, or saved as a PDF.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "app/sheet.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quendrel {

class TRadioGroup;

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

// The items of the window's Setting, Street and Light groups.
SheetItems ItemsOf(const TRadioGroup& settings, const TRadioGroup& streets,
                   const TRadioGroup& lights);

// What "Prepare a sheet…" takes from the window.
struct SheetContext {
  SheetItems items;
  Selections selected;         // what the dialog opens on
  Session* session = nullptr;  // the evening's session, which the sheet is rolled on
  // A place as the window names it: "Poor Quarter, Main Street, Day".
  std::function<QString(const Selections&)> placeOf;
  QString pageAddress = QString::fromLatin1(kDefaultPageAddress);
  // Logs and keeps each encounter as a click's, and gives its number in the evening.
  SheetRolledFn rolled;
};

// "Prepare a sheet…" from start to end: the dialog, the rolls, then the print dialog or
// the file to save the PDF as. Gives what went wrong, for the window to tell; empty when
// done or cancelled. Cancelled before the rolls, nothing is rolled.
QString PrepareSheetFromDialog(const SheetContext& context, QWidget* parent);

}  // namespace quendrel
