#include "register/touch/COSKDlg.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSizeGrip>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/CodePage.h"
#include "register/touch/COSKController.h"

namespace {

constexpr unsigned kTemplate = 4003;
constexpr char kKeyboardPane[] = "Clavier Visuel";
constexpr char kPositionEntry[] = "Position";
// 576 x 153 dialog units at the usual 1.5 x 1.625 pixels per unit.
constexpr int kDefaultWidth = 864;
constexpr int kDefaultHeight = 249;

QChar FromCp1252(signed char c) { return QChar(Cp1252ToUnicode(static_cast<unsigned char>(c))); }

bool IsRow(const OskKey& key) { return key.normal == 0 && key.shifted == 0; }
bool IsGap(const OskKey& key) { return key.normal == -1 && key.shifted == -1; }
bool IsSpecial(const OskKey& key) { return key.normal == 0 && key.shifted != 0; }
int SpecialCode(const OskKey& key) { return static_cast<unsigned char>(key.shifted); }

// The key code Qt gives the character `c`: the code of its capital for a
// letter, the character itself otherwise.
int QtKeyOf(QChar c) {
  if (c == QLatin1Char(' ')) return Qt::Key_Space;
  return c.toUpper().unicode();
}

}  // namespace

COSKDlg::COSKDlg(QWidget* parent) : CCaisseDialog(kTemplate, parent), m_window("Clavier visuel") {
  setWindowTitle(QStringLiteral("Clavier tactile"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setModal(false);
  m_keys = AzertyLayout();
  resize(kDefaultWidth, kDefaultHeight);
  auto* grip = new QSizeGrip(this);
  grip->setFocusPolicy(Qt::NoFocus);
  grip->resize(kFrame * 3, kFrame * 3);
  grip->setObjectName(QStringLiteral("grip"));
}

COSKDlg::~COSKDlg() {
  ReleaseModifiers();
  if (isVisible()) m_window.SaveWindowPlacement(this, kPositionEntry);
}

std::vector<OskKey> COSKDlg::AzertyLayout() {
  auto ch = [](unsigned char normal, unsigned char shifted) {
    return OskKey{static_cast<signed char>(normal), static_cast<signed char>(shifted), 10};
  };
  auto special = [](int code, int width) { return OskKey{0, static_cast<signed char>(code), width}; };
  auto row = [](int n) { return OskKey{0, 0, n}; };
  std::vector<OskKey> keys;
  keys.push_back(row(1));
  for (auto [n, s] : {std::pair{0xB2, ' '}, {'&', '1'}, {0xE9, '2'}, {'"', '3'}, {'\'', '4'}, {'(', '5'},
                      {'-', '6'}, {0xE8, '7'}, {'_', '8'}, {0xE7, '9'}, {0xE0, '0'}, {')', 0xB0}, {'=', '+'}})
    keys.push_back(ch(static_cast<unsigned char>(n), static_cast<unsigned char>(s)));
  keys.push_back(special(kBackspace, 14));
  keys.push_back(row(2));
  keys.push_back(special(kTab, 14));
  for (char c : std::string("azertyuiop")) keys.push_back(ch(c, c - 'a' + 'A'));
  keys.push_back(ch('^', 0xA8));
  keys.push_back(ch('$', 0xA3));
  keys.push_back(ch('*', 0xB5));
  keys.push_back(row(3));
  keys.push_back(special(kCaps, 18));
  for (char c : std::string("qsdfghjklm")) keys.push_back(ch(c, c - 'a' + 'A'));
  keys.push_back(ch(0xF9, '%'));
  keys.push_back(special(kEnter, 16));
  keys.push_back(row(4));
  keys.push_back(special(kShift, 12));
  keys.push_back(ch('<', '>'));
  for (char c : std::string("wxcvbn")) keys.push_back(ch(c, c - 'a' + 'A'));
  for (auto [n, s] : {std::pair{',', '?'}, {';', '.'}, {':', '/'}, {'!', 0xA7}})
    keys.push_back(ch(static_cast<unsigned char>(n), static_cast<unsigned char>(s)));
  keys.push_back(special(kShift, 22));
  keys.push_back(row(5));
  for (auto [code, width] : {std::pair{kCtrl, 12}, {kWindows, 12}, {kAlt, 12}})
    keys.push_back(special(code, width));
  keys.push_back(OskKey{' ', ' ', 60});
  for (auto [code, width] : {std::pair{kAltGr, 12}, {kWindows, 12}, {kMenu, 12}, {kCtrl, 12}})
    keys.push_back(special(code, width));
  return keys;
}

QString COSKDlg::SpecialLabel(int code) {
  switch (code) {
    case kTab: return QStringLiteral("Tab ->");
    case kCaps: return QStringLiteral("Caps");
    case kShift: return QStringLiteral("Shift");
    case kCtrl: return QStringLiteral("Ctrl");
    case kBackspace: return QStringLiteral("<- Bksp");
    case kEnter: return QStringLiteral("Entrée");
    case kAlt: return QStringLiteral("Alt");
    case kWindows: return QStringLiteral("Wnd");
    case kLeft: case kRight: case kUp: case kDown: return QString();  // drawn as arrows
    case kEscape: return QStringLiteral("Echap");
    case kPageUp: return QStringLiteral("PgUp");
    case kPageDown: return QStringLiteral("PgDn");
    case kHome: return QStringLiteral("Home");
    case kEnd: return QStringLiteral("End");
    case kInsert: return QStringLiteral("Ins");
    case kDelete: return QStringLiteral("Sup");
    case kMenu: return QStringLiteral("Menu");
    case kNum: return QStringLiteral("Num");
    case kAltGr: return QStringLiteral("AltGr");
    case kDecimal: return QStringLiteral(".");
    default: break;
  }
  if (code >= kPad0 && code <= kPad9) return QString::number(code - kPad0);
  if (code >= kF1 && code <= kF16) return QStringLiteral("F%1").arg(code - 111);
  return QStringLiteral("#ERR#");
}

void COSKDlg::SetLayout(std::vector<OskKey> layout) {
  m_keys = std::move(layout);
  update();
}

QRect COSKDlg::KeyArea() const { return ClientRect().adjusted(5, 5, -5, -5); }

double COSKDlg::RowHeight() const {
  int rows = 0;
  for (const OskKey& key : m_keys) rows += IsRow(key) ? 1 : 0;
  return rows ? KeyArea().height() / static_cast<double>(rows) : 0;
}

double COSKDlg::KeyUnit() const {
  // The widest row that another row follows: the last row does not count.
  int widest = 0, sum = 0, last = 0;
  bool inRow = false;
  for (const OskKey& key : m_keys) {
    if (IsRow(key)) {
      if (inRow) widest = std::max(widest, sum);
      inRow = true;
      sum = 0;
      continue;
    }
    sum += std::abs(key.width);
    last = sum;
  }
  if (widest == 0) widest = last;  // a single row
  return widest ? KeyArea().width() / (widest / 10.0) : 0;
}

std::vector<QRectF> COSKDlg::KeyRects() const {
  std::vector<QRectF> rects(m_keys.size());
  const QRectF client = KeyArea();
  const double unit = KeyUnit(), height = RowHeight();
  double x = 0, y = -height;
  for (size_t i = 0; i < m_keys.size(); ++i) {
    const OskKey& key = m_keys[i];
    if (IsRow(key)) {
      y += height;
      x = 0;
      continue;
    }
    const double width = std::abs(key.width) * unit / 10.0;
    if (!IsGap(key)) {
      const double right = key.width < 0 ? client.width() : x + width;
      rects[i] = QRectF(client.left() + x, client.top() + y, right - x, height);
    }
    x += width;
  }
  return rects;
}

int COSKDlg::KeyAt(const QPointF& point) const {
  const std::vector<QRectF> rects = KeyRects();
  for (size_t i = 0; i < rects.size(); ++i)
    if (!rects[i].isEmpty() && rects[i].contains(point)) return static_cast<int>(i);
  return -1;
}

Qt::KeyboardModifiers COSKDlg::Modifiers() const {
  Qt::KeyboardModifiers modifiers;
  if (m_state & kShiftDown) modifiers |= Qt::ShiftModifier;
  if (m_state & kCtrlDown) modifiers |= Qt::ControlModifier;
  if (m_state & kAltDown) modifiers |= Qt::AltModifier;
  return modifiers;
}

void COSKDlg::Post(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, bool press, bool release) {
  QWidget* target = COSKController::Target();
  if (!target) return;
  if (press) QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, qtKey, modifiers, text));
  if (release) QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, qtKey, modifiers, text));
}

void COSKDlg::SetState(int state) {
  if (state == m_state) return;
  m_state = state;
  update();
}

void COSKDlg::ReleaseModifiers() {
  if (m_state & kShiftDown) Post(Qt::Key_Shift, Qt::NoModifier, QString(), false);
  if (m_state & kCtrlDown) Post(Qt::Key_Control, Qt::NoModifier, QString(), false);
  if (m_state & kAltDown) Post(Qt::Key_Alt, Qt::NoModifier, QString(), false);
  SetState(m_state & ~(kShiftDown | kCtrlDown | kAltDown));
}

void COSKDlg::TapCharacter(const OskKey& key) {
  const QChar normal = FromCp1252(key.normal), shifted = FromCp1252(key.shifted);
  // Caps Lock turns the letter keys only.
  const bool letter = shifted >= QLatin1Char('A') && shifted <= QLatin1Char('Z');
  const bool shift = (m_state & kShiftDown) != 0;
  const QChar typed = shift != (letter && (m_state & kCapsLock)) ? shifted : normal;
  const Qt::KeyboardModifiers modifiers = Modifiers();
  // With Ctrl or Alt down the key is a command, not text.
  const QString text = modifiers & (Qt::ControlModifier | Qt::AltModifier) ? QString() : QString(typed);
  Post(QtKeyOf(typed), modifiers, text);
  ReleaseModifiers();
}

void COSKDlg::TapSpecial(int code) {
  const Qt::KeyboardModifiers modifiers = Modifiers();
  auto hold = [this](int bit, int qtKey) {
    if (m_state & bit) return;
    Post(qtKey, Modifiers(), QString(), true, false);
    SetState(m_state | bit);
  };
  const bool numLock = (m_state & kNumLock) != 0;
  switch (code) {
    case kShift: hold(kShiftDown, Qt::Key_Shift); return;
    case kCtrl: hold(kCtrlDown, Qt::Key_Control); return;
    case kAlt: hold(kAltDown, Qt::Key_Alt); return;
    case kCaps:
      Post(Qt::Key_CapsLock, modifiers, QString());
      SetState(m_state ^ kCapsLock);
      return;
    case kNum:
      Post(Qt::Key_NumLock, modifiers, QString());
      SetState(m_state ^ kNumLock);
      return;
    case kTab:
      if (modifiers & Qt::ShiftModifier) Post(Qt::Key_Backtab, modifiers, QString());
      else Post(Qt::Key_Tab, modifiers, QStringLiteral("\t"));
      return;
    case kBackspace: Post(Qt::Key_Backspace, modifiers, QString()); return;
    case kEnter: Post(Qt::Key_Return, modifiers, QStringLiteral("\r")); return;
    case kWindows: Post(Qt::Key_Meta, modifiers, QString()); return;
    case kLeft: Post(Qt::Key_Left, modifiers, QString()); return;
    case kRight: Post(Qt::Key_Right, modifiers, QString()); return;
    case kUp: Post(Qt::Key_Up, modifiers, QString()); return;
    case kDown: Post(Qt::Key_Down, modifiers, QString()); return;
    case kEscape: Post(Qt::Key_Escape, modifiers, QString()); return;
    case kPageUp: Post(Qt::Key_PageUp, modifiers, QString()); return;
    case kPageDown: Post(Qt::Key_PageDown, modifiers, QString()); return;
    case kHome: Post(Qt::Key_Home, modifiers, QString()); return;
    case kEnd: Post(Qt::Key_End, modifiers, QString()); return;
    case kInsert: Post(Qt::Key_Insert, modifiers, QString()); return;
    case kDelete: Post(Qt::Key_Delete, modifiers, QString()); return;
    case kMenu: Post(Qt::Key_Menu, modifiers, QString()); return;
    case kDecimal:
      if (numLock) Post(Qt::Key_Period, modifiers | Qt::KeypadModifier, QStringLiteral("."));
      else Post(Qt::Key_Delete, modifiers | Qt::KeypadModifier, QString());
      return;
    default: break;
  }
  if (code >= kPad0 && code <= kPad9) {
    const int digit = code - kPad0;
    if (numLock) {
      Post(Qt::Key_0 + digit, modifiers | Qt::KeypadModifier, QString::number(digit));
      return;
    }
    // The keypad's second meaning; 5 has none.
    static constexpr int kMoves[10] = {Qt::Key_Insert, Qt::Key_End,   Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Left,
                                       0,              Qt::Key_Right, Qt::Key_Home, Qt::Key_Up,       Qt::Key_PageUp};
    if (kMoves[digit]) Post(kMoves[digit], modifiers | Qt::KeypadModifier, QString());
    return;
  }
  if (code >= kF1 && code <= kF16) Post(Qt::Key_F1 + (code - kF1), modifiers, QString());
  // AltGr and unknown codes send nothing.
}

void COSKDlg::PressKey(int index) {
  if (index < 0 || index >= static_cast<int>(m_keys.size())) return;
  const OskKey& key = m_keys[index];
  if (IsRow(key) || IsGap(key)) return;
  if (IsSpecial(key)) TapSpecial(SpecialCode(key));
  else TapCharacter(key);
}

void COSKDlg::SetLook(const OskLook& look) {
  m_look = look;
  m_customLook = true;
  update();
}

void COSKDlg::mousePressEvent(QMouseEvent* event) {
  const int index = KeyAt(event->position());
  if (index >= 0) {
    event->accept();
    PressKey(index);
    return;
  }
  CCaisseDialog::mousePressEvent(event);
}

void COSKDlg::mouseDoubleClickEvent(QMouseEvent* event) {
  // A quick second tap is a second key.
  mousePressEvent(event);
}

void COSKDlg::wheelEvent(QWheelEvent* event) { event->accept(); }

void COSKDlg::resizeEvent(QResizeEvent* event) {
  CCaisseDialog::resizeEvent(event);
  if (auto* grip = findChild<QSizeGrip*>(QStringLiteral("grip"), Qt::FindDirectChildrenOnly))
    grip->move(width() - grip->width(), height() - grip->height());
  update();
}

void COSKDlg::KeepOnScreen() { GLayoutSettings::KeepOnScreen(this); }

void COSKDlg::showEvent(QShowEvent* event) {
  m_window.RestoreWindowPlacement(this, kPositionEntry);
  KeepOnScreen();
  CCaisseDialog::showEvent(event);
}

void COSKDlg::hideEvent(QHideEvent* event) {
  m_window.SaveWindowPlacement(this, kPositionEntry);
  CCaisseDialog::hideEvent(event);
}

bool COSKDlg::event(QEvent* event) {
  // The window takes no focus; a display server that activates it anyway
  // gets the activation handed back to the control being edited.
  if (event->type() == QEvent::WindowActivate) GiveFocusBack();
  return CCaisseDialog::event(event);
}

void COSKDlg::GiveFocusBack() {
  QWidget* target = COSKController::Target();
  COSKController::SetFocusLeaving(false);
  if (!target || !target->isVisible()) return;
  target->activateWindow();
  if (!target->hasFocus()) target->setFocus(Qt::ActiveWindowFocusReason);
}

void COSKDlg::paintEvent(QPaintEvent* event) {
  CCaisseDialog::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(KeyArea());
  const std::vector<QRectF> rects = KeyRects();
  for (size_t i = 0; i < m_keys.size(); ++i) {
    const OskKey& key = m_keys[i];
    if (rects[i].isEmpty()) continue;
    bool pressed = false;
    if (IsSpecial(key)) {
      switch (SpecialCode(key)) {
        case kCaps: pressed = m_state & kCapsLock; break;
        case kShift: pressed = m_state & kShiftDown; break;
        case kCtrl: pressed = m_state & kCtrlDown; break;
        case kAlt: pressed = m_state & kAltDown; break;
        case kNum: pressed = m_state & kNumLock; break;
        default: break;
      }
    }
    PaintKey(painter, key, rects[i], pressed);
  }
}

void COSKDlg::PaintKey(QPainter& painter, const OskKey& key, const QRectF& whole, bool pressed) {
  const ERegKey pane = screen_store::PaneKey(kKeyboardPane);
  const QRectF rect = whole.adjusted(3, 3, -3, -3);
  if (rect.width() <= 0 || rect.height() <= 0) return;
  const double d = std::min(rect.width(), rect.height());
  const QColor keyColour = screen_store::ColorFromRef(
      m_customLook ? m_look.key : screen_store::ReadColour(pane, "Bouton Couleur", screen_store::kOrange));
  const QColor background = screen_store::ColorFromRef(
      m_customLook ? m_look.background : screen_store::ReadColour(pane, "Couleur Fond 1", screen_store::kOrange));
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  gradient.setColorAt(0, pressed ? background : keyColour);
  gradient.setColorAt(1, pressed ? keyColour : background);
  QPainterPath outline;
  outline.addRoundedRect(rect, d / 4, d / 4);
  painter.save();
  painter.setPen(QPen(keyColour.darker(140), 1));
  painter.setBrush(gradient);
  painter.drawPath(outline);
  if (pressed) {
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawPath(outline);
  }

  QFont font = painter.font();
  screen_store::LogFont stored;
  if (m_customLook) font = screen_store::FontFromLogFont(m_look.font);
  else if (screen_store::ReadFont(pane, "Bouton Police", stored)) font = screen_store::FontFromLogFont(stored);
  painter.setFont(font);
  painter.setPen(screen_store::ColorFromRef(
      m_customLook ? m_look.text : screen_store::ReadColour(pane, "Bouton Couleur Police", 0)));
  const double inset = d / 8;
  const QRectF legend = rect.adjusted(inset, inset, -inset, -inset);
  if (IsSpecial(key)) {
    const int code = SpecialCode(key);
    if (code >= kLeft && code <= kDown) {
      // A line arrow: a shaft of two thirds of d through the centre, a
      // two-stroke head.
      const QPointF c = rect.center();
      const double half = d / 3, head = d / 8;
      QPointF tip, tail, side1, side2;
      switch (code) {
        case kLeft: tip = c - QPointF(half, 0); tail = c + QPointF(half, 0); side1 = {head, -head}; side2 = {head, head}; break;
        case kRight: tip = c + QPointF(half, 0); tail = c - QPointF(half, 0); side1 = {-head, -head}; side2 = {-head, head}; break;
        case kUp: tip = c - QPointF(0, half); tail = c + QPointF(0, half); side1 = {-head, head}; side2 = {head, head}; break;
        default: tip = c + QPointF(0, half); tail = c - QPointF(0, half); side1 = {-head, -head}; side2 = {head, -head}; break;
      }
      painter.drawLine(tail, tip);
      painter.drawLine(tip, tip + side1);
      painter.drawLine(tip, tip + side2);
    } else {
      painter.drawText(rect, Qt::AlignCenter, SpecialLabel(code));
    }
  } else {
    const QChar normal = FromCp1252(key.normal), shifted = FromCp1252(key.shifted);
    if (shifted >= QLatin1Char('A') && shifted <= QLatin1Char('Z')) {
      painter.drawText(rect, Qt::AlignCenter, QString(shifted));
    } else if (key.normal == ' ' && key.shifted == ' ') {
      // The space bar has no legend.
    } else {
      painter.drawText(legend, Qt::AlignLeft | Qt::AlignTop, QString(shifted));
      painter.drawText(legend, Qt::AlignRight | Qt::AlignBottom, QString(normal));
    }
  }
  painter.restore();
}
