#pragma once
// The pages of the generic article window that hold its own data: the
// long description, the Infos text with the picture and the thumbnail,
// whether the generic article is sold on the web, and the web description
// with the web picture. The texts and pictures are the window's
// (CArtMasterFiche) until the save; a change sets its modification mark.
// User-interface thread.
#include <functional>

#include "ui/views/GResizablePage.h"

class CArtImage;
class CArtMasterFiche;
class CArtTexteRiche;
class QCheckBox;

// "Description longue".
class CArtMasterDesc : public GResizablePage {
 public:
  enum { IDD = 4621, IDC_TITRE = 26095 };
  CArtMasterDesc(CArtMasterFiche& fiche, QWidget* parent = nullptr);
  // The window's text shown again.
  void Charger();
  CArtTexteRiche* GetTexte() const { return m_texte; }

 protected:
  void showEvent(QShowEvent* event) override;
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;

 private:
  CArtMasterFiche& m_fiche;
  CArtTexteRiche* m_texte;
};

// "Infos. / Image / Vignette".
class CArtMasterInfos : public GResizablePage {
 public:
  enum { IDD = 4619 };
  CArtMasterInfos(CArtMasterFiche& fiche, QWidget* parent = nullptr);
  void Charger();
  CArtTexteRiche* GetTexte() const { return m_texte; }
  CArtImage* GetImage() const { return m_image; }
  CArtImage* GetVignette() const { return m_vignette; }

 protected:
  void showEvent(QShowEvent* event) override;
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;

 private:
  CArtMasterFiche& m_fiche;
  CArtTexteRiche* m_texte;
  CArtImage* m_image;
  CArtImage* m_vignette;
};

// "Web": "En vente sur le &Web" edits the record's web byte; `changer` is
// told of each change (the variant rows and the web pages follow).
class CArtMasterWeb : public GResizablePage {
 public:
  enum { IDD = 28034, IDC_WEB = 26023, IDC_TEXTE = 28033 };
  CArtMasterWeb(CArtMasterFiche& fiche, std::function<void()> changer, QWidget* parent = nullptr);
  // The box shows the record's byte.
  void Charger();
  QCheckBox* GetWeb() const { return m_web; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CArtMasterFiche& m_fiche;
  std::function<void()> m_changer;
  QCheckBox* m_web;
  bool m_chargement = false;
};

// "Web::Principal": the web description and the web picture.
class CArtMasterWebPrincipal : public GResizablePage {
 public:
  enum { IDD = 28036, IDC_TEXTE = 28131 };
  CArtMasterWebPrincipal(CArtMasterFiche& fiche, QWidget* parent = nullptr);
  void Charger();
  CArtTexteRiche* GetTexte() const { return m_texte; }
  CArtImage* GetImage() const { return m_image; }

 protected:
  void showEvent(QShowEvent* event) override;
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;

 private:
  CArtMasterFiche& m_fiche;
  CArtTexteRiche* m_texte;
  CArtImage* m_image;
};
