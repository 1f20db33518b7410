#include "business/parties/PartiesCommon.h"

#include <cstring>

#include "base/sTime.h"
#include "data/EAppServices.h"
#include "data/TimeHelpers.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/quenti/EIBAN.h"
#include "framework/wistral/EWistral.h"

namespace parties {

bool PeutSupprimer(EDataTable& table, long position, int right, QWidget* parent, bool tell) {
  if (!EWistral::HasRight(right)) {
    if (tell) {
      Chaine text;
      text.LoadString(kPasLeDroit);
      EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
    }
    return false;
  }
  const long pos = position < 0 ? table.GetCurrent() : position;
  if (pos < 0 || table.RePos(pos) < 0) return false;
  if (table.IsLockedElsewhere(pos) || table.Lock(pos, false) < 0) return false;
  return true;
}

void MontrerRefus(QWidget* parent, unsigned content, const char* code) {
  Chaine instruction, format, text;
  instruction.LoadString(kSuppressionImpossible);
  format.LoadString(content);
  text.Format(format.GetString(), code);
  EAppServices::ShowTaskMessage(parent, instruction, EAppServices::kTaskButtonOk, text, EAppServices::kTaskIconError,
                                0);
}

void CopierCode(char* out, const char* code, int size) {
  std::memset(out, 0, static_cast<size_t>(size));
  if (code) std::strncpy(out, code, static_cast<size_t>(size) - 1);
}

Chaine Texte(const uint8_t* record, int offset, int size) {
  return Chaine(reinterpret_cast<const char*>(record + offset), size, true);
}

long InsererNumero16(EDataTable& table, int offset) {
  auto* r = static_cast<uint8_t*>(table.GetBuffer());
  uint16_t numero;
  std::memcpy(&numero, r + offset, sizeof numero);
  if (numero != 0) return table.EDataTable::Insert();
  table.SaveBuffer();
  uint16_t dernier = 0;
  if (table.GetLast(0) >= 0) std::memcpy(&dernier, static_cast<const uint8_t*>(table.GetBuffer()) + offset, sizeof dernier);
  table.RestoreBuffer();
  if (dernier == UINT16_MAX) return -1;
  r = static_cast<uint8_t*>(table.GetBuffer());
  numero = static_cast<uint16_t>(dernier + 1);
  std::memcpy(r + offset, &numero, sizeof numero);
  const long pos = table.EDataTable::Insert();
  if (pos < 0) std::memset(r + offset, 0, sizeof numero);
  return pos;
}

void Horodater(uint8_t* record, int dateOffset, int timeOffset) { StampNow(record, dateOffset, timeOffset); }

bool IsIBANFrancais(const EIBAN& iban) {
  return !iban.IsEmpty() && iban.GetCountry() == "FR" && iban.Content().GetLength() == 23;
}

void CopierRIB(const EIBAN& iban, char* banque, char* guichet, char* compte, char* cle) {
  const Chaine national = iban.Content();
  national.Mid(0, 5).CopyToBuffer(banque, 6);
  national.Mid(5, 5).CopyToBuffer(guichet, 6);
  national.Mid(10, 11).CopyToBuffer(compte, 12);
  national.Mid(21, 2).CopyToBuffer(cle, 3);
}

}  // namespace parties
