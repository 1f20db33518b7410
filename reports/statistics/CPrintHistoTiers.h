#pragma once
// The dialogs of the party histories. CDlgPrintHistoClient, on the
// customer table: "Général" (period, ascending order, sort, model and
// "Pour chacun des clients, lister les articles vendus par : ", enabled
// only in the local currency), customers, sales reps, articles, generic
// articles (with variant axes), currencies (not in the register program)
// and registers. CPrintHistoAchatFourn, on the supplier table: "Général",
// suppliers, articles, generic articles and currencies. Their apply step
// copies the criteria into the provider and the range of the sort chosen
// into its key range.
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDlg.h"

class COptionArticle;
class COptionArticleGenerique;
class COptionCaisses;
class COptionClient;
class COptionFournisseur;
class COptionPrintDevises;
class COptionRepresentant;
class QComboBox;
class SPrintHistoClient;
class SPrintHistoFourn;

class COptionPeriodeHistCli : public COptionPeriode {
 public:
  enum { IDD = 4440, IDD_FOURNISSEURS = 4441, IDC_LISTER_PAR = 27650 };
  explicit COptionPeriodeHistCli(unsigned templateId = IDD, QWidget* parent = nullptr);
  // The customers' page sorts with the classification first once one is
  // chosen on the customers page.
  void OnInitDialog() override;
  void OnSetActive() override;
  // The currencies page whose box enables the list-by choice (null: the
  // choice is saved under the report key).
  void SetCurrencyPage(COptionPrintDevises* page) { m_devises = page; }
  // "Date" (18660) or "Code Article" (18658); null on the suppliers' page.
  QComboBox* GetListByCombo() const { return m_listerPar; }

 private:
  QComboBox* m_listerPar = nullptr;
  COptionPrintDevises* m_devises = nullptr;
};

class CDlgPrintHistoClient : public CPrintDlg {
 public:
  explicit CDlgPrintHistoClient(SPrintHistoClient* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionPeriodeHistCli* GetGeneralPage() const { return m_general; }
  COptionClient* GetCustomerPage() const { return m_clients; }
  COptionRepresentant* GetRepresentativePage() const { return m_reps; }
  COptionArticle* GetArticlePage() const { return m_articles; }
  COptionPrintDevises* GetCurrencyPage() const { return m_devises; }
  COptionCaisses* GetRegisterPage() const { return m_caisses; }

 private:
  SPrintHistoClient* m_provider;
  COptionPeriodeHistCli* m_general = nullptr;
  COptionClient* m_clients = nullptr;
  COptionRepresentant* m_reps = nullptr;
  COptionArticle* m_articles = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionPrintDevises* m_devises = nullptr;
  COptionCaisses* m_caisses = nullptr;
};

class CPrintHistoAchatFourn : public CPrintDlg {
 public:
  explicit CPrintHistoAchatFourn(SPrintHistoFourn* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionPeriodeHistCli* GetGeneralPage() const { return m_general; }
  COptionFournisseur* GetSupplierPage() const { return m_fournisseurs; }
  COptionArticle* GetArticlePage() const { return m_articles; }
  COptionPrintDevises* GetCurrencyPage() const { return m_devises; }

 private:
  SPrintHistoFourn* m_provider;
  COptionPeriodeHistCli* m_general = nullptr;
  COptionFournisseur* m_fournisseurs = nullptr;
  COptionArticle* m_articles = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionPrintDevises* m_devises = nullptr;
};
