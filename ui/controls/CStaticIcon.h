#pragma once
// CStaticIcon: the small picture (at most 16 × 16) of a variant range.
// A right click offers to choose a picture file or to remove the picture;
// the owner is told by a command (2378 chosen, 2377 removed) and stores
// the file's path. The file dialog opens in the folder of the last
// picture chosen ("Répertoire" / "Images" of the program's settings).
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <functional>

#include "base/Chaine.h"

class QMenu;

class CStaticIcon : public QLabel {
 public:
  enum { kMenu = 7068, ID_CHOISIR = 20451, ID_SUPPRIMER = 20452 };
  enum { NOTIFY_SUPPRIME = 2377, NOTIFY_CHOISI = 2378 };
  enum { IDS_FILTRE = 4678, IDS_TITRE = 4705, IDS_TROP_GRANDE = 7069 };
  static constexpr int kCoteMax = 16;

  CStaticIcon(int id, QWidget* parent);

  // Shows `icon`, or the default icon for a null one; the path becomes
  // empty. The bitmap held is dropped unless `keepBitmap`.
  void SetImage(const QIcon& icon, bool keepBitmap);
  bool HasImage() const { return !m_icon.isNull(); }
  const Chaine& GetPath() const { return m_path; }
  const QImage& GetBitmap() const { return m_bitmap; }

  QMenu* BuildMenu(QWidget* parent);
  void OnChooseImage();
  void OnRemoveImage();

  // Asks the user for a file (filter, folder, title); empty when cancelled.
  using FileChooser = std::function<Chaine(QWidget*, const Chaine& filter, const Chaine& folder, const Chaine& title)>;
  static void SetFileChooser(FileChooser chooser);
  // Asks the chooser in place for a file (the other picture pages share it).
  static Chaine ChooseFile(QWidget* parent, const Chaine& filter, const Chaine& folder, const Chaine& title);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Show();

  int m_id;
  QImage m_bitmap;
  QIcon m_icon;
  QIcon m_defaultIcon;
  Chaine m_path;
};
