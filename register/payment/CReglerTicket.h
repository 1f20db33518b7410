#pragma once
// CReglerTicket: "Régler" of the payments entry, the settlement of the
// selected tickets by one payment: the payment mode (the first cash mode
// for a refund), the date, the comment and the total of the tickets; OK
// writes the settlement through the entry's controller and stays open when
// it refuses. CReglerTicketExcedent: what becomes of the surplus of an
// advanced settlement. User-interface thread.
#include "ui/GDialog.h"

class CDateEdit;
class CSaisieReglementsModele;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CReglerTicket : public GDialog {
 public:
  enum { IDD = 4603, IDC_MODE = 26295, IDC_DATE = 26297, IDC_COMMENTAIRE = 4558, IDC_TOTAL = 25239 };

  explicit CReglerTicket(CSaisieReglementsModele& vue, QWidget* parent = nullptr);
  ~CReglerTicket() override;

  QComboBox* GetMode() const { return m_mode; }
  CDateEdit* GetDate() const { return m_date; }
  QLineEdit* GetCommentaire() const { return m_commentaire; }
  QLabel* GetTotal() const { return m_total; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CSaisieReglementsModele& m_vue;
  QComboBox* m_mode = nullptr;
  CDateEdit* m_date = nullptr;
  QLineEdit* m_commentaire = nullptr;
  QLabel* m_total = nullptr;
};

class CReglerTicketExcedent : public GDialog {
 public:
  enum { IDD = 4929, IDC_CONSERVER = 28138, IDC_AVOIR = 26554 };

  explicit CReglerTicketExcedent(QWidget* parent = nullptr);
  // "Générer un avoir de la différence" was chosen.
  bool IsAvoir() const;
  QRadioButton* GetConserver() const { return m_conserver; }
  QRadioButton* GetAvoir() const { return m_avoir; }

 private:
  QRadioButton* m_conserver = nullptr;
  QRadioButton* m_avoir = nullptr;
};
