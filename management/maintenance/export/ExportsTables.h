#pragma once
// The configurable exports of the reference tables: the table of one
// export prepared from the page of its selection sheet, as the engine's
// wizard then walks it. The page's bounds become key ranges of the
// table's keys (the last range set is the one the walk follows), the
// whole selection becomes the table's criteria, which its filter tests,
// and the page's filter condition the table's condition. Nothing of the
// page reaches a query as text. User-interface thread.
#include <array>
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "reports/framework/ExportWizard.h"

class COptionArticle;
class COptionArticleMaster;
class COptionClient;
class COptionFournisseur;
class COptionRanges;
class GDataTable;
class GEditCombo;

// One prepared export: the table and the criteria it points at, which
// live as long as it.
class ExportTableSelection {
 public:
  // The family and generic-article criteria records, as their tables'
  // filters read them.
  static constexpr int kFamilleSize = CFamille::kSelSize, kArtMasterSize = CArtMaster::kSelSize;

  static std::unique_ptr<ExportTableSelection> Clients(const COptionClient& page);
  static std::unique_ptr<ExportTableSelection> Fournisseurs(const COptionFournisseur& page);
  static std::unique_ptr<ExportTableSelection> Articles(const COptionArticle& page);
  static std::unique_ptr<ExportTableSelection> Familles(const COptionRanges& page);
  static std::unique_ptr<ExportTableSelection> ArticlesGeneriques(const COptionArticleMaster& page);
  // A variant-axis table (from the table factory) on key 0 from `from` to
  // `to`, codes of its width; an empty bound leaves that end open.
  static void SetGammeRange(GDataTable& table, const Chaine& from, const Chaine& to);

  GDataTable* GetTable() const { return m_table.get(); }
  const ClientFilter& GetClientCriteria() const { return m_client; }
  const SupplierFilter& GetSupplierCriteria() const { return m_fournisseur; }
  const CArticle::Selection& GetArticleCriteria() const { return m_article; }
  const uint8_t* GetFamilleCriteria() const { return m_famille.data(); }
  const uint8_t* GetArtMasterCriteria() const { return m_artMaster.data(); }

 private:
  std::unique_ptr<GDataTable> m_table;
  ClientFilter m_client;
  SupplierFilter m_fournisseur;
  CArticle::Selection m_article;
  std::array<uint8_t, kFamilleSize> m_famille{};
  std::array<uint8_t, kArtMasterSize> m_artMaster{};
};

// The wizard of the customer export: its destination without "File#".
class ExportWizardClient : public ExportWizard {
 public:
  using ExportWizard::ExportWizard;
  Chaine GetDestination() const;
};

// The text of the customer export's event: the user's name and a line
// break when the login system is active and names a user, then the
// destination.
Chaine ExportClientEventText(bool loginActive, const Chaine& user, const Chaine& destination);
