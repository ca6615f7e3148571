// The palette readers: each kind recognised by its content, whole palettes or nothing.
#include "files/palette_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palette/palette.h"
#include "tests/support/temp_folder.h"

namespace {

std::vector<uint8_t> Text(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

void PutLittle(std::vector<uint8_t>* bytes, uint32_t value, int count) {
  for (int k = 0; k < count; ++k) {
    bytes->push_back(static_cast<uint8_t>(value >> (8 * k)));
  }
}

// A RIFF PAL file: an optional chunk before the data, `entries` colours (i, 2i, 255 - i), and
// the entry count stored as `stored`.
std::vector<uint8_t> Riff(uint32_t entries, uint32_t stored, bool extraChunk, size_t cut = 0) {
  std::vector<uint8_t> body = Text("PAL ");
  if (extraChunk) {
    body.insert(body.end(), {'I', 'N', 'F', 'O'});
    PutLittle(&body, 3, 4);
    body.insert(body.end(), {'a', 'b', 'c', 0});  // padded to an even size
  }
  body.insert(body.end(), {'d', 'a', 't', 'a'});
  PutLittle(&body, 4 + 4 * entries, 4);
  body.insert(body.end(), {0x00, 0x03});
  PutLittle(&body, stored, 2);
  for (uint32_t i = 0; i < entries; ++i) {
    body.insert(body.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i),
                             static_cast<uint8_t>(255 - i), 0});
  }
  std::vector<uint8_t> file = Text("RIFF");
  PutLittle(&file, static_cast<uint32_t>(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
  file.resize(file.size() - cut);
  return file;
}

std::string JascOf(int entries, const char* lineBreak) {
  std::string text = std::string("JASC-PAL") + lineBreak + "0100" + lineBreak +
                     std::to_string(entries) + lineBreak;
  for (int i = 0; i < entries; ++i) {
    text += std::to_string(i) + " " + std::to_string(2 * i % 256) + " " + std::to_string(255 - i) +
            lineBreak;
  }
  return text;
}

struct GoodFile {
  const char* Name;
  std::vector<uint8_t> Bytes;
  int Count;
};

TEST(PaletteFormatsTest, ReadsEachKindByItsContent) {
  std::string gimp = "GIMP Palette\nName: Test\nColumns: 4\n#\n# a comment\n";
  for (int i = 0; i < 5; ++i) {
    gimp += "  " + std::to_string(i) + "\t" + std::to_string(2 * i) + " " +
            std::to_string(255 - i) + "\tColour " + std::to_string(i) + "\n";
  }
  std::vector<uint8_t> table(768);
  for (size_t i = 0; i < 256; ++i) {
    table[3 * i] = static_cast<uint8_t>(i);
    table[3 * i + 1] = static_cast<uint8_t>(2 * i);
    table[3 * i + 2] = static_cast<uint8_t>(255 - i);
  }
  const GoodFile files[] = {
      {"jasc", Text(JascOf(16, "\n")), 16},
      {"jasc crlf", Text(JascOf(256, "\r\n")), 256},
      {"jasc one", Text(JascOf(1, "\r\n") + "\r\n"), 1},
      {"gimp", Text(gimp), 5},
      {"riff", Riff(16, 16, false), 16},
      {"riff with a chunk before", Riff(100, 100, true), 100},
      {"colour table", table, 256},
  };
  for (const GoodFile& file : files) {
    PaletteColours colours{};
    std::string problem;
    ASSERT_TRUE(DecodePaletteContent(file.Bytes.data(), file.Bytes.size(), &colours, &problem))
        << file.Name << ": " << problem;
    ASSERT_EQ(colours.Count, file.Count) << file.Name;
    for (int i = 0; i < file.Count; ++i) {
      ASSERT_EQ(colours.Entries[i].Red, static_cast<uint8_t>(i)) << file.Name;
      ASSERT_EQ(colours.Entries[i].Green, static_cast<uint8_t>(2 * i)) << file.Name;
      ASSERT_EQ(colours.Entries[i].Blue, static_cast<uint8_t>(255 - i)) << file.Name;
    }
  }
}

TEST(PaletteFormatsTest, RefusesDamagedFilesWholeAndUnchanged) {
  std::string gimp257 = "GIMP Palette\n";
  for (int i = 0; i < 257; ++i) {
    gimp257 += "1 2 3\n";
  }
  const std::pair<const char*, std::vector<uint8_t>> bad[] = {
      {"empty", {}},
      {"767 bytes", std::vector<uint8_t>(767, 1)},
      {"769 bytes", std::vector<uint8_t>(769, 1)},
      {"jasc short", Text(JascOf(16, "\n").substr(0, 60))},
      {"jasc count 0", Text("JASC-PAL\n0100\n0\n")},
      {"jasc count 257", Text("JASC-PAL\n0100\n257\n")},
      {"jasc version", Text("JASC-PAL\n0200\n1\n1 2 3\n")},
      {"jasc 256", Text("JASC-PAL\n0100\n1\n1 256 3\n")},
      {"jasc two values", Text("JASC-PAL\n0100\n1\n1 2\n")},
      {"jasc sign", Text("JASC-PAL\n0100\n1\n1 -2 3\n")},
      {"jasc more lines", Text("JASC-PAL\n0100\n1\n1 2 3\n4 5 6\n")},
      {"gimp none", Text("GIMP Palette\nName: x\n")},
      {"gimp 257", Text(gimp257)},
      {"gimp letters", Text("GIMP Palette\n1 2 x\n")},
      {"riff cut", Riff(16, 16, false, 1)},
      {"riff count past data", Riff(16, 17, false)},
      {"riff count 0", Riff(0, 0, false)},
      {"riff 257", Riff(257, 257, false)},
      {"riff no pal", Text("RIFF\x04\x00\x00\x00WAVE")},
      {"text", Text("hello\n")},
  };
  for (const auto& [name, bytes] : bad) {
    PaletteColours colours{};
    colours.Count = 7;
    std::string problem;
    EXPECT_FALSE(DecodePaletteContent(bytes.data(), bytes.size(), &colours, &problem)) << name;
    EXPECT_EQ(colours.Count, 7) << name;
    EXPECT_FALSE(problem.empty()) << name;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << name;
  }
}

TEST(PaletteFormatsTest, EntriesOfADataFileInEachFormat) {
  const uint8_t bytes[] = {0x1F, 0x7C, 0xE0, 0x03, 0xFF, 0x40};
  struct Case {
    const char* Format;
    int Count;
    Colour Wanted[2];
  };
  const Case cases[] = {
      // 0x7C1F: red 31, green 0, blue 31; 0x03E0: green 31.
      {"bgr555le", 2, {{248, 0, 248}, {0, 248, 0}}},
      {"rgb888", 2, {{0x1F, 0x7C, 0xE0}, {0x03, 0xFF, 0x40}}},
      {"rgb666", 2, {{0x1F * 4, 0x3C * 4, 0x20 * 4}, {0x03 * 4, 0x3F * 4, 0}}},
  };
  for (const Case& c : cases) {
    PaletteEntryFormat format{};
    ASSERT_TRUE(ParsePaletteEntryFormat(c.Format, &format));
    PaletteColours colours{};
    DecodePaletteEntries(bytes, format, c.Count, &colours);
    ASSERT_EQ(colours.Count, c.Count);
    for (int i = 0; i < c.Count; ++i) {
      EXPECT_EQ(colours.Entries[i].Red, c.Wanted[i].Red) << c.Format << i;
      EXPECT_EQ(colours.Entries[i].Green, c.Wanted[i].Green) << c.Format << i;
      EXPECT_EQ(colours.Entries[i].Blue, c.Wanted[i].Blue) << c.Format << i;
    }
  }
  PaletteEntryFormat format{};
  EXPECT_FALSE(ParsePaletteEntryFormat("bgr555be", &format));
  EXPECT_EQ(PaletteEntryBytes(PaletteEntryFormat::Bgr555le), 2u);
  EXPECT_EQ(PaletteEntryBytes(PaletteEntryFormat::Rgb888), 3u);
}

TEST(PaletteFormatsTest, ApplyingKeepsTheLaterEntries) {
  InitDefaultPalette();
  const PaletteEntry before = Palette[16];
  PaletteColours colours{};
  colours.Count = 16;
  for (int i = 0; i < 16; ++i) {
    colours.Entries[i] = Colour{static_cast<uint8_t>(4 * i + 3), 255, 0};
  }
  ApplyPaletteColours(colours);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(Palette[i].Red, i);
    EXPECT_EQ(Palette[i].Green, 63);
    EXPECT_EQ(Palette[i].Blue, 0);
  }
  EXPECT_EQ(Palette[16].Red, before.Red);
  EXPECT_EQ(Palette[16].Green, before.Green);
  EXPECT_EQ(Palette[16].Blue, before.Blue);
}

TEST(PaletteFormatsTest, ReadsAFileAndTellsUnreadableFromDamaged) {
  TempFolder folder;
  WriteFileBytes(folder.File("a.pal"), Text(JascOf(4, "\r\n")));
  WriteFileBytes(folder.File("b.pal"), Text("JASC-PAL\r\n0100\r\n4\r\n"));
  PaletteColours colours{};
  bool unreadable = true;
  std::string problem;
  ASSERT_TRUE(ReadPaletteColours(folder.File("a.pal").c_str(), &colours, &unreadable, &problem));
  EXPECT_EQ(colours.Count, 4);
  EXPECT_FALSE(unreadable);
  EXPECT_FALSE(ReadPaletteColours(folder.File("b.pal").c_str(), &colours, &unreadable, &problem));
  EXPECT_FALSE(unreadable);
  EXPECT_FALSE(
      ReadPaletteColours(folder.File("none.pal").c_str(), &colours, &unreadable, &problem));
  EXPECT_TRUE(unreadable);
  EXPECT_FALSE(ReadPaletteColours(folder.Path().c_str(), &colours, &unreadable, &problem));
  EXPECT_TRUE(unreadable);
}

}  // namespace
