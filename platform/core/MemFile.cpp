/*
 * Keeps a byte vector and one position that reading, writing and seeking share. Read and Write
 * start at that position and advance it by the bytes they moved. Seek may leave it beyond the end
 * without changing the contents; the next non-empty Write then extends them. Write and SetLength
 * resize through Grow, so exhausted memory reaches the caller as a diskFull file exception.
 */
#include "platform/core/MemFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

CMemFile::CMemFile(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}

CMemFile::CMemFile(const void* data, std::size_t size)
    : m_bytes(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size)
{
}

BOOL CMemFile::Open(LPCTSTR, UINT, CFileException* pError)
{
    if (pError) {
        pError->m_cause = CFileException::genericException;
        pError->m_lOsError = EINVAL;
    }
    return FALSE;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // Testing the position first keeps the subtraction below from wrapping after a seek past the
    // end.
    if (m_position >= m_bytes.size() || nCount == 0)
        return 0;
    const ULONGLONG left = m_bytes.size() - m_position;
    // With 10 bytes held and the position at 8, a request for 5 copies 2.
    const UINT n = left < nCount ? static_cast<UINT>(left) : nCount;
    std::memcpy(lpBuf, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    const ULONGLONG endPos = m_position + nCount;
    if (endPos > m_bytes.max_size())
        AfxThrowFileException(CFileException::diskFull, ENOMEM);
    // Resizing only upwards keeps the tail when bytes in the middle are overwritten. With 4 bytes
    // held, position 6 and nCount 2, the length becomes 8.
    if (endPos > m_bytes.size())
        Grow(endPos);
    std::memcpy(m_bytes.data() + m_position, lpBuf, nCount);
    m_position = endPos;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base = 0;
    if (nFrom == current)
        base = static_cast<LONGLONG>(m_position);
    else if (nFrom == end)
        base = static_cast<LONGLONG>(m_bytes.size());
    else if (nFrom != begin)
        AfxThrowFileException(CFileException::badSeek, EINVAL);
    // The upper limit is tested by subtraction because base + lOff could itself overflow. A
    // refused seek leaves the position as it was.
    if ((lOff < 0 && base + lOff < 0) || (lOff > 0 && lOff > INT64_MAX - base))
        AfxThrowFileException(CFileException::badSeek, EINVAL);
    m_position = static_cast<ULONGLONG>(base + lOff);
    return m_position;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    if (dwNewLen > m_bytes.max_size())
        AfxThrowFileException(CFileException::diskFull, ENOMEM);
    // Shortens the contents as well, in which case the position is pulled back to the new end.
    Grow(dwNewLen);
    if (m_position > dwNewLen)
        m_position = dwNewLen;
}

void CMemFile::Grow(ULONGLONG newLength)
{
    try {
        m_bytes.resize(static_cast<std::size_t>(newLength));
    } catch (const std::bad_alloc&) {
        AfxThrowFileException(CFileException::diskFull, ENOMEM);
    } catch (const std::length_error&) {
        AfxThrowFileException(CFileException::diskFull, ENOMEM);
    }
}

void CMemFile::Attach(std::vector<BYTE> bytes)
{
    m_bytes = std::move(bytes);
    m_position = 0;
}

std::vector<BYTE> CMemFile::Detach()
{
    std::vector<BYTE> out = std::move(m_bytes);
    m_bytes.clear();
    m_position = 0;
    return out;
}
