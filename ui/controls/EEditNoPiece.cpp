#include "ui/controls/EEditNoPiece.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "data/TextHelpers.h"

namespace {

Chaine TrimRight(Chaine text) {
  int n = text.GetLength();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.Left(n);
}

}  // namespace

void EEditNoPiece::InitMask() {
  Chaine mask;
  mask.Format("%s: AAA N°:##########", Texte(IDS_PREFIXE).GetString());
  SetMask(mask);
}

void EEditNoPiece::SetNoPiece(SNoPiece* identity) {
  m_identity = identity;
  if (!identity) return;
  char prefix[4] = {};
  std::memcpy(prefix, identity->prefixe, 3);
  Chaine chars;
  if (identity->numero != 0)
    chars.Format("%-3s%ld", prefix, static_cast<long>(identity->numero));
  else
    chars.Format("%-3s", prefix);
  SetMaskedChars(chars);
}

void EEditNoPiece::OnModifyValue() {
  if (!m_identity) return;
  const Chaine chars = GetMaskedChars();
  const Chaine prefix = TrimRight(chars.Left(3));
  std::memset(m_identity->prefixe, 0, sizeof m_identity->prefixe);
  std::memcpy(m_identity->prefixe, prefix.GetString(), static_cast<size_t>(std::min(prefix.GetLength(), 3)));
  const long long number = std::strtoll(chars.Right(10).GetString(), nullptr, 10);
  if (number > 2147483647LL) {
    Chaine message;
    message.Format(Texte(IDS_NUMERO_TROP_GRAND).GetString(), 2147483647UL);
    EAppServices::ShowTaskMessage(this, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  EAppServices::kIdOk);
    m_identity->numero = 0;
    SetNoPiece(m_identity);
    return;
  }
  m_identity->numero = static_cast<int32_t>(number);
  EMaskEdit::OnModifyValue();
}

void EEditHeure::InitMask() { SetMask("######h##"); }

void EEditHeure::SetBuffer(char* text, int size, double* hours) {
  m_text = text;
  m_textSize = size;
  m_hours = hours;
  if (hours) ValueInString(FormatHoursMinutes(*hours));
}

void EEditHeure::OnModifyValue() {
  if (!m_text || !m_hours) return;
  const Chaine chars = GetMaskedChars();
  int hours = std::atoi(TrimRight(chars.Left(6)).GetString());
  int minutes = std::atoi(chars.Right(2).GetString());
  if (minutes > 60) {
    hours += 1;
    minutes -= 60;
  }
  if (hours != 0 || minutes != 0) {
    std::snprintf(m_text, static_cast<size_t>(m_textSize), "%6dh%02d", hours, minutes);
    *m_hours = hours < 0 ? hours - minutes / 60.0 : hours + minutes / 60.0;
  } else {
    *m_hours = 0;
  }
  EMaskEdit::OnModifyValue();
}
