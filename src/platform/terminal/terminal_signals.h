#pragma once
// The signals the game answers on a terminal. A fatal one puts the terminal back as it was found
// before the game dies of it; a resize, Ctrl-Z and a resume are only noted, and wake the wait for
// input through a pipe, since a handler may safely do little more.
#include <termios.h>

#include <functional>
#include <vector>

#include "core/file_descriptor.h"

namespace cardvale {

enum class TerminalSignal { Resize, Stop, Resume };

// Installs the handlers and adds to undo the steps that put the old ones back. A fatal signal
// that the game was started ignoring (nohup) stays ignored.
void installTerminalSignals(std::vector<std::function<void()>>& undo);

// The modes that a fatal signal, or an exit that skips the platform's undo, puts back; with
// sequences, the screen's reset is written first (the plain stream has no screen to reset).
void keepModesToRestore(const termios& modes, bool sequences = true);
// Whether the terminal is in the game's modes now, so that they must be undone.
void noteTerminalSetUp(bool setUp);
// Async-signal-safe: restores the terminal from the kept modes, if it is set up.
void restoreTerminalNow();

// The pipe end that a noted signal writes a byte to; -1 for none.
void setSignalWakeUp(int descriptor);
// Makes the wake-up pipe, both ends kept in the descriptors given, and has noted signals write to
// it; adds to undo the step that stops that and closes both. Throws when no pipe can be made.
void openSignalWakeUp(FileDescriptor& readEnd, FileDescriptor& writeEnd,
                      std::vector<std::function<void()>>& undo);
// Whether a signal was noted and not yet taken.
bool terminalSignalNoted();
// Whether the signal was noted since it was last taken; the note is then cleared.
bool takeTerminalSignal(TerminalSignal which);

// Ctrl-Z: stops the process as the terminal asked and returns once it runs again, the handler
// back in place and the resume that woke it not noted.
void stopAsAsked();

// While the game runs, a write beyond the file-size limit fails like one on a full disk instead of
// killing the game with SIGXFSZ; returns the step that puts the signal back as it was.
std::function<void()> ignoreFileSizeSignal();

}  // namespace cardvale
