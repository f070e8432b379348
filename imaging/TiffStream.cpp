/*
 * Lets libtiff work on an open C stream: the FILE pointer is passed as the client handle, and the
 * callbacks turn libtiff's reads, writes and seeks into stdio calls on it. The stream is borrowed,
 * so closing the TIFF leaves it open for the caller. Warnings and errors raised on such a TIFF,
 * including those during opening, are formatted and shown in message boxes.
 */
#include "imaging/TiffStream.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <tiffio.h>

#include "imaging/RasterImage.h"
#include "platform/core/MessageBox.h"

namespace {

FILE* StreamOf(thandle_t handle)
{
    return static_cast<FILE*>(handle);
}

tmsize_t TiffStreamRead(thandle_t handle, void* buffer, tmsize_t size)
{
    // tmsize_t is signed; a negative size would become a huge count in the cast.
    if (size <= 0)
        return 0;
    return static_cast<tmsize_t>(std::fread(buffer, 1, static_cast<std::size_t>(size), StreamOf(handle)));
}

tmsize_t TiffStreamWrite(thandle_t handle, void* buffer, tmsize_t size)
{
    if (size <= 0)
        return 0;
    return static_cast<tmsize_t>(std::fwrite(buffer, 1, static_cast<std::size_t>(size), StreamOf(handle)));
}

toff_t TiffStreamSeek(thandle_t handle, toff_t offset, int whence)
{
    FILE* stream = StreamOf(handle);
    // An absolute offset this large would turn negative as off_t. With the other origins the
    // wrapped value is a legitimate move backwards, so it passes.
    if (offset > static_cast<toff_t>(INT64_MAX) && whence == SEEK_SET)
        return static_cast<toff_t>(-1);
    if (fseeko(stream, static_cast<off_t>(offset), whence) != 0)
        return static_cast<toff_t>(-1);
    // fseeko reports only success, while libtiff expects the new position.
    const off_t position = ftello(stream);
    return position < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(position);
}

int TiffStreamClose(thandle_t)
{
    return 0;
}

toff_t TiffStreamSize(thandle_t handle)
{
    struct stat st {};
    if (fstat(fileno(StreamOf(handle)), &st) != 0)
        return 0;
    return static_cast<toff_t>(st.st_size);
}

int TiffStreamMap(thandle_t, void**, toff_t*)
{
    // 0 tells libtiff that the data cannot be mapped, so it uses the read callback instead.
    return 0;
}

void TiffStreamUnmap(thandle_t, void*, toff_t) {}

std::string FormatMessage(const char* format, va_list args)
{
    // A va_list can be walked only once, so the length is measured on a copy and args is kept for
    // the real formatting.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return format;
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

void ShowTiffMessage(const char* module, const char* kind, const char* format, va_list args, UINT icon)
{
    const std::string caption = std::string(module && *module ? module : "TIFFLIB") + " " + kind;
    const std::string text = FormatMessage(format ? format : "", args);
    ShowMessageBox(text.c_str(), caption.c_str(), MB_OK | icon);
}

int WarningHandler(TIFF*, void*, const char* module, const char* format, va_list args)
{
    TiffMessageBoxWarning(module, format, args);
    // Nonzero marks the message as handled, which keeps libtiff from also calling its global
    // handler.
    return 1;
}

int ErrorHandler(TIFF*, void*, const char* module, const char* format, va_list args)
{
    TiffMessageBoxError(module, format, args);
    return 1;
}

} // namespace

void TiffMessageBoxWarning(const char* module, const char* format, va_list args)
{
    ShowTiffMessage(module, "Warning", format, args, MB_ICONINFORMATION);
}

void TiffMessageBoxError(const char* module, const char* format, va_list args)
{
    ShowTiffMessage(module, "Error", format, args, MB_ICONEXCLAMATION);
}

TIFF* TiffStreamFdOpen(FILE* stream, const char* name, const char* mode)
{
    if (!stream)
        return nullptr;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, ErrorHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, WarningHandler, nullptr);
    // A file may declare any strip or colour-map size; no single buffer may
    // exceed what an image block may take.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(CRasterImage::kMaxBlockBytes));
    TIFF* tif = TIFFClientOpenExt(name, mode, static_cast<thandle_t>(stream), TiffStreamRead, TiffStreamWrite,
                                  TiffStreamSeek, TiffStreamClose, TiffStreamSize, TiffStreamMap, TiffStreamUnmap,
                                  options);
    // libtiff has taken over the settings by now, so the options are freed whether or not the open
    // succeeded.
    TIFFOpenOptionsFree(options);
    // libtiff knows only the callbacks, so the descriptor is recorded separately for TIFFFileno.
    if (tif)
        TIFFSetFileno(tif, fileno(stream));
    return tif;
}

TIFF* TiffOpenStream(FILE* stream, const char* mode)
{
    return TiffStreamFdOpen(stream, "TIFF IMAGE", mode);
}
