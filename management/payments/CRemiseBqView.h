#pragma once
// CRemiseBqView: the back office's bank remittance window, the window both
// programs carry (reports/payments/CRemiseBqFenetre.h) with what only the
// back office has: the options and the bank file of a validation (LCR,
// direct debit, transfer), the bank details of a payment
// ("&Modifier la banque...", `CModifRIBDlg`) and the cell editors of the
// payment mode and the mandate sequence. Also the base of the
// disbursements of supplier payments (CRemiseVirementView).
// User-interface thread.
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "reports/payments/CRemiseBqFenetre.h"

class CRemiseBqView : public CRemiseBqFenetre {
 public:
  // The window of this process: brought forward when it exists; else made
  // in `area` (null: a window of its own). Null when the user lacks the
  // remittance right, payments are being entered, or another workstation
  // remits (the message shown).
  static CRemiseBqView* Ouvrir(QMdiArea* area, QWidget* parent = nullptr);
  static CRemiseBqView* GetOuverte();

  // "&Modifier la banque...": the bank details of the current payment.
  void ModifierBanque() override;

  // Chooses the bank file's path (empty: cancelled); tests answer.
  std::function<Chaine(const Chaine& propose, bool sepa)> m_choisirFichier;

 protected:
  using CRemiseBqFenetre::GetOuverte;
  CRemiseBqView(const GenreRemise& genre, std::unique_ptr<ELockFile> verrou, QWidget* parent);
  // The options of the payment type's file asked, the file chosen and
  // written under a temporary name; a SEPA direct debit's FIRST mandates
  // turned RECURRENT in the recording's transaction.
  bool PreparerFichier(int type, const std::vector<uint8_t>& banque, const remise_bq::Filtre& filtre,
                       FichierRemise& fichier) override;
  EControl* EditeurCellule(uint32_t column, QWidget* parent) override;

 private:
  // The options of the last validations.
  int m_codeEntree = 0, m_codeAcceptation = 0, m_typeCfonb = 0, m_typeVirement = 0;
  EDate m_dateValeur, m_datePrelevement, m_dateVirement;
};
