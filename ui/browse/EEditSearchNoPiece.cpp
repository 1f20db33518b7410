#include "ui/browse/EEditSearchNoPiece.h"

#include <cstdlib>

#include "data/EAppServices.h"
#include "framework/qt/QtText.h"

EEditSearchNoPiece::EEditSearchNoPiece(int id, QWidget* parent, bool prefixMode)
    : EEditNoPiece(id, parent), m_prefixMode(prefixMode) {
  if (m_prefixMode) InitMask();
}

void EEditSearchNoPiece::SetPrefixMode(bool on) {
  m_prefixMode = on;
  if (on)
    InitMask();
  else
    SetMask(Chaine());
  SetNoPiece(m_value);
}

void EEditSearchNoPiece::SetNoPiece(SNoPiece* identity) {
  m_value = identity;
  if (m_prefixMode) {
    EEditNoPiece::SetNoPiece(identity);
    return;
  }
  if (!identity) return;
  setText(identity->numero ? QString::number(identity->numero) : QString());
}

void EEditSearchNoPiece::OnModifyValue() {
  if (m_prefixMode) {
    EEditNoPiece::OnModifyValue();
    return;
  }
  if (!m_value) return;
  const long long number = std::strtoll(FromQString(text().trimmed()).GetString(), nullptr, 10);
  if (number > 2147483647LL || number < 0) {
    Chaine texte, message;
    texte.LoadString(IDS_NUMERO_TROP_GRAND);
    message.Format(texte.GetString(), 2147483647UL);
    EAppServices::ShowTaskMessage(this, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  EAppServices::kIdOk);
    m_value->numero = 0;
    SetNoPiece(m_value);
    return;
  }
  m_value->numero = static_cast<int32_t>(number);
  EMaskEdit::OnModifyValue();
}
