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
// are kept in a working table until the record is saved, as are the
// suppliers, the per-depot reorder quantities, the linked articles and,
// for a new article with several depots, the initial quantity of each
// depot. A save checks and completes the record (Valider), then writes
// those working rows back in the article's transaction
// (EcrireTablesLiees).
// User-interface thread.
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CLigne.h"
#include "dict/Article.h"
#include "framework/ketrine/DLayout.h"
#include "framework/orvasse/EDate.h"
#include "management/recordviews/CArtTarifsCalc.h"

class CArticle;
class CArtFournTemp;
class CArtLieTemp;
class CArtReapproTemp;
class CComposantTemp;
class CImages;
class GDataTable;
class IStatistiquesFiche;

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
  static constexpr int kTailleRecord = dict::Article::kSize;
  // "Voulez-vous appliquer les paramètres (Coeff,TVA, TPF...) de la famille à cet article ?"
  static constexpr unsigned kAppliquerFamille = 5594;
  // Messages of the save.
  static constexpr unsigned kQteInitialeNegative = 5914, kDateAvantInventaire = 4672, kCodeVide = 5652,
                            kSommeComposants = 4673, kErreurFormule = 6934, kTvaComposants = 4539;
  // What a refused save puts the focus on.
  enum Refus { refusAucun, refusCompte, refusQteInitiale, refusDateQteInitiale, refusPageQteInitiale, refusCode,
               refusComposants, refusFormule };
  // One row of the initial quantities: a depot of the depot list (from
  // entry 1 on), its quantity and its date.
  using QteInitiale = CLigne::QteInitialeDepot;

  // The view's record buffer (kTailleRecord bytes) and its statistics.
  CArticleFiche(uint8_t* record, IStatistiquesFiche* statistiques);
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

  // The suppliers being edited, restricted to the record's code.
  CArtFournTemp& GetFournisseurs() { return *m_fournisseurs; }
  // The per-depot reorder quantities being edited; null with two depots
  // or fewer.
  CArtReapproTemp* GetReappro() { return m_reappro.get(); }
  // The linked articles being edited, restricted to the record's code.
  CArtLieTemp& GetLies() { return *m_lies; }
  // The supplier rows of the stored article copied in while the working
  // table holds none (stops at the first failed insert); the rows copied.
  int ChargerFournisseurs();
  // Every depot of the list gets its row of reorder quantities, the
  // stored ones (zero when none), while the working table holds none.
  void ChargerReappro();
  int ChargerLies();
  // After supplier row `ligne` was written: a main row takes the flag
  // from any other and gives the article its supplier and reference; with
  // no main row left the article has neither. The position of a row that
  // lost its flag, else -1.
  long RegleFournisseurPrincipal(const uint8_t* ligne);
  // The supplier row `ligne` goes: the article forgets it as main one.
  void OubliePrincipal(const uint8_t* ligne);
  // The minimum stock, alert stock and reorder multiple of the current
  // depot from the working rows; false without them.
  bool GetQtesDepotCourant(float& mini, float& alerte, float& multiple);

  // One row per depot of the list, quantity 0 and today's date.
  std::vector<QteInitiale>& GetQtesInitiales() { return m_qtesInitiales; }
  void ResetQtesInitiales();

  // The free texts of the record (RTF): notes, long description, web
  // description; each read from the store the first time it is asked for
  // the record shown.
  enum Texte { texteMemo, texteDescription, texteWeb, kNbTextes };
  Chaine& GetTexte(Texte texte);
  std::function<Chaine&()> SourceTexte(Texte texte) {
    return [this, texte]() -> Chaine& { return GetTexte(texte); };
  }
  // The pictures of the record by kind (4 main, 5 thumbnail, 10 web), read
  // the first time they are asked for the record shown; the buffer of the
  // table holds the one to store (empty: none).
  CImages& GetImage(int kind);
  std::function<CImages&()> SourceImage(int kind) {
    return [this, kind]() -> CImages& { return GetImage(kind); };
  }
  // The key code of the record's keyboard shortcut (0: none), read the
  // first time it is asked for the record shown.
  int32_t GetRaccourci();
  void SetRaccourci(int32_t key) {
    GetRaccourci();
    m_raccourci = key;
  }

  // The checks of a save, in order, each refusal with its message; the
  // record completed (code tidied or numbered, modification stamp,
  // pending-price date, composed kind, average cost, reorder quantities
  // of the current depot). `articles`: the view's table, which stops
  // applying due pending prices until the save is over.
  Refus Valider(CArticle* articles);
  // The working rows written back for the saved record: suppliers,
  // components, linked articles and reorder quantities when their pages
  // changed them, then the initial stock of a new stock article. Inside
  // the caller's transaction; false at the first failed write.
  bool EcrireTablesLiees();
  // After the save was committed: the composed article's VAT notice, the
  // initial quantities reset and the record's snapshot taken.
  void ApresEnregistrement(CArticle* articles);
  // The record as it was loaded or last saved.
  const std::vector<uint8_t>& GetCliche() const { return m_cliche; }
  // The stored record, read without applying due pending prices, as the
  // snapshot: a save can then take back prices applied on reading.
  void SetCliche(const uint8_t* stored) { m_cliche.assign(stored, stored + kTailleRecord); }
  // The weight unit the bar codes of the article give: in scale mode the
  // weighing unit (1 hundred grams, 0 kilogram), otherwise the bar-code
  // weight unit (0 gram, 1 kilogram).
  static const DFieldLayout& ChampUnitePoids();
  static bool IsModeBalance();
  // A stored article whose weight unit is no longer the loaded one.
  bool UniteChangee() const;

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
  // The working rows of `code` in `table` (ranged on key 0) deleted.
  static void ViderTable(GDataTable& table, const Chaine& code, int taille);
  // The stored records of the article replaced by its working rows of
  // `source`; false at the first failed write.
  static bool Reecrire(GDataTable& stockes, GDataTable& source, const Chaine& code, int offsetCode, int taille,
                       bool sautZeros);
  // The initial stock entries of a new stock article.
  bool EcrireStockInitial();
  // The texts, pictures and shortcut the pages loaded, written back.
  bool EcrireTextesImages();
  // Texts, pictures and shortcut are read again for the next record.
  void OublierTextesImages();

  uint8_t* m_record;
  IStatistiquesFiche* m_statistiques;
  std::unique_ptr<CArticle> m_article;
  std::unique_ptr<CComposantTemp> m_composants;
  std::unique_ptr<CArtFournTemp> m_fournisseurs;
  std::unique_ptr<CArtReapproTemp> m_reappro;
  std::unique_ptr<CArtLieTemp> m_lies;
  std::vector<QteInitiale> m_qtesInitiales;
  std::vector<uint8_t> m_cliche;
  Chaine m_textes[kNbTextes];
  bool m_textesLus[kNbTextes] = {};
  std::unique_ptr<CImages> m_images[3];
  bool m_imagesLues[3] = {};
  int32_t m_raccourci = 0;
  bool m_raccourciLu = false;
  std::bitset<kNbFlags> m_flags;
  std::vector<uint8_t> m_famille;
  Chaine m_codeAffiche;
  bool m_qteInitiale = false;
  EDate m_dateQteInitiale;
  CArtTarifsCalc::Contexte m_contexte;
  CArtTarifsCalc m_tarifs;
  CArtTarifsCalc m_nouveauxTarifs;
};
