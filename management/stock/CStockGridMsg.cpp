#include "management/stock/CStockGridMsg.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "business/catalogue/CArtMaster.h"
#include "framework/ketrine/DRubricTable.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/grid/EGrid.h"
#include "management/app/CTralonApp.h"
#include "management/stock/CStockDoc.h"

namespace {

constexpr int kSocieteSommeil = dict::Societe::StockPiecesDansSommeil.offset;
constexpr int kSocieteNonFacturables = dict::Societe::ArticlesBillableAutorise.offset;
constexpr int kSocieteNbGammes = dict::Societe::NbGammes.offset;

Chaine ChampStockGridMsg(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset), taille, true);
}

bool Reglage(int offset) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe && societe[offset];
}

}  // namespace

CStockGridMsg::CStockGridMsg() : m_stockReel(CTralonApp::IsInventaireStockReel()) { m_articles.SetReadLinks(false); }

uint8_t* CStockGridMsg::Ligne() const { return static_cast<uint8_t*>(m_grid->GetBuffer()); }
const uint8_t* CStockGridMsg::Entete() const { return m_document->Entete(); }
uint8_t CStockGridMsg::Type() const { return Entete()[CPiece::kTypePiece]; }

int CStockGridMsg::GetNbLignes() const {
  int n = 0;
  for (int row = 0; row < m_grid->GetNbRows(); ++row)
    if (m_grid->GetLine(row) >= 0) ++n;
  return n;
}

bool CStockGridMsg::Refuser(unsigned id) {
  Chaine texte;
  texte.LoadString(id);
  EAppServices::ShowTaskMessage(m_parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
  return false;
}

// --- a new line ---------------------------------------------------------------------------

void CStockGridMsg::BeforeInsertLine(const void* previous, const void* next) {
  uint8_t* l = Ligne();
  const uint8_t* e = Entete();
  if (!l[CLigne::kCodeDepot]) std::memcpy(l + CLigne::kCodeDepot, e + CPiece::kCodeDepot, CLigne::kTailleCodeDepot);
  // A transfer line goes where the header's transfer goes.
  if (e[CPiece::kTypePiece] == TypePiece::kTransfertDepots && !l[CLigne::kCodeDepotDest])
    std::memcpy(l + CLigne::kCodeDepotDest, e + CPiece::kCodeDepotDest, CLigne::kTailleCodeDepot);
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    std::memcpy(l + CLigne::kCodeDevise, societe + CSociete::kCodeDevise,
                std::min<int>(CLigne::kTailleCodeDevise, CSociete::kTailleCodeDevise));
  std::memcpy(l, e, CPiece::kTailleIdentite);
  RecordPut<EDate>(l, CLigne::kDatePiece, RecordGet<EDate>(e, CPiece::kDatePiece));
  l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
  const auto place = [](const void* r, CLigne::Place& out) -> const CLigne::Place* {
    if (!r) return nullptr;
    const auto* b = static_cast<const uint8_t*>(r);
    out = {RecordGet<int32_t>(b, CLigne::kGroupe), RecordGet<double>(b, CLigne::kPosition)};
    return &out;
  };
  CLigne::Place avant, apres;
  const CLigne::Place nouvelle = CLigne::PlacerEntre(place(previous, avant), place(next, apres));
  RecordPut<int32_t>(l, CLigne::kGroupe, nouvelle.groupe);
  RecordPut<double>(l, CLigne::kPosition, nouvelle.position);
}

// --- the checks of a line -----------------------------------------------------------------

bool CStockGridMsg::IsArticleDejaSaisi() {
  CLigne& lignes = *m_document->GetCopie().GetLignes();
  const uint8_t* l = Ligne();
  const std::vector<uint8_t> courante(l, l + CLigne::kTailleRecord);
  const bool multi = CDepot::IsMultiDepots();
  const bool transfert = Type() == TypePiece::kTransfertDepots;
  lignes.SaveBuffer();
  bool trouve = false;
  for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0 && !trouve; pos = lignes.GetNext()) {
    const auto* autre = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (std::memcmp(autre + CLigne::kGroupe, courante.data() + CLigne::kGroupe, CLigne::kTailleCle - CLigne::kGroupe) ==
        0)
      continue;
    if (std::strncmp(reinterpret_cast<const char*>(autre + CLigne::kCodeArticle),
                     reinterpret_cast<const char*>(courante.data() + CLigne::kCodeArticle),
                     CLigne::kTailleCodeArticle) != 0)
      continue;
    if (!multi) {
      trouve = true;
      break;
    }
    const auto meme = [&](int offset) {
      return std::strncmp(reinterpret_cast<const char*>(autre + offset),
                          reinterpret_cast<const char*>(courante.data() + offset), CLigne::kTailleCodeDepot) == 0;
    };
    trouve = meme(CLigne::kCodeDepot) && (!transfert || meme(CLigne::kCodeDepotDest));
  }
  lignes.RestoreBuffer();
  return trouve;
}

int CStockGridMsg::BeforeWriteLine() {
  uint8_t* l = Ligne();
  const uint8_t type = Type();
  const double quantite = RecordGet<double>(l, CLigne::kQuantite);
  if (!l[CLigne::kCodeDepot] || (m_dialoguePrevu && quantite == 0)) return 0;
  char code[CArticle::kCodeArtSize] = {};
  std::strncpy(code, reinterpret_cast<const char*>(l + CLigne::kCodeArticle), sizeof code - 1);
  if (!code[0] || m_articles.GetEqual(0, code, sizeof code) < 0) return 0;
  // A code typed without its article taken yet.
  if (!l[CLigne::kDesignation]) {
    CLigne& lignes = *m_document->GetCopie().GetLignes();
    lignes.RechargerArticle(m_articles, type);
  }
  const auto* a = static_cast<const uint8_t*>(m_articles.GetBuffer());
  if (m_articles.IsHorsStock(true)) return Refuser(kHorsStock);
  const int16_t statut = RecordGet<int16_t>(a, CArticle::kStatut);
  if (statut == CArticle::statutSommeil && !Reglage(kSocieteSommeil)) return Refuser(kEnSommeil);
  if (statut == CArticle::statutNonFacturable && !Reglage(kSocieteNonFacturables)) return Refuser(kNonFacturable);
  if (type == TypePiece::kSortieStock || type == TypePiece::kTransfertDepots) {
    const double disponible = CDepot::IsMultiDepots()
                                  ? m_articles.GetStockDepot(ChampStockGridMsg(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot))
                                  : RecordGet<double>(a, CArticle::kStockReel);
    if (quantite > disponible) {
      Chaine instruction, contenu;
      instruction.LoadString(kStockInsuffisant);
      contenu.LoadString(kPoursuivre);
      const int reponse = EAppServices::ShowTaskMessage(m_parent, instruction,
                                                        EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                                        contenu, EAppServices::kTaskIconWarning, 0);
      if (reponse != EAppServices::kIdYes) return 0;
    }
  }
  const bool inventaire = type == TypePiece::kInventaire;
  if (!inventaire && IsArticleDejaSaisi()) return Refuser(kDejaSaisi);
  if (!inventaire && quantite == 0) return Refuser(kSaisirQuantite);
  if (inventaire && quantite < 0) return Refuser(kQuantitePositive);
  if (inventaire && !ControlerMarqueInventaire()) return 0;
  return 1;
}

bool CStockGridMsg::ControlerMarqueInventaire() {
  const uint8_t* l = Ligne();
  const uint8_t* e = Entete();
  const Chaine article = ChampStockGridMsg(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
  const Chaine depot = ChampStockGridMsg(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot);
  const int64_t id = m_document->GetIdInventaire();
  const auto refuser = [&](unsigned message, const Chaine& reference) {
    Chaine texte;
    texte.FormatId(message, reference.GetString());
    EAppServices::ShowTaskMessage(m_parent, texte, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return false;
  };
  const Chaine autre = m_marques.GetAutreInventaire(article, depot, id);
  if (!autre.IsEmpty()) return refuser(kEnCoursInventaire, autre);
  const EDate date = RecordGet<EDate>(e, CPiece::kDatePiece);
  if (m_marques.Find(article, depot, true) >= 0) {
    const auto* m = static_cast<const uint8_t*>(m_marques.GetBuffer());
    if (!(date > RecordGet<EDate>(m, CArtInventaire::kDate))) {
      m_marques.CalcExtensions();
      return refuser(kInventaireValide, ChampStockGridMsg(m, CArtInventaire::kLibelle, CArtInventaire::kLibelleSize));
    }
  }
  if (!m_document->IsTournant()) return true;
  // The line counted the same article in the same depot before: its mark
  // stays as it is.
  const auto* avant = static_cast<const uint8_t*>(GetOldBufferLine());
  if (avant && m_grid->GetLine(m_grid->GetFocusRow()) >= 0) {
    const Chaine ancien = ChampStockGridMsg(avant, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
    const Chaine ancienDepot = ChampStockGridMsg(avant, CLigne::kCodeDepot, CLigne::kTailleCodeDepot);
    if (ancien == article && ancienDepot == depot) return true;
    if (!ancien.IsEmpty()) m_marques.RetirerSaisie(ancien, ancienDepot, id);
  }
  // A mark that cannot be written does not refuse the line.
  m_marques.Enregistrer(article, depot, id, date, false);
  return true;
}

void CStockGridMsg::AfterWriteLine() {
  const bool lignes = GetNbLignes() > 0;
  m_document->SetEnregistrable(lignes);
  m_document->SetModifiedFlag(lignes);
}

void CStockGridMsg::AfterDeleteLine() {
  if (Type() == TypePiece::kInventaire && m_document->IsTournant()) {
    const uint8_t* l = Ligne();
    m_marques.RetirerSaisie(ChampStockGridMsg(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle),
                            ChampStockGridMsg(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot),
                            m_document->GetIdInventaire());
  }
  const bool lignes = GetNbLignes() > 0;
  m_document->SetEnregistrable(lignes);
  m_document->SetModifiedFlag(lignes);
}

// --- cells --------------------------------------------------------------------------------

int CStockGridMsg::IsEditCol(uint32_t column) {
  const uint8_t type = Type();
  const uint8_t* l = Ligne();
  switch (column) {
    case colPxRevient: return type != TypePiece::kSortieStock;
    case colStockTheorique: return type != TypePiece::kInventaire;
    case colDate:
    case colEcart: return 0;
    case colDepot: return !(type == TypePiece::kInventaire && Entete()[CPiece::kCodeDepot]);
    case colDepotDest: return type == TypePiece::kTransfertDepots;
    case colGenerique: {
      const uint8_t* societe = EAppServices::CurrentSocieteRecord();
      return societe && RecordGet<int16_t>(societe, kSocieteNbGammes) > 0;
    }
    case colGamme1:
    case colGamme2:
    case colGamme3: {
      if (!l[CLigne::kCodeArticle] || !l[CLigne::kCodeClasse4]) return 0;
      CArtMaster generiques;
      char cle[CArtMaster::kCodeSize] = {};
      std::strncpy(cle, reinterpret_cast<const char*>(l + CLigne::kCodeClasse4), sizeof cle - 1);
      if (generiques.GetEqual(0, cle, sizeof cle) < 0) return 0;
      const int axe = column == colGamme1 ? 1 : column == colGamme2 ? 2 : 3;
      const uint32_t masque = RecordGet<uint32_t>(static_cast<const uint8_t*>(generiques.GetBuffer()),
                                                  CArtMaster::kMasqueGammes);
      return (masque & (1u << axe)) != 0;
    }
    default: return 1;
  }
}

void CStockGridMsg::AfterWriteCol(uint32_t column) {
  // A code typed in full takes its article as one chosen in the list.
  if (column == colArticle) ChargerArticle();
}

void CStockGridMsg::OnModifyControl(uint32_t column, long) {
  uint8_t* l = Ligne();
  switch (column) {
    case colQuantite: {
      SetModifyLine(true);
      if (Type() == TypePiece::kInventaire)
        RecordPut<double>(l, CLigne::kEcartInventaire,
                          RecordGet<double>(l, CLigne::kQuantite) - RecordGet<double>(l, CLigne::kStockTheorique));
      MAJInfosStock(false);
      m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
      break;
    }
    case colDepot:
    case colDepotDest: {
      if (Type() == TypePiece::kTransfertDepots) {
        // The two ends of a transfer stay apart: the other end moves.
        const bool depot = column == colDepot;
        Chaine autre = ChampStockGridMsg(l, depot ? CLigne::kCodeDepotDest : CLigne::kCodeDepot, CLigne::kTailleCodeDepot);
        CDepot::ChoisirAutreDepot(autre,
                                  ChampStockGridMsg(l, depot ? CLigne::kCodeDepot : CLigne::kCodeDepotDest, CLigne::kTailleCodeDepot));
        uint8_t* cible = l + (depot ? CLigne::kCodeDepotDest : CLigne::kCodeDepot);
        std::memset(cible, 0, CLigne::kTailleCodeDepot);
        std::strncpy(reinterpret_cast<char*>(cible), autre.GetString(), CLigne::kTailleCodeDepot - 1);
      }
      if (column == colDepot) MAJInfosStock(true);
      m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
      break;
    }
    default: break;
  }
}

void CStockGridMsg::OnSetData(uint32_t column, EEditCombo* combo) {
  if (column != colArticle || !combo || !combo->GetData()) return;
  uint8_t* l = Ligne();
  const uint8_t* e = Entete();
  const auto* r = static_cast<const uint8_t*>(combo->GetData()->GetBuffer());
  if (combo->GetData()->GetRubric() &&
      combo->GetData()->GetRubric()->GetAccelerator() == static_cast<uint32_t>(CArtMaster::kTableId)) {
    // A generic article: the lines of its variants, once they are chosen.
    std::memset(l + CLigne::kCodeClasse4, 0, dict::Ligne::CodeClasse4.width);
    std::memcpy(l + CLigne::kCodeClasse4, r + CArtMaster::kCode,
                std::min<int>(CArtMaster::kCodeSize, dict::Ligne::CodeClasse4.width) - 1);
    std::memcpy(l + CLigne::kCodeDepotDest, e + CPiece::kCodeDepotDest, CLigne::kTailleCodeDepot);
    CArtMaster generiques;
    if (generiques.GetEqual(0, l + CLigne::kCodeClasse4, CArtMaster::kCodeSize) >= 0 && m_variantes) {
      m_dialoguePrevu = true;
      m_variantes();
    }
    return;
  }
  if (CDepot::IsMultiDepots()) {
    if (Type() == TypePiece::kTransfertDepots) {
      std::memcpy(l + CLigne::kCodeDepot, e + CPiece::kCodeDepot, CLigne::kTailleCodeDepot);
      std::memcpy(l + CLigne::kCodeDepotDest, e + CPiece::kCodeDepotDest, CLigne::kTailleCodeDepot);
    } else if (!m_depotChoisi || m_depotChoisi()) {
      std::memcpy(l + CLigne::kCodeDepot, e + CPiece::kCodeDepot, CLigne::kTailleCodeDepot);
    } else if (r[CArticle::kCodeArt] && m_repartir) {
      // Every depot in the header: the article is spread over them.
      m_dialoguePrevu = true;
      m_repartir(r);
      return;
    }
  }
  std::memset(l + CLigne::kCodeArticle, 0, CLigne::kTailleCodeArticle);
  std::strncpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle),
               reinterpret_cast<const char*>(r + CArticle::kCodeArt), CLigne::kTailleCodeArticle - 1);
  std::memset(l + CLigne::kCodeClasse4, 0, dict::Ligne::CodeClasse4.width);
  std::strncpy(reinterpret_cast<char*>(l + CLigne::kCodeClasse4),
               reinterpret_cast<const char*>(r + CArticle::kCodeArtMaster), dict::Ligne::CodeClasse4.width - 1);
  for (int i = 0; i < 3; ++i) {
    uint8_t* axe = l + CLigne::kCodeClasse1 + CLigne::kTailleCodeClasse * i;
    std::memset(axe, 0, CLigne::kTailleCodeClasse);
    std::strncpy(reinterpret_cast<char*>(axe), reinterpret_cast<const char*>(r + CArticle::kCodeGamme1 + CArticle::kCodeGammeSize * i),
                 CLigne::kTailleCodeClasse - 1);
  }
  ChargerArticle();
}

bool CStockGridMsg::ChargerArticle() {
  uint8_t* l = Ligne();
  char code[CArticle::kCodeArtSize] = {};
  std::strncpy(code, reinterpret_cast<const char*>(l + CLigne::kCodeArticle), sizeof code - 1);
  if (!code[0] || m_articles.GetEqual(0, code, sizeof code) < 0) return true;
  if (m_grid->GetFocusRow() < 0) return false;
  m_document->GetCopie().GetLignes()->RechargerArticle(m_articles, Type());
  MAJInfosStock(true);
  SetModifyLine(true);
  m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
  return true;
}

CStockGridMsg::Figures CStockGridMsg::CalcFigures(const CArticle& articles, const uint8_t* l, uint8_t type,
                                                  bool apercu) {
  const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
  const Chaine depot = ChampStockGridMsg(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot);
  Figures f;
  f.inventaire = RecordGet<double>(a, CArticle::kQteInventaire);
  f.entrees = RecordGet<double>(a, CArticle::kQteEntrees);
  f.sorties = RecordGet<double>(a, CArticle::kQteSorties);
  f.cdeClient = RecordGet<double>(a, CArticle::kQteCdeClient);
  f.cdeFourn = RecordGet<double>(a, CArticle::kQteCdeFourn);
  f.stock = CDepot::IsMultiDepots() && !depot.IsEmpty() ? articles.GetStockDepot(depot)
                                                          : RecordGet<double>(a, CArticle::kStockReel);
  f.virtuel = f.stock + f.cdeFourn - f.cdeClient;
  if (!apercu) return f;
  // The line's effect, as the save would make it.
  const double q = RecordGet<double>(l, CLigne::kQuantite);
  switch (type) {
    case TypePiece::kInventaire: f.inventaire = q; break;
    case TypePiece::kEntreeStock: f.stock += q, f.entrees += q, f.virtuel += q; break;
    case TypePiece::kSortieStock: f.stock -= q, f.virtuel -= q, f.sorties += q; break;
    default: break;
  }
  return f;
}

void CStockGridMsg::MAJInfosStock(bool defautsInventaire) {
  uint8_t* l = Ligne();
  char code[CArticle::kCodeArtSize] = {};
  std::strncpy(code, reinterpret_cast<const char*>(l + CLigne::kCodeArticle), sizeof code - 1);
  if (!code[0] || m_articles.GetEqual(0, code, sizeof code) < 0) return;
  const Figures f = CalcFigures(m_articles, l, Type(), m_document->IsEnregistrable());
  const double stock = CalcFigures(m_articles, l, Type(), false).stock;
  Rafraichir(f);
  if (defautsInventaire && Type() == TypePiece::kInventaire && !Entete()[CPiece::kCloture]) {
    RecordPut<double>(l, CLigne::kStockTheorique, stock);
    if (m_stockReel && RecordGet<double>(l, CLigne::kQuantite) == 0) RecordPut<double>(l, CLigne::kQuantite, stock);
    RecordPut<double>(l, CLigne::kEcartInventaire,
                      RecordGet<double>(l, CLigne::kQuantite) - RecordGet<double>(l, CLigne::kStockTheorique));
  }
}

// --- focus --------------------------------------------------------------------------------

void CStockGridMsg::OnSetFocuscontrol(QWidget*) {
  if (!Ligne()[CLigne::kCodeArticle] && m_grid->GetFocusCol() != colArticle) m_grid->SetFocusCol(colArticle);
}

void CStockGridMsg::OnSetFocusLine(long line, uint32_t column) {
  EGridMsg::OnSetFocusLine(line, column);
  MAJInfosStock(false);
}

void CStockGridMsg::OnCancel(int row) {
  EGridMsg::OnCancel(row);
  MAJInfosStock(false);
}

void CStockGridMsg::OnMenu(int zone, QPoint point) {
  if (m_menu) m_menu(zone, point);
}
