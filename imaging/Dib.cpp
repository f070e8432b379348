/*
 * Builds a bitmap in memory in two stages and writes it out as a .bmp file. The constructor lays
 * down the header block and fixes the image size, CreateDibSection then allocates the pixels, and
 * WriteBmp needs both before it writes anything. WriteBmpFile wraps WriteBmp with a temporary file
 * and a rename. A failed step in the constructor leaves the header block null, which the other
 * methods test for.
 */
#include "imaging/Dib.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include <unistd.h>

#include "imaging/RasterImage.h"
#include "imaging/StreamIo.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/core/TextCodec.h"

CDib::CDib(int width, int height, int bitCount)
{
    if (width <= 0 || height <= 0 || bitCount <= 0 || bitCount > 32)
        return;
    // No header exists yet, so CountColours decides from the bit count alone.
    const DWORD colours = CountColours(bitCount, 0);
    // 64-bit arithmetic keeps large sizes from wrapping before the limit test below. A row of 5
    // pixels at 24 bits has 120 bits: (120 + 31) / 32 = 4 words, so 16 bytes.
    const std::uint64_t stride = ((std::uint64_t(bitCount) * std::uint64_t(width) + 31) / 32) * 4;
    const std::uint64_t imageSize = stride * std::uint64_t(height);
    if (imageSize + sizeof(BITMAPINFOHEADER) + 4 * std::uint64_t(colours) > CRasterImage::kMaxBlockBytes)
        return;

    // Header and colour table share one allocation because GetColourTable finds the table right
    // behind the header and WriteBmp writes both in one call. 8 bits take 40 + 4 * 256 = 1064
    // bytes.
    const std::size_t blockSize = sizeof(BITMAPINFOHEADER) + 4 * std::size_t{colours};
    m_pHeaderBlock.reset(new (std::nothrow) BYTE[blockSize]());
    if (!m_pHeaderBlock)
        return;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = BI_RGB;
    header.biClrUsed = colours;
    header.biClrImportant = colours;
    std::memcpy(m_pHeaderBlock.get(), &header, sizeof header);
    m_dwColourCount = colours;
    m_dwImageSize = static_cast<DWORD>(imageSize);
}

void CDib::Free()
{
    m_pHeaderBlock.reset();
    m_pBits.reset();
    m_dwImageSize = 0;
    m_dwColourCount = 0;
}

DWORD CDib::CountColours(int bitCount, DWORD current) const
{
    if (const BITMAPINFOHEADER* header = GetHeader(); header && header->biClrUsed != 0)
        return header->biClrUsed;
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    case 16:
    case 24:
    case 32:
        return 0;
    default:
        return current;
    }
}

const BITMAPINFOHEADER* CDib::GetHeader() const
{
    return reinterpret_cast<const BITMAPINFOHEADER*>(m_pHeaderBlock.get());
}

RGBQUAD* CDib::GetColourTable() const
{
    if (!m_pHeaderBlock)
        return nullptr;
    return reinterpret_cast<RGBQUAD*>(m_pHeaderBlock.get() + sizeof(BITMAPINFOHEADER));
}

CSize CDib::GetSize() const
{
    const BITMAPINFOHEADER* header = GetHeader();
    if (!header)
        return CSize(0, 0);
    return CSize(header->biWidth, header->biHeight);
}

int CDib::GetStride() const
{
    const BITMAPINFOHEADER* header = GetHeader();
    if (!header)
        return 0;
    return static_cast<int>(((std::int64_t(header->biBitCount) * header->biWidth + 31) / 32) * 4);
}

BYTE* CDib::CreateDibSection()
{
    if (!m_pHeaderBlock || m_pBits)
        return nullptr;
    // When the allocation fails m_pBits stays null, so a later call can try again.
    m_pBits.reset(new (std::nothrow) BYTE[m_dwImageSize]());
    return m_pBits.get();
}

BOOL CDib::WriteBmp(CFile* file)
{
    if (!file || !m_pHeaderBlock || !m_pBits)
        return FALSE;
    const DWORD blockSize = sizeof(BITMAPINFOHEADER) + 4 * m_dwColourCount;
    BYTE fileHeader[kBitmapFileHeaderSize] = {};
    imaging::PutLe16(fileHeader, kBitmapFileType);
    // The size field stays 0: readers take the sizes from the info header.
    imaging::PutLe32(fileHeader + 10, kBitmapFileHeaderSize + blockSize);
    try {
        file->Write(fileHeader, sizeof fileHeader);
        file->Write(m_pHeaderBlock.get(), blockSize);
        file->Write(m_pBits.get(), m_dwImageSize);
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("write error", MB_OK);
        return FALSE;
    }
    return TRUE;
}

BOOL CDib::WriteBmpFile(LPCTSTR path)
{
    if (!m_pHeaderBlock || !m_pBits || !path)
        return FALSE;
    // The POSIX calls below take the UTF-8 path, CFile the GBK one.
    const std::string target = Utf8FromGbk(CString(path));
    std::string temp;
    const int fd = imaging::CreateTempBeside(target, temp);
    if (fd < 0) {
        AfxMessageBox("write error", MB_OK);
        return FALSE;
    }
    ::close(fd);
    const CString tempGbk = GbkFromUtf8(temp);
    BOOL ok = FALSE;
    {
        CFile file;
        if (file.Open(tempGbk, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
            ok = WriteBmp(&file);
            if (ok) {
                try {
                    // Closing first brings out a late write error while the old file is still in
                    // place; only then does the rename replace it.
                    file.Close();
                    CFile::Rename(tempGbk, path);
                } catch (CException* e) {
                    e->Delete();
                    AfxMessageBox("write error", MB_OK);
                    ok = FALSE;
                }
            }
        } else {
            AfxMessageBox("write error", MB_OK);
        }
    }
    // The inner block has ended, so the CFile is destroyed before its file is removed.
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}
