// The main window's client area: the last presented screen at the top left, black around it.
#pragma once

#include <QImage>
#include <QWidget>

class ScreenView : public QWidget {
 public:
  explicit ScreenView(QWidget* parent);

  // The picture shown; changed in place by a presentation, followed by Refresh().
  QImage* Picture() { return &picture_; }
  void Refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};
