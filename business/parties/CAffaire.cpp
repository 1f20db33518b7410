#include "business/parties/CAffaire.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CHistAction.h"
#include "business/parties/PartiesCommon.h"
#include "framework/orvasse/EDate.h"

namespace {

// Whether `value` lies between the non-empty bounds, compared by `compare`.
template <typename Compare>
bool Borne(const char* value, const char* min, const char* max, int size, Compare compare) {
  return !(min[0] != 0 && compare(value, min, size) < 0) && !(max[0] != 0 && compare(value, max, size) > 0);
}

int CompareOctets(const char* a, const char* b, int size) { return std::strncmp(a, b, static_cast<size_t>(size)); }

}  // namespace

CAffaire::CAffaire() : GDataTable(kTableId) {}

void CAffaire::InitBuffer() {
  GDataTable::InitBuffer();
  EDate today;
  today.Today();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!r) return;  // the table did not open
  RecordPut<EDate>(r, kDateCreation, today);
  RecordPut<EDate>(r, kDateCloture, today);
}

bool CAffaire::IsInFilter() {
  if (!m_filtre) return true;
  const auto* r = static_cast<const char*>(GetBuffer());
  const auto* f = reinterpret_cast<const char*>(m_filtre);
  return Borne(r + kCodeAffaire, f + kFiltreCodeMin, f + kFiltreCodeMax, kCodeAffaireSize, CompareOctets) &&
         Borne(r + kLibelle, f + kFiltreLibelleMin, f + kFiltreLibelleMax, kLibelleSize,
               [](const char* a, const char* b, int size) {
                 return Chaine(a, size, true).CompareNoCase(Chaine(b, size, true));
               });
}

bool CAffaire::IsSupprimable(QWidget* parent, bool message) {
  char code[kCodeAffaireSize + 1] = {};
  std::memcpy(code, static_cast<const char*>(GetBuffer()) + kCodeAffaire, kCodeAffaireSize);
  CHistAction actions;
  if (actions.GetEqual(CHistAction::cleAffaire, code, kCodeAffaireSize) < 0) return true;
  if (message && parent) parties::MontrerRefus(parent, kAffaireUtilisee, code);
  return false;
}

TRALON_TABLE_CLASS(CAffaire);
