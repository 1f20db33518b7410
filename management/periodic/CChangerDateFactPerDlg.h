#pragma once
// CChangerDateFactPerDlg "Saisir une nouvelle date...": the date to give
// the invoices to generate dated before the last invoice of the dossier.
// Opening positions its document table on that invoice (the highest
// prefix and number of the invoices) and presets the date with its date;
// OK closes only when the company's chronology accepts an invoice of the
// chosen date. User-interface thread.
#include "business/documents/CPiece.h"
#include "framework/orvasse/EDate.h"
#include "ui/GDialog.h"

class GDateEdit;
class QLabel;

class CChangerDateFactPerDlg : public GDialog {
 public:
  enum { IDD = 4702, IDC_DATE = 27459, IDC_TEXTE = 25922 };
  explicit CChangerDateFactPerDlg(QWidget* parent = nullptr);

  int DoModal() { return exec(); }
  // After OK, the chosen date.
  EDate m_date;
  // Positioned on the dossier's last invoice when there is one.
  CPiece& GetPieces() { return m_pieces; }
  bool HasDerniereFacture() const { return m_derniere; }
  EDate GetDateDerniereFacture() const;
  GDateEdit* GetDateEdit() const { return m_edit; }
  QLabel* GetTexte() const { return m_texte; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CPiece m_pieces;
  GDateEdit* m_edit;
  QLabel* m_texte;
  bool m_derniere = false;
};
