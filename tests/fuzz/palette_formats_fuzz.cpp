// libFuzzer target for the palette file readers of tessarine-render's --palette: any bytes
// as a palette file. Exactly 768 bytes are always the colour table; anything else is read as
// JASC-PAL, GIMP or RIFF PAL by its content, giving 1 to 256 whole colours, or is refused
// with one line and the colours left as they were.
#include <cstdint>
#include <cstring>
#include <string>

#include "files/palette_formats.h"
#include "tests/fuzz/fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PaletteColours colours{};
  colours.Count = -1;
  const PaletteColours before = colours;
  std::string problem;
  if (DecodePaletteContent(data, size, &colours, &problem)) {
    Require(colours.Count >= 1 && colours.Count <= kPaletteEntries,
            "a palette read with no colours or more than 256");
    if (size == 768) {
      Require(colours.Count == kPaletteEntries &&
                  std::memcmp(&colours.Entries[255], data + 765, 3) == 0,
              "768 bytes were not read as the colour table");
    }
  } else {
    Require(size != 768, "768 bytes were refused");
    Require(std::memcmp(&colours, &before, sizeof(colours)) == 0,
            "a refused palette changed the colours");
    Require(!problem.empty() && problem.find('\n') == std::string::npos,
            "a refusal is not one line");
  }
  return 0;
}
