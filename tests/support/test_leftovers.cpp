#include "support/test_leftovers.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace cardvale::testing {

namespace {

// Reads "socket PATH" and "folder PATH" lines until the test program has gone (the end of its
// input), then stops the servers and removes the folders that are left. Hang-ups and interrupts
// of the terminal the tests ran in do not stop it.
constexpr const char* kSweeper = R"(trap '' HUP INT TERM PIPE
sockets=
folders=
while IFS= read -r line; do
  case $line in
    "socket "*) sockets="$sockets${line#socket }
" ;;
    "folder "*) folders="$folders${line#folder }
" ;;
  esac
done
printf %s "$sockets" | while IFS= read -r socket; do
  [ -S "$socket" ] && tmux -S "$socket" kill-server
done
printf %s "$folders" | while IFS= read -r folder; do
  [ -e "$folder" ] && { chmod -R u+rwx "$folder"; rm -rf "$folder"; }
done
exit 0
)";

// The test program's end of the sweeper's input: held by this program alone (close-on-exec), so
// the sweeper reads to its end when the program ends, by a kill too. -1 when there is none.
int startSweeper() {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    // A session of its own and a parent that has gone: outside the test program's tree and
    // process group, which a timeout kills.
    ::setsid();
    if (::fork() != 0) ::_exit(0);
    ::dup2(ends[1], STDIN_FILENO);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close_range(3, ~0U, 0);
    ::execl("/bin/sh", "sh", "-c", kSweeper, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ends[1]);
  if (child < 0) {
    ::close(ends[0]);
    return -1;
  }
  ::waitpid(child, nullptr, 0);
  return ends[0];
}

void tellSweeper(const std::string& line) {
  static const int sweeper = startSweeper();
  if (sweeper < 0) return;
  const std::string text = line + "\n";
  // Without SIGPIPE: a sweeper that has gone must not end the test.
  (void)::send(sweeper, text.data(), text.size(), MSG_NOSIGNAL);
}

}  // namespace

void removeWhenTestEnds(const std::filesystem::path& folder) {
  tellSweeper("folder " + std::filesystem::absolute(folder).string());
}

void stopTmuxWhenTestEnds(const std::filesystem::path& socket) {
  tellSweeper("socket " + std::filesystem::absolute(socket).string());
}

}  // namespace cardvale::testing
