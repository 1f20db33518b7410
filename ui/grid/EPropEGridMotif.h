#pragma once
// "Motifs": the background of a grid, a pattern of one colour on another
// and a picture. The patterns offered, with the hatch style each stores in
// the grid's layout: "Aucun" stores 0 (the plain background); "Horizontal"
// has a value of its own, so that it is told apart from no pattern when
// the layout is read again.
#include <QImage>
#include <QStringList>

#include "base/Chaine.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GLayoutSettings.h"

class CWndImage;
class GURLButton;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

class EPropEGridMotif : public EGridPropPage {
 public:
  enum { IDD = 4116 };
  enum {
    IDC_PATTERN = 25047, IDC_PATTERN_COLOR = 25043, IDC_BACK = 25046, IDC_SAMPLE = 25049, IDC_PICTURE = 25048,
    IDC_PLACEHOLDER = 26847, IDC_INSERT = 26313
  };
  enum { IDM_MENU = 4467, ID_SUPPRIMER = 20011, ID_CHOISIR = 20012, ID_INFO = 20013 };
  enum { IDS_TITRE = 4705, IDS_FILTRE = 5380 };

  // The hatch style of a horizontal pattern (Windows hatch style 0 is the
  // layouts' "no pattern").
  static constexpr int kHatchHorizontal = GLayoutSettings::kHatchHorizontal;
  static constexpr int kEntries = 7;

  // The labels of the entries, in order.
  static QStringList Labels();
  // The hatch style stored for entry `entry` (0 for an entry out of range).
  static int HatchOfEntry(int entry);
  // The first entry storing `hatch`; 0 when none does.
  static int EntryOfHatch(int hatch);

  explicit EPropEGridMotif(EGridPropSheet* sheet);

  // The grid's present background, when the sheet opens.
  void TakeGridBackground();
  // What the "Styles" defaults do here: no picture, white on white, no
  // pattern; shown again when the page is made.
  void SetDefaults();

  uint32_t GetBackColor() const { return m_back; }
  uint32_t GetPatternColor() const { return m_pattern; }
  int GetHatch() const { return m_hatch; }
  const Chaine& GetPicturePath() const { return m_path; }
  const QImage& GetPicture() const { return m_picture; }

  void OnPattern(int entry);
  void OnBackColour();
  void OnPatternColour();
  // Asks for a picture file; false when none was chosen or it does not
  // read.
  bool OnChoosePicture();
  // The same with the file given.
  bool SetPicture(const Chaine& path);
  void OnRemovePicture();
  // The context menu: "&Choisir une image", "&Supprimer l'image" and the
  // picture's information, the last two greyed without a picture.
  QMenu* BuildMenu(QWidget* parent);
  void Write() override;

 protected:
  void OnCreate() override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Refresh();
  void ShowPicture();
  void ChooseColour(uint32_t& target);

  uint32_t m_back = 0xFFFFFF;
  uint32_t m_pattern = 0xFFFFFF;
  int m_hatch = 0;
  Chaine m_path;
  QImage m_picture;
  int m_flag = 1;  // shown, unless the layout says otherwise
  QComboBox* m_combo = nullptr;
  QPushButton* m_patternButton = nullptr;
  QLabel* m_sample = nullptr;
  CWndImage* m_image = nullptr;
  QLabel* m_placeholder = nullptr;
  GURLButton* m_insert = nullptr;
};
