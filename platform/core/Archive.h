#pragma once
// The archive that reads and writes project files, byte for byte in the
// class library's conventions:
//  - numbers little-endian;
//  - text: length prefix (1 byte below 255; 0xFF + u16 below 0xFFFE;
//    0xFF + u16 0xFFFF + u32 otherwise), then the GBK bytes. On reading,
//    0xFF + u16 0xFFFE announces UTF-16 text (a second prefix counts its
//    characters), which is converted to GBK;
//  - dates and spans: u32 status, then the f64 value;
//  - counts: u16 below 0xFFFF, else u16 0xFFFF + u32;
//  - object references: u16 tag. 0 no object; 0xFFFF a new class (u16 schema,
//    u16 name length, ASCII name) followed by the object's record; 0x8000|n
//    an object of the already seen class n followed by its record; n an
//    object already written. Classes and objects share one numbering from 1
//    in order of appearance; from 0x7FFF on the tag is 0x7FFF + u32 (n with
//    the top bit set for a class).
//
// Untrusted input. Every count and length is checked against the bytes left
// in the file before anything is allocated; an early end, an unknown class,
// a bad tag or schema and a malformed length throw CArchiveException*. The
// catcher owns the exception and ends it with Delete().
//
// Ownership while loading: ReadObject hands each new object to its caller,
// who stores it at once in the record being read (so that record's
// destructor frees it). When an object's own record fails, ReadObject deletes
// that object before the exception travels on. The format lets a reference
// name an object read earlier in the same archive; where the reader owns
// what it reads (ReadObject, the extraction operators, object arrays and
// maps) that would give the object a second owner, so loading refuses it
// (badIndex). A class that holds a plain reference reads it with
// ReadObjectReference, which accepts it. Objects nested deeper than
// kMaxLoadDepth are refused too, so a crafted file cannot exhaust the stack.

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/AddressNumbers.h"
#include "platform/core/Exception.h"
#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CFile;
class CDocument;

using DWORD_PTR = std::uintptr_t;

class CArchiveException : public CException {
public:
    enum {
        none,
        genericException, // malformed data that is none of the causes below
        readOnly, // writing to an archive that loads
        endOfFile, // the archive ends early, or a count or length exceeds what is left
        writeOnly, // reading from an archive that stores
        badIndex, // an object or class number that names nothing usable
        badClass, // unknown class name, or a class other than the one required
        badSchema, // a stored schema that the class cannot read
        generic = genericException,
    };

    explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr);

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    static constexpr int kMaxLoadDepth = 200;

    // The file must stay open for the archive's lifetime. A loading archive
    // reads from the file's current position to its end. The archive keeps
    // its own buffer of at least 4096 bytes; lpBuf is not used.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // A storing archive that was not closed writes out its buffer here;
    // errors at that point cannot be reported, so call Close() to see them.
    ~CArchive();

    BOOL IsLoading() const { return m_bLoading; }
    BOOL IsStoring() const { return !m_bLoading; }
    BOOL IsBufferEmpty() const { return m_pCur == m_pEnd; }
    CFile* GetFile() const { return m_pFile; }

    // Writes out the buffer (storing), or puts the file back at the archive's
    // logical position (loading), so that the file can be used directly.
    void Flush();
    // Flush, then detach from the file. Further use of the archive throws.
    void Close();
    // Detach without writing anything more.
    void Abort();

    // Raw bytes. Read throws endOfFile when fewer than nMax bytes are left,
    // and otherwise returns nMax.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // Throws endOfFile unless at least nBytes are left to read.
    void EnsureAvailable(std::uint64_t nBytes);
    std::uint64_t GetBytesLeft();

    // A count of elements that each take at least nMinElementBytes in the
    // file: a count the rest of the file cannot hold throws endOfFile.
    DWORD_PTR ReadCount(UINT nMinElementBytes = 1);
    void WriteCount(DWORD_PTR dwCount);

    // Objects and classes.
    void WriteObject(const CObject* pOb);
    // A new object for the caller to own; null for the null reference. A
    // class that does not derive from pClassRefRequested (when given) throws
    // badClass, a reference back to an object read earlier badIndex.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    // The same for a reference the caller does not own: a reference back
    // gives the object read earlier (which may still be being read), of the
    // class asked for.
    CObject* ReadObjectReference(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    // When the tag names an object instead of a class, the tag goes to
    // *pObTag and the result is null; without pObTag that throws badIndex.
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // The schema stored with the object being read (then forgotten: the next
    // call returns (UINT)-1).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Text in the length-prefixed form.
    void WriteText(const CString& str);
    void ReadText(CString& str);

    CArchive& operator<<(BYTE by) { return Put(by); }
    CArchive& operator<<(char ch) { return Put(ch); }
    CArchive& operator<<(signed char ch) { return Put(ch); }
    CArchive& operator<<(WORD w) { return Put(w); }
    CArchive& operator<<(short w) { return Put(w); }
    CArchive& operator<<(int l) { return Put(l); } // LONG too
    CArchive& operator<<(UINT dw) { return Put(dw); } // DWORD too
    CArchive& operator<<(float f) { return Put(f); }
    CArchive& operator<<(double d) { return Put(d); }
    // Widths that the file format does not fix, and bool (an int BOOL is 4
    // bytes), must be converted explicitly.
    CArchive& operator<<(bool) = delete;
    CArchive& operator<<(long) = delete;
    CArchive& operator<<(unsigned long) = delete;
    CArchive& operator<<(long long) = delete;
    CArchive& operator<<(unsigned long long) = delete;

    CArchive& operator>>(BYTE& by) { return Get(by); }
    CArchive& operator>>(char& ch) { return Get(ch); }
    CArchive& operator>>(signed char& ch) { return Get(ch); }
    CArchive& operator>>(WORD& w) { return Get(w); }
    CArchive& operator>>(short& w) { return Get(w); }
    CArchive& operator>>(int& l) { return Get(l); }
    CArchive& operator>>(UINT& dw) { return Get(dw); }
    CArchive& operator>>(float& f) { return Get(f); }
    CArchive& operator>>(double& d) { return Get(d); }
    CArchive& operator>>(bool&) = delete;
    CArchive& operator>>(long&) = delete;
    CArchive& operator>>(unsigned long&) = delete;
    CArchive& operator>>(long long&) = delete;
    CArchive& operator>>(unsigned long long&) = delete;

    // The document being loaded or stored, for records that need it.
    CDocument* m_pDocument = nullptr;

private:
    template <class T>
    CArchive& Put(T value)
    {
        if (static_cast<std::size_t>(m_pEnd - m_pCur) >= sizeof(T) && !m_bLoading) {
            std::memcpy(m_pCur, &value, sizeof(T));
            m_pCur += sizeof(T);
        } else {
            WriteSlow(&value, sizeof(T));
        }
        return *this;
    }
    template <class T>
    CArchive& Get(T& value)
    {
        if (static_cast<std::size_t>(m_pEnd - m_pCur) >= sizeof(T) && m_bLoading) {
            std::memcpy(&value, m_pCur, sizeof(T));
            m_pCur += sizeof(T);
        } else {
            ReadSlow(&value, sizeof(T));
        }
        return *this;
    }

    void WriteSlow(const void* lpBuf, std::size_t nCount);
    void ReadSlow(void* lpBuf, std::size_t nCount);
    void CheckUsable() const;
    void FillBuffer();
    void MeasureFile();
    void WriteBuffer();
    std::uint64_t ReadTextLength();
    void WriteTag(DWORD nNumber, bool bClass);
    DWORD NextNumber();

    CFile* m_pFile;
    bool m_bLoading;
    bool m_bNoFlushOnDelete;
    std::vector<BYTE> m_buffer;
    // Storing: m_pCur is where the next byte goes, m_pEnd the buffer's end.
    // Loading: m_pCur is the next byte to read, m_pEnd the end of what was read.
    BYTE* m_pCur = nullptr;
    BYTE* m_pEnd = nullptr;
    std::uint64_t m_nFileLeft = 0; // loading: bytes in the file beyond the buffer
    bool m_bMeasureFile = false; // loading: the file was handed out by Flush
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    int m_nLoadDepth = 0;

    CObject* ReadObjectAs(const CRuntimeClass* pClassRefRequested, bool bOwned);

    // The shared numbering of classes and objects. Storing: number by class
    // or object address. Loading: per number, the class and its stored
    // schema, or the object read under that number.
    struct LoadEntry {
        CRuntimeClass* pClass;
        UINT nSchema;
        CObject* pObject;
    };
    DWORD m_nMapCount = 1;
    AddressNumbers m_storeMap;
    std::vector<LoadEntry> m_loadMap;
};

// Object references.
CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);
CArchive& operator>>(CArchive& ar, const CObject*& pOb);

// Texts, dates and spans.
CArchive& operator<<(CArchive& ar, const CString& str);
CArchive& operator>>(CArchive& ar, CString& str);
CArchive& operator<<(CArchive& ar, const COleDateTime& date);
CArchive& operator>>(CArchive& ar, COleDateTime& date);
CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& span);
CArchive& operator>>(CArchive& ar, COleDateTimeSpan& span);
