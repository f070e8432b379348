#pragma once
// The drawing of the precedence diagram's node-box templates
// (model/ActiveBox.h, model/DataCell.h). The records live in the model, which
// knows no device context; the views hand it this drawing before their first
// paint.

#include "platform/core/WinTypes.h"

class CActiveBox;
class CBaseProject;
class CDataCell;
class CDC;
class CWork;

// Makes CActiveBox::Draw paint through DrawActiveBox. Calling it again does
// no harm.
void RegisterActiveBoxDrawing();

// Draws the box at its origin for its bound work: every cell, then, for a
// bound work, the progress marks across the outline with the pen the caller
// selected (a cross once nothing remains, the top-left to bottom-right
// diagonal once the work has started). A box without cells draws nothing.
void DrawActiveBox(const CActiveBox& box, CDC* pDC, COLORREF crBorder, int nBorderWidth);

// Draws one cell at the origin: its rectangle outlined with a pen of the
// border colour and width and filled with the selected brush, then the
// field's text of the work (its caption without a work) inside the rectangle
// shrunk by one pixel, top-aligned, wrapped at words and cut at the edges.
void DrawDataCell(const CDataCell& cell, CDC* pDC, const CBaseProject* pProject, const CWork* pWork, int xOrigin,
                  int yOrigin, COLORREF crBorder, int nBorderWidth);
