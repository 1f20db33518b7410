#pragma once
// CNewPrefGammesGal: the preferences page "Gestion des gammes": whether
// the dossier manages variant axes and how many (1 to 3), the automatic
// codes of generic articles and how the variant trees are filled. Once an
// axis table holds a record, variants can no longer be given up nor their
// number changed. Each change of the number makes the sheet add or remove
// the pages of the axes (CNewPrefGamme), one per axis: its labels, the
// length of its codes and its picture.
#include <memory>

#include "base/Chaine.h"
#include "management/app/preferences/CNewPrefPage.h"

class CImages;
class CStaticIcon;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Whether one of the axis tables holds a record (variants in use).
bool GammesUtilisees();

class CNewPrefGammesGal : public CNewPrefPage {
 public:
  enum {
    IDD = 4738, IDC_GERER = 27476, IDC_NOMBRE = 27580, IDC_SPIN_NOMBRE = 27579, IDC_CODIFICATION = 27027,
    IDC_REDUIRE = 27621, IDC_DEPLIER = 26554, IDC_INTELLIGENT = 26556
  };
  enum : unsigned { IDS_GESTION_GAMMES = 6991 };
  static constexpr int kMinGammes = 1, kMaxGammes = 3;
  // The registry value of the tree-filling choice, under "Settings".
  static constexpr const char* kRemplissage = "RemplissageArbreGammes";

  explicit CNewPrefGammesGal(uint8_t* record, QWidget* parent = nullptr);

  QCheckBox* GetGerer() const { return m_gerer; }
  QLineEdit* GetNombre() const { return m_nombre; }
  bool IsGerer() const;
  // The tree-filling choice: 0 all folded, 1 all unfolded, 2 smart.
  int GetRemplissage() const;
  // Greys what can no longer change once variants are in use.
  void Refresh();
  // "Nombre de gammes :" changed: kept between 1 and 3 while variants are
  // managed, then the sheet shows one page per axis.
  void OnNombreChanged();
  // "Gérer les gammes" clicked: two axes when there were none, none when
  // cleared.
  void OnGererClicked();

 protected:
  void OnInitDialog() override;

 private:
  uint16_t Nombre() const;
  void SetNombre(uint16_t n);
  void ShowNombre();

  uint8_t* m_record;
  QCheckBox* m_gerer = nullptr;
  QLineEdit* m_nombre = nullptr;
  QSpinBox* m_spin = nullptr;
  QRadioButton* m_remplissage[3] = {};
  bool m_showing = false;
};

class CNewPrefGamme : public CNewPrefPage {
 public:
  enum {
    IDD = 4739, IDC_SINGULIER = 27582, IDC_PLURIEL = 26369, IDC_LONGUEUR = 27583, IDC_SPIN_LONGUEUR = 27581,
    IDC_IMAGE = 27596, IDC_INSERER = 26313
  };
  // The labels of an axis: at most 32 characters.
  static constexpr int kCaracteresMax = 32;

  // The page of axis `axe` (1 to 3) over the company record.
  CNewPrefGamme(int axe, uint8_t* record, QWidget* parent = nullptr);
  ~CNewPrefGamme() override;

  int GetAxe() const { return m_axe; }
  const Chaine& GetSingulier() const { return m_singulier; }
  const Chaine& GetPluriel() const { return m_pluriel; }
  int GetLongueur() const { return m_longueur; }
  int GetMin() const { return m_min; }
  int GetMax() const { return m_max; }
  QLineEdit* GetEditSingulier() const { return m_editSingulier; }
  QLineEdit* GetEditPluriel() const { return m_editPluriel; }
  QLineEdit* GetEditLongueur() const { return m_editLongueur; }
  CStaticIcon* GetImage() const { return m_image; }
  // The length typed into the page; false when it is no number.
  bool ReadLongueur();
  // Whether the length typed lies within the range.
  bool IsLongueurValide() const;
  // The range of the length: 1 to 10 minus the number of axes; a length
  // outside it is brought to the nearest bound.
  void AdjustRange();
  // Reads the length back and greys what can no longer change.
  void Refresh();
  // Stores or removes the picture chosen on the page (its own
  // transaction, nested in the caller's); false when it could not.
  bool SaveImage();

 protected:
  void OnInitDialog() override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  Chaine CodeImage() const;
  void ShowLongueur();
  void OnLongueurChanged();

  enum class EImage { aucune, choisie, supprimee };
  int m_axe;
  uint8_t* m_record;
  Chaine m_singulier;
  Chaine m_pluriel;
  int m_longueur = 0;
  int m_min = 1;
  int m_max = 9;
  QLineEdit* m_editSingulier = nullptr;
  QLineEdit* m_editPluriel = nullptr;
  QLineEdit* m_editLongueur = nullptr;
  QSpinBox* m_spin = nullptr;
  CStaticIcon* m_image = nullptr;
  QPushButton* m_inserer = nullptr;
  std::unique_ptr<CImages> m_pending;
  EImage m_etatImage = EImage::aucune;
  bool m_showing = false;
};
