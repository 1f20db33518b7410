#include "framework/dravik/EMessageBoxDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const char kAnswerProperty[] = "answer";

QString StandardCaption(int answer) {
  switch (answer) {
    case EMessageBoxDlg::kIdCancel: return QStringLiteral("Annuler");
    case EMessageBoxDlg::kIdYes: return QStringLiteral("Oui");
    case EMessageBoxDlg::kIdNo: return QStringLiteral("Non");
    default: return QStringLiteral("OK");
  }
}

QStyle::StandardPixmap IconOf(int type) {
  switch (type & 0xF0) {
    case EMessageBoxDlg::kIconError: return QStyle::SP_MessageBoxCritical;
    case EMessageBoxDlg::kIconQuestion: return QStyle::SP_MessageBoxQuestion;
    case EMessageBoxDlg::kIconWarning: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxInformation;
  }
}

}  // namespace

EMessageBoxDlg::EMessageBoxDlg(QWidget* parent) : QDialog(parent) {}

std::vector<int> EMessageBoxDlg::AnswersOf(int type) {
  switch (type & 0x0F) {
    case kOkCancel: return {kIdOk, kIdCancel};
    case kYesNoCancel: return {kIdYes, kIdNo, kIdCancel};
    case kYesNo: return {kIdYes, kIdNo};
    default: return {kIdOk};
  }
}

bool EMessageBoxDlg::Build() {
  if (m_built) return false;
  m_built = true;
  setWindowTitle(m_caption);
  auto* column = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  column->addLayout(top);
  if (m_type & 0xF0) {
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ctl%1").arg(ctlIcon));
    icon->setPixmap(style()->standardIcon(IconOf(m_type)).pixmap(32, 32));
    top->addWidget(icon, 0, Qt::AlignTop);
  }
  auto* texts = new QVBoxLayout;
  top->addLayout(texts, 1);
  auto* message = new QLabel(m_message, this);
  message->setObjectName(QStringLiteral("ctl%1").arg(ctlMessage));
  message->setWordWrap(true);
  message->setTextFormat(Qt::PlainText);
  texts->addWidget(message);
  if (!m_second.isEmpty()) {
    auto* second = new QLabel(m_second, this);
    second->setObjectName(QStringLiteral("ctl%1").arg(ctlSecond));
    second->setWordWrap(true);
    second->setTextFormat(Qt::PlainText);
    texts->addWidget(second);
  }
  m_buttonRow = new QHBoxLayout;
  m_buttonRow->addStretch(1);
  column->addLayout(m_buttonRow);
  const std::vector<int> answers = AnswersOf(m_type);
  for (size_t i = 0; i < answers.size(); ++i) {
    const QString text = int(i) < m_buttonTexts.size() && !m_buttonTexts[int(i)].isEmpty()
                             ? m_buttonTexts[int(i)]
                             : StandardCaption(answers[i]);
    auto* button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("ctl%1").arg(answers[i]));
    button->setProperty(kAnswerProperty, answers[i]);
    button->setAutoDefault(false);
    const int answer = answers[i];
    connect(button, &QPushButton::clicked, this, [this, answer] { Answer(answer); });
    m_buttonRow->addWidget(button);
    m_buttons.push_back(button);
  }
  m_buttonRow->addStretch(1);
  if (m_defaultButton < 0 || size_t(m_defaultButton) >= m_buttons.size()) m_defaultButton = 0;
  DoDataExchange();
  OnInitDialog();
  m_buttons[size_t(m_defaultButton)]->setFocus();
  return true;
}

void EMessageBoxDlg::ReplaceButton(size_t index, QAbstractButton* button) {
  if (index >= m_buttons.size()) return;
  QAbstractButton* old = m_buttons[index];
  const int answer = old->property(kAnswerProperty).toInt();
  button->setProperty(kAnswerProperty, answer);
  if (button->objectName().isEmpty()) button->setObjectName(old->objectName());
  if (button->text().isEmpty()) button->setText(old->text());
  connect(button, &QAbstractButton::clicked, this, [this, answer] { Answer(answer); });
  delete m_buttonRow->replaceWidget(old, button);
  delete old;
  m_buttons[index] = button;
}

int EMessageBoxDlg::DoModal() {
  Build();
  return exec();
}

void EMessageBoxDlg::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_buttons.empty()) {
    event->accept();
    m_buttons[size_t(m_defaultButton)]->click();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    const std::vector<int> answers = AnswersOf(m_type);
    for (int answer : answers)
      if (answer == kIdCancel) return Answer(kIdCancel);
    if (answers.size() == 1) Answer(answers.front());
    return;
  }
  QDialog::keyPressEvent(event);
}
