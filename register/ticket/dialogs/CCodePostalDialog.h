#pragma once
// CCodePostalDialog ("Code Postal"): the postcode and town of the
// customer of the sale, asked when the ticket is paid, or his refusal to
// give them. It works on the current ticket of the sales screen; OK also
// gives them to the customer unless he is the register's default one.
// "Annuler" leaves the ticket as it was. User-interface thread.
#include <vector>

#include "base/Chaine.h"
#include "register/touch/CCaisseDialog.h"

class EEditCombo;
class ETactileEditComboCP;
class CTactileEdit;

class CCodePostalDialog : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int { IDD = 28152, IDC_CP = 26367, IDC_VILLE = 26368, IDC_REFUS = 28308 };
  // The dialog's answer when the customer refuses.
  static constexpr int kRefus = 0;

  // `codeClient`: the ticket's customer.
  explicit CCodePostalDialog(const Chaine& codeClient, QWidget* parent = nullptr);

  // The list of the postcode combo (2128): the register's chooser; -1.
  virtual long OuvrirListe(EEditCombo* combo);
  void OnRefus();

  ETactileEditComboCP* GetComboCP() const { return m_cp; }
  CTactileEdit* GetVille() const { return m_ville; }
  CHoverButtonEx* GetRefus() const { return m_refus; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool event(QEvent* event) override;

 private:
  uint8_t* Entete() const;
  // The ticket's postcode, town and country as they were at the opening.
  void Restaurer();
  std::vector<uint8_t> m_avant;

  Chaine m_codeClient;
  ETactileEditComboCP* m_cp = nullptr;
  CTactileEdit* m_ville = nullptr;
  CHoverButtonEx* m_refus = nullptr;
};
