#pragma once
// CWizBonAchatsDlg: the page of choices of the voucher generation (menu
// command 20251): loyalty vouchers for the card holders of a customer and
// customer-family range under the loyalty programmes ticked, or a plain
// run of vouchers or gift cheques; the date, label, amount, number and
// validity of the documents. Finish writes the choices into the wizard's
// settings. ExecuterCommandeBonsAchat runs the whole command.
#include <QDialog>

#include "register/ticket/CWizBonAchats.h"

class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

class CWizBonAchatsDlg : public QDialog {
  Q_OBJECT
 public:
  CWizBonAchatsDlg(CGenerationBonsAchat& wizard, QWidget* parent);

  // The choices shown into the wizard's settings.
  void Appliquer();

  QRadioButton* m_fidelite;
  QRadioButton* m_serie;
  QCheckBox* m_chequesCadeau;
  QCheckBox* m_plageClients;
  QLineEdit* m_clientDe;
  QLineEdit* m_clientA;
  QCheckBox* m_plageFamilles;
  QLineEdit* m_familleDe;
  QLineEdit* m_familleA;
  QListWidget* m_programmes;  // the programmes in use, ticked to take part
  QDateEdit* m_date;
  QLineEdit* m_libelle;
  QDoubleSpinBox* m_montant;
  QSpinBox* m_nombre;
  QSpinBox* m_validite;

 private:
  void MajEtats();
  CGenerationBonsAchat& m_wizard;
};

// Command 20251: the page of choices under the operation's lock, the
// generation, then the vouchers printed (report "BonsAchat") or the
// message that none was made.
void ExecuterCommandeBonsAchat(QWidget* parent, const CRegisterSettings* settings);
