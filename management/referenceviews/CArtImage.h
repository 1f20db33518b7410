#pragma once
// CArtImage: a picture of one kind of an article or an article family on a
// record view's page (main picture, thumbnail, web picture): the picture
// window, or the "Insérer une image" button while there is none; a picture
// chosen from a file (its folder kept as "Répertoire"/"Images") or
// removed, its properties, and the picture menu on a right click. The picture is the
// record view's own table (given by `images`) until the record is saved.
#include <QWidget>
#include <functional>

#include "base/Chaine.h"

class CImages;
class CWndImage;
class EPropertyPage;
class QPushButton;

class CArtImage : public QWidget {
 public:
  enum { IDC_INSERER = 26313, IDC_IMAGE = 25140, ID_SUPPRIMER = 20011, ID_CHOISIR = 20012, ID_PROPRIETES = 20013 };
  // "Choisir une image" and its file filter.
  static constexpr unsigned kTitre = 4705, kFiltre = 4678;

  // `images` gives the record view's picture table of the page's kind,
  // read for the record shown.
  CArtImage(std::function<CImages&()> images, EPropertyPage* page);
  // On a window of another kind: `modifie` is told of each picture chosen
  // or removed.
  CArtImage(std::function<CImages&()> images, QWidget* parent, std::function<void()> modifie);

  // The record's picture shown.
  void Refresh();
  // The file dialog, then ChoisirFichier.
  void OnChoisir();
  // The picture of the file at `path`; false when it could not be read (the
  // picture shown stays).
  bool ChoisirFichier(const Chaine& path);
  void OnSupprimer();
  // The picture's properties, modal; nothing without a picture.
  void OnProprietes();
  bool HasBitmap() const;
  CWndImage* GetImageWnd() const { return m_image; }
  QPushButton* GetInserer() const { return m_inserer; }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  // The picture commands of the menu.
  bool event(QEvent* event) override;

 private:
  void Construire();

  std::function<CImages&()> m_images;
  QWidget* m_proprietaire;
  std::function<void()> m_modifie;
  CWndImage* m_image = nullptr;
  QPushButton* m_inserer = nullptr;
};
