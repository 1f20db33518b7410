#pragma once
// CEnCompteDlg ("Vente en compte"): the customer of a sale on account. The
// cashier types a customer code or picks one from the customers' list; OK
// is enabled only while the field names a customer. The register's default
// customer and a customer whose account is blocked are refused.
// User-interface thread.
#include "base/Chaine.h"
#include "register/touch/CCaisseDialog.h"

class CRegisterSettings;
class GEditCombo;
class QLabel;

class CEnCompteDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int { IDD = 4569, IDC_CLIENT = 26685 };
  enum : unsigned { kMsgClientParDefaut = 6625 };

  // `code`: the customer of the ticket; `settings`: the register's (null:
  // no default customer).
  CEnCompteDlg(QWidget* parent, const Chaine& code, const CRegisterSettings* settings);
  ~CEnCompteDlg() override;

  // After OK, the chosen customer's code.
  Chaine GetCodeClient() const { return m_strCode; }
  GEditCombo* GetCombo() const { return m_combo; }

  // The register's default customer ("Ventes", "Client par défaut") is
  // `code`: both compared as the customer key holds them.
  static bool IsClientParDefaut(const CRegisterSettings* settings, const Chaine& code);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool event(QEvent* event) override;

 private:
  // OK follows whether the field names a customer.
  void VerifierClient();

  GEditCombo* m_combo = nullptr;
  const CRegisterSettings* m_settings;
  Chaine m_strCode;
};
