#pragma once
// CVendeurPasswordDlg ("Saisie du mot de passe vendeur"): asks a given
// salesperson for his password and checks it; nobody logs in here. The
// password is asked only while the register asks salespersons theirs.
// User-interface thread.
#include "base/Chaine.h"
#include "register/touch/CCaisseDialog.h"

class CTactileEdit;
class QLabel;

class CVendeurPasswordDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int { IDD = 4669, IDC_LIBELLE = 26639, IDC_MOT_DE_PASSE = 25668 };
  static constexpr int kInconnu = -1;

  explicit CVendeurPasswordDlg(const Chaine& code, QWidget* parent = nullptr);

  // IDOK (Accepted) when the password is right or none is asked, IDCANCEL
  // (Rejected) when cancelled, kInconnu at once when the code is no
  // salesperson's.
  int DoModal();
  int exec() override { return DoModal(); }

  QLabel* GetLibelle() const { return m_libelle; }
  CTactileEdit* GetEditMotDePasse() const { return m_motDePasse; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  Chaine m_code;
  QLabel* m_libelle = nullptr;
  CTactileEdit* m_motDePasse = nullptr;
};
