#pragma once
// CStatArt: the article statistics, one record per article, depot and
// year with its twelve monthly buckets of stock movements, orders,
// invoiced sales and margins, and the inventory of the year. The stock
// update of every document line books the line into them (MajStatLigne,
// MajStatLigneComp) inside the transaction of the save that moves it.
// The figures of a period are computed into the part of the buffer after
// the stored record (CalcStats): before the period, the period's totals,
// a series of twelve months, the cumulative figures at its end, the stock
// and the virtual stock. Nothing computed is stored.
// User-interface thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CStatAnnee.h"
#include "dict/StatArt.h"
#include "framework/orvasse/EDate.h"

class CArtInventaire;
class CStatGroupe;
class ListeProgression;

class CStatArt : public CStatAnnee {
 public:
  static constexpr int kTableId = dict::StatArt::kTableId;
  static constexpr const char* kTitreInventaire = "Statistiques des articles";
  // Bytes of a record that the bookings write; the rest of the buffer is
  // computed.
  static constexpr int kTailleStockee = dict::StatArt::QteEntrees.offset;

  // The table of dictionary id `id`: the article statistics themselves,
  // or the structure of the list of article statistics (CStatArt2).
  explicit CStatArt(int id = kTableId);
  ~CStatArt() override;

  // --- bookings ---------------------------------------------------------
  // Positions (and with `create` inserts) the record of the article
  // `article` (its record), the depot and the year, and those of its
  // generic article, collection and family, which each booking of a line
  // then feeds by their own rules.
  bool SeekStat(const uint8_t* article, const Chaine& depot, int annee, bool create);

  // What the stock update of a line gives its booking.
  struct Mouvement {
    Mouvement() = default;
    Mouvement(double q, double v, bool a, bool apres) : quantite(q), valeur(v), ajout(a), posterieur(apres) {}
    double quantite = 0;
    double valeur = 0;          // the quantity at the line's unit cost
    double marge = 0;           // the line's margin, booked with the margins
    double montantReserve = 0;  // a ticket line of a reserved article: the reservation's net amount
    bool ajout = true;          // false takes the line back
    bool avecMarges = false;    // the document's stock update books the margins
    bool destination = false;   // a transfer, booked in its destination depot
    int posterieur = -1;        // dated after the article's inventory: 1 or 0; -1 looked up
  };
  // Books the line `ligne` (a record of the document lines) of the
  // article `article` (its record) on the record SeekStat positioned, by
  // the rules of its document type (PlanStat); the invoiced figures and
  // the orders of a line whose delivery lies in another year than its
  // document go to the record of the document's year. Each record changed
  // is locked, then written. True when booked or when nothing is to be
  // booked; false when a record could not be created, locked or written.
  bool MajStatLigne(const uint8_t* ligne, const uint8_t* article, const Mouvement& mouvement);
  // The same for a component line `composant` (a record of the document
  // component lines) of a line whose article is of kind `genreComposant`.
  bool MajStatLigneComp(const uint8_t* composant, const uint8_t* article, int genreComposant,
                        const Mouvement& mouvement);
  // The year of the record a line's booking starts with: that of its
  // document date for an order, which books nothing at its delivery, else
  // that of its stock date (the delivery date when valid, else the
  // document date).
  static int AnneeLigne(const uint8_t* ligne, bool composant);

  // The booking rules of a document type.
  enum Famille : uint8_t {
    famEntrees, famSorties, famFacturesFourn, famVentes, famCommandesClient, famCommandesFourn,
    famInventaire, famVentesCaisse, famMarges, famMargesCaisse
  };
  // The month (and year) of a booking: the line's stock date, or its
  // document date.
  enum DateStat : uint8_t { dateStock, dateDocument };
  struct Ecriture {
    Famille famille;
    DateStat date;
    bool oppose;  // quantity and value negated
  };
  struct Regles {
    uint8_t type = 0;
    bool composant = false;
    bool posterieur = true;      // dated after the article's inventory
    bool horsStock = false;      // the article's flag that keeps it out of inventories and entries
    uint8_t genreArticle = 0;    // the article's kind byte
    int genreComposant = 0;      // a component: the kind of its line's article
    bool avecMarges = false;
    bool destination = false;
  };
  struct Plan {
    Ecriture ecritures[6] = {};
    int nombre = 0;
    uint8_t type = 0;  // the type after rewriting (manufacturing orders, transfers)
    bool negatif = false;
  };
  static Plan PlanStat(const Regles& regles);

  // --- figures of a period ------------------------------------------------
  // Restricts key 0 to the records of the article and the depot: the
  // depot given with several depots, else the workstation's depot.
  void SetRangeArticleDepot(const Chaine& article, const Chaine& depot);
  // That range and a first record in it.
  bool HasFirstRecord(const Chaine& article, const Chaine& depot);
  // The figures of the article `article` (its record) in depot `depot`
  // from `debut` to `fin` (invalid dates: today) into the buffer: whole
  // calendar months from the month of `debut` to that of `fin`, rounded to
  // the dossier's quantity and amount decimals. With one depot in the
  // dossier, or no depot given, the workstation's depot counts. False, the
  // buffer cleared, when `fin` is before `debut` or the article has no
  // record in the depot up to the last year of the period.
  virtual bool CalcStats(const uint8_t* article, const Chaine& depot, EDate debut, EDate fin);
  // The same over every depot added up (with one depot, the
  // workstation's); false, the buffer cleared, when no depot has figures.
  bool CalcStatsAllDepots(const uint8_t* article, const EDate& debut, const EDate& fin);
  // The period's sales alone, as CalcStats and CalcStatsAllDepots round
  // them, without the rest of the figures (a ranking's first pass): the
  // sold quantity (QteVentes3), net amount (MontantVentesNet4), margin
  // (Marge4) and piece count (MontantVentes4), and their twelve slots of
  // the series. The buffer is left alone.
  struct VentesPeriode {
    enum { quantite, montantNet, marge, montant, kNombre };
    double total[kNombre] = {};
    double serie[kNombre][12] = {};
    // Whether any of these figures is not zero.
    bool Activite() const;
  };
  bool CalcVentesPeriode(const uint8_t* article, const Chaine& depot, EDate debut, EDate fin, VentesPeriode& ventes);
  bool CalcVentesPeriodeAllDepots(const uint8_t* article, const EDate& debut, const EDate& fin,
                                  VentesPeriode& ventes);
  // The period's exits (QteSorties4) and the stock at its end (QteStock)
  // alone, as CalcStats computes and rounds them (a rotation ranking's
  // pass): false as CalcStats. The buffer is left alone.
  struct SortiesStock {
    double sorties = 0;
    double stock = 0;
  };
  bool CalcSortiesStock(const uint8_t* article, const Chaine& depot, EDate debut, EDate fin, SortiesStock& figures);
  // Adds every computed figure of `autre` (a buffer of this layout) into
  // the buffer, the series included, takes its month labels and sets the
  // average unit cost of both.
  void AjouterStats(uint8_t* autre);
  // Clears the stored buckets (but the amounts including tax) and the
  // computed figures of the buffer, leaving its texts and month labels.
  void RazFigures();
  // Kind 0: whether the period has sales or entries or the time before it
  // margins; kind 1: whether it has an inventory or movements.
  bool HasFigures(int kind);
  // The average unit cost: stock value / stock quantity when both are
  // positive, else 0.
  void CalcPrixMoyen();
  static void CalcPrixMoyen(uint8_t* record);

  // A new table of this class (the sum over depots computes in one).
  virtual std::unique_ptr<CStatArt> NewInstance() const;
  // For a walk that computes the articles in the order of their codes:
  // each read of an article's records then takes those of the articles
  // after it too, every depot, in one read of the engine, and the next
  // articles are computed from them. Any order gives the same figures;
  // only the reads differ.
  void SetReadAhead(bool ahead);

  // --- inventories --------------------------------------------------------
  // Before the inventory line `ligne` is booked: the article `article`
  // (its record, changed in place; the caller writes it) loses the
  // inventory that applied at `date` in the line's depot and the entries
  // and exits of every month up to the month of `date`, and so does its
  // slot of that depot; those months of its statistics records in the
  // depot are cleared (the inventory, sales and supplier invoices of the
  // month of `date` too, unless records are rewritten in bulk) and the
  // family's and collection's records lose them; the record of the
  // line's year then takes the line at zero. One transaction: false,
  // nothing changed and the article's record as it was, when a record
  // cannot be written. `comptes`: the depots where the caller books a
  // count of the article in the line's year at once after, in the same
  // transaction: that booking writes the record, the one at zero is left
  // to it, and so is the article's last inventory (a count of an article
  // kept in stock sets it), and inside the caller's transaction the record of that year
  // this clears is kept for it unwritten (RetenirStat): the caller writes
  // what the booking did not take back (EcrireRetenus) before the
  // transaction ends.
  bool RazAvantInventaire(const uint8_t* ligne, uint8_t* article, const EDate& date,
                          const std::vector<Chaine>* comptes = nullptr);
  // The same in every depot of the dossier.
  bool RazAvantInventaireTousDepots(const uint8_t* ligne, uint8_t* article, const EDate& date,
                                    const std::vector<Chaine>* comptes = nullptr);
  // Takes the inventory document `piece`, just de-validated, back out of
  // the statistics: the record of each of its lines' article and depot in
  // the year of the line's date loses the line's counted quantity from its
  // inventory quantity, and that quantity at the line's unit price from its
  // inventory value, and so do the records of that depot and year of the
  // article's generic article, collection and family. A line without a
  // record changes nothing. Each record is changed under its lock; all in
  // one transaction: false, nothing changed, when one cannot be written.
  // The figures of each article are then computed over every depot from
  // the last inventory still validated to the date of `piece`.
  bool DevaliderInventaire(const uint8_t* piece, ListeProgression* progression);

 private:
  // The month and year of each DateStat, and the values a line books.
  struct Dates {
    int mois[2] = {};
    int annee[2] = {};
  };
  struct Valeurs {
    double quantite = 0, valeur = 0, montantVentes = 0, net = 0, ttc = 0, marge = 0;
  };
  // MajStatLigne, or with `composant` MajStatLigneComp.
  bool MajStat(const uint8_t* ligne, bool composant, const uint8_t* article, int genreComposant,
               const Mouvement& mouvement);
  void OuvrirGroupes();
  // With `dernierInventaire`, also takes the article's last inventory from
  // the line's document (the same for every depot of the document: one
  // reading of it per article is enough).
  bool RazAvant(const uint8_t* ligne, uint8_t* article, const EDate& date, bool dernierInventaire = true,
                const std::vector<Chaine>* comptes = nullptr);
  bool RetirerInventaireGroupes(const uint8_t* ligne, double quantite, double valeur);
  bool Comptabiliser(const Plan& plan, const Chaine& article, const Chaine& depot, const Dates& dates,
                     const Valeurs& valeurs, bool ajout);
  void Appliquer(const Ecriture& ecriture, int mois, const Valeurs& valeurs, bool ajout);
  // The years of the article's records in the depot (m_annees) from
  // `anneePremiere` (lowered to the first year it has) to `anneeFin`;
  // whether it has one.
  bool ChargerAnnees(const Chaine& article, const Chaine& depot, int& anneePremiere, int anneeFin);
  // Whether the line's movement is dated after the article's inventory in
  // the depot.
  bool Posterieur(const Chaine& article, const Chaine& depot, const EDate& date, const EDate& livraison);
  // The dates of a period made valid (invalid ones: today), the article's
  // code, the depot that counts and the years of the period loaded into
  // m_annees (ChargerAnnees); false when `fin` is before `debut` or the
  // article has no record in the depot.
  bool ChargerPeriode(const uint8_t* article, const Chaine& depot, EDate& debut, EDate& fin, Chaine& code,
                      Chaine& leDepot, int& anneePremiere);
  // Of the years m_annees holds (from `anneePremiere` to `anneeFin`), the
  // record whose inventory applies over the period from `debut` to `fin`.
  const uint8_t* InventaireApplique(const Chaine& code, const Chaine& depot, const EDate& debut, const EDate& fin,
                                    int anneePremiere, int anneeFin);
  // The label of a month ("janvier 2025").
  const Chaine& Libelle(int annee, int mois);
  void Arrondir();

  std::unique_ptr<CArtInventaire> m_inventaires;
  // The document lines a reset before an inventory reads the article's
  // last inventory from, opened at the first.
  std::unique_ptr<GDataTable> m_lignesInventaire;
  // The generic-article, collection and family statistics fed with the
  // article's (none for the list of article statistics), opened when
  // first needed.
  bool m_avecGroupes;
  std::vector<std::unique_ptr<CStatGroupe>> m_groupes;
  // The stored part of the year records of the article last computed, in
  // key order, and the data stamp they were read at: those of every depot
  // when m_tousDepots (the depots of one article computed from one read),
  // else those of the depot asked alone (m_lusDepot).
  std::string m_lusArticle, m_lusDepot;
  std::pair<uint64_t, uint64_t> m_lusStamp;
  bool m_lusValides = false, m_lusTous = false, m_tousDepots = false;
  // The records themselves: in m_lusCopies, or read ahead in m_avance.
  std::vector<const uint8_t*> m_lus;
  std::vector<std::vector<uint8_t>> m_lusCopies;
  // Read ahead (SetReadAhead): the stored part of the records of every
  // article whose code (its key bytes) lies from m_avanceDe to m_avanceA
  // (excluded; with m_avanceFin to the table's end), in key order, and the
  // data stamp they were read at.
  bool ChargerEnAvance(const Chaine& article, const std::pair<uint64_t, uint64_t>& stamp);
  bool m_enAvance = false, m_avanceValide = false, m_avanceFin = false;
  std::string m_avanceDe, m_avanceA;
  std::pair<uint64_t, uint64_t> m_avanceStamp;
  std::vector<std::vector<uint8_t>> m_avance;
  // The years a period needs, index 0 the last year: the read records of
  // m_lus, or a record of zeros for a year without one.
  std::vector<const uint8_t*> m_annees;
  std::unique_ptr<CStatArt> m_parDepot;
  std::map<int, Chaine> m_libelles;
};
