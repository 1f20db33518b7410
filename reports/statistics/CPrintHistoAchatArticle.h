#pragma once
// The dialogs of the article histories: the "Général" page (period, sort
// of the articles, model, "Ne pas imprimer le détail...", ascending
// order), then the article, generic article (with variant axes),
// currency, registers (sales only) and depot (more than two depots)
// pages. Their apply step copies the criteria into the provider.
// CPrintHistoAchatArticle is the purchase history's, CDlgPrintHistoArticle
// the sales history's.
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDlg.h"

class COptionArticle;
class COptionCaisses;
class COptionArticleGenerique;
class COptionPrintDepots;
class COptionPrintDevises;
class COptionRepresentant;
class QCheckBox;
class QRadioButton;
class SPrintHistoAchatArticle;
class SPrintHistoArticle;
class SPrintHistoLignes;

class COptionPeriodeHistAchArt : public COptionPeriode {
 public:
  enum {
    IDD = 4740, IDD_VENTES = 4752, IDD_OFFERTS = 20471, IDC_NO_DETAIL = 27588, IDC_COMPOSES = 26067,
    IDC_COMPOSANTS = 26068, IDC_VENDEUR = 27291, IDC_RECAP_NATURES = 28145
  };
  explicit COptionPeriodeHistAchArt(unsigned templateId = IDD, QWidget* parent = nullptr);
  QCheckBox* GetNoDetailBox() const { return m_noDetail; }
  // The offered articles' page (null elsewhere): "Rupture par : Vendeur"
  // and "Etat récapitulatif par nature d'offre".
  QCheckBox* GetSellerBox() const { return m_vendeur; }
  QCheckBox* GetSummaryBox() const { return m_recap; }
  // The sales history's "Choix des articles à imprimer" (null on the
  // purchase history's page): "Simples et Composants" gives the
  // component lines.
  QRadioButton* GetComponentsButton() const { return m_composants; }

 private:
  QCheckBox* m_noDetail = nullptr;
  QRadioButton* m_composants = nullptr;
  QCheckBox* m_vendeur = nullptr;
  QCheckBox* m_recap = nullptr;
};

class CPrintHistoAchatArticle : public CPrintDlg {
 public:
  enum { kStringImpression = 5545 };
  explicit CPrintHistoAchatArticle(SPrintHistoAchatArticle* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionPeriodeHistAchArt* GetGeneralPage() const { return m_general; }
  COptionArticle* GetArticlePage() const { return m_articles; }
  COptionPrintDevises* GetCurrencyPage() const { return m_currencies; }
  COptionPrintDepots* GetDepotPage() const { return m_depots; }

 protected:
  // The pages of a history of `provider` under the title `titre`, the
  // registers page with `caisses`, the currencies page unless at the
  // register (`caisse`), the reps page after the articles' with `reps`.
  CPrintHistoAchatArticle(SPrintHistoLignes* provider, const Chaine& titre, unsigned general, bool caisses,
                          QWidget* parent, bool caisse = false, bool reps = false);
  SPrintHistoLignes* m_provider;
  COptionCaisses* m_caisses = nullptr;
  COptionRepresentant* m_reps = nullptr;

 private:
  COptionPeriodeHistAchArt* m_general = nullptr;
  COptionArticle* m_articles = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionPrintDevises* m_currencies = nullptr;
  COptionPrintDepots* m_depots = nullptr;
};

class CDlgPrintHistoArticle : public CPrintHistoAchatArticle {
 public:
  explicit CDlgPrintHistoArticle(SPrintHistoArticle* provider, QWidget* parent = nullptr);
  bool ApplyOptions() override;
  COptionCaisses* GetRegisterPage() const { return m_caisses; }
  COptionRepresentant* GetRepresentativePage() const { return m_reps; }

 private:
  SPrintHistoArticle* m_ventes;
};

// The currencies page's choice into `provider`: the local currency and
// the bounds of the names, when the page was shown; else the local
// currency saved as "DeviseLocale" under `key` (true when none; kept as it
// is when `key` is empty).
void ReadHistoCurrencies(const COptionPrintDevises* page, SPrintHistoLignes& provider, const Chaine& key = Chaine());
// The register chosen on `page` (none: all documents): its number is the
// prefix of its documents, its name goes to the models.
void ReadHistoRegister(const COptionCaisses* page, SPrintHistoLignes& provider);
// The reps page's bounds of codes and names, when it was shown (null: no
// bounds).
void ReadHistoReps(const COptionRepresentant* page, SPrintHistoLignes& provider);
