// How many files the process holds open (its descriptors on Linux, its handles on Windows): a
// command that leaves a file open shows as one more after it than before.
#pragma once

int OpenDescriptors();
