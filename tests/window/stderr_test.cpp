// The window's stderr where nobody reads it: a pipe left full, a pipe whose reader has
// gone. Nothing may wait on it (a wait would hang these tests, and the alarm ends them),
// and what could not go out is counted and told once it can.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "app/form1.h"
#include "app/session.h"
#include "app/session_log.h"
#include "app/stderr_lines.h"
#include "engine/dice.h"

namespace quendrel::testing {
namespace {

// A pipe that nobody reads, filled until it takes no more.
struct FullPipe {
  int read = -1, write = -1;
  FullPipe() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    read = fds[0];
    write = fds[1];
    ::fcntl(read, F_SETFL, O_NONBLOCK);
    const int flags = ::fcntl(write, F_GETFL);
    ::fcntl(write, F_SETFL, flags | O_NONBLOCK);
    const std::string filler(4096, 'f');
    while (::write(write, filler.data(), filler.size()) > 0) {
    }
    ::fcntl(write, F_SETFL, flags);  // blocking again, as a stderr is
  }
  ~FullPipe() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
  }
  // Everything the pipe holds now, without waiting for more.
  std::string Drain() const {
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = ::read(read, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
};

std::string WithoutFiller(const std::string& text) {
  return text.substr(std::min(text.find_first_not_of('f'), text.size()));
}

}  // namespace

class StderrTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    std::signal(SIGPIPE, SIG_IGN);  // as the program does
    ::alarm(60);                    // a write that waits ends the test, not the session
  }
  void fullPipeDropsCountsAndTellsOnce();
  void pipeWhoseReaderHasGone();
  void regularFileTakesEveryLine();
  void windowClicksOnWithAFullStderr();
};

void StderrTest::fullPipeDropsCountsAndTellsOnce() {
  const FullPipe pipe;
  QVERIFY(pipe.write >= 0);
  StderrLines lines(pipe.write);
  for (int i = 0; i < 1000; ++i) lines.Write("quendrel: line " + std::to_string(i));
  QCOMPARE(lines.Dropped(), std::size_t{1000});
  lines.Finish();  // still full: the count cannot go yet, and is kept
  QCOMPARE(lines.Dropped(), std::size_t{1000});

  QVERIFY(!pipe.Drain().empty());
  lines.Write("quendrel: after");
  lines.Write("quendrel: and again");
  QCOMPARE(WithoutFiller(pipe.Drain()),
           std::string("quendrel: 1000 lines for stderr went unwritten: its reader was not "
                       "reading\nquendrel: after\nquendrel: and again\n"));
  QCOMPARE(lines.Dropped(), std::size_t{0});

  // The count alone, at the end.
  const FullPipe again;
  StderrLines ending(again.write);
  ending.Write("seed: 5");
  again.Drain();
  ending.Finish();
  QCOMPARE(again.Drain(),
           std::string("quendrel: 1 line for stderr went unwritten: its reader was not reading\n"));
}

void StderrTest::pipeWhoseReaderHasGone() {
  int fds[2];
  QCOMPARE(::pipe(fds), 0);
  ::close(fds[0]);
  StderrLines lines(fds[1]);
  lines.Write("seed: 5");
  lines.Write("quendrel: something");
  QCOMPARE(lines.Dropped(), std::size_t{2});
  ::close(fds[1]);
}

void StderrTest::regularFileTakesEveryLine() {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("err")).toStdString();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  QVERIFY(fd >= 0);
  {
    StderrLines lines(fd);
    lines.Write("seed: 5");
    lines.Write("quendrel: something");
    QCOMPARE(lines.Dropped(), std::size_t{0});
  }
  ::close(fd);
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  QCOMPARE(text.str(), std::string("seed: 5\nquendrel: something\n"));
}

// The window itself, with its stderr a full pipe and a log that fails every click: each
// click has a line for stderr, and the clicks go on (before, the first of them waited
// for a reader that never came).
void StderrTest::windowClicksOnWithAFullStderr() {
  if (!QFile::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full to fail the log");
  const FullPipe pipe;
  QVERIFY(pipe.write >= 0);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(pipe.write, STDERR_FILENO);
  {
    int argc = 1;
    char name[] = "quendrel-stderr-tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    SendQtMessagesToStderr();
    SessionLog log("/dev/full");
    QVERIFY(log.IsOpen());
    SeededDice dice(5);
    TForm1 form(WindowSession{&dice, 5, &log});
    form.show();
    for (int i = 0; i < 1000; ++i) form.Button1->click();
    QVERIFY(Stderr().Dropped() >= 1000);
    QVERIFY(form.RichEdit1->toPlainText().contains(QStringLiteral("/dev/full")));
    qInstallMessageHandler(nullptr);
  }
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
}

}  // namespace quendrel::testing

QTEST_APPLESS_MAIN(quendrel::testing::StderrTest)
#include "stderr_test.moc"
