#include "management/stock/CStockDoc.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/StringText.h"
#include "business/catalogue/ArticleStockTables.h"
#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CTQtemp.h"
#include "business/documents/TransactionPiece.h"
#include "business/documents/TypePiece.h"
#include "data/CLock.h"
#include "data/CLockDossier.h"
#include "data/EAppServices.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "management/editor/FactureDocOutils.h"
#include "management/stock/CDlgValidInventaire.h"
#include "management/stock/CPieceStockMultiDocTemplate.h"
#include "ui/controls/CProgressDlg.h"

namespace {

constexpr unsigned kTitreEntrees = 4813, kTitreSorties = 4812, kTitreFabrication = 4811, kTitreInventaire = 6263,
                   kTitreTransferts = 7001;

Chaine Champ(const uint8_t* r, int offset, int taille) { return facture::Texte(r, offset, taille); }

void PoserTexte(uint8_t* r, int offset, int taille, const Chaine& valeur) {
  std::memset(r + offset, 0, static_cast<size_t>(taille));
  std::strncpy(reinterpret_cast<char*>(r + offset), valeur.GetString(), static_cast<size_t>(taille - 1));
}

// A line's place in its document: its group and position, the end of
// its key after the document's identity.
std::string PlaceLigne(const uint8_t* l) {
  return std::string(reinterpret_cast<const char*>(l + CLigne::kGroupe), CLigne::kTailleCle - CLigne::kGroupe);
}

// While it lives, the walks of `table` read the records' stored fields
// only, not the fields computed from them.
class ChampsStockes {
 public:
  explicit ChampsStockes(EDataTable& table) : m_table(table), m_avant(table.IsPositionsOnly()) {
    table.SetPositionsOnly(true);
  }
  ~ChampsStockes() { m_table.SetPositionsOnly(m_avant); }
  ChampsStockes(const ChampsStockes&) = delete;
  ChampsStockes& operator=(const ChampsStockes&) = delete;

 private:
  EDataTable& m_table;
  bool m_avant;
};

Chaine DepotParDefaut() {
  const EAppServices* app = EAppServices::Get();
  return app ? app->GetCurrentDepot() : Chaine();
}

}  // namespace

CStockDoc::CStockDoc(CPieceStockMultiDocTemplate* owner, uint8_t type)
    : m_owner(owner), m_copie(std::make_unique<CPieceTemp>()), m_type(type) {
  m_copie->SetCascade(false);
  InitNouvellePiece();
  SetTitle();
}

CStockDoc::~CStockDoc() {
  if (m_verrouillee) m_piece.Unlock();
}

bool CStockDoc::PrendreVerrouValidation() {
  if (m_verrouValidation) return true;
  auto verrou = std::make_unique<CLockDossier>(0, CPiece::ovValidIn);
  if (!verrou->IsLocked()) {
    EAppServices::ShowTaskMessage(GetParentWindow(), Texte(kMsgOperationImpossible), EAppServices::kTaskButtonOk,
                                  Texte(kMsgValidationAilleurs), EAppServices::kTaskIconError, 0);
    return false;
  }
  m_verrouValidation = std::move(verrou);
  return true;
}

bool CStockDoc::DemanderValidation() {
  CDlgValidInventaire dialogue(this, GetParentWindow());
  return dialogue.exec() == QDialog::Accepted;
}

bool CStockDoc::IsInventaire() const { return m_type == TypePiece::kInventaire; }

QWidget* CStockDoc::GetParentWindow() const { return m_owner ? m_owner->GetParentWindow() : nullptr; }

Chaine CStockDoc::GetTitreType(uint8_t type) {
  switch (type) {
    case TypePiece::kEntreeStock: return Texte(kTitreEntrees);
    case TypePiece::kSortieStock: return Texte(kTitreSorties);
    case TypePiece::kOrdreFabrication: return Texte(kTitreFabrication);
    case TypePiece::kInventaire: return Texte(kTitreInventaire);
    case TypePiece::kTransfertDepots: return Texte(kTitreTransferts);
    default: return Chaine();
  }
}

void CStockDoc::SetTitle() { m_title = GetTitreType(Entete()[CPiece::kTypePiece]); }

void CStockDoc::RemovePage(CStockPage* page) { std::erase(m_pages, page); }

void CStockDoc::NotifierVues(int garde) {
  for (CStockPage* page : m_pages) page->OnEtat(garde);
}

void CStockDoc::EffacerCopie(const PieceIdentite& identite) {
  CPiece& copie = *m_copie;
  uint8_t cle[PieceIdentite::kTaille];
  identite.VersCle(cle);
  copie.SaveBuffer();
  CLigne& lignes = *copie.GetLignes();
  lignes.SetKeyRange(CLigne::kCleLigne, cle, PieceIdentite::kTaille, nullptr, 0);
  std::vector<long> positions;
  for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0; pos = lignes.GetNext()) positions.push_back(pos);
  for (const long pos : positions) lignes.GDataTable::DeleteOne(pos);
  const long entete = copie.GetPiece(identite.type, identite.prefixe, identite.numero);
  if (entete >= 0) copie.GDataTable::DeleteOne(entete);
  copie.RestoreBuffer();
  copie.SetKeyRangeLignes();
}

void CStockDoc::InitNouvellePiece() {
  if (m_reserve.type) EffacerCopie(m_reserve);
  CPiece& copie = *m_copie;
  copie.InitBuffer();
  uint8_t* e = Entete();
  e[CPiece::kTypePiece] = m_type;
  // A provisional number: the counter moves only when the document is
  // saved under it.
  uint8_t numero[CPiece::kTailleIdentite] = {m_type};
  CSociete* societe = facture::Societe();
  if (societe) societe->GetNumeroPiece(GetParentWindow(), m_type, numero + CPiece::kPrefixePiece, false, false);
  m_reserve = PieceIdentite::DepuisCle(numero);
  m_reserve.type = m_type;
  EffacerCopie(m_reserve);
  copie.InitBuffer();
  e = Entete();
  m_reserve.VersCle(e);
  if (!m_depot.IsEmpty()) PoserTexte(e, CPiece::kCodeDepot, CPiece::kTailleCodeDepot, m_depot);
  if (!m_depotDest.IsEmpty()) PoserTexte(e, CPiece::kCodeDepotDest, CPiece::kTailleCodeDepot, m_depotDest);
  copie.SetKeyRangeLignes();
  m_position = -1;
}

int CStockDoc::AjouterLignesManquantes(CTQtemp& manques) {
  CPiece& copie = *m_copie;
  CLigne& lignes = *copie.GetLignes();
  CArticle articles;
  uint8_t* e = Entete();
  const bool multiDepots = CDepot::IsMultiDepots();
  const Chaine defaut = DepotParDefaut();
  // The quantity brings the stock to the need, open orders not counted.
  constexpr int kBaseManquants = 3;
  // Rows are read into a list first: the article reads may move the table.
  struct StockDocManquant {
    Chaine code, depot;
    double quantite;
  };
  std::vector<StockDocManquant> rangs;
  manques.SetKeyRange(0, nullptr, 0, nullptr, 0);
  for (long pos = manques.GetFirst(0); pos >= 0; pos = manques.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(manques.GetBuffer());
    if (RecordGet<int32_t>(r, 0) != 0) continue;
    double quantite = RecordGet<double>(r, CTQtemp::kMontant2);
    if (quantite == 0) quantite = RecordGet<double>(r, CTQtemp::kMontant1);
    rangs.push_back({Champ(r, CTQtemp::kCode, CTQtemp::kTailleCode),
                     Champ(r, CTQtemp::kTexte3, CPiece::kTailleCodeDepot), quantite});
  }
  const Chaine depotEntete = Champ(e, CPiece::kCodeDepot, CPiece::kTailleCodeDepot);
  int ajoutees = 0;
  CLigne::Place derniere{0, 0};
  bool ok = lignes.StartTransaction();
  for (const StockDocManquant& rang : rangs) {
    if (!ok) break;
    char code[CArticle::kCodeArtSize] = {};
    std::strncpy(code, rang.code.GetString(), sizeof code - 1);
    const bool trouve = articles.GetEqual(0, code, 0) >= 0;
    articles.Unlock();
    if (!trouve) continue;
    Chaine depot = Champ(e, CPiece::kCodeDepot, CPiece::kTailleCodeDepot);
    if (multiDepots && !rang.depot.IsEmpty()) {
      depot = rang.depot;
      PoserTexte(e, CPiece::kCodeDepot, CPiece::kTailleCodeDepot, depot);
    } else if (depot.IsEmpty()) {
      depot = !defaut.IsEmpty() ? defaut : rang.depot;
    }
    const double quantite = articles.CalcQteACommanderDepot(kBaseManquants, 0, depot, rang.quantite);
    const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
    lignes.InitBuffer();
    uint8_t* l = static_cast<uint8_t*>(lignes.GetBuffer());
    std::memcpy(l, e, CPiece::kTailleIdentite);
    l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    std::memcpy(l + CLigne::kCodeArticle, a + CArticle::kCodeArt,
                std::min<int>(CLigne::kTailleCodeArticle, CArticle::kCodeArtSize));
    l[CLigne::kCodeArticle + CLigne::kTailleCodeArticle - 1] = 0;
    PoserTexte(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot, depot);
    RecordPut<EDate>(l, CLigne::kDatePiece, RecordGet<EDate>(e, CPiece::kDatePiece));
    if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
      std::memcpy(l + CLigne::kCodeDevise, societe + CSociete::kCodeDevise,
                  std::min<int>(CLigne::kTailleCodeDevise, CSociete::kTailleCodeDevise));
    derniere = CLigne::PlacerEntre(ajoutees ? &derniere : nullptr, nullptr);
    RecordPut<int32_t>(l, CLigne::kGroupe, derniere.groupe);
    RecordPut<double>(l, CLigne::kPosition, derniere.position);
    RecordPut<double>(l, CLigne::kQuantite, quantite);
    lignes.RechargerArticle(articles, m_type);
    ok = lignes.Insert() >= 0;
    if (ok) ++ajoutees;
  }
  if (ok) ok = lignes.CloseTransaction();
  if (!ok) {
    lignes.AbortTransaction();
    PoserTexte(e, CPiece::kCodeDepot, CPiece::kTailleCodeDepot, depotEntete);
    ajoutees = 0;
  }
  copie.SetKeyRangeLignes();
  if (ajoutees) m_modified = true;
  return ajoutees;
}

bool CStockDoc::OnNewDocument() {
  m_nouvelle = true;
  m_modified = false;
  SetTitle();
  return true;
}

bool CStockDoc::OnOpenDocument(const PieceIdentite& identite) {
  const long pos = m_piece.GetPiece(identite.type, identite.prefixe, identite.numero);
  if (pos < 0) return false;
  uint8_t* r = static_cast<uint8_t*>(m_piece.GetBuffer());
  m_type = identite.type;
  if (IsInventaire()) {
    const ERegKey inventaire("Inventaire");
    if (inventaire["New Inv"].Get(0u) != 0) {
      inventaire["New Inv"].Set(0u);
      m_nouvelle = true;
    }
  }
  uint8_t cle[PieceIdentite::kTaille];
  identite.VersCle(cle);
  if (m_texte.GetPieceTxt(cle) < 0) m_texte.SetTexte(std::string());
  m_modified = false;
  // The provisional number reserved at construction is not used.
  EffacerCopie(m_reserve);
  m_reserve = identite;
  if (!m_piece.CreerCopieTravail(*m_copie, nullptr, 0)) {
    EffacerCopie(identite);
    return false;
  }
  m_piece.RePosPiece(pos);
  std::memcpy(Entete(), r, CPiece::kTailleRecord);
  m_copie->SetKeyRangeLignes();
  m_position = pos;
  m_enregistrable = false;
  if (IsInventaire() && !r[CPiece::kCloture]) {
    // An inventory still counted is edited here alone.
    if (!m_piece.CheckOperationsEnCours(GetParentWindow(), -1) ||
        m_piece.IsPieceVerrouillee(GetParentWindow(), pos, true, true)) {
      EffacerCopie(identite);
      return false;
    }
    m_verrouillee = true;
    m_enregistrable = true;
    m_modeInventaire = kModeGarder;
  }
  SetTitle();
  return true;
}

void CStockDoc::LibererPiece() {
  uint8_t* r = static_cast<uint8_t*>(m_piece.GetBuffer());
  if (m_position >= 0 && IsInventaire() && !r[CPiece::kCloture] && m_piece.RePosPiece(m_position)) {
    // An inventory left without any line goes, its number given back.
    m_piece.SetKeyRangeLignes();
    if (m_piece.GetLignes()->GetFirst(CLigne::kCleLigne) < 0) {
      char prefixe[CPiece::kTaillePrefixe + 1] = {};
      int32_t numero = 0;
      m_piece.GetPrefixeNumero(prefixe, numero);
      if (m_piece.DeleteOne(m_position))
        if (CSociete* societe = facture::Societe()) societe->RendreNumeroPiece(m_type, prefixe, numero, false);
      m_position = -1;
    }
  }
  if (m_verrouillee) {
    m_piece.Unlock();
    m_verrouillee = false;
  }
}

void CStockDoc::OnCloseDocument() {
  LibererPiece();
  EffacerCopie(GetIdentite());
  m_pages.clear();
}

bool CStockDoc::Refuser(const Chaine& raison) {
  Chaine texte;
  texte.FormatId(kMsgNonEnregistre, GetIdentite().prefixe, static_cast<long>(GetIdentite().numero),
                 raison.GetString());
  EAppServices::ShowTaskMessage(GetParentWindow(), texte, EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
  return false;
}

bool CStockDoc::SaveModified() {
  // The line being typed counts: it is written first, or the save waits.
  for (CStockPage* page : m_pages)
    if (!page->ValiderLigne()) return false;
  const bool vide = std::all_of(m_pages.begin(), m_pages.end(), [](CStockPage* p) { return p->IsGrilleVide(); });
  if (!m_modified || !m_enregistrable || vide) {
    const uint8_t* e = Entete();
    m_depot = Champ(e, CPiece::kCodeDepot, CPiece::kTailleCodeDepot);
    m_depotDest = Champ(e, CPiece::kCodeDepotDest, CPiece::kTailleCodeDepot);
    return true;
  }
  QWidget* parent = GetParentWindow();
  const int boutons = EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo | EAppServices::kTaskButtonCancel;
  int reponse;
  if (IsInventaire()) {
    reponse = EAppServices::ShowTaskMessage(parent, Texte(kMsgEnregistrerInventaire), boutons, Chaine(),
                                            EAppServices::kTaskIconInformation, 0);
  } else {
    Chaine mot;
    if (m_type == TypePiece::kEntreeStock) mot = Texte(kMsgDEntree);
    if (m_type == TypePiece::kSortieStock) mot = Texte(kMsgDeSortie);
    Chaine question;
    question.FormatId(kMsgValidationSaisie, mot.GetString());
    reponse = EAppServices::ShowTaskMessage(parent, question, boutons, Chaine(), EAppServices::kTaskIconInformation,
                                            0);
  }
  if (reponse == EAppServices::kIdCancel) {
    if (IsInventaire()) m_modeInventaire = kModeAnnule;
    return false;
  }
  if (reponse == EAppServices::kIdYes) {
    if (IsInventaire()) {
      m_modeInventaire = EAppServices::ShowTaskMessage(parent, Texte(kMsgValiderInventaire),
                                                       EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                                       Chaine(), EAppServices::kTaskIconInformation,
                                                       EAppServices::kTaskButtonNo) == EAppServices::kIdYes
                             ? kModeAppliquer
                             : kModeGarder;
      if (m_modeInventaire == kModeAppliquer) {
        // Another station validating: nothing saved, the window stays.
        if (!PrendreVerrouValidation()) {
          m_modeInventaire = kModeGarder;
          return false;
        }
        if (!IsTournant() && !DemanderValidation()) {
          LibererVerrouValidation();
          m_supprimerAnterieurs = false;
          m_modeInventaire = kModeGarder;
        }
      }
      const bool ok = DoFileSave();
      if (!ok && m_modeInventaire == kModeAppliquer) {
        // The inventory stays open, counted as it was.
        m_modeInventaire = kModeGarder;
        RestaurerInventaireArticles();
      }
      return ok;
    }
    const uint8_t* e = Entete();
    if (!IsInventaire() &&
        !CDepot::CheckDatePiece(parent, Champ(e, CPiece::kCodeDepot, CPiece::kTailleCodeDepot),
                                RecordGet<EDate>(e, CPiece::kDatePiece), true))
      return false;
    return DoFileSave();
  }
  if (IsInventaire()) {
    m_modeInventaire = kModeGarder;
    // The counts dropped: the per-article records follow the stored lines.
    RestaurerInventaireArticles();
    // A new inventory dropped goes with its lines.
    if (m_nouvelle && m_position >= 0 && m_piece.RePosPiece(m_position) && m_piece.DeleteOne(m_position))
      m_position = -1;
  }
  m_modified = false;
  return true;
}

bool CStockDoc::VerifierNumero() {
  CSociete* societe = facture::Societe();
  if (!societe) return false;
  uint8_t* r = static_cast<uint8_t*>(m_piece.GetBuffer());
  CPiece autres;
  if (autres.GetPiece(m_type, m_reserve.prefixe, m_reserve.numero) < 0) {
    m_reserve.type = m_type;
    m_reserve.VersCle(r);
    return societe->SetNumeroPiece(m_type, r + CPiece::kPrefixePiece, false);
  }
  // Another station saved a document under the number meanwhile.
  Chaine question;
  question.FormatId(kMsgNumeroExiste, autres.GetTitrePiece(false).GetString());
  const int reponse = EAppServices::ShowTaskMessage(GetParentWindow(), question,
                                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                                    Chaine(), EAppServices::kTaskIconInformation, 0);
  if (reponse != EAppServices::kIdYes) return false;
  r[CPiece::kTypePiece] = m_type;
  return societe->GetNumeroPiece(GetParentWindow(), m_type, r + CPiece::kPrefixePiece, true, false);
}

bool CStockDoc::EnregistrerLignes() {
  CPiece& piece = m_piece;
  CLigne& stockees = *piece.GetLignes();
  CLigne& travail = *m_copie->GetLignes();
  m_copie->SetKeyRangeLignes();
  piece.SetKeyRangeLignes();
  const bool valider = IsInventaire() && m_modeInventaire == kModeAppliquer;
  ArticleStockTables stock;
  LignesMouvementees mouvementees;
  if (valider) {
    if (!FusionnerLignesInventaire() || !EtapeValidation(1)) return Refuser(Texte(kMsgLigneNonEcrite));
    if (!RazInventaire(stock, mouvementees) || !EtapeValidation(2))
      return Refuser(m_erreurValidation.IsEmpty() ? Texte(kMsgArticleNonMisAJour) : m_erreurValidation);
    if (m_supprimerAnterieurs && (!SupprimerMouvementsAnterieurs() || !EtapeValidation(3)))
      return Refuser(Texte(kMsgLigneNonEcrite));
    m_copie->SetKeyRangeLignes();
    piece.SetKeyRangeLignes();
  }
  // The working lines, and the places (group, position) of those that
  // will be written.
  std::vector<long> lignes;
  std::unordered_set<std::string> places;
  std::optional<ChampsStockes> stockes(travail);
  for (long pos = travail.GetFirst(CLigne::kCleLigne); pos >= 0; pos = travail.GetNext()) {
    lignes.push_back(pos);
    const auto* s = static_cast<const uint8_t*>(travail.GetBuffer());
    if (IsInventaire() && s[CLigne::kCodeArticle]) places.insert(PlaceLigne(s));
  }
  // A counted inventory is written again whole: its stored lines whose
  // place a working line keeps are rewritten where they are (their
  // identifier kept), the others go first, at once when none stays.
  stockes.reset();
  std::unordered_map<std::string, std::pair<long, int32_t>> enPlace;
  if (IsInventaire()) {
    std::vector<long> parties;
    stockes.emplace(stockees);
    for (long pos = stockees.GetFirst(CLigne::kCleLigne); pos >= 0; pos = stockees.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(stockees.GetBuffer());
      std::string place = PlaceLigne(l);
      if (places.count(place))
        enPlace.emplace(std::move(place), std::make_pair(pos, RecordGet<int32_t>(l, CLigne::kIdLigne)));
      else
        parties.push_back(pos);
    }
    stockes.reset();
    if (enPlace.empty()) {
      if (!parties.empty() && stockees.DeleteRange() < 0) return Refuser(Texte(kMsgLigneNonEcrite));
    } else {
      for (const long pos : parties)
        if (!stockees.DeleteOne(pos)) return Refuser(Texte(kMsgLigneNonEcrite));
    }
  }
  piece.RazCumuls();
  const bool effets = !IsInventaire() || m_modeInventaire == kModeAppliquer;
  int ecrites = 0;
  const size_t taille = static_cast<size_t>(stockees.GetSizeBuffer());
  for (const long pos : lignes) {
    // A line moved with its article's reset is written as it was then.
    if (const auto fait = mouvementees.debuts.find(pos); fait != mouvementees.debuts.end()) {
      stockees.SetEntete(static_cast<const uint8_t*>(piece.GetBuffer()));
      stockees.InitBuffer();
      std::memcpy(stockees.GetBuffer(), mouvementees.octets.data() + fait->second * taille, taille);
      stockees.SetDescription(mouvementees.descriptions[fait->second]);
    } else {
      if (travail.RePos(pos) < 0) return Refuser(Texte(kMsgLigneNonEcrite));
      const auto* s = static_cast<const uint8_t*>(travail.GetBuffer());
      if (!s[CLigne::kCodeArticle]) {
        // A line without article is dropped.
        travail.GDataTable::DeleteOne(pos);
        continue;
      }
      PreparerLigneStockee(s);
      stockees.SetDescription(travail.GetDescription());
    }
    auto* l = static_cast<uint8_t*>(stockees.GetBuffer());
    // The stock effect first, so that the line goes in once, with the
    // prices of its movement. A line whose article went meanwhile moves
    // nothing.
    if (effets && !mouvementees.debuts.count(pos) && !piece.MajStockLigneAEcrire(stock, true, false)) {
      Chaine raison = Texte(kMsgLigneNonEcrite);
      if (!piece.GetErreurStock().IsEmpty()) raison = piece.GetErreurStock();
      return Refuser(raison);
    }
    if (const auto place = enPlace.find(PlaceLigne(l)); place != enPlace.end()) {
      RecordPut<int32_t>(l, CLigne::kIdLigne, place->second.second);
      if (stockees.Update(place->second.first) < 0) return Refuser(Texte(kMsgLigneNonEcrite));
    } else if (stockees.Inserer(0) < 0) {
      return Refuser(Texte(kMsgLigneNonEcrite));
    }
    ++ecrites;
    char code[CArticle::kCodeArtSize] = {};
    std::strncpy(code, reinterpret_cast<const char*>(l + CLigne::kCodeArticle), sizeof code - 1);
    piece.AjouterLigneTotaux(&stockees);
    if (ProgresDu()) {
      Progresser(Chaine(), Chaine(code) + " " + Champ(l, CLigne::kDesignation, CLigne::kTailleDesignation));
      m_progres->SetPos(ecrites);
    }
  }
  if (m_progres) m_progres->SetPos(ecrites);
  // A document none of whose lines names an article is not written.
  if (ecrites == 0) return Refuser(Texte(kMsgAucuneLigne));
  // A rotating inventory still counted: its per-article records follow
  // its lines.
  if (IsInventaire() && !valider && IsTournant() && !EnregistrerArticlesTournants())
    return Refuser(Texte(kMsgLigneNonEcrite));
  return true;
}

void CStockDoc::PreparerLigneStockee(const uint8_t* s) {
  const auto* h = static_cast<const uint8_t*>(m_piece.GetBuffer());
  CLigne& stockees = *m_piece.GetLignes();
  stockees.SetEntete(h);
  stockees.InitBuffer();
  auto* l = static_cast<uint8_t*>(stockees.GetBuffer());
  CLigne::CopierDonnees(l, s);
  std::memcpy(l, h, CPiece::kTailleIdentite);
  l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
  RecordPut<EDate>(l, CLigne::kDatePiece, RecordGet<EDate>(h, CPiece::kDatePiece));
  if (!RecordGet<EDate>(l, CLigne::kDateLivraison).IsValid())
    RecordPut<EDate>(l, CLigne::kDateLivraison, RecordGet<EDate>(h, CPiece::kDatePiece));
  std::memcpy(l + CLigne::kCommentaire, s + CLigne::kCommentaire, 4);
  stockees.PreparerEcriture();
}

bool CStockDoc::DoFileSave() {
  if (!m_modified) return true;
  uint8_t* e = Entete();
  if (!e[CPiece::kCodeDepot] && !(IsInventaire() && CDepot::IsMultiDepots()))
    PoserTexte(e, CPiece::kCodeDepot, CPiece::kTailleCodeDepot, DepotParDefaut());
  uint8_t* r = static_cast<uint8_t*>(m_piece.GetBuffer());
  const std::vector<uint8_t> avant(r, r + CPiece::kTailleRecord);
  std::memcpy(r, e, CPiece::kTailleRecord);

  // Numbering, lines with their stock effects, header and text: all of
  // it under the document's logical lock, or nothing and the number not
  // taken.
  CLock verrous;
  long verrou = -1;
  long pos = -1;
  bool ok;
  {
    TransactionPiece transaction(m_piece);
    ok = m_piece.IsInTransaction() || Refuser(Texte(kMsgLigneNonEcrite));
    if (ok && !IsInventaire()) ok = VerifierNumero();
    if (ok && !m_verrouillee) {
      verrou = verrous.FindLock(r) >= 0 ? -1 : verrous.AddLock(r);
      ok = verrou >= 0 || Refuser(Texte(kMsgVerrouillee));
    }
    const bool valider = IsInventaire() && m_modeInventaire == kModeAppliquer;
    if (ok && IsInventaire()) {
      m_progres = std::make_unique<CProgressClient>(Texte(kTitreMajInventaires));
      m_progres->Create(GetParentWindow());
      m_copie->SetKeyRangeLignes();
      m_progres->SetRange(0, static_cast<int32_t>(m_copie->GetLignes()->GetNbTotalDatas(true)));
      m_progres->SetStep(1);
    }
    // A validation fails whole on any failure: the nested transactions of
    // its hundreds of thousands of writes join the save's (SQLite) instead
    // of opening a savepoint each, and one of them undone has the whole
    // save undone.
    const ESqliteJoinNested joindre(valider && ESchema::GetCurrent() ? ESchema::GetCurrent()->GetDatabase() : nullptr);
    if (ok) ok = EnregistrerLignes();
    if (ok) {
      if (valider) r[CPiece::kCloture] = 1;
      pos = m_piece.EnregistrerEntete();
      ok = pos >= 0 || Refuser(Texte(kMsgEnteteNonEcrite));
    }
    // The depot's inventory dates and the article records, then the
    // month's movements after the inventory applied again.
    if (ok && valider) ok = ValiderEnteteInventaire();
    if (ok) {
      uint8_t cle[PieceIdentite::kTaille];
      PieceIdentite::DepuisCle(r).VersCle(cle);
      ok = m_texte.SavePieceTxt(cle) >= 0 || Refuser(Texte(kMsgEnteteNonEcrite));
    }
    ok = ok && (transaction.Valider() || Refuser(Texte(kMsgEnteteNonEcrite)));
  }
  if (m_progres) {
    m_progres->DestroyWindow();
    m_progres.reset();
  }
  if (verrou >= 0 && !verrous.DeleteOne(verrou)) verrous.UnlockMultiple(verrou);
  // The depots' cache may have followed a change now undone.
  if (!ok && IsInventaire() && m_modeInventaire == kModeAppliquer) CDepot().ChargerCache();
  if (!ok) {
    std::memcpy(r, avant.data(), avant.size());
    return false;
  }
  m_position = pos;
  m_modified = false;
  m_depot = Champ(r, CPiece::kCodeDepot, CPiece::kTailleCodeDepot);
  m_depotDest = Champ(r, CPiece::kCodeDepotDest, CPiece::kTailleCodeDepot);
  if (m_owner) m_owner->OnPieceEnregistree();
  return true;
}

bool CStockDoc::OnFileSave() {
  m_depot.Empty();
  m_depotDest.Empty();
  if (!SaveModified()) return false;
  if (IsInventaire()) {
    LibererPiece();
    return true;
  }
  // The window goes on with a new document of the kind.
  m_position = -1;
  InitNouvellePiece();
  m_texte.SetTexte(std::string());
  m_nouvelle = true;
  m_enregistrable = true;
  m_modified = false;
  SetTitle();
  for (CStockPage* page : m_pages) page->OnUpdate(8);
  return true;
}
