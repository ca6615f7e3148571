// The progress bar: drawn on its descriptor once the render has run past the delay, ended
// with a line break, never drawn when told to draw nowhere or before the delay.
#include "render/progress_bar.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ReadAll(int descriptor) {
  std::string text;
  char chunk[256];
  for (ssize_t n = 0; (n = read(descriptor, chunk, sizeof(chunk))) > 0;) {
    text.append(chunk, static_cast<size_t>(n));
  }
  return text;
}

TEST(ProgressBarTest, TextShowsThePartDoneInBarAndBytes) {
  EXPECT_EQ(ProgressBarText(0, 64u << 20),
            "\r[                              ]   0%  0.0 of 64.0 MiB");
  EXPECT_EQ(ProgressBarText(16u << 20, 64u << 20),
            "\r[#######                       ]  25%  16.0 of 64.0 MiB");
  EXPECT_EQ(ProgressBarText(70u << 20, 64u << 20),
            "\r[##############################] 100%  64.0 of 64.0 MiB");
  EXPECT_EQ(ProgressBarText(0, 0), "\r[##############################] 100%  0.0 of 0.0 MiB");
}

TEST(ProgressBarTest, DrawsOnceDueAndEndsTheLine) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ProgressBar bar;
  StartProgressBar(&bar, ends[1], 1000, 0);

  AdvanceProgressBar(&bar, 500);
  EndProgressBar(&bar);

  close(ends[1]);
  EXPECT_EQ(ReadAll(ends[0]), ProgressBarText(500, 1000) + ProgressBarText(1000, 1000) + "\n");
  close(ends[0]);
}

TEST(ProgressBarTest, NothingBeforeTheDelayOrWithNowhereToDraw) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ProgressBar late;
  ProgressBar nowhere;
  // An hour's delay: the bar is not due within this test.
  StartProgressBar(&late, ends[1], 1000, int64_t{3600} * 1'000'000'000);
  StartProgressBar(&nowhere, -1, 1000, 0);

  AdvanceProgressBar(&late, 500);
  AdvanceProgressBar(&nowhere, 500);
  EndProgressBar(&late);
  EndProgressBar(&nowhere);

  close(ends[1]);
  EXPECT_EQ(ReadAll(ends[0]), "");
  close(ends[0]);
}

}  // namespace
