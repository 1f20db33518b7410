#pragma once
// CStaticBandeau: the banner's picture, stretched over the whole of its
// area whatever their sizes.
#include <QLabel>

class CStaticBandeau : public QLabel {
  Q_OBJECT

 public:
  explicit CStaticBandeau(QWidget* parent = nullptr) : QLabel(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};
