#include "render/render_options.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "view/pixel_formats.h"
#include "view/view_state.h"

namespace {

constexpr uint16_t kNarrowestTile = 8;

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

bool ParseBpp(const char* text, RenderOptions* options) {
  uint64_t value = 0;
  if (!ParseCount(text, &value) || value > 255 ||
      FindPixelFormat(static_cast<uint8_t>(value)) == nullptr) {
    return false;
  }
  options->HasBpp = true;
  options->BppMode = static_cast<uint8_t>(value);
  return true;
}

// WxH, the window's limits: the keys keep a tile 8 to 640 wide and 1 to 480 high.
bool ParseTile(const char* text, RenderOptions* options) {
  const char* x = std::strpbrk(text, "xX");
  if (x == nullptr) {
    return false;
  }
  const std::string width(text, x);
  uint64_t w = 0;
  uint64_t h = 0;
  if (!ParseCount(width.c_str(), &w) || !ParseCount(x + 1, &h) || w < kNarrowestTile ||
      w > kViewWidth || h < 1 || h > kViewHeight) {
    return false;
  }
  options->HasTile = true;
  options->TileWidth = static_cast<uint16_t>(w);
  options->TileHeight = static_cast<uint16_t>(h);
  return true;
}

bool EndsWith(const char* text, const char* ending) {
  const size_t length = std::strlen(text);
  const size_t endingLength = std::strlen(ending);
  return length > endingLength && strcasecmp(text + length - endingLength, ending) == 0;
}

// An option's value: after '=' in the same argument, or the next argument.
struct OptionValue {
  const char* Text;
  bool Missing;
};

OptionValue TakeValue(const char* argument, size_t nameLength, int argc, const char* const* argv,
                      int* i) {
  if (argument[nameLength] == '=') {
    return OptionValue{argument + nameLength + 1, false};
  }
  if (*i + 1 >= argc) {
    return OptionValue{nullptr, true};
  }
  ++*i;
  return OptionValue{argv[*i], false};
}

// The option named by the argument: "--name" or "--name=value", or a short form.
bool Names(const char* argument, const char* name, size_t* nameLength) {
  const size_t length = std::strlen(name);
  if (std::strncmp(argument, name, length) != 0) {
    return false;
  }
  if (argument[length] != '\0' && argument[length] != '=') {
    return false;
  }
  *nameLength = length;
  return true;
}

// Applies one option that takes a value. False with the problem when the value is bad.
bool ApplyValue(const char* name, const char* value, RenderOptions* options, std::string* problem) {
  const std::string quoted = QuotedForMessage(value);
  if (std::strcmp(name, "--bpp") == 0) {
    if (!ParseBpp(value, options)) {
      *problem = "--bpp must be 1, 2, 4, 8, 16 or 24, not " + quoted;
      return false;
    }
  } else if (std::strcmp(name, "--tile") == 0) {
    if (!ParseTile(value, options)) {
      *problem = "--tile must be WxH, 8 to 640 pixels wide and 1 to 480 high, not " + quoted;
      return false;
    }
  } else if (std::strcmp(name, "--columns") == 0) {
    uint64_t columns = 0;
    if (!ParseCount(value, &columns) || columns < 1 || columns > kViewWidth) {
      *problem = "--columns must be a count of at least 1, not " + quoted;
      return false;
    }
    options->HasColumns = true;
    options->Columns = static_cast<uint32_t>(columns);
  } else if (std::strcmp(name, "--offset") == 0) {
    if (!ParseByteOffset(value, &options->Offset)) {
      *problem = "--offset must be a byte position, decimal or 0x-hex, not " + quoted;
      return false;
    }
  } else if (std::strcmp(name, "--pages") == 0) {
    if (!ParseCount(value, &options->Pages) || options->Pages < 1) {
      *problem = "--pages must be a count of at least 1, not " + quoted;
      return false;
    }
    options->Range = options->Range == RangeEnd::OnePage ? RangeEnd::Pages : options->Range;
  } else if (std::strcmp(name, "--to") == 0) {
    if (std::strcmp(value, "end") == 0) {
      options->Range = RangeEnd::ToEnd;
    } else if (ParseByteOffset(value, &options->ToByte)) {
      options->Range = RangeEnd::ToByte;
    } else {
      *problem = "--to must be a byte position, decimal or 0x-hex, or 'end', not " + quoted;
      return false;
    }
  } else if (std::strcmp(name, "--format") == 0) {
    if (strcasecmp(value, "bmp") == 0) {
      options->Format = ImageFormat::Bmp;
    } else if (strcasecmp(value, "png") == 0) {
      options->Format = ImageFormat::Png;
    } else {
      *problem = "--format must be bmp or png, not " + quoted;
      return false;
    }
  } else if (std::strcmp(name, "--palette") == 0) {
    options->Palette = value;
  } else if (std::strcmp(name, "--settings") == 0) {
    options->Settings = value;
  } else {
    options->Output = value;
  }
  return true;
}

constexpr const char* kValueOptions[] = {"--bpp",      "--tile",   "--columns", "--offset",
                                         "--pages",    "--to",     "--format",  "--palette",
                                         "--settings", "--output", "-o"};

// After every argument is read: what a render needs, and what cannot go together.
bool CheckComplete(RenderOptions* options, bool formatGiven, bool pagesGiven, bool toGiven,
                   std::string* problem) {
  if (options->Help || options->Version) {
    return true;
  }
  if (pagesGiven && toGiven) {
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
  if (formatGiven) {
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
  bool formatGiven = false;
  bool pagesGiven = false;
  bool toGiven = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    const bool isOption = !optionsEnded && argument[0] == '-' && argument[1] != '\0';
    if (!isOption) {
      if (options->File != nullptr) {
        *problem = "only one FILE can be rendered, not also " + QuotedForMessage(argument);
        return false;
      }
      options->File = argument;
      continue;
    }
    if (std::strcmp(argument, "--") == 0) {
      optionsEnded = true;
    } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      options->Help = true;
    } else if (std::strcmp(argument, "--version") == 0) {
      options->Version = true;
    } else if (std::strcmp(argument, "--quiet") == 0 || std::strcmp(argument, "-q") == 0) {
      options->Quiet = true;
    } else {
      size_t nameLength = 0;
      const char* name = nullptr;
      for (const char* candidate : kValueOptions) {
        if (Names(argument, candidate, &nameLength)) {
          name = candidate;
          break;
        }
      }
      if (name == nullptr) {
        *problem = "unknown option " + QuotedForMessage(argument);
        return false;
      }
      const OptionValue value = TakeValue(argument, nameLength, argc, argv, &i);
      if (value.Missing) {
        *problem = std::string(name) + " needs a value";
        return false;
      }
      if (!ApplyValue(name, value.Text, options, problem)) {
        return false;
      }
      formatGiven = formatGiven || std::strcmp(name, "--format") == 0;
      pagesGiven = pagesGiven || std::strcmp(name, "--pages") == 0;
      toGiven = toGiven || std::strcmp(name, "--to") == 0;
    }
  }
  return CheckComplete(options, formatGiven, pagesGiven, toGiven, problem);
}

std::string RenderUsageText() {
  return "Usage: tessarine-render [OPTIONS] FILE -o OUT\n"
         "       tessarine-render --help | --version\n"
         "\n"
         "Renders the bytes of FILE as tiled graphics, exactly as the Tessarine window shows\n"
         "them, into one image: a BMP or PNG file, by OUT's extension. No window is opened.\n"
         "\n"
         "The view:\n"
         "  --bpp N            bits per pixel: 1, 2, 4, 8, 16 or 24 (default 4)\n"
         "  --tile WxH         tile size: 8 to 640 pixels wide, 1 to 480 high (default 640x480)\n"
         "  --columns N        tile columns, at most as many as fit in 640 pixels\n"
         "                     (default: as many as fit)\n"
         "  --offset N         the first byte shown, decimal or 0x-hex (default 0)\n"
         "  --palette FILE     a 768-byte palette file (.act); default: the start-up palette\n"
         "  --settings FILE    bpp, tile size and columns from the window's settings file;\n"
         "                     options given as well win\n"
         "How much:\n"
         "  (default)          one page: what the window shows at the offset\n"
         "  --pages N          N pages, one below another\n"
         "  --to OFFSET|end    the rows of tiles up to OFFSET (not shown) or the file's end\n"
         "The image:\n"
         "  -o, --output OUT   the file to write; - for standard output\n"
         "  --format bmp|png   the image format; needed with -o -\n"
         "  -q, --quiet        no progress bar on a terminal\n"
         "  -h, --help         show this help and exit\n"
         "      --version      show the name and version and exit\n"
         "  --                 end of the options: a FILE whose name starts with '-' follows\n"
         "\n"
         "Exit status: 0 written, 2 bad usage, 3 an input cannot be read, 4 OUT not written.\n";
}
