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

#include "base/Chaine.h"
#include "business/catalogue/CStatAnnee.h"
#include "dict/StatArtMaster.h"
#include "dict/StatCollection.h"
#include "dict/StatFamArt.h"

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

 protected:
  CStatGroupe(int id, Regle regle, const DFieldLayout& code, const DFieldLayout& depot, const DFieldLayout& annee,
              int tailleStockee, int entrees, int ttc);

 private:
  void Appliquer(uint8_t famille, int mois, const Passage& p);
  // The out-of-stock flag of the family record `code`.
  static bool HorsStockFamille(const Chaine& code);

  Regle m_regle;
  Chaine m_code, m_depotPositionne;
  bool m_horsStock = false;
};

class CStatArtMaster : public CStatGroupe {
 public:
  static constexpr int kTableId = dict::StatArtMaster::kTableId;
  CStatArtMaster();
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
