#pragma once
// CWndImage: the picture of a record form, shown at its natural size or
// fitted into the window with its proportions kept, left, centred or
// right, on the button-face colour. Its context menu lets the user choose
// or delete the picture (the parent does the work, sent the command)
// and change the fit and alignment, remembered for
// every image window under "Images" of the program's settings. A window
// whose parent shows the picture's properties also offers them there.
//
// CInfoImage: the dialog telling a picture's dimensions and colours.
#include <QDialog>
#include <QImage>
#include <QRect>
#include <QWidget>

class QLabel;
class QMenu;

class CWndImage : public QWidget {
 public:
  enum { modeNaturel = 2, modeAjuste = 6 };
  enum { alignGauche = 2, alignCentre = 3, alignDroite = 4 };
  enum { kMenu = 4467, kMenuSecond = 20631 };
  enum {
    ID_SUPPRIMER = 20011, ID_CHOISIR = 20012, ID_CENTRE = 20147, ID_GAUCHE = 20148, ID_DROITE = 20149,
    ID_AJUSTER = 20150, ID_CHOISIR_2 = 20457, ID_SUPPRIMER_2 = 20458, ID_PROPRIETES = 20013
  };

  explicit CWndImage(QWidget* parent = nullptr);

  // Takes the place of `placeholder` (geometry, id, picture): false when it
  // or its parent does not exist.
  bool ReplaceStatic(QWidget* placeholder, int id);

  void SetMenu(int menu) { m_menu = menu; }
  int GetMenu() const { return m_menu; }
  // The menu carries the picture's properties (sent to the parent as the
  // other picture commands), greyed while there is no picture.
  void SetProprietes(bool offered) { m_proprietes = offered; }
  // The parent shows the same menu around the picture: a click on the
  // picture shows the picture's alone.
  void SetMenuParent(bool shown) { m_menuParent = shown; }
  void SetBitmap(const QImage& bitmap);
  const QImage& GetBitmap() const { return m_bitmap; }
  void SetDisplayMode(int mode);
  // 0 leaves an alignment unchanged.
  void SetAlignment(int horizontal, int vertical);
  QRect GetDestRect() const { return m_dest; }

  // The context menu, its items checked and greyed as they stand.
  QMenu* BuildMenu(QWidget* parent);
  void OnCommand(int id);
  // The properties dialog of the picture shown, modal; false, nothing
  // shown, without a picture.
  bool ShowProprietes(QWidget* parent) const;

  // The settings shared by every image window.
  static int DisplayMode() { return s_mode; }
  static bool Fit() { return s_fit; }
  static int RememberedAlignment() { return s_align; }
  // Forgets what was read, for a new reading (tests).
  static void ResetSettings();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Layout(bool redraw);

  int m_id = 0;
  int m_menu = kMenu;
  bool m_proprietes = false;
  bool m_menuParent = false;
  QImage m_bitmap;
  QRect m_source;
  QRect m_dest;

  static bool s_read;
  static bool s_fit;
  static int s_align;
  static int s_mode;
  static int s_horizontal;
  static int s_vertical;
  static double s_zoom;
};

class CInfoImage : public QDialog {
 public:
  enum { IDD = 4162, IDC_DIMENSIONS = 27023, IDC_COULEURS = 27024, IDS_DIMENSIONS = 5107 };
  CInfoImage(const QImage& bitmap, QWidget* parent);
  // "%d x %d points" and the number of colours (2 to the bits per pixel).
  QString DimensionsText() const;
  QString ColoursText() const;

 private:
  QImage m_bitmap;
};
