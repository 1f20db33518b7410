#pragma once
// Small tables of the catalogue: the storage locations of articles, the
// stock figures last sent to the web shop, the work table of the price
// update and the offer natures. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "base/ETimeStamp.h"
#include "data/GDataTable.h"
#include "dict/ISVStock.h"
#include "dict/Localisation.h"
#include "dict/MAJArt.h"
#include "dict/NaturesOffres.h"

class QWidget;

class CLocalisation : public GDataTable {
 public:
  static constexpr int kTableId = dict::Localisation::kTableId;
  static constexpr int kCode = dict::Localisation::Code.offset;
  static constexpr int kCodeSize = dict::Localisation::Code.width;
  static constexpr int kJournalLocalisation = 6;
  static constexpr unsigned kRattacheArticle = 6908;

  CLocalisation() : GDataTable(kTableId) {}
  // Notes the change for the registers, then the framework's update, in
  // one transaction.
  long Update(long position = -1) override;
  // Whether no article names the current location.
  bool CanDelete(QWidget* parent, bool show);
};

class CISVStock : public EDataTable {
 public:
  static constexpr int kTableId = dict::ISVStock::kTableId;
  static constexpr int kCodeArticle = dict::ISVStock::CodeArticle.offset;
  static constexpr int kCodeArticleSize = dict::ISVStock::CodeArticle.width;
  static constexpr int kCodeDepot = dict::ISVStock::CodeDepot.offset;
  static constexpr int kCodeDepotSize = dict::ISVStock::CodeDepot.width;
  static constexpr int kStock1 = dict::ISVStock::Stock1.offset, kStock2 = dict::ISVStock::Stock2.offset, kDateEnvoiStock = dict::ISVStock::DateEnvoiStock.offset;

  CISVStock() : EDataTable(kTableId, nullptr) {}
  long Find(const Chaine& article, const Chaine& depot);
  // False, both figures 0, when the pair has no record.
  bool GetStock(const Chaine& article, const Chaine& depot, double& stock1, double& stock2,
                ETimeStamp* envoi = nullptr);
  // Stores the figures sent, rounded to the quantity decimals, stamped now.
  bool SetStock(const Chaine& article, const Chaine& depot, double stock1, double stock2);
};

// The work table of the price update: a temporary file of the dictionary
// structure; no figure is computed on its rows.
class CMAJArt : public GDataTable {
 public:
  static constexpr int kTableId = dict::MAJArt::kTableId;
  CMAJArt() : GDataTable(kTableId, nullptr, -1, 0, false) {}
  void CalcExtensions() override {}
};

class CNaturesOffres : public GDataTable {
 public:
  static constexpr int kTableId = dict::NaturesOffres::kTableId;
  CNaturesOffres() : GDataTable(kTableId) { ReadBlobs(true); }
};
