#pragma once
// The remittance slips: the bank remittances of customer payments (a
// reprint of what the bank remittance view remitted), the transfer
// remittances of supplier payments, printed from the transfer remittance
// view (where validating a remittance numbers it and marks its payments
// remitted, in one transaction) or reprinted from the menu. Each slip: the
// remittance's payments one per line (section 0), its end (1), then its
// breakdown by payment mode (2 heading, 3 one mode, 4 total).
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CPaiement.h"
#include "business/payments/CPaiementRemise.h"
#include "framework/orvasse/EData.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/CDlgPrintDefault.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintRemiseBanque.h"

// The origin of the payments of purchase documents (suppliers).
inline constexpr uint8_t kOriginePaiementAchat = 2;

class COptionRemiseBq;
class COptionRemiseVirement;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// The remittance criteria of a slip (period of remittance dates, first and
// last remittance) that a payment meets: each date bound when valid, each
// prefix bound when given, the numbers only between equal prefixes.
bool RemiseDansCriteres(const uint8_t* payment, const SPrintRemiseBanque& criteria);

// The customer payments the bank slips print: of the back office's or the
// registers' sales, remitted under a number, other than cash.
class CPrintRemiseBq : public CPaiement {
 public:
  void SetCriteres(const SPrintRemiseBanque* criteria) { m_criteria = criteria; }
  bool IsInFilter() override;

 private:
  const SPrintRemiseBanque* m_criteria = nullptr;
};

// The supplier payments the transfer reprint prints: of a purchase document
// or of none.
class CPrintRemiseVirement : public CPaiement {
 public:
  void SetCriteres(const SPrintRemiseBanque* criteria) { m_criteria = criteria; }
  bool IsInFilter() override;

 private:
  const SPrintRemiseBanque* m_criteria = nullptr;
};

// The bank slips' and the transfer reprint's call-backs: 0 when the run
// went through.
int PrintRemiseBanqueCbk(SReport* handle);
int PrintRemiseVirementCbk(SReport* handle);

// The reprint of the transfer remittances: the bank slips' criteria.
class SPrintRemiseVirement : public SPrintRemiseBanque {};

class CPrintRemisesBanqueDlg : public CPrintDlg {
 public:
  enum { kStringTitre = 4884 };
  explicit CPrintRemisesBanqueDlg(SPrintRemiseBanque* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;
  COptionRemiseBq* GetGeneralPage() const { return m_general; }

 private:
  SPrintRemiseBanque* m_provider;
  COptionRemiseBq* m_general = nullptr;
};

class CPrintRemiseVirementDlg : public CPrintDlg {
 public:
  enum { kStringTitre = 4885 };
  explicit CPrintRemiseVirementDlg(SPrintRemiseVirement* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;
  COptionRemiseVirement* GetGeneralPage() const { return m_general; }

 protected:
  // A dialog of supplier payments' remittances on `page`, titled `title`.
  CPrintRemiseVirementDlg(SPrintRemiseBanque* provider, COptionRemiseVirement* page, const Chaine& title,
                          QWidget* parent);

 private:
  SPrintRemiseBanque* m_provider;
  COptionRemiseVirement* m_general = nullptr;
};

// The key range of the slips' order `index` on the payments for the
// criteria: each segment by its variable (remittance date, prefix, number,
// remitted flag, origin `origins`), every other one whole.
void KeyRangeRemises(const EIxIndex* index, SPrintRemiseBanque& provider, uint8_t originFrom, uint8_t originTo);

// What the transfer remittance view gives the slip it prints.
class IRemiseVirementView {
 public:
  virtual ~IRemiseVirementView() = default;
  // The key range of the remittance's payments on the payments' table.
  virtual sKeyRange GetKeyRange() const = 0;
  // Whether the view lists the payment (its own filter).
  virtual bool IsInFilter(const uint8_t* payment) const = 0;
  virtual Chaine GetLibelle() const = 0;
  // The issuing bank's record (its code first).
  virtual const uint8_t* GetBanque() const = 0;
  virtual EDate GetDateRemise() const = 0;
  virtual bool IsDefinitive() const = 0;
  virtual void SetDefinitive(bool definitive) = 0;
  // The number the view shows and will record (prefix of up to 3
  // characters, number); false: the counter's next.
  virtual bool GetNumeroRemise(char* /*prefixe*/, int32_t& /*numero*/) const { return false; }
  // The view's grid around the print; after a definitive remittance it
  // clears its selection and totals and reloads.
  virtual void SaveGridState() {}
  virtual void RestoreGridState(bool /*definitive*/) {}
};

// The remittance number of the view's slips into `number` (the counter's
// prefix and number layout): the view's own, else the counter's next,
// stored when `definitive`. False when the counter gives none.
bool NumeroRemiseVue(const IRemiseVirementView& view, uint8_t* number, bool definitive);

// The provider of a slip of the view.
class SPrintRemiseVir : public SPrintOption {
 public:
  enum { kStringTitre = 4885, kNumerotation = 2, kDroitValidation = 20177 };
  explicit SPrintRemiseVir(IRemiseVirementView* view);
  ~SPrintRemiseVir() override;
  IRemiseVirementView* GetView() const { return m_view; }
  int m_copies = 1;
  // Set when the run ends with every section played; the caller's flag,
  // the engine deleting the provider.
  bool* m_imprime = nullptr;

 private:
  IRemiseVirementView* m_view;
};

// "&Nombre d'exemplaires :" (edit 25289 and its arrows 26782, 0 to 99) at
// the top of `layout` of `dialog`, `copies` following its text.
QLineEdit* AddCopiesEdit(QWidget* dialog, QVBoxLayout* layout, int& copies);

// The view's print dialog: copies and model.
class CPrintRemiseVirDlg : public CDlgPrintDefault {
 public:
  enum { IDD = 4380, IDC_COPIES = 25289, IDC_SPIN = 26782 };
  explicit CPrintRemiseVirDlg(SPrintRemiseVir* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  QLineEdit* GetCopiesEdit() const { return m_copies; }

 private:
  QLineEdit* m_copies = nullptr;
};

int PrintRemiseVirCbk(SReport* handle);
// The view's print (or, its definitive flag set, its validation): true
// when the slip was printed whole.
bool PrintRemiseVir(IRemiseVirementView& view, QWidget* parent = nullptr);

// The commands "&Bordereaux de remise en banque..." (20070) and
// "Bordereau&x de décaissements..." (20106).
enum { kCommandeRemisesBanque = 20070, kCommandeRemisesVirement = 20106 };
void RunRemisesBanque(QWidget* parent);
void RunRemisesVirement(QWidget* parent);

// --- the statement of the bank remittance window ---------------------------------------------


// The statement of a bank remittance: the ticked payments of the window's
// list, each shown with the remittance's number, bank, label and date, one
// line per payment (section 0), the end (1), the breakdown by payment mode
// (2 heading, 3 one mode, 4 grand total). It only prints: recording the
// remittance is the window's, once the statement went through.
class SPrintRemiseBq : public SPrintOption {
 public:
  enum { kStringTitre = 4884 };
  SPrintRemiseBq();
  remise_bq::Filtre m_filtre;            // the window's, every source
  remise_bq::Numero m_numero;            // the number shown
  std::vector<uint8_t> m_banque;         // the remittance bank's record
  Chaine m_libelle;
  EDate m_date;
  bool m_validation = false;             // the statement of a validation
  int m_copies = 1;
  // Set when the run ends with every section played; the caller's flag,
  // the engine deleting the provider.
  bool* m_imprime = nullptr;
};

int PrintRemiseBqCbk(SReport* handle);

// "Impression du bordereau de remise en banque": copies and model.
class CPrintRemiseBqDlg : public CDlgPrintDefault {
 public:
  enum { IDD = 4196, IDC_COPIES = 25289, IDC_SPIN = 26782 };
  explicit CPrintRemiseBqDlg(SPrintRemiseBq* provider, QWidget* parent = nullptr);
  QLineEdit* GetCopiesEdit() const { return m_copies; }

 private:
  QLineEdit* m_copies = nullptr;
};

// Shows the dialog over `parent` and prints the statement of `provider`
// (which then belongs to the engine): true when the statement was printed
// whole; false after a cancel or a failure.
bool PrintRemiseBq(SPrintRemiseBq* provider, QWidget* parent);
