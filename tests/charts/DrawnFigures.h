/*
 * Turns the text log of a CRecordingDC into figures and texts that chart tests can compare.
 * ReadFigures replays the log in order, carrying the selected pen and brush along and gathering
 * points until a path is painted or a run of lines ends; FiguresStartingAt then picks from its
 * result by first point. ReadTexts scans the same log separately for DrawText calls. PenText and
 * BrushText spell a pen or brush as the log does, so tests compare plain strings, and a change to
 * the log's wording must be followed here.
 */
#pragma once
// Reads a recording context's log as what it drew: the paths with the pen
// and brush they were stroked or filled with, the runs of lines drawn
// outside paths, and the texts with their rectangles and formats.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/ui/RecordingDC.h"

namespace charttest {

// A "Lines" figure has the pen selected at its MoveTo and an empty brush. A path takes the pen and
// brush selected when it is painted, so even a "FillPath" figure names a pen.
struct DrawnFigure {
    std::vector<CPoint> points;
    std::string pen;     // "Pen(style,width,RGB(r,g,b))"
    std::string brush;   // "Brush(solid,RGB(r,g,b))"
    std::string how;     // "StrokeAndFillPath", "StrokePath", "FillPath" or "Lines"
};

struct DrawnText {
    std::string text;
    CRect rect;
    UINT format = 0;
};

inline std::string PenText(COLORREF cr, int width = 1)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "Pen(0,%d,RGB(%d,%d,%d))", width, GetRValue(cr), GetGValue(cr), GetBValue(cr));
    return buf;
}

inline std::string BrushText(COLORREF cr)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "Brush(solid,RGB(%d,%d,%d))", GetRValue(cr), GetGValue(cr), GetBValue(cr));
    return buf;
}

inline std::vector<DrawnFigure> ReadFigures(const CRecordingDC& dc)
{
    std::vector<DrawnFigure> figures;
    std::string pen, brush;
    bool inPath = false;
    DrawnFigure current;
    // Ends a run of lines outside a path. A lone MoveTo has one point and is dropped; inside a
    // path nothing happens, so the points wait for the painting call.
    auto flushLines = [&] {
        if (!inPath && current.points.size() > 1) {
            current.how = "Lines";
            figures.push_back(current);
        }
        if (!inPath)
            current = DrawnFigure();
    };
    for (const std::string& call : dc.GetCalls()) {
        int x = 0, y = 0;
        if (call.rfind("SelectObject(Pen(", 0) == 0) {
            // Skips the 13 characters of "SelectObject(" and drops the closing bracket, leaving
            // for example "Pen(0,1,RGB(0,0,0))".
            pen = call.substr(13, call.size() - 14);
        } else if (call.rfind("SelectObject(Brush(", 0) == 0) {
            brush = call.substr(13, call.size() - 14);
        } else if (std::sscanf(call.c_str(), "MoveTo(%d,%d)", &x, &y) == 2) {
            flushLines();
            current.points = {CPoint(x, y)};
            current.pen = pen;
        } else if (std::sscanf(call.c_str(), "LineTo(%d,%d)", &x, &y) == 2) {
            current.points.emplace_back(x, y);
        } else if (call == "BeginPath()") {
            // Must come before inPath is set, since flushLines does nothing inside a path.
            flushLines();
            inPath = true;
        } else if (call == "EndPath()" || call == "CloseFigure()") {
        } else if (call == "StrokeAndFillPath()" || call == "StrokePath()" || call == "FillPath()") {
            current.how = call.substr(0, call.size() - 2);
            current.pen = pen;
            current.brush = brush;
            figures.push_back(current);
            current = DrawnFigure();
            inPath = false;
        } else if (call.rfind("SelectObject(", 0) != 0 && call.rfind("SetTextColor", 0) != 0 &&
                   call.rfind("GetClipBox", 0) != 0 && call.rfind("RectVisible", 0) != 0 &&
                   call.rfind("GetTextExtent", 0) != 0) {
            // Calls that draw nothing, such as selecting a pen or measuring text, leave a run
            // open; others end it.
            flushLines();
        }
    }
    flushLines();
    return figures;
}

// The figures whose points start with the given ones.
inline std::vector<DrawnFigure> FiguresStartingAt(const std::vector<DrawnFigure>& figures, CPoint start)
{
    std::vector<DrawnFigure> found;
    for (const DrawnFigure& f : figures)
        if (!f.points.empty() && f.points.front() == start)
            found.push_back(f);
    return found;
}

inline std::vector<DrawnText> ReadTexts(const CRecordingDC& dc)
{
    std::vector<DrawnText> texts;
    for (const std::string& call : dc.FindCalls("DrawText(")) {
        // DrawText("text",(l,t,r,b),format)
        const size_t close = call.rfind("\",(");
        // The search runs from the right, so a text that itself contains the same three characters
        // is not cut short. In DrawText("ab",(1,2,3,4),37) close is 12, the text is the two
        // characters from 10, and parsing resumes at the bracket.
        if (close == std::string::npos)
            continue;
        DrawnText t;
        t.text = call.substr(10, close - 10);
        int l = 0, top = 0, r = 0, b = 0;
        unsigned format = 0;
        if (std::sscanf(call.c_str() + close + 2, "(%d,%d,%d,%d),%u", &l, &top, &r, &b, &format) == 5) {
            t.rect = CRect(l, top, r, b);
            t.format = format;
            texts.push_back(t);
        }
    }
    return texts;
}

} // namespace charttest
