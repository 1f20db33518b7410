#include "register/touch/CRectTrackerCaisse.h"

namespace {

bool DragsLeft(int h) {
  return h == CRectTrackerCaisse::kTopLeft || h == CRectTrackerCaisse::kBottomLeft || h == CRectTrackerCaisse::kLeft;
}
bool DragsTop(int h) {
  return h == CRectTrackerCaisse::kTopLeft || h == CRectTrackerCaisse::kTopRight || h == CRectTrackerCaisse::kTop;
}
bool DragsRight(int h) {
  return h == CRectTrackerCaisse::kTopRight || h == CRectTrackerCaisse::kBottomRight || h == CRectTrackerCaisse::kRight;
}
bool DragsBottom(int h) {
  return h == CRectTrackerCaisse::kBottomRight || h == CRectTrackerCaisse::kBottomLeft ||
         h == CRectTrackerCaisse::kBottom;
}

}  // namespace

CRectTrackerCaisse::CRectTrackerCaisse(QSize area, const QRect& rect, int handleSize)
    : m_area(area), m_rect(Sides::Of(rect)), m_start(m_rect), m_handleSize(handleSize > 0 ? handleSize : 8) {}

QRect CRectTrackerCaisse::HandleRect(int handle) const {
  const Sides& r = m_rect;
  const int s = m_handleSize;
  const int midX = (r.left + r.right - s) / 2, midY = (r.top + r.bottom - s) / 2;
  switch (handle) {
    case kTopLeft: return QRect(r.left, r.top, s, s);
    case kTopRight: return QRect(r.right - s, r.top, s, s);
    case kBottomRight: return QRect(r.right - s, r.bottom - s, s, s);
    case kBottomLeft: return QRect(r.left, r.bottom - s, s, s);
    case kTop: return QRect(midX, r.top, s, s);
    case kRight: return QRect(r.right - s, midY, s, s);
    case kBottom: return QRect(midX, r.bottom - s, s, s);
    case kLeft: return QRect(r.left, midY, s, s);
    default: return QRect();
  }
}

int CRectTrackerCaisse::HitTest(QPoint point) const {
  for (int h = kTopLeft; h <= kLeft; ++h)
    if (HandleRect(h).contains(point)) return h;
  return m_rect.ToRect().contains(point) ? kMiddle : kNone;
}

void CRectTrackerCaisse::Begin(int handle, QPoint point) {
  m_handle = handle;
  m_from = point;
  m_start = m_rect;
}

QRect CRectTrackerCaisse::Drag(QPoint point) {
  if (m_handle == kNone) return Rect();
  const int dx = point.x() - m_from.x(), dy = point.y() - m_from.y();
  Sides r = m_start;
  if (m_handle == kMiddle) {
    r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
  } else {
    if (DragsLeft(m_handle)) r.left += dx;
    if (DragsRight(m_handle)) r.right += dx;
    if (DragsTop(m_handle)) r.top += dy;
    if (DragsBottom(m_handle)) r.bottom += dy;
  }
  m_rect = AdjustRect(m_handle, r);
  return Rect();
}

CRectTrackerCaisse::Sides CRectTrackerCaisse::AdjustRect(int h, Sides r) const {
  const bool move = h == kMiddle;
  // Top and left stay at 0 or more; a move keeps the size.
  if (r.left < 0) {
    if (move) r.right -= r.left;
    r.left = 0;
  }
  if (r.top < 0) {
    if (move) r.bottom -= r.top;
    r.top = 0;
  }
  // No inverted rectangle: the dragged side stops at the other.
  if (r.right < r.left) {
    if (DragsLeft(h))
      r.left = r.right;
    else
      r.right = r.left;
  }
  if (r.bottom < r.top) {
    if (DragsTop(h))
      r.top = r.bottom;
    else
      r.bottom = r.top;
  }
  // At least one pixel, on the dragged side.
  if (r.right == r.left) {
    if (DragsLeft(h) && r.right > 0)
      --r.left;
    else
      ++r.right;
  }
  if (r.bottom == r.top) {
    if (DragsTop(h) && r.bottom > 0)
      --r.top;
    else
      ++r.bottom;
  }
  // Inside the layout area.
  if (m_area.width() > 0 && r.right > m_area.width()) {
    if (move) r.left = qMax(0, r.left - (r.right - m_area.width()));
    r.right = m_area.width();
    if (r.right <= r.left) r.left = r.right - 1;
  }
  if (m_area.height() > 0 && r.bottom > m_area.height()) {
    if (move) r.top = qMax(0, r.top - (r.bottom - m_area.height()));
    r.bottom = m_area.height();
    if (r.bottom <= r.top) r.top = r.bottom - 1;
  }
  return r;
}
