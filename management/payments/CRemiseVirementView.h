#pragma once
// CRemiseVirementView: the disbursements of supplier payments
// ("Décaissements"), the remittance window of `CRemiseBqView` on the
// suppliers' payments not yet remitted. Its number comes from the
// disbursements' counter; a validation of transfers asks the transfer
// dialog and writes the credit-transfer file (SEPA or CFONB), any other
// type only prints the statement "Bordereau de décaissements"; the
// remittance is recorded as the bank remittance records its own, in one
// transaction once the statement went through. Cheque letters are printed
// for the ticked cheques. One such window per program; the lock "Virement"
// is held while it is open, and it does not open while supplier payments
// are being entered ("ReglFrn"). The statement and the cheque letters read
// the window through `IRemiseVirementView`. User-interface thread.
#include <functional>
#include <memory>
#include <vector>

#include "management/payments/CRemiseBqView.h"
#include "reports/payments/PrintRemises.h"

class CRemiseVirementView : public CRemiseBqView, public IRemiseVirementView {
 public:
  enum { IDD = 4379, ID_COMMANDE = 6300, ID_VALIDER = 20177, ID_IMPRIMER = 20178 };
  enum {
    kStringReglFrn = 4161, kStringVerrou = 6105, kStringAutrePoste = 6106, kStringSaisieReglements = 6062,
    kStringDroit = 29512, kStringNumeroUtilise = 29513,
  };
  // The payment types of the type combo, by value ("Tous" last, 100).
  static const std::pair<int, const char*> kTypes[13];
  static const GenreRemise kGenre;

  // The window of this process: brought forward when it exists; else made
  // in `area` (null: a window of its own). Null when the user lacks the
  // right, supplier payments are being entered, or another workstation
  // disburses (the message shown).
  static CRemiseVirementView* Ouvrir(QMdiArea* area, QWidget* parent = nullptr);
  static CRemiseVirementView* GetOuverte();

  // What the statement and the cheque letters read. The window records the
  // remittance itself once the statement went through: the statement is
  // never the definitive one.
  sKeyRange GetKeyRange() const override;
  bool IsInFilter(const uint8_t* payment) const override;
  Chaine GetLibelle() const override { return GetLibelleRemise(); }
  const uint8_t* GetBanque() const override;
  EDate GetDateRemise() const override { return GetDateDeRemise(); }
  bool IsDefinitive() const override { return false; }
  void SetDefinitive(bool) override {}
  bool GetNumeroRemise(char* prefixe, int32_t& numero) const override;
  void SaveGridState() override;

  // Tests answer in place of the print dialogs: the statement (true:
  // printed whole) and the cheque letters.
  std::function<bool(bool validation)> m_imprimerBordereau;
  std::function<void()> m_imprimerLettres;

 protected:
  bool ImprimerVirement(bool validation) override;
  void LettresCheques() override;

 private:
  explicit CRemiseVirementView(std::unique_ptr<ELockFile> verrou);
  mutable std::vector<uint8_t> m_banque;
  // The table the statement's payments are tested with.
  mutable std::unique_ptr<CPaiementRemiseVirement> m_test;
};
