// Palette entries of eight pixels from the bytes of up to eight bit planes with SSE2's byte
// mask: plane p's byte in byte p of a register, the leftmost pixel in bit 7 of each; the top
// bits of the bytes are one pixel's entry (bit p from plane p), and adding the register to
// itself moves every byte's next bit up. No table and no shift across bytes. Only on x86.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include <cstdint>

#define TESSARINE_SSE2_PLANES 1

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

#endif
