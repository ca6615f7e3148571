// tessarine-render as a whole: the command line, the inputs, the view and range, and the
// image written the safe way the window's saves are written.
#pragma once

inline constexpr int kRenderWritten = 0;
inline constexpr int kRenderBadUsage = 2;
inline constexpr int kRenderInputUnreadable = 3;
inline constexpr int kRenderOutputNotWritten = 4;

// Runs the command: the usage or the version on standard output, a progress bar on standard
// error when that is a terminal and the render takes more than a second, and any failure as
// one line on standard error. Returns the exit status: kRenderWritten, or one of the three
// failures, after which an existing output file is as it was (standard output may have taken
// part of the image).
int RunRenderCommand(int argc, const char* const* argv);
