#pragma once
// CStatArtEtatStock: the article statistics of a period whose bounds fall
// inside months, as the stock state report needs them. The statistics are
// kept by whole months; the lines of the period's first month dated before
// its start are replayed as if dated at the end of the month before (so
// that they count before the period), those of its last month dated after
// its end are taken out, and the inventories validated in the first month
// before the start are set aside while its lines are replayed. The
// figures are then computed on the replayed records, and everything the
// replay wrote is given back: it runs in a transaction of its own (a
// savepoint inside the caller's) that is always rolled back.
// User-interface thread.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CStatArt.h"
#include "framework/orvasse/EDate.h"

class CArticle;

class CStatArtEtatStock : public CStatArt {
 public:
  CStatArtEtatStock();
  ~CStatArtEtatStock() override;

  // The figures of the article `article` (its record) in `depot` from
  // `debut` to `fin`, counting the days of the bounds' months; a period of
  // whole months is computed straight from the records. False, the buffer
  // cleared, as CStatArt::CalcStats, or when the replay could not be made.
  bool CalcStats(const uint8_t* article, const Chaine& depot, EDate debut, EDate fin) override;
  std::unique_ptr<CStatArt> NewInstance() const override;

 protected:
  // The article table the replay moves the stock through.
  virtual std::unique_ptr<CArticle> NouvelleTableArticles() const;

 private:
  // One replay over the article's lines (and component lines) dated from
  // `du` to `au` in the depot: each is taken out and, `avantDebut`,
  // booked again at `nouvelleDate`. With `avantDebut` the inventory
  // documents validated from the day before `du` to `au` are set aside
  // first: the replay then starts the day after the last one. Opens the
  // transaction when it first writes. False when a write failed.
  bool Rejouer(const Chaine& article, const Chaine& depot, EDate du, const EDate& au, bool avantDebut,
               const EDate& nouvelleDate);
  bool Ouvrir();
  // Sets the inventory `piece` (its header) aside for the article in the
  // depot: the depots' inventory dates recomputed without it and the
  // article's inventory records of it deleted.
  bool EcarterInventaire(const uint8_t* piece, const Chaine& article, const Chaine& depot);
  // Puts the depot records and the article's inventory records saved back.
  bool Restaurer(const Chaine& article, const Chaine& depot);

  // Opened with the first replay, kept for the next ones.
  std::unique_ptr<CArticle> m_articles;
  std::unique_ptr<GDataTable> m_pieces, m_lignes, m_composants;
  bool m_ouverte = false;       // the replay's transaction
  bool m_inventaires = false;   // inventories were set aside
  std::vector<std::vector<uint8_t>> m_depots, m_dates;
  // The inventories validated over the days replayed last, and the data
  // stamp once that replay was given back: nothing written since, they
  // still hold.
  EDate m_inventairesDu, m_inventairesAu;
  std::vector<std::vector<uint8_t>> m_inventairesLus;
  std::pair<uint64_t, uint64_t> m_stampInventaires{};
  bool m_inventairesValides = false;
};
