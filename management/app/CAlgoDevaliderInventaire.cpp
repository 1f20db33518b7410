#include "management/app/CAlgoDevaliderInventaire.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "business/catalogue/ArticleStockTables.h"
#include "business/catalogue/CArtInventaire.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/InventairePrecedent.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/ListeProgression.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/RejeuStock.h"
#include "data/EAppServices.h"
#include "data/SystemHelpers.h"
#include "ui/controls/CProgressDlg.h"

namespace {

constexpr const char* kTitreAnalyse = "Analyse de l'inventaire en cours";
constexpr const char* kTexteArticle = "Article %s";
constexpr const char* kTitreDevalidation = "Dé-validation de l'inventaire en cours...";
constexpr const char* kEnteteManquants = "Dépôt\tArticle";
constexpr const char* kSansPrecedent =
    "Vous ne pouvez pas dévalider cet inventaire car il n'y a pas d'inventaire précédent pour certains articles.";
constexpr const char* kEvenementImpossible = "Dévalidation de l'inventaire impossible : %s %d";
constexpr const char* kConfirmation =
    "Etes vous sûr de vouloir dévalider cet inventaire ?\n\nCela modifiera les statistiques des stocks et "
    "articles !\nUn recalcul des données sera effectué à la fin du traitement.";
constexpr const char* kTypeEvenement = "DIF";

// The progress window as the recalculations tell their progress.
class Progression : public ListeProgression {
 public:
  explicit Progression(CProgressClient& client) : m_client(client) {}
  void SetTitre(const Chaine& titre) override { m_client.SetActionText(titre); }
  void Ajouter(const Chaine& ligne) override { m_client.SetDetailText(ligne); }

 private:
  CProgressClient& m_client;
};

Chaine Texte(const uint8_t* r, int offset, int size) { return Chaine(reinterpret_cast<const char*>(r + offset), size, true); }

// The movements the validation had cleared and that the inventory before
// it still counts: for each article and depot of the inventory, those
// dated from that inventory's date to the day before this one's (those
// from this one's date on were applied again when it was validated).
bool RejouerDepuisPrecedents(CPiece& inventaire, const EDate& date, ListeProgression* progression) {
  // Each article and depot once, with the date of the inventory before.
  struct Precedent {
    Chaine article, depot;
    EDate depuis;
  };
  std::vector<Precedent> faits;
  const auto* entete = static_cast<const uint8_t*>(inventaire.GetBuffer());
  GDataTable precedentes(LigneStock::kTableLigne);
  inventaire.SetKeyRangeLignes();
  CLigne& lignes = *inventaire.GetLignes();
  for (long l = lignes.GetFirst(CLigne::kCleLigne); l >= 0; l = lignes.GetNext()) {
    const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
    Precedent p{Texte(ligne, CLigne::kCodeArticle, CLigne::kTailleCodeArticle),
                Texte(ligne, CLigne::kCodeDepot, CLigne::kTailleCodeDepot), EDate()};
    if (p.article.IsEmpty() || std::any_of(faits.begin(), faits.end(), [&](const Precedent& f) {
          return f.article == p.article && f.depot == p.depot;
        }))
      continue;
    if (const uint8_t* avant = InventairePrecedent(precedentes, ligne, entete))
      p.depuis = RecordGet<EDate>(avant, LigneStock::kDate);
    if (p.depuis.IsValid()) faits.push_back(std::move(p));
  }
  const EDate veille = date - 1;
  ArticleStockTables tables;
  for (const Precedent& f : faits) {
    RejeuStock rejeu;
    rejeu.garder = [&](const uint8_t* l) {
      return Texte(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle) == f.article &&
             (!CDepot::IsMultiDepots() || Texte(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot) == f.depot);
    };
    rejeu.progres = [&](CPiece& piece, const uint8_t*) {
      if (progression) progression->Ajouter(piece.GetTitrePiece(false) + " " + f.article);
    };
    if (!RejouerMouvementsStock(tables, f.depuis, veille, rejeu)) return false;
  }
  return true;
}

}  // namespace

int CAlgoDevaliderInventaire::Execute() {
  CPiece* inventaire = m_param ? m_param->GetInventaire() : nullptr;
  if (!inventaire || !inventaire->GetBuffer() || !inventaire->GetLignes()) return -1;
  QWidget* parent = m_param->GetParent();
  const auto* entete = static_cast<const uint8_t*>(inventaire->GetBuffer());
  const Chaine prefixe = Texte(entete, CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
  const int32_t numero = RecordGet<int32_t>(entete, CPiece::kNumeroPiece);
  const EDate date = RecordGet<EDate>(entete, CPiece::kDatePiece);
  uint8_t identite[CLigne::kTailleIdentite];
  std::copy_n(entete, sizeof identite, identite);
  Chaine texteEvenement;
  texteEvenement.Format(kEvenementImpossible, prefixe.GetString(), static_cast<int>(numero));

  CProgressClient progres{Chaine(kTitreAnalyse)};
  progres.Create(parent);
  inventaire->SetKeyRangeLignes();
  CLigne& lignes = *inventaire->GetLignes();
  progres.SetRange(0, static_cast<int32_t>(lignes.GetNbTotalDatas(true)));
  progres.SetStep(1);

  // Each article and depot without an inventory before this one, once.
  std::vector<std::pair<Chaine, Chaine>> manquants;
  for (long l = lignes.GetFirst(CLigne::kCleLigne); l >= 0; l = lignes.GetNext()) {
    const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
    const Chaine article = Texte(ligne, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
    const Chaine depot = Texte(ligne, CLigne::kCodeDepot, CLigne::kTailleCodeDepot);
    Chaine action;
    action.Format(kTexteArticle, article.GetString());
    progres.SetActionText(action);
    progres.SetDetailText(Texte(ligne, CLigne::kDesignation, CLigne::kTailleDesignation));
    CLigne recherche;
    if (!recherche.ExisteInventaire(article, identite, depot, date)) {
      const std::pair<Chaine, Chaine> paire{article, depot};
      if (std::find(manquants.begin(), manquants.end(), paire) == manquants.end()) manquants.push_back(paire);
    }
    progres.StepIt();
  }
  progres.ShowProgress(false, 0);
  progres.SetCaption(kTitreDevalidation);

  if (!manquants.empty()) {
    progres.DestroyWindow();
    Chaine detail = kEnteteManquants;
    for (const auto& [article, depot] : manquants) {
      Chaine ligne;
      ligne.Format("%s\t%s", depot.GetString(), article.GetString());
      detail += Chaine::CrLf() + ligne;
    }
    EAppServices::ShowTaskMessage(parent, kSansPrecedent, EAppServices::kTaskButtonOk, detail,
                                  EAppServices::kTaskIconWarning, 0);
    AddEventToLog(kTypeEvenement, texteEvenement, Chaine(), false);
    return -1;
  }
  if (EAppServices::ShowTaskMessage(parent, kConfirmation, EAppServices::kTaskButtonOk | EAppServices::kTaskButtonCancel,
                                    Chaine(), EAppServices::kTaskIconWarning, EAppServices::kTaskButtonOk) !=
      EAppServices::kIdOk) {
    progres.DestroyWindow();
    return -1;
  }

  // The inventory reopened and every figure it had changed recomputed, or
  // nothing.
  Progression progression(progres);
  bool ok = inventaire->StartTransaction();
  ok = ok && inventaire->DevaliderInventaire(&progression);
  entete = static_cast<const uint8_t*>(inventaire->GetBuffer());
  if (ok) {
    CArticle articles;
    ok = articles.DevaliderInventaire(entete, &progression);
  }
  if (ok) {
    CArtInventaire rotatifs;
    ok = rotatifs.DevaliderInventaire(entete, &progression);
  }
  if (ok) {
    CDepot depots;
    ok = depots.RecalculerApresDevalidation(entete, &progression);
  }
  if (ok) {
    // The movements since the inventory before it count again from its
    // date on, as the depots now say.
    CDepot().ChargerCache();
    ok = RejouerDepuisPrecedents(*inventaire, date, &progression);
    entete = static_cast<const uint8_t*>(inventaire->GetBuffer());
  }
  if (ok) {
    CStatArt statistiques;
    ok = statistiques.DevaliderInventaire(entete, &progression);
  }
  ok = ok ? inventaire->CloseTransaction() : (inventaire->AbortTransaction(), false);
  progres.DestroyWindow();
  if (!ok) {
    // The depots' cache may have followed a change now undone.
    CDepot().ChargerCache();
    AddEventToLog(kTypeEvenement, texteEvenement, Chaine(), false);
    return -1;
  }
  return 0;
}
