/*
 * Keeps a registry of pictures keyed by kind and id, and hands them out as images, cursors or icon
 * handles. A registration by path stores only the path; Find and ResourceCursor pass the entry to
 * Read, which decodes the file on first request and keeps the outcome, even a failure. The
 * registry is built at its first use with the platform's own pictures, so later registrations
 * overwrite them. Finished cursors sit in a second cache that must be cleared for an id when its
 * picture changes.
 */
#include "platform/ui/ResourceImages.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <map>
#include <string>
#include <utility>

#include "platform/core/TextCodec.h"
#include "platform/ui/GdiPrivate.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ResourceImagesPrivate.h"

// Outside every namespace, as the resource compiler's function is.
static void InitPlatformImages() { Q_INIT_RESOURCE(velkory_ui_images); }

namespace {

// One registered picture. Once read is true the image is settled, and a null image then means the
// picture is missing.
struct Entry {
    Entry() = default;
    explicit Entry(std::string f, POINT hot = POINT{0, 0}) : file(std::move(f)), hotSpot(hot) {}

    std::string file;
    POINT hotSpot{0, 0};
    bool read = false;
    QImage image;
};

using Key = std::pair<ImageKind, UINT>;

// The window system's cursors and the program's own. Standard ids take the
// toolkit's shapes; the others are pictures drawn for this program, with the
// pixel that lies on the pointer.
struct CursorRow {
    UINT id;
    Qt::CursorShape shape;
    // Null marks a standard cursor. StandardRow matches only such rows, and the registry's
    // constructor makes entries only for the others.
    const char* file;
    POINT hotSpot;
};

// Ids 311 and 314 share a file, yet each has its own entry and is read on its own.
constexpr CursorRow kCursors[] = {
    {IDC_ARROW, Qt::ArrowCursor, nullptr, {0, 0}},
    {IDC_IBEAM, Qt::IBeamCursor, nullptr, {0, 0}},
    {IDC_WAIT, Qt::WaitCursor, nullptr, {0, 0}},
    {IDC_CROSS, Qt::CrossCursor, nullptr, {0, 0}},
    {32516, Qt::UpArrowCursor, nullptr, {0, 0}}, // IDC_UPARROW
    {IDC_SIZENWSE, Qt::SizeFDiagCursor, nullptr, {0, 0}},
    {IDC_SIZENESW, Qt::SizeBDiagCursor, nullptr, {0, 0}},
    {IDC_SIZEWE, Qt::SizeHorCursor, nullptr, {0, 0}},
    {IDC_SIZENS, Qt::SizeVerCursor, nullptr, {0, 0}},
    {IDC_SIZEALL, Qt::SizeAllCursor, nullptr, {0, 0}},
    {IDC_NO, Qt::ForbiddenCursor, nullptr, {0, 0}},
    {IDC_HAND, Qt::PointingHandCursor, nullptr, {0, 0}},
    {32650, Qt::BusyCursor, nullptr, {0, 0}},      // IDC_APPSTARTING
    {32651, Qt::WhatsThisCursor, nullptr, {0, 0}}, // IDC_HELP
    {163, Qt::BitmapCursor, ":/velkory/images/cursor-move-column.png", {15, 15}},
    {164, Qt::BitmapCursor, ":/velkory/images/cursor-move-row.png", {15, 15}},
    {240, Qt::BitmapCursor, ":/velkory/images/cursor-start-edge.png", {8, 15}},
    {241, Qt::BitmapCursor, ":/velkory/images/cursor-finish-edge.png", {23, 15}},
    {242, Qt::BitmapCursor, ":/velkory/images/cursor-up-down.png", {15, 15}},
    {243, Qt::BitmapCursor, ":/velkory/images/cursor-add-before.png", {2, 15}},
    {244, Qt::BitmapCursor, ":/velkory/images/cursor-add-after.png", {29, 15}},
    {245, Qt::BitmapCursor, ":/velkory/images/cursor-star.png", {15, 15}},
    {246, Qt::BitmapCursor, ":/velkory/images/cursor-link.png", {3, 16}},
    {250, Qt::BitmapCursor, ":/velkory/images/cursor-pencil.png", {1, 30}},
    {255, Qt::BitmapCursor, ":/velkory/images/cursor-delete.png", {15, 15}},
    {274, Qt::BitmapCursor, ":/velkory/images/cursor-move.png", {15, 15}},
    {311, Qt::BitmapCursor, ":/velkory/images/cursor-hand.png", {14, 2}},
    {314, Qt::BitmapCursor, ":/velkory/images/cursor-hand.png", {14, 2}},
    {30978, Qt::BitmapCursor, ":/velkory/images/cursor-magnifier.png", {11, 11}},
};

// Commands whose buttons may take the desktop's themed icon when the
// program has no picture of its own.
struct ThemedCommand {
    UINT id;
    const char* name;
};

constexpr ThemedCommand kThemed[] = {
    {57600, "document-new"},  {57601, "document-open"},  {57603, "document-save"},
    {57604, "document-save-as"}, {57607, "document-print"}, {57609, "document-print-preview"},
    {57634, "edit-copy"},     {57635, "edit-cut"},       {57637, "edit-paste"},
    {57643, "edit-undo"},     {57644, "edit-redo"},      {57667, "help-contents"},
    {32782, "zoom-in"},       {32783, "zoom-out"},
};

// Icons read from files are named by ids above every resource id.
constexpr UINT kFirstFileIcon = 0x10000;

struct Registry {
    std::map<Key, Entry> entries;
    std::map<UINT, QCursor> cursors;
    // Only counts up, so loading the same path twice gives two ids: 0x10000 and 0x10001 in a fresh
    // registry.
    UINT nextFileIcon = kFirstFileIcon;

    Registry()
    {
        // Comes before the entries that name compiled-in files; when such resources are linked
        // from a static library, Qt finds them only after this call.
        InitPlatformImages();
        for (const CursorRow& row : kCursors)
            if (row.file)
                entries[{ImageKind::Cursor, row.id}] = Entry(row.file, row.hotSpot);
        entries[{ImageKind::Bitmap, IDB_KIT_OK}] = Entry(":/velkory/images/bitmap-ok.png");
        entries[{ImageKind::Bitmap, IDB_KIT_CANCEL}] = Entry(":/velkory/images/bitmap-cancel.png");
        entries[{ImageKind::Icon, IDR_PROGRAM_ICON}] = Entry(":/velkory/images/icon-program.png");
    }
};

// The local static is built at the first call, so the order in which other static objects start up
// does not matter.
Registry& Images()
{
    static Registry r;
    return r;
}

const char* KindName(ImageKind kind)
{
    switch (kind) {
    case ImageKind::Bitmap: return "bitmap";
    case ImageKind::Icon: return "icon";
    case ImageKind::Cursor: return "cursor";
    case ImageKind::ToolButton: return "tool bar button";
    }
    return "picture";
}

// Chooses the decoding by prefix. rfind with position 0 can match only at the start, so
// ":/a/b.png" is taken as Latin-1 while "a/b.png" goes through the GBK conversion.
QString PathOf(const std::string& file)
{
    // Paths on disk are GBK like every other text of the program.
    if (file.rfind(":/", 0) == 0)
        return QString::fromLatin1(file.c_str());
    return QString::fromStdString(Utf8FromGbk(CString(file.c_str())));
}

// Reads the file on first use; a failure is reported once.
const QImage& Read(ImageKind kind, UINT nID, Entry& e)
{
    if (!e.read) {
        // Set before the attempt, so a bad file is not opened again. A picture that turns up on
        // disk later is seen only after a new registration.
        e.read = true;
        QImageReader reader(PathOf(e.file));
        e.image = reader.read();
        if (e.image.isNull())
            qWarning("Velkory: %s %u has no picture: %s (%s)", KindName(kind), nID, e.file.c_str(),
                     qPrintable(reader.errorString()));
    }
    return e.image;
}

// Gives null both for an unknown id and for a file that did not decode, so callers need one test.
// The pointer leads into the map entry: adding other entries leaves it valid, but registering the
// same key again changes the image behind it.
const QImage* Find(ImageKind kind, UINT nID)
{
    Registry& r = Images();
    const auto it = r.entries.find({kind, nID});
    if (it == r.entries.end())
        return nullptr;
    const QImage& image = Read(kind, nID, it->second);
    return image.isNull() ? nullptr : &image;
}

// Rows with a file are skipped, so the program's own cursors give null although they share the
// table.
const CursorRow* StandardRow(UINT nID)
{
    for (const CursorRow& row : kCursors)
        if (row.id == nID && !row.file)
            return &row;
    return nullptr;
}

} // namespace

// Replaces the whole entry, so read falls back to false and the new file is decoded at its next
// use.
void AfxRegisterImage(ImageKind kind, UINT nID, const char* pszFile, POINT ptHotSpot)
{
    Registry& r = Images();
    r.entries[{kind, nID}] = Entry(pszFile ? pszFile : "", ptHotSpot);
    // ResourceCursor would otherwise keep returning the cursor it built from the old picture.
    if (kind == ImageKind::Cursor)
        r.cursors.erase(nID);
}

void AfxRegisterBitmap(UINT nID, const CBitmap& picture)
{
    Entry e;
    // No file stands behind this entry; marking it read keeps Read from looking for one.
    e.read = true;
    // copy() is a deep copy, so later drawing into the caller's bitmap does not change the
    // registered picture. Without bitmap data the image stays null and counts as missing.
    if (const BitmapData* data = AsBitmap(picture.m_hObject))
        e.image = data->image.copy();
    Images().entries[{ImageKind::Bitmap, nID}] = std::move(e);
}

BOOL AfxHasImage(ImageKind kind, UINT nID) { return Find(kind, nID) != nullptr; }

CSize AfxImageSize(ImageKind kind, UINT nID)
{
    const QImage* image = Find(kind, nID);
    return image ? CSize(image->width(), image->height()) : CSize(0, 0);
}

// The handle is the id itself cast to a pointer, not an address: it must not be dereferenced, and
// AfxIconId casts it back.
HICON AfxLoadIcon(UINT nIDResource)
{
    return AfxHasImage(ImageKind::Icon, nIDResource) ? reinterpret_cast<HICON>(static_cast<std::uintptr_t>(nIDResource))
                                                     : nullptr;
}

// Decodes at once instead of at first use, so a failure shows as a null handle and uses up no id.
HICON AfxLoadIconFile(const char* pszPath)
{
    if (!pszPath || !*pszPath)
        return nullptr;
    const QImage image(PathOf(pszPath));
    if (image.isNull())
        return nullptr;
    Registry& r = Images();
    const UINT id = r.nextFileIcon++;
    Entry e(pszPath);
    // The image is already decoded, so Read must not open the file again.
    e.read = true;
    e.image = image;
    r.entries[{ImageKind::Icon, id}] = std::move(e);
    return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(id));
}

UINT AfxIconId(HICON hIcon) { return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(hIcon)); }

QImage ResourceImage(ImageKind kind, UINT nID)
{
    const QImage* image = Find(kind, nID);
    return image ? *image : QImage();
}

// A registered picture is returned at its own size; nSize counts only for the themed icon.
QImage ToolButtonImage(UINT nCommandID, int nSize)
{
    if (const QImage* image = Find(ImageKind::ToolButton, nCommandID))
        return *image;
    for (const ThemedCommand& t : kThemed) {
        if (t.id != nCommandID)
            continue;
        // QPixmap and icon themes need the GUI application object to exist.
        EnsureGuiApplication();
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(t.name));
        if (!icon.isNull())
            return icon.pixmap(nSize, nSize).toImage();
    }
    // Reached for a command outside kThemed and for one whose name the desktop's theme lacks.
    return QImage();
}

bool IsStandardCursor(UINT nID) { return StandardRow(nID) != nullptr; }

// Looks first at the standard shapes, then at the cursors already built, then at the registered
// pictures. A standard id returns before the registry is consulted, so a picture registered under
// one has no effect here.
QCursor ResourceCursor(UINT nID)
{
    if (const CursorRow* row = StandardRow(nID))
        return QCursor(row->shape);
    Registry& r = Images();
    if (const auto it = r.cursors.find(nID); it != r.cursors.end())
        return it->second;
    EnsureGuiApplication();
    // The arrow stays when the id has no entry or its file fails. It is then cached like any other
    // result until AfxRegisterImage erases it.
    QCursor cursor(Qt::ArrowCursor);
    const auto e = r.entries.find({ImageKind::Cursor, nID});
    if (e == r.entries.end()) {
        qWarning("Velkory: cursor %u has no picture", nID);
    } else if (const QImage& image = Read(ImageKind::Cursor, nID, e->second); !image.isNull()) {
        cursor = QCursor(QPixmap::fromImage(image), e->second.hotSpot.x, e->second.hotSpot.y);
    }
    // Made once, so a missing picture is reported once.
    r.cursors[nID] = cursor;
    return cursor;
}
