#include "business/catalogue/CFamille.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CMemos.h"
#include "business/catalogue/CopierPlage.h"
#include "base/StringText.h"
#include "business/catalogue/Libelles.h"
#include "data/GTableClasses.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/SupprimerPlage.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/EAuxImport.h"
#include "data/ErBuffer.h"
#include "data/ErFieldComposite.h"
#include "dict/DescArt.h"
#include "dict/Famille.h"
#include "dict/FamilleFourn.h"
#include "dict/Fourn.h"
#include "dict/GTArtFam.h"
#include "dict/Images.h"
#include "dict/PromItem.h"
#include "dict/Societe.h"
#include "dict/StatFamArt.h"
#include "dict/StatFamFrn.h"

namespace {

// Company defaults of a new family.
constexpr int kSocieteComptesCFamille[4] = {dict::Societe::RacineCompte14.offset, dict::Societe::RacineCompte15.offset,
                                     dict::Societe::RacineCompte10.offset, dict::Societe::RacineCompte11.offset};
constexpr int kSocieteCompteAFamille = dict::Societe::RacineCompte12.offset,
              kSocieteCompteBFamille = dict::Societe::RacineCompte13.offset;
constexpr int kSocieteArrondi = dict::Societe::InclusTaxeSaisiPx.offset;
constexpr int kSocieteCodeTVAFamille = dict::Societe::CodeTVADefautTarifs.offset;
constexpr int kSocieteOptionFamilleFamille = dict::Societe::FamillesArticlesNouveauOption.offset;
constexpr int kTailleCompte = dict::Famille::ParamC1.width;
// Defaults of a new supplier family.
constexpr int kSocieteCompteFourn = dict::Societe::RacineCompte7.offset;

// Tables that hang on a family code.
constexpr int kStatFamArt = dict::StatFamArt::kTableId, kStatFamFrn = dict::StatFamFrn::kTableId;
constexpr int kPromItemFamille = dict::PromItem::kTableId, kGTArtFam = dict::GTArtFam::kTableId, kItemFamille = 1, kCodeItemSize = dict::PromItem::CodeItem.width;
constexpr int kDescArtFamille = dict::DescArt::kTableId, kDescCodeSize = dict::DescArt::Code.width;
constexpr int kImagesFamille = dict::Images::kTableId, kImageCodeSizeFamille = dict::Images::Code.width, kImageFamille = 11;
constexpr int kFournTableIdFamille = dict::Fourn::kTableId, kFournCleFamille = 3;

void PutTextFamille(uint8_t* r, int offset, int size, const Chaine& text) {
  std::memset(r + offset, 0, size);
  std::strncpy(reinterpret_cast<char*>(r + offset), text.GetString(), size - 1);
}

// Range tests of the list reports: the code between two bounds (bytes),
// the name between two others (without case); empty bounds do not limit.
bool DansBornes(const Chaine& value, const uint8_t* de, const uint8_t* a, int size, bool sansCasse) {
  const Chaine bas(reinterpret_cast<const char*>(de), size, true), haut(reinterpret_cast<const char*>(a), size, true);
  auto cmp = [&](const Chaine& x, const Chaine& y) { return sansCasse ? x.CompareNoCase(y) : x.Compare(y); };
  return (bas.IsEmpty() || cmp(value, bas) >= 0) && (haut.IsEmpty() || cmp(value, haut) <= 0);
}

// The key {kind, code padded to `size`}.
std::vector<char> CleTypeCode(uint8_t kind, const uint8_t* code, int codeSize, int size, bool kindFirst) {
  std::vector<char> key(size + 1, 0);
  char* c = key.data() + (kindFirst ? 1 : 0);
  std::strncpy(c, reinterpret_cast<const char*>(code), std::min(codeSize, size) - 1);
  key[kindFirst ? 0 : size] = static_cast<char>(kind);
  return key;
}

// Commits the transaction of a deletion or undoes it.
bool Fin(GDataTable& table, bool ok) {
  if (ok && table.CloseTransaction()) return true;
  table.AbortTransaction();
  return false;
}

}  // namespace

// --- article families ----------------------------------------------------------

CFamille::CFamille() : GDataTable(kTableId) {}

void CFamille::InitBuffer() {
  GDataTable::InitBuffer();
  uint8_t* r = Record();
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  if (!r) return;
  if (s) {
    for (int k = 0; k < 4; ++k)
      PutTextFamille(r, kParamC + kTailleCompte * k, kTailleCompte, ChampTexte(s, kSocieteComptesCFamille[k], kTailleCompte));
    for (int k = 0; k < 10; ++k) {
      PutTextFamille(r, kParamA + 32 * k, kTailleCompte, ChampTexte(s, kSocieteCompteAFamille, kTailleCompte));
      PutTextFamille(r, kParamA + 16 + 32 * k, kTailleCompte, ChampTexte(s, kSocieteCompteBFamille, kTailleCompte));
    }
    for (int i = 0; i < CArticle::kNbTarifs; ++i) {
      r[kArrondi + i] = s[kSocieteArrondi];
      RecordPut(r, kCoeff + 8 * i, RecordGet<double>(s, CSociete::kCoeffDefaut + 8 * i));
      r[kCodeTVA + i] = s[kSocieteCodeTVAFamille + i];
    }
  }
  RecordPut(r, kColisage, 1.0f);
  for (int k = 0; k < 3; ++k) r[kOption2 + k] = 1;
  for (int k = 0; k < 6; ++k) r[kOperateur + k] = k % 2 ? 0 : 2;
  RecordPut(r, kOperande, 1.0);
  r[kRecalculCoeff] = 1;
  RecordPut<int16_t>(r, kStatut, 1);
  PutTextFamille(r, kFormule, kFormuleSize, "1");
  EAppServices* app = EAppServices::Get();
  if (s && !(app && app->IsFrontOffice())) r[kOptionSociete] = s[kSocieteOptionFamilleFamille];
}

void CFamille::CalcExtensions() {
  uint8_t* r = Record();
  if (!r) return;
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  RecordPut<int32_t>(r, kConstante, 3);
  const int16_t statut = RecordGet<int16_t>(r, kStatut);
  r[kActif] = statut == 1;
  r[kNonFacturable] = statut == 2;
  if (r[kCodeTPF] < CSociete::kNbTaux) RecordPut(r, kTauxTPF, CSociete::GetTaux(s, 1, r[kCodeTPF]));
  for (int i = 0; i < CArticle::kNbTarifs; ++i)
    if (r[kCodeTVA + i] < CSociete::kNbTaux) RecordPut(r, kTauxTVA + 8 * i, CSociete::GetTaux(s, 0, r[kCodeTVA + i]));
  r[kConstantes] = 11;
  r[kConstantes + 1] = 4;
  r[kConstantes + 2] = 3;
  if (!r[kHorsStock]) r[kOptionHorsStock] = 0;
}

bool CFamille::IsInFilter() {
  const uint8_t* r = Record();
  if (GetFilterKind() == kFiltreStock) return r[kHorsStock] == 0;
  if (!m_selection) return true;
  return DansBornes(Chaine(reinterpret_cast<const char*>(r + kCode), kCodeSize, true), m_selection + kSelCodeDe,
                    m_selection + kSelCodeA, kCodeSize, false) &&
         DansBornes(Chaine(reinterpret_cast<const char*>(r + kLibelle), kLibelleSize, true),
                    m_selection + kSelLibelleDe, m_selection + kSelLibelleA, kLibelleSize, true);
}

long CFamille::Update(long position) {
  if (!Record() || !StartTransaction()) return -1;
  CJlEnvoiCaisse journal(GetSchema());
  journal.NoteModification(*this, CJlEnvoiCaisse::typeFamille,
                           Chaine(reinterpret_cast<const char*>(Record() + kCode), kCodeSize, true), Chaine(), Chaine());
  const long pos = GDataTable::Update(position);
  if (pos < 0 || !CloseTransaction()) {
    AbortTransaction();
    return -1;
  }
  return pos;
}

bool CFamille::CanDelete(QWidget* parent, bool show) {
  CArticle articles;
  articles.bSansCalcExtensions = true;
  char key[kCodeSize] = {};
  std::strncpy(key, reinterpret_cast<const char*>(Record() + kCode), kCodeSize - 1);
  articles.SetKeyRange(2, key, kCodeSize, nullptr, 0);
  if (articles.GetFirst(2) < 0) return true;
  if (parent && show) {
    Chaine content;
    content.Format(Texte(kArticlesRattaches).GetString(),
                   Chaine(static_cast<const char*>(articles.GetBuffer()) + CArticle::kCodeArt, CArticle::kCodeArtSize, true)
                       .GetString());
    EAppServices::ShowTaskMessage(parent, Texte(kSuppressionImpossible), EAppServices::kTaskButtonOk, content,
                                  EAppServices::kTaskIconError, 0);
  }
  return false;
}

bool CFamille::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return GDataTable::DeleteOne(position);
  std::vector<uint8_t> code(Record() + kCode, Record() + kCode + kCodeSize);
  code.back() = 0;
  if (!StartTransaction()) return false;
  // The family's statistics of every depot.
  bool ok = SupprimerPlage(kStatFamArt, 0, code.data(), kCodeSize);
  for (int table : {kPromItemFamille, kGTArtFam}) {
    const std::vector<char> key = CleTypeCode(kItemFamille, code.data(), kCodeSize, kCodeItemSize, true);
    ok = ok && SupprimerPlage(table, 1, key.data(), static_cast<int>(key.size()));
  }
  for (uint8_t kind : {uint8_t{4}, uint8_t{3}}) {
    const std::vector<char> key = CleTypeCode(kind, code.data(), kCodeSize, kDescCodeSize, true);
    ok = ok && SupprimerPlage(kDescArtFamille, 0, key.data(), static_cast<int>(key.size()));
  }
  const std::vector<char> image = CleTypeCode(kImageFamille, code.data(), kCodeSize, kImageCodeSizeFamille, false);
  ok = ok && SupprimerPlage(kImagesFamille, 0, image.data(), static_cast<int>(image.size()));
  ok = ok && RePos(pos) >= 0 && GDataTable::DeleteOne(pos);
  return Fin(*this, ok);
}

bool CFamille::OnVerifyImporte() { return Record() && Record()[kCode] != 0; }

bool CFamille::OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) {
  struct Limite {
    uint32_t first, last;
    int64_t max;
  };
  static constexpr Limite kLimites[] = {{dict::Famille::CodeTVA0.id, dict::Famille::CodeTVA4.id, 9},
                                        {dict::Famille::Operateur0.id, dict::Famille::Operateur5.id, 3},
                                        {dict::Famille::CodeTPF.id, dict::Famille::CodeTPF.id, 9}};
  if (aux) {
    ErFieldComposite& record = aux->m_record.GetFields();
    for (int i = 0; i < fields.GetSize(); ++i) {
      const ErField& field = fields.GetAt(i);
      const int index = record.IndexOf(field.GetName());
      if (index < 0 || !field.GetBuffer()) continue;
      const uint32_t id = record.GetAt(index).GetAccelerator();
      for (const Limite& limite : kLimites) {
        if (id < limite.first || id > limite.last) continue;
        const int64_t value = field.GetBuffer()->GetInt64();
        if (value < 0 || value > limite.max) {
          Chaine reason;
          reason.Format(Libelle(kValeurFamilleHorsLimites).GetString(), static_cast<long long>(value),
                        record.GetAt(index).GetFieldName().GetString(), static_cast<int>(limite.max));
          aux->SetRefusal(reason);
          return false;
        }
      }
    }
  }
  return GDataTable::OnImporteFieldsInBuffer(fields, aux, existing);
}

// --- supplier families ---------------------------------------------------------

CFamilleFourn::CFamilleFourn() : GDataTable(kTableId) {}

void CFamilleFourn::InitBuffer() {
  GDataTable::InitBuffer();
  uint8_t* r = Record();
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  if (!r || !s) return;
  PutTextFamille(r, kCompte, kCompteSize, ChampTexte(s, kSocieteCompteFourn, kCompteSize));
  const auto copier = [&](const DFieldLayout& champ, const DFieldLayout& defaut) {
    std::memcpy(r + champ.offset, s + defaut.offset, champ.width);
  };
  copier(dict::FamilleFourn::RegimeDefautDeclarationMontants, dict::Societe::DefautFamillesFournNouveau);
  copier(dict::FamilleFourn::NumeroPlaceDefautDeclaration, dict::Societe::NumeroConditionLivraison);
  copier(dict::FamilleFourn::NatureDefautDeclaration, dict::Societe::DefautFamillesFournNouveau2);
  PutTextFamille(r, dict::FamilleFourn::ConditionsDefautDeclaration.offset,
          dict::FamilleFourn::ConditionsDefautDeclaration.width,
          ChampTexte(s, dict::Societe::DefautFamillesFournNouveau3.offset,
                       dict::Societe::DefautFamillesFournNouveau3.width));
  copier(dict::FamilleFourn::ModeTransportDefautDeclaration, dict::Societe::DefautFamillesFournNouveau4);
  copier(dict::FamilleFourn::RegimeDefautDeclarationMontants2, dict::Societe::DefautFamillesFournNouveau5);
  r[dict::FamilleFourn::TypeCompte.offset] = s[dict::Societe::ModeGenerationNumeroCompte.offset];
}

Chaine CFamilleFourn::GetLibelleRegime(int regime) {
  switch (regime) {
    case regimeUE: return Texte(4808);
    case regimeInternational: return Texte(5193);
    case regimeExonere: return Texte(5194);
    default: return Texte(5192);
  }
}

void CFamilleFourn::CalcExtensions() {
  GDataTable::CalcExtensions();
  if (uint8_t* r = Record()) PutTextFamille(r, kLibelleRegime, kLibelleRegimeSize, GetLibelleRegime(r[kRegime]));
}

bool CFamilleFourn::IsInFilter() {
  if (!m_selection) return true;
  const uint8_t* r = Record();
  return DansBornes(Chaine(reinterpret_cast<const char*>(r + kCode), kCodeSize, true), m_selection + kSelCodeDe,
                    m_selection + kSelCodeA, kCodeSize, false) &&
         DansBornes(Chaine(reinterpret_cast<const char*>(r + kLibelle), kLibelleSize, true),
                    m_selection + kSelLibelleDe, m_selection + kSelLibelleA, kLibelleSize, true);
}

bool CFamilleFourn::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return GDataTable::DeleteOne(position);
  char code[kCodeSize] = {};
  std::strncpy(code, reinterpret_cast<const char*>(Record() + kCode), kCodeSize - 1);
  if (!StartTransaction()) return false;
  const bool ok = SupprimerPlage(kStatFamFrn, 0, code, kCodeSize) && RePos(pos) >= 0 && GDataTable::DeleteOne(pos);
  return Fin(*this, ok);
}

bool CFamilleFourn::CanDelete(QWidget* parent, bool show) {
  GDataTable fournisseurs(kFournTableIdFamille);
  char code[kCodeSize] = {};
  std::strncpy(code, reinterpret_cast<const char*>(Record() + kCode), kCodeSize - 1);
  fournisseurs.SetKeyRange(kFournCleFamille, code, kCodeSize, nullptr, 0);
  if (fournisseurs.GetFirst(kFournCleFamille) < 0) return true;
  if (parent && show) {
    Chaine instruction, content;
    instruction.Format(Texte(kFournisseursRattaches).GetString(), code);
    content.Format(Texte(kFamilleFournisseur).GetString(), code);
    EAppServices::ShowTaskMessage(parent, instruction, EAppServices::kTaskButtonOk, content,
                                  EAppServices::kTaskIconError, 0);
  }
  return false;
}

TRALON_TABLE_CLASS(CFamille);
TRALON_TABLE_CLASS(CFamilleFourn);

long CFamille::Dupliquer(const Chaine& source, const Chaine& code) {
  return DupliquerFiche(*this, dict::Famille::Code.offset, dict::Famille::Code.width, source, code, nullptr, [&] {
    return CopierMemo(CMemos::memoFamille, source, code) && CopierImage(CImages::imageFamilleWeb, source, code) &&
           CopierTexte(4, source, code) && CopierTexte(3, source, code);
  });
}
