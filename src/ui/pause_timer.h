#pragma once
namespace cardvale {

class Console;

// Waits until the clock has advanced by at least that many seconds; a backwards jump of more than
// 100 seconds restarts the wait with a red warning.
void pauseFor(Console& console, float seconds);

}  // namespace cardvale
