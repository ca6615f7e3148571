// Icon 101 and bitmap 103, built in from the committed icon101.ico and about103.bmp.
#include "resources/binary_resources.h"

#include <cstdint>

#include "resources/resource_ids.h"

namespace {

constexpr uint8_t kProgramIconBytes[] = {
#include "icon101.inc"
};

constexpr uint8_t kAboutBitmapBytes[] = {
#include "about103.inc"
};

}  // namespace

const BinaryResource ProgramIconResource = {kIconResourceId, kProgramIconBytes,
                                            sizeof(kProgramIconBytes)};
const BinaryResource AboutBitmapResource = {kAboutBitmapResourceId, kAboutBitmapBytes,
                                            sizeof(kAboutBitmapBytes)};
