#include "register/touch/CXTCaptionCaisse.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/CXTPDockingPaneCaisse.h"

namespace {
// The height the buttons take: the caption less a pixel above and below.
constexpr int kH = CXTCaptionCaisse::kCaptionHeight - 2;
// A smaller title font, in whole pixels, down to this share of the
// caption's font and never under kMinTitlePixels.
constexpr double kMinTitleShare = 0.75;
constexpr int kMinTitlePixels = 8;
// Beside a button and from a side without one.
constexpr int kBesideButton = 4, kFromSide = 10;

// `text` broken at the space that leaves the shorter longest line.
QString TwoLines(const QString& text, const QFontMetrics& metrics, int& widest) {
  QString best;
  widest = -1;
  for (qsizetype at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
    const QString first = text.left(at), second = text.mid(at + 1).trimmed();
    if (second.isEmpty()) continue;
    const int width = qMax(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
    if (widest < 0 || width < widest) {
      widest = width;
      best = first + QLatin1Char('\n') + second;
    }
  }
  return best;
}

}  // namespace

CaptionText FitCaptionText(const QString& title, const QFont& font, int length, int thickness) {
  CaptionText fitted{font, title, false};
  if (title.isEmpty() || length <= 0) {
    fitted.text.clear();
    return fitted;
  }
  if (QFontMetrics(font).horizontalAdvance(title) <= length) return fitted;
  const int pixels = QFontInfo(font).pixelSize();
  const int smallest = qMax(kMinTitlePixels, static_cast<int>(pixels * kMinTitleShare + 0.5));
  auto sized = [&](int size) {
    QFont smaller = font;
    smaller.setPixelSize(size);
    return smaller;
  };
  // One line in a smaller font, then two lines from the font's own size.
  for (int size = pixels - 1; size >= smallest; --size) {
    const QFont smaller = sized(size);
    if (QFontMetrics(smaller).horizontalAdvance(title) <= length) return {smaller, title, false};
  }
  for (int size = pixels; size >= smallest; --size) {
    const QFont smaller = size == pixels ? font : sized(size);
    const QFontMetrics metrics(smaller);
    if (2 * metrics.height() > thickness) continue;
    int widest = 0;
    const QString lines = TwoLines(title, metrics, widest);
    if (lines.isEmpty()) break;
    if (widest <= length) return {smaller, lines, true};
  }
  fitted.text = QFontMetrics(font).elidedText(title, Qt::ElideRight, length);
  return fitted;
}

CXTCaptionCaisse::CXTCaptionCaisse(CXTPDockingPaneCaisse* pane, QWidget* parent) : QWidget(parent), m_pane(pane) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize CXTCaptionCaisse::sizeHint() const { return QSize(6 * (kH + 1), kCaptionHeight); }
QSize CXTCaptionCaisse::minimumSizeHint() const { return QSize(20, kCaptionHeight); }

CHoverButtonEx* CXTCaptionCaisse::MakeButton(const QString& caption, int id, const QRect& rect) {
  auto* button = new CHoverButtonEx(this);
  button->Create(caption, false, rect, this, id);
  button->SetButtonSize(rect.width(), rect.height());
  button->SetDrawMode(touch_skin::kNineSlice);
  button->SetFaceColor(screen_store::ReadColour(m_pane->StoreKey(), "Couleur Bouton Navigation", screen_store::kOrange));
  return button;
}

bool CXTCaptionCaisse::CreateNavigationButtons(bool reposition) {
  if (!m_pane) return false;
  if (!m_previous) {
    m_previous = MakeButton(QStringLiteral("<<"), kCmdPrevious, QRect(1, 1, NavigationWidth(), kH));
    connect(m_previous, &QAbstractButton::clicked, this, [this] { Forward(kCmdPrevious, m_previous); });
  }
  if (!m_next) {
    m_next = MakeButton(QStringLiteral(">>"), kCmdNext, QRect(1, 1, NavigationWidth(), kH));
    connect(m_next, &QAbstractButton::clicked, this, [this] { Forward(kCmdNext, m_next); });
    reposition = true;
  }
  if (reposition) PlaceNavigationButtons();
  update();
  return true;
}

bool CXTCaptionCaisse::CreateSubtotalButton() {
  if (!m_pane) return false;
  if (!m_subtotal) {
    m_subtotal = MakeButton(QStringLiteral("+"), kCmdSubtotal, QRect(2 * kH + 3, 1, kH, kH));
    m_subtotal->SetHorizontal(true);
    m_subtotal->LoadSkin(4807, 400, 50);
    connect(m_subtotal, &QAbstractButton::clicked, this, &CXTCaptionCaisse::OnSubtotal);
  }
  update();
  return true;
}

bool CXTCaptionCaisse::EnsureNavigationButtons() {
  if (isHidden()) return false;
  if (m_previous && m_next) return true;
  return CreateNavigationButtons(false);
}

void CXTCaptionCaisse::Forward(int id, QWidget* sender) {
  if (!m_pane) return;
  for (QWidget* child : m_pane->findChildren<QWidget*>())
    if (auto* target = dynamic_cast<IPaneCommandTarget*>(child)) target->OnPaneCommand(id, sender);
}

void CXTCaptionCaisse::OnSubtotal() {
  if (m_pane && m_pane->GetId() == CXTPDockingPaneCaisse::kTicketPane) {
    for (QWidget* child : m_pane->findChildren<QWidget*>()) {
      auto* view = dynamic_cast<ISubtotalView*>(child);
      if (!view) continue;
      if (view->IsSubtotalMode())
        view->LeaveSubtotalMode();
      else
        view->EnterSubtotalMode();
      m_subtotal->setText(view->IsSubtotalMode() ? QStringLiteral("-") : QStringLiteral("+"));
      break;
    }
  }
  Forward(kCmdSubtotal, m_subtotal);
}

QRect CXTCaptionCaisse::TextRect() const {
  int left = kFromSide, right = width() - kFromSide;
  for (CHoverButtonEx* b : {m_previous, m_subtotal})
    if (b) left = qMax(left, b->geometry().right() + 1 + kBesideButton);
  if (m_next) right = qMin(right, m_next->x() - kBesideButton);
  return QRect(left, 0, qMax(0, right - left), height());
}

CaptionText CXTCaptionCaisse::Fitted() const {
  const QRect room = TextRect();
  return FitCaptionText(m_pane ? m_pane->windowTitle() : QString(), font(), room.width(), room.height());
}

QString CXTCaptionCaisse::ShownText() const { return Fitted().text; }

bool CXTCaptionCaisse::IsVertical() const {
  return m_pane && (m_pane->features() & QDockWidget::DockWidgetVerticalTitleBar);
}

void CXTCaptionCaisse::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_pane && m_pane->GetManager() && m_pane->GetManager()->GetCustomTheme() &&
      m_pane->GetManager()->GetCustomTheme()->DrawCaption(painter, *this))
    return;
  painter.fillRect(rect(), palette().color(QPalette::Window));
  const CaptionText text = Fitted();
  if (text.text.isEmpty()) return;
  const QRect area = TextRect();
  if (m_upsideDown) {
    // Turned about the caption, to read from the other side of the screen.
    painter.translate(width(), height());
    painter.rotate(180);
  }
  const QRect drawn = m_upsideDown ? QRect(width() - area.right() - 1, 0, area.width(), height()) : area;
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setFont(text.font);
  painter.drawText(drawn, m_alignment | (text.twoLines ? 0 : Qt::TextSingleLine), text.text);
}

int CXTCaptionCaisse::NavigationWidth() const { return qMin(2 * (kH + 1) - 1, qMax(kH, (width() - 3) / 2)); }

void CXTCaptionCaisse::PlaceNavigationButtons() {
  const int w = NavigationWidth();
  for (CHoverButtonEx* b : {m_previous, m_next})
    if (b && b->width() != w) b->SetButtonSize(w, kH);
  if (m_next) m_next->move(width() - w - 1, 1);
}

void CXTCaptionCaisse::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceNavigationButtons();
}

void CXTCaptionCaisse::mouseDoubleClickEvent(QMouseEvent* event) {
  // No floating or docking by a double click.
  event->accept();
}

void CXTCaptionCaisse::mousePressEvent(QMouseEvent* event) {
  // Outside the layout mode the pane does not move; in it, the dock drags.
  if (m_pane && m_pane->features() & QDockWidget::DockWidgetMovable)
    event->ignore();
  else
    event->accept();
}

void CXTCaptionCaisse::mouseMoveEvent(QMouseEvent* event) { mousePressEvent(event); }
