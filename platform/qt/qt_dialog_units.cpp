// Dialog units to pixels, with the font metrics of the dialog being built.
#include "platform/qt/qt_dialog_units.h"

#include <QFontMetrics>
#include <QString>

#include <cmath>

namespace {

// Windows' MulDiv: the product divided, rounded to the nearest whole number.
int ScaleRounded(int value, int numerator, int denominator) {
  return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return DialogBaseUnits{(letters + 26) / 52, metrics.height()};
}

QPoint DialogUnitsToPixels(const DialogBaseUnits& base, int x, int y) {
  return QPoint(ScaleRounded(x, base.Width, 4), ScaleRounded(y, base.Height, 8));
}

QRect DialogUnitsToPixels(const DialogBaseUnits& base, int x, int y, int width, int height) {
  return QRect(DialogUnitsToPixels(base, x, y),
               QSize(ScaleRounded(width, base.Width, 4), ScaleRounded(height, base.Height, 8)));
}
