#include "business/catalogue/CArticle.h"
#include "base/StringText.h"
#include "data/GTableClasses.h"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtDepot.h"
#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CDepotUser.h"
#include "business/catalogue/CFormulaParser.h"
#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/SupprimerPlage.h"
#include "base/EResources.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/ArtDepot.h"
#include "dict/ArtFourn.h"
#include "dict/ArtInventaire.h"
#include "dict/ArtLie.h"
#include "dict/ArtReappro.h"
#include "dict/BaremeEcoMobilier.h"
#include "dict/Composant.h"
#include "dict/DescArt.h"
#include "dict/EcoMobilier.h"
#include "dict/Images.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Memos.h"
#include "dict/PromItem.h"
#include "dict/Raccourcis.h"
#include "dict/Societe.h"
#include "dict/StatArt.h"
#include "framework/wistral/EWistral.h"

namespace {

// Company record fields of the article defaults.
constexpr int kSocieteTTCTarif = dict::Societe::InclusTaxeSaisiPx.offset;  // + i
constexpr int kSocieteTTC = dict::Societe::InclusTaxeGeneral.offset;
constexpr int kSocieteCodeTVA = dict::Societe::CodeTVADefautTarifs.offset;  // + i
constexpr int kSocieteOption = dict::Societe::FamillesArticlesNouveauOption.offset;
// Account roots: ParamA, ParamB, then ParamC1..ParamC4.
constexpr int kSocieteCompteA = dict::Societe::RacineCompte12.offset,
              kSocieteCompteB = dict::Societe::RacineCompte13.offset;
constexpr int kSocieteComptesC[4] = {dict::Societe::RacineCompte14.offset, dict::Societe::RacineCompte15.offset,
                                     dict::Societe::RacineCompte10.offset, dict::Societe::RacineCompte11.offset};
constexpr int kNbParamAB = 10;

// Texts.
constexpr unsigned kLibelleCompose = 5189, kLibelleForfait = 5190, kLibelleSimple = 5191;
constexpr unsigned kKilogramme = 5221, kTonne = 5222, kMilligramme = 5223, kGramme = 5224;

// Tables that hang on an article code.
constexpr int kArtInventaire = dict::ArtInventaire::kTableId;
constexpr int kComposant = dict::Composant::kTableId, kComposantCompose = dict::Composant::CodeCompose.offset,
              kComposantComposant = dict::Composant::CodeComposant.offset, kCleComposant = 1;
constexpr int kArtLie = dict::ArtLie::kTableId;
constexpr int kArtFourn = dict::ArtFourn::kTableId;
constexpr int kMemosArticle = dict::Memos::kTableId, kMemoArticle = 4, kMemoCodeSizeArticle = dict::Memos::CodeProprietaire.width;
constexpr int kDescArtArticle = dict::DescArt::kTableId, kDescTexteSize = 1;
constexpr int kImagesArticle = dict::Images::kTableId, kImageCodeSizeArticle = dict::Images::Code.width;
constexpr int kStatArt = dict::StatArt::kTableId;
constexpr int kArtDepot = dict::ArtDepot::kTableId;
constexpr int kRaccourcis = dict::Raccourcis::kTableId, kRaccourciCodeArt = dict::Raccourcis::CodeArt.offset;
constexpr int kPromItem = dict::PromItem::kTableId;
constexpr int kArtReappro = dict::ArtReappro::kTableId;
constexpr int kLignes = dict::Ligne::kTableId, kLignesComp = dict::LigneComp::kTableId;

// Eco-furniture codes and their scales.
constexpr int kEcoMobilier = dict::EcoMobilier::kTableId, kEcoOrganisme = dict::EcoMobilier::Organisme.offset,
              kEcoCodeBareme = dict::EcoMobilier::CodeBareme.offset;
constexpr int kBaremes = dict::BaremeEcoMobilier::kTableId,
              kBaremeMontant = dict::BaremeEcoMobilier::MontantBareme.offset,
              kBaremeParPoids = dict::BaremeEcoMobilier::IndicBareme.offset, kBaremeCleSize = 5;

void PutTextArticle(uint8_t* p, int offset, int size, const Chaine& text) {
  std::memset(p + offset, 0, size);
  std::strncpy(reinterpret_cast<char*>(p + offset), text.GetString(), size - 1);
}

// The labels every read writes into the record, looked up once per
// language: found texts only, so that a module registered later is seen.
const Chaine& LibelleConnu(unsigned id) {
  thread_local std::map<std::pair<unsigned, uint16_t>, Chaine> known;
  const std::pair<unsigned, uint16_t> key(id, GetResourceUILanguage());
  const auto found = known.find(key);
  if (found != known.end()) return found->second;
  Chaine text;
  if (!text.LoadString(id)) {
    thread_local Chaine missing;
    missing = text;
    return missing;
  }
  return known.emplace(key, text).first->second;
}

double RoundedArticle(double value, int decimals) {
  RoundToDecimals(value, decimals);
  return value;
}

// The code as a zero-padded key of `size` bytes.
std::vector<char> CodeKey(const Chaine& code, int size) {
  std::vector<char> key(size, 0);
  std::strncpy(key.data(), code.GetString(), size - 1);
  return key;
}

}  // namespace

int64_t CArticle::CalcExtensionsCount = 0;

CArticle::CArticle() : GDataTable(kTableId) {
  if (EAppServices::CurrentSocieteRecord()) InitCalculPrix();
}

CArticle::~CArticle() = default;

EDate CArticle::GetAujourdhui() const {
  EDate today;
  today.Today();
  return today;
}

void CArticle::InitCalculPrix() {
  if (!GetBuffer()) {
    m_calcul.reset();
    m_calculBuffer = nullptr;
  } else if (!m_calcul || m_calculBuffer != GetBuffer()) {
    m_calcul = std::make_unique<ArticlePriceCalculator>(*this);
    m_calculBuffer = GetBuffer();
  } else {
    m_calcul->RelireOperateurs();
  }
}

// --- new records ------------------------------------------------------------

void CArticle::InitValeursDefaut() {
  uint8_t* r = Record();
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  if (!r) return;
  if (s) {
    for (int i = 0; i < kNbTarifs; ++i) {
      r[kArrondi + i] = s[kSocieteTTCTarif + i] ? s[kSocieteTTCTarif + i] : s[kSocieteTTC];
      RecordPut(r, kCoeff + 8 * i, RecordGet<double>(s, CSociete::kCoeffDefaut + 8 * i));
      r[kCodeTVA + i] = s[kSocieteCodeTVA + i];
    }
    r[kCalculTTCAchatCoef] = s[kSocieteTTC];
  }
  RecordPut(r, kOperande, 1.0);
  for (int k = 0; k < 6; ++k) r[kOperateur + k] = k % 2 ? 0 : 2;
  for (int k = 0; k < 3; ++k) r[kOption1 + k] = 1;
  RecordPut<int16_t>(r, kStatut, statutActif);
  RecordPut(r, kColisage, 1.0f);
  PutTextArticle(r, kFormule, kFormuleSize, "1");
  if (s) {
    const Chaine a(reinterpret_cast<const char*>(s + kSocieteCompteA), kTailleCompte, true);
    const Chaine b(reinterpret_cast<const char*>(s + kSocieteCompteB), kTailleCompte, true);
    for (int k = 0; k < kNbParamAB; ++k) {
      PutTextArticle(r, kParamA + 32 * k, kTailleCompte, a);
      PutTextArticle(r, kParamB + 32 * k, kTailleCompte, b);
    }
    for (int k = 0; k < 4; ++k)
      PutTextArticle(r, kParamC + kTailleCompte * k, kTailleCompte,
              Chaine(reinterpret_cast<const char*>(s + kSocieteComptesC[k]), kTailleCompte, true));
  }
}

void CArticle::InitBuffer() {
  GDataTable::InitBuffer();
  InitValeursDefaut();
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  EAppServices* app = EAppServices::Get();
  if (s && Record() && !(app && app->IsFrontOffice())) Record()[kOptionSociete] = s[kSocieteOption];
}

bool CArticle::OnVerifyImporte() { return Record() && Record()[kCodeArt] != 0; }

// --- writes -----------------------------------------------------------------

Chaine CArticle::GetDepotPoste() {
  if (CDepot::IsMultiDepots()) return CDepotUser().GetDepotUser(EWistral::GetCurrentUserCode());
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  return s ? Chaine(reinterpret_cast<const char*>(s + CSociete::kDepotDefaut), CDepot::kCodeSize, true) : Chaine();
}

long CArticle::Insert() {
  uint8_t* r = Record();
  if (!r) return -1;
  RecordPut(r, kDateCreation, GetAujourdhui());
  PrixDeVenteCommeALaLecture();
  // The stock of the workstation's depot: with a single depot, the stock.
  if (!CDepot::IsMultiDepots()) RecordPut(r, kStockDepot, RecordGet<double>(r, kStockReel));
  const float maxi = RecordGet<float>(r, kStockMaxi), seuil = RecordGet<float>(r, kSeuilReappro),
              multiple = RecordGet<float>(r, kMultipleReappro);
  // A new article has no reorder record: without quantities there is none
  // to write.
  if (maxi == 0 && seuil == 0 && multiple == 0) return GDataTable::Insert();
  if (!StartTransaction()) return -1;
  long pos = GDataTable::Insert();
  if (pos >= 0) {
    if (!m_reappro) {
      m_reappro = std::make_unique<CArtReappro>();
      m_reappro->LireParArticle(true);
    }
    if (!m_reappro->Enregistrer(Chaine(reinterpret_cast<const char*>(r + kCodeArt), kCodeArtSize, true),
                                GetDepotPoste(), maxi, seuil, multiple, false))
      pos = -1;
  }
  if (pos < 0 || !CloseTransaction()) {
    AbortTransaction();
    return -1;
  }
  return pos;
}

long CArticle::Update(long position) {
  if (!Record()) return -1;
  if (position != -1 && position != GetCurrent() && RePos(position, false) < 0) return -1;
  // Inside a stock movement, its transaction holds the write and takes it
  // back with the rest when the movement fails.
  const bool propre = !m_ecritureEnMouvement || !IsInTransaction();
  if (propre && !StartTransaction()) return -1;
  const bool sansRecalcul = bSansRecalcul;
  bSansRecalcul = true;
  if (!m_journal) m_journal = std::make_unique<CJlEnvoiCaisse>(GetSchema());
  m_journal->NoteModification(*this, CJlEnvoiCaisse::typeArticle,
                           Chaine(reinterpret_cast<const char*>(Record() + kCodeArt), kCodeArtSize, true), Chaine(),
                           Chaine());
  bSansRecalcul = sansRecalcul;
  if (!CDepot::IsMultiDepots()) RecordPut(Record(), kStockDepot, RecordGet<double>(Record(), kStockReel));
  PrixDeVenteCommeALaLecture();
  const long pos = GDataTable::Update(position);
  if (!propre) return pos;
  if (pos < 0 || !CloseTransaction()) {
    AbortTransaction();
    return -1;
  }
  return pos;
}

bool CArticle::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePos(pos) < 0) return false;
  const Chaine code(reinterpret_cast<const char*>(Record() + kCodeArt), kCodeArtSize, true);
  if (!StartTransaction()) return false;
  const bool ok = SupprimerLiens(code) && RePos(pos) >= 0 && GDataTable::DeleteOne(pos);
  if (!ok || !CloseTransaction()) {
    AbortTransaction();
    return false;
  }
  return true;
}

bool CArticle::SupprimerLiens(const Chaine& code) {
  EAppServices* app = EAppServices::Get();
  const bool caisse = app && app->IsFrontOffice();
  const std::vector<char> art = CodeKey(code, kCodeArtSize);
  // Per-article inventory records of each depot.
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    char key[CDepot::kCodeSize + kCodeArtSize] = {};
    std::memcpy(key, CDepot::GetCacheEntry(i) + CDepot::kCacheCode, CDepot::kCodeSize);
    std::memcpy(key + CDepot::kCodeSize, art.data(), kCodeArtSize);
    if (!SupprimerPlage(kArtInventaire, 0, key, sizeof key)) return false;
  }
  if (!SupprimerPlage(kComposant, 0, art.data(), kCodeArtSize)) return false;
  if (!SupprimerPlage(kArtLie, 0, art.data(), kCodeArtSize)) return false;
  if (!caisse && !SupprimerPlage(kArtFourn, 0, art.data(), kCodeArtSize)) return false;
  {
    std::vector<char> memo = CodeKey(code, kMemoCodeSizeArticle + 4);
    memo.resize(kMemoCodeSizeArticle);
    const int32_t type = kMemoArticle;
    memo.insert(memo.end(), reinterpret_cast<const char*>(&type), reinterpret_cast<const char*>(&type) + 4);
    if (!SupprimerPlage(kMemosArticle, 0, memo.data(), static_cast<int>(memo.size()))) return false;
  }
  for (uint8_t kind : {uint8_t{0}, uint8_t{2}}) {
    if (caisse && kind == 2) continue;
    std::vector<char> key(1, static_cast<char>(kind));
    const std::vector<char> c = CodeKey(code, kCodeArtSize);
    key.insert(key.end(), c.begin(), c.end());
    if (!SupprimerPlage(kDescArtArticle, 0, key.data(), static_cast<int>(key.size()))) return false;
  }
  for (uint8_t kind : {uint8_t{4}, uint8_t{5}}) {
    std::vector<char> key = CodeKey(code, kImageCodeSizeArticle);
    key.push_back(static_cast<char>(kind));
    if (!SupprimerPlage(kImagesArticle, 0, key.data(), static_cast<int>(key.size()))) return false;
  }
  // Statistics and presences of every depot.
  if (!SupprimerPlage(kStatArt, 0, art.data(), kCodeArtSize)) return false;
  if (!SupprimerPlage(kArtDepot, 0, art.data(), kCodeArtSize)) return false;
  {
    GDataTable raccourcis(kRaccourcis);
    if (!raccourcis.GetBuffer()) return false;
    raccourcis.SetKeyRange(1, art.data(), kCodeArtSize, nullptr, 0);
    if (raccourcis.DeleteLoop() < 0) return false;
  }
  {
    std::vector<char> key(1, 0);
    key.insert(key.end(), art.begin(), art.end());
    if (!SupprimerPlage(kPromItem, 1, key.data(), static_cast<int>(key.size()))) return false;
  }
  return SupprimerPlage(kArtReappro, 0, art.data(), kCodeArtSize);
}

bool CArticle::HasComposants(const Chaine& code) {
  const std::vector<char> art = CodeKey(code, kCodeArtSize);
  GDataTable articles(kTableId);
  if (articles.GetEqual(0, art.data(), kCodeArtSize) < 0) return false;
  GDataTable composants(kComposant);
  return composants.GetEqual(0, art.data(), kCodeArtSize) >= 0;
}

bool CArticle::VerifierSuppression(QWidget* parent, bool report, int show) {
  const Chaine code(reinterpret_cast<const char*>(Record() + kCodeArt), kCodeArtSize, true);
  const std::vector<char> art = CodeKey(code, kCodeArtSize);
  Chaine reason;
  GDataTable composants(kComposant);
  if (composants.GetEqual(kCleComposant, art.data(), kCodeArtSize) >= 0) {
    const Chaine compose(static_cast<const char*>(composants.GetBuffer()) + kComposantCompose, kCodeArtSize, true);
    reason.Format(Texte(kFigureCommeComposant).GetString(), code, compose);
  } else {
    GDataTable lignes(kLignes), complementaires(kLignesComp);
    if (lignes.GetEqual(1, art.data(), kCodeArtSize) >= 0 || complementaires.GetEqual(1, art.data(), kCodeArtSize) >= 0)
      reason.Format(Texte(kMouvemente).GetString(), code);
  }
  if (reason.IsEmpty()) return true;
  if (report && parent) {
    if (show == 0) {
      MessagesSuppression += reason;
      MessagesSuppression += "\n";
    } else if (show == 1) {
      EAppServices::ShowTaskMessage(parent, Texte(kSuppressionImpossible), EAppServices::kTaskButtonOk, reason,
                                    EAppServices::kTaskIconError, 0);
    }
  }
  return false;
}

// --- the computed block -----------------------------------------------------

void CArticle::AppliquerNouveauxPrix(const EDate& today) {
  uint8_t* r = Record();
  const EDate date = RecordGet<EDate>(r, kDateChangementPrix);
  if (!date.IsValid() || date > today) return;
  RecordPut(r, kDateDernierChangementPrix, date);
  RecordPut(r, kDateChangementPrix, EDate());
  RecordPut(r, kDateApplicationPrix, today);
  if (RecordGet<double>(r, kNouveauPrixAchat) != 0) RecordPut(r, kPxAchat, RecordGet<double>(r, kNouveauPrixAchat));
  RecordPut(r, kPxRevient, RecordGet<double>(r, kNouveauPrixRevient));
  for (int i = 0; i < kNbTarifs; ++i) {
    const double ht = RecordGet<double>(r, kNouveauPxVenteHT + 8 * i);
    if (ht != 0) {
      RecordPut(r, kPxVenteHT + 8 * i, ht);
      RecordPut(r, kCoeff + 8 * i, RecordGet<double>(r, kNouveauCoeff + 8 * i));
    }
    r[kCodeTVA + i] = r[kNouveauCodeTVA + i];
  }
}

void CArticle::MasquerPrixAchat() {
  uint8_t* r = Record();
  RecordPut(r, kPxRevient, 0.0);
  RecordPut(r, kPxAchat, 0.0);
  for (int i = 0; i < kNbTarifs; ++i) RecordPut(r, kCoeff + 8 * i, 0.0);
  for (int k = 0; k < 4; ++k) RecordPut(r, kOperande + 8 * k, k == 0 ? 1.0 : 0.0);
  for (int k = 0; k < 6; ++k) r[kOperateur + k] = k % 2 ? 0 : 2;
}

void CArticle::PoserArrondis() {
  uint8_t* r = Record();
  if (const uint8_t* s = EAppServices::CurrentSocieteRecord())
    for (int i = 0; i < kNbTarifs; ++i)
      r[kArrondi + i] = s[kSocieteTTCTarif + i] ? s[kSocieteTTCTarif + i] : r[kCalculTTCAchatCoef];
}

// Every read recomputes a tariff that has a coefficient from the cost price
// (coefficient x cost). A price stored otherwise (a cost changed since, a
// price written without its coefficient) would order a key on it otherwise
// than the lists and documents show it: the sale prices are therefore
// stored as the read computes them. Only they are taken from the
// computation; the cost price and the rest are written as given.
void CArticle::PrixDeVenteCommeALaLecture() {
  uint8_t* r = Record();
  if (!r || !EAppServices::CurrentSocieteRecord()) return;
  InitCalculPrix();
  if (!m_calcul) return;
  const std::vector<uint8_t> ecrit(r, r + GetSizeBuffer());
  PoserArrondis();
  m_calcul->CalcPrixRevientCourant(false);
  m_calcul->CalcPrixAchatTTC(false);
  for (int i = 0; i < kNbTarifs; ++i) m_calcul->CalcTarifFromCoeff(i, false, false, 0);
  double ht[kNbTarifs], ttc[kNbTarifs];
  std::memcpy(ht, r + kPxVenteHT, sizeof ht);
  std::memcpy(ttc, r + kPxVenteTTC, sizeof ttc);
  std::memcpy(r, ecrit.data(), ecrit.size());
  std::memcpy(r + kPxVenteHT, ht, sizeof ht);
  std::memcpy(r + kPxVenteTTC, ttc, sizeof ttc);
}

void CArticle::CalcPrix() {
  uint8_t* r = Record();
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  if (m_calcul) {
    for (bool pending : {false, true}) {
      m_calcul->CalcPrixRevientCourant(pending);
      m_calcul->CalcPrixAchatTTC(pending);
      for (int i = 0; i < kNbTarifs; ++i) m_calcul->CalcTarifFromCoeff(i, false, pending, 0);
    }
  }
  if (RecordGet<double>(r, kPxRevient) != 0)
    RecordPut(r, kFraisApproche, RecordGet<double>(r, kPxRevient) - RecordGet<double>(r, kPxAchat));
  unsigned unite = kGramme;
  switch (r[kUnitePoids]) {
    case 1: unite = kKilogramme; break;
    case 2: unite = kTonne; break;
    case 3: unite = kMilligramme; break;
    default: break;
  }
  PutTextArticle(r, kLibelleUnitePoids, kLibelleUnitePoidsSize, LibelleConnu(unite));
  for (int i = 0; i < kNbTarifs; ++i) {
    if (r[kCodeTVA + i] < CSociete::kNbTaux) RecordPut(r, kTauxTVA + 8 * i, CSociete::GetTaux(s, 0, r[kCodeTVA + i]));
    if (r[kNouveauCodeTVA + i] < CSociete::kNbTaux)
      RecordPut(r, kTauxNouvelleTVA + 8 * i, CSociete::GetTaux(s, 0, r[kNouveauCodeTVA + i]));
  }
  if (r[kCodeTPF] < CSociete::kNbTaux) RecordPut(r, kTauxTPF, CSociete::GetTaux(s, 1, r[kCodeTPF]));
  if (RecordGet<double>(r, kDernierPxAchat) == 0) RecordPut(r, kDernierPxAchat, RecordGet<double>(r, kPxRevient));
}

void CArticle::CalcQteFormule() {
  uint8_t* r = Record();
  if (!m_formule) m_formule = std::make_unique<CFormulaParser>();
  CFormulaParser& parser = *m_formule;
  parser.SetVariable(1, RecordGet<float>(r, kDimension1 + 4));
  parser.SetVariable(2, RecordGet<float>(r, kDimension1));
  parser.SetVariable(3, RecordGet<float>(r, kDimension1 + 8));
  Chaine formule(reinterpret_cast<const char*>(r + kFormule), kFormuleSize, true);
  int position = 0;
  Chaine erreur;
  const double value = parser.EvaluateFormula(formule, 0, position, erreur, false);
  RecordPut(r, kQteFormule, RoundedArticle(value, EAppServices::CurrentDecimals().formulas));
}

double CArticle::MontantBareme(int16_t id, double poidsNet, int unitePoids) {
  // Every read of an article asks for its scale: those read are kept while
  // nothing was written to the dossier.
  if (!m_ecoCodes) m_ecoCodes = std::make_unique<GDataTable>(kEcoMobilier);
  const std::pair<uint64_t, uint64_t> stamp = m_ecoCodes->DataStamp();
  constexpr size_t kBaremesGardes = 256;
  if (stamp != m_baremesStamp || m_baremes.size() >= kBaremesGardes) {
    m_baremes.clear();
    m_baremesStamp = stamp;
  }
  auto found = m_baremes.find(id);
  if (found == m_baremes.end()) {
    std::pair<double, bool> scale{0, false};
    if (m_ecoCodes->GetEqual(0, &id, sizeof id) >= 0) {
      const auto* code = static_cast<const uint8_t*>(m_ecoCodes->GetBuffer());
      char key[kBaremeCleSize] = {};
      key[0] = static_cast<char>(code[kEcoOrganisme]);
      std::memcpy(key + 1, code + kEcoCodeBareme, kBaremeCleSize - 1);
      GDataTable baremes(kBaremes);
      if (baremes.GetEqual(0, key, kBaremeCleSize) >= 0) {
        const auto* bareme = static_cast<const uint8_t*>(baremes.GetBuffer());
        scale = {RecordGet<double>(bareme, kBaremeMontant), bareme[kBaremeParPoids] != 0};
      }
    }
    found = m_baremes.emplace(id, scale).first;
  }
  double amount = found->second.first;
  if (found->second.second)
    amount = RoundedArticle(amount * ArticlePriceCalculator::ConvertPoidsEnKg(poidsNet, unitePoids),
                     EAppServices::CurrentDecimals().weights);
  return amount;
}

void CArticle::CalcEcoMobilier() {
  uint8_t* r = Record();
  const EAppServices::Decimals& decimals = EAppServices::CurrentDecimals();
  double amount = RecordGet<double>(r, kEcoMontant);
  if (amount == 0) {
    amount = MontantBareme(RecordGet<int16_t>(r, kIdEcoMobilier), RecordGet<float>(r, kPoidsNet), r[kUnitePoids]);
    if (r[kTypeArt] != typeSimple) {
      // A composed article: each component counts once.
      double sum = 0;
      GDataTable composants(kComposant);
      CArticle article;
      article.bSansCalcExtensions = true;
      composants.SetKeyRange(0, r + kCodeArt, kCodeArtSize, nullptr, 0);
      for (long p = composants.GetFirst(0); p >= 0; p = composants.GetNext()) {
        const auto* c = static_cast<const uint8_t*>(composants.GetBuffer());
        if (article.GetEqual(0, c + kComposantComposant, kCodeArtSize) < 0) continue;
        const uint8_t* a = article.Record();
        const double own = RecordGet<double>(a, kEcoMontant);
        if (own != 0) {
          sum += own;
        } else {
          // The component's own eco-furniture entry.
          GDataTable codes(kEcoMobilier);
          char key[kCodeEcoMobilierSize + 1] = {};
          std::memcpy(key, a + kCodeEcoMobilier, kCodeEcoMobilierSize);
          key[kCodeEcoMobilierSize] = static_cast<char>(a[kTypeEcoMobilier]);
          if (a[kCodeEcoMobilier] && codes.GetEqual(1, key, sizeof key) >= 0)
            sum += MontantBareme(RecordGet<int16_t>(static_cast<const uint8_t*>(codes.GetBuffer()), 0), RecordGet<float>(a, kPoidsNet),
                                 a[kUnitePoids]);
        }
      }
      if (sum != 0) amount = RoundedArticle(sum, decimals.weights);
    }
  }
  RecordPut(r, kEcoMontantHT, RoundedArticle(amount, decimals.unitPrices));
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  for (int i = 0; i < kNbTarifs; ++i)
    if (r[kCodeTVA + i] < CSociete::kNbTaux)
      RecordPut(r, kEcoMontantTTC + 8 * i,
          RoundedArticle((1 + CSociete::GetTaux(s, 0, r[kCodeTVA + i]) / 100) * amount, decimals.unitPrices));
}

void CArticle::CalcExtensions() {
  uint8_t* r = Record();
  if (bSansCalcExtensions || !r) return;
  ++CalcExtensionsCount;
  InitCalculPrix();
  EAppServices* app = EAppServices::Get();
  const bool caisse = app && app->IsFrontOffice();
  const bool masque = MasquerPxAchat();
  if (masque) {
    MasquerPrixAchat();
    InitCalculPrix();
  }
  RecordPut<int32_t>(r, kConstante1, 4);
  r[kConstante1 + 4] = 4;
  r[kConstante1 + 5] = 5;
  r[kConstante1 + 6] = 10;
  r[kConstante5] = 0;
  r[kConstante5 + 1] = 2;
  PoserArrondis();
  if (bAppliquerNouveauxPrix && !masque) AppliquerNouveauxPrix(GetAujourdhui());
  if (caisse && r[kOptionHorsStock]) RecordPut<int16_t>(r, kStatut, statutSommeil);
  const int16_t statut = RecordGet<int16_t>(r, kStatut);
  r[kActif] = statut != statutSommeil && statut != statutNonFacturable;
  r[kNonFacturable] = statut == statutNonFacturable;
  const unsigned label =
      r[kTypeArt] == typeCompose ? kLibelleCompose : r[kTypeArt] == typeForfait ? kLibelleForfait : kLibelleSimple;
  PutTextArticle(r, kLibelleTypeArt, kLibelleTypeArtSize, LibelleConnu(label));
  if (!r[kHorsStock]) r[kOptionHorsStock] = 0;
  if (!bSansRecalcul) CalcPrix();
  CalcStocks();
  CalcPMP();
  CalcQteFormule();
  if (r[kTypeArt] == typeForfait || r[kTypeArt] == typeHorsStock) {
    for (int offset : {kStockReel, kValStock, kStockVirtuel, kValStockVirtuel}) RecordPut(r, offset, 0.0);
    if (CDepot::IsMultiDepots())
      for (int k = 0; k < 5; ++k)
        std::memset(r + kStocksDepots + kTailleStocksDepot * k, 0, 4 * sizeof(double));
  }
  if (r[kCodeEcoMobilier]) {
    GDataTable codes(kEcoMobilier);
    char key[kCodeEcoMobilierSize + 1] = {};
    std::memcpy(key, r + kCodeEcoMobilier, kCodeEcoMobilierSize);
    key[kCodeEcoMobilierSize] = static_cast<char>(r[kTypeEcoMobilier]);
    if (codes.GetEqual(1, key, sizeof key) >= 0)
      RecordPut(r, kIdEcoMobilier, RecordGet<int16_t>(static_cast<const uint8_t*>(codes.GetBuffer()), 0));
  }
  if (bCalculEco && !caisse) CalcEcoMobilier();
}

// --- the register's masking form ------------------------------------------

bool CArticleMasquePxAchat::MasquerPxAchat() const {
  EAppServices* app = EAppServices::Get();
  return app && app->IsFrontOffice() && !EWistral::HasRight(kDroitPxAchat);
}

long CArticleMasquePxAchat::Update(long position) {
  if (!MasquerPxAchat() || !Record()) return CArticle::Update(position);
  // The stored purchase data go back into the buffer before it is written.
  const long pos = position == -1 ? GetCurrent() : position;
  std::vector<uint8_t> edited(Record(), Record() + GetSizeBuffer());
  bSansCalcExtensions = true;
  const long stored = RePos(pos);
  bSansCalcExtensions = false;
  if (stored < 0) {
    std::memcpy(Record(), edited.data(), edited.size());
    return -1;
  }
  std::vector<uint8_t> kept(Record(), Record() + GetSizeBuffer());
  std::memcpy(Record(), edited.data(), edited.size());
  auto restore = [&](int offset, int size) { std::memcpy(Record() + offset, kept.data() + offset, size); };
  restore(kPxAchat, 8);
  restore(kPxRevient, 8);
  restore(kCoeff, 8 * kNbTarifs);
  restore(kOperande, 8 * 4);
  restore(kOperateur, 6);
  const long result = CArticle::Update(pos);
  MasquerPrixAchat();
  return result;
}

TRALON_TABLE_CLASS(CArticle);
