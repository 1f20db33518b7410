#pragma once
// Small tables of the catalogue: the storage locations of articles, the
// stock figures last sent to the web shop, the work table of the price
// update and the offer natures. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "base/ETimeStamp.h"
#include "data/GDataTable.h"

class QWidget;

class CLocalisation : public GDataTable {
 public:
  static constexpr int kTableId = 1878;
  static constexpr int kCode = 0;
  static constexpr int kCodeSize = 7;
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
  static constexpr int kTableId = 26769;
  static constexpr int kCodeArticle = 0;
  static constexpr int kCodeArticleSize = 17;
  static constexpr int kCodeDepot = 17;
  static constexpr int kCodeDepotSize = 5;
  static constexpr int kStock1 = 22, kStock2 = 30, kDateEnvoiStock = 38;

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
  static constexpr int kTableId = 13610;
  CMAJArt() : GDataTable(kTableId, nullptr, -1, 0, false) {}
  void CalcExtensions() override {}
};

class CNaturesOffres : public GDataTable {
 public:
  static constexpr int kTableId = 19410;
  CNaturesOffres() : GDataTable(kTableId) { ReadBlobs(true); }
};
