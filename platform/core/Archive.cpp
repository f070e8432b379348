/*
 * Moves numbers, texts, dates, classes and object graphs between memory and a CFile through one
 * byte buffer. Values that fit the buffer take the inline path in the header; the rest end in
 * WriteSlow or ReadSlow, which check the archive's state and direction and empty or refill the
 * buffer. Classes and objects draw numbers from one counter, and storing and loading must draw
 * them at the same points, or later references resolve to the wrong entry. Finish a store with
 * Close, which writes out the rest of the buffer and lets errors reach the caller.
 */
#include "platform/core/Archive.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <string_view>
#include <vector>

#include "platform/core/File.h"
#include "platform/core/TextCodec.h"

static_assert(std::endian::native == std::endian::little,
              "the archive copies numbers as they lie in memory; the file format is little-endian");

namespace {

constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
// The longest class name a file may name (the class library's limit).
constexpr WORD kMaxClassNameLength = 63;
// CString takes its length as an int, so a longer text could not be held even if the file had the
// bytes.
constexpr std::uint64_t kMaxTextLength = INT_MAX;

} // namespace

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

CObject* AfxReadObject(CArchive& ar, const CRuntimeClass* pClass)
{
    return ar.ReadObject(pClass);
}

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* /*lpBuf*/)
    : m_pFile(pFile), m_bLoading((nMode & load) != 0), m_bNoFlushOnDelete((nMode & bNoFlushOnDelete) != 0)
{
    // A zero or negative nBufSize also ends up as 4096.
    m_buffer.resize(static_cast<std::size_t>(std::max(nBufSize, 4096)));
    if (m_bLoading) {
        // An empty window sends the first read to ReadSlow, which fills the buffer.
        m_pCur = m_pEnd = m_buffer.data();
        MeasureFile();
        m_loadMap.push_back({nullptr, 0, nullptr}); // number 0 is the null reference
    } else {
        m_pCur = m_buffer.data();
        m_pEnd = m_buffer.data() + m_buffer.size();
    }
}

// Flush can throw, and an exception leaving a destructor would end the program, so everything is
// swallowed here. A loading archive is flushed too, which moves the file back over the bytes read
// ahead.
CArchive::~CArchive()
{
    if (!m_pFile || m_bNoFlushOnDelete)
        return;
    try {
        Flush();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

void CArchive::CheckUsable() const
{
    if (!m_pFile)
        AfxThrowArchiveException(CArchiveException::genericException);
}

void CArchive::Flush()
{
    CheckUsable();
    if (m_bLoading) {
        // Give back what was read ahead, so the file stands where the archive does.
        const auto nUnread = static_cast<std::uint64_t>(m_pEnd - m_pCur);
        // With 4096 bytes buffered and 100 of them consumed, the file moves back by 3996.
        if (nUnread != 0)
            m_pFile->Seek(-static_cast<LONGLONG>(nUnread), CFile::current);
        m_pCur = m_pEnd = m_buffer.data();
        // Whoever uses the file now may move it: measure again afterwards.
        m_bMeasureFile = true;
    } else {
        WriteBuffer();
    }
}

void CArchive::Close()
{
    // When Flush throws, Abort is not reached and the archive stays attached to its file.
    Flush();
    Abort();
}

// Bytes still in the buffer are dropped. The null file also tells the destructor that there is
// nothing left to flush.
void CArchive::Abort()
{
    m_pFile = nullptr;
    // Every later access takes the slow path, which refuses a detached archive.
    m_pCur = m_pEnd = m_buffer.data();
}

void CArchive::WriteBuffer()
{
    const auto nUsed = static_cast<UINT>(m_pCur - m_buffer.data());
    // Reset before the write, so that when Write throws, the destructor's Flush does not send the
    // same bytes again.
    m_pCur = m_buffer.data();
    if (nUsed != 0)
        m_pFile->Write(m_buffer.data(), nUsed);
}

void CArchive::MeasureFile()
{
    const ULONGLONG nLength = m_pFile->GetLength();
    const ULONGLONG nPosition = m_pFile->GetPosition();
    // A position at or past the end counts as nothing left; the plain unsigned subtraction would
    // wrap to a huge number.
    m_nFileLeft = nLength > nPosition ? nLength - nPosition : 0;
    m_bMeasureFile = false;
}

void CArchive::FillBuffer()
{
    if (m_bMeasureFile)
        MeasureFile();
    // Only called with the buffer used up.
    const auto nWant = static_cast<UINT>(std::min<std::uint64_t>(m_buffer.size(), m_nFileLeft));
    // The request never exceeds what was measured: with 10,000 bytes left and a buffer of 4096 the
    // reads are 4096, 4096 and 1808. With nothing left the file is not touched and the call ends
    // in endOfFile.
    const UINT nGot = nWant == 0 ? 0 : m_pFile->Read(m_buffer.data(), nWant);
    // A file that ends before its announced length ends here.
    m_nFileLeft = nGot < nWant ? 0 : m_nFileLeft - nGot;
    m_pCur = m_buffer.data();
    m_pEnd = m_buffer.data() + nGot;
    if (nGot == 0)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

// Takes whatever Put could not place. A value may straddle two fills: with 2 bytes of space, a
// 4-byte number leaves its first half in the old buffer and its second half at the start of the
// next.
void CArchive::WriteSlow(const void* lpBuf, std::size_t nCount)
{
    CheckUsable();
    if (m_bLoading)
        AfxThrowArchiveException(CArchiveException::readOnly);
    auto p = static_cast<const BYTE*>(lpBuf);
    while (nCount != 0) {
        auto nSpace = static_cast<std::size_t>(m_pEnd - m_pCur);
        if (nSpace == 0) {
            WriteBuffer();
            nSpace = m_buffer.size();
            // The buffer was written out just above, so a direct write keeps the bytes in order.
            // CFile::Write takes a UINT count, hence the cap, which is a multiple of 4096.
            if (nCount >= nSpace) {
                // Large blocks go straight to the file.
                const auto nDirect = static_cast<UINT>(std::min<std::size_t>(nCount, UINT_MAX & ~0xFFFu));
                m_pFile->Write(p, nDirect);
                p += nDirect;
                nCount -= nDirect;
                continue;
            }
        }
        const std::size_t nCopy = std::min(nSpace, nCount);
        std::memcpy(m_pCur, p, nCopy);
        m_pCur += nCopy;
        p += nCopy;
        nCount -= nCopy;
    }
}

void CArchive::ReadSlow(void* lpBuf, std::size_t nCount)
{
    CheckUsable();
    if (!m_bLoading)
        AfxThrowArchiveException(CArchiveException::writeOnly);
    // Checked for the whole request before the first byte is copied, so a request the file cannot
    // meet consumes nothing. This also measures the file again after a Flush.
    EnsureAvailable(nCount);
    auto p = static_cast<BYTE*>(lpBuf);
    while (nCount != 0) {
        auto nAvail = static_cast<std::size_t>(m_pEnd - m_pCur);
        if (nAvail == 0) {
            FillBuffer();
            nAvail = static_cast<std::size_t>(m_pEnd - m_pCur);
        }
        const std::size_t nCopy = std::min(nAvail, nCount);
        std::memcpy(p, m_pCur, nCopy);
        m_pCur += nCopy;
        p += nCopy;
        nCount -= nCopy;
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    // A zero count returns without any check, even on a detached archive or one that stores.
    if (nMax != 0)
        ReadSlow(lpBuf, nMax);
    return nMax;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (nMax != 0)
        WriteSlow(lpBuf, nMax);
}

std::uint64_t CArchive::GetBytesLeft()
{
    CheckUsable();
    if (!m_bLoading)
        AfxThrowArchiveException(CArchiveException::writeOnly);
    if (m_bMeasureFile)
        MeasureFile();
    // The unread part of the buffer plus the part of the file not yet buffered.
    return static_cast<std::uint64_t>(m_pEnd - m_pCur) + m_nFileLeft;
}

void CArchive::EnsureAvailable(std::uint64_t nBytes)
{
    if (GetBytesLeft() < nBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

DWORD_PTR CArchive::ReadCount(UINT nMinElementBytes)
{
    WORD wCount = 0;
    *this >> wCount;
    DWORD nCount = wCount;
    if (wCount == 0xFFFF)
        *this >> nCount;
    // Multiplied in 64 bits: 0x40000000 elements of 4 bytes would wrap to 0 in 32 bits and pass. A
    // minimum of 0 is taken as 1, so a count can never exceed the bytes left.
    EnsureAvailable(static_cast<std::uint64_t>(nCount) * std::max(nMinElementBytes, 1u));
    return nCount;
}

// 65534 is written as one u16. 65535 would read back as the escape mark, so it takes the long
// form: 0xFFFF, then the u32.
void CArchive::WriteCount(DWORD_PTR dwCount)
{
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
        return;
    }
    if (dwCount > 0xFFFFFFFFu)
        AfxThrowArchiveException(CArchiveException::genericException);
    *this << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(dwCount);
}

// The length counts bytes, not characters. A text of 254 bytes has a one-byte prefix; one of 300
// bytes gets 0xFF, then 300 as a u16. UTF-16 is never written, only read.
void CArchive::WriteText(const CString& str)
{
    const auto nLength = static_cast<DWORD>(str.GetLength());
    if (nLength < 0xFF) {
        *this << static_cast<BYTE>(nLength);
    } else if (nLength < 0xFFFE) {
        // A u16 of 0xFFFE would announce UTF-16, so 0xFFFE itself takes the long form.
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(nLength);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << nLength;
    }
    Write(str.GetString(), nLength);
}

// Reads the second prefix, the one that follows the UTF-16 marker. Its result counts 16-bit units,
// not bytes.
std::uint64_t CArchive::ReadTextLength()
{
    BYTE bLength = 0;
    *this >> bLength;
    if (bLength < 0xFF)
        return bLength;
    WORD wLength = 0;
    *this >> wLength;
    if (wLength == 0xFFFE)
        AfxThrowArchiveException(CArchiveException::genericException); // a second UTF-16 marker
    if (wLength < 0xFFFF)
        return wLength;
    DWORD dwLength = 0;
    *this >> dwLength;
    return dwLength;
}

void CArchive::ReadText(CString& str)
{
    BYTE bLength = 0;
    *this >> bLength;
    std::uint64_t nLength = bLength;
    bool bUtf16 = false;
    if (bLength == 0xFF) {
        WORD wLength = 0;
        *this >> wLength;
        if (wLength == 0xFFFE) {
            bUtf16 = true;
            nLength = ReadTextLength();
        } else if (wLength == 0xFFFF) {
            DWORD dwLength = 0;
            *this >> dwLength;
            nLength = dwLength;
        } else {
            nLength = wLength;
        }
    }

    if (!bUtf16) {
        // Must come before the buffer is sized, so that a bogus length in the file cannot cause a
        // huge allocation.
        EnsureAvailable(nLength);
        if (nLength > kMaxTextLength)
            AfxThrowArchiveException(CArchiveException::genericException);
        CString text;
        Read(text.GetBufferSetLength(static_cast<int>(nLength)), static_cast<UINT>(nLength));
        // Assigned only after the read succeeded; when it throws, str keeps its old value.
        str = std::move(text);
        return;
    }

    EnsureAvailable(nLength * 2);
    std::vector<char16_t> units(static_cast<std::size_t>(nLength));
    Read(units.data(), static_cast<UINT>(nLength * 2));
    str = GbkFromUtf16(units.data(), units.size());
}

// While loading, each call is paired with one push to m_loadMap. Together with the entry for 0
// this keeps a number equal to its index there.
DWORD CArchive::NextNumber()
{
    // The top bit tells classes from objects, so numbers must stay below it.
    if (m_nMapCount >= 0x7FFFFFFFu)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return m_nMapCount++;
}

void CArchive::WriteTag(DWORD nNumber, bool bClass)
{
    // Object 5 is written as 0x0005 and class 5 as 0x8005. The highest short class number, 0x7FFE,
    // gives 0xFFFE, so a class tag never collides with the new-class tag 0xFFFF. Number 0x7FFF is
    // the first to need the long form.
    if (nNumber < kBigObjectTag) {
        *this << static_cast<WORD>(bClass ? (kClassTag | nNumber) : nNumber);
    } else {
        *this << kBigObjectTag << (bClass ? (kBigClassTag | nNumber) : nNumber);
    }
}

// Classes are recognised by the address of their CRuntimeClass. The first use writes schema and
// name and takes a number; later uses write only the tag. All checks come before the first byte,
// so a refused class leaves nothing in the file.
void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckUsable();
    if (m_bLoading)
        AfxThrowArchiveException(CArchiveException::readOnly);
    if (pClassRef->m_wSchema == AFX_NOT_SERIALIZABLE)
        AfxThrowArchiveException(CArchiveException::badClass);
    if (const DWORD nNumber = m_storeMap.Find(pClassRef); nNumber != 0) {
        WriteTag(nNumber, true);
        return;
    }
    const UINT nSchema = pClassRef->GetSchemaNumber();
    const auto nNameLength = std::strlen(pClassRef->m_lpszClassName);
    if (nSchema >= 0xFFFF || nNameLength == 0 || nNameLength > kMaxClassNameLength)
        AfxThrowArchiveException(CArchiveException::badClass);
    *this << kNewClassTag << static_cast<WORD>(nSchema) << static_cast<WORD>(nNameLength);
    Write(pClassRef->m_lpszClassName, static_cast<UINT>(nNameLength));
    m_storeMap.Add(pClassRef, NextNumber());
}

// The first object of the first class makes that class 1 and itself 2. A second object of the
// class writes 0x8001 and becomes 3; another reference to the first writes just 0x0002. Lookup
// goes by address, so a stored object must stay alive until the archive is finished, or a new one
// at its address would pass for it.
void CArchive::WriteObject(const CObject* pOb)
{
    CheckUsable();
    if (m_bLoading)
        AfxThrowArchiveException(CArchiveException::readOnly);
    if (!pOb) {
        *this << kNullTag;
        return;
    }
    if (const DWORD nNumber = m_storeMap.Find(pOb); nNumber != 0) {
        WriteTag(nNumber, false);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    // Numbered before its record is written, so a reference back to it from inside that record
    // becomes a tag instead of an endless recursion.
    m_storeMap.Add(pOb, NextNumber());
    // Serialize is not const, but storing does not change the object.
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    CheckUsable();
    if (!m_bLoading)
        AfxThrowArchiveException(CArchiveException::writeOnly);

    WORD wTag = 0;
    *this >> wTag;
    DWORD obTag = 0;
    // Short tags are widened to the long layout, with the class bit on top: 0x8005 becomes
    // 0x80000005. The code below then handles one form only.
    if (wTag == kBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & kClassTag) << 16) | (wTag & ~kClassTag);

    CRuntimeClass* pClass = nullptr;
    UINT nSchema = 0;
    // Must be tested first: 0xFFFF widens to 0x80007FFF, which would otherwise pass for class
    // number 0x7FFF.
    if (wTag == kNewClassTag) {
        WORD wSchema = 0;
        WORD wNameLength = 0;
        *this >> wSchema >> wNameLength;
        if (wNameLength == 0 || wNameLength > kMaxClassNameLength)
            AfxThrowArchiveException(CArchiveException::badClass);
        // The extra zeroed byte keeps the longest allowed name terminated.
        char szName[kMaxClassNameLength + 1] = {};
        Read(szName, wNameLength);
        // The class asked for is known even when nothing registered it.
        const std::string_view name(szName, wNameLength);
        if (pClassRefRequested && name == pClassRefRequested->m_lpszClassName)
            pClass = const_cast<CRuntimeClass*>(pClassRefRequested);
        else
            pClass = CRuntimeClass::FromName(szName, wNameLength);
        if (!pClass || pClass->m_wSchema == AFX_NOT_SERIALIZABLE)
            AfxThrowArchiveException(CArchiveException::badClass);
        // A versionable class accepts any stored schema and can tell them apart through
        // GetObjectSchema; other classes need an exact match.
        if (!pClass->IsVersionable() && pClass->GetSchemaNumber() != wSchema)
            AfxThrowArchiveException(CArchiveException::badSchema);
        nSchema = wSchema;
        NextNumber();
        m_loadMap.push_back({pClass, nSchema, nullptr});
    } else if (obTag & kBigClassTag) {
        const DWORD nIndex = obTag & ~kBigClassTag;
        // Entry 0 and the entries of objects have no pClass, so a class tag that names one of them
        // is refused as well.
        if (nIndex >= m_loadMap.size() || !m_loadMap[nIndex].pClass)
            AfxThrowArchiveException(CArchiveException::badIndex);
        pClass = m_loadMap[nIndex].pClass;
        nSchema = m_loadMap[nIndex].nSchema;
    } else {
        // The null reference comes this way too, with a tag of 0.
        if (!pObTag)
            AfxThrowArchiveException(CArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    }

    if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass);
    if (pSchema)
        *pSchema = nSchema;
    if (pObTag)
        *pObTag = 0;
    return pClass;
}

// When loading, the class found is discarded. The call still checks that the file names pClassRef
// or a class derived from it, and takes a number if the class is new.
void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    return ReadObjectAs(pClassRefRequested, true);
}

CObject* CArchive::ReadObjectReference(const CRuntimeClass* pClassRefRequested)
{
    return ReadObjectAs(pClassRefRequested, false);
}

// ReadClass either yields a class, and a new object's record follows, or null with the number of
// an earlier object. bOwned decides whether such an earlier object may be returned.
CObject* CArchive::ReadObjectAs(const CRuntimeClass* pClassRefRequested, bool bOwned)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClass = ReadClass(pClassRefRequested, &nSchema, &obTag);
    if (!pClass) {
        if (obTag == 0)
            return nullptr;
        // A number that names no object, or an object read before that an
        // owning reader would take a second time.
        if (bOwned || obTag >= m_loadMap.size() || !m_loadMap[obTag].pObject)
            AfxThrowArchiveException(CArchiveException::badIndex);
        CObject* pEarlier = m_loadMap[obTag].pObject;
        if (pClassRefRequested && !pEarlier->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass);
        return pEarlier;
    }
    if (!pClass->m_pfnCreateObject)
        AfxThrowArchiveException(CArchiveException::badClass);
    // The depth is 0 outside any object, so 200 nested records load and the 201st is refused.
    if (m_nLoadDepth >= kMaxLoadDepth)
        AfxThrowArchiveException(CArchiveException::genericException);

    CObject* pOb = pClass->CreateObject();
    NextNumber();
    const std::size_t nNumber = m_loadMap.size();
    // Entered before Serialize, so a reference inside the object's own record, or in one nested in
    // it, can already find it.
    m_loadMap.push_back({nullptr, 0, pOb});
    ++m_nLoadDepth;
    // Serialize has to ask for the schema before it reads any nested object, because each of those
    // overwrites the value and leaves it at -1.
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        --m_nLoadDepth;
        // Nothing may refer to it any more.
        m_loadMap[nNumber].pObject = nullptr;
        delete pOb;
        throw;
    }
    --m_nLoadDepth;
    m_nObjectSchema = static_cast<UINT>(-1);
    return pOb;
}

UINT CArchive::GetObjectSchema()
{
    const UINT nSchema = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return nSchema;
}

CArchive& operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

// No class is required here, so an object of any registered class is accepted; a caller that needs
// a certain type must check it.
CArchive& operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator<<(CArchive& ar, const CString& str)
{
    ar.WriteText(str);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& str)
{
    ar.ReadText(str);
    return ar;
}

namespace {

// A status the class does not know reads as invalid: the value is unusable,
// but the file is not refused for it.
template <class Status>
Status StatusFromFile(UINT nStatus)
{
    return nStatus <= 2 ? static_cast<Status>(nStatus) : static_cast<Status>(1);
}

} // namespace

CArchive& operator<<(CArchive& ar, const COleDateTime& date)
{
    return ar << static_cast<UINT>(date.m_status) << date.m_dt;
}

CArchive& operator>>(CArchive& ar, COleDateTime& date)
{
    UINT nStatus = 0;
    // Both fields are read before the status is judged, so an unknown status still leaves the
    // archive at the next value.
    ar >> nStatus >> date.m_dt;
    date.m_status = StatusFromFile<COleDateTime::DateTimeStatus>(nStatus);
    return ar;
}

CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& span)
{
    return ar << static_cast<UINT>(span.m_status) << span.m_span;
}

CArchive& operator>>(CArchive& ar, COleDateTimeSpan& span)
{
    UINT nStatus = 0;
    ar >> nStatus >> span.m_span;
    span.m_status = StatusFromFile<COleDateTimeSpan::DateTimeSpanStatus>(nStatus);
    return ar;
}
