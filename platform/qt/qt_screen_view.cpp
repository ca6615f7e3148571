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

void ScreenView::Refresh() {
  update(QRect(QPoint(0, 0), picture_.size()));
}

void ScreenView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRect page(QPoint(0, 0), picture_.size());
  const QRegion around = QRegion(event->rect()).subtracted(page);
  for (const QRect& rect : around) {
    painter.fillRect(rect, Qt::black);
  }
  if (!picture_.isNull() && event->rect().intersects(page)) {
    painter.drawImage(QPoint(0, 0), picture_);
  }
}
