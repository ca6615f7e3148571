// The main window's client area: the last presented screen at the top left, black around it.
#pragma once

#include <QImage>
#include <QWidget>

struct BITMAP;
class QPainter;

class ScreenView : public QWidget {
 public:
  explicit ScreenView(QWidget* parent);

  // Shows the bitmap's pixels: paints them into the window at once (nothing while the view is
  // hidden), then keeps a copy of them, the picture every later paint shows whatever the
  // bitmap holds by then.
  void Present(BITMAP* bitmap);
  // The desktop's scale of the window's pixels when it is 2, 3 or 4 times, else 1: a picture
  // enlarged that much beforehand is painted one to one, with no scaling while painting.
  int WholeScale() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool PaintStraight(QPainter* painter, const QRegion& region);
  void TakePicture();

  BITMAP* presenting_ = nullptr;  // the bitmap of the presentation being painted
  bool pictureTaken_ = false;     // by that paint itself
  QImage picture_;
};
