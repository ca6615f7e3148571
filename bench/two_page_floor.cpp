// The floor of a key press to changed pixels: the least a Qt Widgets window does to show a
// new page for a key. Two pictures of the view's size and pixel format (640 x 480,
// QImage::Format_RGB32, as the Qt backend's view), made at start; any key press swaps which
// one is shown and asks for a repaint, nothing else. key_press_bench times it beside the
// real program, by the same procedure. The window is titled "Two-page floor".
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <cstdint>
#include <random>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Random colours, so that every line of one page differs from the same line of the other.
QImage RandomPage(unsigned seed) {
  QImage page(kWidth, kHeight, QImage::Format_RGB32);
  std::mt19937 random(seed);
  for (int y = 0; y < kHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      line[x] = 0xFF000000u | (static_cast<uint32_t>(random()) & 0xFFFFFFu);
    }
  }
  return page;
}

class TwoPages : public QWidget {
 public:
  TwoPages() : pages_{RandomPage(1), RandomPage(2)} {
    // As the program's view: every pixel is painted, so Qt clears nothing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kWidth, kHeight);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    shown_ = 1 - shown_;
    update();
    event->accept();
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), pages_[shown_]);
  }

 private:
  QImage pages_[2];
  int shown_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TwoPages window;
  window.setWindowTitle(QStringLiteral("Two-page floor"));
  window.show();
  window.activateWindow();
  return application.exec();
}
