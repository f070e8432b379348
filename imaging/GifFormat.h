#pragma once
// GIF files of 8 bits or less a pixel, with an LZW coder of our own in both
// directions. The reader treats the file as untrusted: it stops at the end
// of the data, on a code the table cannot hold yet, on a full stack and once
// every pixel of the image is placed.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "imaging/RasterImage.h"

class CGifFormat : public CRasterImage {
public:
    CGifFormat();
    ~CGifFormat() override = default;

    BOOL Write(FILE* stream);
    BOOL Read(FILE* stream);

private:
    // Writer.
    void EncodeLzw(int initialWidth, FILE* stream);
    // The next palette index, left to right, rows from the top; -1 at the end.
    int NextPixel();
    void OutputCode(int code);
    void PacketByte(BYTE value);
    void FlushPacket();

    // Reader.
    void DecodeLzw(FILE* stream, int lineWidth);
    // -1 at the end of the data or of the image's sub-blocks.
    int NextCode(FILE* stream);
    // -1 at the end of the stream.
    int NextByte(FILE* stream);
    // Places one decoded line (a byte a pixel) in the next image row.
    void PutLine(const BYTE* line, int length);
    // Skips what is left of the current image's sub-blocks.
    void SkipImageData(FILE* stream);
    void SkipSubBlocks(FILE* stream);

    // Writer state.
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nCurX = 0;
    int m_nCurRow = 0;
    int m_nBitsPerPixel = 0;
    std::int64_t m_nPixelsLeft = 0;
    std::uint32_t m_nAccumulator = 0;
    int m_nAccumulatedBits = 0;
    std::vector<std::int32_t> m_hash;
    std::vector<std::uint16_t> m_codes;
    BYTE m_packet[256] = {};
    int m_nPacketCount = 0;
    FILE* m_pOut = nullptr;
    bool m_bWriteFailed = false;
    int m_nInitialWidth = 0;
    int m_nCodeWidth = 0;
    int m_nMaxCode = 0;
    bool m_bClearPending = false;
    int m_nClearCode = 0;
    int m_nEndCode = 0;
    int m_nFreeCode = 0;

    // Reader state: line placement.
    bool m_bInterlaced = false;
    int m_nRow = 0;
    int m_nStep = 1;
    int m_nPass = 0;
    // Reader state: buffered input.
    std::vector<BYTE> m_readBuffer;
    std::size_t m_nBufferPos = 0;
    std::size_t m_nBufferFill = 0;
    // Reader state: LZW decoder.
    int m_nDecodeWidth = 0;
    std::uint32_t m_nBitBuffer = 0;
    int m_nBitsInBuffer = 0;
    int m_nBlockBytesLeft = 0;
    bool m_bDataEnded = false;
    std::vector<BYTE> m_stack;
    std::vector<BYTE> m_suffix;
    std::vector<std::uint16_t> m_prefix;
};
