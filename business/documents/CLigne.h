#pragma once
// CLigne: the document lines, keyed under their document's identity and
// placed by a group number and a position within the group. A line table
// bound to a header (CPiece) gives new lines the header's depot, tariff and
// transfer depot; it keeps the rich description of each line in the
// description table (CLigDesc) and computes the derived fields that lists
// and reports show. User-interface thread.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/PlageDates.h"
#include "data/GDataTable.h"
#include "data/TableGardee.h"
#include "dict/Ligne.h"
#include "framework/orvasse/EDate.h"

class CArticle;
class CArtFourn;
class CLigDesc;
class CLigneComp;
class CPiece;
namespace PartyEffects {
class HistoriqueLignes;
}

class CLigne : public GDataTable {
 public:
  static constexpr int kTableId = dict::Ligne::kTableId;
  static constexpr int kTailleRecord = dict::Ligne::kSize;
  // Bytes of a line's own data; the rest is computed after each read.
  static constexpr int kTailleDonnees = dict::Ligne::PxNetHT.offset;
  // A line's own data into another line's buffer: its first bytes and the
  // quantity coefficient entered with it (kept past the computed offset).
  static void CopierDonnees(uint8_t* cible, const uint8_t* source) {
    std::memcpy(cible, source, kTailleDonnees);
    std::memcpy(cible + dict::Ligne::Coefficient.offset, source + dict::Ligne::Coefficient.offset,
                dict::Ligne::Coefficient.width);
  }

  // Record layout (widths include the zero of the texts).
  static constexpr int kTypePiece = dict::Ligne::TypePiece.offset;
  static constexpr int kPrefixe = dict::Ligne::Prefixe.offset;
  static constexpr int kTaillePrefixe = dict::Ligne::Prefixe.width;
  static constexpr int kNumPiece = dict::Ligne::NumPiece.offset;
  static constexpr int kTailleIdentite = dict::Ligne::NumPiece.End();  // the document's identity
  static constexpr int kGroupe = dict::Ligne::Groupe.offset;          // int32
  static constexpr int kPosition = dict::Ligne::Position.offset;       // double
  static constexpr int kTailleCle = dict::Ligne::Key0.length;          // key 0
  static constexpr int kTypeLigne = dict::Ligne::TypeLigne.offset;
  static constexpr int kCodeArticle = dict::Ligne::CodeArticle.offset;
  static constexpr int kTailleCodeArticle = dict::Ligne::CodeArticle.width;
  static constexpr int kDesignation = dict::Ligne::Designation.offset;
  static constexpr int kTailleDesignation = dict::Ligne::Designation.width;
  static constexpr int kDatePiece = dict::Ligne::DatePiece.offset;
  static constexpr int kQuantite = dict::Ligne::Quantite.offset;
  static constexpr int kPxUnitHT = dict::Ligne::PxUnitHT.offset;
  static constexpr int kPxUnitTTC = dict::Ligne::PxUnitTTC.offset;
  static constexpr int kTauxRemise = dict::Ligne::TauxRemise.offset;
  static constexpr int kCodeTVA = dict::Ligne::CodeTVA.offset;
  static constexpr int kCodeTPF = dict::Ligne::CodeTPF.offset;
  static constexpr int kCodeTiers = dict::Ligne::CodeTiers.offset;
  static constexpr int kTailleCodeTiers = dict::Ligne::CodeTiers.width;
  static constexpr int kCodeRepresentant = dict::Ligne::CodeRepresentant.offset;
  static constexpr int kCodeDepot = dict::Ligne::CodeDepot.offset;
  static constexpr int kTailleCodeDepot = dict::Ligne::CodeDepot.width;
  static constexpr int kCodeDepotDest = dict::Ligne::CodeDepotDest.offset;
  static constexpr int kQteLivree = dict::Ligne::QteLivree.offset;
  static constexpr int kLibelle = dict::Ligne::Libelle.offset;
  static constexpr int kPxRevient = dict::Ligne::PxRevient.offset;
  static constexpr int kPoidsUnitaire = dict::Ligne::TotalledMeasureUnite.offset;  // float
  static constexpr int kPoidsNetUnitaire = dict::Ligne::PoidsNetUnitaire.offset;  // float
  static constexpr int kColisage = dict::Ligne::Colisage.offset;          // float
  static constexpr int kCalculTPF = dict::Ligne::CalculTPF.offset;
  static constexpr int kMontantBrutHT = dict::Ligne::MontantBrutHT.offset;
  static constexpr int kMontantBrutTTC = dict::Ligne::MontantBrutTTC.offset;
  static constexpr int kMontantHT = dict::Ligne::MontantHT.offset;
  static constexpr int kMontantTTC = dict::Ligne::MontantTTC.offset;
  static constexpr int kPoidsTotal = dict::Ligne::PoidsTotal.offset;
  static constexpr int kPoidsNetTotal = dict::Ligne::PoidsNetTotal.offset;
  static constexpr int kNbColis = dict::Ligne::NbColis.offset;  // float
  static constexpr int kSaisieTTC = dict::Ligne::SaisieTTC.offset;
  static constexpr int kQteSoldee = dict::Ligne::QteSoldee.offset;
  static constexpr int kPxValorisation = dict::Ligne::PxValorisation.offset;
  static constexpr int kDateLivraison = dict::Ligne::DateLivraison.offset;
  static constexpr int kQteCommandee = dict::Ligne::QteCommandee.offset;
  static constexpr int kAvecComposants = dict::Ligne::AvecComposants.offset;
  static constexpr int kUnitePoids = dict::Ligne::UnitePoids.offset;
  static constexpr int kPoidsUnite = dict::Ligne::PoidsUnite.offset;  // float
  static constexpr int kPoidsUniteTotal = dict::Ligne::PoidsUniteTotal.offset;  // double
  static constexpr int kStockTheorique = dict::Ligne::StockTheorique.offset;
  static constexpr int kQteSaisie = dict::Ligne::QteSaisie.offset;
  static constexpr int kCodeComplement = dict::Ligne::CodeComplement.offset;
  static constexpr int kCodeDevise = dict::Ligne::CodeDevise.offset;
  static constexpr int kTailleCodeDevise = dict::Ligne::CodeDevise.width;
  static constexpr int kFraisApproche = dict::Ligne::FraisApproche.offset;
  static constexpr int kPxAchat = dict::Ligne::PxAchat.offset;
  static constexpr int kCodePromo = dict::Ligne::CodePromo.offset;
  static constexpr int kCodeGrille = dict::Ligne::CodeGrille.offset;
  static constexpr int kFlagFidelite = dict::Ligne::FlagFidelite.offset;
  static constexpr int kPointsUnitaires = dict::Ligne::PointsUnitaires.offset;  // int32
  static constexpr int kNumFidelite = dict::Ligne::NumFidelite.offset;      // int16
  static constexpr int kCodeDEEE = dict::Ligne::CodeDEEE.offset;         // int16
  static constexpr int kMontantDEEE = dict::Ligne::MontantDEEE.offset;
  static constexpr int kCodeClasse1 = dict::Ligne::CodeClasse1.offset;  // three axis values of 10 bytes
  static constexpr int kTailleCodeClasse = dict::Ligne::CodeClasse1.width;
  static constexpr int kCodeClasse4 = dict::Ligne::CodeClasse4.offset;  // generic article of a variant, 8 bytes
  static constexpr int kRefFournisseur = dict::Ligne::RefFournisseur.offset;
  static constexpr int kTailleRefFournisseur = dict::Ligne::RefFournisseur.width;
  static constexpr int kCodeAffaire = dict::Ligne::CodeAffaire.offset;
  static constexpr int kNonRemisable = dict::Ligne::NonRemisable.offset;
  static constexpr int kHorsEscompte = dict::Ligne::HorsEscompte.offset;
  static constexpr int kExclu = dict::Ligne::Exclu.offset;
  static constexpr int kIdLigne = dict::Ligne::IdLigne.offset;          // int32, key 14
  static constexpr int kIdLigneOrigine = dict::Ligne::IdLigneOrigine.offset;   // int32, key 13
  static constexpr int kTypeLigneTicket = dict::Ligne::TypeLigneTicket.offset;
  static constexpr int kNumAbonnement = dict::Ligne::NumAbonnement.offset;    // int32, key 15
  static constexpr int kHorsFidelite = dict::Ligne::HorsFidelite.offset;
  static constexpr int kNumTarif = dict::Ligne::NumTarif.offset;
  static constexpr int kMontantEcoMobilier = dict::Ligne::MontantEcoMobilier.offset;
  static constexpr int kCodeTVAOrigine = dict::Ligne::CodeTVAOrigine.offset;
  static constexpr int kCodeEcoMobilier = dict::Ligne::CodeEcoMobilier.offset;
  static constexpr int kCategorieEcoMobilier = dict::Ligne::CategorieEcoMobilier.offset;
  // Computed fields.
  static constexpr int kPxNetHT = dict::Ligne::PxNetHT.offset;
  static constexpr int kPxNetTTC = dict::Ligne::PxNetTTC.offset;
  static constexpr int kNomTypePiece = dict::Ligne::NomTypePiece.offset;
  static constexpr int kCoutTotal = dict::Ligne::CoutTotal.offset;
  static constexpr int kQteRestante = dict::Ligne::QteRestante.offset;
  static constexpr int kMontantLivre = dict::Ligne::MontantLivre.offset;
  static constexpr int kMontantRestant = dict::Ligne::MontantRestant.offset;
  static constexpr int kQteHeures = dict::Ligne::QteHeures.offset;
  static constexpr int kTailleQteHeures = dict::Ligne::QteHeures.width;
  static constexpr int kMontantHTNet = dict::Ligne::MontantHTNet.offset;
  static constexpr int kEcartInventaire = dict::Ligne::EcartInventaire.offset;
  static constexpr int kIdBaremeEcoMobilier = dict::Ligne::IDBaremeMobilierEco.offset;
  static constexpr int kPointsFidelite = dict::Ligne::PointsFidelite.offset;  // int32
  static constexpr int kCommentaire = dict::Ligne::Commentaire.offset;     // handle of the description
  static constexpr int kCoefficient = dict::Ligne::Coefficient.offset;
  static constexpr int kLibelleDEEE = dict::Ligne::LibelleDEEE.offset;
  static constexpr int kCodeClient = dict::Ligne::CodeClient.offset;
  static constexpr int kCodeFournisseur = dict::Ligne::CodeFournisseur.offset;
  static constexpr int kDateFiltre = dict::Ligne::FiltersDate.offset;
  static constexpr int kNomTarif = dict::Ligne::NomTarif.offset;
  static constexpr int kTauxTVALigne = dict::Ligne::TauxTVAPiece.offset;

  // Keys.
  static constexpr int kCleLigne = 0;           // identity, group, position
  static constexpr int kCleArticle = 5;         // type, line kind, article, date
  static constexpr int kCleIdLigneOrigine = 13;  // the lines made from a line
  static constexpr int kCleIdLigne = 14;         // one line by its identifier
  // Subscriptions and ticket figures.
  static constexpr int kCleAbonnement = 15;      // the lines of a subscription
  static constexpr int kMontantTTCNet = dict::Ligne::MontantTTCNet.offset;
  static constexpr int kRemiseUnitHT = dict::Ligne::RemiseUnitHT.offset;

  // Line kinds.
  enum { kLigneArticle = 1, kLigneTexte = 2, kLigneSousTotal = 3, kLigneBonAchat = 4, kLigneAbonnement = 5 };
  // The position of a line that sorts last in its group.
  static constexpr double kPositionFin = 1.7976931348623157e308;

  // The place of a new line between the line before it and the line after
  // it (either may be absent; a line after of group and position 0 is
  // absent).
  struct Place {
    int32_t groupe = 0;
    double position = 0;
  };
  static Place PlacerEntre(const Place* avant, const Place* apres);

  // The table on the dossier's file.
  CLigne();
  ~CLigne() override;

  // Binds the table to a document header record (null: none); lines then
  // take the header's depot, tariff and rates.
  void SetEntete(const uint8_t* entete);
  const uint8_t* GetEntete() const { return m_entete; }
  // The amount calculator of the line in the buffer, bound to the buffer
  // and the header (built again when either changed).
  LineAmountCalculator& GetCalcul();
  // Builds the calculator again over the buffer and the bound header.
  void ReconstruireCalcul();
  // One line's pricing by one caller: while it lives, the customer's
  // discount code and the active loyalty programme are read once (a scope
  // inside another one changes nothing).
  class LecturesUniques {
   public:
    explicit LecturesUniques(CLigne& lignes);
    ~LecturesUniques();
    LecturesUniques(const LecturesUniques&) = delete;
    LecturesUniques& operator=(const LecturesUniques&) = delete;

   private:
    CLigne& m_lignes;
    bool m_exterieure;
  };
  // With `convertir` and a line in a foreign currency: its four totals in
  // the company currency at `taux` (0: the currency's rate at the
  // document's date), rounded to the amount decimals. For reports.
  void ConvertirMontants(bool convertir, double taux);
  // Sets the quantities and amounts of the buffer to 0, so that it can
  // serve as an accumulator.
  void RAZMontants() { RAZMontants(Record()); }
  static void RAZMontants(uint8_t* ligne);

  void InitBuffer() override;
  // Inserer(0).
  long Insert() override;
  // Defaults applied before every insertion and update (depot, currency,
  // delivery date).
  void PreparerEcriture();
  // Inserts the line with `idLigne` as its identifier (0: the next one the
  // table gives), its description with it; a refused identifier is tried
  // once more as 0. The position, or -1 with nothing written.
  long Inserer(int32_t idLigne);
  long Update(long position = -1) override;
  // Update, unless the line once prepared for writing is the record
  // `stocke` as read and has no description to write again: then only its
  // history is recorded, as a rewrite records it, and nothing else is
  // written. The position, or -1 with nothing written.
  long UpdateSiModifiee(long position, const uint8_t* stocke);
  // Deletes the line, its description and its component lines (in the
  // bound component table) together.
  bool DeleteOne(long position = -1) override;
  // The component lines that go with the lines (null: none, not owned).
  void SetLignesComp(CLigneComp* composants) { m_lignesComp = composants; }
  CLigneComp* GetLignesComp() const { return m_lignesComp; }
  void CalcExtensions() override;
  // The derived fields of the line in the buffer.
  void CalcExtensionsLigne();
  // The lines' own filters read stored fields only: a walk of positions
  // alone skips the derived fields unless a caller's filter is set.
  bool ExtensionsSkippable() const override { return !IsFilter(); }

  // Reads a line by its 21-byte key: the position or -1.
  long ChercherLigne(uint8_t type, const char* prefixe, int32_t numero, int32_t groupe, double position);
  // The line whose identifier is `idLigne` (the origin of another line).
  long ChercherParIdLigne(int32_t idLigne);
  // The first line made from the line `idLigneOrigine`.
  long ChercherParIdLigneOrigine(int32_t idLigneOrigine);
  // True when the last line of the type and prefix of `identite` (9 bytes)
  // carries a greater number.
  bool ExisteNumeroSuperieur(const uint8_t* identite);
  // Puts the line in the buffer in a new group after the last line of its
  // document, at the end position.
  void NouveauGroupe();
  // Spreads the positions of the lines of group `groupe` of the document
  // `identite` (9 bytes) evenly up to the end position, in their order,
  // their components and descriptions following their keys, so that new
  // lines fit between any two of them again. The lines are written anew:
  // `deplacees` gets each one's former and new record position. One
  // transaction; the buffer is kept. False with nothing changed.
  bool RenumeroterGroupe(const uint8_t* identite, int32_t groupe, std::vector<std::pair<long, long>>* deplacees);
  // The line at `position` written anew at `place`, its components and
  // description following it, in one transaction; its new record
  // position, or -1 with the line left where it was.
  long DeplacerLigne(long position, const Place& place);

  // The rich description of the line in the buffer: filled by the reads,
  // written with the line.
  const std::string& GetDescription() const { return m_description; }
  void SetDescription(const std::string& texte) { m_description = texte; }
  // The line whose description is being edited: its reads keep the
  // description held instead of loading the stored one.
  void SetLigneEditee(bool on);
  CLigDesc& Descriptions() { return *m_descriptions; }

  // --- data taken from the article -------------------------------------
  // Fills the line in the buffer from the article `article` (positioned)
  // for the document `entete`: codes, taxes, eco-tax, measures, default
  // quantity, prices, discounts and cost. Nothing is written.
  void InitLigneArticle(CArticle& article, const uint8_t* entete);
  // Rebuilds the calculator over the buffer and `entete`, then prices the
  // line from the article record.
  void AppliquerPrixArticle(const uint8_t* entete, const uint8_t* article, bool appliquer, bool codeTVA = true);
  void RAZEcoTaxes();
  // The electrical-waste eco-tax of `code` when the party pays it.
  void AppliquerEcoDEEE(const uint8_t* entete, int16_t code);
  // The promotion of the line's CodePromo (none: no discount rate).
  void CalcPromoLigne(const uint8_t* entete, const Chaine& famille);
  // One promotion item (key kind 0 article, 1 family, 2 generic article):
  // true when it exists with a non-zero value, which then applies.
  bool ChercherPromo(const uint8_t* entete, int type, int typeCle, const Chaine& code);
  // The discounts of the discount codes and grids again, the internal
  // grid's discount in the internal mode, the points of a till receipt.
  void AppliquerTarif(const uint8_t* article, const uint8_t* entete);
  // A till-receipt line under a loyalty programme that leaves discounted
  // lines out earns points only without a discount.
  void AppliquerPointsTicket(const uint8_t* article, const uint8_t* entete);
  // Cost, description, rich description and measures from the article
  // again; the theoretical stock of an inventory line.
  void RechargerArticle(CArticle& article, uint8_t typePiece);
  // The eco-furniture contribution of the line from the scale entry of
  // `categorie` and `code`, or, with `composants`, of its component lines
  // (written, in one transaction). False when a component could not be
  // written (nothing changed then).
  bool CalcEcoTaxes(const uint8_t* entete, uint8_t categorie, const Chaine& code, CLigneComp* composants);
  // True when another inventory (than `identite`, 9 bytes) counts the
  // article in `depot` at or before `date`.
  bool ExisteInventaire(const Chaine& article, const uint8_t* identite, const Chaine& depot, const EDate& date);

  // --- sub-total accumulation ------------------------------------------
  // Bytes of an accumulator (a sub-total line or a scratch buffer) that make
  // it sum the quantity and the entered quantity too.
  static constexpr int kCumulQuantite = dict::Ligne::LigneTotalSousBrouillon.offset;
  static constexpr int kCumulQteSaisie = dict::Ligne::TotalSousBrouillon.offset;
  // Adds (or, without `ajout`, subtracts) the totals, weights and packages
  // of the line record `ligne` to the buffer.
  void CumulerSousLigne(const uint8_t* ligne, bool ajout) { CumulerSousLigne(Record(), ligne, ajout); }
  // Adds the component line record `composant` (CLigneComp) to the buffer
  // used as an accumulator: its quantities, prices, totals, margins and
  // discounts. Delivery notes, invoices, till receipts and stock exits take
  // the quantity and the cost off without `ajout`; an inventory sums only
  // the quantity. Its gross total incl. tax and its delivered and remaining
  // amounts are valued at its unit price incl. tax.
  void CumulerLigneComposant(const uint8_t* composant, bool ajout) { CumulerLigneComposant(Record(), composant, ajout); }
  static void CumulerLigneComposant(uint8_t* cumul, const uint8_t* composant, bool ajout);
  // Adds the line record `ligne` to the buffer used as an accumulator (a
  // report's total): an inventory line its quantities and the gap to the
  // theoretical stock; delivery notes, invoices, till receipts and stock
  // exits their quantity and cost, taken off without `ajout`; the other
  // types their ordered, settled, delivered and remaining quantities. In
  // every case the prices and every total (amounts, weights, points,
  // packages, delivered and remaining amounts, taxes, margins, discounts,
  // eco-contributions) add.
  void CumulerLigne(const uint8_t* ligne, bool ajout) { CumulerLigne(Record(), ligne, ajout); }
  static void CumulerLigne(uint8_t* cumul, const uint8_t* ligne, bool ajout);
  // Copies the same fields from the accumulator `ligne` into the buffer.
  void CopierSousLigne(const uint8_t* ligne) { CopierSousLigne(Record(), ligne); }
  // The same on the line record `cumul`.
  static void CumulerSousLigne(uint8_t* cumul, const uint8_t* ligne, bool ajout);
  static void CopierSousLigne(uint8_t* cumul, const uint8_t* ligne);

  // The initial stock of a new article, written as a line of a stock entry.
  struct DemandeStockInitial {
    const uint8_t* article = nullptr;  // the article record
    EDate date;                        // invalid: today
    Chaine depot;
    bool reutiliser = false;  // into this run's stock entry of the same date
    CArticle* articles = nullptr;  // the table that moves the stock (null: a new one)
  };
  // Writes the line, its stock-entry header and the stock in one
  // transaction; false with nothing written when no number could be taken
  // or a write failed.
  bool CreerEntreeStockInitial(const DemandeStockInitial& demande);
  // The initial quantity and its date of one depot: line n (from 1) of a
  // list belongs to the depot of entry n of the depot cache.
  struct QteInitialeDepot {
    float quantite = 0;
    EDate date;
  };
  // The initial stock of the article `article` (its record) in each depot
  // whose line has a quantity other than 0, each at its line's date, the
  // lines of one date in one stock entry; lines beyond the cache are
  // passed over. All in one transaction: false with nothing written when
  // one depot's entry could not be written, with that depot's cache entry
  // in `depotEnEchec`.
  bool CreerEntreesStockInitialDepots(const uint8_t* article, const std::vector<QteInitialeDepot>& lignes,
                                      CArticle* articles = nullptr, int* depotEnEchec = nullptr);

  // While set (the default), Update rewrites the description.
  void SetEnregistrerDescriptions(bool on) { m_enregistrerDescriptions = on; }
  // While set (the default), each read loads the line's description;
  // walks that show none leave it out.
  void SetLireDescriptions(bool on) { m_lireDescriptions = on; }
  bool GetLireDescriptions() const { return m_lireDescriptions; }
  // While set, the descriptions are read a document at a time: the first
  // line read of a document reads all of that document's descriptions in
  // one pass, its other lines find theirs in memory. For reading walks
  // that meet a document's lines together; writes through this object
  // forget what was read (writes through another object are not seen).
  void SetDescriptionsParPiece(bool on);

  // --- gift cheques and loyalty of a line --------------------------------
  // Moves the gift cheque the line sells (its article code is the cheque's
  // number) through its sale states: `vendu` the sale is validated,
  // `supprime` the line goes, `enAttente` the ticket is put on hold.
  // False when the cheque could not be written (nothing changed then).
  virtual bool MajBonAchat(bool vendu, bool supprime, bool enAttente);
  // Adds (or removes) what the line earns on its customer's loyalty
  // counters and writes the customer, in the caller's transaction (one of
  // its own when none is open). False when the customer could not be
  // written (nothing changed then).
  virtual bool CalcFideliteLigne(bool ajouter);
  // The loyalty basis of a document under a programme (the programme
  // record), and whether lines were left out of it; set by the loyalty
  // side. Without it the basis is 0.
  using BaseFidelite = double (*)(const uint8_t* piece, const uint8_t* programme, bool& exclu);
  static void SetBaseFidelite(BaseFidelite calcul);

 protected:
  // The temporary form: a file of its own with temporary descriptions.
  struct Temporaire {};
  explicit CLigne(Temporaire);
  // The register's held-ticket lines: a table of their own, whose rich
  // descriptions stay in a temporary table (the dossier's descriptions are
  // keyed like the stored documents' lines) and which record no history.
  struct TablesCaisse {};
  explicit CLigne(TablesCaisse);

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  // The lines at the positions given written anew at their places (see
  // RenumeroterGroupe); one transaction, the buffer kept.
  bool ReecrireLignes(const std::vector<std::pair<long, Place>>& places, std::vector<std::pair<long, long>>* deplacees);
  bool IsLigneEditee() const;
  // A promotion's amount off the unit price, in the document's currency.
  void AppliquerMontantPromo(const uint8_t* entete, double montant);
  // A purchase line priced from the supplier's price of the article for
  // the document's supplier, when there is one.
  void AppliquerPrixFournisseur(const uint8_t* entete, const uint8_t* article);
  // The articles and supplier prices a purchase line is priced from, kept
  // from one line to the next (an article table builds its price chain).
  TableGardee<CArticle> m_articlesPrixFourn;
  TableGardee<CArtFourn> m_prixFournisseurs;
  // The supplier's data of a purchase line: lead time, reference and
  // eco-taxes.
  void AppliquerArticleFournisseur(const uint8_t* entete, const uint8_t* article);
  // The valuation price of a composed article: its components' prices.
  void CalcCoutCompose(const uint8_t* entete, const uint8_t* article);

  std::unique_ptr<CLigDesc> m_descriptions;
  CLigneComp* m_lignesComp = nullptr;
  const uint8_t* m_entete = nullptr;
  std::unique_ptr<LineAmountCalculator> m_calcul;
  SLecturesLigne m_lectures;
  // The active loyalty programme's record (empty: none), read once inside
  // a LecturesUniques.
  std::vector<uint8_t> ProgrammeFidelite();
  std::string m_description;
  bool m_editee = false;
  uint8_t m_cleEditee[kTailleCle] = {};
  bool m_enregistrerDescriptions = true;
  bool m_lireDescriptions = true;
  // The descriptions of one document (SetDescriptionsParPiece): its
  // identity, and each of its lines' descriptions by the line's key.
  bool m_descriptionsParPiece = false;
  bool m_pieceDecrite = false;
  uint8_t m_identiteDecrite[kTailleIdentite] = {};
  std::map<std::string, std::string> m_descriptionsPiece;
  // The description of the line in the buffer through that cache.
  std::string DescriptionParPiece();
  // The stock-entry headers of this object's initial stocks (positions,
  // sorted) and whether one was taken.
  std::vector<long> m_entetesStockInitial;
  bool m_stockInitialPris = false;

  // --- customer-relation history of lines ---------------------------------
  // Set by the working-copy tables, whose lines record no history.
  bool m_sansHistorique = false;
  // Opened on the first write that records history.
  std::unique_ptr<PartyEffects::HistoriqueLignes> m_historique;
  // The history the line in the buffer goes to; null when it records none
  // (working copy, batch rewrite or data upgrade running, no history
  // registered).
  PartyEffects::HistoriqueLignes* Historique();
  void EnregistrerHistorique();
  void SupprimerHistorique();
};

// The lines of working copies, in a temporary file.
class CLigneTemp : public CLigne {
 public:
  CLigneTemp();
};
// The lines of the register's held tickets.
class CLigneFO : public CLigne {
 public:
  CLigneFO();
};
// A second temporary line table.
class CLigneTemp1 : public CLigne {
 public:
  CLigneTemp1();
};

// Lines kept only when their document date lies within a range.
class CLigneFiltreDate : public CLigne {
 public:
  void SetPlage(const EDate& du, const EDate& au);
  // Drops the date range, then sets the key range.
  void SetKeyRange(int key, const void* min, int minLength, const void* max, int maxLength) override;
  bool IsInFilter() override;

 private:
  PlageDates m_plage;
};

// The date-filtered lines for the views that hide purchase prices; the
// back office hides nothing more than its base.
class CLigneMasquePxAchat : public CLigneFiltreDate {};

// The lines of the export to the maker's product line: each read line is
// bound to its own document's header and names the eco-furniture scale
// entry of its category and code.
class CLigneQVexport : public CLigne {
 public:
  CLigneQVexport();
  ~CLigneQVexport() override;
  // Reads the line's document header, sets IDBaremeMobilierEco (0 when the
  // scale has no entry for the line's category and code), then the line's
  // own derived fields.
  void CalcExtensions() override;

 private:
  std::unique_ptr<CPiece> m_pieces;
};
