// Painting the client area. Pixels are copied one to one; when the desktop scales windows
// they are enlarged without smoothing, so the page stays sharp.
#include "platform/qt/qt_screen_view.h"

#include <QPaintEvent>
#include <QPainter>

ScreenView::ScreenView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
  // The window procedure takes every key, so the view holds the keyboard focus.
  setFocusPolicy(Qt::StrongFocus);
}

namespace {

// The picture's size in the window's own units, whatever it was enlarged by.
QRect PageRect(const QImage& picture) {
  return QRect(QPoint(0, 0), picture.deviceIndependentSize().toSize());
}

}  // namespace

// Painted now rather than at the event loop's next turn: a key's new page reaches the window
// before the program takes its next message.
void ScreenView::Refresh() {
  repaint(PageRect(picture_));
}

int ScreenView::WholeScale() const {
  const qreal ratio = devicePixelRatioF();
  for (int scale = 2; scale <= 4; ++scale) {
    if (ratio == scale) {
      return scale;
    }
  }
  return 1;
}

void ScreenView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRect page = PageRect(picture_);
  const QRegion around = QRegion(event->rect()).subtracted(page);
  for (const QRect& rect : around) {
    painter.fillRect(rect, Qt::black);
  }
  if (!picture_.isNull() && event->rect().intersects(page)) {
    painter.drawImage(QPoint(0, 0), picture_);
  }
}
