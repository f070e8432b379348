#pragma once
// The first height of a diagram frame's main row (the chart or the
// diagram), by the height of the screen in pixels: the panes above and
// below it keep their own heights on any screen.

inline int DiagramRowHeightForScreen(int nScreenHeight)
{
    if (nScreenHeight <= 600)
        return 270;
    if (nScreenHeight <= 768)
        return 400;
    if (nScreenHeight <= 864)
        return 500;
    if (nScreenHeight <= 960)
        return 600;
    return 700;
}
