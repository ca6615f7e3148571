// Dialog units: a template's positions and sizes scale with its font, as on Windows. A
// horizontal unit is a quarter of the font's average character width, a vertical unit an
// eighth of its height.
#pragma once

#include <QRect>

class QFont;

struct DialogBaseUnits {
  int Width;   // average width of the letters A-Z and a-z, rounded
  int Height;  // character height
};

DialogBaseUnits BaseUnitsOf(const QFont& font);
QPoint DialogUnitsToPixels(const DialogBaseUnits& base, int x, int y);
QRect DialogUnitsToPixels(const DialogBaseUnits& base, int x, int y, int width, int height);
