#include "business/catalogue/CGamme.h"
#include "base/StringText.h"
#include "business/catalogue/Libelles.h"
#include "data/GTableClasses.h"

#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/ImportChamps.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/SupprimerPlage.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/EAuxImport.h"
#include "data/ErBuffer.h"
#include "data/ErField.h"
#include "data/ErFieldComposite.h"
#include "dict/ArtMaster.h"
#include "dict/Images.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/ESchema.h"

namespace {

constexpr int kImagesGamme = dict::Images::kTableId, kImageCodeSizeGamme = dict::Images::Code.width;
constexpr int kArtMaster = dict::ArtMaster::kTableId, kArtMasterCleCollection = 1;
constexpr int kCleArticleGamme = 9;  // + axis - 1
constexpr int kCleArticleCollection = 7;

void PutTextGamme(uint8_t* p, int offset, int size, const Chaine& text) { RecordPutText(p, offset, size, text.GetString()); }
std::vector<char> CleGamme(const Chaine& code, int size) {
  std::vector<char> key(size, 0);
  RecordPutText(reinterpret_cast<uint8_t*>(key.data()), 0, size, code.GetString());
  return key;
}
bool HorsGamme(const Chaine& valeur, const uint8_t* sel, int de, int a, int size) {
  return RecordHorsBornes(valeur, sel, de, a, size);
}

DDicoHandler* Dictionnaire() {
  ESchema* schema = ESchema::GetCurrent();
  return schema ? schema->GetDico() : nullptr;
}
DRubricTable* RubriqueGamme(int axe) {
  DDicoHandler* dico = Dictionnaire();
  if (!dico || !dico->GetDico() || axe < 1 || axe > 3) return nullptr;
  return dico->GetDico()->FindRubric(CArticle::GetNomRubriqueGamme(axe));
}
Chaine Entete(const DDicoBase* item) {
  if (!item) return Chaine();
  return item->GetNativeHeader().IsEmpty() ? item->GetHeader() : item->GetNativeHeader();
}

int16_t NbGammes() {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  return s ? RecordGet<int16_t>(s, CSociete::kNbGammes) : 1;
}

// The picture code of a value: the axis number and the code.
Chaine CodeImage(int axe, const Chaine& code) {
  Chaine text;
  text.Format("%d%s", axe, code.GetString());
  return text;
}

}  // namespace

// --- axes ---------------------------------------------------------------------

CGamme1::CGamme1() : GDataTable(kTableId) {}
CGamme1::CGamme1(int id, int axe, int rubriqueCode, int rubrique2, int icone)
    : GDataTable(id), m_rubriqueCode(rubriqueCode), m_rubrique2(rubrique2), m_axe(axe), m_icone(icone) {}
CGamme1::~CGamme1() = default;

int CGamme1::GetLgGamme(int axe) {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  if (!s || axe < 1 || axe > 3) return 0;
  return RecordGet<int16_t>(s, CSociete::kLgGamme + 2 * (axe - 1));
}

void CGamme1::NormaliserCode() {
  uint8_t* r = Record();
  if (!r) return;
  Chaine code = ChampTexte(r, kCode, kCodeSize);
  code.MakeUpper();
  while (code.GetLength() < GetLgGamme(m_axe) && code.GetLength() < kCodeSize - 1) code += "0";
  PutTextGamme(r, kCode, kCodeSize, code);
}

void CGamme1::CalcCodeImage() {
  uint8_t* r = Record();
  if (r && GetSizeBuffer() >= kCodeImage + kCodeImageSize) PutTextGamme(r, kCodeImage, kCodeImageSize, CodeImage(m_axe, ChampTexte(r, kCode, kCodeSize)));
}

long CGamme1::Insert() {
  NormaliserCode();
  return GDataTable::Insert();
}

void CGamme1::CalcExtensions() {
  uint8_t* r = Record();
  if (!r || GetSizeBuffer() < kCodeImage + kCodeImageSize) return;
  r[kTypeImage] = kImageValeur;
  CalcCodeImage();
}

bool CGamme1::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return GDataTable::DeleteOne(position);
  std::vector<char> key = CleGamme(CodeImage(m_axe, ChampTexte(Record(), kCode, kCodeSize)), kImageCodeSizeGamme);
  key.push_back(static_cast<char>(kImageValeur));
  if (!StartTransaction()) return false;
  const bool ok = SupprimerPlage(kImagesGamme, 0, key.data(), static_cast<int>(key.size())) && RePos(pos) >= 0 &&
                  GDataTable::DeleteOne(pos);
  if (!ok || !CloseTransaction()) {
    AbortTransaction();
    return false;
  }
  return true;
}

bool CGamme1::CanDelete(QWidget* parent, bool show) {
  const uint8_t* r = Record();
  if (!r) return false;
  const Chaine code = ChampTexte(r, kCode, kCodeSize);
  const std::vector<char> key = CleGamme(code, kCodeSize);
  {
    CArticle articles;
    articles.bSansCalcExtensions = true;
    articles.SetKeyRange(kCleArticleGamme + m_axe - 1, key.data(), kCodeSize, nullptr, 0);
    if (articles.GetFirst(kCleArticleGamme + m_axe - 1) >= 0) {
      if (show && parent) {
        Chaine text;
        text.Format(Texte(kRattacheArticle).GetString(), GetDescriptionGamme(m_axe).GetString(), code.GetString(),
                    ChampTexte(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kCodeArtMaster,
                          CArticle::kCodeArtMasterSize)
                        .GetString());
        EAppServices::ShowTaskMessage(parent, Texte(kSuppressionImpossible), EAppServices::kTaskButtonOk, text,
                                      EAppServices::kTaskIconError, 0);
      }
      return false;
    }
  }
  CCombiGammes combinaisons;
  combinaisons.SetKeyRange(m_axe, key.data(), kCodeSize, nullptr, 0);
  if (combinaisons.GetFirst(m_axe) >= 0) {
    if (show && parent) {
      Chaine text;
      text.Format(Texte(kRattacheCombinaison).GetString(), GetDescriptionGamme(m_axe).GetString(), code.GetString(),
                  ChampTexte(static_cast<const uint8_t*>(combinaisons.GetBuffer()), CCombiGammes::kGamme1, kCodeSize)
                      .GetString());
      EAppServices::ShowTaskMessage(parent, Chaine(), EAppServices::kTaskButtonOk, text,
                                    EAppServices::kTaskIconError, 0);
    }
    return false;
  }
  return true;
}

bool CGamme1::IsInFilter() {
  const uint8_t* r = Record();
  if (!r) return false;
  const Chaine code = ChampTexte(r, kCode, kCodeSize);
  if (GetFilterKind() == kFiltreListe) {
    const auto* codes = static_cast<const std::vector<Chaine>*>(GetFilter());
    if (!codes) return false;
    for (const Chaine& c : *codes)
      if (code.CompareNoCase(c) == 0) return true;
    return false;
  }
  if (!m_selection) return true;
  return !HorsGamme(code, m_selection, kSelCodeDe, kSelCodeA, kCodeSize);
}

bool CGamme1::OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) {
  const int index = ChampImporte(fields, "Code");
  if (index >= 0 && fields.GetAt(index).GetBuffer()) {
    const Chaine code = fields.GetAt(index).GetBuffer()->GetText();
    const int longueur = GetLgGamme(m_axe);
    if (code.GetLength() > longueur) {
      if (aux) {
        Chaine reason;
        reason.Format(Libelle(kCodeGammeTropLong).GetString(), code.GetString(), longueur);
        aux->SetRefusal(reason);
      }
      return false;
    }
  }
  return GDataTable::OnImporteFieldsInBuffer(fields, aux, existing);
}

Chaine CGamme1::GetLibelleGamme(int axe) { return Entete(RubriqueGamme(axe)); }

Chaine CGamme1::GetDescriptionGamme(int axe) {
  const DRubricTable* rubrique = RubriqueGamme(axe);
  return rubrique ? rubrique->GetNativeDescription() : Chaine();
}

int CGamme1::GetAcceleratorGamme(int axe) {
  const DRubricTable* rubrique = RubriqueGamme(axe);
  return rubrique ? static_cast<int>(rubrique->GetAccelerator()) : 0;
}

int CGamme1::GetAcceleratorCodeGamme(int axe) {
  const DRubricTable* rubrique = RubriqueGamme(axe);
  const DVariable* code = rubrique ? rubrique->FindVariable(Chaine("Code")) : nullptr;
  return code ? static_cast<int>(code->GetAccelerator()) : 0;
}

Chaine CGamme1::GetLibellesGammes() {
  Chaine text = GetLibelleGamme(1);
  for (int axe = 2; axe <= 3 && axe <= NbGammes(); ++axe) {
    text += ", ";
    text += GetLibelleGamme(axe);
  }
  return text;
}

Chaine CGamme1::GetLibellesGammesMasque(int masque) {
  Chaine text;
  for (int axe = 1; axe <= NbGammes() && axe <= 3; ++axe)
    if (masque & (1 << axe)) {
      text += " ";
      text += GetLibelleGamme(axe);
    }
  return text;
}

Chaine CGamme1::GetLibelleCombinaison(int masque) {
  DDicoHandler* dico = Dictionnaire();
  Chaine text = Entete(dico ? dico->GetItem(CCombiGammes::kTableId) : nullptr);
  text += ":";
  text += GetLibellesGammesMasque(masque);
  return text;
}

// --- collections ----------------------------------------------------------------

bool CCollection::IsInFilter() {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!m_selection || !r) return true;
  return !HorsGamme(ChampTexte(r, kCode, kCodeSize), m_selection, kSelCodeDe, kSelCodeA, kCodeSize) &&
         !HorsGamme(ChampTexte(r, kLibelle, kLibelleSize), m_selection, kSelLibelleDe, kSelLibelleA, kLibelleSize);
}

bool CCollection::CanDelete(QWidget* parent, bool show) {
  const auto* r = static_cast<const uint8_t*>(GetBuffer());
  if (!r) return false;
  const Chaine code = ChampTexte(r, kCode, kCodeSize);
  const std::vector<char> key = CleGamme(code, kCodeSize);
  auto refuser = [&](unsigned message, const Chaine& premier) {
    if (show && parent) {
      Chaine text;
      text.Format(Texte(message).GetString(), code.GetString(), premier.GetString());
      EAppServices::ShowTaskMessage(parent, Texte(CGamme1::kSuppressionImpossible), EAppServices::kTaskButtonOk,
                                    text, EAppServices::kTaskIconError, 0);
    }
    return false;
  };
  {
    CArticle articles;
    articles.bSansCalcExtensions = true;
    articles.SetKeyRange(kCleArticleCollection, key.data(), kCodeSize, nullptr, 0);
    if (articles.GetFirst(kCleArticleCollection) >= 0)
      return refuser(kRattacheArticles, ChampTexte(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kCodeArt,
                                              CArticle::kCodeArtSize));
  }
  GDataTable generiques(kArtMaster);
  generiques.SetKeyRange(kArtMasterCleCollection, key.data(), kCodeSize, nullptr, 0);
  if (generiques.GetFirst(kArtMasterCleCollection) >= 0)
    return refuser(kRattacheGeneriques, ChampTexte(static_cast<const uint8_t*>(generiques.GetBuffer()), 0, 8));
  return true;
}

namespace {

// Sets an item's header and, when given, its description, and marks the
// dictionary as changed by the user.
void SetLibelleDico(DDicoHandler& dico, uint32_t id, const Chaine& entete, const Chaine& description) {
  DDicoBase* item = dico.GetItem(id);
  if (!item) return;
  item->SetNativeHeader(entete);
  if (!description.IsEmpty()) item->SetNativeDescription(description);
  item->SetInternalFlag(DDicoBase::internalModified, true);
  if (dico.GetDico()) dico.GetDico()->SetInternalFlag(DDicoBase::internalModified, true);
}

constexpr unsigned kCumulsStat = 6992, kStatistiques = 6678, kDebut = 7040, kFin = 7041;
constexpr uint32_t kItemsCollection[] = {20023, 20043, 21347, 20044, 21350};

// Key `n` of the table `table`; null when none.
DDicoBase* CleDico(DDicoHandler& dico, uint32_t table, int n) {
  DDicoBase* rubrique = dico.GetItem(table);
  if (!rubrique) return nullptr;
  for (int i = 0; i < rubrique->GetChildCount(); ++i) {
    DDicoBase* item = rubrique->GetChild(i);
    if (item->GetKind() == DDicoBase::kindKey && n-- == 0) return item;
  }
  return nullptr;
}
constexpr uint32_t kBornes[][2] = {{21226, 21247}, {21220, 21241}, {21221, 21242}, {21218, 21239}, {21219, 21240},
                                   {21227, 21248}, {21229, 21250}, {21230, 21251}, {21231, 21252}, {21232, 21253},
                                   {21233, 21254}, {21234, 21255}, {21235, 21256}, {21236, 21257}, {21237, 21258},
                                   {21223, 21244}, {21225, 21246}, {21224, 21245}};

}  // namespace

void CCollection::Renommer(const Chaine& pluriel, const Chaine& singulier) {
  if (pluriel.IsEmpty() || singulier.IsEmpty()) return;
  DDicoHandler* dico = Dictionnaire();
  if (!dico) return;
  dico->Lock(0);
  for (uint32_t id : kItemsCollection) SetLibelleDico(*dico, id, pluriel, singulier);
  for (DDicoBase* cle : {CleDico(*dico, 1116, 7), CleDico(*dico, kArtMaster, 1)})
    if (cle) SetLibelleDico(*dico, cle->GetAccelerator(), pluriel, singulier);
  SetLibelleDico(*dico, 21436, Texte(kCumulsStat) + " " + singulier, Chaine());
  SetLibelleDico(*dico, 20046, Texte(kStatistiques) + " " + singulier, Chaine());
  for (const auto& paire : kBornes) {
    SetLibelleDico(*dico, paire[0], singulier + Texte(kDebut), Chaine());
    SetLibelleDico(*dico, paire[1], singulier + Texte(kFin), Chaine());
  }
  dico->UnLock(0);
}

TRALON_TABLE_CLASS(CGamme1);
TRALON_TABLE_CLASS(CGamme2);
TRALON_TABLE_CLASS(CGamme3);
TRALON_TABLE_CLASS(CCollection);
TRALON_TABLE_CLASS(CCombiGammes);
