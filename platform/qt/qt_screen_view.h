// The main window's client area: the last presented screen at the top left, black around it.
#pragma once

#include <QImage>
#include <QWidget>

class ScreenView : public QWidget {
 public:
  explicit ScreenView(QWidget* parent);

  // The picture shown; changed in place by a presentation, followed by Refresh(), which
  // paints it into the window at once (nothing while the view is hidden).
  QImage* Picture() { return &picture_; }
  void Refresh();
  // The desktop's scale of the window's pixels when it is 2, 3 or 4 times, else 1: a picture
  // enlarged that much beforehand is painted one to one, with no scaling while painting.
  int WholeScale() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};
