#pragma once
// The "Général" page of the reports over many documents: the document
// type, the period, the quote state, the sort, the filter and the model.
// COptionPieces serves the print of documents; COptionPeriodeListePieces
// and COptionPeriodeListePiecesAchat the sales and purchase document lists,
// whose model family follows the type ("Liste Pièces Vente!BL"...).
//
// The type and the quote state are kept under the report key as "Type de
// Pièce" (the type code) and "Etat Devis" (the index of the state).
#include "reports/framework/COptionJournal.h"
#include "reports/framework/COptionPeriode.h"

#include <functional>

class QCheckBox;
class QLabel;

// The sort of the document reports: document type, currency, depot, then
// the chosen order.
class CTriVariableComboPrintAllPieces : public CTriVariableComboPrintJournal {
 public:
  explicit CTriVariableComboPrintAllPieces(QWidget* parent) : CTriVariableComboPrintJournal(parent) {}
};

class COptionPieces : public COptionPeriode {
 public:
  enum { IDD = 4038, IDC_TYPE = 25483, IDC_QUOTE_STATE = 26241, IDC_QUOTE_GROUP = 28135, IDC_TTC = 25041,
         IDC_DEFAULT_MODEL = 27578 };
  enum { kDefaultType = 19, kPartiesSales = 19, kPartiesPurchases = 9 };

  explicit COptionPieces(QWidget* parent = nullptr);
  // `printBoxes`: the template of the print of documents, with "&TTC" and
  // "Utiliser le modèle par défaut".
  COptionPieces(unsigned templateId, bool printBoxes, QWidget* parent);

  void SetProvider(SPrintOption* provider, int* type) {
    m_provider = provider;
    m_type = type;
  }
  void SetPurchaseProvider(SPrintOption* provider, int* type) {
    m_purchaseProvider = provider;
    m_purchaseType = type;
  }
  void SetListedTypes(bool sales, bool purchases) {
    m_sales = sales;
    m_purchases = purchases;
  }
  // The provider's flag that asks for each document's own model, which
  // "Utiliser le modèle par défaut" edits (cleared when the dossier gives
  // no party models of its own).
  void SetDefaultModelFlag(uint8_t* flag) { m_defaultModelFlag = flag; }
  // What the owning dialog does at a change of type, before the model and
  // sort lists are filled again: the type and the "&TTC" box.
  void SetTypeFollower(std::function<void(int type, bool ttc)> follower) { m_follower = std::move(follower); }

  void OnInitDialog() override;
  // Restores "Type de Pièce" and "Etat Devis" after the period.
  void SetPeriode(EDate* start, EDate* end, const Chaine& key, bool offerInventory = false) override;
  int OnApplyPrintOptions() override;
  // The type changed (or the TTC box was clicked): the selected type, or
  // -1 when none is selected.
  virtual int OnTypeChange();

  // The selected type; -1 when none.
  int GetSelectedType() const;
  // The quote-state filter: the state of the selection for a quote when
  // it is not the first entry ("Tous les devis"); -1 without filter.
  int GetQuoteStateFilter() const;
  bool IsTtc() const;
  QCheckBox* GetTtcBox() const { return m_ttc; }
  QCheckBox* GetDefaultModelBox() const { return m_defaultModel; }
  // Command 27578: the flag follows the box, the model controls the flag.
  void OnDefaultModel();
  QComboBox* GetTypeCombo() const { return m_typeCombo; }
  QComboBox* GetQuoteStateCombo() const { return m_quoteState; }
  QLabel* GetQuoteStateLabel() const { return m_quoteLabel; }

 protected:
  SPrintOption* m_provider = nullptr;
  SPrintOption* m_purchaseProvider = nullptr;
  int* m_type = nullptr;
  int* m_purchaseType = nullptr;

  void ShowQuoteState(int type);
  // The purchase filters for a purchase type.
  std::unique_ptr<EFilters> NewFilterTable() const override;

 private:
  void EnableModelControls();

  bool m_sales = true;
  bool m_purchases = true;
  QComboBox* m_typeCombo = nullptr;
  QComboBox* m_quoteState = nullptr;
  QLabel* m_quoteLabel = nullptr;
  QCheckBox* m_ttc = nullptr;
  QCheckBox* m_defaultModel = nullptr;
  uint8_t* m_defaultModelFlag = nullptr;
  std::function<void(int, bool)> m_follower;
  int m_filterType = -1;
};

class COptionPeriodeListePieces : public COptionPieces {
 public:
  enum { IDD = 4309 };
  explicit COptionPeriodeListePieces(QWidget* parent = nullptr);
  int OnTypeChange() override;

  // The model family of the sales list of documents of `type`, made the
  // provider's family with the model saved for it; the family.
  static Chaine BuildSalesListKey(int type, SPrintOption& provider);
  static Chaine BuildPurchaseListKey(int type, SPrintOption& provider);
};

class COptionPeriodeListePiecesAchat : public COptionPeriodeListePieces {
 public:
  explicit COptionPeriodeListePiecesAchat(QWidget* parent = nullptr);
};
