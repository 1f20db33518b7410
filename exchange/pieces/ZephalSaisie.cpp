#include "exchange/pieces/ZephalSaisie.h"

#include <algorithm>
#include <cstring>

#include "business/company/CPays.h"
#include "dict/FraisPort.h"
#include "dict/LigDesc.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/PieceTxt.h"
#include "dict/Promo.h"
#include "exchange/ZephalFieldText.h"
#include "framework/ketrine/DRubric.h"
#include "framework/ketrine/DVariable.h"
#include "framework/nardel/EXMLData.h"
#include "framework/palvik/EVariant.h"

namespace {

// The fields of a document header that stay at the sender, by dictionary
// id; the two country ids travel as names instead.
constexpr uint32_t kSaisieExcluded[] = {
    17442, 17443, 17444, 17445, 17447, 17448, 17450, 17451, 17452, 17465, 17469, 17470, 17471, 17475,
    17476, 17477, 17480, 17482, 17483, 17484, 17488, 17489, 17490, 17491, 17502, 17506, 17507, 17783,
    17785, 17786, 18504, 18544, 22838, 22852, 22866, 22873, 22971, 22974, 27925, 27928,
    dict::Piece::Pays.id, dict::Piece::IDPaysAdresseSecond.id};
constexpr uint32_t kLineExcluded[] = {18651, 18653, 18654, 18655, 18656, 18667, 18670, 18671, 18679,
                                      18680, 18681, 18682, 18683, 18684, 18685, 18686, 18687, 18689,
                                      18691, 18694, 18697, 18698, 18699, 18704, 18705, 18706};
constexpr uint32_t kSubLineExcluded[] = {19239, 19241, 19242, 19243, 19244, 19245, 19251,
                                         19252, 19258, 19259, 19264, 19265, 19266};
constexpr uint32_t kLigDescExcluded[] = {19153, 19155, 19156, 19157, 19158};
constexpr uint32_t kPieceTxtExcluded[] = {7987, 7989, 7990};
constexpr uint32_t kPaiementExcluded[] = {1945,  1946,  1947,  1951,  1952,  1954,  1958,  1960,  1961,  1962,
                                          1970,  1971,  1976,  3888,  4160,  7338,  7363,  8306,  8364,  8365,
                                          8916,  10395, 10536, 14025, 15215, 15216, 15480, 15483, 15484, 15511,
                                          15512, 23697, 23698, 23701, 23702, 23703, 23704, 29145};

template <class T>
T* saisie_child(const ZephalElement& parent, const char* kind, int index) {
  return static_cast<T*>(parent.GetChild(kind, index));
}

template <class T>
T* saisie_add(ZephalElement& parent) {
  return static_cast<T*>(parent.AddChild(T::kElement));
}

}  // namespace

void CZephalPieceRecord::WriteTexte(uint32_t variable, const std::string& texte) {
  const DVariable* field = GetRubric() && !texte.empty() ? GetRubric()->FindVariable(variable) : nullptr;
  if (!field) return;
  WriteFieldText(GetElement(), EXMLData::GenerateValidName(field->GetName()),
                 Chaine(texte.data(), static_cast<int>(texte.size())));
}

std::string CZephalPieceRecord::ReadTexte(uint32_t variable, size_t limite) const {
  const DVariable* field = GetRubric() ? GetRubric()->FindVariable(variable) : nullptr;
  if (!field || GetElement().IsNull()) return std::string();
  const EXMLElement child = GetElement().Sub(EXMLData::GenerateValidName(field->GetName()), 0);
  if (child.IsNull()) return std::string();
  const Chaine texte = child.GetValue().AsChaine();
  return std::string(texte.GetString(), std::min(static_cast<size_t>(texte.GetLength()), limite));
}

CZephalSubLine::CZephalSubLine() : CZephalPieceRecord(kSubLineExcluded) {}
CZephalLigDesc::CZephalLigDesc() : CZephalPieceRecord(kLigDescExcluded) {}
CZephalPieceTxt::CZephalPieceTxt() : CZephalPieceRecord(kPieceTxtExcluded) {}
CZephalPaiement::CZephalPaiement() : CZephalPieceRecord(kPaiementExcluded) {}

CZephalLine::CZephalLine() : CZephalPieceRecord(kLineExcluded) {}

CZephalLine::~CZephalLine() {
  RemoveChildren(CZephalSubLine::kElement);
  RemoveChildren(CZephalPromo::kElement);
  RemoveChildren(CZephalLigDesc::kElement);
}

CZephalSubLine* CZephalLine::AddSubLine() { return saisie_add<CZephalSubLine>(*this); }
CZephalPromo* CZephalLine::AddPromo() { return saisie_add<CZephalPromo>(*this); }
CZephalLigDesc* CZephalLine::AddLigDesc() { return saisie_add<CZephalLigDesc>(*this); }
CZephalSubLine* CZephalLine::GetSubLine(int index) const {
  return saisie_child<CZephalSubLine>(*this, CZephalSubLine::kElement, index);
}
CZephalPromo* CZephalLine::GetPromo(int index) const {
  return saisie_child<CZephalPromo>(*this, CZephalPromo::kElement, index);
}
CZephalLigDesc* CZephalLine::GetLigDesc(int index) const {
  return saisie_child<CZephalLigDesc>(*this, CZephalLigDesc::kElement, index);
}

ZephalSaisie::ZephalSaisie(const DDicoHandler* dictionary, CPays* pays) : ZephalDoc(dictionary), m_pays(pays) {
  AddElementKind<CZephalLine>(CZephalLine::kElement, CZephalLine::kCollection, dict::Ligne::kTableId);
  AddElementKind<CZephalPieceTxt>(CZephalPieceTxt::kElement, CZephalPieceTxt::kCollection, dict::PieceTxt::kTableId);
  AddElementKind<CZephalFraisPort>(CZephalFraisPort::kElement, CZephalFraisPort::kCollection,
                                   dict::FraisPort::kTableId);
  AddElementKind<CZephalSubLine>(CZephalSubLine::kElement, CZephalSubLine::kCollection, dict::LigneComp::kTableId);
  AddElementKind<CZephalPromo>(CZephalPromo::kElement, CZephalPromo::kCollection, dict::Promo::kTableId);
  AddElementKind<CZephalLigDesc>(CZephalLigDesc::kElement, CZephalLigDesc::kCollection, dict::LigDesc::kTableId);
  AddElementKind<CZephalPaiement>(CZephalPaiement::kElement, CZephalPaiement::kCollection, dict::Paiement::kTableId);
  SetRubric(FindRubric(dict::Piece::kTableId));
  for (const uint32_t id : kSaisieExcluded) AddExcludedField(id);
}

ZephalSaisie::~ZephalSaisie() {
  RemoveChildren(CZephalLine::kElement);
  RemoveChildren(CZephalPieceTxt::kElement);
  RemoveChildren(CZephalFraisPort::kElement);
  RemoveChildren(CZephalPaiement::kElement);
  delete m_ownPays;
}

CPays& ZephalSaisie::Pays() {
  if (!m_pays) m_pays = m_ownPays = new CPays();
  return *m_pays;
}

// The name of the country whose id the header holds at `offset`; empty
// when none has it (the look-up starts from an empty name each time, so
// that a failed one never carries the name of the one before).
Chaine ZephalSaisie::NomPays(const uint8_t* record, int offset) {
  int16_t id;
  std::memcpy(&id, record + offset, sizeof id);
  CPays& pays = Pays();
  auto* buffer = static_cast<char*>(pays.GetBuffer());
  if (!buffer) return Chaine();
  std::memset(buffer + CPays::kNom, 0, CPays::kTailleNom);
  if (pays.GetEqual(0, &id, sizeof id) < 0) return Chaine();
  return Chaine(buffer + CPays::kNom, static_cast<int>(strnlen(buffer + CPays::kNom, CPays::kTailleNom)));
}

void ZephalSaisie::WriteRecord(const void* record, int size) {
  EXMLElement element = GetElement();
  if (!record || element.IsNull()) return;
  WriteRecordFields(record, size, GetRubric(), element, GetExcludedFields(), &GetFieldsCache());
  const auto* r = static_cast<const uint8_t*>(record);
  if (size > dict::Piece::TypePiece.offset)
    element.GetOrAdd(kType).SetValue(EVariant(static_cast<int64_t>(r[dict::Piece::TypePiece.offset])));
  if (size >= dict::Piece::Pays.End()) element.GetOrAdd(kPays1).SetValue(EVariant(NomPays(r, dict::Piece::Pays.offset)));
  if (size >= dict::Piece::IDPaysAdresseSecond.End())
    element.GetOrAdd(kPays2).SetValue(EVariant(NomPays(r, dict::Piece::IDPaysAdresseSecond.offset)));
}

void ZephalSaisie::ReadRecord(void* record, int size) {
  const EXMLElement element = GetElement();
  if (!record || element.IsNull()) return;
  ReadRecordFields(element, record, size, GetRubric(), &GetFieldsCache());
  auto* r = static_cast<uint8_t*>(record);
  const EXMLElement type = element.Sub(kType, 0);
  int64_t value = 0;
  if (!type.IsNull() && size > dict::Piece::TypePiece.offset &&
      ZephalParseInteger(type.GetValue().AsChaine(), value) && value >= 0 && value <= 255)
    r[dict::Piece::TypePiece.offset] = static_cast<uint8_t>(value);
  const struct {
    const char* name;
    DFieldLayout field;
  } countries[] = {{kPays1, dict::Piece::Pays}, {kPays2, dict::Piece::IDPaysAdresseSecond}};
  for (const auto& country : countries) {
    const EXMLElement named = element.Sub(country.name, 0);
    if (named.IsNull() || size < country.field.End()) continue;
    CPays& pays = Pays();
    char key[CPays::kTailleNom] = {};
    named.GetValue().AsChaine().Left(CPays::kTailleNom - 1).CopyToBuffer(key, CPays::kTailleNom);
    int16_t id = -1;
    if (key[0] && pays.GetEqual(1, key, CPays::kTailleNom) >= 0)
      std::memcpy(&id, static_cast<const uint8_t*>(pays.GetBuffer()) + CPays::kIDPays, sizeof id);
    std::memcpy(r + country.field.offset, &id, sizeof id);
  }
}

CZephalLine* ZephalSaisie::AddLigne() { return saisie_add<CZephalLine>(*this); }
CZephalPieceTxt* ZephalSaisie::AddPieceTxt() { return saisie_add<CZephalPieceTxt>(*this); }
CZephalFraisPort* ZephalSaisie::AddFraisPort() { return saisie_add<CZephalFraisPort>(*this); }
CZephalPaiement* ZephalSaisie::AddPaiement() { return saisie_add<CZephalPaiement>(*this); }
CZephalLine* ZephalSaisie::GetLigne(int index) const {
  return saisie_child<CZephalLine>(*this, CZephalLine::kElement, index);
}
CZephalPieceTxt* ZephalSaisie::GetPieceTxt(int index) const {
  return saisie_child<CZephalPieceTxt>(*this, CZephalPieceTxt::kElement, index);
}
CZephalFraisPort* ZephalSaisie::GetFraisPort(int index) const {
  return saisie_child<CZephalFraisPort>(*this, CZephalFraisPort::kElement, index);
}
CZephalPaiement* ZephalSaisie::GetPaiement(int index) const {
  return saisie_child<CZephalPaiement>(*this, CZephalPaiement::kElement, index);
}

Chaine ZephalSaisie::GetNomPays(int adresse) const {
  if (adresse != 1 && adresse != 2) return Chaine();
  const EXMLElement element = GetElement();
  if (element.IsNull()) return Chaine();
  const EXMLElement named = element.Sub(adresse == 1 ? kPays1 : kPays2, 0);
  return named.IsNull() ? Chaine() : named.GetValue().AsChaine();
}

std::span<const uint32_t> ZephalSaisie::ExcludedHeader() { return kSaisieExcluded; }
std::span<const uint32_t> ZephalSaisie::ExcludedLine() { return kLineExcluded; }
std::span<const uint32_t> ZephalSaisie::ExcludedSubLine() { return kSubLineExcluded; }
std::span<const uint32_t> ZephalSaisie::ExcludedLigDesc() { return kLigDescExcluded; }
std::span<const uint32_t> ZephalSaisie::ExcludedPieceTxt() { return kPieceTxtExcluded; }
std::span<const uint32_t> ZephalSaisie::ExcludedPaiement() { return kPaiementExcluded; }
