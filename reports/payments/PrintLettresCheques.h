#pragma once
// The cheque letters: one letter to a supplier per cheque payment, one line
// per due date the payment settles (one line when it settles none), then
// its amount in figures and in words; all the letters of a run in one
// composite output. From the transfer remittance view (the remittance
// number it would receive shown, nothing written), or reprinted from the
// menu for the cheque payments of remittances already made.
#include <cstdint>
#include <memory>
#include <vector>

#include "reports/framework/CDlgPrintDefault.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintRemiseBanque.h"
#include "reports/payments/PrintRemises.h"

class COptionRemiseLettreCheque;
class CompositeDoc;
class QLineEdit;

// The option values of a letter, the structure "LettreCheque".
struct LettreChequeMontant {
  double montant = 0;
  Chaine chiffres, lettres;
  void WriteRecord(uint8_t* record) const;
};
// The amount of `payment` (its first amount) in figures and in words, in
// its currency (the company's when it has none).
LettreChequeMontant MontantLettreCheque(const uint8_t* payment);

// A letter of the view, and the view's whole run (its composite output,
// closed when it is deleted).
class SPrintLettreCheque : public SPrintOption {
 public:
  enum { kStringTitre = 47940, kStringFiltre = 5508 };
  static constexpr const char* kFamille = "LettreCheque";
  explicit SPrintLettreCheque(IRemiseVirementView* view);
  ~SPrintLettreCheque() override;
  IRemiseVirementView* GetView() const { return m_view; }
  long m_position = -1;
  int m_copies = 1;

 private:
  IRemiseVirementView* m_view;
};
class SPreparePrintLettreCheque : public SPrintLettreCheque {
 public:
  explicit SPreparePrintLettreCheque(IRemiseVirementView* view);
  ~SPreparePrintLettreCheque() override;
  CompositeDoc* StartComposite(const Chaine& title);
  CompositeDoc* GetComposite() const { return m_composite.get(); }

 private:
  std::unique_ptr<CompositeDoc> m_composite;
};

// A letter of the reprint, and the reprint's run.
class SPrintLettreChequeDlg : public SPrintRemiseBanque {
 public:
  enum { kStringTitre = 47941 };
  SPrintLettreChequeDlg();
  long m_position = -1;
};
class SPreparePrintLettreChequeDlg : public SPrintLettreChequeDlg {
 public:
  SPreparePrintLettreChequeDlg();
  ~SPreparePrintLettreChequeDlg() override;
  CompositeDoc* StartComposite(const Chaine& title);
  CompositeDoc* GetComposite() const { return m_composite.get(); }

 private:
  std::unique_ptr<CompositeDoc> m_composite;
};

// The cheque payments of the reprint's remittances.
class CPaiementLettreChequeDlg : public CPaiement {
 public:
  void SetCriteres(const SPrintRemiseBanque* criteria) { m_criteria = criteria; }
  bool IsInFilter() override;

 private:
  const SPrintRemiseBanque* m_criteria = nullptr;
};

// The view's dialog: copies and model.
class CPrintLettreCheque : public CDlgPrintDefault {
 public:
  enum { IDD = 4383, IDC_COPIES = 25289, IDC_SPIN = 26782 };
  explicit CPrintLettreCheque(SPrintLettreCheque* provider, QWidget* parent = nullptr);
  QLineEdit* GetCopiesEdit() const { return m_copies; }

 private:
  QLineEdit* m_copies = nullptr;
};

// The reprint's dialog: the transfer reprint's on its own page.
class CPrintLettreChequeDlg : public CPrintRemiseVirementDlg {
 public:
  explicit CPrintLettreChequeDlg(SPrintLettreChequeDlg* provider, QWidget* parent = nullptr);
};

int PreparePrintLettreChequeCbk(SReport* handle);
int PrintLettreChequeCbk(SReport* handle);
int PreparePrintLettreChequeDlgCbk(SReport* handle);
int PrintLettreChequeDlgCbk(SReport* handle);

// The view's command 20111.
void PrintLettresCheques(IRemiseVirementView& view, QWidget* parent = nullptr);
// "&Lettres-chèques (Fournisseurs)..." (20110).
enum { kCommandeLettresCheques = 20110 };
void RunLettresCheques(QWidget* parent);
