// A pad of 63 skinned 70 × 40 touch buttons with captions painted 100
// times, beside a plain widget whose QPainter draws the same untinted skin
// tiles and the same captions word-wrapped in the same places. Alternated
// blocks in one process; prints both sides' times per paint and the ratio
// with its spread.
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <vector>

#include "bench/Alternate.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/SkinImage.h"

namespace {

constexpr int kColumns = 9, kRows = 7;  // 63 buttons
constexpr int kWidth = 70, kHeight = 40;
constexpr int kRounds = 20, kPerBlock = 5;  // 100 paints a side

QString Caption(int i) { return QStringLiteral("Article %1 crème brûlée").arg(i); }
QRect Place(int i) { return QRect((i % kColumns) * (kWidth + 4), (i / kColumns) * (kHeight + 4), kWidth, kHeight); }

class PlainPad : public QWidget {
 public:
  explicit PlainPad(const QImage& tile) : m_tile(tile.scaled(kWidth, kHeight)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF4, 0xA8, 0x53));
    for (int i = 0; i < kColumns * kRows; ++i) {
      const QRect place = Place(i);
      painter.drawImage(place.topLeft(), m_tile);
      painter.drawText(place.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextWordWrap, Caption(i));
    }
  }

 private:
  QImage m_tile;
};

class Pad : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xF4, 0xA8, 0x53)); }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QSize size(kColumns * (kWidth + 4), kRows * (kHeight + 4));

  Pad pad;
  pad.resize(size);
  std::vector<CHoverButtonEx*> buttons;
  for (int i = 0; i < kColumns * kRows; ++i) {
    auto* button = new CHoverButtonEx(&pad);
    button->setGeometry(Place(i));
    button->setText(Caption(i));
    if (!button->LoadSkin(4803, 400, 50)) {
      std::fprintf(stderr, "skin 4803 missing\n");
      return 1;
    }
    button->SetFaceColor(0x3C82D7 + i);
    buttons.push_back(button);
  }
  QFile file(QStringLiteral(":/skins/4803.raw"));
  file.open(QIODevice::ReadOnly);
  const QByteArray raw = file.readAll();
  const QImage skin(reinterpret_cast<const uchar*>(raw.constData()), 400, 50, 400 * 4, QImage::Format_RGBA8888);
  PlainPad plain(skin.copy(touch_skin::TileRect(400, 50, true, touch_skin::kNormal)));
  plain.resize(size);
  pad.show();
  plain.show();

  QImage target(size, QImage::Format_ARGB32_Premultiplied);
  const Alternated a = Alternate(
      kRounds, kPerBlock,
      [&] {
        for (int i = 0; i < kPerBlock; ++i) pad.render(&target);
      },
      [&] {
        for (int i = 0; i < kPerBlock; ++i) plain.render(&target);
      });
  PrintAlternated("pad of 63 touch buttons", kRounds, a, "QPainter");
  return a.ratio <= 3 ? 0 : 1;
}
