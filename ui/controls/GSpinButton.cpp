#include "ui/controls/GSpinButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

GSpinButton::GSpinButton(int id, QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), m_buddy(buddy), m_minimum(minimum), m_maximum(maximum) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const auto& [arrow, delta] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setObjectName(delta > 0 ? QStringLiteral("up") : QStringLiteral("down"));
    layout->addWidget(button);
    const int step = delta;
    connect(button, &QToolButton::clicked, this, [this, step] { Step(step); });
  }
  if (m_buddy) m_buddy->installEventFilter(this);
}

bool GSpinButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_buddy && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool fleche = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
    if (fleche && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      Step(key->key() == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void GSpinButton::SetRange(int minimum, int maximum) {
  m_minimum = minimum;
  m_maximum = maximum;
}

void GSpinButton::Step(int delta) {
  if (!m_buddy || !isEnabled()) return;
  if (onStep) onStep(delta);
  bool number = false;
  const int value = m_buddy->text().trimmed().toInt(&number);
  const int next = std::clamp((number ? value : m_minimum) + delta, m_minimum, std::max(m_minimum, m_maximum));
  const QString text = QString::number(next);
  if (text == m_buddy->text()) return;
  m_buddy->setText(text);
  if (onMoved) onMoved();
}
