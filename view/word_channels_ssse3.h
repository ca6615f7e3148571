// Eight 16-bit colour words at a time with SSSE3: each word in a 16-bit lane, each channel
// shifted down, masked and shifted up into the stored byte it goes to, and the three bytes
// of each pixel interleaved by byte shuffles into 24 stored bytes. For direct layouts of two
// bytes a pixel whose channels the library stores in a byte each. Only on x86, and only to
// be called where the processor has SSSE3 (HasSsse3).
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstdint>

#include "view/pixel_layout.h"

#define TESSARINE_SSSE3_WORDS 1

// For each stored byte of a pixel (0 to 2, in memory order): the channel's shift down, mask
// and shift up to the top of its byte within a lane (bytes 0 and 1 share a lane, byte 2 has
// one of its own); and the shuffle that puts each word's bytes in its lane, low byte first.
struct WordChannels {
  uint8_t Order[16];
  uint16_t Down[3];
  uint16_t Mask[3];
  uint16_t Up[3];
};

// `stored[c]`: the stored byte of red, green and blue (c = 0, 1, 2).
inline WordChannels MakeWordChannels(const PixelLayout& layout, const int stored[3]) {
  WordChannels channels{};
  const ChannelPlace places[3] = {layout.Red, layout.Green, layout.Blue};
  for (int c = 0; c < 3; ++c) {
    const int k = stored[c];
    channels.Down[k] = places[c].Shift;
    channels.Mask[k] = static_cast<uint16_t>((1u << places[c].Width) - 1u);
    channels.Up[k] = static_cast<uint16_t>((k == 1 ? 16u : 8u) - places[c].Width);
  }
  for (int w = 0; w < 8; ++w) {
    channels.Order[2 * w] = static_cast<uint8_t>(2 * w + (layout.LittleEndian ? 0 : 1));
    channels.Order[2 * w + 1] = static_cast<uint8_t>(2 * w + (layout.LittleEndian ? 1 : 0));
  }
  return channels;
}

// The channels' values loaded once for a run of conversions.
struct WordChannelRegisters {
  __m128i Order;
  __m128i Down[3];
  __m128i Mask[3];
  __m128i Up[3];
};

[[gnu::target("ssse3"), gnu::always_inline]] inline WordChannelRegisters LoadWordChannels(
    const WordChannels& channels) {
  WordChannelRegisters registers{};
  registers.Order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(channels.Order));
  for (int k = 0; k < 3; ++k) {
    registers.Down[k] = _mm_cvtsi32_si128(channels.Down[k]);
    registers.Mask[k] = _mm_set1_epi16(static_cast<int16_t>(channels.Mask[k]));
    registers.Up[k] = _mm_cvtsi32_si128(channels.Up[k]);
  }
  return registers;
}

// The 16 data bytes of eight words at `words` into their 24 stored bytes at `out`.
[[gnu::target("ssse3"), gnu::always_inline]] inline void ConvertEightWords(
    const WordChannelRegisters& registers, const uint8_t* words, uint8_t* out) {
  const __m128i lanes =
      _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words)), registers.Order);
  __m128i bytes[3];
  for (int k = 0; k < 3; ++k) {
    bytes[k] = _mm_sll_epi16(
        _mm_and_si128(_mm_srl_epi16(lanes, registers.Down[k]), registers.Mask[k]), registers.Up[k]);
  }
  // Pixel j's bytes 0 and 1 at 2j and 2j + 1 of `pairs`, its byte 2 at 2j of `thirds`.
  const __m128i pairs = _mm_or_si128(bytes[0], bytes[1]);
  const __m128i thirds = bytes[2];
  const __m128i low = _mm_or_si128(
      _mm_shuffle_epi8(pairs, _mm_setr_epi8(0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10)),
      _mm_shuffle_epi8(thirds,
                       _mm_setr_epi8(-1, -1, 0, -1, -1, 2, -1, -1, 4, -1, -1, 6, -1, -1, 8, -1)));
  const __m128i high = _mm_or_si128(
      _mm_shuffle_epi8(
          pairs, _mm_setr_epi8(11, -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
      _mm_shuffle_epi8(
          thirds, _mm_setr_epi8(-1, 10, -1, -1, 12, -1, -1, 14, -1, -1, -1, -1, -1, -1, -1, -1)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), high);
}

#endif
