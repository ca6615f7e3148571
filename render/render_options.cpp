#include "render/render_options.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "view/pixel_formats.h"
#include "view/view_state.h"

namespace {

bool ParseDigits(const char* text, unsigned base, uint64_t* value) {
  if (*text == '\0') {
    return false;
  }
  uint64_t number = 0;
  for (; *text != '\0'; ++text) {
    const char c = *text;
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    if (__builtin_mul_overflow(number, uint64_t{base}, &number) ||
        __builtin_add_overflow(number, uint64_t{digit}, &number)) {
      return false;
    }
  }
  *value = number;
  return true;
}

bool ParseCount(const char* text, uint64_t* value) {
  return ParseDigits(text, 10, value);
}

bool EndsWith(const char* text, const char* ending) {
  const size_t length = std::strlen(text);
  const size_t endingLength = std::strlen(ending);
  return length > endingLength && strcasecmp(text + length - endingLength, ending) == 0;
}

// What the arguments read so far have asked for.
struct ParseState {
  RenderOptions* Options;
  bool FormatGiven;
  bool PagesGiven;
  bool ToGiven;
  bool OptionsEnded;
};

// Each option's reader. For an option that takes no value, `value` is null. False when the
// value is not one the option takes.
bool ReadBpp(const char* value, ParseState* state) {
  uint64_t bpp = 0;
  if (!ParseCount(value, &bpp) || bpp > 255 ||
      FindPixelFormat(static_cast<uint8_t>(bpp)) == nullptr) {
    return false;
  }
  state->Options->HasBpp = true;
  state->Options->BppMode = static_cast<uint8_t>(bpp);
  return true;
}

// WxH, inside the sizes the window's keys allow.
bool ReadTile(const char* value, ParseState* state) {
  const char* x = std::strpbrk(value, "xX");
  if (x == nullptr) {
    return false;
  }
  const std::string width(value, x);
  uint64_t w = 0;
  uint64_t h = 0;
  if (!ParseCount(width.c_str(), &w) || !ParseCount(x + 1, &h) || !TileSizeInLimits(w, h)) {
    return false;
  }
  state->Options->HasTile = true;
  state->Options->TileWidth = static_cast<uint16_t>(w);
  state->Options->TileHeight = static_cast<uint16_t>(h);
  return true;
}

bool ReadColumns(const char* value, ParseState* state) {
  uint64_t columns = 0;
  if (!ParseCount(value, &columns) || columns < 1 || columns > kViewWidth) {
    return false;
  }
  state->Options->HasColumns = true;
  state->Options->Columns = static_cast<uint32_t>(columns);
  return true;
}

bool ReadOffset(const char* value, ParseState* state) {
  return ParseByteOffset(value, &state->Options->Offset);
}

bool ReadPages(const char* value, ParseState* state) {
  RenderOptions* options = state->Options;
  if (!ParseCount(value, &options->Pages) || options->Pages < 1) {
    return false;
  }
  options->Range = options->Range == RangeEnd::OnePage ? RangeEnd::Pages : options->Range;
  state->PagesGiven = true;
  return true;
}

bool ReadTo(const char* value, ParseState* state) {
  RenderOptions* options = state->Options;
  if (std::strcmp(value, "end") == 0) {
    options->Range = RangeEnd::ToEnd;
  } else if (ParseByteOffset(value, &options->ToByte)) {
    options->Range = RangeEnd::ToByte;
  } else {
    return false;
  }
  state->ToGiven = true;
  return true;
}

bool ReadFormat(const char* value, ParseState* state) {
  if (strcasecmp(value, "bmp") == 0) {
    state->Options->Format = ImageFormat::Bmp;
  } else if (strcasecmp(value, "png") == 0) {
    state->Options->Format = ImageFormat::Png;
  } else {
    return false;
  }
  state->FormatGiven = true;
  return true;
}

bool ReadPalette(const char* value, ParseState* state) {
  state->Options->Palette = value;
  return true;
}

bool ReadSettings(const char* value, ParseState* state) {
  state->Options->Settings = value;
  return true;
}

bool ReadOutput(const char* value, ParseState* state) {
  state->Options->Output = value;
  return true;
}

bool ReadQuiet(const char*, ParseState* state) {
  state->Options->Quiet = true;
  return true;
}

bool ReadHelp(const char*, ParseState* state) {
  state->Options->Help = true;
  return true;
}

bool ReadVersion(const char*, ParseState* state) {
  state->Options->Version = true;
  return true;
}

bool EndOptions(const char*, ParseState* state) {
  state->OptionsEnded = true;
  return true;
}

// One line of the command line's grammar: how the option is named, what it reads, what a bad
// value must be instead, and its lines in the usage.
struct OptionRule {
  const char* Name;
  const char* ShortName;  // null: none
  const char* ValueName;  // null: the option takes no value
  bool (*Read)(const char* value, ParseState* state);
  const char* Expected;  // the message's "must be ..." for a value Read refuses
  const char* Heading;   // usage lines before the option's own, or null
  const char* Help;      // the usage's words, a line break before each further line
};

constexpr const char kViewHeading[] = "The view:\n";
constexpr const char kRangeHeading[] =
    "How much:\n"
    "  (default)          one page: what the window shows at the offset\n";
constexpr const char kImageHeading[] = "The image:\n";

constexpr OptionRule kOptionRules[] = {
    {"--bpp", nullptr, "N", ReadBpp, "1, 2, 4, 8, 16 or 24", kViewHeading,
     "bits per pixel: 1, 2, 4, 8, 16 or 24 (default 4)"},
    {"--tile", nullptr, "WxH", ReadTile, "WxH, 8 to 640 pixels wide and 1 to 480 high", nullptr,
     "tile size: 8 to 640 pixels wide, 1 to 480 high (default 640x480)"},
    {"--columns", nullptr, "N", ReadColumns, "a count of at least 1", nullptr,
     "tile columns, at most as many as fit in 640 pixels\n(default: as many as fit)"},
    {"--offset", nullptr, "N", ReadOffset, "a byte position, decimal or 0x-hex", nullptr,
     "the first byte shown, decimal or 0x-hex (default 0)"},
    {"--palette", nullptr, "FILE", ReadPalette, nullptr, nullptr,
     "a 768-byte palette file (.act); default: the start-up palette"},
    {"--settings", nullptr, "FILE", ReadSettings, nullptr, nullptr,
     "bpp, tile size and columns from the window's settings file;\noptions given as well win"},
    {"--pages", nullptr, "N", ReadPages, "a count of at least 1", kRangeHeading,
     "N pages, one below another"},
    {"--to", nullptr, "OFFSET|end", ReadTo, "a byte position, decimal or 0x-hex, or 'end'", nullptr,
     "the rows of tiles up to OFFSET (not shown) or the file's end"},
    {"--output", "-o", "OUT", ReadOutput, nullptr, kImageHeading,
     "the file to write; - for standard output"},
    {"--format", nullptr, "bmp|png", ReadFormat, "bmp or png", nullptr,
     "the image format; needed with -o -"},
    {"--quiet", "-q", nullptr, ReadQuiet, nullptr, nullptr, "no progress bar on a terminal"},
    {"--help", "-h", nullptr, ReadHelp, nullptr, nullptr, "show this help and exit"},
    {"--version", nullptr, nullptr, ReadVersion, nullptr, nullptr,
     "show the name and version and exit"},
    {"--", nullptr, nullptr, EndOptions, nullptr, nullptr,
     "end of the options: a FILE whose name starts with '-' follows"},
};

// Where the usage's words start, after the option's names.
constexpr size_t kHelpColumn = 21;

// The rule an argument names, as "--name", "-n" or, for an option that takes a value,
// "--name=value" or "-n=value"; `nameLength` is the length of the name it used.
const OptionRule* FindOptionRule(const char* argument, size_t* nameLength) {
  for (const OptionRule& rule : kOptionRules) {
    for (const char* name : {rule.Name, rule.ShortName}) {
      if (name == nullptr) {
        continue;
      }
      const size_t length = std::strlen(name);
      if (std::strncmp(argument, name, length) != 0) {
        continue;
      }
      const char next = argument[length];
      if (next == '\0' || (next == '=' && rule.ValueName != nullptr)) {
        *nameLength = length;
        return &rule;
      }
    }
  }
  return nullptr;
}

// One option from the arguments at *i, with its value after '=' or in the next argument.
bool ReadOption(const char* argument, int argc, const char* const* argv, int* i, ParseState* state,
                std::string* problem) {
  size_t nameLength = 0;
  const OptionRule* rule = FindOptionRule(argument, &nameLength);
  if (rule == nullptr) {
    *problem = "unknown option " + QuotedForMessage(argument);
    return false;
  }
  const char* value = nullptr;
  if (rule->ValueName != nullptr) {
    if (argument[nameLength] == '=') {
      value = argument + nameLength + 1;
    } else if (*i + 1 < argc) {
      value = argv[++*i];
    } else {
      *problem = std::string(rule->Name) + " needs a value";
      return false;
    }
  }
  if (!rule->Read(value, state)) {
    *problem =
        std::string(rule->Name) + " must be " + rule->Expected + ", not " + QuotedForMessage(value);
    return false;
  }
  return true;
}

// After every argument is read: what a render needs, and what cannot go together.
bool CheckComplete(const ParseState& state, std::string* problem) {
  RenderOptions* options = state.Options;
  if (options->Help || options->Version) {
    return true;
  }
  if (state.PagesGiven && state.ToGiven) {
    *problem = "--pages and --to cannot be used together";
    return false;
  }
  if (options->File == nullptr) {
    *problem = "no FILE to render";
    return false;
  }
  if (options->Output == nullptr) {
    *problem = "no output: give -o OUT";
    return false;
  }
  if (state.FormatGiven) {
    return true;
  }
  if (std::strcmp(options->Output, "-") == 0) {
    *problem = "-o - needs --format bmp or --format png";
    return false;
  }
  if (EndsWith(options->Output, ".bmp")) {
    options->Format = ImageFormat::Bmp;
  } else if (EndsWith(options->Output, ".png")) {
    options->Format = ImageFormat::Png;
  } else {
    *problem = "cannot tell the format of " + QuotedForMessage(options->Output) +
               ": name it .bmp or .png, or give --format";
    return false;
  }
  return true;
}

// An option's lines in the usage: its names and value, then its words from kHelpColumn on.
std::string UsageLines(const OptionRule& rule) {
  std::string line = "  ";
  if (rule.ShortName != nullptr) {
    line += std::string(rule.ShortName) + ", ";
  }
  line += rule.Name;
  if (rule.ValueName != nullptr) {
    line += std::string(" ") + rule.ValueName;
  }
  line.resize(std::max(kHelpColumn, line.size() + 1), ' ');
  for (const char* c = rule.Help; *c != '\0'; ++c) {
    line += *c;
    if (*c == '\n') {
      line.append(kHelpColumn, ' ');
    }
  }
  return line + "\n";
}

}  // namespace

std::string QuotedForMessage(const char* text) {
  std::string quoted = "'";
  for (; *text != '\0'; ++text) {
    const auto c = static_cast<unsigned char>(*text);
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\x%02X", c);
      quoted += escaped;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "'";
}

bool ParseByteOffset(const char* text, uint64_t* value) {
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseDigits(text + 2, 16, value);
  }
  return ParseDigits(text, 10, value);
}

bool ParseRenderOptions(int argc, const char* const* argv, RenderOptions* options,
                        std::string* problem) {
  *options = RenderOptions{};
  options->Format = ImageFormat::Bmp;
  ParseState state{options, false, false, false, false};
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    const bool isOption = !state.OptionsEnded && argument[0] == '-' && argument[1] != '\0';
    if (isOption) {
      if (!ReadOption(argument, argc, argv, &i, &state, problem)) {
        return false;
      }
      continue;
    }
    if (options->File != nullptr) {
      *problem = "only one FILE can be rendered, not also " + QuotedForMessage(argument);
      return false;
    }
    options->File = argument;
  }
  return CheckComplete(state, problem);
}

std::string RenderUsageText() {
  std::string usage =
      "Usage: tessarine-render [OPTIONS] FILE -o OUT\n"
      "       tessarine-render --help | --version\n"
      "\n"
      "Renders the bytes of FILE as tiled graphics, exactly as the Tessarine window shows\n"
      "them, into one image: a BMP or PNG file, by OUT's extension. No window is opened.\n"
      "\n";
  for (const OptionRule& rule : kOptionRules) {
    if (rule.Heading != nullptr) {
      usage += rule.Heading;
    }
    usage += UsageLines(rule);
  }
  return usage +
         "\n"
         "Exit status: 0 written, 2 bad usage, 3 an input cannot be read, 4 OUT not written.\n";
}
