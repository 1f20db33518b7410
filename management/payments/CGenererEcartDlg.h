#pragma once
// "Génération d'écritures d'écart" (command "&Ecart de règlements..."):
// the options of the write-off of small balances (COptionEcart: the
// parties, the thresholds, the date, the payment mode of type "Ecart" and
// the comment; in the internal mode whether the differences come from the
// S.O.C. or are counted over a period), then the run of CGenerationEcarts
// after a confirmation, under the lock that the customer payments hold.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include "base/Chaine.h"
#include "business/payments/CGenerationEcarts.h"
#include "ui/GDialog.h"

class CDateEdit;
class EComboDefaultDate;
class GDateEdit;

class COptionEcart : public QWidget {
 public:
  enum {
    IDD = 4465,
    IDC_CLIENTS = 25933,
    IDC_FOURNISSEURS = 25934,
    IDC_GROUPE_ECART = 28080,
    IDC_SOC = 28079,
    IDC_ECHEANCES = 26554,
    IDC_PERIODE = 25379,
    IDC_DU = 25265,
    IDC_AU = 25267,
    IDC_MINIMAL = 26110,
    IDC_MAXIMAL = 26109,
    IDC_DATE = 26841,
    IDC_MODE = 25205,
    IDC_COMMENTAIRE = 25330,
  };
  explicit COptionEcart(QWidget* parent);
  ~COptionEcart() override;
  // The choices made, read from the controls.
  CGenerationEcarts::Options Lire() const;
  bool IsInterne() const { return m_interne; }

 private:
  void ActiverPeriode();
  bool m_interne = false;
  QRadioButton* m_clients = nullptr;
  QRadioButton* m_fournisseurs = nullptr;
  QGroupBox* m_groupeEcart = nullptr;
  QRadioButton* m_soc = nullptr;
  QRadioButton* m_echeances = nullptr;
  QGroupBox* m_groupePeriode = nullptr;
  EComboDefaultDate* m_periode = nullptr;
  CDateEdit* m_du = nullptr;
  CDateEdit* m_au = nullptr;
  EDate m_dateDu, m_dateAu;
  Chaine m_clePeriode;
  QLineEdit* m_minimal = nullptr;
  QLineEdit* m_maximal = nullptr;
  GDateEdit* m_date = nullptr;
  QComboBox* m_mode = nullptr;
  QLineEdit* m_commentaire = nullptr;
};

class CGenererEcartDlg : public GDialog {
 public:
  enum { IDD = 4081 };
  explicit CGenererEcartDlg(QWidget* parent);
  COptionEcart* GetOptions() const { return m_options; }
  // The message the last OK ended with (a refusal, or the run's result).
  const Chaine& GetMessage() const { return m_message; }
  const CGenerationEcarts::Bilan& GetBilan() const { return m_bilan; }

 protected:
  void OnOK() override;

 private:
  int Dire(const Chaine& texte, int boutons, int icone);
  COptionEcart* m_options = nullptr;
  Chaine m_message;
  CGenerationEcarts::Bilan m_bilan;
};

// Command 6326: the dialog over the main window.
void GenererEcartsReglements(QWidget* parent);
