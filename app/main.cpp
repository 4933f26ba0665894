// Quendrel: the game master picks Setting, Street and Light and rolls a street encounter.
#include <QApplication>

#include "app/form1.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quendrel"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quendrel"));
  QApplication::setDesktopFileName(QStringLiteral("quendrel"));

  quendrel::TForm1 form;
  quendrel::Form1 = &form;
  form.show();
  return QApplication::exec();
}
