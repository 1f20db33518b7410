#pragma once
// CFuturNoPieceDlg: "Application de la Future numérotation des pièces":
// for invoices, delivery notes, customer orders, quotes and bank
// remittances, a new counter and the date from which it replaces the
// current one. The dialog edits a copy of the company record; OK checks
// the new counters against the documents and payments already numbered
// and writes the five schedules into the record; Cancel writes nothing.
#include <cstdint>
#include <vector>

#include "framework/orvasse/EDate.h"
#include "ui/GDialog.h"

class CEditCompteur;
class CSociete;
class QCheckBox;
class QComboBox;
class QDateEdit;

class CFuturNoPieceDlg : public GDialog {
 public:
  enum {
    IDD = 4084,
    IDC_TYPE = 25483,
    IDC_APPLIQUER = 26130,
    IDC_DATE = 26841,
    IDC_NUMERO = 26134,
    IDS_TITRE = 64933,
    IDS_REMISE = 5572,
  };
  // The kinds, by combo position: invoices, delivery notes, customer
  // orders, quotes, bank remittances.
  static constexpr int kNbTypes = 5;

  CFuturNoPieceDlg(QWidget* parent, CSociete& societe);

  // The day the schedules start from; tests choose it.
  void SetAujourdhui(const EDate& today) { m_today = today; }
  // The schedule of kind `kind` in the dialog's copy.
  EDate GetDate(int kind) const;
  const uint8_t* GetEntry(int kind) const;

  QComboBox* GetCombo() const { return m_combo; }
  QCheckBox* GetCheck() const { return m_check; }
  CEditCompteur* GetNumero() const { return m_numero; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnSelection();
  void OnCheck();
  int Offset(int kind) const;
  void SetDate(int kind, const EDate& date);
  // The check of the schedules; false with the message shown.
  bool Verifier();

  CSociete& m_societe;
  std::vector<uint8_t> m_copy;
  EDate m_today;
  QComboBox* m_combo = nullptr;
  QCheckBox* m_check = nullptr;
  QDateEdit* m_date = nullptr;
  CEditCompteur* m_numero = nullptr;
  bool m_filling = false;
};
