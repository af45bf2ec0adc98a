#pragma once
// What a test leaves must go when its program ends, however it ends: a test stopped by its
// timeout is killed, and no destructor or TearDown runs. A sweeper of the test program's own, a
// process outside the program's tree and session (so that the kill does not reach it), takes
// what it is told to and, once the program has gone, stops the tmux servers and removes the
// folders that are still there. Tests clean up after themselves as usual; this is the net.
#include <filesystem>

namespace cardvale::testing {

// Removes the folder, and all it holds, when the test program ends.
void removeWhenTestEnds(const std::filesystem::path& folder);
// Stops the tmux server listening on the socket when the test program ends, before any folder is
// removed, so that what runs in it ends too.
void stopTmuxWhenTestEnds(const std::filesystem::path& socket);

}  // namespace cardvale::testing
