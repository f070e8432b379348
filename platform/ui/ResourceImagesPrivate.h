#pragma once
// Private to platform/ui: the pictures of the registry as the toolkit takes
// them.

#include <QCursor>
#include <QImage>

#include "platform/ui/ResourceImages.h"

// The picture, or a null image when it is missing (reported once).
QImage ResourceImage(ImageKind kind, UINT nID);
// The picture of a tool bar button: its own picture, else for the standard
// commands (open, save, print, undo, redo, zoom ...) the desktop's themed
// icon at that size, else a null image.
QImage ToolButtonImage(UINT nCommandID, int nSize);
// The shape for a cursor id: the standard ids map to the toolkit's shapes,
// the program's own cursors to their pictures with their hot spots. An id
// that has no picture is reported once and shows the arrow.
QCursor ResourceCursor(UINT nID);
// Whether an id names one of the window system's standard cursors.
bool IsStandardCursor(UINT nID);
