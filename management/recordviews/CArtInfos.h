#pragma once
// The pages of the article record view that hold its free texts and
// pictures: CArtInfos "Infos. / Image" (notes, main picture, a link to a
// document or a web address), CArtDesc "Description longue", CArtVignette
// "Vignette, Raccourci Clavier et Fidélité" (thumbnail and the keyboard
// shortcut of the register). Each reads its text, picture or shortcut once
// per record; the record view stores them after a save.
#include <cstdint>

#include "ui/views/GResizablePage.h"

class CArtImage;
class CArtTexteRiche;
class CArticleFiche;
class GFileNameEdit;
class QLabel;
class QPushButton;
class EEdit;
class RecordCheck;

class CArtInfos : public GResizablePage {
 public:
  enum { IDD = 4132, IDC_LIEN = 28159, IDC_OUVRIR = 28161 };
  // "Lien trop long (%d caractères): il ne doit pas dépasser %d caractères"
  static constexpr unsigned kLienTropLong = 7042;
  static constexpr int kLienMax = 127;

  CArtInfos(CArticleFiche& fiche, QWidget* parent = nullptr);

  void OnSetActive();
  // The link typed: cut to 127 characters with a message, into the record.
  void OnLienChange();
  // "Accéder au document": a web address (http, https, or www.), an
  // existing document or a folder, opened once the user saw it and said
  // yes (OuvrirLienExterne).
  void OnOuvrir();

  GFileNameEdit* GetLien() const { return m_lien; }
  QPushButton* GetOuvrir() const { return m_ouvrir; }
  CArtTexteRiche* GetTexte() const { return m_texte; }
  CArtImage* GetImage() const { return m_image; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CArticleFiche& m_fiche;
  CArtTexteRiche* m_texte = nullptr;
  CArtImage* m_image = nullptr;
  GFileNameEdit* m_lien = nullptr;
  QPushButton* m_ouvrir = nullptr;
  bool m_chargement = false;
};

class CArtDesc : public GResizablePage {
 public:
  enum { IDD = 4471 };
  CArtDesc(CArticleFiche& fiche, QWidget* parent = nullptr);
  void OnSetActive();
  CArtTexteRiche* GetTexte() const { return m_texte; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CArticleFiche& m_fiche;
  CArtTexteRiche* m_texte = nullptr;
};

class CArtVignette : public GResizablePage {
 public:
  enum { IDD = 4605, IDC_RACCOURCI = 26519, IDC_NOUVEAU = 26518, IDC_SUPPRIMER = 26145, IDC_POINTS = 27129,
         IDC_EXCLURE = 27427 };
  CArtVignette(CArticleFiche& fiche, QWidget* parent = nullptr);
  void OnSetActive();
  // "&Nouveau": the shortcut dialog; OK gives the article its key.
  void OnNouveau();
  // The key the shortcut dialog gave (0: none).
  void SetRaccourci(int32_t key);
  QLabel* GetRaccourciLabel() const { return m_raccourci; }
  QPushButton* GetSupprimer() const { return m_supprimer; }
  CArtImage* GetImage() const { return m_image; }
  // The loyalty points, edited only while the article is not excluded.
  EEdit* GetPoints() const { return m_points; }
  RecordCheck* GetExclure() const { return m_exclure; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowRaccourci();
  void ShowFidelite();

  CArticleFiche& m_fiche;
  CArtImage* m_image = nullptr;
  QLabel* m_raccourci = nullptr;
  QPushButton* m_supprimer = nullptr;
  EEdit* m_points = nullptr;
  RecordCheck* m_exclure = nullptr;
};
