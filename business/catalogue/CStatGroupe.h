#pragma once
// The statistics kept for a group of articles beside each article's own:
// the generic article of its variants (CStatArtMaster), its collection
// (CStatCollection) and its family (CStatFamArt). One record per group
// code, depot and year, with the figure families of the article
// statistics side by side from the family of the entries. The article
// statistics position them with their own record and pass them every line
// they book; each table books it by its own rules:
// - the generic article books like the article, but adds inventories
//   (the sum of its variants), ignores the article's out-of-stock flag and
//   books the margins of every invoice and ticket;
// - the collection books everything at the month of the document date, in
//   the record positioned, and never looks for another year;
// - the family books its stock movements at the month of the delivery, its
//   orders and invoiced figures at the document's, and a family marked out
//   of stock books neither inventories nor entries.
// User-interface thread.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CStatAnnee.h"
#include "dict/StatArtMaster.h"
#include "dict/StatCollection.h"
#include "dict/StatFamArt.h"
#include "framework/orvasse/EDate.h"

class CStatGroupe : public CStatAnnee {
 public:
  enum Regle : uint8_t { regleGenerique, regleCollection, regleFamille };

  // What an article's booking of one line passes on.
  struct Passage {
    uint8_t type = 0;  // the document type, manufacturing orders and transfers rewritten
    bool composant = false;
    int genreComposant = 0;  // a component: the kind of its line's article
    bool posterieur = true;  // dated after the article's inventory in the depot
    int mois[2] = {};        // the months of the stock date and of the document date
    int annee[2] = {};
    double quantite = 0, valeur = 0, montantVentes = 0, net = 0, ttc = 0, marge = 0;
    bool ajout = true;
  };

  // Positions (and with `create` inserts) the record of `code`, `depot`
  // and `annee`; an empty code positions nothing.
  bool SeekStat(const Chaine& code, const Chaine& depot, int annee, bool create);

  // Books the line passed on the record positioned (nothing without one):
  // locked, changed by the table's rules, written. False when a record
  // could not be created, locked or written.
  bool MajStat(const Passage& passage);

  // The families a line books and at which date (0 the stock date, 1 the
  // document date), in order; `horsStock` is the family's out-of-stock
  // flag.
  struct Ecriture {
    uint8_t famille;
    uint8_t date;
    bool autreAnnee;  // booked in the record of its own year
  };
  struct Plan {
    Ecriture ecritures[6] = {};
    int nombre = 0;
  };
  static Plan PlanStat(Regle regle, const Passage& passage, bool horsStock);
  enum Famille : uint8_t {
    famEntrees, famSorties, famFacturesFourn, famVentes, famCommandesClient, famCommandesFourn,
    famInventaire, famVentesCaisse, famMarges, famMargesCaisse
  };

  Regle GetRegle() const { return m_regle; }

  // --- figures of a period ------------------------------------------------
  // Where a table keeps its figures; each table has its own layout.
  struct Calcul;
  // Restricts key 0 to the records of `code` in `depot`: the depot given
  // with several depots, else the workstation's.
  void SetRangeCodeDepot(const Chaine& code, const Chaine& depot);
  // The figures of `code` in `depot` from `debut` to `fin` (invalid dates:
  // today) into the computed part of the buffer: whole calendar months
  // from the month of `debut` to that of `fin`. The generic article's
  // series holds the period's months as the article's does (slot 11 the
  // last, a month twelve earlier on the same slot); the collection's and
  // the family's hold the twelve months that end with the period. False,
  // the buffer cleared, when `fin` is before `debut` or the code has no
  // record in the depot up to the last year of the period.
  bool CalcStats(const Chaine& code, const Chaine& depot, EDate debut, EDate fin);
  // The same over every depot added up (with one depot, the workstation's);
  // false, the buffer cleared, when no depot has figures.
  bool CalcStatsAllDepots(const Chaine& code, const EDate& debut, const EDate& fin);
  // Adds every computed figure of `autre` (a buffer of this table) into
  // the buffer, takes its month labels and sets its average unit cost;
  // without `avecQuantites` only the values and amounts are added.
  void AjouterStats(uint8_t* autre, bool avecQuantites = true);
  // Clears every computed figure that AjouterStats adds.
  void RazFigures();
  // Kind 0: whether the period has entries, sales or margins or the time
  // before it margins; kind 1: whether there is an inventory or movements.
  bool HasFigures(int kind);
  // The average unit cost: stock value / stock quantity when both are
  // positive, else 0.
  void CalcPrixMoyen();

  // --- inventories ----------------------------------------------------------
  // The record of `code` in `depot` of the year of `statArt` (an article's
  // statistics record) loses that record's inventory (RetirerInventaire),
  // or its entries and exits of month `mois` 1 to 12 (RetirerMois). A
  // missing record changes nothing; false when it cannot be written.
  bool RetirerInventaire(const Chaine& code, const Chaine& depot, const uint8_t* statArt);
  bool RetirerMois(const Chaine& code, const Chaine& depot, const uint8_t* statArt, int mois);

 protected:
  CStatGroupe(int id, Regle regle, const DFieldLayout& code, const DFieldLayout& depot, const DFieldLayout& annee,
              int tailleStockee, int entrees, int ttc);
  const Calcul& LeCalcul() const;

 private:
  void Appliquer(uint8_t famille, int mois, const Passage& p);
  // The out-of-stock flag of the family record `code`.
  static bool HorsStockFamille(const Chaine& code);

  // Positions the record of (`code`, `depot`, the year of `statArt`)
  // without creating it and locks it: 1 locked, 0 no record, -1 not
  // locked.
  int VerrouillerAnneeDe(const Chaine& code, const Chaine& depot, const uint8_t* statArt);
  // The stored part of the years a period needs, index 0 the last year;
  // false without a record.
  bool ChargerAnnees(const Chaine& code, const Chaine& depot, int anneeFin);
  const Chaine& Libelle(int annee, int mois);

  Regle m_regle;
  Chaine m_code, m_depotPositionne;
  bool m_horsStock = false;
  std::vector<std::vector<uint8_t>> m_annees;
  std::unique_ptr<CStatGroupe> m_parDepot;
  std::map<int, Chaine> m_libelles;
};

class CStatArtMaster : public CStatGroupe {
 public:
  static constexpr int kTableId = dict::StatArtMaster::kTableId;
  CStatArtMaster();

  // Before the inventory line `ligne` is booked: the generic article
  // `generique` (its record, changed in place; the caller writes it) loses
  // the inventory that applied at `date` in the line's depot and the
  // entries and exits of every month up to the month of `date`; those
  // months of its statistics records in the depot are cleared (the
  // inventory, sales and supplier invoices of the month of `date` too,
  // unless records are rewritten in bulk), and so is the inventory of its
  // first record. One transaction: false, nothing changed and the record
  // as it was, when a record cannot be written.
  bool RazAvantInventaire(const uint8_t* ligne, uint8_t* generique, const EDate& date);
  // The same in every depot of the dossier.
  bool RazAvantInventaireTousDepots(const uint8_t* ligne, uint8_t* generique, const EDate& date);

 private:
  bool RazAvant(const Chaine& depot, uint8_t* generique, const EDate& date);
};

class CStatCollection : public CStatGroupe {
 public:
  static constexpr int kTableId = dict::StatCollection::kTableId;
  CStatCollection();
};

class CStatFamArt : public CStatGroupe {
 public:
  static constexpr int kTableId = dict::StatFamArt::kTableId;
  CStatFamArt();
};
