/*
 * Writes an image of up to 8 bits as an icon file with one entry, and reads one chosen entry back.
 * Both directions rely on the same layout: directory, entries, then info header, palette, colour
 * rows and AND mask. Write computes the sizes first because the entry in front has to state them,
 * while Read follows the entry's offset and takes palette and pixels straight into the image that
 * Create set up.
 */
#include "imaging/IconFormat.h"

#include <vector>

#include "imaging/StreamIo.h"

using imaging::GetLe16;
using imaging::GetLe32;
using imaging::PutLe16;
using imaging::PutLe32;
using imaging::ReadExact;
using imaging::WriteAll;

namespace {

constexpr DWORD kDirectoryBytes = 6;
constexpr DWORD kEntryBytes = 16;
constexpr DWORD kInfoHeaderBytes = 40;

} // namespace

BOOL CIconFormat::Write(FILE* stream)
{
    if (!stream || !IsValid())
        return FALSE;
    const int width = GetWidth();
    const int height = GetHeight();
    if (GetBpp() > 8 || width > 255 || height > 255) {
        SetLastError("Can't save this image as icon");
        return FALSE;
    }
    if (!GetPalette())
        return FALSE;

    // Each row of the AND mask is padded to 4 bytes like the XOR rows.
    const DWORD maskStride = ((static_cast<DWORD>(width) + 31) / 32) * 4;
    const DWORD maskBytes = maskStride * static_cast<DWORD>(height);
    const DWORD xorBytes = static_cast<DWORD>(GetStride()) * static_cast<DWORD>(height);
    // 32 x 32 pixels at 4 bits with a 64-byte palette give 40 + 64 + 512 + 128 = 744 bytes.
    const DWORD resourceBytes = kInfoHeaderBytes + GetPaletteSize() + xorBytes + maskBytes;

    BYTE head[kDirectoryBytes + kEntryBytes + kInfoHeaderBytes] = {};
    PutLe16(head + 2, 1);
    PutLe16(head + 4, 1);
    BYTE* entry = head + kDirectoryBytes;
    entry[0] = static_cast<BYTE>(width);
    entry[1] = static_cast<BYTE>(height);
    // 256 colours become 0 in this byte, which Read turns back into 8 bits.
    entry[2] = static_cast<BYTE>(GetNumColours() & 0xFF);
    PutLe16(entry + 6, static_cast<unsigned>(GetBpp()));
    PutLe32(entry + 8, resourceBytes);
    PutLe32(entry + 12, kDirectoryBytes + kEntryBytes);
    BYTE* info = entry + kEntryBytes;
    PutLe32(info, kInfoHeaderBytes);
    PutLe32(info + 4, static_cast<DWORD>(width));
    // The height in an icon's info header covers colour rows and mask together, hence twice the
    // image height.
    PutLe32(info + 8, static_cast<DWORD>(height) * 2);
    PutLe16(info + 12, 1);
    PutLe16(info + 14, static_cast<unsigned>(GetBpp()));
    PutLe32(info + 20, xorBytes);

    // Mask bits of 0 make all pixels opaque.
    const std::vector<BYTE> mask(maskBytes, 0);
    return WriteAll(stream, head, sizeof head) && WriteAll(stream, GetPalette(), GetPaletteSize()) &&
           WriteAll(stream, GetBits(), xorBytes) && WriteAll(stream, mask.data(), mask.size());
}

BOOL CIconFormat::Read(FILE* stream)
{
    BYTE directory[kDirectoryBytes];
    if (!ReadExact(stream, directory, sizeof directory))
        return FALSE;
    if (GetLe16(directory) != 0 || GetLe16(directory + 2) != 1)
        return FALSE;
    const int count = GetLe16(directory + 4);
    // Set before the range check, so the count is known even when the wanted frame doesn't exist.
    SetFrameCount(count);
    const int wanted = GetFrameToLoad();
    if (wanted < 0 || wanted >= count)
        return FALSE;
    BYTE chosen[kEntryBytes] = {};
    for (int i = 0; i < count; ++i) {
        BYTE entry[kEntryBytes];
        if (!ReadExact(stream, entry, sizeof entry))
            return FALSE;
        // The loop reads on after the match, so a directory cut short fails even if the wanted
        // entry was complete.
        if (i == wanted)
            std::copy(entry, entry + kEntryBytes, chosen);
    }

    // A width or height byte of 0 stands for 256.
    const int width = chosen[0] ? chosen[0] : 256;
    const int height = chosen[1] ? chosen[1] : 256;
    // The depth comes from the entry's colour count: 2 gives 1 bit, 16 gives 4, anything else 8.
    const int bits = chosen[2] == 2 ? 1 : chosen[2] == 16 ? 4 : 8;
    const DWORD offset = GetLe32(chosen + 12);
    if (!Create(width, height, bits)) {
        SetLastError("Can't allocate memory");
        return FALSE;
    }
    m_nTransparentIndex = -1;
    // The offset counts from the start of the stream. The info header is stepped over unread, so
    // the next bytes are the palette.
    if (fseeko(stream, static_cast<off_t>(offset) + kInfoHeaderBytes, SEEK_SET) != 0)
        return FALSE;
    // Reading stops after the colour rows; the AND mask behind them is ignored.
    return ReadExact(stream, GetPalette(), GetPaletteSize()) && ReadExact(stream, GetBits(), m_header.biSizeImage);
}
