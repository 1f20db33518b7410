#include "register/touch/CHoverButtonEx.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QImageReader>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStyleOptionButton>
#include <QToolTip>
#include <string>

#include "base/NativePath.h"
#include "base/RegularFile.h"
#include "framework/qt/QtText.h"
#include "register/touch/CRectTrackerCaisse.h"

namespace {

std::function<void()>& Hook() {
  static std::function<void()> hook;
  return hook;
}

// Fitted and tinted tiles, shared by the buttons of a pad: they differ by
// skin, state, mode, size and face colour only.
struct TileKey {
  qint64 skin;
  int state, mode, width, height;
  uint32_t face;
  bool operator==(const TileKey&) const = default;
};
size_t qHash(const TileKey& k, size_t seed = 0) {
  return qHashMulti(seed, k.skin, k.state, k.mode, k.width, k.height, k.face);
}
constexpr int kTileCacheMax = 256;

QHash<TileKey, QImage>& Tiles() {
  static QHash<TileKey, QImage> tiles;
  return tiles;
}

// The skins of the program, read once from its resources.
const QByteArray* ProgramSkin(int id) {
  static QMap<int, QByteArray> skins;
  auto it = skins.find(id);
  if (it == skins.end()) {
    QFile file(QStringLiteral(":/skins/%1.raw").arg(id));
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    it = skins.insert(id, file.readAll());
  }
  return &it.value();
}

// Keys of skins given by callers, apart from the program's ids.
qint64 NextDataSkinKey() {
  static qint64 next = qint64{1} << 40;
  return ++next;
}

// The grey copy of a picture for a disabled button: the luma, lightened
// halfway to white; see-through pixels stay so.
QImage GreyCopy(const QImage& picture) {
  QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      const QRgb p = line[x];
      int luma = (299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p)) / 1000;
      if (luma != 0) luma = 255 - (255 - luma) / 2;
      line[x] = qRgba(luma, luma, luma, qAlpha(p));
    }
  }
  return grey;
}

bool ValidSkinSize(int width, int height, qsizetype available) {
  if (width < 4 || height < 4) return false;
  const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
  return bytes <= screen_store::kMaxSkinBytes && bytes <= uint64_t(available);
}

}  // namespace

CHoverButtonEx::CHoverButtonEx(QWidget* parent)
    : QAbstractButton(parent),
      m_faceColour(screen_store::RefFromColor(palette().color(QPalette::Button))),
      m_textColour(screen_store::RefFromColor(palette().color(QPalette::ButtonText))) {
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover, false);
  m_tipTimer.setSingleShot(true);
  m_tipTimer.setInterval(2000);
  connect(&m_tipTimer, &QTimer::timeout, this, &CHoverButtonEx::ShowToolTip);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (m_toggle) {
      m_checked = !m_checked;
      update();
    }
    Activity();
  });
}

CHoverButtonEx::~CHoverButtonEx() = default;

void CHoverButtonEx::Create(const QString& caption, bool checkStyle, const QRect& rect, QWidget* parent, int id) {
  m_checkStyle = checkStyle;
  setParent(parent);
  setText(caption);
  setGeometry(rect);
  setObjectName(QStringLiteral("ctl%1").arg(id));
  show();
}

void CHoverButtonEx::SetHorizontal(bool horizontal) {
  m_skin.horizontal = horizontal;
  m_faceKey = FaceKey();
  update();
}

bool CHoverButtonEx::LoadSkin(int resourceId, int skinWidth, int skinHeight) {
  const QByteArray* pixels = ProgramSkin(resourceId);
  if (!pixels || !ValidSkinSize(skinWidth, skinHeight, pixels->size()) ||
      qsizetype(skinWidth) * skinHeight * 4 != pixels->size()) {
    m_skin = touch_skin::Skin{nullptr, 0, 0, m_skin.horizontal};
    m_skinData.clear();
    return false;
  }
  m_skinData = *pixels;
  m_skin = touch_skin::Skin{reinterpret_cast<const uint8_t*>(m_skinData.constData()), skinWidth, skinHeight,
                            m_skin.horizontal};
  m_skinKey = resourceId;
  SetButtonSize(width(), height());
  return true;
}

bool CHoverButtonEx::LoadSkinFromData(const QByteArray& pixels, int skinWidth, int skinHeight) {
  if (!ValidSkinSize(skinWidth, skinHeight, pixels.size())) return false;
  m_skinData = pixels;
  m_skin = touch_skin::Skin{reinterpret_cast<const uint8_t*>(m_skinData.constData()), skinWidth, skinHeight,
                            m_skin.horizontal};
  m_skinKey = NextDataSkinKey();
  SetButtonSize(width(), height());
  return true;
}

bool CHoverButtonEx::LoadSkinFromFile(const Chaine& path, int skinWidth, int skinHeight) {
  if (skinWidth < 4 || skinHeight < 4) return false;
  const uint64_t bytes = uint64_t(skinWidth) * uint64_t(skinHeight) * 4;
  if (bytes > screen_store::kMaxSkinBytes) return false;
  std::string data;
  if (ReadRegularFile(ToNativePath(path), bytes, data) != 0 || data.size() != bytes) return false;
  return LoadSkinFromData(QByteArray(data.data(), qsizetype(data.size())), skinWidth, skinHeight);
}

void CHoverButtonEx::SetDrawMode(int mode) {
  m_drawMode = mode;
  m_faceKey = FaceKey();
  update();
}

void CHoverButtonEx::SetFaceColor(uint32_t colour, bool repaint) {
  m_faceColour = colour & 0xFFFFFF;
  if (repaint) update();
}

void CHoverButtonEx::SetTextColor(uint32_t colour, bool repaint) {
  m_textColour = colour & 0xFFFFFF;
  if (repaint) update();
}

void CHoverButtonEx::SetFont(const screen_store::LogFont& font, bool repaint) {
  m_logFont = font;
  m_logFont.faceName[sizeof m_logFont.faceName - 1] = 0;
  if (repaint) update();
}

void CHoverButtonEx::SetButtonSize(int width, int height) {
  m_size = QSize(qMax(0, width), qMax(0, height));
  ResetBackground();
  if (size() != m_size) resize(m_size);
}

void CHoverButtonEx::ResetBackground() {
  m_background = QImage();
  m_faceKey = FaceKey();
  update();
}

bool CHoverButtonEx::SetBitmap(const QImage& picture, bool transparent) {
  m_picture = QImage();
  m_pictureGrey = QImage();
  if (picture.isNull()) {
    update();
    return true;
  }
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const int w = m_size.width() - 2, h = m_size.height() - 2;
  if (w > 0 && h > 0 && (image.width() > w || image.height() > h)) {
    // Height-bound when the button is wider, in proportion, than the picture.
    if (int64_t{h} * image.width() < int64_t{w} * image.height())
      image = image.scaled(qMax(1, int(int64_t{image.width()} * h / image.height())), h, Qt::IgnoreAspectRatio,
                           Qt::FastTransformation);
    else
      image = image.scaled(w, qMax(1, int(int64_t{image.height()} * w / image.width())), Qt::IgnoreAspectRatio,
                           Qt::FastTransformation);
  }
  // The picture is drawn opaque but where its top-left colour is see-through.
  const QRgb key = image.pixel(0, 0) | 0xFF000000u;
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb opaque = line[x] | 0xFF000000u;
      line[x] = transparent && opaque == key ? 0 : opaque;
    }
  }
  m_picture = image;
  m_pictureGrey = GreyCopy(image);
  update();
  return true;
}

bool CHoverButtonEx::SetBitmapFile(const Chaine& path, bool transparent) {
  QImageReader reader(ToQString(path));
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > 16384 || size.height() > 16384 ||
      int64_t{size.width()} * size.height() > 40'000'000)
    return false;
  QImage picture;
  if (!reader.read(&picture) || picture.isNull()) return false;
  return SetBitmap(picture, transparent);
}

void CHoverButtonEx::SetRegion(const QRegion& region) { setMask(region); }

void CHoverButtonEx::SetToolTipText(const QString& text, bool activate) {
  m_tipText = activate ? text : QString();
  setToolTip(m_tipText);
  if (m_tipText.isEmpty()) {
    m_tipTimer.stop();
    if (QToolTip::isVisible()) QToolTip::hideText();
  }
}

void CHoverButtonEx::SetToolTipText(unsigned stringId, bool activate) {
  Chaine text;
  if (!text.LoadString(stringId) || text.IsEmpty()) return;
  SetToolTipText(ToQString(text), activate);
}

void CHoverButtonEx::SetCheck(int check) {
  m_checkStyle = true;
  const bool checked = check == 1 || check == 2;
  if (checked == m_checked) return;
  m_checked = checked;
  update();
}

void CHoverButtonEx::SetVerticalText(bool vertical) {
  m_verticalText = vertical;
  update();
}

void CHoverButtonEx::SetActivityHook(std::function<void()> hook) { Hook() = std::move(hook); }

void CHoverButtonEx::Activity() {
  if (Hook()) Hook()();
}

int CHoverButtonEx::CurrentState() const {
  if (isDown() || (m_checked && (m_checkStyle || m_toggle))) return touch_skin::kPressed;
  if (m_hover) return touch_skin::kHover;
  return isEnabled() ? touch_skin::kNormal : touch_skin::kDisabled;
}

QString CHoverButtonEx::BreakCaption(const QString& caption, const QFontMetrics& metrics, int width, int height) {
  const int lineHeight = metrics.height();
  const int lines = lineHeight > 0 ? height / lineHeight : 0;
  if (lines <= 0 || width <= 0) return QString();
  const int flags = Qt::TextShowMnemonic;
  auto fit = [&](const QString& text) { return metrics.elidedText(text, Qt::ElideRight, width, flags); };
  QStringList result;
  QString remaining = caption;
  for (int i = 1; i <= lines; ++i) {
    const QString fitted = fit(remaining);
    if (i == lines || fitted == remaining) {
      if (!fitted.isEmpty()) result << fitted;
      break;
    }
    // The ellipsis began where the text stopped fitting: try the line up
    // to the first space from there.
    const int elided = int(fitted.size()) - 1;
    const int space = int(remaining.indexOf(u' ', elided));
    QString piece = space < 0 ? remaining : remaining.left(space);
    const QString fittedPiece = fit(piece);
    if (fittedPiece != piece) {
      const int last = int(fittedPiece.lastIndexOf(u' '));
      piece = last < 0 ? QString() : fittedPiece.left(last);
    }
    if (!piece.isEmpty()) {
      result << piece;
      remaining.remove(0, piece.size() + 1);
      if (remaining.isEmpty()) break;
    }
  }
  return result.join(u'\n');
}

void CHoverButtonEx::CaptureBackground() {
  m_background = QImage(m_size, QImage::Format_RGBA8888);
  m_background.fill(palette().color(QPalette::Window));
  if (QWidget* parent = parentWidget()) {
    // What the parent itself paints under the button, without its children.
    QPainter painter(&m_background);
    parent->render(&painter, QPoint(), QRegion(QRect(pos(), m_size)), QWidget::DrawWindowBackground);
  }
  m_faceKey = FaceKey();
}

const QImage& CHoverButtonEx::Face(int state) {
  const FaceKey key{state, m_faceColour, m_drawMode};
  if (key == m_faceKey && !m_face.isNull()) return m_face;
  if (m_background.isNull() || m_background.size() != m_size) CaptureBackground();
  QHash<TileKey, QImage>& tiles = Tiles();
  const TileKey tileKey{m_skinKey * 2 + (m_skin.horizontal ? 1 : 0), state, m_drawMode, m_size.width(),
                        m_size.height(), m_faceColour};
  auto it = tiles.find(tileKey);
  if (it == tiles.end()) {
    if (tiles.size() >= kTileCacheMax) tiles.clear();
    it = tiles.insert(tileKey, touch_skin::FittedTile(m_skin, state, m_drawMode, m_size, m_faceColour));
  }
  m_face = m_background.copy();
  touch_skin::BlendOver(m_face, it.value());
  m_faceKey = key;
  return m_face;
}

QSize CHoverButtonEx::sizeHint() const {
  if (!m_size.isEmpty()) return m_size;
  const QFontMetrics metrics(m_logFont.faceName[0] ? screen_store::FontFromLogFont(m_logFont) : font());
  const QSize caption = text().isEmpty() ? QSize() : metrics.size(Qt::TextShowMnemonic, text());
  return QSize(caption.width() + 24, caption.height() + 16).expandedTo(QSize(kTouchMinimum, kTouchMinimum));
}

QFont CHoverButtonEx::CaptionFont() {
  if (!m_logFont.faceName[0]) m_logFont = screen_store::LogFontFromFont(font());
  return screen_store::FontFromLogFont(m_logFont);
}

void CHoverButtonEx::PaintPlain() {
  QPainter painter(this);
  QStyleOptionButton option;
  option.initFrom(this);
  option.features = QStyleOptionButton::None;
  if (isDown()) option.state |= QStyle::State_Sunken;
  if (m_checked) option.state |= QStyle::State_On;
  if (!isDown() && !m_checked) option.state |= QStyle::State_Raised;
  option.text = text();
  option.icon = icon();
  option.iconSize = iconSize();
  style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

void CHoverButtonEx::paintEvent(QPaintEvent*) {
  if (m_size.isEmpty()) {
    PaintPlain();
    return;
  }
  const int state = CurrentState();
  const bool pressed = state == touch_skin::kPressed;
  QPainter painter(this);
  if (!m_skin.IsNull()) painter.drawImage(0, 0, Face(state));

  const QRect content = touch_skin::ContentRect(QRect(QPoint(0, 0), m_size));
  QRect captionRect = content;
  const QString caption = text();
  if (!m_picture.isNull()) {
    const QImage& picture = isEnabled() ? m_picture : m_pictureGrey;
    int x = caption.isEmpty() ? content.left() + (content.width() - picture.width()) / 2 : content.left();
    int y = content.top() + (content.height() - picture.height()) / 2;
    if (pressed && !m_checkStyle) ++x, ++y;
    painter.drawImage(x, y, picture);
    if (!caption.isEmpty()) captionRect.setLeft(content.left() + picture.width());
  }
  if (caption.isEmpty()) return;

  painter.setFont(CaptionFont());
  if (m_verticalText) {
    painter.translate(width(), 0);
    painter.rotate(90);
    captionRect = QRect(captionRect.top(), width() - captionRect.right() - 1, captionRect.height(), captionRect.width());
  }
  if (pressed) captionRect.translate(1, 1);
  if (caption != m_captionText || painter.font() != m_captionFont || captionRect.size() != m_captionArea) {
    m_captionText = caption;
    m_captionFont = painter.font();
    m_captionArea = captionRect.size();
    m_captionLines = BreakCaption(caption, painter.fontMetrics(), captionRect.width(), captionRect.height());
  }
  const QString& lines = m_captionLines;
  if (lines.isEmpty()) return;
  const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
  if (isEnabled()) {
    painter.setPen(screen_store::ColorFromRef(m_textColour));
  } else {
    painter.setPen(palette().color(QPalette::Light));
    painter.drawText(captionRect.translated(1, 1), flags, lines);
    painter.setPen(palette().color(QPalette::Dark));
  }
  painter.drawText(captionRect, flags, lines);
}

void CHoverButtonEx::resizeEvent(QResizeEvent* event) {
  QAbstractButton::resizeEvent(event);
  if (!m_size.isEmpty() && size() != m_size) {
    m_size = size();
    ResetBackground();
  }
}

void CHoverButtonEx::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  m_hover = true;
  update();
  if (!m_tipText.isEmpty()) m_tipTimer.start();
}

void CHoverButtonEx::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  m_hover = false;
  m_tipTimer.stop();
  update();
}

void CHoverButtonEx::mouseMoveEvent(QMouseEvent* event) {
  Activity();
  if (m_tracker) {
    m_band->setGeometry(m_tracker->Drag(mapToParent(event->position().toPoint())));
    return;
  }
  QAbstractButton::mouseMoveEvent(event);
}

void CHoverButtonEx::mousePressEvent(QMouseEvent* event) {
  QWidget* parent = parentWidget();
  if (event->button() != Qt::RightButton || layoutEditing != 1 || !parent) {
    QAbstractButton::mousePressEvent(event);
    return;
  }
  const QPoint at = mapToParent(event->position().toPoint());
  if (event->modifiers() & Qt::ControlModifier) {
    // A rubber band from the top-left corner.
    m_tracker = std::make_unique<CRectTrackerCaisse>(parent->size(), QRect(pos(), QSize(1, 1)));
    m_tracker->Begin(CRectTrackerCaisse::kBottomRight, pos() + QPoint(1, 1));
  } else {
    m_tracker = std::make_unique<CRectTrackerCaisse>(parent->size(), geometry());
    const int handle = m_tracker->HitTest(at);
    m_tracker->Begin(handle == CRectTrackerCaisse::kNone ? CRectTrackerCaisse::kMiddle : handle, at);
  }
  if (!m_band) m_band = new QRubberBand(QRubberBand::Rectangle, parent);
  m_band->setGeometry(m_tracker->Drag(at));
  m_band->show();
  event->accept();
}

void CHoverButtonEx::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_tracker || event->button() != Qt::RightButton) {
    QAbstractButton::mouseReleaseEvent(event);
    return;
  }
  const QRect result = m_tracker->Drag(mapToParent(event->position().toPoint()));
  m_tracker.reset();
  m_band->hide();
  // The same size moves the button; another one only resizes it.
  if (result.size() == size())
    move(result.topLeft());
  else
    SetButtonSize(result.width(), result.height());
  ResetBackground();
  event->accept();
}

void CHoverButtonEx::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}

bool CHoverButtonEx::event(QEvent* event) {
  // Tooltips come after our own delay, not the style's.
  if (event->type() == QEvent::ToolTip) return true;
  return QAbstractButton::event(event);
}

void CHoverButtonEx::ShowToolTip() {
  if (m_hover && !m_tipText.isEmpty()) QToolTip::showText(mapToGlobal(rect().bottomLeft()), m_tipText, this, rect());
}
