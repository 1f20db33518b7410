#pragma once
// CArticleFiche: the state of the article record view without its
// windows: the article table attached to the view's record buffer, the
// family chosen, the flags the pages set (shown, loaded, modified), which
// pages the record calls for, the new article prefilled from the list's
// search text, the family's settings applied on request (message 5594)
// and the two price sets' calculations. The register program runs the
// same state with fewer pages, and there, for a user without the right to
// see purchase prices, the purchase data are hidden in the buffer while
// the stored ones are what a save writes. The components being edited
// are kept in a working table until the record is saved.
// User-interface thread.
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "management/recordviews/CArtTarifsCalc.h"

class CArticle;
class CComposantTemp;
class IStatistiquesArticle;

class CArticleFiche {
 public:
  // The pages, by their template number, in the order of the tree.
  enum Page {
    pageTarifs = 4120, pageComplement = 4133, pageStatistiques = 4136, pageEtatStock = 28038, pageDivers = 4335,
    pageComposants = 4121, pageInfos = 4132, pageDescription = 4471, pageNouveauxTarifs = 4470,
    pageFournisseurs = 4134, pageFournisseursDepots = 28126, pageChampsPerso = 4142, pageWeb = 28032,
    pageWebPrincipal = 28023, pageWebStock = 28024, pageWebReferencement = 28025, pageFormule = 4697,
    pageComptes = 4055, pageVignette = 4605, pageLies = 28029, pageQteInitiale = 4640
  };
  // The flags of the pages.
  enum Flag {
    flagComplementVu, flagStatistiquesVu, flagEtatStockVu, flagComposantsVu, flagComposantsModifies, flagMemoCharge,
    flagDescriptionChargee, flagNouveauxTarifsVu, flagFournisseursCharges, flagReapproCharge,
    flagFournisseursModifies, flagReapproModifie, flagLiesVu, flagLiesModifies, flagTexteWebCharge, flagVignetteVue,
    flagFamilleAppliquee, flagExclusif, kNbFlags
  };
  static constexpr int kTailleRecord = 3630;
  // "Voulez-vous appliquer les paramètres (Coeff,TVA, TPF...) de la famille à cet article ?"
  static constexpr unsigned kAppliquerFamille = 5594;

  // The view's record buffer (kTailleRecord bytes) and its statistics.
  CArticleFiche(uint8_t* record, IStatistiquesArticle* statistiques);
  ~CArticleFiche();

  CArticle& GetArticle() { return *m_article; }
  uint8_t* Record() const { return m_record; }
  // The record in the buffer is new (no record position) or stored.
  void SetNouvel(bool nouvel) { m_contexte.nouvel = nouvel; }
  bool IsNouvel() const { return m_contexte.nouvel; }
  static bool IsMultiDepots();
  // The register program's profile.
  static bool IsCaisse();
  // The company numbers new articles itself: their code is not typed.
  static bool IsNumerotationAuto();
  // A stock article: not flagged non-stock, neither a package nor a menu.
  bool IsArticleStock() const;

  // Whether a new article's initial quantity is asked for (never for an
  // article flagged non-stock): with more than two depots by its page,
  // else by the quantity and date of the window's header. The article's
  // kind does not change through this.
  void ShowInitialQuantity(bool show);
  bool IsQteInitialeDemandee() const { return m_qteInitiale; }
  // The date of the initial quantity's stock entry: today, or the current
  // depot's last inventory when later.
  const EDate& GetDateQteInitiale() const { return m_dateQteInitiale; }
  void SetDateQteInitiale(const EDate& date) { m_dateQteInitiale = date; }

  bool GetFlag(Flag flag) const { return m_flags[flag]; }
  void SetFlag(Flag flag, bool on = true) { m_flags[flag] = on; }
  // Every flag but the family's application and the exclusive use.
  void ClearPageFlags();

  // The pages the record in the buffer calls for, in tree order; the
  // register shows the prices, complement, statistics (with the stock
  // state), miscellaneous and components pages only.
  std::vector<int> Pages() const;

  // The register program for a user without right 258: the purchase
  // price, cost price, coefficients and landed-cost formula are hidden.
  static bool IsPxAchatMasque();
  // Hides them in the buffer (cost, landed costs and margins follow), when
  // IsPxAchatMasque.
  void MasquerPxAchat();
  // Before the stored record at `position` is updated from the buffer:
  // the hidden values are taken back from it; a tariff whose sale price
  // was changed takes the coefficient that price gives, and the cost and
  // margins are computed again. False when the stored record cannot be
  // read (the buffer is then left as it was). True with nothing to do.
  bool RestaurerPxAchat(long position);

  // The components being edited (all articles' rows; the view keeps the
  // rows of its article only).
  CComposantTemp& GetComposants() { return *m_composants; }
  // Deletes the rows of article `code` (empty: the record's) from the
  // working tables.
  void ClearTempTables(const Chaine& code = Chaine());
  // The components of the stored article copied into the working table,
  // while it holds none of its rows; stops at the first failed insert.
  // The number of rows copied.
  int ChargerComposants();

  // A new record: each tariff's rounding method from the company; with the
  // list's search text, its first 80 characters as designation and its
  // first 16, tidied, as code, both cleared again when that code names an
  // article. True when code or designation is left filled (the view is
  // then modified).
  bool PrepareNouveau(const Chaine& recherche);
  // The record was loaded, changed or cleared: the working rows of the
  // article shown before are dropped, the statistics record is cleared,
  // the rounding methods are the company's and the initial quantity is
  // asked for (dated) for a new article, the
  // family's settings are read and the purchase data hidden when they
  // must be.
  void UpdateControls();
  // The family's TTC flags and tax mode; without the family while the
  // TTC-from-coefficient choice is set, every tariff rounded on TTC.
  void LireFamille();
  // The family of code `code` was chosen in the family combo: with a code,
  // the question 5594; Yes copies every group of the family's settings
  // into the article and recomputes the five tariffs of both price sets.
  // The initial quantity is then asked for a new article. True when the
  // family was applied.
  bool ChoisirFamille(const Chaine& code);
  // The family record read for the record's family code (null when none).
  const uint8_t* GetFamille() const { return m_famille.empty() ? nullptr : m_famille.data(); }

  CArtTarifsCalc& GetTarifs() { return m_tarifs; }
  CArtTarifsCalc& GetNouveauxTarifs() { return m_nouveauxTarifs; }

 private:
  bool ReadFamille(const Chaine& code);
  // Each tariff's rounding method from the company's defaults.
  void MethodesSociete();

  uint8_t* m_record;
  IStatistiquesArticle* m_statistiques;
  std::unique_ptr<CArticle> m_article;
  std::unique_ptr<CComposantTemp> m_composants;
  std::bitset<kNbFlags> m_flags;
  std::vector<uint8_t> m_famille;
  Chaine m_codeAffiche;
  bool m_qteInitiale = false;
  EDate m_dateQteInitiale;
  CArtTarifsCalc::Contexte m_contexte;
  CArtTarifsCalc m_tarifs;
  CArtTarifsCalc m_nouveauxTarifs;
};
