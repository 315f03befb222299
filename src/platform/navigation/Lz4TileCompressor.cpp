/*
 * Lets the tile cache store its layers as LZ4 blocks, turning LZ4's signed return values into
 * Detour statuses and a byte count that is zero on failure.
 */
#include "platform/navigation/Lz4TileCompressor.h"

#include <lz4.h>

namespace curbside {

// The worst case for data that does not compress, so it can exceed bufferSize.
int Lz4TileCompressor::maxCompressedSize(const int bufferSize) { return LZ4_compressBound(bufferSize); }

dtStatus Lz4TileCompressor::compress(const unsigned char* buffer, const int bufferSize,
                                     unsigned char* compressed, const int maxCompressedSize,
                                     int* compressedSize) {
  // LZ4 returns 0 when the result does not fit.
  const int size = LZ4_compress_default(reinterpret_cast<const char*>(buffer),
                                        reinterpret_cast<char*>(compressed), bufferSize, maxCompressedSize);
  *compressedSize = size > 0 ? size : 0;
  return size > 0 ? DT_SUCCESS : DT_FAILURE;
}

dtStatus Lz4TileCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                       unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
  // Negative means malformed input or too small a buffer; zero is a valid, empty result here,
  // unlike in compress.
  const int size = LZ4_decompress_safe(reinterpret_cast<const char*>(compressed),
                                       reinterpret_cast<char*>(buffer), compressedSize, maxBufferSize);
  *bufferSize = size >= 0 ? size : 0;
  return size >= 0 ? DT_SUCCESS : DT_FAILURE;
}

}  // namespace curbside
