#include "management/referenceviews/EComboOperateur.h"

#include "base/Chaine.h"
#include "base/EResources.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"

namespace {
constexpr unsigned kAddition = 5426;  // then 5427 to 5429
constexpr int kRecordChanged = 2129;
constexpr int kModifiedComboOperateur = 2125;
}  // namespace

EComboOperateur::EComboOperateur(int id, QWidget* parent) : QComboBox(parent) {
  setObjectName(QString("ctl%1").arg(id));
  for (unsigned k = 0; k < 4; ++k) addItem(ToQString(Chaine(kAddition + k, FindResourceModule("referenceviews"))));
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { OnChosen(index); });
}

void EComboOperateur::Bind(uint8_t* value) {
  m_value = value;
  Refresh();
}

void EComboOperateur::Refresh() {
  m_filling = true;
  setCurrentIndex(m_value && *m_value < 4 ? *m_value : -1);
  m_filling = false;
}

void EComboOperateur::OnChosen(int index) {
  if (m_filling || !m_value || index < 0) return;
  *m_value = static_cast<uint8_t>(index);
  SendWindowMessage(GetOwnerWindow(this), kModifiedComboOperateur, GetControlId(this), reinterpret_cast<intptr_t>(this));
}

bool EComboOperateur::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event); message && message->message == kRecordChanged) {
    Refresh();
    return true;
  }
  return QComboBox::event(event);
}
