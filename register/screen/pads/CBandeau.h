#pragma once
// CBandeau: the banner pane of the sales screen: one picture on a plain
// background, placed by the display mode of the screen settings. The
// picture is a file chosen in the screen settings, kept in the dossier's
// pictures folder ("Images" beside the dossier), or the program's own
// banner when none is set or found.
#include <QPixmap>
#include <QWidget>

#include "base/Chaine.h"
#include "framework/palvik/ERegKey.h"
#include "register/touch/CXTPReportControlCaisse.h"

class CEcranVenteFrame;
class CStaticBandeau;

class CBandeau : public QWidget, public ICaissePaneInfos {
  Q_OBJECT

 public:
  // The program's own banner.
  static constexpr int kBitmapBandeau = 4805;
  // Display modes: centred, fitted, top left, stretched.
  enum { kCentre = 0, kAjuste = 1, kHautGauche = 2, kEtire = 3 };

  explicit CBandeau(CEcranVenteFrame* frame, QWidget* parent = nullptr);
  ~CBandeau() override;

  // The mode; with a picture, the picture placed by it and the pane
  // redrawn. Any other mode leaves the picture where it is.
  void SetPosition(int mode);
  int GetPosition() const { return m_mode; }
  // The picture shown; the one shown before.
  QPixmap SetImage(const QPixmap& image);
  // Loads the picture of the settings (the program's banner when no file
  // is found; none when the file found does not decode).
  void ChargerImage();
  CStaticBandeau* GetImage() const { return m_image; }

  // The folder that keeps the banner's pictures: "Images" in the folder
  // that holds the dossier (the screen's theme folder when it has one).
  static Chaine DossierImages();
  // The picture file of the settings; with `resoudre`, a bare name found
  // in the pictures folder, else beside the dossier, else in the "Themes"
  // folder (whether or not it is there).
  static Chaine GetFichierImage(bool resoudre);
  // Stores the picture file `path`. Mode 1 (2): a picture from elsewhere is
  // copied into the pictures folder (the "Themes" folder) under its name,
  // a different file already of that name being kept and the copy named
  // anew, and the value becomes the bare name; any other mode stores the
  // path. A file that does not decode as a picture is refused (false,
  // nothing copied or stored). A path that names no file deletes the value.
  static bool SetFichierImage(const Chaine& path, int mode);
  // The picture of a file, within the catalogue's limits; null when it
  // does not decode.
  static QImage LireImage(const Chaine& path);

  uint32_t GetCouleurFond1() const override;
  uint32_t GetCouleurFond2() const override;
  uint32_t GetCouleurPolice() const override;
  uint32_t GetCouleurBoutonNavigation() const override;

 protected:
  void resizeEvent(class QResizeEvent* event) override;
  void paintEvent(class QPaintEvent* event) override;
  void contextMenuEvent(class QContextMenuEvent* event) override;

 private:
  static ERegKey Cle();
  CEcranVenteFrame* m_frame;
  CStaticBandeau* m_image;
  int m_mode;
  QPixmap m_bitmap;
};
