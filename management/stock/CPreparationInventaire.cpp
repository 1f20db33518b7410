#include "management/stock/CPreparationInventaire.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TransactionPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "base/StringText.h"
#include "management/editor/FactureDocOutils.h"
#include "management/stock/CListArtInventaire.h"
#include "ui/controls/CProgressDlg.h"

namespace {

Chaine TextePreparation(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset), taille, true);
}

Chaine DepotCachePreparation(int i) {
  return TextePreparation(CDepot::GetCacheEntry(i), CDepot::kCacheCode, CDepot::kCodeSize);
}

}  // namespace

bool CPreparationInventaire::CreerEntete() {
  CSociete* societe = facture::Societe();
  if (!societe) return false;
  uint8_t numero[CPiece::kTailleIdentite] = {TypePiece::kInventaire};
  if (m_parametres.numero > 0) {
    std::memcpy(numero + CPiece::kPrefixePiece, m_parametres.prefixe, CPiece::kTaillePrefixe);
    std::memcpy(numero + CPiece::kPrefixePiece + CPiece::kTaillePrefixe, &m_parametres.numero, sizeof(int32_t));
  } else if (!societe->GetNumeroPiece(nullptr, TypePiece::kInventaire, numero + CPiece::kPrefixePiece, false, false)) {
    return false;
  }
  if (!societe->SetNumeroPiece(TypePiece::kInventaire, numero + CPiece::kPrefixePiece, false)) return false;
  m_identite = PieceIdentite::DepuisCle(numero);
  m_identite.type = TypePiece::kInventaire;
  CPiece pieces;
  // A number another document took meanwhile: the new inventory must not
  // be written over it.
  if (pieces.GetPiece(m_identite.type, m_identite.prefixe, m_identite.numero) >= 0) return false;
  pieces.InitBuffer();
  auto* h = static_cast<uint8_t*>(pieces.GetBuffer());
  m_identite.VersCle(h);
  RecordPut<EDate>(h, CPiece::kDatePiece, m_parametres.date);
  Chaine depot = m_parametres.depot;
  if (!CDepot::IsMultiDepots() && EAppServices::Get()) depot = EAppServices::Get()->GetCurrentDepot();
  RecordPutText(h, CPiece::kCodeDepot, CPiece::kTailleCodeDepot, depot.GetString());
  h[dict::Piece::Tournant.offset] = m_parametres.tournant;
  if (pieces.EnregistrerEntete() < 0) return false;
  const int64_t id = CDepot::MakeIdInventaire(m_identite.prefixe, m_identite.numero);
  return CDepot().MAJDatesInventaire(depot, m_parametres.date, id, false, m_parametres.tournant);
}

bool CPreparationInventaire::AjouterArticle(CArticle& articles, CLigne& lignes, CArtInventaire& marques,
                                            const Chaine& depot, int32_t& groupe) {
  const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
  const Chaine code = TextePreparation(a, CArticle::kCodeArt, CArticle::kCodeArtSize);
  const int64_t id = CDepot::MakeIdInventaire(m_identite.prefixe, m_identite.numero);
  const auto lister = [&] {
    const auto* m = static_cast<const uint8_t*>(marques.GetBuffer());
    marques.CalcExtensions();
    m_listes.emplace_back(m, m + marques.GetSizeBuffer());
    return true;
  };
  // Counted by a validated inventory on or after this one, or by another
  // inventory in progress.
  if (marques.Find(code, depot, true) >= 0 &&
      !(m_parametres.date > RecordGet<EDate>(static_cast<const uint8_t*>(marques.GetBuffer()), CArtInventaire::kDate)))
    return lister();
  if (!marques.GetAutreInventaire(code, depot, id).IsEmpty()) return lister();
  if (m_parametres.tournant && !marques.Enregistrer(code, depot, id, m_parametres.date, false)) return false;
  lignes.InitBuffer();
  auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
  m_identite.VersCle(l);
  l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
  RecordPut<int32_t>(l, CLigne::kGroupe, ++groupe);
  RecordPut<double>(l, CLigne::kPosition, CLigne::kPositionFin);
  RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, code.GetString());
  RecordPutText(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot, depot.GetString());
  RecordPut<EDate>(l, CLigne::kDatePiece, m_parametres.date);
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    std::memcpy(l + CLigne::kCodeDevise, societe + CSociete::kCodeDevise,
                std::min<size_t>(CSociete::kTailleCodeDevise, CLigne::kTailleCodeDevise) - 1);
  lignes.RechargerArticle(articles, TypePiece::kInventaire);
  const double theorique = RecordGet<double>(l, CLigne::kStockTheorique);
  if (m_parametres.proposerStock) RecordPut<double>(l, CLigne::kQuantite, theorique);
  RecordPut<double>(l, CLigne::kEcartInventaire, RecordGet<double>(l, CLigne::kQuantite) - theorique);
  if (lignes.Inserer(0) < 0) return false;
  ++m_nbLignes;
  return true;
}

bool CPreparationInventaire::Generer() {
  m_listes.clear();
  m_nbLignes = 0;
  CPiece pieces;
  TransactionPiece transaction(pieces);
  if (!pieces.IsInTransaction()) return false;
  // The depot's inventory in progress is completed, unless a rotating
  // preparation meets a rotating one (it makes its own).
  const int64_t enCours = CDepot::IsDernierInventaireValide(m_parametres.depot)
                              ? 0
                              : CDepot::GetIdDernierInventaire(m_parametres.depot);
  m_nouvelle = true;
  if (enCours) {
    char prefixe[CPiece::kTaillePrefixe + 1] = {};
    int32_t numero = 0;
    CDepot::SplitIdInventaire(enCours, prefixe, numero);
    if (pieces.GetPiece(TypePiece::kInventaire, prefixe, numero) >= 0) {
      const auto* h = static_cast<const uint8_t*>(pieces.GetBuffer());
      if (!h[CPiece::kCloture] && !(h[dict::Piece::Tournant.offset] && m_parametres.tournant)) {
        m_nouvelle = false;
        m_identite = PieceIdentite::DepuisCle(h);
        m_parametres.depot = TextePreparation(h, CPiece::kCodeDepot, CPiece::kTailleCodeDepot);
      }
    }
  }
  if (m_nouvelle && !CreerEntete()) return false;
  if (m_parametres.lignes) {
    std::vector<Chaine> depots;
    if (CDepot::IsMultiDepots() && m_parametres.depot.IsEmpty())
      for (int i = 1; i < CDepot::GetNbCache(); ++i) depots.push_back(DepotCachePreparation(i));
    else
      depots.push_back(m_parametres.depot.IsEmpty() && EAppServices::Get() ? EAppServices::Get()->GetCurrentDepot()
                                                                           : m_parametres.depot);
    CArticle articles;
    articles.SetReadLinks(false);
    CLigne lignes;
    CArtInventaire marques;
    int32_t groupe = 0;
    // Lines follow the ones already there.
    uint8_t cle[CLigne::kTailleIdentite];
    m_identite.VersCle(cle);
    lignes.SetKeyRange(CLigne::kCleLigne, cle, sizeof cle, nullptr, 0);
    if (lignes.GetLast(CLigne::kCleLigne) >= 0)
      groupe = RecordGet<int32_t>(static_cast<const uint8_t*>(lignes.GetBuffer()), CLigne::kGroupe);
    lignes.SetKeyRange(CLigne::kCleLigne, nullptr, 0, nullptr, 0);
    std::vector<long> positions;
    CArtFourn fournisseurs;
    for (long p = articles.GetFirst(0); p >= 0; p = articles.GetNext()) {
      // Non-stock articles and packages are not counted.
      if (!IsChoisi(static_cast<const uint8_t*>(articles.GetBuffer()), fournisseurs) || articles.IsHorsStock(true))
        continue;
      positions.push_back(p);
    }
    if (m_progres) {
      m_progres->SetRange(0, static_cast<int32_t>(positions.size()));
      m_progres->SetStep(1);
    }
    int32_t faits = 0;
    for (const long p : positions) {
      if (articles.RePos(p) < 0) return false;
      // The article in hand shown now and then, the bar at every one.
      if (m_progres) {
        if (faits % 50 == 0) {
          const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
          m_progres->SetActionText(TextePreparation(a, CArticle::kCodeArt, CArticle::kCodeArtSize) + " " +
                                   TextePreparation(a, CArticle::kDesignation, CArticle::kDesignationSize));
        }
        m_progres->SetPos(++faits);
      }
      for (const Chaine& depot : depots) {
        // An article already counted here in this inventory keeps its line.
        bool present = false;
        m_identite.VersCle(cle);
        lignes.SetKeyRange(CLigne::kCleLigne, cle, sizeof cle, nullptr, 0);
        const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
        for (long q = m_nouvelle ? -1 : lignes.GetFirst(CLigne::kCleLigne); q >= 0 && !present; q = lignes.GetNext()) {
          const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
          present = std::memcmp(l + CLigne::kCodeArticle, a + CArticle::kCodeArt, CLigne::kTailleCodeArticle) == 0 &&
                    TextePreparation(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot) == depot;
        }
        lignes.SetKeyRange(CLigne::kCleLigne, nullptr, 0, nullptr, 0);
        if (!present && !AjouterArticle(articles, lignes, marques, depot, groupe)) return false;
      }
    }
  }
  if (!transaction.Valider()) return false;
  return true;
}

bool CPreparationInventaire::IsChoisi(const uint8_t* a, CArtFourn& fournisseurs) const {
  const Chaine code = TextePreparation(a, CArticle::kCodeArt, CArticle::kCodeArtSize);
  const auto dans = [](const Chaine& valeur, const Chaine& de, const Chaine& jusque) {
    return (de.IsEmpty() || !(valeur < de)) && (jusque.IsEmpty() || !(jusque < valeur));
  };
  if (!dans(code, m_parametres.articleDe, m_parametres.articleA)) return false;
  for (const Parametres::Borne& borne : m_parametres.bornes)
    if (!dans(TextePreparation(a, borne.offset, borne.taille), borne.de, borne.a)) return false;
  if (!m_parametres.parFournisseurs) return true;
  bool trouve = false;
  fournisseurs.SetRangeArticle(code);
  for (long q = fournisseurs.GetFirst(CArtFourn::kClePaire); q >= 0 && !trouve; q = fournisseurs.GetNext())
    trouve = dans(TextePreparation(static_cast<const uint8_t*>(fournisseurs.GetBuffer()), CArtFourn::kCodeFournisseur,
                                   CArtFourn::kCodeFournisseurSize),
                  m_parametres.fournisseurDe, m_parametres.fournisseurA);
  fournisseurs.SetKeyRange(CArtFourn::kClePaire, nullptr, 0, nullptr, 0);
  return trouve;
}

bool CPreparationInventaire::Abandonner() {
  if (!m_nouvelle) return true;
  CPiece pieces;
  pieces.SetCascade(false);
  TransactionPiece transaction(pieces);
  if (!pieces.IsInTransaction()) return false;
  const long pos = pieces.GetPiece(m_identite.type, m_identite.prefixe, m_identite.numero);
  if (pos >= 0 && !pieces.DeleteOne(pos)) return false;
  CArtInventaire marques;
  if (!marques.SupprimerInventaire(m_identite.prefixe, m_identite.numero)) return false;
  // The depots fall back on the inventories that remain.
  uint8_t entete[CPiece::kTailleRecord] = {};
  m_identite.VersCle(entete);
  RecordPutText(entete, CPiece::kCodeDepot, CPiece::kTailleCodeDepot, m_parametres.depot.GetString());
  if (!CDepot().RecalculerDatesInventaire(entete, true)) return false;
  CSociete* societe = facture::Societe();
  if (!societe || !societe->RendreNumeroPiece(TypePiece::kInventaire, m_identite.prefixe, m_identite.numero, false))
    return false;
  if (!transaction.Valider()) return false;
  m_nouvelle = false;
  return true;
}

bool CPreparationInventaire::Preparer(QWidget* parent, bool* relancer) {
  if (relancer) *relancer = false;
  m_echec = false;
  bool fait = false;
  {
    CProgressClient progres(Texte(kTitreProgression));
    progres.Create(parent);
    m_progres = &progres;
    fait = Generer();
    m_progres = nullptr;
    progres.DestroyWindow();
  }
  if (!fait) {
    m_echec = true;
    return false;
  }
  if (!m_listes.empty()) {
    CListArtInventaire liste(m_nbLignes ? CListArtInventaire::IDD_AVEC_LIGNES : CListArtInventaire::IDD_SANS_LIGNE,
                             m_listes, parent);
    if (liste.exec() == QDialog::Accepted &&
        (liste.GetChoix() == CListArtInventaire::choixPoursuivre || liste.GetChoix() == CListArtInventaire::choixVide))
      return true;
    if (relancer) *relancer = liste.GetChoix() == CListArtInventaire::choixRelancer;
    Abandonner();
    return false;
  }
  if (m_parametres.lignes && m_nbLignes == 0)
    EAppServices::ShowTaskMessage(parent, Texte(kAucunArticle), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
  return true;
}
