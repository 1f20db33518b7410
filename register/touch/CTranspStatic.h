#pragma once
// CTranspStatic: a window that carries a transparency flag for its owner
// (the owner paints what lies under it, or not).
#include <QWidget>

class CTranspStatic : public QWidget {
  Q_OBJECT

 public:
  explicit CTranspStatic(QWidget* parent = nullptr) : QWidget(parent) {}

  // Stores the flag and repaints; the previous flag.
  bool SetTransparent(bool transparent) {
    const bool previous = m_transparent;
    m_transparent = transparent;
    update();
    return previous;
  }
  bool IsTransparent() const { return m_transparent; }

 private:
  bool m_transparent = true;
};
