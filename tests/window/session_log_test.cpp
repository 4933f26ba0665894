// The session log where its file fails it: a file that fills part way through a record,
// a pipe whose reader stops reading or goes away, a pipe nobody reads, a device that
// takes nothing, a file deleted while the window runs.
#include "app/session_log.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quendrel::testing {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A record as the window writes one: a JSON line, its number inside, `size` bytes long.
std::string Record(int n, std::size_t size = 300) {
  std::string line = "{\"n\":" + std::to_string(n) + ",\"pad\":\"";
  line.append(size - line.size() - 3, 'x');
  return line + "\"}\n";
}

// Everything a pipe's reading end holds now, without waiting for more.
std::string Drain(int fd) {
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// The file size limit of this process, lowered for a while: a write past it fails part
// way, as on a full disk (SIGXFSZ ignored, so it is an error and not the end).
class SizeLimit {
 public:
  explicit SizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = saved_;
    lower.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~SizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

}  // namespace

class SessionLogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }  // as the program does
  void fullFileKeepsNoHalfRecord_data();
  void fullFileKeepsNoHalfRecord();
  void stalledPipeIsToldAndNeverBroken();
  void pipeWithoutReader();
  void pipeWhoseReaderHasGone();
  void deviceThatTakesNothing();
  void deletedLogIsToldOnce();
};

void SessionLogTest::fullFileKeepsNoHalfRecord_data() {
  QTest::addColumn<int>("room");  // bytes the file may grow by before it is full
  QTest::newRow("room for a fragment") << 151;
  QTest::newRow("room for one byte") << 1;
  QTest::newRow("room for all but the newline") << 299;
  QTest::newRow("no room at all") << 0;
}

// A write that fills the file part way leaves nothing of its record, and the next
// record, once there is room again, starts where the last whole one ended.
void SessionLogTest::fullFileKeepsNoHalfRecord() {
  QFETCH(int, room);
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("night.jsonl")).toStdString();
  std::ofstream(path) << "an earlier night\n";
  SessionLog log(path);
  QVERIFY(log.IsOpen());
  QCOMPARE(log.Append(Record(1)), std::string());
  const std::string before = ReadFile(path);
  std::string told;
  {
    const SizeLimit full(before.size() + static_cast<rlim_t>(room));
    told = log.Append(Record(2));
  }
  QVERIFY2(told.find("could not be written to the log " + path) != std::string::npos, told.c_str());
  if (room > 0) QVERIFY2(told.find("taken back") != std::string::npos, told.c_str());
  QCOMPARE(ReadFile(path), before);
  QCOMPARE(log.Append(Record(3)), std::string());
  QCOMPARE(ReadFile(path), before + Record(3));
}

// A reader that stops reading: the log tells it and never waits (a wait would hang this
// test), records big enough to be taken part way included; once the reader reads again,
// what it gets is whole records in the order written, some whole ones missing.
void SessionLogTest::stalledPipeIsToldAndNeverBroken() {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("fifo")).toStdString();
  QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  QVERIFY(reader >= 0);
  SessionLog log(path);
  QVERIFY(log.IsOpen());
  std::vector<int> written;
  std::string got;
  int told = 0, partly = 0;
  for (int n = 1; n <= 400; ++n) {
    // Sizes past the pipe's atomic limit, so that some records go in only in part.
    const std::string problem = log.Append(Record(n, n % 3 == 0 ? 9000 : 700));
    if (problem.find("only partly written") != std::string::npos) {
      ++partly;
      written.push_back(n);  // its rest is held and goes out first
    } else if (problem.empty()) {
      written.push_back(n);
    } else {
      QVERIFY2(problem.find("not reading") != std::string::npos, problem.c_str());
      ++told;
    }
    if (n % 100 == 0) got += Drain(reader);  // the reader wakes up now and then
  }
  QVERIFY(told > 0);
  QVERIFY(partly > 0);
  QCOMPARE(log.Finish(2000), std::string());  // the pipe has room again
  got += Drain(reader);
  ::close(reader);
  std::istringstream lines(got);
  std::size_t next = 0;
  for (std::string line; std::getline(lines, line);) {
    QVERIFY(next < written.size());
    QCOMPARE(line + "\n", Record(written[next], line.size() + 1));
    ++next;
  }
  QCOMPARE(next, written.size());
}

// Nobody has the pipe open for reading: refused at once, with a reason, and no wait.
void SessionLogTest::pipeWithoutReader() {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("fifo")).toStdString();
  QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
  SessionLog log(path);
  QVERIFY(!log.IsOpen());
  QCOMPARE(log.Error(), std::string("it is a pipe that nothing reads (start its reader first)"));
}

void SessionLogTest::pipeWhoseReaderHasGone() {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("fifo")).toStdString();
  QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  SessionLog log(path);
  QVERIFY(log.IsOpen());
  QCOMPARE(log.Append(Record(1)), std::string());
  ::close(reader);
  for (int n = 2; n <= 3; ++n) {
    const std::string told = log.Append(Record(n));
    QCOMPARE(told, "This encounter could not be written to the log " + path +
                       ": its reader has gone (Broken pipe)");
  }
}

void SessionLogTest::deviceThatTakesNothing() {
  if (!QFile::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full");
  SessionLog log("/dev/full");
  QVERIFY(log.IsOpen());
  QCOMPARE(log.Append(Record(1)),
           std::string("This encounter could not be written to the log /dev/full: No space "
                       "left on device"));
}

// A log deleted under the window's feet: told at the next write, and only then.
void SessionLogTest::deletedLogIsToldOnce() {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("night.jsonl")).toStdString();
  SessionLog log(path);
  QCOMPARE(log.Append(Record(1)), std::string());
  QCOMPARE(::unlink(path.c_str()), 0);
  const std::string told = log.Append(Record(2));
  QVERIFY2(told.rfind("The log " + path + " no longer has a name", 0) == 0, told.c_str());
  QCOMPARE(log.Append(Record(3)), std::string());
}

}  // namespace quendrel::testing

QTEST_APPLESS_MAIN(quendrel::testing::SessionLogTest)
#include "session_log_test.moc"
