#pragma once
// CParamBtnDlg "Paramétrage du bouton": the look of one touch button, its
// caption font (face, style, size, strike-out and underline), caption and
// face colours, and as the caller asks the record it stands for (a combo
// over a table), its picture and whether its caption is hidden. A preview
// button shows the choice; a click on it chooses its face colour.
//
// The caller fills the settings, runs the dialog and, after OK, reads the
// results from the same members; Cancel leaves them as they were.
#include <QPointer>
#include <cstdint>

#include "base/Chaine.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CCaisseDialog.h"

class CCouleurBouton;
class CHoverButtonEx;
class EDataTable;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class CParamBtnDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4543,
    IDC_FACE = 1136, IDC_STYLE = 1137, IDC_TAILLE = 1138,
    IDC_LIB_FACE = 1088, IDC_LIB_STYLE = 1089, IDC_LIB_TAILLE = 1090,
    IDC_BARRE = 1040, IDC_SOULIGNE = 1041, IDC_COULEUR = 1139, IDC_EXEMPLE = 1073, IDC_TEXTE_EXEMPLE = 1092,
    IDC_GROUPE_LIEN = 26544, IDC_LIB_LIEN = 26536, IDC_LIEN = 26560,
    IDC_APERCU = 26545, IDC_LEGENDE = 26559,
    IDC_GROUPE_IMAGE = 26546, IDC_AUCUNE_IMAGE = 26549, IDC_IMAGE_DEFAUT = 26553, IDC_IMAGE_SUIVANTE = 26472,
    IDC_FICHIER = 26561, IDC_PARCOURIR = 26562, IDC_MASQUER_TEXTE = 26557,
  };
  // A picture is accepted only when it decodes within these bounds.
  static constexpr int kImageCoteMax = 4096;
  static constexpr qint64 kImageOctetsMax = 16 << 20;

  // The record a button stands for: the combo lists the records of
  // `table` by key 0, showing the text field; the code field is the key.
  // Without a text field the code is shown.
  struct SLien {
    EDataTable* table = nullptr;
    int champCode = 0, tailleCode = 0;
    int champTexte = -1, tailleTexte = 0;
  };
  // At most this many records are listed.
  static constexpr int kLienMax = 2000;

  CParamBtnDlg(const screen_store::LogFont* police, QWidget* parent);
  ~CParamBtnDlg() override;

  // --- settings, and results after OK --------------------------------------
  Chaine m_titre = "Font";  // window title, and the combo's label with " :"
  Chaine m_texte;           // caption of the preview
  uint32_t m_couleurFond = screen_store::kOrange;
  uint32_t m_couleurTexte = 0;
  int m_largeur = 100, m_hauteur = 40;  // preview size
  int m_skin = 4803, m_skinLargeur = 400, m_skinHauteur = 50;
  bool m_compact = false;       // no label nor combo: the preview up in the link group
  bool m_sansLien = false;      // no link group at all
  bool m_apercuLegende = false; // a caption preview in place of the button
  bool m_groupeImage = false;   // the picture group shown
  bool m_imageAffichee = true;  // false: "&Aucune image"
  bool m_texteMasque = false;   // "&Masquer le texte"
  bool m_masquerTaille = false; // the size list hidden: the size stays as given
  Chaine m_fichierImage;
  SLien m_lien;
  Chaine m_codeLien;            // the record chosen in the combo
  screen_store::LogFont m_police;

  // The preview and the face colour chosen for it (what the colour
  // dialog's OK does on a click of the preview).
  CHoverButtonEx* GetApercu() const { return m_apercu; }
  QPushButton* GetApercuLegende() const { return m_legende; }
  void ChoisirCouleurFond(uint32_t couleur);
  // A text field of a record: its bytes up to the first zero.
  static Chaine ChampRecord(const void* record, int offset, int taille);
  // A picture file accepted: it decodes within the bounds.
  static bool ImageValide(const Chaine& path);

  void ApplyButtonTheme() override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Disposer();
  void RemplirLien();
  void MajImage();
  void MajApercu();
  screen_store::LogFont PoliceChoisie() const;
  void Parcourir();

  screen_store::LogFont m_initiale;
  QFontComboBox* m_face = nullptr;
  QListWidget* m_style = nullptr;
  QListWidget* m_taille = nullptr;
  QLabel* m_libTaille = nullptr;
  QCheckBox* m_barre = nullptr;
  QCheckBox* m_souligne = nullptr;
  CCouleurBouton* m_couleur = nullptr;
  QLabel* m_exemple = nullptr;
  QGroupBox* m_groupeLien = nullptr;
  QLabel* m_libLien = nullptr;
  QComboBox* m_comboLien = nullptr;
  CHoverButtonEx* m_apercu = nullptr;
  QPushButton* m_legende = nullptr;
  QGroupBox* m_groupeImg = nullptr;
  QRadioButton* m_aucune = nullptr;
  QRadioButton* m_defaut = nullptr;
  QRadioButton* m_suivante = nullptr;
  QLineEdit* m_fichier = nullptr;
  QPushButton* m_parcourir = nullptr;
  QCheckBox* m_masquer = nullptr;
  QList<QWidget*> m_boutonsBas;
  int m_tailleInitiale = -1;  // row of the size list at opening
  bool m_tailleChoisie = false;
  bool m_faceChoisie = false;
};
