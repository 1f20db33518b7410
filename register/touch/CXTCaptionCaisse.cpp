#include "register/touch/CXTCaptionCaisse.h"

#include <QMouseEvent>
#include <QPainter>

#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/CXTPDockingPaneCaisse.h"

namespace {
// The height the buttons take: the caption less a pixel above and below.
constexpr int kH = CXTCaptionCaisse::kCaptionHeight - 2;
}  // namespace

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
    m_previous = MakeButton(QStringLiteral("<<"), kCmdPrevious, QRect(1, 1, 2 * (kH + 1) - 1, kH));
    connect(m_previous, &QAbstractButton::clicked, this, [this] { Forward(kCmdPrevious, m_previous); });
  }
  if (!m_next) {
    m_next = MakeButton(QStringLiteral(">>"), kCmdNext, QRect(1, 1, 2 * (kH + 1) - 1, kH));
    connect(m_next, &QAbstractButton::clicked, this, [this] { Forward(kCmdNext, m_next); });
    reposition = true;
  }
  if (reposition) m_next->move(width() - 2 * (kH + 1), 1);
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
  // Beside the buttons, 10 pixels in from each side.
  int left = 10, right = width() - 10;
  for (CHoverButtonEx* b : {m_previous, m_subtotal})
    if (b) left = qMax(left, b->geometry().right() + 1 + 10);
  if (m_next) right = qMin(right, m_next->x() - 10);
  return QRect(left, 0, qMax(0, right - left), height());
}

QString CXTCaptionCaisse::ShownText() const {
  const QString title = m_pane ? m_pane->windowTitle() : QString();
  return fontMetrics().elidedText(title, Qt::ElideRight, TextRect().width());
}

bool CXTCaptionCaisse::IsVertical() const {
  return m_pane && (m_pane->features() & QDockWidget::DockWidgetVerticalTitleBar);
}

void CXTCaptionCaisse::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_pane && m_pane->GetManager() && m_pane->GetManager()->GetCustomTheme() &&
      m_pane->GetManager()->GetCustomTheme()->DrawCaption(painter, *this))
    return;
  painter.fillRect(rect(), palette().color(QPalette::Window));
  const QString text = ShownText();
  if (text.isEmpty()) return;
  if (m_upsideDown) {
    // Turned about the caption, to read from the other side of the screen.
    painter.translate(width(), height());
    painter.rotate(180);
  }
  const QRect area = TextRect();
  const QRect drawn = m_upsideDown ? QRect(width() - area.right() - 1, 0, area.width(), height()) : area;
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(drawn, m_alignment | Qt::TextSingleLine, text);
}

void CXTCaptionCaisse::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_next) m_next->move(width() - 2 * (kH + 1), 1);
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
