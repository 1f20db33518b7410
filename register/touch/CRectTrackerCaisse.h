#pragma once
// CRectTrackerCaisse: the geometry of moving or resizing an item of the
// sales screen in its layout mode, without a widget: the nine handles of
// the item's rectangle, the sides each one drags, and the rules that keep
// the rectangle upright, at least one pixel wide and high, and inside the
// layout area when there is one. Sides are Windows-style: right and bottom
// lie just past the item.
#include <QPoint>
#include <QRect>

class CRectTrackerCaisse {
 public:
  enum Handle {
    kNone = -1,
    kTopLeft = 0,
    kTopRight = 1,
    kBottomRight = 2,
    kBottomLeft = 3,
    kTop = 4,
    kRight = 5,
    kBottom = 6,
    kLeft = 7,
    kMiddle = 8,
  };
  struct Sides {
    int left = 0, top = 0, right = 0, bottom = 0;
    QRect ToRect() const { return QRect(left, top, right - left, bottom - top); }
    static Sides Of(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    bool operator==(const Sides&) const = default;
  };

  // Without a layout area: only the upper and left edges bound the item.
  CRectTrackerCaisse() = default;
  // `area`: the size of the layout area (its client rectangle), empty for
  // none; `rect`: the item's rectangle in it.
  CRectTrackerCaisse(QSize area, const QRect& rect, int handleSize = 8);

  // The handle under `point`: the corners and the middles of the sides,
  // inside the rectangle, else the middle when the point is inside it.
  int HitTest(QPoint point) const;
  // The square of a handle.
  QRect HandleRect(int handle) const;

  // Starts dragging `handle` from `point`.
  void Begin(int handle, QPoint point);
  // Drags to `point`: the handle's sides follow the pointer, then the
  // rules apply. The rectangle reached.
  QRect Drag(QPoint point);
  int DraggedHandle() const { return m_handle; }

  QRect Rect() const { return m_rect.ToRect(); }
  // The rules applied to `sides` dragged by `handle`.
  Sides AdjustRect(int handle, Sides sides) const;

 private:
  QSize m_area;
  Sides m_rect;
  Sides m_start;
  QPoint m_from;
  int m_handle = kNone;
  int m_handleSize = 8;
};
