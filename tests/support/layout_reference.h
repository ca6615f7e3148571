// The colour of one pixel of a console tile, worked out from each preset's plain description
// alone, one preset at a time, so that it can check the program's one description of all of
// them. Tiles are `width` x `height` pixels; the bytes are the tile's from its first one on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Indexed presets give the palette entry; direct ones 0xRRGGBB with each channel widened by
// shifting left. False for a name that is no preset.
bool ReferencePixel(const std::string& preset, const std::vector<uint8_t>& tile, int width,
                    int height, int x, int y, uint32_t* value);
