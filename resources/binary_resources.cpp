// Placeholder until the icon and picture are generated.
#include "resources/binary_resources.h"

#include "resources/resource_ids.h"

const BinaryResource ProgramIconResource = {kIconResourceId, nullptr, 0};
const BinaryResource AboutBitmapResource = {kAboutBitmapResourceId, nullptr, 0};
