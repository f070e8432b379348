#pragma once
// A file held in memory: archives are written into one before the bytes go to
// their container, and loaded from one after the container has been read.

#include <cstddef>
#include <vector>

#include "platform/core/File.h"

class CMemFile : public CFile {
public:
    // An empty file for writing.
    CMemFile() = default;
    // A file holding these bytes, positioned at the start.
    explicit CMemFile(std::vector<BYTE> bytes);
    CMemFile(const void* data, std::size_t size);
    ~CMemFile() override = default;

    // Memory files are not opened by name.
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    UINT Read(void* lpBuf, UINT nCount) override;
    // Writing past the end grows the file; a gap left by a seek beyond the
    // end reads as zero bytes.
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_bytes.size(); }
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override {}
    // Keeps the bytes; only Detach or the destructor lets them go.
    void Close() override {}
    void Abort() override {}

    // Replaces the contents and rewinds.
    void Attach(std::vector<BYTE> bytes);
    // Hands the contents over and leaves the file empty.
    std::vector<BYTE> Detach();
    const std::vector<BYTE>& GetBytes() const { return m_bytes; }
    const BYTE* GetData() const { return m_bytes.data(); }

private:
    // Resizes, turning exhausted memory into a file error.
    void Grow(ULONGLONG newLength);

    std::vector<BYTE> m_bytes;
    ULONGLONG m_position = 0;
};
