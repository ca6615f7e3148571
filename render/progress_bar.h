// A progress bar on a terminal for a render that takes a while: drawn on one line, redrawn in
// place at most ten times a second, shown only once the render has run for a given time.
#pragma once

#include <cstdint>
#include <string>

struct ProgressBar {
  int Descriptor;     // where it is drawn; -1 draws nothing
  uint64_t Total;     // the bytes the render reads
  int64_t Started;    // monotonic nanoseconds
  int64_t ShowAfter;  // nanoseconds from the start before it first shows
  int64_t LastDrawn;
  bool Shown;
};

// Starts timing. Descriptor -1 (quiet, or no terminal) makes every call a no-op.
void StartProgressBar(ProgressBar* bar, int descriptor, uint64_t total, int64_t showAfter);
// Redraws the bar for `done` bytes when it is due. Write failures are ignored.
void AdvanceProgressBar(ProgressBar* bar, uint64_t done);
// Ends a bar that was shown with the line break after it; nothing if it never showed.
void EndProgressBar(ProgressBar* bar);

// The bar's text for `done` of `total` bytes, starting with a carriage return:
// "\r[########            ]  40%  25.6 of 64.0 MiB".
std::string ProgressBarText(uint64_t done, uint64_t total);
