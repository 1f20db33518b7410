#include "framework/stelmo/EButtonEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "framework/qt/QtText.h"

EButtonEdit::EButtonEdit(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(QStringLiteral("edit"));
  m_button = new QToolButton(this);
  m_button->setObjectName(QStringLiteral("browse"));
  m_button->setText(QStringLiteral("..."));
  m_button->setFocusPolicy(Qt::TabFocus);
  layout->addWidget(m_edit, 1);
  layout->addWidget(m_button);
  setFocusProxy(m_edit);
  connect(m_edit, &QLineEdit::textChanged, this, [this] {
    ShowRequired();
    emit changed();
  });
  connect(m_button, &QToolButton::clicked, this, [this] {
    const QString value = Browse(m_edit->text());
    if (!value.isEmpty()) m_edit->setText(value);
  });
}

Chaine EButtonEdit::GetText() const { return FromQString(m_edit->text()); }

void EButtonEdit::SetText(const Chaine& text) { m_edit->setText(ToQString(text)); }

void EButtonEdit::SetRequired(bool required) {
  m_required = required;
  ShowRequired();
}

void EButtonEdit::ShowRequired() {
  // The tint of a field to fill while it is empty.
  QPalette shown = palette();
  if (m_required && m_edit->text().isEmpty()) shown.setColor(QPalette::Base, QColor(0xFF, 0xF4, 0xD6));
  m_edit->setPalette(shown);
}
