// Checks of a drawn page and of its export, cheap enough to make after every input.
#pragma once

// After RenderPage and PresentPage: the grid fits the view, the title states the view, the
// screen shows the WorkBitmap, and nothing is drawn outside the page (nothing at all when
// no tile can be drawn).
void CheckRenderedPage();

// Export Bitmap into the fuzz folder, then: no message, no redraw, the view unchanged, a
// file whose headers describe the page and agree with its length, that passes the program's
// own import check, and whose every pixel is the one the view drew wherever it drew one.
// The file is removed again; the folder is left holding only `keep`.
void ExportAndCheckPage(const char* keep);
