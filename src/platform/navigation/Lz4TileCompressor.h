#pragma once
#include <DetourTileCacheBuilder.h>

namespace curbside {

// Compresses tile-cache layers with LZ4; the navigation library ships no compressor of its own.
class Lz4TileCompressor final : public dtTileCacheCompressor {
 public:
  int maxCompressedSize(const int bufferSize) override;
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override;
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override;
};

}  // namespace curbside
