// quendrel-roll loses nothing and leaves no half record: a stop signal ends the output on
// a whole encounter, and a write that fails part way is taken back from a regular file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/roller.h"

namespace quendrel::testing {
namespace {

constexpr int kWaitMs = 30'000;  // a child that has not ended by then has hung

std::vector<const char*> Argv(std::vector<std::string>& args) {
  args.insert(args.begin(), "quendrel-roll");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return argv;
}

// The child's status, or SIGKILL it after kWaitMs and fail.
int WaitFor(pid_t child) {
  int status = 0;
  for (int waited = 0; waited < kWaitMs; waited += 10) {
    if (waitpid(child, &status, WNOHANG) == child) return status;
    usleep(10'000);
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  ADD_FAILURE() << "the roller did not end";
  return status;
}

// Starts the roller on `args` with stdout on `outFd` and the stop signals at their
// default, as a shell starts a command in the foreground.
pid_t Start(std::vector<std::string> args, int outFd, const std::vector<int>& closeInChild = {}) {
  const pid_t child = fork();
  if (child == 0) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
    dup2(outFd, STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDERR_FILENO);
    for (int fd : closeInChild) close(fd);
    const auto argv = Argv(args);
    _exit(RollerMain(static_cast<int>(argv.size()), argv.data()));
  }
  close(outFd);
  return child;
}

// Every line is a whole JSON record, and the text ends with a line's end.
void ExpectWholeJsonLines(const std::string& text) {
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n') << "the output ends inside a line";
  std::istringstream lines(text);
  std::size_t n = 0;
  for (std::string line; std::getline(lines, line);) {
    ++n;
    const auto record = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(record.is_discarded()) << "line " << n << " is not JSON: " << line;
    EXPECT_EQ(record["n"], n);
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class TempPath {
 public:
  TempPath() {
    char name[] = "/tmp/quendrel-roller-XXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    path_ = name;
  }
  ~TempPath() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

const std::vector<std::string> kEndless{"--count", "1000000000000", "--seed", "1", "--json"};
// Encounters of up to some 30 KB each: the secret police, found after many d100s.
const std::vector<std::string> kLongRecords{
    "--kind", "special", "--setting", "town", "--count", "1000000000000", "--seed", "1", "--json"};

TEST(RollerSignals, AStopSignalEndsAFileOnAWholeRecordWithTheSignalsStatus) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const TempPath out;
    const pid_t child = Start(kEndless, open(out.Path().c_str(), O_WRONLY | O_TRUNC));
    // Once the first piece is written, the roller is in the middle of its run.
    struct stat status {};
    for (int waited = 0;
         waited < kWaitMs && (stat(out.Path().c_str(), &status), status.st_size == 0);
         waited += 1) {
      usleep(1'000);
    }
    kill(child, signal);
    const int ended = WaitFor(child);
    EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == signal) << "status " << ended;
    ExpectWholeJsonLines(ReadFile(out.Path()));
  }
}

// Through a pipe that the reader has let fill, the roller is in a write when the signal
// comes; the reader reads on, and gets whole records, however long.
TEST(RollerSignals, AStopSignalEndsAPipeOnAWholeRecordWithTheSignalsStatus) {
  for (const std::vector<std::string>& args : {kEndless, kLongRecords}) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + " with " + args.front());
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      // A pipe of one page: the signal finds the roller blocked in a write.
      fcntl(fds[1], F_SETPIPE_SZ, 4096);
      const pid_t child = Start(args, fds[1], {fds[0]});
      pollfd ready{fds[0], POLLIN, 0};
      ASSERT_EQ(poll(&ready, 1, kWaitMs), 1);
      usleep(50'000);  // long enough for the pipe to fill; the test holds either way
      kill(child, signal);
      std::string text;
      char buffer[65536];
      // Each read waits a bounded while: a roller that never ends fails the test, not hangs it.
      while (poll(&ready, 1, kWaitMs) == 1) {
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
      }
      close(fds[0]);
      const int ended = WaitFor(child);
      EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == signal) << "status " << ended;
      ExpectWholeJsonLines(text);
    }
  }
}

// The bytes waiting in a pipe, once the writer has filled it and waits: none are read.
std::string FilledPipe(int readFd) {
  int unread = -1;
  for (int waited = 0, before = -2; waited < kWaitMs && (unread <= 0 || unread != before);
       waited += 50) {
    before = unread;
    usleep(50'000);
    ioctl(readFd, FIONREAD, &unread);
  }
  return std::to_string(unread) + " bytes in the pipe";
}

// What is in the pipe, read without waiting.
std::string Drain(int readFd) {
  fcntl(readFd, F_SETFL, O_NONBLOCK);
  std::string text;
  char buffer[65536];
  for (ssize_t got; (got = read(readFd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// Through a pipe that nobody reads, the roller waits in a write for room that never comes:
// a stop signal ends it at once, by the signal, and what the pipe took ends on a whole
// encounter.
TEST(RollerSignals, AStopSignalEndsAtOnceWhenNobodyReadsThePipe) {
  const std::vector<std::string> text{"--count", "1000000000000", "--seed", "1"};
  for (const std::vector<std::string>& args : {kEndless, text}) {
    const bool json = args.back() == "--json";
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      for (int pipeSize : {4096, 65536}) {
        SCOPED_TRACE(std::string(strsignal(signal)) + (json ? " in JSON" : " in text") +
                     ", a pipe of " + std::to_string(pipeSize));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        fcntl(fds[1], F_SETPIPE_SZ, pipeSize);
        const pid_t child = Start(args, fds[1], {fds[0]});
        SCOPED_TRACE(FilledPipe(fds[0]));
        kill(child, signal);
        const int ended = WaitFor(child);
        EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == signal) << "status " << ended;
        const std::string taken = Drain(fds[0]);
        close(fds[0]);
        if (json) {
          ExpectWholeJsonLines(taken);
        } else {
          // The run's own first encounters, all of them whole.
          std::size_t count = 1;
          std::istringstream lines(taken);
          for (std::string line; std::getline(lines, line);) count += line == "---";
          std::vector<std::string> whole = {"--count", std::to_string(count), "--seed", "1"};
          const auto argv = Argv(whole);
          std::ostringstream out, ignored;
          ASSERT_EQ(RunRoller(static_cast<int>(argv.size()), argv.data(), out, ignored), kExitOk);
          EXPECT_EQ(taken, out.str());
        }
      }
    }
  }
}

// An encounter longer than a pipe takes in one write may be part way into the pipe when
// the signal comes: the roller finishes it for a reader that reads on (above); asked a
// second time, it ends at once.
TEST(RollerSignals, AStopAskedTwiceEndsAtOnceInsideALongEncounter) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    const pid_t child = Start(kLongRecords, fds[1], {fds[0]});
    SCOPED_TRACE(FilledPipe(fds[0]));
    kill(child, signal);
    usleep(100'000);
    kill(child, signal);
    const int ended = WaitFor(child);
    EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == signal) << "status " << ended;
    close(fds[0]);
  }
}

// While the command line is still being read (a dice script from a pipe whose writer
// has not finished), a stop signal ends the roller at once: nothing has been rolled.
TEST(RollerSignals, AStopSignalWhileTheDiceFileIsReadEndsAtOnce) {
  int script[2];
  ASSERT_EQ(pipe(script), 0);
  const int devNull = open("/dev/null", O_WRONLY);
  const pid_t child = fork();
  if (child == 0) {
    dup2(script[0], STDIN_FILENO);
    close(script[1]);
    std::signal(SIGINT, SIG_DFL);
    std::vector<std::string> args{"--dice-file", "-"};
    const auto argv = Argv(args);
    dup2(devNull, STDOUT_FILENO);
    _exit(RollerMain(static_cast<int>(argv.size()), argv.data()));
  }
  close(script[0]);
  close(devNull);
  usleep(100'000);  // long enough to be inside the read; the test holds either way
  kill(child, SIGINT);
  const int ended = WaitFor(child);
  close(script[1]);
  EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == SIGINT) << "status " << ended;
}

// A run seeded from the clock says its seed at once, not when its end flushes stderr:
// a run killed later, or read as it goes, can still be replayed.
TEST(RollerSignals, AClockSeedIsToldBeforeTheRunEnds) {
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const int devNull = open("/dev/null", O_WRONLY);
  const pid_t child = fork();
  if (child == 0) {
    dup2(devNull, STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(err[0]);
    std::signal(SIGTERM, SIG_DFL);
    std::vector<std::string> args{"--count", "1000000000000", "--json"};
    const auto argv = Argv(args);
    _exit(RollerMain(static_cast<int>(argv.size()), argv.data()));
  }
  close(err[1]);
  close(devNull);
  pollfd ready{err[0], POLLIN, 0};
  std::string said;
  char buffer[256];
  while (said.find('\n') == std::string::npos && poll(&ready, 1, kWaitMs) == 1) {
    const ssize_t got = read(err[0], buffer, sizeof buffer);
    if (got <= 0) break;
    said.append(buffer, static_cast<std::size_t>(got));
  }
  kill(child, SIGTERM);
  WaitFor(child);
  close(err[0]);
  EXPECT_EQ(said.rfind("seed: ", 0), 0u) << said;
}

// A full disk, as a file size limit gives it: the write stops part way (with SIGXFSZ
// ignored, as a shell's `trap '' XFSZ` leaves it, write fails with EFBIG).
struct LimitedRun {
  int status;
  std::string out;
  std::string err;
};

LimitedRun RunWithFileLimit(std::vector<std::string> args, rlim_t limit,
                            const std::string& before) {
  const TempPath out, err;
  { std::ofstream(out.Path(), std::ios::binary) << before; }
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit size{limit, limit};
    setrlimit(RLIMIT_FSIZE, &size);
    // Appending, so that the take-back is shown to keep what the file held before.
    const int outFd = open(out.Path().c_str(), O_WRONLY | O_APPEND);
    const int errFd = open(err.Path().c_str(), O_WRONLY | O_TRUNC);
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    const auto argv = Argv(args);
    _exit(RollerMain(static_cast<int>(argv.size()), argv.data()));
  }
  const int status = WaitFor(child);
  return {status, ReadFile(out.Path()), ReadFile(err.Path())};
}

TEST(RollerFullDisk, AWriteThatFailsPartWayIsTakenBackToAWholeEncounter) {
  const std::string before = "what the file held before\n";
  const std::vector<std::string> cases[] = {
      {"--count", "5000", "--seed", "1", "--json"},
      {"--count", "5000", "--seed", "1", "--json", "--trace"},
      {"--count", "5000", "--seed", "1", "--trace"},
  };
  for (const std::vector<std::string>& mode : cases) {
    const bool json = std::find(mode.begin(), mode.end(), "--json") != mode.end();
    const bool trace = mode.back() == "--trace";
    for (rlim_t limit : {rlim_t{100'000}, rlim_t{200'037}}) {
      SCOPED_TRACE(mode.back() + " within " + std::to_string(limit) + " bytes");
      const LimitedRun run = RunWithFileLimit(mode, limit, before);
      ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == kExitFailure) << run.status;
      EXPECT_NE(run.err.find("quendrel-roll: cannot write the output: File too large\n"),
                std::string::npos)
          << run.err;
      ASSERT_EQ(run.out.rfind(before, 0), 0u) << "what the file held before stays";
      const std::string rolled = run.out.substr(before.size());
      ASSERT_FALSE(rolled.empty());

      // What stays is the run's own beginning, and it ends where an encounter ends.
      std::vector<std::string> args = mode;
      const auto argv = Argv(args);
      std::ostringstream whole, ignored;
      ASSERT_EQ(RunRoller(static_cast<int>(argv.size()), argv.data(), whole, ignored), kExitOk);
      ASSERT_EQ(whole.str().rfind(rolled, 0), 0u);
      EXPECT_EQ(rolled.back(), '\n');
      if (!json) {
        EXPECT_EQ(whole.str().substr(rolled.size(), 4), "---\n");
      }

      // And no trace tells of an encounter that is not in the output.
      if (trace) {
        std::size_t encounters = json ? 0 : 1, traces = 0;
        std::istringstream out(rolled), err(run.err);
        for (std::string line; std::getline(out, line);) encounters += json || line == "---";
        for (std::string line; std::getline(err, line);) traces += line.rfind("draws:", 0) == 0;
        EXPECT_EQ(traces, encounters);
      }
    }
  }
}

// An output that cannot take text back: a socket whose reader does not read, with a send
// timeout, takes part of a piece and then refuses the rest. The message says what became
// of the encounter cut short.
TEST(RollerFullDisk, AnOutputThatCannotTakeBackSaysSo) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  const timeval wait{0, 100'000};
  ASSERT_EQ(setsockopt(fds[1], SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait), 0);
  const TempPath err;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    const int errFd = open(err.Path().c_str(), O_WRONLY | O_TRUNC);
    dup2(errFd, STDERR_FILENO);
    std::vector<std::string> args = kEndless;
    const auto argv = Argv(args);
    _exit(RollerMain(static_cast<int>(argv.size()), argv.data()));
  }
  close(fds[1]);
  const int status = WaitFor(child);
  std::string text;
  char buffer[65536];
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitFailure) << status;
  const std::string message = ReadFile(err.Path());
  ASSERT_EQ(message.rfind("quendrel-roll: cannot write the output: ", 0), 0u) << message;
  ASSERT_FALSE(text.empty());
  // The socket's size may end a piece on a line's end; then nothing was cut.
  const bool cut = text.back() != '\n';
  EXPECT_EQ(message.find("; the output cannot take back the encounter it cut short\n") !=
                std::string::npos,
            cut)
      << message;
}

}  // namespace
}  // namespace quendrel::testing
