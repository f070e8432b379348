// Archive throughput: writing and reading a large object array, the shape of
// a project file's works and lines.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/MemFile.h"
#include "platform/core/ObArray.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"
#include "platform/core/TypedPtrArray.h"

namespace {

// About the size of a work's own fields: a version, texts, dates, numbers.
class CBenchRecord : public CObject {
    // Lets the archive name this class in the stream and create an instance of it by that name
    // when loading, so it pairs with IMPLEMENT_SERIAL below.
    DECLARE_SERIAL(CBenchRecord)
public:
    void Serialize(CArchive& ar) override
    {
        // The stream carries no field names, so both branches must list the same fields in the
        // same order. m_type goes through as its raw bytes, and both sides use the same sizeof to
        // stay in step.
        if (ar.IsStoring()) {
            ar << m_version << m_code << m_name << m_start << m_length << m_quantity << m_labour;
            ar.Write(&m_type, sizeof m_type);
        } else {
            ar >> m_version >> m_code >> m_name >> m_start >> m_length >> m_quantity >> m_labour;
            ar.Read(&m_type, sizeof m_type);
        }
    }

    DWORD m_version = 4;
    CString m_code;
    CString m_name;
    COleDateTime m_start;
    COleDateTimeSpan m_length;
    float m_quantity = 0;
    int m_labour = 0;
    int m_type = 0;
};

IMPLEMENT_SERIAL(CBenchRecord, CObject, VERSIONABLE_SCHEMA | 1)

using CBenchArray = CTypedPtrArray<CObArray, CBenchRecord*>;

// The array holds bare pointers and the owner holds the records, so the owner must live as long as
// the array is used.
void Fill(CBenchArray& array, std::vector<std::unique_ptr<CBenchRecord>>& owner, int count)
{
    for (int i = 0; i < count; ++i) {
        auto pRecord = std::make_unique<CBenchRecord>();
        pRecord->m_code.Format("%d", i + 1);
        pRecord->m_name.Format("砼及钢筋砼结构工程 %d", i);
        // The values cycle to vary the records: i = 401 gives 45363.0 here and a span of 12.0
        // below, as 401 % 30 is 11.
        pRecord->m_start.m_dt = 45362.0 + i % 400;
        pRecord->m_length.m_span = 1.0 + i % 30;
        pRecord->m_quantity = static_cast<float>(i) * 0.5f;
        pRecord->m_labour = i % 50;
        // The pointer is taken before the move below, which leaves pRecord empty.
        array.Add(pRecord.get());
        owner.push_back(std::move(pRecord));
    }
}

std::vector<BYTE> Store(CBenchArray& array)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    array.Serialize(ar);
    // The archive buffers its output. Closing it flushes the rest into the file, and without that
    // Detach could return a truncated stream.
    ar.Close();
    return file.Detach();
}

void BM_ArchiveWriteObjectArray(benchmark::State& state)
{
    CBenchArray array;
    std::vector<std::unique_ptr<CBenchRecord>> owner;
    Fill(array, owner, static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<BYTE> stored = Store(array);
        bytes = stored.size();
        benchmark::DoNotOptimize(stored.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ArchiveReadObjectArray(benchmark::State& state)
{
    CBenchArray array;
    std::vector<std::unique_ptr<CBenchRecord>> owner;
    Fill(array, owner, static_cast<int>(state.range(0)));
    // Stored once, ahead of the loop, so only loading is timed.
    const std::vector<BYTE> stored = Store(array);
    for (auto _ : state) {
        CMemFile file(stored);
        CArchive ar(&file, CArchive::load);
        CBenchArray back;
        back.Serialize(ar);
        ar.Close();
        // Loading creates the records on the heap and the array only points at them, so they are
        // deleted by hand, with the clock stopped.
        state.PauseTiming();
        for (INT_PTR i = 0; i < back.GetSize(); ++i)
            delete back[i];
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ArchiveWriteObjectArray)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveReadObjectArray)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
