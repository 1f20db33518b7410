#include "register/touch/CCaisseDialog.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QTabBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>

#include "register/settings/ScreenSettingsStore.h"

namespace {

const char kPane[] = "Boîtes de dialogue";

// The buttons of a calendar that keep their own colours.
bool OwnColours(const QString& name) {
  for (int id : {27371, 27372, 27373, 27374, 28205, 28206, 28207, 28208, 28254, 28255})
    if (name == QStringLiteral("ctl%1").arg(id)) return true;
  return false;
}

QPainterPath Rounded(const QRectF& rect) { return CCaisseDialog::RoundedPath(rect); }

}  // namespace

QPainterPath CCaisseDialog::RoundedPath(const QRectF& rect) {
  QPainterPath path;
  path.addRoundedRect(rect, kCorner / 2.0, kCorner / 2.0);
  return path;
}

CCaisseDialog::CCaisseDialog(unsigned templateId, QWidget* parent) : GDialog(templateId, parent) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setContentsMargins(kFrame, kFrame + kCaption, kFrame, kFrame);
}

void CCaisseDialog::BindButtons() {
  auto find = [this](int id) { return findChild<CHoverButtonEx*>(QStringLiteral("ctl%1").arg(id)); };
  m_ok = find(1);
  m_cancel = find(2);
  m_third = find(4);
}

bool CCaisseDialog::OnInitDialog() {
  const bool result = GDialog::OnInitDialog();
  BindButtons();
  ApplyButtonTheme();
  return result;
}

void CCaisseDialog::showEvent(QShowEvent* event) {
  GDialog::showEvent(event);
  if (m_touchTargets || event->spontaneous()) return;
  m_touchTargets = true;
  EnsureTouchTargets(this);
}

void CCaisseDialog::EnsureTouchTargets(QWidget* window) {
  // Check boxes and option buttons are touched as the keys are: their
  // whole line, at least a finger high.
  const QSize cible(kTouchTarget, kTouchTarget);
  QSize fenetre = window->size();
  for (QAbstractButton* bouton : window->findChildren<QAbstractButton*>()) {
    if (bouton->objectName().startsWith(QStringLiteral("qt_")) || bouton->isWindow()) continue;
    QWidget* parent = bouton->parentWidget();
    // The buttons of lists, tab bars, combos and spin boxes are theirs.
    if (!parent || qobject_cast<QAbstractItemView*>(parent) || qobject_cast<QTabBar*>(parent) ||
        qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QLineEdit*>(parent))
      continue;
    const QSize taille = bouton->size().expandedTo(bouton->minimumSize());
    if (taille.width() >= cible.width() && taille.height() >= cible.height()) continue;
    bouton->setMinimumSize(bouton->minimumSize().expandedTo(cible));
    if (parent->layout()) continue;
    // Placed by hand: grown around its middle, kept within its parent.
    QRect place = bouton->geometry();
    const QSize plus = taille.expandedTo(cible) - place.size();
    place.adjust(-plus.width() / 2, -plus.height() / 2, plus.width() - plus.width() / 2,
                 plus.height() - plus.height() / 2);
    if (place.left() < 0) place.moveLeft(0);
    if (place.top() < 0) place.moveTop(0);
    bouton->setGeometry(place);
    if (parent == window) fenetre = fenetre.expandedTo(QSize(place.right() + 1 + kFrame, place.bottom() + 1 + kFrame));
  }
  if (fenetre != window->size() && !window->layout()) window->resize(fenetre);
}

void CCaisseDialog::ThemeButton(CHoverButtonEx* button, bool colours) {
  const ERegKey pane = screen_store::PaneKey(kPane);
  button->SetHorizontal(true);
  button->LoadSkin(4803, 400, 50);
  screen_store::LogFont font;
  screen_store::ReadFont(pane, "Bouton Police", font);
  button->SetFont(font, false);
  if (colours) {
    button->SetFaceColor(screen_store::ReadColour(pane, "Bouton Couleur", screen_store::kOrange), false);
    button->SetTextColor(screen_store::ReadColour(pane, "Bouton Couleur Police", 0), false);
  }
  button->update();
}

void CCaisseDialog::ApplyButtonTheme() {
  for (CHoverButtonEx* button : findChildren<CHoverButtonEx*>()) ThemeButton(button, true);
}

void CCalendarTactileDlg::ApplyButtonTheme() {
  for (CHoverButtonEx* button : findChildren<CHoverButtonEx*>()) ThemeButton(button, !OwnColours(button->objectName()));
}

namespace {
// Dialog units of the dialogs' font, in pixels.
constexpr int kDluX = 3, kDluXDiv = 2, kDluY = 13, kDluYDiv = 8;
}  // namespace

QRect CCaisseDialog::Dlu(int x, int y, int width, int height) {
  return {kFrame + x * kDluX / kDluXDiv, kFrame + kCaption + y * kDluY / kDluYDiv, width * kDluX / kDluXDiv,
          height * kDluY / kDluYDiv};
}

QSize CCaisseDialog::DluSize(int width, int height) {
  return {2 * kFrame + width * kDluX / kDluXDiv, 2 * kFrame + kCaption + height * kDluY / kDluYDiv};
}

QRect CCaisseDialog::ClientRect() const {
  return QRect(kFrame, kFrame + kCaption, qMax(0, width() - 2 * kFrame), qMax(0, height() - 2 * kFrame - kCaption));
}

QPainterPath CCaisseDialog::Outline() const { return Rounded(QRectF(0, 0, width(), height())); }

void CCaisseDialog::Paint(QPainter& painter, const QRegion& region) {
  if (region.isEmpty()) return;
  PaintBackground(painter, region);
  PaintFrame(painter);
}

void CCaisseDialog::PaintBackground(QPainter& painter, const QRegion& region) {
  PaintGradient(painter, ClientRect(), palette().color(QPalette::Button), region);
}

void CCaisseDialog::PaintGradient(QPainter& painter, const QRect& client, const QColor& face, const QRegion& region) {
  // Read at each paint: a change of the settings shows at once.
  if (!client.isEmpty()) PaintGradient(painter, client, face, region, GradientColours());
}

uint64_t CCaisseDialog::LookStamp() { return screen_store::PaneKey(kPane).GetChangeStamp(); }

std::pair<QColor, QColor> CCaisseDialog::GradientColours() {
  const ERegKey pane = screen_store::PaneKey(kPane);
  return {screen_store::ColorFromRef(screen_store::ReadColour(pane, "Couleur Fond 1", screen_store::kOrange)),
          screen_store::ColorFromRef(screen_store::ReadColour(pane, "Couleur Fond 2", screen_store::kCream))};
}

void CCaisseDialog::PaintGradient(QPainter& painter, const QRect& client, const QColor& face, const QRegion& region,
                                  const std::pair<QColor, QColor>& colours) {
  if (client.isEmpty()) return;
  painter.save();
  QPainterPath clip = Rounded(client);
  if (!region.isEmpty()) {
    QPainterPath area;
    area.addRegion(region);
    clip = clip.intersected(area);
  }
  painter.setClipPath(clip);
  painter.fillRect(client, face);
  // From the middle of the top row to that of the bottom row, so that both
  // rows are the stored colours exactly.
  QLinearGradient gradient(QPointF(0, client.top() + 0.5), QPointF(0, client.bottom() + 0.5));
  gradient.setColorAt(0, colours.first);
  gradient.setColorAt(1, colours.second);
  painter.fillRect(client, gradient);
  painter.restore();
}

void CCaisseDialog::PaintFrame(QPainter& painter) { PaintFrameAround(painter, size(), ClientRect(), windowTitle()); }

void CCaisseDialog::PaintFrameAround(QPainter& painter, const QSize& size, const QRect& client, const QString& title) {
  const int width = size.width(), height = size.height();
  painter.save();
  QPainterPath frame = Rounded(QRectF(0, 0, width, height)).subtracted(Rounded(client));
  painter.setClipPath(frame);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::black);
  painter.setPen(QPen(QColor(127, 127, 127), 2));
  painter.drawPath(Rounded(QRectF(1, 1, width - 2, height - 2)));
  painter.setClipping(false);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, width - 1, client.top()), Qt::AlignCenter | Qt::TextSingleLine, title);
  painter.restore();
}

void CCaisseDialog::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  Paint(painter, event->region());
}

void CCaisseDialog::resizeEvent(QResizeEvent* event) {
  GDialog::resizeEvent(event);
  setMask(QRegion(Outline().toFillPolygon().toPolygon()));
  // The buttons take what lies under them again.
  for (CHoverButtonEx* button : findChildren<CHoverButtonEx*>()) button->ResetBackground();
  update();
}

void CCaisseDialog::changeEvent(QEvent* event) {
  GDialog::changeEvent(event);
  // Activation changes nothing of the drawn caption bar; the title may.
  if (event->type() == QEvent::WindowTitleChange) update(QRect(0, 0, width(), kFrame + kCaption));
}

void CCaisseDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && event->position().y() < kFrame + kCaption) {
    m_dragging = true;
    m_dragFrom = event->globalPosition().toPoint() - pos();
    event->accept();
    return;
  }
  GDialog::mousePressEvent(event);
}

void CCaisseDialog::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragging) {
    move(event->globalPosition().toPoint() - m_dragFrom);
    event->accept();
    return;
  }
  GDialog::mouseMoveEvent(event);
}

void CCaisseDialog::mouseReleaseEvent(QMouseEvent* event) {
  if (m_dragging && event->button() == Qt::LeftButton) {
    m_dragging = false;
    event->accept();
    return;
  }
  GDialog::mouseReleaseEvent(event);
}
