#pragma once
// CPreparationMAJTarifs: the preparation of a mass price change. It selects
// articles, computes the new prices on each article's record in memory
// (never written here) and writes one proposal per article into its work
// table (CMAJArt), which the price update document shows and applies.
// Filled either by the price update wizard or, after a weight unit
// changed, by RecalculerUnitePoids. The work table is filled in one
// transaction: a run that is cancelled or fails leaves it as it was.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "dict/Article.h"
#include "dict/MAJArt.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"

class CArtFourn;
class CComposant;
class CFamille;
class CMAJArt;
class ListeProgression;
class QWidget;

class CPreparationMAJTarifs {
 public:
  // Fields of a proposal (a CMAJArt record).
  static constexpr int kCodeArt = dict::MAJArt::CodeArt.offset, kDesignation = dict::MAJArt::Designation.offset,
                       kPxAchat = dict::MAJArt::PxAchat.offset, kPxVenteHT = dict::MAJArt::PxVenteHT0.offset,
                       kCoeff = dict::MAJArt::Coeff0.offset, kPxVenteTTC = dict::MAJArt::PxVenteTTC0.offset,
                       kCodeTVA = dict::MAJArt::CodeTVA0.offset,
                       kDateApplication = dict::MAJArt::DateApplication.offset, kCodeFam = dict::MAJArt::CodeFam.offset,
                       kCodeFourn = dict::MAJArt::CodeFourn.offset, kRecopieFournisseur = 255, kModifPxAchat = 256,
                       kModifHT = 257, kModifTTC = 262, kModifCoeff = 267, kModifTVA = 272, kMarge = 277,
                       kPourcMarge = 317, kModeUnitePoids = dict::MAJArt::ModeUnitePoids.offset;
  // The article's weight-unit flag: its prices were recalculated after
  // its weight unit changed.
  static constexpr int kUnitePoidsModifie = dict::Article::bUnitePoidsModifie.offset;
  // The company's weighing-scale setting.
  static constexpr int kSocieteBalance = dict::Societe::ParamBaremeWeighing.offset;
  // Messages.
  static constexpr unsigned kTitre = 4901, kAucunArticle = 4902;
  enum { modeAssistant = 0, modeUnitePoids = 1 };

  // The cleared parameters (application date today, any status, every VAT
  // code) and an empty work table.
  explicit CPreparationMAJTarifs(int mode);
  ~CPreparationMAJTarifs();
  CPreparationMAJTarifs(const CPreparationMAJTarifs&) = delete;
  CPreparationMAJTarifs& operator=(const CPreparationMAJTarifs&) = delete;

  CArticle::Selection Selection;
  uint8_t bMajTarifs = 0, bComposes = 0;
  uint8_t bPxAchat = 0, bRecopieFournisseur = 0, bCoeff = 0, bTVA = 0, bPxVenteHT = 0, bPxVenteTTC = 0;
  uint8_t bTous = 0, bArticles = 0, bArticlesCollectifs = 0, bFamilles = 0, bFournisseurs = 0;
  uint8_t bValeur = 0, bMultiplier = 0, bDiviser = 0, bValeurFixe = 0, bPourcentage = 0;
  uint8_t bUnitePoidsRecalcul = 0, bUnitePoidsRetour = 0;
  uint8_t bTVAModifHT = 0;
  int32_t TarifSource = 0, TarifCible = 0;
  // 0: the five tariffs; 1 to 5: that tariff alone.
  int32_t ChoixTarif = 0;
  Chaine CodeDebut, CodeFin;
  double Valeur = 0, Pourcentage = 0, ValeurFixe = 0;
  uint8_t CodeTVANouveau = 0;
  int32_t FiltreTVA = 0;
  uint8_t bTousCodesTVA = 1;
  EDate DateApplication;
  int32_t NbPropositions = 0;
  uint8_t ModeAppel = modeAssistant;
  uint8_t bParArticle = 0, bRemis = 0;

  // Where the run shows the article being prepared (null: nowhere), and
  // what asks it to stop (empty: the user's Ctrl+Break).
  void SetProgression(ListeProgression* progression) { m_progression = progression; }
  void SetAnnulation(std::function<bool()> annuler) { m_annuler = std::move(annuler); }

  // After the wizard: the selection under the title "Préparation de la
  // grille d'articles...", then "Aucun article trouvé..." when it proposed
  // nothing. The number of proposals, or -1 when cancelled or failed.
  long Preparer(QWidget* parent);
  // The selection the first set flag names (bTous, bArticles, bFamilles,
  // bFournisseurs, bArticlesCollectifs), its proposals added to the work
  // table in one transaction: the number of proposals, or -1 with the work
  // table as before when cancelled or failed.
  long LancerSelection();
  // The recalculation of prices after the weight unit of an article (by
  // article) or of a family changed; asks or tells the user as the case
  // requires. The number of proposals (0 when nothing ran), -1 when
  // cancelled or failed.
  long RecalculerUnitePoids(QWidget* parent, bool demander, bool parArticle, const Chaine& code, bool prixTTC,
                            bool recalculePrecedemment);

  // The new value of a field by the chosen calculation.
  double CalculerValeur(double ancienne) const;
  CMAJArt& GetMAJArt() { return *m_majArt; }

 private:
  bool DansPlage(int i) const { return ChoixTarif == 0 || ChoixTarif - 1 == i; }
  bool Arret();
  // The articles of the range on `key` of the article table.
  bool TraiterArticles(int key);
  bool TraiterFournisseurs();
  // Steps of one article in the article table's buffer; false when the
  // article is left out.
  bool Calculer();
  bool AppliquerModification();
  void ModifierPrixAchat();
  void RecalculerCompose();
  void RecopierTarif();
  // The proposal of the article in the buffer; false when the run stops.
  bool Proposer();

  std::unique_ptr<CArticle> m_articles;
  std::unique_ptr<CComposant> m_composants;
  std::unique_ptr<CArtFourn> m_artFourn;
  std::unique_ptr<CFamille> m_familles;
  std::unique_ptr<CMAJArt> m_majArt;
  ListeProgression* m_progression = nullptr;
  std::function<bool()> m_annuler;
  bool m_annule = false;
};
