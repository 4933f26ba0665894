// The window's resident memory against a bare skeleton of the same controls, each in a
// process of its own, both shown and once clicked. Run with
//   ./build-bench/bench/quendrel-window-memory          (offscreen unless QT_QPA_PLATFORM says)
//   xvfb-run -a ./build-bench/bench/quendrel-window-memory   (on a real X server)
// It prints both figures and their difference in MiB; --libraries lists what the window
// maps that the skeleton does not.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/form1.h"
#include "bench/resident.h"
#include "engine/dice.h"

namespace {

// What the window's output area shows after a typical click.
const char* const kEncounter =
    "45 Townsperson: Drunk\n\nA drunk staggers into the character by accident, and "
    "apologises at length.";

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The same controls at the same places, and nothing else: no icon, no shortcuts, no log.
void Skeleton() {
  QWidget window;
  window.setWindowTitle(QStringLiteral("Quendrel"));
  const auto group = [&window](const char* caption, QStringList items, QRect where) {
    auto* box = new QGroupBox(QString::fromLatin1(caption), &window);
    auto* column = new QVBoxLayout(box);
    for (const QString& item : items) column->addWidget(new QRadioButton(item, box));
    box->setGeometry(where);
  };
  group("Setting", {"Town", "Poor Quarter", "Merchant Quarter", "Wealthy Quarter"},
        {8, 8, 121, 89});
  group("Street", {"Main Street", "Lesser Street"}, {136, 8, 113, 57});
  group("Light", {"Day", "Evening", "Night"}, {256, 8, 81, 89});
  auto* button = new QPushButton(QStringLiteral("Roll Encounter"), &window);
  button->setGeometry(136, 72, 113, 25);
  auto* output = new QTextEdit(&window);
  output->setFont(QFont(QStringLiteral("Courier New"), 10));
  output->setGeometry(0, 104, 345, 273);
  window.resize(345, 377);
  window.show();
  Settle();
  output->setPlainText(QString::fromLatin1(kEncounter));
  Settle();
}

void Window() {
  quendrel::SeededDice dice(2026);
  quendrel::TForm1 form(&dice);
  form.show();
  Settle();
  form.Button1->click();
  Settle();
}

std::set<std::string> Libraries() {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> libraries;
  for (std::string line; std::getline(maps, line);) {
    const auto slash = line.find('/');
    if (slash != std::string::npos && line.find(".so") != std::string::npos)
      libraries.insert(line.substr(slash));
  }
  return libraries;
}

// Runs one kind in a child and gives its resident KiB, and the libraries it mapped.
double Measure(const char* self, const char* kind, std::set<std::string>& libraries) {
  int pipe[2];
  if (::pipe(pipe) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipe[1], STDOUT_FILENO);
    ::execl(self, self, kind, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipe[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(pipe[0]);
  ::waitpid(child, nullptr, 0);
  std::istringstream in(text);
  double kib = -1;
  in >> kib;
  std::string library;
  while (in >> library) libraries.insert(library);
  return kib;
}

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty() && qgetenv("DISPLAY").isEmpty())
    qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "skeleton" || mode == "window") {
    QApplication application(argc, argv);
    mode == "skeleton" ? Skeleton() : Window();
    std::printf("%.0f\n", quendrel::ResidentKiB());
    for (const std::string& library : Libraries()) std::printf("%s\n", library.c_str());
    return 0;
  }
  std::set<std::string> skeletonLibraries, windowLibraries;
  const double skeleton = Measure(argv[0], "skeleton", skeletonLibraries);
  const double window = Measure(argv[0], "window", windowLibraries);
  std::printf("skeleton %.1f MiB, window %.1f MiB, window - skeleton %+.2f MiB\n", skeleton / 1024,
              window / 1024, (window - skeleton) / 1024);
  if (mode == "--libraries") {
    for (const std::string& library : windowLibraries)
      if (skeletonLibraries.count(library) == 0)
        std::printf("  window only: %s\n", library.c_str());
  }
  return 0;
}
