#pragma once
// The PC's 16 text colours as ANSI colour codes: the PC numbers blue 1 and red 4, ANSI the reverse.
namespace cardvale {

// The SGR parameter setting a PC colour as the foreground: 30-37, bright ones 90-97.
int foregroundSgr(int pcColor);
// The SGR parameter setting a PC colour as the background: 40-47, bright ones 100-107.
int backgroundSgr(int pcColor);

}  // namespace cardvale
