#pragma once
// The project file container: an OLE compound file whose one stream
// "Contents" holds the archive. A file without the compound-file signature is
// taken as the archive itself, so plain archives open too. Files are always
// written as compound files.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/File.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CCompoundFile {
public:
    static constexpr const char* kContentsStream = "Contents";

    // True when the bytes begin with the compound-file signature.
    static bool HasSignature(const void* data, std::size_t size);

    // The archive bytes of the file at the GBK path: the "Contents" stream of
    // a compound file (its name compared without case), or the whole file.
    // Throws CFileException*: the open's own cause when the file cannot be
    // read, invalidFile for a damaged compound file or one without the stream.
    static std::vector<BYTE> ReadContents(LPCTSTR lpszPath);
    // The same bytes as a file to read (writing throws accessDenied): a
    // compound file's stream is taken out of the file's bytes as it is read,
    // so a large archive is not held twice. Throws as ReadContents does;
    // reading a stream that cannot be read on throws invalidFile.
    static std::unique_ptr<CFile> OpenContents(LPCTSTR lpszPath);

    // Writes a compound file holding exactly one stream "Contents" with these
    // bytes. The file is built beside the target and renamed over it only
    // when every byte has reached the disk, so a failed save leaves an earlier
    // file as it was and leaves no temporary file behind. An existing target
    // keeps its permission bits; a symbolic link is followed to the file it
    // names. Throws CFileException*.
    static void WriteContents(LPCTSTR lpszPath, const void* data, std::size_t size);
    // The same, with the stream's bytes written by writeStream into the file
    // it is handed as they are made (writing only; the file cannot seek), so
    // a large archive is never held whole beside the compound file. What
    // writeStream throws ends the save as a failed write does.
    static void WriteContents(LPCTSTR lpszPath, const std::function<void(CFile&)>& writeStream);
    static void WriteContents(LPCTSTR lpszPath, const std::vector<BYTE>& bytes)
    {
        WriteContents(lpszPath, bytes.data(), bytes.size());
    }
};
