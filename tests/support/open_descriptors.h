// How many file descriptors the process holds open: a command that leaves a file open shows
// as one more after it than before.
#pragma once

int OpenDescriptors();
