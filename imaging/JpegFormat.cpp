#include "imaging/JpegFormat.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "imaging/StreamIo.h"

// libjpeg reports errors by calling the error exit, which must not return.
// It jumps back with longjmp, so every function between setjmp and the
// library holds only trivially destructible locals; the buffers that need
// freeing belong to the callers of those functions.

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// The library's warnings (such as a premature end of data) are not shown.
void IgnoreMessage(j_common_ptr) {}

void InstallErrorManager(JpegError& error)
{
    jpeg_std_error(&error.manager);
    error.manager.error_exit = ErrorExit;
    error.manager.output_message = IgnoreMessage;
}

bool Compress(const CRasterImage& image, FILE* stream, BYTE* row)
{
    jpeg_compress_struct info;
    JpegError error;
    InstallErrorManager(error);
    info.err = &error.manager;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, stream);
    const bool grey = image.GetPalette() != nullptr;
    info.image_width = static_cast<JDIMENSION>(image.GetWidth());
    info.image_height = static_cast<JDIMENSION>(image.GetHeight());
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, image.GetJpegQuality(), TRUE);
    jpeg_start_compress(&info, TRUE);
    const auto stride = static_cast<std::size_t>(image.GetStride());
    for (int y = image.GetHeight() - 1; y >= 0; --y) {
        std::memcpy(row, image.GetRow(y), stride);
        if (!grey)
            image.SwapRedBlue(row, static_cast<long>(stride));
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

enum class DecodeResult { ok, libraryError, noMemory, tooLittleData };

// Huffman-coded data spends at least one bit on every block of every
// component (its DC difference in the first scan that holds it), so a file
// cannot hold more blocks than eight times its bytes. A header that claims
// more belongs to a truncated or forged file: decoding it would make up the
// missing rows at a cost out of all proportion to the data.
bool DataCanHoldBlocks(const jpeg_decompress_struct& info, std::int64_t dataBytes)
{
    if (dataBytes < 0)
        return true; // a stream that cannot be measured
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += std::uint64_t(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
    return blocks <= std::uint64_t(dataBytes) * 8;
}

DecodeResult Decompress(CRasterImage& image, FILE* stream)
{
    jpeg_decompress_struct info;
    JpegError error;
    InstallErrorManager(error);
    info.err = &error.manager;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return DecodeResult::libraryError;
    }
    jpeg_create_decompress(&info);
    const std::int64_t start = ftello(stream);
    const std::int64_t size = imaging::StreamSize(stream);
    const std::int64_t dataBytes = start >= 0 && size >= 0 ? size - start : -1;
    jpeg_stdio_src(&info, stream);
    // A header may declare any size; neither the image nor the library's
    // own buffers (whole-image coefficients for progressive files) may grow
    // past what an image block may take.
    info.mem->max_memory_to_use = static_cast<long>(CRasterImage::kMaxBlockBytes);
    jpeg_read_header(&info, TRUE);
    // The original's library decoded only Huffman-coded files; arithmetic
    // coding can describe a huge image in a few bytes.
    if (info.arith_code || !DataCanHoldBlocks(info, dataBytes)) {
        jpeg_destroy_decompress(&info);
        return DecodeResult::tooLittleData;
    }
    jpeg_calc_output_dimensions(&info);
    if (std::uint64_t(info.output_width) * info.output_height * 3 > CRasterImage::kMaxBlockBytes) {
        jpeg_destroy_decompress(&info);
        return DecodeResult::noMemory;
    }
    jpeg_start_decompress(&info);

    const int components = info.output_components;
    if (!image.Create(static_cast<int>(info.output_width), static_cast<int>(info.output_height), 8 * components)) {
        jpeg_destroy_decompress(&info);
        return DecodeResult::noMemory;
    }
    if (components == 1)
        image.SetGreyRamp();

    const JDIMENSION rowBytes = info.output_width * static_cast<JDIMENSION>(components);
    JSAMPARRAY buffer = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, rowBytes, 1);
    const int width = image.GetWidth();
    const auto stride = static_cast<std::size_t>(image.GetStride());
    while (info.output_scanline < info.output_height) {
        const int fromTop = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, buffer, 1);
        BYTE* out = image.GetRow(image.GetHeight() - 1 - fromTop);
        const BYTE* in = buffer[0];
        if (components == 4) {
            // CMYK as Adobe stores it: each ink already inverted.
            for (int x = 0; x < width; ++x) {
                const unsigned k = in[4 * x + 3];
                out[3 * x] = static_cast<BYTE>(in[4 * x + 2] * k / 255);
                out[3 * x + 1] = static_cast<BYTE>(in[4 * x + 1] * k / 255);
                out[3 * x + 2] = static_cast<BYTE>(in[4 * x] * k / 255);
            }
        } else {
            std::memcpy(out, in, std::min<std::size_t>(rowBytes, stride));
            if (components == 3)
                image.SwapRedBlue(out, static_cast<long>(stride));
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return DecodeResult::ok;
}

} // namespace

BOOL CJpegFormat::Write(FILE* stream)
{
    if (!stream || !IsValid())
        return FALSE;
    // Grey rows go out byte for byte, so only 8-bit grey ramps qualify.
    const bool rgb = GetPalette() == nullptr && GetBpp() == 24;
    const bool grey = GetBpp() == 8 && IsGrayScale();
    if (!rgb && !grey) {
        SetLastError("JPEG can save only RGB or GreyScale images");
        return FALSE;
    }
    std::vector<BYTE> row(static_cast<std::size_t>(GetStride()) + 8);
    return Compress(*this, stream, row.data()) ? TRUE : FALSE;
}

BOOL CJpegFormat::Read(FILE* stream)
{
    m_nTransparentIndex = -1;
    switch (Decompress(*this, stream)) {
    case DecodeResult::ok:
        return TRUE;
    case DecodeResult::noMemory:
        SetLastError("Can't allocate memory");
        return FALSE;
    case DecodeResult::tooLittleData:
        SetLastError("JPEG data too short for its image size");
        return FALSE;
    default:
        return FALSE;
    }
}
