#include "tests/support/library_compressors.h"

#include <lz4frame.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

namespace {

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data, int windowBits, int level) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return {};
  }
  std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return status == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

}  // namespace

std::vector<uint8_t> CompressZlib(const std::vector<uint8_t>& data, int level) {
  return Deflate(data, 15, level);
}

std::vector<uint8_t> CompressGzip(const std::vector<uint8_t>& data) {
  return Deflate(data, 15 + 16, 6);
}

std::vector<uint8_t> CompressXz(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out(lzma_stream_buffer_bound(data.size()));
  size_t written = 0;
  if (lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr, data.data(), data.size(), out.data(),
                              &written, out.size()) != LZMA_OK) {
    return {};
  }
  out.resize(written);
  return out;
}

std::vector<uint8_t> CompressZstd(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out(ZSTD_compressBound(data.size()));
  const size_t written = ZSTD_compress(out.data(), out.size(), data.data(), data.size(), 3);
  if (ZSTD_isError(written)) {
    return {};
  }
  out.resize(written);
  return out;
}

std::vector<uint8_t> CompressLz4Frame(const std::vector<uint8_t>& data) {
  LZ4F_preferences_t preferences{};
  preferences.frameInfo.contentChecksumFlag = LZ4F_contentChecksumEnabled;
  std::vector<uint8_t> out(LZ4F_compressFrameBound(data.size(), &preferences));
  const size_t written =
      LZ4F_compressFrame(out.data(), out.size(), data.data(), data.size(), &preferences);
  if (LZ4F_isError(written)) {
    return {};
  }
  out.resize(written);
  return out;
}
