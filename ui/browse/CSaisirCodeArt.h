#pragma once
// CSaisirCodeArt: the code of an article's copy in a dossier of one depot,
// with the copy's initial quantity (the dossier's quantity decimals) and
// its date, which starts at the later of today and the depot's last
// inventory. A package or an article out of stock asks no quantity nor
// date. A quantity other than 0 goes into the depot as a stock entry at
// that date, in the copy's transaction.
#include "ui/browse/CSaisirCodeDlg.h"

class CDateEdit;
class QLabel;

class CSaisirCodeArt : public CSaisirCodeDlg {
 public:
  enum { IDD = 4448, IDC_LBL_QUANTITE = 25434, IDC_QUANTITE = 25431, IDC_LBL_DATE = 25818, IDC_DATE = 26841 };
  enum { IDS_QUANTITE = 28912, IDS_DATE = 28913, IDS_QUANTITE_INVALIDE = 28914 };

  // `genre`: the source article's kind (CArticle::typeForfait and
  // typeHorsStock ask no quantity).
  CSaisirCodeArt(uint32_t tableId, const uint8_t* source, uint8_t genre, QWidget* parent = nullptr);
  ~CSaisirCodeArt() override;

  QLineEdit* GetQuantiteEdit() const { return m_quantite; }
  CDateEdit* GetDateEdit() const { return m_date; }

 protected:
  bool AvantEcriture() override;

 private:
  QLineEdit* m_quantite = nullptr;
  CDateEdit* m_date = nullptr;
  QLabel* m_lblQuantite = nullptr;
  QLabel* m_lblDate = nullptr;
};
