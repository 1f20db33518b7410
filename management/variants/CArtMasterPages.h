#pragma once
// The pages of the generic article window that hold its own data: the
// statistics page's choices (what it shows, thousands, the depot tab),
// the long description, the Infos text with the picture and the thumbnail,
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
class QComboBox;
class QTabBar;

// "Statistiques": what the figures show (stock quantities, stock values,
// turnover and margins), in thousands or not, and for which depot ("Tous"
// or one of them: the tabs show with two depots or more).
class CArtMasterStat : public GResizablePage {
 public:
  enum { IDD = 4618, IDC_AFFICHAGE = 25143, IDC_K = 26075, IDC_ONGLETS = 28072 };
  static constexpr unsigned kStockQte = 5423, kStockVal = 5424, kCAMarges = 5425, kStatsEnK = 5718, kTous = 5819;
  explicit CArtMasterStat(QWidget* parent = nullptr);
  ~CArtMasterStat() override;
  QComboBox* GetAffichage() const { return m_affichage; }
  QCheckBox* GetK() const { return m_k; }
  QTabBar* GetOnglets() const { return m_onglets; }

 private:
  QComboBox* m_affichage;
  QCheckBox* m_k;
  QTabBar* m_onglets;
};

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
