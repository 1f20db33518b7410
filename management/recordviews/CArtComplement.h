#pragma once
// CArtComplement: the page "Complément" of the article record view: the
// non-stock flag, packing, net weight and its unit, the discount grid, the
// replacement article and the bar code, which CScanBarCode reads from a
// scanned or typed label ("Identification du code barre"): a recognised
// label gives the article its bar-code kind and bar code, and its code
// when it has none.
#include <cstdint>

#include "base/Chaine.h"
#include "ui/GDialog.h"
#include "ui/views/GResizablePage.h"

class CArticleFiche;
class EEdit;
class GEditCombo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CScanBarCode : public GDialog {
 public:
  enum { IDD = 4758, IDC_CODE = 26397, IDC_TYPE = 25233, IDC_PREFIXE = 26880, IDC_ARTICLE = 26536, IDC_PRIX = 27645,
         IDC_POIDS = 26198, IDC_CLE = 27646 };
  // `article`: the article record the dialog completes on OK.
  CScanBarCode(uint8_t* article, QWidget* parent = nullptr);

  // The text decoded: its kind (0: not a label), the values shown.
  void OnChange();
  int GetKind() const { return m_kind; }
  QLineEdit* GetEdit() const { return m_edit; }
  QLabel* GetValeur(int id) const;
  // The name of a bar-code kind (1 to 6; empty otherwise).
  static Chaine NomType(int kind);

 protected:
  bool OnInitDialog() override;
  // A recognised label goes into the article; anything else cancels.
  void OnOK() override;
  // Return never closes the dialog: a scanner ends its codes with it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  uint8_t* m_article;
  int m_kind = 0;
  Chaine m_partie;
  QLineEdit* m_edit = nullptr;
  QLabel* m_type = nullptr;
  QLabel* m_labels[5] = {};
  QLabel* m_valeurs[5] = {};
};

class CArtComplement : public GResizablePage {
 public:
  enum { IDD = 4133, IDC_HORS_STOCK = 27578, IDC_COLISAGE = 27127, IDC_POIDS_NET = 27130, IDC_UNITE = 25662,
         IDC_REMISE = 27146, IDC_REMPLACEMENT = 27145, IDC_CODE_BARRE = 27137, IDC_SCAN = 27320, IDC_TYPE = 27645 };
  CArtComplement(CArticleFiche& fiche, QWidget* parent = nullptr);

  void OnSetActive();
  // "Code Barre :": the bar-code dialog on the record.
  void OnScan();
  QCheckBox* GetHorsStock() const { return m_horsStock; }
  EEdit* GetCodeBarre() const { return m_codeBarre; }
  QLabel* GetType() const { return m_type; }
  QPushButton* GetScan() const { return m_scan; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CArticleFiche& m_fiche;
  QCheckBox* m_horsStock = nullptr;
  QComboBox* m_unite = nullptr;
  EEdit* m_codeBarre = nullptr;
  QLabel* m_type = nullptr;
  QPushButton* m_scan = nullptr;
};
