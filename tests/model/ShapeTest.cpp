/*
 * Checks the marker shapes: the code a shape gives the picker, what CopyFrom carries over, and the
 * exact bytes each record takes in an archive. Shapes are set up through their setters, stored to
 * bytes with the recordbytes helpers, and then either read word by word or loaded again and
 * compared. Size factors carry a sign, and that sign decides which way a pentagon or triangle
 * points for the picker.
 */
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "model/Flag.h"
#include "model/Pentagon.h"
#include "model/Quadrangle.h"
#include "model/Round.h"
#include "model/Rriangle.h"
#include "model/Shape.h"
#include "tests/model/RecordBytes.h"

namespace {

// memcpy reads at any offset without needing alignment. There is no bounds check, so callers first
// assert the size of the whole record.
DWORD U32At(const std::vector<BYTE>& b, std::size_t at)
{
    DWORD v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

TEST(ShapeTest, MarkerPickerCodes)
{
    struct Case {
        const char* name;
        std::unique_ptr<CShape> shape;
        // Used for both width and height. For pentagons and triangles the sign selects between two
        // codes, and 0 belongs to neither, which gives -1.
        int cx;
        int code;
    };
    Case cases[] = {
        {"round", std::make_unique<CRound>(), 1, 0},
        {"quadrangle", std::make_unique<CQuadrangle>(), -1, 1},
        {"pentagon (4, 4)", std::make_unique<CPentagon>(), 4, 2},
        {"pentagon (-4, -4)", std::make_unique<CPentagon>(), -4, 3},
        {"pentagon factor 0", std::make_unique<CPentagon>(), 0, -1},
        {"triangle (4, 4)", std::make_unique<CRriangle>(), 4, 4},
        {"triangle (-4, -4)", std::make_unique<CRriangle>(), -4, 5},
        {"triangle factor 0", std::make_unique<CRriangle>(), 0, -1},
        {"flag", std::make_unique<CFlag>(), 1, 6},
        {"plain shape", std::make_unique<CShape>(), 1, -1},
    };
    for (Case& c : cases) {
        c.shape->SetSize(c.cx, c.cx);
        EXPECT_EQ(CShape::GetShapeCode(c.shape.get()), c.code) << c.name;
    }
    // A null shape is accepted and gets the same -1 as a shape without a code.
    EXPECT_EQ(CShape::GetShapeCode(nullptr), -1);
}

TEST(ShapeTest, CopyFromTakesLookButKeepsOwnPoints)
{
    CRriangle source;
    source.SetColour(0x123456);
    source.SetPosition(10, 20);
    source.SetSize(-4, -4);
    source.SetOutline(0x101);   // only the low byte counts
    CFlag target;
    target.CopyFrom(source);
    EXPECT_EQ(target.GetColour(), 0x123456u);
    EXPECT_EQ(target.GetPosition(), CPoint(10, 20));
    EXPECT_EQ(target.GetSize(), CSize(-4, -4));
    EXPECT_EQ(target.HasOutline(), 1);
    // The flag's own first point is (-4, 4), while the triangle's is (4, 4). Seeing -4 here shows
    // that the points were not copied along with the size.
    EXPECT_EQ(target.GetPoints()[0].x, -4);
    EXPECT_EQ(target.GetPoints()[0].y, 4);
    // The low byte of 0x100 is zero, so this switches the outline off, and the second copy must
    // clear the 1 left by the first.
    source.SetOutline(0x100);
    target.CopyFrom(source);
    EXPECT_FALSE(target.HasOutline());
}

// The shape part: version, position, size, outline, colour; a flag writes its
// own points first, every other shape after the shape part.
TEST(ShapeTest, StoredLayouts)
{
    CRriangle triangle;
    triangle.SetPosition(100, 100);
    triangle.SetSize(4, 4);
    triangle.SetOutline(1);
    triangle.SetColour(0xFF0000);
    const std::vector<BYTE> t = recordbytes::StoreRecord(triangle);
    // The shape part is seven words: version, x, y, width, height, outline and colour, 28 bytes.
    // The triangle adds its own version and three points of 8 bytes, 56 in total.
    ASSERT_EQ(t.size(), 28u + 4 + 3 * 8);
    EXPECT_EQ(U32At(t, 0), 1u);
    EXPECT_EQ(U32At(t, 4), 100u);
    EXPECT_EQ(U32At(t, 12), 4u);
    EXPECT_EQ(U32At(t, 20), 1u);
    EXPECT_EQ(U32At(t, 24), 0xFF0000u);
    EXPECT_EQ(U32At(t, 28), 1u);
    EXPECT_EQ(U32At(t, 32), 4u);   // first point (4, 4)

    CFlag flag;
    flag.SetColour(0xFF00FF);
    const std::vector<BYTE> f = recordbytes::StoreRecord(flag);
    // The flag's version and nine points take 4 + 72 = 76 bytes, so its shape part starts at
    // offset 76 and the colour lies 24 bytes further on.
    ASSERT_EQ(f.size(), 4u + 9 * 8 + 28);
    EXPECT_EQ(static_cast<int>(U32At(f, 4)), -4);     // first point (-4, 4)
    EXPECT_EQ(U32At(f, 76), 1u);                       // shape part's version
    EXPECT_EQ(U32At(f, 76 + 24), 0xFF00FFu);

    CRound round;
    EXPECT_EQ(recordbytes::StoreRecord(round).size(), 28u + 8);
}

TEST(ShapeTest, EveryShapeRoundTrips)
{
    std::vector<std::unique_ptr<CShape>> shapes;
    shapes.push_back(std::make_unique<CRound>());
    // The hatch style 3 is not part of the record, so the byte comparison below still holds
    // although the loaded quadrangle has another style.
    shapes.push_back(std::make_unique<CQuadrangle>(10, 2, 3));
    shapes.push_back(std::make_unique<CPentagon>());
    shapes.push_back(std::make_unique<CRriangle>());
    shapes.push_back(std::make_unique<CFlag>());
    for (auto& pShape : shapes) {
        pShape->SetPosition(-7, 9);
        pShape->SetSize(2, -3);
        pShape->SetOutline(1);
        pShape->SetColour(0xABCDEF);
        // Storing through the pointer also writes the runtime class, which lets the load create
        // the right kind of shape without being told which one to expect.
        const std::vector<BYTE> bytes = recordbytes::Store([&](CArchive& ar) { ar << pShape.get(); });
        CObject* pLoaded = nullptr;
        recordbytes::Load(bytes, [&](CArchive& ar) { ar >> pLoaded; });
        ASSERT_NE(pLoaded, nullptr);
        // The archive allocates the loaded object and the caller must delete it, so it gets an
        // owner before the remaining checks.
        std::unique_ptr<CObject> owner(pLoaded);
        EXPECT_EQ(pLoaded->GetRuntimeClass(), pShape->GetRuntimeClass());
        // Storing the loaded shape again compares all stored fields at once, without naming them.
        const std::vector<BYTE> again = recordbytes::Store([&](CArchive& ar) { ar << pLoaded; });
        EXPECT_EQ(again, bytes) << pShape->GetRuntimeClass()->m_lpszClassName;
    }
}

TEST(ShapeTest, QuadrangleRectangleComesBackSolid)
{
    // The arguments 10 and 2 are half extents: the corners lie at plus and minus 10 across and
    // plus and minus 2 down. The third argument is the hatch style.
    CQuadrangle rect(10, 2, 3);
    EXPECT_EQ(rect.GetHatchStyle(), 3);
    EXPECT_EQ(rect.GetPoints()[0].x, 10);
    EXPECT_EQ(rect.GetPoints()[0].y, 2);
    EXPECT_EQ(rect.GetPoints()[2].x, -10);
    const std::vector<BYTE> bytes = recordbytes::StoreRecord(rect);
    CQuadrangle loaded;
    recordbytes::LoadRecord(bytes, loaded);
    EXPECT_EQ(loaded.GetHatchStyle(), -1);
    EXPECT_EQ(loaded.GetPoints()[1].y, -2);
}

} // namespace
