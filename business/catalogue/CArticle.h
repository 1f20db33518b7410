#pragma once
// CArticle: the articles of the dossier. A new record takes its defaults
// from the company record; every read computes the block of derived
// figures (status flags, kind label, prices through the price calculator,
// VAT rates, formula quantity, eco-contribution amounts) and applies the
// pending prices that are due; every update is noted for the registers;
// a deletion takes every record that hangs on the article's code with it.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>

#include <bitset>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CStatArt.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "framework/orvasse/EDate.h"

class ArticlePriceCalculator;
class CArtReappro;
class CFormulaParser;
class QWidget;

class CArticle : public GDataTable {
 public:
  static constexpr int kTableId = dict::Article::kTableId;
  static constexpr int kNbTarifs = 5;

  // Record layout.
  static constexpr int kCodeArt = dict::Article::CodeArt.offset;
  static constexpr int kCodeArtSize = dict::Article::CodeArt.width;
  static constexpr int kDesignation = dict::Article::Designation.offset;
  static constexpr int kDesignationSize = dict::Article::Designation.width;
  static constexpr int kCodeFam = dict::Article::CodeFam.offset;
  static constexpr int kCodeFamSize = dict::Article::CodeFam.width;
  static constexpr int kCodeCollection = dict::Article::CodeCollection.offset;
  static constexpr int kCodeCollectionSize = dict::Article::CodeCollection.width;
  static constexpr int kCodeGamme1 = dict::Article::CodeGamme1.offset;  // + 10(n - 1)
  static constexpr int kCodeGammeSize = dict::Article::CodeGamme1.width;
  static constexpr int kCodeArtMaster = dict::Article::CodeArtMaster.offset;
  static constexpr int kCodeArtMasterSize = dict::Article::CodeArtMaster.width;
  static constexpr int kCodeSecondaire = dict::Article::CodeSecondaire.offset;
  static constexpr int kCodeOption1 = dict::Article::CodeOption1.offset, kCodeOption2 = dict::Article::CodeOption2.offset;
  static constexpr int kCodeOptionSize = dict::Article::CodeOption1.width;
  static constexpr int kCodeOption2Size = dict::Article::CodeOption2.width;
  static constexpr int kCodeClassement = dict::Article::CodeClassement.offset;
  static constexpr int kCodeClassementSize = dict::Article::CodeClassement.width;
  static constexpr int kDateModification = dict::Article::DateModification.offset;
  static constexpr int kHeureModification = dict::Article::HeureModification.offset;
  static constexpr int kOptionGroupe0 = dict::Article::OptionGroupe0.offset;  // seven bytes
  static constexpr int kOptionGroupeValeur = dict::Article::OptionGroupeValeur.offset;  // int16
  static constexpr int kValeurFamille = dict::Article::ValeurFamille.offset;  // int32
  static constexpr int kValeurFamille2 = dict::Article::ValeurFamille2.offset;  // int16
  static constexpr int kMethodeArrondi = dict::Article::MethodeArrondi0.offset;  // int16 + 2i
  static constexpr int kOptionGroupe7 = dict::Article::OptionGroupe7.offset;
  static constexpr int kOptionGroupe8 = dict::Article::OptionGroupe8.offset;
  static constexpr int kQteEnGrammes = dict::Article::bQteEnGrammes.offset;
  static constexpr int kOptionFamille1 = dict::Article::OptionFamille1.offset;  // three bytes
  static constexpr int kCalculTPF = dict::Article::CalculTPF.offset;
  static constexpr int kQteInitiale = dict::Article::QteInitiale.offset;  // float
  static constexpr int kPxAchat = dict::Article::PxAchat.offset;
  static constexpr int kPxRevient = dict::Article::PxRevient.offset;
  static constexpr int kPxVenteHT = dict::Article::PxVenteHT0.offset;  // + 8i
  static constexpr int kCoeff = dict::Article::Coeff0.offset;          // + 8i
  static constexpr int kCodeTVA = dict::Article::CodeTVA0.offset;      // + i
  static constexpr int kCodeTPF = dict::Article::CodeTPF.offset;
  static constexpr int kPxVenteTTC = dict::Article::PxVenteTTC0.offset;                // + 8i
  static constexpr int kMarge = dict::Article::Marge0.offset;                          // + 8i
  static constexpr int kPourcMarge = dict::Article::PourcMarge0.offset;                // + 8i
  static constexpr int kNouveauPxVenteTTC = dict::Article::NouveauPxVenteTTC0.offset;  // + 8i
  static constexpr int kColisage = dict::Article::Colisage.offset;   // float
  static constexpr int kSeuilReappro = dict::Article::SeuilReappro.offset;     // float
  static constexpr int kStockMaxi = dict::Article::StockMini.offset;           // float
  static constexpr int kMultipleReappro = dict::Article::MultipleReappro.offset;  // float
  static constexpr int kOption1 = dict::Article::Option1.offset;    // six bytes
  static constexpr int kTypeArt = dict::Article::TypeArt.offset;
  static constexpr int kOperande = dict::Article::Operande0.offset;    // four doubles
  static constexpr int kOperateur = dict::Article::Operateur0.offset;  // six bytes
  static constexpr int kDateCreation = dict::Article::DateCreation.offset;
  static constexpr int kParamA = dict::Article::ParamA1.offset;  // + 32k, then ParamB at + 16
  static constexpr int kParamB = dict::Article::ParamB1.offset;
  static constexpr int kParamC = dict::Article::ParamC1.offset;  // four accounts of 16 bytes
  static constexpr int kTailleCompte = dict::Article::ParamC1.width;
  static constexpr int kUnitePoids = dict::Article::UnitePoids.offset;
  static constexpr int kPoidsNet = dict::Article::PoidsNet.offset;   // float
  // Stock figures.
  static constexpr int kQteEntrees = dict::Article::QteEntrees.offset, kValEntrees = dict::Article::ValEntrees.offset;
  static constexpr int kQteSorties = dict::Article::QteSorties.offset, kValSorties = dict::Article::ValSorties.offset;
  static constexpr int kQteCdeClient = dict::Article::QteCdeClient.offset, kValCdeClient = dict::Article::ValCdeClient.offset;
  static constexpr int kQteCdeFourn = dict::Article::QteCdeFourn.offset, kValCdeFourn = dict::Article::ValCdeFourn.offset;
  static constexpr int kQteVenteCaisse = dict::Article::QteVenteCaisse.offset, kValVenteCaisse = dict::Article::ValVenteCaisse.offset;
  static constexpr int kQteInventaire = dict::Article::QteInventaire.offset, kValInventaire = dict::Article::ValInventaire.offset;
  static constexpr int kDateInventaire = dict::Article::DateInventaire.offset;
  static constexpr int kTypeDernierAchat = dict::Article::TypeDernierAchat.offset;
  static constexpr int kPrefixeInventaire = dict::Article::PrefixeInventaire.offset, kNumeroInventaire = dict::Article::NumeroInventaire.offset;
  static constexpr int kDerniereQteAchat = dict::Article::DerniereQteAchat.offset;
  static constexpr int kDateDernierAchat = dict::Article::DateDernierAchat.offset, kPrefixeDernierAchat = dict::Article::PrefixeDernierAchat.offset, kNumeroDernierAchat = dict::Article::NumeroDernierAchat.offset;
  static constexpr int kDateDerniereVente = dict::Article::DateDerniereVente.offset, kPrefixeDerniereVente = dict::Article::PrefixeDerniereVente.offset, kNumeroDerniereVente = dict::Article::NumeroDerniereVente.offset;
  static constexpr int kDateDernierTicket = dict::Article::DateDernierTicket.offset, kPrefixeDernierTicket = dict::Article::PrefixeDernierTicket.offset, kNumeroDernierTicket = dict::Article::NumeroDernierTicket.offset;
  static constexpr int kQteACommander = dict::Article::QteACommander.offset;
  static constexpr int kPMP = dict::Article::PMP.offset;
  static constexpr int kQteVenteCaisseCalc = dict::Article::QteVenteCaisseCalc.offset, kValVenteCaisseCalc = dict::Article::ValVenteCaisseCalc.offset;
  // A depot entry of Depots: its code, then pairs of quantity and value at
  // these offsets within the entry.
  static constexpr int kNbDepots = dict::Article::Depots.repeat;
  static constexpr int kTailleDepot = dict::Article::Depots.width;
  static constexpr int kDepotQteEntrees = 5, kDepotQteSorties = 21, kDepotQteCdeClient = 37,
                       kDepotQteCdeFourn = 53, kDepotQteVenteCaisse = 69, kDepotQteInventaire = 85;
  static constexpr int kDernierPxAchat = dict::Article::DernierPxAchat.offset;
  static constexpr int kNouveauPrixAchat = dict::Article::NouveauPrixAchat.offset;
  static constexpr int kNouveauPrixRevient = dict::Article::NouveauPrixRevient.offset;
  static constexpr int kNouveauPxVenteHT = dict::Article::NouveauPxVenteHT0.offset;  // + 8i
  static constexpr int kNouveauCoeff = dict::Article::NouveauCoeff0.offset;          // + 8i
  static constexpr int kNouveauCodeTVA = dict::Article::NouveauCodeTVA0.offset;      // + i
  static constexpr int kDateChangementPrix = dict::Article::DateChangementPrix.offset;
  static constexpr int kDateDernierChangementPrix = dict::Article::DateDernierChangementPrix.offset;
  static constexpr int kDateApplicationPrix = dict::Article::DateApplicationPrix.offset;
  static constexpr int kDimension1 = dict::Article::Dimension1.offset;  // three floats
  static constexpr int kStatut = dict::Article::Statut.offset;      // int16
  static constexpr int kFormule = dict::Article::Formule.offset;
  static constexpr int kFormuleSize = dict::Article::Formule.width;
  static constexpr int kDepots = dict::Article::Depots.offset;      // five entries of 101 bytes
  static constexpr int kCalculTTCAchatCoef = dict::Article::bCalculTTCAchatCoef.offset;
  static constexpr int kHorsStock = dict::Article::HorsStock.offset;
  static constexpr int kOptionHorsStock = dict::Article::bOptionHorsStock.offset;
  static constexpr int kRefFourn = dict::Article::RefFourn.offset;
  static constexpr int kCodeFourn = dict::Article::CodeFourn.offset;
  static constexpr int kCodeFournSize = dict::Article::CodeFourn.width;
  static constexpr int kTVAAchat = dict::Article::TVAAchat.offset;
  static constexpr int kStockDepot = dict::Article::StockDepot.offset;
  static constexpr int kEcoMontant = dict::Article::EcoMontant.offset;
  static constexpr int kOptionSociete = dict::Article::OptionSociete.offset;
  static constexpr int kCodeEcoMobilier = dict::Article::CodeEcoMobilier.offset;
  static constexpr int kCodeEcoMobilierSize = dict::Article::CodeEcoMobilier.width;
  static constexpr int kTypeEcoMobilier = dict::Article::TypeEcoMobilier.offset;
  static constexpr int kArrondi = dict::Article::Arrondi0.offset;                  // + i
  static constexpr int kTauxNouvelleTVA = dict::Article::TauxNouvelleTVA0.offset;  // + 8i
  static constexpr int kFraisApproche = dict::Article::FraisApproche.offset;
  static constexpr int kStockReel = dict::Article::StockReel.offset;
  static constexpr int kValStock = dict::Article::ValStock.offset;
  static constexpr int kStockVirtuel = dict::Article::StockVirtuel.offset;
  static constexpr int kValStockVirtuel = dict::Article::ValStockVirtuel.offset;
  static constexpr int kLibelleUnitePoids = dict::Article::LibelleUnitePoids.offset;
  static constexpr int kLibelleUnitePoidsSize = dict::Article::LibelleUnitePoids.width;
  static constexpr int kTauxTPF = dict::Article::TauxTPF.offset;
  static constexpr int kConstante1 = dict::Article::Constante1.offset;  // int32, then three bytes
  static constexpr int kLibelleTypeArt = dict::Article::LibelleTypeArt.offset;
  static constexpr int kLibelleTypeArtSize = dict::Article::LibelleTypeArt.width;
  static constexpr int kConstante5 = dict::Article::Constante5.offset;
  static constexpr int kActif = dict::Article::bActif.offset;
  static constexpr int kNonFacturable = dict::Article::bNonFacturable.offset;
  static constexpr int kTauxTVA = dict::Article::TauxTVA0.offset;  // + 8i
  static constexpr int kQteFormule = dict::Article::QteFormule.offset;
  static constexpr int kStocksDepots = dict::Article::StocksDepots.offset;  // five entries of 40 bytes
  static constexpr int kTailleStocksDepot = dict::Article::StocksDepots.width;
  static constexpr int kEcoMontantHT = dict::Article::EcoMontantHT.offset;
  static constexpr int kEcoMontantTTC = dict::Article::EcoMontantTTC0.offset;  // + 8i
  static constexpr int kIdEcoMobilier = dict::Article::IdEcoMobilier.offset;  // int16
  // Prices converted into a document's currency (ConvertirPrix).
  static constexpr int kPxAchatTTC = dict::Article::PxAchatTTC.offset, kPxRevientTTC = dict::Article::PxRevientTTC.offset;
  static constexpr int kFraisApprocheConv = dict::Article::FraisApprocheConv.offset,
                       kPxAchatConv = dict::Article::PxAchatConv.offset,
                       kPxAchatTTCConv = dict::Article::PxAchatTTCConv.offset,
                       kPxRevientConv = dict::Article::PxRevientConv.offset,
                       kPxRevientTTCConv = dict::Article::PxRevientTTCConv.offset,
                       kPMPConv = dict::Article::PMPConv.offset,
                       kPxVenteHTConv = dict::Article::PxVenteHTConv0.offset,  // + 8i
      kPxVenteTTCConv = dict::Article::PxVenteTTCConv0.offset,                 // + 8i
      kDernierPxAchatConv = dict::Article::DernierPxAchatConv.offset;

  // Kinds and statuses.
  enum { typeSimple = 0, typeCompose = 1, typeForfait = 2, typeHorsStock = 3 };
  enum { statutSommeil = 0, statutActif = 1, statutNonFacturable = 2 };

  // Messages.
  static constexpr unsigned kSuppressionImpossible = 6817;
  static constexpr unsigned kFigureCommeComposant = 5941;
  static constexpr unsigned kMouvemente = 5942;

  CArticle();
  ~CArticle() override;

  // The framework's clearing, then the defaults of a new article.
  void InitBuffer() override;
  // Creation date, the framework's insert and the reorder quantities of
  // the workstation's depot, in one transaction; -1 on failure.
  long Insert() override;
  // Notes the change for the registers, then the framework's update, in
  // one transaction; -1 on failure.
  long Update(long position = -1) override;
  // The article with every record that hangs on its code, all or nothing.
  bool DeleteOne(long position = -1) override;
  void CalcExtensions() override;
  bool OnVerifyImporte() override;
  // The conversion of an imported row into the article (options: an
  // EArticleAuxImport); false refuses the row.
  bool OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) override;
  // One imported row with the records it creates, all or nothing.
  bool OnImporte(ErFieldComposite& fields, EAuxImport* aux) override;

  // The defaults of a new record from the company record.
  void InitValeursDefaut();
  // The price calculator of the record in the buffer: bound to the buffer
  // (again when the table uses another one), with the landed-cost
  // operators of the record.
  void InitCalculPrix();
  ArticlePriceCalculator* GetCalculPrix() const { return m_calcul.get(); }
  // Whether the article in the buffer may be deleted; the reason goes to
  // MessagesSuppression (show 0) or to a message over `parent` (show 1)
  // when `report` is set and a window is given.
  bool VerifierSuppression(QWidget* parent, bool report, int show);
  // Deletes the records that hang on the article `code`; false, stopped at
  // the first failure, when one could not be deleted (the caller's
  // transaction then undoes the others).
  bool SupprimerLiens(const Chaine& code);
  // The workstation's depot: the user's with several depots, else the
  // main depot.
  static Chaine GetDepotPoste();
  // True when the article exists and has at least one component.
  bool HasComposants(const Chaine& code);

  // Switches of the computed block.
  bool bAppliquerNouveauxPrix = true;
  bool bSansCalcExtensions = false;
  bool bSansRecalcul = false;
  bool bSansPMPParDefaut = false;
  bool bCalculEco = false;
  Chaine MessagesSuppression;

  // --- stock movements ---
  // The stock effect of one document line (record of the line table),
  // adding it or removing it, with its booking in the article statistics;
  // writes the line's cost price into it. True when done or when the line
  // moves nothing; false, nothing changed and the reason in
  // GetErreurStock, when the article or its statistics could not be
  // written or the line's depot cannot be tracked in its record (five
  // other depots).
  bool MAJStockLigne(uint8_t* ligne, bool ajout);
  // The same for a complementary line, with its quantity and sub-line kind,
  // its margins booked in the statistics; `montantReserve`: for a ticket
  // component of a reserved article, the reservation's net amount.
  bool MAJStockLigneComp(uint8_t* ligneComp, double quantite, int sousType, bool ajout, double montantReserve = 0);
  // The margins a document's stock update books with its line: the line's
  // margin and, for a ticket line of a reserved article, the
  // reservation's net amount.
  struct MargesLigne {
    double marge = 0;
    double montantReserve = 0;
  };
  // The movement of a document line (record of the line table) by the
  // quantity and value its document computed: the article locked, its
  // depot record made sure of, both ends of a transfer moved. True when
  // done or when the article does not exist; false, nothing changed and
  // the reason in GetErreurStock, otherwise. `lu`: the buffer holds the
  // line's article as the caller read it through this table inside the
  // transaction still open, untouched since, and the caller made sure of
  // its depot record in that transaction: neither is read again. Inside a
  // transaction beside others, that read must have been the locked one
  // (LockRowsRead, as ArticleStockTables reads).
  // `marges`: the document's margins of the line, booked in the statistics
  // (none: none booked).
  bool MAJStockMouvement(const uint8_t* ligne, double quantite, double valeur, bool ajout, bool lu = false,
                         const MargesLigne* marges = nullptr);
  // The valuation price of the article in the buffer: its last purchase
  // cost when its family values the stock so, else its weighted average.
  double GetPxValorisation();
  // The article in the buffer, locked and read again, moved by the line;
  // written through Update, unless held (SetRetenu).
  bool MAJStock(const uint8_t* ligne, double quantite, double valeur, bool ajout, bool destination,
                const MargesLigne* marges = nullptr);
  bool MAJStockComp(const uint8_t* ligneComp, double quantite, double valeur, int sousType, bool ajout,
                    double montantReserve = 0);
  // While held, the record in the buffer is the one a line of its article
  // moves: not read again, and left unwritten for the caller, who writes
  // it once after the movements of all its lines.
  void SetRetenu(bool retenu) { m_retenu = retenu; }
  // Whether the record in the buffer is held and is that of `code`.
  bool IsRetenu(const char* code) const;
  // The article statistics the movements book into, opened at the first
  // one and kept with the table.
  CStatArt& GetStatArt();
  // The per-depot figures in the buffer; a depot beyond the five entries
  // is left out. False only without a record.
  bool MAJStockDepotArticle(const Chaine& depot, int type, double quantite, double valeur, double montantTicket,
                            bool ajout);
  const Chaine& GetErreurStock() const { return m_erreurStock; }

  // The derived figures of the buffer (run by every read).
  void CalcStocks();
  void CalcStocksDepots();
  void CalcPMP();
  void CalcPMPDepots();
  // The outstanding quantity of the article on the open documents of the
  // type, in one depot or (empty) in all.
  virtual double CalcQteEnCours(int type, const Chaine& depot);
  // Not managed in stock (with `avecTypes`, also the package kinds).
  bool IsHorsStock(bool avecTypes) const;
  // Fills the converted prices of the buffer with its prices times `taux`,
  // each rounded to the amount decimals; nothing with a rate of 0.
  void ConvertirPrix(double taux);
  static void ConvertirPrix(uint8_t* article, double taux);
  // The quantity to order into QteACommander: basis 0 to 6, multiple (0:
  // the article's), depot (empty: none), stock and deduction.
  double CalcQteACommander(int base, double multiple, const Chaine& depot, double stock, double deduction);
  // The same from the stock of the depot (of the article without one).
  double CalcQteACommanderDepot(int base, double multiple, const Chaine& depot, double deduction);
  // Undoes the effect of a validated inventory document (its header
  // record) on its articles: all or nothing.
  bool DevaliderInventaire(const uint8_t* piece, class ListeProgression* progression);
  // The index of the depot entry of `depot`, the first free one when it
  // has none; -1 when all five hold other depots.
  int FindDepotEntry(const Chaine& depot) const;
  // The stock of the article in the buffer in the depot `depot`: 0 when
  // none of its depot entries holds that depot.
  double GetStockDepot(const Chaine& depot) const;
  // Whether the family of the article in the buffer values its stock at
  // the last purchase cost.
  bool IsValoDernierPxAchat();
  // Whether the family of the article in the buffer recomputes the
  // coefficients when the cost changes (its sale prices stay); false
  // without a family.
  bool IsRecalculCoeffFamille();
  // The coefficient of tariff i of the family of the article in the
  // buffer; 0 without a family.
  double GetCoeffFamille(int i);
  // While the data are upgraded: a purchase line that still carries the
  // landed costs `frais` of the article `code` folds them into the
  // article's pending prices when they are the article's current landed
  // costs. The landed-cost formula becomes neutral, the pending purchase
  // price becomes `pxAchat`, the pending cost price and the pending
  // tariffs follow it, and the article is written under its lock inside
  // the caller's transaction. True when written or when there is nothing
  // to fold; false, nothing written and the reason in GetErreurStock,
  // otherwise.
  bool IntegrerFraisApproche(const uint8_t* code, double frais, double pxAchat);

  // --- selection, codes, family settings and duplication ---
  // The article selection of lists, reports and batch operations; an empty
  // bound does not restrict, texts compare without regard to case.
  struct Selection {
    Chaine codeDe, codeA, designationDe, designationA, familleDe, familleA;
    int16_t statut = -1;  // -1: any
    Chaine gammeDe[3], gammeA[3];
    Chaine collectionDe, collectionA, genericDe, genericA, classementDe, classementA;
  };
  // Filter modes (SetFilter's kind, with the parameter as its context).
  enum {
    filtreTypeArt = 1, filtreAutreCode = 2, filtreActif = 3, filtreSimpleAutreCode = 4, filtreStock = 5,
    filtreNonSommeil = 6, filtreDepotCaisse = 7, filtreCompose = 8
  };
  // The selection in force (not owned; null: none).
  void SetSelection(const Selection* selection) { m_selection = selection; }
  // With a selection bounding the generic code, articles without one are
  // outside it.
  bool bExclureSansGenerique = false;
  bool IsInFilter() override;
  // Without a selection or a kind of filter, IsInFilter reads no computed
  // field.
  bool ExtensionsSkippable() const override { return !m_selection && GetFilterKind() == 0; }
  // Nor anything of the record: it passes them all.
  bool FilterReadsRecord() const override { return m_selection || GetFilterKind() != 0; }

  // Reads the article's family into the embedded family table and takes
  // its tax mode and TTC flags; false when the family does not exist.
  bool LireParamFamille();
  // The groups of family settings to copy, by their number 1 to 29.
  using GroupesFamille = std::bitset<30>;
  // Copies into the buffer the groups of `famille` (a family record) that
  // `groupes` selects; group 7 inserts the family supplier's price record
  // into `artFourn` when given.
  void AppliquerParamFamille(const uint8_t* famille, GDataTable* artFourn, CArtReappro* reappro,
                             const GroupesFamille& groupes);
  // Duplicates the article `source` as `code` with the records that hang
  // on it, in one transaction; a variant keeps its axis values under the
  // generic article `code`. The position of the new record, or -1 with
  // nothing written.
  long Dupliquer(QWidget* dialog, const Chaine& source, const Chaine& code, const Chaine& designation,
                 double qteInitiale, const EDate& date, bool pasVariante);
  // CodeArt of the buffer from its designation: a prefix and the next free
  // number.
  void GenererCodeAuto();
  // CodeArt of the buffer from the generic code and the axis values; false,
  // CodeArt unchanged, when the code would not fit its field or names
  // another article.
  bool CalcCodeArticleGamme();
  // The code CalcCodeArticleGamme assembles (may be longer than the field).
  Chaine AssemblerCodeGamme() const;
  void RAZStatsStock();
  // Key range on `key` between the bounds (an empty bound is open).
  void SetPlage(int key, const Chaine& bas, const Chaine& haut);
  // First and last values of key 0, 1 or 2; empty when the table is.
  void GetBornesCode(Chaine& premier, Chaine& dernier);
  void GetBornesDesignation(Chaine& premier, Chaine& dernier);
  void GetBornesFamille(Chaine& premier, Chaine& dernier);
  bool IsVariante() const;
  // The dictionary rubric of variant axis `n` ("Gamme<n>"), its header and
  // its accelerator.
  static Chaine GetNomRubriqueGamme(int n);
  Chaine GetLibelleGamme(int n) const;
  int GetRaccourciGamme(int n) const;

  // --- in-store bar codes ---
  static bool IsEAN13Valide(const Chaine& code);
  // Decodes a price or weight label: the kind 1 to 6, or 0 with cleared
  // outputs.
  static int DecodeCodeBarre(const Chaine& code, Chaine& prefixe, Chaine& partie, double& prix, double& quantite,
                             char& cle);
  // The code of the article a label names (empty when none), with the
  // label's price or quantity; `texte` becomes the label's article part.
  Chaine RechercherCodeBarre(Chaine& texte, double& prix, double& quantite);

  // Process-wide count of the computed blocks built.
  static int64_t CalcExtensionsCount;

 protected:
  // Today's date; tests move the dossier to another day.
  virtual EDate GetAujourdhui() const;
  // Whether purchase prices are hidden from the user (the register's
  // masking form).
  virtual bool MasquerPxAchat() const { return false; }
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  // Zero purchase prices and coefficients, the neutral landed-cost formula.
  void MasquerPrixAchat();

 private:
  void AppliquerNouveauxPrix(const EDate& today);
  // The price update of an existing article by an imported row.
  void MajTarifsImport(ErFieldComposite& row, const class EArticleAuxImport& options);
  void CalcPrix();
  // The rounding flags of the tariffs, as every read sets them.
  void PoserArrondis();
  // Before a write: the sale prices of the current set become those a read
  // of the record written will give.
  void PrixDeVenteCommeALaLecture();
  void CalcQteFormule();
  void CalcEcoMobilier();
  // The scale amount of the eco-furniture entry `id` for a net weight.
  double MontantBareme(int16_t id, double poidsNet, int unitePoids);

  std::unique_ptr<ArticlePriceCalculator> m_calcul;
  const void* m_calculBuffer = nullptr;
  std::unique_ptr<CFormulaParser> m_formule;
  std::unique_ptr<CArtReappro> m_reappro;
  std::unique_ptr<GDataTable> m_famille;
  // The eco-furniture scales read by MontantBareme by entry id (the
  // amount and whether it is per kilogram; 0 for none), kept while the
  // dossier's data stamp keeps its value.
  std::unique_ptr<GDataTable> m_ecoCodes;
  std::map<int16_t, std::pair<double, bool>> m_baremes;
  std::pair<uint64_t, uint64_t> m_baremesStamp;
  // Family records read by LireFamille by code (empty: no such family),
  // kept while the dossier's data stamp keeps its value.
  std::map<std::string, std::vector<uint8_t>> m_familles;
  std::pair<uint64_t, uint64_t> m_famillesStamp;
  std::unique_ptr<class CArtInventaire> m_inventaire;
  // The registers' journal of changes, kept from one write to the next.
  std::unique_ptr<class CJlEnvoiCaisse> m_journal;
  std::unique_ptr<class CArtMaster> m_artMaster;
  std::unique_ptr<CStatArt> m_statArt;
  // The records of the article's depots that movements make, kept from one
  // movement to the next.
  std::unique_ptr<class CArtDepot> m_presences;
  const Selection* m_selection = nullptr;
  bool m_retenu = false;
  // While MouvementVerrouille runs its movement: Update writes inside the
  // movement's transaction.
  bool m_ecritureEnMouvement = false;
  Chaine m_erreurStock;
  void BornesCle(int key, int offset, int size, Chaine& premier, Chaine& dernier);
  // Runs `mouvement` on the article of `code` read again under its lock,
  // once its record for `depot` exists (neither read when `lu`, as for
  // MAJStockMouvement), in one transaction.
  bool MouvementVerrouille(const uint8_t* code, const Chaine& depot, const std::function<bool()>& mouvement,
                           bool lu = false);
  // The family record of the article in the buffer, read when needed;
  // null without one.
  const uint8_t* LireFamille();
  bool MAJStockQuantite(const uint8_t* ligne, double quantite, double valeur, bool ajout,
                        const MargesLigne* marges);
  // The booking of the line (with `composant`, of the component line of a
  // line of kind `sousType`) in the statistics of its depot (a transfer's
  // destination's), failing with its reason in m_erreurStock.
  bool MAJStatLigne(const uint8_t* ligne, bool composant, int sousType, const CStatArt::Mouvement& mouvement);
  bool MAJStockGenerique(const uint8_t* ligne, int type, double q, double v, double t, bool ajout);

  bool MAJDernierAchat(const uint8_t* ligne, double quantite, bool ajout);
  bool MAJDerniereVente(const uint8_t* ligne, bool ajout);
  // The last line of the type for the article outside the document of
  // `ligne`, in `lignes`' buffer; false when none.
  bool DerniereLigne(GDataTable& lignes, uint8_t type, const uint8_t* ligne);
  bool IsPosterieur(const Chaine& depot, const uint8_t* ligne, int offsetDate, int offsetEffet);
  bool AppliquerMouvement(int type, const Chaine& depot, double q, double v, double t, bool ajout, bool stock,
                          bool posterieur, const uint8_t* ligne, const EDate& date, bool complet,
                          bool* applique = nullptr);
};

// CArticleMasquePxAchat: the article table of the reports; in the register
// program it hides purchase prices from a user without right 258 and never
// stores the hidden values.
class CArticleMasquePxAchat : public CArticle {
 public:
  static constexpr int kDroitPxAchat = 258;
  long Update(long position = -1) override;

 protected:
  bool MasquerPxAchat() const override;
};
