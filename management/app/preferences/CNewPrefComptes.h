#pragma once
// CNewPrefComptes: the preferences page "Racines de comptes comptables":
// the accounts the accounting transfer posts to, for customers or
// suppliers (one kind shown at a time: the root of their accounts, how an
// account number is made for a new party, the discount, additional
// discount, settlement discount and miscellaneous accounts), for sales or
// purchases by zone, and the down-payment, bank and value accounts. The
// page edits the application's company record in place; the sheet's OK
// checks every account number.
#include <vector>

#include "management/app/preferences/CNewPrefPage.h"

class EEditNoCompta;
class QCheckBox;
class QRadioButton;

class CNewPrefComptes : public CNewPrefPage {
 public:
  enum {
    IDD = 4362, IDC_CLIENT = 26868, IDC_FOURNISSEUR = 26871, IDC_RACINE = 26769, IDC_MODE_RACINE = 26151,
    IDC_MODE_CODE = 26155, IDC_MODE_RAISON = 26159, IDC_REMISE = 26774, IDC_COMPTA_REMISE = 25791,
    IDC_REMISE_SUP = 26770, IDC_COMPTA_REMISE_SUP = 25790, IDC_ESCOMPTE = 26775, IDC_DIVERS = 26773,
    IDC_VENTE = 26749, IDC_ACHAT = 26771, IDC_NATIONAL = 26765, IDC_UE = 26763, IDC_INTERNATIONAL = 26766,
    IDC_PORT = 26767, IDC_ACOMPTE = 26776, IDC_BANQUE = 26768, IDC_VALEURS = 25314, IDC_DECAISSEMENT = 25315
  };
  // The account classes that position the chooser.
  enum { kClasseVentes = 700, kClasseAchats = 600, kClasseBanque = 512, kClasseValeurs = 51 };

  explicit CNewPrefComptes(uint8_t* record, QWidget* parent = nullptr);

  QRadioButton* GetClient() const { return m_client; }
  QRadioButton* GetFournisseur() const { return m_fournisseur; }
  QRadioButton* GetVente() const { return m_vente; }
  QRadioButton* GetAchat() const { return m_achat; }
  QRadioButton* GetMode(int mode) const { return m_modes[mode - 1]; }
  // The account field `id` of the page.
  EEditNoCompta* GetCompte(int id) const;
  QCheckBox* GetComptaRemise() const { return m_comptaRemise; }
  QCheckBox* GetComptaRemiseSup() const { return m_comptaRemiseSup; }

 protected:
  void OnInitDialog() override;

 private:
  // Binds the party group to the customers' or the suppliers' fields.
  void ShowTiers();
  // Binds the zone group to the sales or the purchases fields.
  void ShowZone();
  // The party kind shown: its fields' offsets.
  bool Fournisseurs() const;
  EEditNoCompta* NewCompte(int id, QWidget* parent);

  uint8_t* m_record;
  QRadioButton* m_client = nullptr;
  QRadioButton* m_fournisseur = nullptr;
  QRadioButton* m_vente = nullptr;
  QRadioButton* m_achat = nullptr;
  QRadioButton* m_modes[3] = {};
  QCheckBox* m_comptaRemise = nullptr;
  QCheckBox* m_comptaRemiseSup = nullptr;
  std::vector<EEditNoCompta*> m_comptes;
};
