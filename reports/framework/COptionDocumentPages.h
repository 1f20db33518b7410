#pragma once
// The option pages of the payment, due-date, quote and order reports and of
// the document prints and reminders, with their sort combos, which put a
// fixed prefix of the report's choices before the order the user picks.
//
// The quote and order pages have a second period (the delivery date),
// kept under the report key as "Date Liv Début", "Date Liv Fin" and, for
// its period combo, "Période Livraison" (the report period keeps
// "Période").
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/orvasse/EDate.h"
#include "reports/framework/COptionPeriode.h"
#include "ui/controls/EEditNoPiece.h"

class CDateEdit;
class EComboDefaultDate;
class EEditNoPiece;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;

// --- sort combos -------------------------------------------------------------

class CTriVariableComboPrintPaiement : public CTriVariableComboPrint {
 public:
  using CTriVariableComboPrint::CTriVariableComboPrint;
  void BuildDefaultIndex() override;
};

class CTriVariableComboPrintEcheancier : public CTriVariableComboPrint {
 public:
  using CTriVariableComboPrint::CTriVariableComboPrint;
  void BuildDefaultIndex() override;
};

// The prefix of the portfolios of orders and quotes (on the line table):
// by currency and depot choice; the article code (18658) offered on its
// own key 1 order when the depot choice is 1 and the currency local.
class CTriVariableComboPrintDevis : public CTriVariableComboPrint {
 public:
  enum { kArticleCode = 18658 };
  explicit CTriVariableComboPrintDevis(QWidget* parent) : CTriVariableComboPrint(false, parent) {}
  void BuildDefaultIndex() override;
  // The segments of the prefix for these choices.
  static std::vector<uint32_t> Prefix(bool foreignCurrency, int depotChoice);

 protected:
  bool AddSortVariable(const DVariable& variable) override;
  // The offer when the article code is not taken on its own.
  virtual bool OfferOther(const DVariable& variable) { return CTriVariableComboPrint::AddSortVariable(variable); }
};

// The order portfolios' combo: the quote's prefix, the other variables
// offered by the plain combo's rule.
class CTriVariableComboPrintCommande : public CTriVariableComboPrintDevis {
 public:
  using CTriVariableComboPrintDevis::CTriVariableComboPrintDevis;

 protected:
  bool OfferOther(const DVariable& variable) override { return CTriVariableCombo::AddSortVariable(variable); }
};

class CTriVariableComboPrintCommandeClient : public CTriVariableComboPrint {
 public:
  explicit CTriVariableComboPrintCommandeClient(QWidget* parent) : CTriVariableComboPrint(false, parent) {}
  void BuildDefaultIndex() override;
};

// --- payments, due dates, quotes ---------------------------------------------

class COptionPaiement : public COptionPeriode {
 public:
  enum { IDD = 4333 };
  explicit COptionPaiement(bool printSelection = false, QWidget* parent = nullptr);
  void OnInitDialog() override;

 private:
  bool m_initialSelection;
};

class COptionEcheancier : public COptionPeriode {
 public:
  enum { IDD = 4332, IDC_UNPAID = 26178, IDC_ALL = 25618, IDC_NOT_ZERO = 2915, IDC_ANY = 2916 };
  explicit COptionEcheancier(bool printSelection = false, QWidget* parent = nullptr);
  void OnInitDialog() override;

  bool NonReglees = true;
  bool SoldeNonNul = true;

 private:
  bool m_initialSelection;
  QRadioButton* m_unpaid = nullptr;
  QRadioButton* m_all = nullptr;
  QRadioButton* m_notZero = nullptr;
  QRadioButton* m_any = nullptr;
};

// A second period on the delivery date, kept under the report key.
class CDeliveryPeriod {
 public:
  enum { IDC_PERIOD = 26096, IDC_START = 26097, IDC_END = 26098 };
  void Build(QVBoxLayout* layout, QWidget* page, const QString& caption);
  // Binds the edits to the provider's dates, read first from `key`.
  void Bind(EDate* start, EDate* end, const Chaine& key);
  void Save();
  EComboDefaultDate* Combo() const { return m_combo; }
  CDateEdit* StartEdit() const { return m_startEdit; }
  CDateEdit* EndEdit() const { return m_endEdit; }
  QGroupBox* Group() const { return m_group; }

 private:
  QGroupBox* m_group = nullptr;
  EComboDefaultDate* m_combo = nullptr;
  CDateEdit* m_startEdit = nullptr;
  CDateEdit* m_endEdit = nullptr;
  EDate* m_start = nullptr;
  EDate* m_end = nullptr;
  Chaine m_key;
};

class COptionDevis : public COptionPeriode {
 public:
  enum { IDD = 4460, IDC_STATE = 26241, IDC_NO_DETAIL = 27588 };
  explicit COptionDevis(QWidget* parent = nullptr);
  void OnInitDialog() override;
  void SetPeriode(EDate* start, EDate* end, const Chaine& key, bool offerInventory = false) override;
  void SetPeriodeLivraison(EDate* start, EDate* end, const Chaine& key);
  int OnApplyPrintOptions() override;
  QComboBox* GetStateCombo() const { return m_state; }
  QCheckBox* GetNoDetailBox() const { return m_noDetail; }
  CDeliveryPeriod& Delivery() { return m_delivery; }

 private:
  CDeliveryPeriod m_delivery;
  QComboBox* m_state = nullptr;
  QCheckBox* m_noDetail = nullptr;
};

// --- orders -----------------------------------------------------------------

class COptionCommande : public COptionPeriode {
 public:
  enum { IDD = 4272, IDC_NOT_DELIVERED = 25601, IDC_SETTLED = 25610, IDC_ALL = 25618, IDC_NO_DETAIL = 27588 };
  explicit COptionCommande(QWidget* parent = nullptr) : COptionCommande(IDD, parent) {}
  void OnInitDialog() override;
  void SetDatesLivraison(EDate* start, EDate* end, const Chaine& key);
  // "Date de &Réception " in place of the delivery.
  void SetLibelleReception();
  int OnApplyPrintOptions() override;
  // 0 not delivered, 1 settled, 2 all.
  int GetOrderChoice() const;
  bool IsWithoutDetail() const;
  CDeliveryPeriod& Delivery() { return m_delivery; }

 protected:
  COptionCommande(unsigned templateId, QWidget* parent);
  virtual CTriVariableComboPrint* NewSortCombo() { return new CTriVariableComboPrintCommande(this); }

 private:
  CDeliveryPeriod m_delivery;
  QRadioButton* m_notDelivered = nullptr;
  QRadioButton* m_settled = nullptr;
  QRadioButton* m_all = nullptr;
  QCheckBox* m_noDetail = nullptr;
};

class COptionCommandeClient : public COptionCommande {
 public:
  enum { IDD = 20473, IDC_COMPOSED = 26067, IDC_COMPONENTS = 26068 };
  explicit COptionCommandeClient(QWidget* parent = nullptr);
  void OnInitDialog() override;
  // 0 simple and composed articles, 1 simple articles and components.
  int GetArticleChoice() const { return m_articleChoice; }

 protected:

 private:
  int m_articleChoice = 0;
  QRadioButton* m_composed = nullptr;
  QRadioButton* m_components = nullptr;
};

// The general page of the order reminders: from which date deliveries are
// late, the least days of delay, a new delivery date to apply, and whether
// each document's own model is used.
class COptionCmdeClient : public CPrintDefaultPage {
 public:
  enum {
    IDD = 4461,
    IDC_GROUP = 26117,
    IDC_FROM = 26841,
    IDC_DAYS = 25621,
    IDC_NEW_DATE_BOX = 26101,
    IDC_NEW_DATE = 26102,
    IDC_DEFAULT_MODEL = 27578,
    kMaxDays = 99,
  };
  explicit COptionCmdeClient(QWidget* parent = nullptr) : COptionCmdeClient(IDD, Text(), parent) {}
  void OnInitDialog() override;
  // Binds the edits to the provider's dates, both set to today.
  void SetDates(EDate* from, EDate* newDate);
  // The provider's flag of each document's own model.
  void SetDefaultModelFlag(bool* flag) { m_defaultModel = flag; }
  void OnNouvelleDate();

  // 21 customer orders, 10 supplier orders, 20 quotes.
  uint8_t m_documentType = 0;
  bool m_applyNewDate = false;
  int m_minDays = 0;
  QSpinBox* DaysEdit() const { return m_days; }
  CDateEdit* NewDateEdit() const { return m_newDateEdit; }
  QCheckBox* DefaultModelBox() const { return m_defaultModelBox; }
  QGroupBox* Group() const { return m_group; }
  QCheckBox* NewDateBox() const { return m_newDateBox; }

 protected:
  COptionCmdeClient(unsigned templateId, const QString& caption, QWidget* parent);
  static QString Text();
  // Supplier orders list the purchase filters.
  std::unique_ptr<EFilters> NewFilterTable() const override;

 private:
  QGroupBox* m_group = nullptr;
  CDateEdit* m_fromEdit = nullptr;
  QSpinBox* m_days = nullptr;
  QCheckBox* m_newDateBox = nullptr;
  CDateEdit* m_newDateEdit = nullptr;
  QCheckBox* m_defaultModelBox = nullptr;
  bool* m_defaultModel = nullptr;
  EDate* m_from = nullptr;
  EDate* m_newDate = nullptr;
};

// The general page of the quote reminder: the order reminder's, with the
// date up to which quotes are valid.
class COptionRelanceDevis : public COptionCmdeClient {
 public:
  enum { IDD = 20470, IDC_VALIDITY = 28137 };
  explicit COptionRelanceDevis(QWidget* parent = nullptr);
  // Today, whatever the provider held, bound to the edit.
  void SetValidityDate(EDate* date);
  CDateEdit* ValidityEdit() const { return m_validityEdit; }

 private:
  CDateEdit* m_validityEdit = nullptr;
  EDate* m_validity = nullptr;
};

// --- document prints and reminders ---------------------------------------------

// The copies edit of the print pages: 1 to 99 (no copies would print
// nothing), checked when the options are collected.
class CCopiesEdit {
 public:
  enum { IDC_COPIES = 25289, kMaxCopies = 99, kStringCopiesRange = 47911 };
  void Build(QVBoxLayout* layout, QWidget* page);
  // The edit alone, for a page that lays it out itself.
  QSpinBox* Create(QWidget* page);
  uint32_t Copies() const;
  // False, said, outside 1..99.
  bool Check(QWidget* page) const;
  QSpinBox* Edit() const { return m_edit; }

 private:
  QSpinBox* m_edit = nullptr;
};

class COptionPrintPiece : public CPrintDefaultPage {
 public:
  enum { IDD = 4274, IDC_FROM = 25523, IDC_TO = 25524, IDC_DOCUMENT_COPIES = 25484, IDC_NOT_PRINTED = 25442 };
  explicit COptionPrintPiece(QWidget* parent = nullptr);
  void OnInitDialog() override;
  int OnApplyPrintOptions() override;

  uint32_t m_copies = 1;
  bool m_notPrintedOnly = false;
  bool m_useDocumentCopies = false;
  // Set by the apply: false when the copies were refused.
  bool IsValid() const { return m_valid; }
  EEditNoPiece* FromEdit() const { return m_from; }
  EEditNoPiece* ToEdit() const { return m_to; }
  CCopiesEdit& CopiesEdit() { return m_copiesEdit; }
  void OnDocumentCopies();

 private:
  CCopiesEdit m_copiesEdit;
  QCheckBox* m_documentCopies = nullptr;
  QCheckBox* m_notPrinted = nullptr;
  EEditNoPiece* m_from = nullptr;
  EEditNoPiece* m_to = nullptr;
  bool m_valid = true;
};

// What the reminder pages read and write of the reminder's provider: the
// document period and the document numbers.
struct SReminderDates {
  EDate start;
  EDate end;
  EDate validity;
  SNoPiece first;
  SNoPiece last;
};

class COptionPieceRelance : public CPrintDefaultPage {
 public:
  enum { IDD = 4462, IDC_DOCUMENT_COPIES = 25484, IDC_FROM = 25523, IDC_TO = 25524 };
  explicit COptionPieceRelance(QWidget* parent = nullptr);
  void SetReminder(SReminderDates* dates) { m_dates = dates; }
  void OnInitDialog() override;
  int OnApplyPrintOptions() override;

  uint32_t m_copies = 1;
  bool m_useDocumentCopies = false;
  bool IsValid() const { return m_valid; }
  CCopiesEdit& CopiesEdit() { return m_copiesEdit; }
  EComboDefaultDate* GetPeriodCombo() const { return m_period; }
  CDateEdit* GetStartEdit() const { return m_startEdit; }
  CDateEdit* GetEndEdit() const { return m_endEdit; }
  EEditNoPiece* FromEdit() const { return m_from; }
  EEditNoPiece* ToEdit() const { return m_to; }
  QCheckBox* DocumentCopiesBox() const { return m_documentCopies; }

 private:
  SReminderDates* m_dates = nullptr;
  CCopiesEdit m_copiesEdit;
  EComboDefaultDate* m_period = nullptr;
  CDateEdit* m_startEdit = nullptr;
  CDateEdit* m_endEdit = nullptr;
  EEditNoPiece* m_from = nullptr;
  EEditNoPiece* m_to = nullptr;
  QCheckBox* m_documentCopies = nullptr;
  bool m_valid = true;
};
