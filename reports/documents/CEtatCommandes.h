#pragma once
// The dialogs of the portfolios of orders and quotes, and their commands:
// the general page (periods, which lines, the detail, the order), the
// party, article and (with variant axes) generic-article pages, the
// currencies page and, with several depots, the depots page. Their apply
// step copies the pages into the provider and bounds the order's key.
#include "framework/orvasse/EData.h"
#include "framework/yelbrin/EIxIndex.h"
#include "reports/framework/CPrintDlg.h"

class COptionArticle;
class COptionArticleGenerique;
class COptionClient;
class COptionCommande;
class COptionDevis;
class COptionFournisseur;
class COptionPeriode;
class COptionPrintDepots;
class COptionPrintDevises;
class SPrintPortefeuille;

class CEtatPortefeuille : public CPrintDlg {
 public:
  enum {
    kStringCustomerOrders = 5786,
    kStringSupplierOrders = 5788,
    kStringQuotes = 5795,
    kStringPreview = 5551,
    kStringPreparation = 5794,
  };

  bool OnInitDialog() override;
  // False, the dialog kept open, when a page's saved filter or order is
  // refused.
  bool ApplyOptions() override;

  COptionPeriode* GetGeneralPage() const { return m_general; }
  COptionClient* GetCustomerPage() const { return m_customers; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }
  COptionArticle* GetArticlePage() const { return m_articles; }
  COptionPrintDevises* GetCurrencyPage() const { return m_currencies; }
  COptionPrintDepots* GetDepotPage() const { return m_depots; }

  // The report's name by its document type (21, 10, 20).
  static unsigned NameOf(uint8_t type);
  // The key range of `index` for the provider's criteria, into `range`
  // and `bounded`: the order's fixed segments (currency, depot, or document
  // type and line kind), then the segment examined, whose dictionary id
  // decides the breaks (returned; 0 without an order).
  static uint32_t KeyRangeOf(const EIxIndex* index, const SPrintPortefeuille& provider, sKeyRange& range,
                             uint8_t& bounded);

 protected:
  CEtatPortefeuille(SPrintPortefeuille* provider, COptionPeriode* general, QWidget* parent);

  SPrintPortefeuille* m_provider;
  COptionPeriode* m_general;
  COptionClient* m_customers = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
  COptionArticle* m_articles = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionPrintDevises* m_currencies = nullptr;
  COptionPrintDepots* m_depots = nullptr;
};

// The customer order portfolio.
class CEtatCommandes : public CEtatPortefeuille {
 public:
  explicit CEtatCommandes(SPrintPortefeuille* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;
};

// The supplier order portfolio.
class CEtatCommandesFourn : public CEtatPortefeuille {
 public:
  explicit CEtatCommandesFourn(SPrintPortefeuille* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;
};

// The quotes portfolio.
class CEtatDevis : public CEtatPortefeuille {
 public:
  explicit CEtatDevis(SPrintPortefeuille* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;
};

// "&Clients..." (20053), "&Fournisseurs..." (20054), "P&ortefeuille des
// devis..." (20136).
void RunCommandesClients(QWidget* parent);
void RunCommandesFourn(QWidget* parent);
void RunPortefeuilleDevis(QWidget* parent);

// The model families of the portfolios.
inline constexpr char kFamilleCommandesClients[] = "CommandesClients";
inline constexpr char kFamilleCommandesFourn[] = "CommandesFourn";
inline constexpr char kFamillePortefeuilleDevis[] = "PortefeuilleDevis";
