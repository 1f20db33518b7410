#include "register/payment/CCaisseMessageBox.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "base/AppIdentity.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CCaisseDialog.h"
#include "register/touch/CHoverButtonEx.h"

namespace {

constexpr int kFrame = CCaisseDialog::kFrame;
constexpr int kTop = CCaisseDialog::kFrame + CCaisseDialog::kCaption;

bool IsEnter(QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

int TaskButtons(int type) {
  switch (type & 0x0F) {
    case EMessageBoxDlg::kOkCancel: return EAppServices::kTaskButtonOk | EAppServices::kTaskButtonCancel;
    case EMessageBoxDlg::kYesNoCancel:
      return EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo | EAppServices::kTaskButtonCancel;
    case EMessageBoxDlg::kYesNo: return EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo;
    default: return EAppServices::kTaskButtonOk;
  }
}

int TaskButtonOf(int answer) {
  switch (answer) {
    case EMessageBoxDlg::kIdCancel: return EAppServices::kTaskButtonCancel;
    case EMessageBoxDlg::kIdYes: return EAppServices::kTaskButtonYes;
    case EMessageBoxDlg::kIdNo: return EAppServices::kTaskButtonNo;
    default: return EAppServices::kTaskButtonOk;
  }
}

QMessageBox::StandardButtons StandardButtons(int type) {
  switch (type & 0x0F) {
    case EMessageBoxDlg::kOkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case EMessageBoxDlg::kYesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case EMessageBoxDlg::kYesNo: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

int AnswerOf(int standard) {
  switch (standard) {
    case QMessageBox::Cancel: return EMessageBoxDlg::kIdCancel;
    case QMessageBox::Yes: return EMessageBoxDlg::kIdYes;
    case QMessageBox::No: return EMessageBoxDlg::kIdNo;
    default: return EMessageBoxDlg::kIdOk;
  }
}

QMessageBox::Icon IconOf(int type) {
  switch (type & 0xF0) {
    case EMessageBoxDlg::kIconError: return QMessageBox::Critical;
    case EMessageBoxDlg::kIconQuestion: return QMessageBox::Question;
    case EMessageBoxDlg::kIconWarning: return QMessageBox::Warning;
    case EMessageBoxDlg::kIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

CCaisseMessageBox::CCaisseMessageBox(QWidget* parent) : EMessageBoxDlg(parent) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setContentsMargins(kFrame, kTop, kFrame, kFrame);
  installEventFilter(this);
}

QRect CCaisseMessageBox::ClientRect() const {
  return QRect(kFrame, kTop, qMax(0, width() - 2 * kFrame), qMax(0, height() - kTop - kFrame));
}

void CCaisseMessageBox::DoDataExchange() {
  EMessageBoxDlg::DoDataExchange();
  // Every push button, in the order of the children, becomes the next
  // touch button.
  for (QPushButton* push : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
    size_t index = 0;
    while (index < m_buttons.size() && m_buttons[index] != push) ++index;
    if (index == m_buttons.size()) continue;
    auto* touch = new CHoverButtonEx(this);
    touch->setText(push->text());
    touch->setObjectName(push->objectName());
    touch->setMinimumSize(120, 50);
    m_touchButtons.push_back(touch);
    ReplaceButton(index, touch);
  }
}

bool CCaisseMessageBox::OnInitDialog() {
  EMessageBoxDlg::OnInitDialog();
  for (CHoverButtonEx* button : m_touchButtons) CCaisseDialog::ThemeButton(button, true);
  return true;
}

void CCaisseMessageBox::childEvent(QChildEvent* event) {
  EMessageBoxDlg::childEvent(event);
  // Enter is swallowed whichever child has the focus.
  if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
}

bool CCaisseMessageBox::eventFilter(QObject* watched, QEvent* event) {
  if (m_bGarderCode && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (IsEnter(event)) {
      if (!m_codeSuivant.isEmpty()) Answer(kIdOk);
      else return EMessageBoxDlg::eventFilter(watched, event);
      return true;
    }
    const QString text = key->text();
    if (text.size() == 1 && text[0].isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      m_codeSuivant += text;
      return true;
    }
  }
  if (m_bSwallowEnter && IsEnter(event)) {
    event->accept();
    return true;
  }
  return EMessageBoxDlg::eventFilter(watched, event);
}

void CCaisseMessageBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  CCaisseDialog::PaintGradient(painter, ClientRect(), palette().color(QPalette::Button), event->region());
  CCaisseDialog::PaintFrameAround(painter, size(), ClientRect(), windowTitle());
}

void CCaisseMessageBox::resizeEvent(QResizeEvent* event) {
  EMessageBoxDlg::resizeEvent(event);
  setMask(QRegion(CCaisseDialog::RoundedPath(QRectF(0, 0, width(), height())).toFillPolygon().toPolygon()));
  for (CHoverButtonEx* button : m_touchButtons) button->ResetBackground();
  update();
}

const QFont& CCaisseMessageRendueMonnaie::MessageFont() {
  if (!m_messageFont) {
    QLabel* message = findChild<QLabel*>(QStringLiteral("ctl%1").arg(ctlMessage));
    const QFont base = message ? message->font() : font();
    const int height = QFontInfo(base).pixelSize();
    m_messageFont = std::make_unique<QFont>(base);
    m_messageFont->setFamily(ToQString(screen_store::SubstituteFace("Courier New")));
    m_messageFont->setPixelSize(qMax(1, int(height * 1.5)));
    m_messageFont->setBold(true);
  }
  return *m_messageFont;
}

bool CCaisseMessageRendueMonnaie::OnInitDialog() {
  CCaisseMessageBox::OnInitDialog();
  if (QLabel* message = findChild<QLabel*>(QStringLiteral("ctl%1").arg(ctlMessage))) {
    message->setFont(MessageFont());
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    message->setPalette(palette);
  }
  return true;
}

namespace {

int Run(CCaisseMessageBox& box, const Chaine& text, const Chaine& caption, int type, int defaultButton,
        bool swallowEnter) {
  box.m_message = ToQString(text);
  box.m_caption = caption.IsEmpty() ? TitreMessageCaisse() : ToQString(caption);
  box.m_type = type;
  box.m_defaultButton = defaultButton;
  box.m_bSwallowEnter = swallowEnter;
  return box.DoModal();
}

int Record(const Chaine& text, const Chaine& caption, int type, int defaultButton) {
  ERecordedMessage message;
  message.instruction = text;
  message.content = caption;
  message.buttons = TaskButtons(type);
  message.icon = type & 0xF0;
  const std::vector<int> answers = EMessageBoxDlg::AnswersOf(type);
  message.defaultButton =
      TaskButtonOf(answers[defaultButton >= 0 && size_t(defaultButton) < answers.size() ? size_t(defaultButton) : 0]);
  return EMessageRecorder::Active()->Record(message);
}

int Fallback(QWidget* parent, const Chaine& text, const Chaine& caption, int type) {
  QMessageBox box(IconOf(type), caption.IsEmpty() ? TitreMessageCaisse() : ToQString(caption),
                  ToQString(text), StandardButtons(type), parent);
  return AnswerOf(box.exec());
}

}  // namespace

int MessageBoxCaisse(QWidget* parent, const Chaine& text, const Chaine& caption, int type, int defaultButton,
                     bool swallowEnter) {
  if (EMessageRecorder::Active()) return Record(text, caption, type, defaultButton);
  if (!qApp) return EMessageBoxDlg::kIdCancel;
  try {
    CCaisseMessageBox box(parent);
    return Run(box, text, caption, type, defaultButton, swallowEnter);
  } catch (const std::exception&) {
    return Fallback(parent, text, caption, type);
  }
}

Chaine MessageCodeInconnu(QWidget* parent, const Chaine& text, const Chaine& caption, int type) {
  if (EMessageRecorder::Active()) {
    Record(text, caption, type, 0);
    return Chaine();
  }
  if (!qApp) return Chaine();
  try {
    CCaisseMessageBox box(parent);
    box.m_bGarderCode = true;
    Run(box, text, caption, type, 0, false);
    return FromQString(box.m_codeSuivant.trimmed());
  } catch (const std::exception&) {
    Fallback(parent, text, caption, type);
    return Chaine();
  }
}

QString TitreMessageCaisse() {
  const Chaine titre = GetAppDisplayName();
  return titre.IsEmpty() ? QApplication::applicationDisplayName() : ToQString(titre);
}

Chaine TexteRenduMonnaie(double change, int decimals, const Chaine& currency) {
  Chaine title;
  title.LoadString(6649);
  const QString amount = QString::number(change, 'f', qBound(0, decimals, 6));
  return FromQString(ToQString(title) + QStringLiteral(" ") + amount + QStringLiteral(" ") + ToQString(currency));
}

void MessageRenduMonnaie(QWidget* parent, double change, int decimals, const Chaine& currency,
                         const Chaine& caption) {
  const Chaine text = TexteRenduMonnaie(change, decimals, currency);
  if (EMessageRecorder::Active()) {
    Record(text, caption, EMessageBoxDlg::kOk | EMessageBoxDlg::kIconWarning, 0);
    return;
  }
  if (!qApp) return;
  try {
    CCaisseMessageRendueMonnaie box(parent);
    Run(box, text, caption, EMessageBoxDlg::kOk, 0, false);
  } catch (const std::exception&) {
    Fallback(parent, text, caption, EMessageBoxDlg::kOk | EMessageBoxDlg::kIconWarning);
  }
}
