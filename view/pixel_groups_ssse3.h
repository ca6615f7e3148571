// The 16- and 24-bit lines of a whole page with SSSE3's byte shuffle, four pixels at a time:
// the same bytes FillWholeLine stores, for the two usual component layouts. Only on x86, and
// only to be called where the processor has SSSE3 (HasSsse3).
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "view/pixel_stores.h"
#include "view/tile_colours.h"

#define TESSARINE_SSSE3_LINES 1

inline bool HasSsse3() {
  return __builtin_cpu_supports("ssse3");
}

[[gnu::target("ssse3"), gnu::always_inline]] inline void Store12(uint8_t* out, __m128i pixels) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), pixels);
  const uint32_t last = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(pixels, 8)));
  std::memcpy(out + 8, &last, 4);
}

// Four pixels of 3 bytes from the low 3 bytes of each 32-bit lane.
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i PackLanes(__m128i lanes) {
  return _mm_shuffle_epi8(lanes,
                          _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
}

template <Layout kLayout>
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i Group24(const uint8_t* bytes,
                                                                    uint64_t x) {
  const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 4 * x));
  // The first byte of each four is not shown: red, green, blue in memory, or blue first.
  if constexpr (kLayout == Layout::RedFirst) {
    return _mm_shuffle_epi8(data,
                            _mm_setr_epi8(3, 2, 1, 7, 6, 5, 11, 10, 9, 15, 14, 13, -1, -1, -1, -1));
  } else {
    return _mm_shuffle_epi8(data,
                            _mm_setr_epi8(1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, -1, -1, -1, -1));
  }
}

// Four big-endian 5:5:5 words: each component's 5 bits, times 8, in its byte of the lane.
template <Layout kLayout>
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i Group16(const uint8_t* bytes,
                                                                    uint64_t x) {
  const __m128i data = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + 2 * x));
  // Each word into a lane of its own, high byte second, so the lane holds its value.
  const __m128i words =
      _mm_shuffle_epi8(data, _mm_setr_epi8(1, 0, -1, -1, 3, 2, -1, -1, 5, 4, -1, -1, 7, 6, -1, -1));
  const __m128i red = _mm_and_si128(_mm_slli_epi32(words, 3), _mm_set1_epi32(0xF8));
  const __m128i green = _mm_and_si128(_mm_slli_epi32(words, 6), _mm_set1_epi32(0xF800));
  const __m128i blue = _mm_and_si128(_mm_slli_epi32(words, 9), _mm_set1_epi32(0xF80000));
  if constexpr (kLayout == Layout::RedFirst) {
    return PackLanes(_mm_or_si128(_mm_or_si128(red, green), blue));
  } else {
    const __m128i redHigh = _mm_slli_epi32(red, 16);
    const __m128i blueLow = _mm_srli_epi32(blue, 16);
    return PackLanes(_mm_or_si128(_mm_or_si128(redHigh, green), blueLow));
  }
}

// Pixels x..x+3 of a row, as 12 stored bytes in the low end of the result.
template <uint8_t kMode, Layout kLayout>
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i GroupAt(const uint8_t* bytes,
                                                                    uint64_t x) {
  if constexpr (kMode == 16) {
    return Group16<kLayout>(bytes, x);
  } else {
    return Group24<kLayout>(bytes, x);
  }
}

// A whole tile row of `count` pixels, at least one, as FillWholeLine stores it: 4 at a time
// from 4 on. A group followed by two more pixels is stored as 16 bytes, the next group
// overwriting the last 4; the others as exactly 12, the last group taken to end on the row's
// last pixel, so nothing past it changes. Not always inlined, since a function without SSSE3
// may call it; the page fill flattens it into its own SSSE3 loop.
template <uint8_t kMode, Layout kLayout>
[[gnu::target("ssse3")]] inline void FillLineSsse3(uint8_t* out, const uint8_t* bytes,
                                                   uint64_t count) {
  if (count < 4) {
    FillLine<kMode, kLayout>(out, bytes, 0, count);
    return;
  }
  uint64_t x = 0;
  for (; x + 6 <= count; x += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x), GroupAt<kMode, kLayout>(bytes, x));
  }
  if (x + 4 < count) {
    Store12(out + 3 * x, GroupAt<kMode, kLayout>(bytes, x));
  }
  Store12(out + 3 * (count - 4), GroupAt<kMode, kLayout>(bytes, count - 4));
}

#endif
