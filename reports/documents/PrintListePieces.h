#pragma once
// The lists of sales and purchase documents ("Listes des pièces"): the
// documents of one type over a period, one line each, with sub-totals by
// day, week, month and party. They are the sales and purchase journals run
// with their own dialogs, model families ("Liste Pièces Vente!Devis"...)
// and defaults: quotes, or supplier orders, with a daily sub-total.
#include "base/Chaine.h"
#include "reports/framework/COptionListePieces.h"
#include "reports/framework/CPrintDlg.h"

class COptionClient;
class COptionFournisseur;
class COptionPeriodeListePieces;
class COptionPrintDepots;
class COptionPrintDevises;
class COptionRepresentant;
class QWidget;
class SPrintJal;

// What both dialogs share: the pages read into the journal's provider.
class CPrintListePiecesBase : public CPrintDlg {
 public:
  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionPeriodeListePieces* GetGeneralPage() const { return m_general; }
  COptionListePiecesVente* GetOptionsPage() const { return m_options; }
  COptionPrintDevises* GetCurrencyPage() const { return m_currencies; }
  COptionPrintDepots* GetDepotPage() const { return m_depots; }
  // The three-state choices of the options page.
  const SListePiecesEtats& GetStates() const { return m_states; }

 protected:
  CPrintListePiecesBase(SPrintJal* provider, unsigned titleId, QWidget* parent);
  // The type chosen on the general page becomes the provider's, with the
  // model family of its list.
  void FollowType();
  // The sides' own pages, read after the common ones.
  virtual void ReadParties() = 0;
  void AddCommonPages(COptionPeriodeListePieces* general, COptionListePiecesVente* options);

  SPrintJal* m_journal;
  SListePiecesEtats m_states;
  COptionPeriodeListePieces* m_general = nullptr;
  COptionListePiecesVente* m_options = nullptr;
  COptionPrintDevises* m_currencies = nullptr;
  COptionPrintDepots* m_depots = nullptr;
};

// The sales list: "Général", customers, representatives, "Options",
// currencies and, with more than two depots, depots.
class CPrintListePieces : public CPrintListePiecesBase {
 public:
  // The title (the number of the command holds its menu text).
  enum { kStringTitle = 47914 };
  explicit CPrintListePieces(SPrintJal* provider, QWidget* parent = nullptr);
  COptionClient* GetCustomerPage() const { return m_customers; }
  COptionRepresentant* GetRepresentativePage() const { return m_representatives; }

 protected:
  void ReadParties() override;

 private:
  COptionClient* m_customers = nullptr;
  COptionRepresentant* m_representatives = nullptr;
};

// The purchase list: "Général", suppliers, "Options", currencies and the
// depots likewise.
class CPrintListePiecesAchat : public CPrintListePiecesBase {
 public:
  enum { kStringTitle = 47915 };
  explicit CPrintListePiecesAchat(SPrintJal* provider, QWidget* parent = nullptr);
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }

 protected:
  void ReadParties() override;

 private:
  COptionFournisseur* m_suppliers = nullptr;
};

// The provider of a list with its defaults: the type (quotes, supplier
// orders), a daily sub-total, every state, and the model family of the
// type.
SPrintJal* NewListePiecesProvider(bool sales);
// "&Ventes..." (6276) and "&Achats..." (6277) of "Listes des pièces".
void RunListePiecesVente(QWidget* parent);
void RunListePiecesAchat(QWidget* parent);
