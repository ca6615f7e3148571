// The planar family's SIMD kernels (view/planar_kernels.cpp): palette entries of eight pixels
// from the bytes of up to eight bit planes with SSE2's byte mask. Plane p's byte in byte p of
// a register, the leftmost pixel in bit 7 of each; the top bits of the bytes are one pixel's
// entry (bit p from plane p), and adding the register to itself moves every byte's next bit
// up, with no table and no shift across bytes. And for up to 16 palette entries, the stored
// bytes of eight pixels by SSSE3's byte shuffle: the entries' bytes 0, 1 and 2 each looked up
// at once, then interleaved into 24 stored bytes; only to be called where the processor has
// SSSE3 (ProcessorHasSsse3).
#pragma once

#include "platform/processor.h"

#if defined(TESSARINE_X86_SIMD)
#include <emmintrin.h>
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "view/stored_pixels_ssse3.h"

// Plane p's byte of the eight pixels in byte p of `planes`, the rest 0.
[[gnu::always_inline]] inline __m128i LoadPlaneBytes(uint64_t planes) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&planes));
}

// The entry of the leftmost pixel not yet taken; moves the planes on by one pixel.
[[gnu::always_inline]] inline unsigned NextPlaneEntry(__m128i* planes) {
  const unsigned entry = static_cast<unsigned>(_mm_movemask_epi8(*planes));
  *planes = _mm_add_epi8(*planes, *planes);
  return entry;
}

// Rows of one byte whose odd planes' bytes follow the even ones': the `kPairs` pairs' two bytes
// each in one load, pair q from `tile + at[2 q]` into bytes 2 q and 2 q + 1.
// Unoptimised builds make _mm_insert_epi16 a macro whose builtin narrows its int to a short.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
template <unsigned kPairs>
[[gnu::always_inline]] inline __m128i LoadPlanePairs(const uint8_t* tile, const uint64_t* at) {
  const auto two = [&](unsigned q) {
    uint16_t bytes = 0;
    std::memcpy(&bytes, tile + at[2 * q], 2);
    return static_cast<int>(bytes);
  };
  __m128i planes = _mm_cvtsi32_si128(two(0));
  if constexpr (kPairs > 1) {
    planes = _mm_insert_epi16(planes, two(1), 1);
  }
  if constexpr (kPairs > 2) {
    planes = _mm_insert_epi16(planes, two(2), 2);
  }
  if constexpr (kPairs > 3) {
    planes = _mm_insert_epi16(planes, two(3), 3);
  }
  return planes;
}
#pragma GCC diagnostic pop

// Byte 0, 1 and 2 of each of the first 16 entries' stored bytes.
struct EntryShuffles {
  uint8_t Bytes[3][16];
};

inline EntryShuffles MakeEntryShuffles(const uint32_t* entryWords) {
  EntryShuffles shuffles{};
  for (int entry = 0; entry < 16; ++entry) {
    for (int k = 0; k < 3; ++k) {
      shuffles.Bytes[k][entry] = static_cast<uint8_t>(entryWords[entry] >> (8 * k));
    }
  }
  return shuffles;
}

// Eight entries, one in each of the low eight bytes of `entries`, into their 24 stored bytes.
[[gnu::target("ssse3"), gnu::always_inline]] inline void StoreEightEntries(
    const EntryShuffles& shuffles, __m128i entries, uint8_t* out) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffles.Bytes[0]));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffles.Bytes[1]));
  const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffles.Bytes[2]));
  // The entries' first and second bytes side by side, their third bytes in entry order.
  StoreEightPixels<1>(
      _mm_unpacklo_epi8(_mm_shuffle_epi8(first, entries), _mm_shuffle_epi8(second, entries)),
      _mm_shuffle_epi8(third, entries), out);
}

#endif
