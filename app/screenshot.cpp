// Renders the main window after one click into a PNG, for the README:
//   quendrel-screenshot docs/window.png
// It runs under whatever platform QT_QPA_PLATFORM names (offscreen needs no display).
#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <cstdio>

#include "app/form1.h"

namespace {
// A seed whose first roll in the poor quarter's main street by day is a townsperson, so
// the picture shows a paragraph that wraps.
constexpr std::uint64_t kSeed = 8;
}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() != 2) {
    std::fputs("usage: quendrel-screenshot OUTPUT.png\n", stderr);
    return 2;
  }
  QApplication::setApplicationName(QStringLiteral("Quendrel"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quendrel"));

  quendrel::SeededDice dice(kSeed);
  quendrel::TForm1 form(&dice);
  form.show();
  QApplication::processEvents();
  form.Button1->click();
  QApplication::processEvents();

  if (!form.grab().save(arguments.at(1), "PNG")) {
    std::fprintf(stderr, "quendrel-screenshot: cannot write %s\n", qPrintable(arguments.at(1)));
    return 1;
  }
  return 0;
}
