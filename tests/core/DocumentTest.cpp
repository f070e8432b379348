// The document's view list and broadcasts, its title and path, and the
// default plain-archive open and save.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Document.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempDir.h"

namespace {

// One received broadcast. The sender is untyped because a view may pass the address of its
// complete object; it is compared, never dereferenced.
struct Update {
    const void* sender;
    LPARAM hint;
    CObject* object;
};

// A view as the model's tests see one: it records every update.
class RecordingView : public IDocumentView {
public:
    // A view leaves its document when it goes away.
    ~RecordingView() override
    {
        // Tests declare the document before its views, so the views are destroyed first and this
        // call reaches a live document. A view that has already left holds null and skips it.
        if (document)
            document->RemoveView(this);
    }
    CRuntimeClass* GetViewRuntimeClass() const override { return RUNTIME_CLASS(CObject); }
    void OnDocumentUpdate(const void* pSender, LPARAM lHint, CObject* pHint) override
    {
        // Recorded before the hook runs, so the update counts even if the hook changes the view
        // list.
        updates.push_back({pSender, lHint, pHint});
        if (onUpdate)
            onUpdate();
    }
    // Called with the document on joining and with null on leaving, so `document` tells whether
    // the view is attached.
    void OnDocumentAttached(CDocument* pDocument) override { document = pDocument; }
    void OnDocumentClosing() override
    {
        ++closings;
        // Leaving here sets `document` to null through OnDocumentAttached. That matters when the
        // document deletes itself after closing: the view's destructor then has no stale pointer
        // to call.
        if (document)
            document->RemoveView(this);
    }

    std::vector<Update> updates;
    CDocument* document = nullptr;
    int closings = 0;
    std::function<void()> onUpdate;
};

// A view whose interface is not its first base, as a window view is: the
// sender it passes is its complete object, not the interface.
class WindowLikeView : public CObject, public RecordingView {
public:
    // The CObject base comes first, so this address differs from that of the RecordingView part
    // the document is given in AddView. Comparing the two pointers directly would miss the match.
    const void* Self() const { return static_cast<const CObject*>(this); }
};

class NumberDocument : public CDocument {
public:
    int value = 0;
    int cleared = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << static_cast<LONG>(value);
        else {
            // Reads into a local first, so `value` is assigned only after the whole number has
            // been read; an archive that ends early throws before that.
            LONG v = 0;
            ar >> v;
            value = v;
        }
    }
    void DeleteContents() override
    {
        value = 0;
        // Counts the calls, so a test can tell one clearing from several.
        ++cleared;
    }
};

class Owner : public IDocumentOwner {
public:
    void RemoveDocument(CDocument* pDocument) override { removed.push_back(pDocument); }
    // Holds addresses for comparison; by the time a test looks, the document may already be
    // deleted.
    std::vector<CDocument*> removed;
};

TEST(DocumentTest, UpdateAllViewsSkipsOnlyTheSender)
{
    CDocument doc;
    // The document lives on the stack, so it must not delete itself on closing. The other stack
    // documents in these tests switch this off for the same reason.
    doc.m_bAutoDelete = FALSE;
    RecordingView a, b;
    WindowLikeView c;
    doc.AddView(&a);
    doc.AddView(&b);
    doc.AddView(&c);
    doc.AddView(&a); // a view joins once
    ASSERT_EQ(doc.GetViewCount(), 3);

    struct Hint : CObject {
    } hint;
    // Views a and c get the update, b as the sender does not; the hint and the object must arrive
    // unchanged.
    doc.UpdateAllViews(&b, 7, &hint);
    ASSERT_EQ(a.updates.size(), 1u);
    EXPECT_TRUE(b.updates.empty());
    ASSERT_EQ(c.updates.size(), 1u);
    EXPECT_EQ(a.updates[0].sender, &b);
    EXPECT_EQ(a.updates[0].hint, 7);
    EXPECT_EQ(a.updates[0].object, &hint);

    // A sender known by its complete object is skipped too.
    doc.UpdateAllViews(c.Self());
    EXPECT_EQ(a.updates.size(), 2u);
    EXPECT_EQ(b.updates.size(), 1u);
    EXPECT_EQ(c.updates.size(), 1u);

    // Without a sender every view updates.
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(a.updates.size(), 3u);
    EXPECT_EQ(b.updates.size(), 2u);
    EXPECT_EQ(c.updates.size(), 2u);
}

TEST(DocumentTest, ViewsLeavingDuringABroadcastAreNotCalled)
{
    CDocument doc;
    doc.m_bAutoDelete = FALSE;
    RecordingView first, second, third;
    doc.AddView(&first);
    doc.AddView(&second);
    doc.AddView(&third);
    // The first view's update closes the second one.
    first.onUpdate = [&] { doc.RemoveView(&second); };
    // The second view leaves while the broadcast is still under way. The walk must pass over it
    // and still reach the third, giving update counts of 1, 0 and 1.
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(first.updates.size(), 1u);
    EXPECT_TRUE(second.updates.empty());
    EXPECT_EQ(third.updates.size(), 1u);
    EXPECT_EQ(second.document, nullptr);
    EXPECT_EQ(doc.GetViewCount(), 2);
}

TEST(DocumentTest, ViewPositionsWalkInOrderAndViewsKnowTheirDocument)
{
    CDocument doc;
    doc.m_bAutoDelete = FALSE;
    EXPECT_EQ(doc.GetFirstViewPosition(), nullptr);
    RecordingView a, b;
    doc.AddView(&a);
    doc.AddView(&b);
    EXPECT_EQ(a.document, &doc);
    std::vector<IDocumentView*> walked;
    // GetNextView returns the view at pos and moves pos on; pos is null after the last view, and
    // from the start when there are none.
    for (POSITION pos = doc.GetFirstViewPosition(); pos;)
        walked.push_back(doc.GetNextView(pos));
    EXPECT_EQ(walked, (std::vector<IDocumentView*>{&a, &b}));
    doc.RemoveView(&a);
    EXPECT_EQ(a.document, nullptr);
    EXPECT_EQ(doc.GetViewCount(), 1);
}

TEST(DocumentTest, PathNameGivesTheTitle)
{
    struct Case {
        const char* name;
        const char* path;
        const char* title;
    };
    // The title is what follows the last slash or backslash, looked for by whole GBK characters: a
    // byte-wise search would cut the 0x81 0x5C name down to "b.prj". The literals are split after
    // \x5C because the next letter, b, is a hex digit and would be read as part of the escape.
    const Case cases[] = {
        {"plain", "/home/p/plan.prj", "plan.prj"},
        {"no folder", "plan.prj", "plan.prj"},
        {"windows separators", "C:\\work\\plan.prj", "plan.prj"},
        {"chinese name", "/home/p/\xB9\xA4\xB3\xCC.prj", "\xB9\xA4\xB3\xCC.prj"},
        // 0x81 0x5C is one character whose second byte is a backslash.
        {"backslash as trail byte", "/home/p/a\x81\x5C" "b.prj", "a\x81\x5C" "b.prj"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        CDocument doc;
        doc.m_bAutoDelete = FALSE;
        doc.SetPathName(c.path);
        EXPECT_STREQ(doc.GetPathName().GetString(), c.path) << c.name;
        EXPECT_STREQ(doc.GetTitle().GetString(), c.title) << c.name;
    }
}

TEST(DocumentTest, ModifiedFlagAndNewDocument)
{
    NumberDocument doc;
    doc.m_bAutoDelete = FALSE;
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
    doc.value = 5;
    // Starting a new document clears the contents exactly once and drops the modified flag set
    // above.
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.value, 0);
    EXPECT_EQ(doc.cleared, 1);
}

TEST(DocumentTest, SaveThenOpenRestoresTheDataAndClearsModified)
{
    TempDir dir;
    const CString path = dir.Gbk("\xBC\xC6\xBB\xAE.dat");
    NumberDocument out;
    out.m_bAutoDelete = FALSE;
    out.value = 1234567;
    out.SetModifiedFlag();
    ASSERT_TRUE(out.OnSaveDocument(path));
    EXPECT_FALSE(out.IsModified());

    // A second document does the reading, so the value can only have come from the file.
    NumberDocument in;
    in.m_bAutoDelete = FALSE;
    ASSERT_TRUE(in.OnOpenDocument(path));
    EXPECT_EQ(in.value, 1234567);
    EXPECT_FALSE(in.IsModified());
}

TEST(DocumentTest, FailedOpensReportOnceAndLeaveNoData)
{
    TempDir dir;
    const CString cut = dir.Gbk("cut.dat");
    {
        // The inner block closes the stream, so both bytes are on disk before the document opens
        // the file.
        std::ofstream f((dir.Path() / "cut.dat").string(), std::ios::binary);
        f.write("\x01\x02", 2); // half of a 32-bit value
    }
    struct Case {
        const char* name;
        CString path;
    };
    const Case cases[] = {{"missing file", dir.Gbk("none.dat")}, {"archive ends early", cut}};
    for (const Case& c : cases) {
        // A new box for each case, so the count below covers just that case. The failure is
        // reported to the user once and returned as FALSE, not thrown.
        ScriptedMessageBox box;
        NumberDocument doc;
        doc.m_bAutoDelete = FALSE;
        // A value other than 0, so the check below can tell cleared contents from untouched ones.
        doc.value = 9;
        EXPECT_FALSE(doc.OnOpenDocument(c.path)) << c.name;
        EXPECT_EQ(box.GetShown().size(), 1u) << c.name;
        // Just the file that could be opened is held to cleared contents; for the missing file the
        // test sets no rule about the old value.
        if (std::string(c.name) != "missing file") {
            EXPECT_EQ(doc.value, 0) << c.name;
        }
    }
}

TEST(DocumentTest, SaveModifiedAsksOnlyForChangedDocumentsAndSavesOnYes)
{
    TempDir dir;
    struct Case {
        const char* name;
        BOOL modified;
        bool hasPath;
        int answer; // 0: no question expected
        BOOL mayClose;
        bool fileWritten;
    };
    // Yes lets the document close only if the save succeeds. Without a path there is nowhere to
    // save, so the last case answers yes and still gets FALSE and no file.
    const Case cases[] = {
        {"unchanged", FALSE, true, 0, TRUE, false},
        {"changed, no", TRUE, true, IDNO, TRUE, false},
        {"changed, cancel", TRUE, true, IDCANCEL, FALSE, false},
        {"changed, yes", TRUE, true, IDYES, TRUE, true},
        {"changed, yes, never saved", TRUE, false, IDYES, FALSE, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        ScriptedMessageBox box;
        // An answer is queued only when a question is expected; for the unchanged document the box
        // must stay unused.
        if (c.answer)
            box.Answer(c.answer);
        NumberDocument doc;
        doc.m_bAutoDelete = FALSE;
        const std::string name = "doc" + std::to_string(n++) + ".dat";
        if (c.hasPath)
            doc.SetPathName(dir.Gbk(name.c_str()));
        doc.value = 77;
        doc.SetModifiedFlag(c.modified);
        EXPECT_EQ(doc.SaveModified(), c.mayClose) << c.name;
        EXPECT_EQ(box.GetShown().size(), c.answer ? 1u : 0u) << c.name;
        // The mask removes icon and default-button bits, leaving the set of buttons to compare.
        if (c.answer) {
            EXPECT_EQ(box.GetShown()[0].type & MB_TYPEMASK, MB_YESNOCANCEL) << c.name;
        }
        EXPECT_EQ(std::filesystem::exists(dir.Path() / name), c.fileWritten) << c.name;
    }
}

TEST(DocumentTest, CloseAsksEveryViewToCloseAndDeletesTheDocument)
{
    Owner owner;
    // Made with new because m_bAutoDelete keeps its default here, so OnCloseDocument deletes the
    // object.
    auto* doc = new NumberDocument;
    doc->SetDocumentOwner(&owner);
    RecordingView a, b;
    doc->AddView(&a);
    doc->AddView(&b);
    doc->OnCloseDocument(); // deletes itself
    // Each view removes itself from the list while the document is going through it, and still
    // each one is asked exactly once.
    EXPECT_EQ(a.closings, 1);
    EXPECT_EQ(b.closings, 1);
    EXPECT_EQ(a.document, nullptr);
    ASSERT_EQ(owner.removed.size(), 1u);
    // The document no longer exists here; the pointer is compared as an address and must not be
    // followed.
    EXPECT_EQ(owner.removed[0], doc);
}

} // namespace
