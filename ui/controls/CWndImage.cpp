#include "ui/controls/CWndImage.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "ui/controls/ECommandMessage.h"

bool CWndImage::s_read = false;
bool CWndImage::s_fit = false;
int CWndImage::s_align = CWndImage::alignCentre;
int CWndImage::s_mode = CWndImage::modeNaturel;
int CWndImage::s_horizontal = CWndImage::alignGauche;
int CWndImage::s_vertical = CWndImage::alignGauche;
double CWndImage::s_zoom = 1.0;

namespace {
ERegKey CleImages() { return ERegKey("Images", EREG_ROOT_PROGRAM); }
}  // namespace

void CWndImage::ResetSettings() {
  s_read = false;
  s_fit = false;
  s_align = alignCentre;
  s_mode = modeNaturel;
  s_horizontal = s_vertical = alignGauche;
  s_zoom = 1.0;
}

CWndImage::CWndImage(QWidget* parent) : QWidget(parent) {
  if (!s_read) {
    s_read = true;
    s_fit = CleImages()["Streched"].Get(0u) != 0;
    s_align = static_cast<int>(CleImages()["Align"].Get(uint32_t(alignCentre)));
  }
  setAutoFillBackground(false);
}

bool CWndImage::ReplaceStatic(QWidget* placeholder, int id) {
  if (!placeholder || !placeholder->parentWidget()) return false;
  QWidget* parent = placeholder->parentWidget();
  QImage taken;
  if (auto* label = qobject_cast<QLabel*>(placeholder)) {
    if (!label->pixmap().isNull()) taken = label->pixmap().toImage();
  }
  setParent(parent);
  setGeometry(placeholder->geometry());
  setObjectName(placeholder->objectName());
  setToolTip(placeholder->toolTip());
  m_id = id;
  const bool shown = placeholder->isVisibleTo(parent);
  placeholder->deleteLater();
  placeholder->hide();
  setVisible(shown);
  if (!taken.isNull()) {
    SetBitmap(taken);
    SetDisplayMode(modeAjuste);
  }
  if (s_fit) SetDisplayMode(modeAjuste);
  else SetAlignment(s_align, 0);
  return true;
}

void CWndImage::SetBitmap(const QImage& bitmap) {
  if (bitmap.cacheKey() == m_bitmap.cacheKey() && bitmap.isNull() == m_bitmap.isNull()) return;
  m_bitmap = bitmap;
  m_source = bitmap.isNull() ? QRect() : QRect(QPoint(0, 0), bitmap.size());
  Layout(true);
}

void CWndImage::SetDisplayMode(int mode) {
  if (mode == s_mode) return;
  s_mode = mode;
  Layout(true);
}

void CWndImage::SetAlignment(int horizontal, int vertical) {
  bool change = false;
  if (horizontal && horizontal != s_horizontal) {
    s_horizontal = horizontal;
    change = true;
  }
  if (vertical && vertical != s_vertical) {
    s_vertical = vertical;
    change = true;
  }
  if (change) Layout(true);
}

void CWndImage::Layout(bool redraw) {
  const int w = width(), h = height();
  if (w == 0 || h == 0 || m_source.isEmpty()) {
    m_dest = QRect();
    if (redraw) update();
    return;
  }
  int dw = m_source.width(), dh = m_source.height();
  s_zoom = 1.0;
  if (s_mode == modeAjuste) {
    s_zoom = std::min(double(w) / m_source.width(), double(h) / m_source.height());
    dw = static_cast<int>(s_zoom * m_source.width());
    dh = static_cast<int>(s_zoom * m_source.height());
  }
  auto offset = [](int align, int space, int size) {
    return align == alignCentre ? (space - size) / 2 : align == alignDroite ? space - size : 0;
  };
  m_dest = QRect(offset(s_horizontal, w, dw), offset(s_vertical, h, dh), dw, dh);
  if (redraw) update();
}

void CWndImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QBrush fond = palette().button();
  if (m_dest.isEmpty() || m_bitmap.isNull()) {
    painter.fillRect(rect(), fond);
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(m_dest, m_bitmap, m_source);
  const int w = width(), h = height();
  painter.fillRect(QRect(0, 0, m_dest.left(), h), fond);
  painter.fillRect(QRect(m_dest.left(), 0, m_dest.width(), m_dest.top()), fond);
  painter.fillRect(QRect(m_dest.right() + 1, 0, w - m_dest.right() - 1, h), fond);
  painter.fillRect(QRect(m_dest.left(), m_dest.bottom() + 1, m_dest.width(), h - m_dest.bottom() - 1), fond);
}

void CWndImage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout(true);
}

QMenu* CWndImage::BuildMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  const bool second = m_menu == kMenuSecond;
  auto add = [&](int id, const char* text, bool checkable, bool checked, bool enabled) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setData(id);
    action->setCheckable(checkable);
    action->setChecked(checked);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  };
  add(second ? ID_CHOISIR_2 : ID_CHOISIR, "&Choisir une image", false, false, true);
  add(second ? ID_SUPPRIMER_2 : ID_SUPPRIMER, "&Supprimer l'image", false, false, !m_bitmap.isNull());
  if (m_proprietes) add(ID_PROPRIETES, "&Propriétés de l'image...", false, false, !m_bitmap.isNull());
  menu->addSeparator();
  add(ID_CENTRE, "Centré", true, s_align == alignCentre, true);
  add(ID_GAUCHE, "A gauche", true, s_align == alignGauche, true);
  add(ID_DROITE, "A droite", true, s_align == alignDroite, true);
  add(ID_AJUSTER, "Ajuster à la taille du contenu", true, s_fit, true);
  return menu;
}

void CWndImage::OnCommand(int id) {
  switch (id) {
    case ID_SUPPRIMER:
    case ID_CHOISIR:
    case ID_CHOISIR_2:
    case ID_SUPPRIMER_2:
    case ID_PROPRIETES:
      SendCommandMessage(parentWidget(), id, 0, nullptr);
      break;
    case ID_CENTRE:
    case ID_GAUCHE:
    case ID_DROITE:
      s_align = id == ID_CENTRE ? alignCentre : id == ID_GAUCHE ? alignGauche : alignDroite;
      SetAlignment(s_align, 0);
      CleImages()["Align"].Set(uint32_t(s_align));
      break;
    case ID_AJUSTER:
      SetDisplayMode(s_fit ? modeNaturel : modeAjuste);
      s_fit = !s_fit;
      CleImages()["Streched"].Set(uint32_t(s_fit));
      break;
  }
}

void CWndImage::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    QMenu* menu = BuildMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPosition().toPoint());
  }
  QWidget::mousePressEvent(event);
}

void CWndImage::contextMenuEvent(QContextMenuEvent* event) {
  if (m_menuParent && event->reason() == QContextMenuEvent::Mouse)
    event->accept();
  else
    event->ignore();
}

bool CWndImage::ShowProprietes(QWidget* parent) const {
  if (m_bitmap.isNull()) return false;
  CInfoImage dialog(m_bitmap, parent);
  dialog.exec();
  return true;
}

CInfoImage::CInfoImage(const QImage& bitmap, QWidget* parent) : QDialog(parent), m_bitmap(bitmap) {
  setWindowTitle(QStringLiteral("Propriétés de l'image"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* dimensions = new QLabel(DimensionsText(), this);
  dimensions->setObjectName("ctl27023");
  auto* colours = new QLabel(ColoursText(), this);
  colours->setObjectName("ctl27024");
  form->addRow(QStringLiteral("Dimensions :"), dimensions);
  form->addRow(QStringLiteral("Nombre de Couleurs :"), colours);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

QString CInfoImage::DimensionsText() const {
  Chaine format, text;
  format.LoadString(IDS_DIMENSIONS);
  text.Format(format.GetString(), m_bitmap.width(), m_bitmap.height());
  return ToQString(text);
}

QString CInfoImage::ColoursText() const {
  // 2 to the power 32 for 32 bits per pixel: counted in 64 bits.
  const int depth = std::clamp(m_bitmap.isNull() ? 0 : m_bitmap.depth(), 0, 32);
  return QString::number(uint64_t(1) << depth);
}
