#pragma once
// Lets libtiff read and write the C stream the image class hands over. The
// stream stays open when libtiff closes its TIFF: the stream's owner closes
// it. libtiff's warnings and errors are shown as message boxes.

#include <cstdarg>
#include <cstdio>

struct tiff;

// TIFFClientOpen over the stream; the mode string goes to libtiff unchanged
// ("wb" writes a big-endian file). Null when libtiff refuses.
tiff* TiffStreamFdOpen(FILE* stream, const char* name, const char* mode);
// TiffStreamFdOpen with the name "TIFF IMAGE".
tiff* TiffOpenStream(FILE* stream, const char* mode);

// The caption and text of the box libtiff's complaint shows: "<module>
// Warning" or "<module> Error", with "TIFFLIB" when there is no module.
void TiffMessageBoxWarning(const char* module, const char* format, va_list args);
void TiffMessageBoxError(const char* module, const char* format, va_list args);
