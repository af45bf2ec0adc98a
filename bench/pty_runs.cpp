// The runs on a pseudo-terminal: the game's real terminal code in this process, with a thread
// reading the other end, and the game binary in a child process.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/run_game.h"
#include "bench_hooks.h"
#include "core/file_descriptor.h"
#include "core/retry_on_interrupt.h"
#include "platform/terminal/frame_encoder.h"
#include "platform/terminal/terminal_platform.h"
#include "runs.h"
#include "ui/pause_timer.h"

namespace bench {

using namespace cardvale;

namespace {

constexpr std::string_view kBeginFrame = "\x1b[?2026h";
constexpr std::string_view kEndFrame = "\x1b[?2026l";

termios rawModes() {
  termios modes{};
  cfmakeraw(&modes);
  cfsetispeed(&modes, B38400);
  cfsetospeed(&modes, B38400);
  return modes;
}

void sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = retryOnInterrupt([&] { return ::write(fd, bytes.data(), bytes.size()); });
    if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
    if (n < 0) return;
  }
}

// A pseudo-terminal whose slave end stands in for this process's standard input and output
// while it lives, and whose master end a thread reads and discards as fast as it comes.
class InProcessTerminal {
 public:
  InProcessTerminal() {
    termios modes = rawModes();
    winsize size{25, 80, 0, 0};
    int master = -1;
    int slave = -1;
    openpty(&master, &slave, nullptr, &modes, &size);
    master_.reset(master);
    slave_.reset(slave);
    savedIn_.reset(dup(STDIN_FILENO));
    savedOut_.reset(dup(STDOUT_FILENO));
    dup2(slave_.get(), STDIN_FILENO);
    dup2(slave_.get(), STDOUT_FILENO);
    reader_ = std::thread([this] { drain(); });
  }
  ~InProcessTerminal() {
    stop_ = true;
    reader_.join();
    dup2(savedIn_.get(), STDIN_FILENO);
    dup2(savedOut_.get(), STDOUT_FILENO);
  }
  int master() const { return master_.get(); }

 private:
  void drain() {
    char buffer[65536];
    while (!stop_) {
      pollfd in{master_.get(), POLLIN, 0};
      if (poll(&in, 1, 20) > 0 && read(master_.get(), buffer, sizeof buffer) <= 0) return;
    }
  }

  // Closed after the reader has stopped: the destructor's body joins it first.
  FileDescriptor master_;
  FileDescriptor slave_;
  FileDescriptor savedIn_;
  FileDescriptor savedOut_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

struct ScriptDone {};

// The real terminal, with the keys of a script typed into the pseudo-terminal one entry at
// each wait, as a player types while the game waits; with the script done, a wait ends the run.
class ScriptedTerminal : public Platform {
 public:
  ScriptedTerminal(TerminalPlatform& real, int master, std::vector<std::string> script)
      : real_(real), master_(master), script_(script.begin(), script.end()) {}

  std::optional<Key> takeKey() override { return real_.takeKey(); }
  void waitForKey() override {
    if (script_.empty()) throw ScriptDone{};
    if (beforeLastKey_ && script_.size() == 1) beforeLastKey_();
    sendAll(master_, script_.front());
    script_.pop_front();
    if (script_.empty()) answeredWall_ = wallSeconds(), answeredCpu_ = cpuSeconds();
    real_.waitForKey();
  }
  void sleepFor(double seconds) override { real_.sleepFor(seconds); }
  double secondsSinceMidnight() override { return real_.secondsSinceMidnight(); }
  CalendarDate today() override { return real_.today(); }
  void show(const Frame& frame) override {
    if (beforeShow_) beforeShow_(frame);
    real_.show(frame);
    if (afterShow_) afterShow_(frame);
  }
  bool frameDue() override { return real_.frameDue(); }

  std::function<void(const Frame&)> beforeShow_;
  std::function<void(const Frame&)> afterShow_;
  std::function<void()> beforeLastKey_;
  // When the last entry of the script was typed.
  double answeredWall_ = 0;
  double answeredCpu_ = 0;

 private:
  TerminalPlatform& real_;
  int master_;
  std::deque<std::string> script_;
};

// Runs the game to the end of its script; the hands it played.
float playScript(Game& game) {
  try {
    runGame(game);
  } catch (const ScriptDone&) {
  }
  return game.state.handNumber;
}

}  // namespace

TerminalRun terminalGame(int maxHands) {
  InProcessTerminal terminal;
  TerminalRun run;
  {
    TerminalPlatform real;
    ScriptedTerminal platform(real, terminal.master(), automaticAnswers(maxHands));
    Console console(platform);
    SeededRandom random(kSeed);
    Game game(console, random);
    const Counters& c = counters();
    const std::uint64_t writes0 = c.stdoutWrites, bytes0 = c.stdoutBytes;
    // Timed from the last answer typed, so that the round trips of the typed answers through
    // the pseudo-terminal do not count.
    float hands = playScript(game);
    run.rate =
        Rate{hands, wallSeconds() - platform.answeredWall_, cpuSeconds() - platform.answeredCpu_};
    run.writes = static_cast<double>(c.stdoutWrites - writes0);
    run.bytes = static_cast<double>(c.stdoutBytes - bytes0);
    // Every frame is one write; the set-up sequences before the first are a handful more.
    run.frames = run.writes;
  }
  return run;
}

std::vector<NormalHand> normalPlayHands(int hands) {
  InProcessTerminal terminal;
  std::vector<NormalHand> figures(static_cast<std::size_t>(hands));
  std::vector<std::string> script = normalPlayAnswers();
  for (int n = 1; n < hands; ++n) {
    script.push_back(" ");  // stick
    script.push_back(" ");  // and play on after the hand
  }
  script.push_back(" ");  // stick
  script.push_back("Q");  // and walk away after the last hand
  {
    TerminalPlatform real;
    ScriptedTerminal platform(real, terminal.master(), script);
    Console console(platform);
    SeededRandom random(kSeed);
    Game game(console, random);
    FrameEncoder fullRepaint;
    // The hand whose frames are being counted, 0 for none: a hand runs from its first frame
    // to its between-hands prompt.
    int hand = 0;
    bool over = false;
    std::uint64_t writesBefore = 0;
    platform.beforeShow_ = [&](const Frame&) {
      const auto number = static_cast<int>(game.state.handNumber);
      hand = !over && number >= 1 && number <= hands ? number : 0;
      writesBefore = counters().stdoutWrites;
      captured().clear();
      captureStdout(hand != 0);
    };
    platform.afterShow_ = [&](const Frame& frame) {
      captureStdout(false);
      if (hand == 0) return;
      const std::string& out = captured();
      if (out.empty()) return;
      NormalHand& figure = figures[static_cast<std::size_t>(hand - 1)];
      figure.frames += 1;
      figure.writes += static_cast<double>(counters().stdoutWrites - writesBefore);
      figure.bytes += static_cast<double>(out.size());
      std::string_view text(out);
      if (text.starts_with(kBeginFrame) && text.ends_with(kEndFrame)) figure.wrapped += 1;
      fullRepaint.forget();
      figure.fullBytes += static_cast<double>(fullRepaint.encode(frame, kRows).size());
    };
    // The last hand ends at the between-hands prompt, before the key that walks away.
    platform.beforeLastKey_ = [&] { over = true; };
    playScript(game);
  }
  return figures;
}

PauseRun pauses(int count) {
  InProcessTerminal terminal;
  PauseRun run;
  TerminalPlatform real;
  Console console(real);
  console.setTextMode();
  double total = 0;
  const std::uint64_t sleeps0 = counters().sleeps;
  for (int k = 0; k < count; ++k) {
    double start = wallSeconds();
    pauseFor(console, 0.75f);
    double length = wallSeconds() - start;
    total += length;
    run.worstErrorSeconds = std::max(run.worstErrorSeconds, std::abs(length - 0.75));
  }
  run.pauses = count;
  run.meanSeconds = total / count;
  run.sleepsPerPause = static_cast<double>(counters().sleeps - sleeps0) / count;
  return run;
}

// ---------------------------------------------------------------------------------------------
// The game binary in a child process.

namespace {

// CPU time in seconds and the times it was put on a processor, from the scheduler's account.
struct Scheduled {
  double cpuSeconds = 0;
  double runs = 0;
};

Scheduled scheduled(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
  double cpuNanoseconds = 0, waitNanoseconds = 0, runs = 0;
  file >> cpuNanoseconds >> waitNanoseconds >> runs;
  return Scheduled{cpuNanoseconds * 1e-9, runs};
}

// The game binary on a fresh pseudo-terminal, started in a work directory.
class Child {
 public:
  explicit Child(const std::string& directory) {
    termios modes = rawModes();
    winsize size{25, 80, 0, 0};
    started_ = wallSeconds();
    int master = -1;
    pid_ = forkpty(&master, nullptr, &modes, &size);
    master_.reset(master);
    if (pid_ == 0) {
      if (chdir(directory.c_str()) != 0) _exit(127);
      execl(CARDVALE_BINARY, CARDVALE_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  double started() const { return started_; }
  void send(std::string_view bytes) { sendAll(master_.get(), bytes); }

  // Reads until the output holds `ends` more frame ends than before, or the time runs out;
  // the time at which the last of them arrived, or a negative number.
  double readFrames(int ends, double timeout) {
    double deadline = wallSeconds() + timeout;
    char buffer[65536];
    while (ends > 0) {
      double left = deadline - wallSeconds();
      if (left <= 0) return -1;
      pollfd in{master_.get(), POLLIN, 0};
      if (poll(&in, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
      ssize_t n = read(master_.get(), buffer, sizeof buffer);
      if (n <= 0) return -1;
      double now = wallSeconds();
      // The end sequence may be split across reads: look at the tail of the last read too.
      tail_.append(buffer, static_cast<std::size_t>(n));
      std::size_t at = 0;
      while ((at = tail_.find(kEndFrame, at)) != std::string::npos) {
        at += kEndFrame.size();
        if (--ends == 0) {
          tail_.erase(0, at);
          return now;
        }
      }
      if (tail_.size() > kEndFrame.size()) tail_.erase(0, tail_.size() - kEndFrame.size());
    }
    return wallSeconds();
  }
  // Reads and discards whatever comes for the given time.
  void drain(double seconds) {
    double deadline = wallSeconds() + seconds;
    char buffer[65536];
    for (double left = seconds; left > 0; left = deadline - wallSeconds()) {
      pollfd in{master_.get(), POLLIN, 0};
      if (poll(&in, 1, static_cast<int>(left * 1000) + 1) > 0 &&
          read(master_.get(), buffer, sizeof buffer) <= 0)
        return;
    }
    tail_.clear();
  }
  // Discards output until the child ends or the time runs out; its resource use when it ended.
  bool finish(double timeout, std::string_view keepSending, rusage& usage) {
    double deadline = wallSeconds() + timeout;
    char buffer[65536];
    while (wallSeconds() < deadline) {
      int status = 0;
      if (wait4(pid_, &status, WNOHANG, &usage) == pid_) {
        reaped_ = true;
        return true;
      }
      pollfd in{master_.get(), POLLIN, 0};
      if (poll(&in, 1, 20) > 0) {
        if (read(master_.get(), buffer, sizeof buffer) <= 0) {
          // The child closed the terminal: wait for it to end.
          if (wait4(pid_, &status, 0, &usage) == pid_) reaped_ = true;
          return reaped_;
        }
      } else if (!keepSending.empty()) {
        send(keepSending);
      }
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  FileDescriptor master_;
  double started_ = 0;
  bool reaped_ = false;
  std::string tail_;
};

}  // namespace

ChildFigures childSession(double idleSeconds, int latencySamples) {
  ChildFigures figures;
  figures.idleSeconds = idleSeconds;
  const WorkDirectory directory;  // outlives the child that plays in it
  Child child(directory.path());
  // The title banner, the rules and the press-Enter prompt come as one frame.
  double first = child.readFrames(1, 5);
  if (first < 0) {
    figures.problem = "no first frame";
    return figures;
  }
  figures.firstFrameSeconds = first - child.started();

  // Idle at a line entry: the press-Enter prompt.
  child.drain(0.2);
  Scheduled before = scheduled(child.pid());
  usleep(static_cast<useconds_t>(idleSeconds * 1e6));
  Scheduled after = scheduled(child.pid());
  figures.lineIdleCpuSeconds = after.cpuSeconds - before.cpuSeconds;
  figures.lineIdleWakeUps = after.runs - before.runs;

  // Key latency: each key typed at the name prompt is echoed by one frame.
  child.send("\r");
  child.drain(0.2);
  std::vector<double> latencies;
  for (int k = 0; k < latencySamples; ++k) {
    double sent = wallSeconds();
    child.send(k % 2 == 0 ? "x" : "\x7f");
    double shown = child.readFrames(1, 2);
    if (shown < 0) {
      figures.problem = "a key was not echoed";
      return figures;
    }
    latencies.push_back(shown - sent);
  }
  std::sort(latencies.begin(), latencies.end());
  figures.latencySamples = static_cast<double>(latencies.size());
  figures.latencyMedian = latencies[latencies.size() / 2];
  figures.latency99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];

  // On to the first hand of normal play, where the player's turn waits for a key.
  for (const std::string& line : normalPlayAnswers()) {
    if (line == "\r") continue;  // the press-Enter prompt is behind us
    child.send(line);
  }
  // The shuffling screen pauses 3.75 s before the hand; the frames then come quickly.
  child.drain(5);
  before = scheduled(child.pid());
  usleep(static_cast<useconds_t>(idleSeconds * 1e6));
  after = scheduled(child.pid());
  figures.keyIdleCpuSeconds = after.cpuSeconds - before.cpuSeconds;
  figures.keyIdleWakeUps = after.runs - before.runs;
  figures.ok = true;
  return figures;
}

WholeGame wholeChildGame(int maxHands) {
  WholeGame game;
  const WorkDirectory directory;  // outlives the child that plays in it
  Child child(directory.path());
  for (const std::string& line : automaticAnswers(maxHands)) child.send(line);
  double start = child.started();
  rusage usage{};
  // The end-of-game screens each wait for Enter.
  game.ok = child.finish(60, "\r", usage);
  game.wallSeconds = wallSeconds() - start;
  game.peakResidentKilobytes = static_cast<double>(usage.ru_maxrss);
  return game;
}

}  // namespace bench
