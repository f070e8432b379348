/*
 * Writes an image as a single-frame GIF and reads one chosen frame back. Write builds the headers
 * in memory, then EncodeLzw pulls pixels from NextPixel and pushes codes through OutputCode,
 * PacketByte and FlushPacket into length-prefixed sub-blocks. Read walks the file's blocks through
 * NextByte, and for an image DecodeLzw takes codes from NextCode and hands finished lines to
 * PutLine. Both directions keep their progress in members that are reset at the start of a run, so
 * one object handles one stream at a time. Encoder and decoder must widen their codes at the same
 * point in the code stream, or all later codes are misread.
 */
#include "imaging/GifFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "imaging/StreamIo.h"

using imaging::GetLe16;
using imaging::PutLe16;
using imaging::WriteAll;

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kCodeCount = 1 << kMaxCodeBits;
// Prime and larger than the 4096 possible codes, so the table never fills up and a probe can reach
// an empty slot.
constexpr int kHashSize = 5003;
// The number of doublings that take 5003 past 65536, subtracted from 8.
constexpr int kHashShift = 4;
constexpr std::size_t kReadBufferBytes = 16384;

constexpr RGBQUAD kWhite{255, 255, 255, 0};

} // namespace

// The tables are allocated once and reused by later calls. In m_hash, -1 marks an empty slot,
// since real keys are 0 or more.
CGifFormat::CGifFormat()
    : CRasterImage(RASTER_GIF)
    , m_hash(kHashSize, -1)
    , m_codes(kHashSize, 0)
    , m_readBuffer(kReadBufferBytes)
    , m_stack(kCodeCount)
    , m_suffix(kCodeCount, 0)
    , m_prefix(kCodeCount, 0)
{
}

// ---------------------------------------------------------------- writer

BOOL CGifFormat::Write(FILE* stream)
{
    if (!stream) {
        SetLastError("Can't open GIF for writing");
        return FALSE;
    }
    if (!IsValid())
        return FALSE;
    if (GetBpp() > 8) {
        SetLastError("GIF Images must be 8 bit or less");
        return FALSE;
    }
    m_nWidth = GetWidth();
    m_nHeight = GetHeight();
    m_nBitsPerPixel = GetBpp();
    m_nPixelsLeft = std::int64_t(m_nWidth) * m_nHeight;
    m_nCurX = 0;
    // Rows are stored bottom first while a GIF starts at the top, so reading begins at the highest
    // row index and counts down.
    m_nCurRow = m_nHeight - 1;
    m_nAccumulator = 0;
    m_nAccumulatedBits = 0;
    m_bWriteFailed = false;

    const int b = m_nBitsPerPixel;
    const int tableEntries = 1 << b;
    std::vector<BYTE> head;
    head.reserve(13 + 3 * tableEntries + 8 + 10 + 1);
    const char signature[] = "GIF87a";
    head.insert(head.end(), signature, signature + 6);
    BYTE screen[7] = {};
    PutLe16(screen, static_cast<unsigned>(m_nWidth));
    PutLe16(screen + 2, static_cast<unsigned>(m_nHeight));
    // The top bit announces a global colour table, and both 3-bit fields hold the depth less 1.
    // For 4 bits this gives 0x80 | 0x60 | 0x03 = 0xE3.
    screen[4] = static_cast<BYTE>(0x80 | ((b - 1) << 5) | (b - 1));
    head.insert(head.end(), screen, screen + 7);
    for (int i = 0; i < tableEntries; ++i) {
        const RGBQUAD entry = GetPaletteEntry(i);
        head.push_back(entry.rgbRed);
        head.push_back(entry.rgbGreen);
        head.push_back(entry.rgbBlue);
    }
    const int transparent = GetTransparentIndex();
    // Graphic control block: the lowest flag bit says whether the transparent index in the seventh
    // byte counts. Without transparency that byte is 0xFF and the flag is 0.
    BYTE control[8] = {0x21, 0xF9, 4, static_cast<BYTE>(transparent >= 0 ? 1 : 0), 0, 0,
                       static_cast<BYTE>(transparent >= 0 ? transparent & 0xFF : 0xFF), 0};
    PutLe16(control + 4, static_cast<unsigned>(GetFrameDelay()));
    head.insert(head.end(), control, control + 8);
    BYTE descriptor[10] = {0x2C};
    PutLe16(descriptor + 5, static_cast<unsigned>(m_nWidth));
    PutLe16(descriptor + 7, static_cast<unsigned>(m_nHeight));
    head.insert(head.end(), descriptor, descriptor + 10);
    // GIF allows no minimum code size below 2, so a 1-bit image is coded as if it had 2 bits:
    // clear code 4, end code 5, first free code 6, and codes of 3 bits at the start.
    const int minimumCodeSize = std::max(b, 2);
    head.push_back(static_cast<BYTE>(minimumCodeSize));
    if (!WriteAll(stream, head.data(), head.size()))
        m_bWriteFailed = true;

    EncodeLzw(minimumCodeSize + 1, stream);

    // The zero-length sub-block ends the image data and 0x3B ends the file. The flush makes errors
    // from buffered writes show up before the result is decided.
    const BYTE trailer[2] = {0, 0x3B};
    if (!WriteAll(stream, trailer, sizeof trailer) || std::fflush(stream) != 0 || std::ferror(stream))
        m_bWriteFailed = true;
    if (m_bWriteFailed) {
        SetLastError("Write Error in GIF file");
        return FALSE;
    }
    return TRUE;
}

int CGifFormat::NextPixel()
{
    if (m_nPixelsLeft <= 0)
        return -1;
    --m_nPixelsLeft;
    const int value = GetIndexAt(m_nCurX, m_nCurRow);
    if (++m_nCurX == m_nWidth) {
        m_nCurX = 0;
        --m_nCurRow;
    }
    return value;
}

// Grows the string in prefix while the table knows it, and otherwise outputs its code and stores
// the longer string under the next free code. Four pixels of value 1 at an initial width of 3 give
// the codes 4 (clear), 1, 6, 1, 5 (end): 6 stands for the pair 1 1.
void CGifFormat::EncodeLzw(int initialWidth, FILE* stream)
{
    m_pOut = stream;
    m_nInitialWidth = initialWidth;
    m_nClearCode = 1 << (initialWidth - 1);
    m_nEndCode = m_nClearCode + 1;
    m_nFreeCode = m_nClearCode + 2;
    m_nCodeWidth = initialWidth;
    m_nMaxCode = (1 << initialWidth) - 1;
    m_bClearPending = false;
    m_nPacketCount = 0;

    int prefix = NextPixel();
    std::fill(m_hash.begin(), m_hash.end(), -1);
    OutputCode(m_nClearCode);

    for (int pixel = NextPixel(); pixel != -1; pixel = NextPixel()) {
        // A prefix stays below 4096, so pixel and prefix never overlap in the key. Pixel 5 after
        // prefix 3 gives key 20483 and slot 80 ^ 3 = 83. The slot is at most 4095 and needs no
        // range check.
        const std::int32_t key = (std::int32_t(pixel) << kMaxCodeBits) + prefix;
        int slot = (pixel << kHashShift) ^ prefix;
        if (m_hash[slot] == key) {
            prefix = m_codes[slot];
            continue;
        }
        if (m_hash[slot] >= 0) {
            // Second step of double hashing: from slot 83 the step is 4920, and 83 - 4920 + 5003 =
            // 166. Slot 0 needs its own step, because a step of 5003 would come back to the same
            // slot.
            const int step = slot == 0 ? 1 : kHashSize - slot;
            bool found = false;
            do {
                slot -= step;
                if (slot < 0)
                    slot += kHashSize;
                if (m_hash[slot] == key) {
                    found = true;
                    break;
                }
            } while (m_hash[slot] > 0);
            if (found) {
                prefix = m_codes[slot];
                continue;
            }
        }
        // Here slot is the free place where the search ended, and the new string is stored there.
        // The pixel that didn't fit starts the next string.
        OutputCode(prefix);
        prefix = pixel;
        if (m_nFreeCode < kCodeCount) {
            m_codes[slot] = static_cast<std::uint16_t>(m_nFreeCode++);
            m_hash[slot] = key;
        } else {
            // The table is full: start again at the initial width.
            std::fill(m_hash.begin(), m_hash.end(), -1);
            // The flag must be set before the clear code goes out: OutputCode writes that code at
            // the old width and only then returns to the initial one, just as the decoder reads
            // it.
            m_bClearPending = true;
            m_nFreeCode = m_nClearCode + 2;
            OutputCode(m_nClearCode);
        }
    }
    OutputCode(prefix);
    OutputCode(m_nEndCode);
}

// Packs codes into bytes, lowest bits first. At 3 bits the codes 4, 1 and 6 add up to 4 + (1 << 3)
// + (6 << 6) = 0x18C, so 0x8C goes out and one bit stays behind. At most 7 waiting bits and a
// 12-bit code are held, which fits in 32 bits.
void CGifFormat::OutputCode(int code)
{
    const std::uint32_t keep = m_nAccumulatedBits > 0 ? ((std::uint32_t{1} << m_nAccumulatedBits) - 1) : 0;
    m_nAccumulator &= keep;
    m_nAccumulator |= std::uint32_t(code) << m_nAccumulatedBits;
    m_nAccumulatedBits += m_nCodeWidth;
    while (m_nAccumulatedBits >= 8) {
        PacketByte(static_cast<BYTE>(m_nAccumulator & 0xFF));
        m_nAccumulator >>= 8;
        m_nAccumulatedBits -= 8;
    }
    // Decoders widen their codes one entry later than the encoder adds it,
    // so the width grows only once the next free code no longer fits.
    if (m_nFreeCode > m_nMaxCode || m_bClearPending) {
        if (m_bClearPending) {
            m_nCodeWidth = m_nInitialWidth;
            m_nMaxCode = (1 << m_nCodeWidth) - 1;
            m_bClearPending = false;
        } else {
            ++m_nCodeWidth;
            // At 12 bits the limit is 4096 instead of 4095. m_nFreeCode stops at 4096, so the test
            // above can't fire again and no 13-bit code arises.
            m_nMaxCode = m_nCodeWidth == kMaxCodeBits ? kCodeCount : (1 << m_nCodeWidth) - 1;
        }
    }
    // The end code leaves a partly filled byte and a partly filled packet behind, and both have to
    // go out before Write adds the terminator.
    if (code == m_nEndCode) {
        while (m_nAccumulatedBits > 0) {
            PacketByte(static_cast<BYTE>(m_nAccumulator & 0xFF));
            m_nAccumulator >>= 8;
            m_nAccumulatedBits -= 8;
        }
        FlushPacket();
        if (std::fflush(m_pOut) != 0 || std::ferror(m_pOut))
            m_bWriteFailed = true;
    }
}

void CGifFormat::PacketByte(BYTE value)
{
    m_packet[m_nPacketCount++] = value;
    // The length of a sub-block has to fit in one byte, so a packet goes out well before 256
    // bytes.
    if (m_nPacketCount >= 254)
        FlushPacket();
}

void CGifFormat::FlushPacket()
{
    // An empty packet must not be written: its length byte of 0 would end the image data for a
    // reader. A failed write only sets the flag; encoding runs on and Write reports it at the end.
    if (m_nPacketCount <= 0)
        return;
    const BYTE count = static_cast<BYTE>(m_nPacketCount);
    if (!WriteAll(m_pOut, &count, 1) || !WriteAll(m_pOut, m_packet, static_cast<std::size_t>(m_nPacketCount)))
        m_bWriteFailed = true;
    m_nPacketCount = 0;
}

// ---------------------------------------------------------------- reader

int CGifFormat::NextByte(FILE* stream)
{
    // Reads ahead in blocks, so the stream's own position is past what was consumed. All parsing
    // in Read has to go through here. A read error looks the same as the end of the stream.
    if (m_nBufferPos >= m_nBufferFill) {
        m_nBufferFill = std::fread(m_readBuffer.data(), 1, m_readBuffer.size(), stream);
        m_nBufferPos = 0;
        if (m_nBufferFill == 0)
            return -1;
    }
    return m_readBuffer[m_nBufferPos++];
}

void CGifFormat::SkipSubBlocks(FILE* stream)
{
    for (;;) {
        const int count = NextByte(stream);
        if (count <= 0)
            return;
        for (int i = 0; i < count; ++i) {
            if (NextByte(stream) < 0)
                return;
        }
    }
}

void CGifFormat::SkipImageData(FILE* stream)
{
    // Once NextCode has met the terminator or the end of the file there is nothing left to skip,
    // and going on would swallow the blocks that follow. Otherwise the rest of the open sub-block
    // goes first, so that SkipSubBlocks starts on a length byte.
    if (m_bDataEnded)
        return;
    for (; m_nBlockBytesLeft > 0; --m_nBlockBytesLeft) {
        if (NextByte(stream) < 0)
            return;
    }
    SkipSubBlocks(stream);
}

BOOL CGifFormat::Read(FILE* stream)
{
    // Every LZW code takes at least three bits and writes at most the
    // longest string a table holds, 4096 pixels: an image claiming more
    // pixels than its file can expand to is not allocated.
    constexpr std::uint64_t kPixelsPerByte = 4096 * 8 / 3;
    const std::int64_t start = ftello(stream);
    const std::int64_t size = imaging::StreamSize(stream);
    // Only the bytes from the current position on count: 100 of them allow 100 * 10922 = 1092200
    // pixels. When the size can't be found, no limit applies.
    const std::uint64_t pixelLimit =
        start >= 0 && size >= start ? static_cast<std::uint64_t>(size - start) * kPixelsPerByte : UINT64_MAX;
    m_nTransparentIndex = -1;
    // Drops bytes still buffered from an earlier stream.
    m_nBufferPos = m_nBufferFill = 0;
    BYTE header[13];
    for (BYTE& byte : header) {
        const int value = NextByte(stream);
        if (value < 0)
            return FALSE;
        byte = static_cast<BYTE>(value);
    }
    if (std::memcmp(header, "GIF8", 4) != 0)
        return FALSE;

    auto readTable = [&](int entries, std::vector<RGBQUAD>& table) {
        table.clear();
        for (int i = 0; i < entries; ++i) {
            const int r = NextByte(stream);
            const int g = NextByte(stream);
            const int b = NextByte(stream);
            if (r < 0 || g < 0 || b < 0)
                return false;
            // The file holds red, green, blue, while RGBQUAD starts with blue.
            table.push_back(RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0});
        }
        return true;
    };

    std::vector<RGBQUAD> globalTable;
    // The low three bits give the table size: 1 means 2 << 1 = 4 entries, 7 means 256.
    if ((header[10] & 0x80) && !readTable(2 << (header[10] & 7), globalTable))
        return FALSE;

    int frame = 0;
    bool haveImage = false;
    // Runs until the wanted frame is decoded, or until the trailer, an unknown block or the end of
    // the data. Leaving by break keeps the frame decoded last, so a file cut off after its first
    // image still succeeds, and asking for a sixth frame where there are three gives the third.
    for (;;) {
        const int block = NextByte(stream);
        if (block == 0x21) {
            const int label = NextByte(stream);
            if (label < 0)
                break;
            if (label == 0xF9) {
                const int size = NextByte(stream);
                int data[4];
                for (int& d : data)
                    d = NextByte(stream);
                if (size != 4 || data[0] < 0 || data[1] < 0 || data[2] < 0 || data[3] < 0)
                    break;
                if (data[0] & 1)
                    m_nTransparentIndex = data[3];
                m_nFrameDelay = data[1] | (data[2] << 8);
            }
            // For the graphic control block this consumes just the terminator after its four
            // bytes; for other extensions it skips the whole content.
            SkipSubBlocks(stream);
        } else if (block == 0x2C) {
            BYTE descriptor[9];
            bool complete = true;
            for (BYTE& byte : descriptor) {
                const int value = NextByte(stream);
                if (value < 0)
                    complete = false;
                byte = static_cast<BYTE>(value);
            }
            if (!complete)
                break;
            const int width = GetLe16(descriptor + 4);
            const int height = GetLe16(descriptor + 6);
            const BYTE flags = descriptor[8];
            std::vector<RGBQUAD> localTable;
            if ((flags & 0x80) && !readTable(2 << (flags & 7), localTable))
                break;
            const std::vector<RGBQUAD>& table = (flags & 0x80) ? localTable : globalTable;
            const int entries = static_cast<int>(table.size());
            // Table sizes are powers of two, so 2 entries give 1 bit, 4 to 16 give 4 bits and 32
            // or more give 8 bits.
            const int depth = entries < 3 ? 1 : entries < 17 ? 4 : 8;
            if (std::uint64_t(width) * std::uint64_t(height) > pixelLimit || !Create(width, height, depth)) {
                SetLastError("Can't allocate memory");
                return FALSE;
            }
            haveImage = true;
            if (!table.empty()) {
                std::vector<RGBQUAD> colours(table);
                // With a transparent index the palette must contain white. Padding to 256 entries
                // supplies it for a shorter table; a full table without white gives up its last
                // colour.
                if (m_nTransparentIndex >= 0) {
                    const bool anyWhite = std::any_of(colours.begin(), colours.end(), [](const RGBQUAD& c) {
                        return c.rgbRed == 255 && c.rgbGreen == 255 && c.rgbBlue == 255;
                    });
                    colours.resize(256, kWhite);
                    if (!anyWhite)
                        colours[255] = kWhite;
                }
                SetColourTable(colours.data(), static_cast<DWORD>(colours.size()));
            }
            m_bInterlaced = (flags & 0x40) != 0;
            DecodeLzw(stream, width);
            // Earlier frames are decoded too, each Create replacing the image before it, and then
            // the rest of their data is skipped to reach the next block.
            if (frame == GetFrameToLoad())
                break;
            SkipImageData(stream);
            ++frame;
        } else {
            break;
        }
    }
    return haveImage ? TRUE : FALSE;
}

int CGifFormat::NextCode(FILE* stream)
{
    // A code may straddle two sub-blocks, so the length byte is handled here, between data bytes.
    // At most 11 bits are waiting when a byte is added, so 32 bits suffice.
    while (m_nBitsInBuffer < m_nDecodeWidth) {
        if (m_nBlockBytesLeft == 0) {
            const int count = NextByte(stream);
            if (count <= 0) {
                m_bDataEnded = true;
                return -1;
            }
            m_nBlockBytesLeft = count;
        }
        const int value = NextByte(stream);
        if (value < 0) {
            m_bDataEnded = true;
            return -1;
        }
        --m_nBlockBytesLeft;
        m_nBitBuffer |= std::uint32_t(value) << m_nBitsInBuffer;
        m_nBitsInBuffer += 8;
    }
    const int code = static_cast<int>(m_nBitBuffer & ((std::uint32_t{1} << m_nDecodeWidth) - 1));
    m_nBitBuffer >>= m_nDecodeWidth;
    m_nBitsInBuffer -= m_nDecodeWidth;
    return code;
}

void CGifFormat::DecodeLzw(FILE* stream, int lineWidth)
{
    m_nRow = 0;
    m_nPass = 0;
    m_nStep = m_bInterlaced ? 8 : 1;
    m_nBitBuffer = 0;
    m_nBitsInBuffer = 0;
    m_nBlockBytesLeft = 0;
    m_bDataEnded = false;

    const int codeSize = NextByte(stream);
    if (codeSize < 0) {
        m_bDataEnded = true;
        return;
    }
    // The sub-blocks haven't been touched yet, so SkipImageData can still step over them from this
    // state.
    if (codeSize < 2 || codeSize > 8)
        return;
    const int clearCode = 1 << codeSize;
    const int endCode = clearCode + 1;
    const int firstFree = clearCode + 2;
    m_nDecodeWidth = codeSize + 1;
    int slot = firstFree;
    // topSlot is the first code that no longer fits the current width: 8 at 3 bits.
    int topSlot = 1 << m_nDecodeWidth;

    const std::int64_t totalPixels = std::int64_t(GetWidth()) * GetHeight();
    std::int64_t placed = 0;
    std::vector<BYTE> line(static_cast<std::size_t>(lineWidth));
    int linePos = 0;
    auto emit = [&](int pixel) {
        line[static_cast<std::size_t>(linePos++)] = static_cast<BYTE>(pixel);
        ++placed;
        if (linePos == lineWidth) {
            PutLine(line.data(), lineWidth);
            linePos = 0;
        }
    };

    int previous = 0;
    int firstPixel = 0;
    bool afterClear = true;
    while (placed < totalPixels) {
        int code = NextCode(stream);
        if (code < 0 || code == endCode)
            break;
        if (code == clearCode) {
            m_nDecodeWidth = codeSize + 1;
            slot = firstFree;
            topSlot = 1 << m_nDecodeWidth;
            afterClear = true;
            continue;
        }
        // The first code after a clear has no predecessor and adds no table entry. It must be a
        // plain pixel; anything from slot upwards is taken as 0.
        if (afterClear) {
            afterClear = false;
            if (code >= slot)
                code = 0;
            previous = firstPixel = code;
            emit(code);
            continue;
        }
        // A code beyond the next free slot cannot come from an encoder.
        if (code > slot)
            break;
        const int thisCode = code;
        int sp = 0;
        // The encoder may use a code right after creating it, one step before the decoder has the
        // entry. That string is the previous one plus its own first pixel. In the codes 4, 1, 6
        // the 6 meets slot 6 and becomes 1 1.
        if (code == slot) {
            m_stack[static_cast<std::size_t>(sp++)] = static_cast<BYTE>(firstPixel);
            code = previous;
        }
        bool overflow = false;
        // Walks from the last pixel to the first, so the string lands on the stack reversed. A
        // prefix is a lower code than its entry, so the walk ends at a plain pixel.
        while (code >= firstFree) {
            if (sp >= kCodeCount) {
                overflow = true;
                break;
            }
            m_stack[static_cast<std::size_t>(sp++)] = m_suffix[static_cast<std::size_t>(code)];
            code = m_prefix[static_cast<std::size_t>(code)];
        }
        if (overflow || sp >= kCodeCount)
            break;
        m_stack[static_cast<std::size_t>(sp++)] = static_cast<BYTE>(code);
        firstPixel = code;
        // The new entry is the previous string plus the first pixel of this one, so firstPixel has
        // to be set beforehand. At 4096 entries nothing more is added and codes stay at 12 bits
        // until a clear.
        if (slot < topSlot) {
            m_suffix[static_cast<std::size_t>(slot)] = static_cast<BYTE>(firstPixel);
            m_prefix[static_cast<std::size_t>(slot)] = static_cast<std::uint16_t>(previous);
            ++slot;
        }
        // After entry 7 slot is 8, so the next code is read with 4 bits, the same point at which
        // OutputCode widens.
        if (slot >= topSlot && m_nDecodeWidth < kMaxCodeBits) {
            topSlot <<= 1;
            ++m_nDecodeWidth;
        }
        previous = thisCode;
        while (sp > 0 && placed < totalPixels)
            emit(m_stack[static_cast<std::size_t>(--sp)]);
    }
    // Data that ends in mid-line still delivers the pixels it had.
    if (linePos > 0)
        PutLine(line.data(), linePos);
}

void CGifFormat::PutLine(const BYTE* line, int length)
{
    const int height = GetHeight();
    if (m_nRow < 0 || m_nRow >= height)
        return;
    // Decoded lines count from the top, image rows from the bottom.
    BYTE* row = GetRow(height - 1 - m_nRow);
    const int width = std::min(length, GetWidth());
    switch (GetBpp()) {
    case 8:
        std::memcpy(row, line, static_cast<std::size_t>(std::min(width, GetStride())));
        break;
    case 4:
        for (int x = 0; x < width; ++x) {
            // Even pixels take the high half of the byte, and the mask preserves the neighbour in
            // the other half.
            const int shift = (x & 1) ? 0 : 4;
            row[x >> 1] = static_cast<BYTE>((row[x >> 1] & ~(0x0F << shift)) | ((line[x] & 0x0F) << shift));
        }
        break;
    case 1:
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit: pixel 10 is bit 5 of byte 1.
            const int shift = 7 - (x & 7);
            row[x >> 3] = static_cast<BYTE>((row[x >> 3] & ~(1 << shift)) | ((line[x] & 1) << shift));
        }
        break;
    default:
        break;
    }

    if (!m_bInterlaced) {
        ++m_nRow;
        return;
    }
    // Interlaced passes: rows 0, 8, ...; 4, 12, ...; 2, 6, ...; 1, 3, ...
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    m_nRow += m_nStep;
    // A loop, because small images skip whole passes. With height 3, row 0 is followed by 8 and 4,
    // both too high, then by 2 and finally 1. After the last pass m_nRow stays at or above the
    // height and further lines are dropped.
    while (m_nRow >= height && m_nPass < 3) {
        ++m_nPass;
        m_nRow = kStart[m_nPass];
        m_nStep = kStep[m_nPass];
    }
}
