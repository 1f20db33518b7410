#pragma once
// CArtComplement: the page "Complément" of the article record view: the
// nature, the non-stock, time-billing and document flags, the bar codes'
// weight unit, the sale unit, packaging, packing, gross and net weights,
// the weight unit, the volume, the discount grid, the
// location, the customs nomenclature, the
// replacement article and the bar code, which CScanBarCode reads from a
// scanned or typed label ("Identification du code barre"): a recognised
// label gives the article its bar-code kind and bar code, and its code
// when it has none.
#include <cstdint>
#include <vector>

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
class RecordCheck;
class RecordChoice;
class RecordCombo;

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
         IDC_REMISE = 27146, IDC_REMPLACEMENT = 27145, IDC_CODE_BARRE = 27137, IDC_SCAN = 27320, IDC_TYPE = 27645,
         IDC_NATURE = 26230, IDC_FACTURABLE_ACHATS = 27141, IDC_IMPRIMABLE_VENTES = 27143, IDC_IMPRIMABLE_ACHATS = 27144,
         IDC_REMISES_PIED = 27142, IDC_ESCOMPTE = 27148, IDC_FRAIS_PORT = 27149, IDC_NON_METTEUR = 28337,
         IDC_TEMPS = 25726, IDC_LOCALISATION = 25317, IDC_NC8 = 27135, IDC_PESABLE = 28321, IDC_GRAMME = 28138,
         IDC_KILOGRAMME = 26554, IDC_UNITE_VENTE = 27147, IDC_CONDITIONNEMENT = 27128, IDC_POIDS_BRUT = 27129,
         IDC_VOLUME = 27131 };
  CArtComplement(CArticleFiche& fiche, QWidget* parent = nullptr);

  void OnSetActive();
  // "Code Barre :": the bar-code dialog on the record.
  void OnScan();
  QCheckBox* GetHorsStock() const { return m_horsStock; }
  EEdit* GetCodeBarre() const { return m_codeBarre; }
  QLabel* GetType() const { return m_type; }
  QPushButton* GetScan() const { return m_scan; }
  // Time billing first, then the document flags.
  const std::vector<RecordCheck*>& GetOptions() const { return m_options; }
  RecordChoice* GetUniteCodeBarre() const { return m_uniteCodeBarre; }
  RecordCombo* GetNature() const { return m_nature; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The nature, the flags and the weight unit as the record holds them;
  // time billing only for a non-stock article, the weighing unit only for
  // an article the scale weighs.
  void ShowOptions();

  CArticleFiche& m_fiche;
  QCheckBox* m_horsStock = nullptr;
  QComboBox* m_unite = nullptr;
  EEdit* m_codeBarre = nullptr;
  QLabel* m_type = nullptr;
  QPushButton* m_scan = nullptr;
  RecordCombo* m_nature = nullptr;
  std::vector<RecordCheck*> m_options;
  RecordCheck* m_pesable = nullptr;
  RecordChoice* m_uniteCodeBarre = nullptr;
};
