#pragma once
// The web-shop pages of the article record view: CArtWebPresentation
// "Web" (whether the article is sold on the web shop, the date it was
// last sent) and CArtWebPrincipal "Web::Principal" (its categories, its
// web description and web picture), present while the article is sold on
// the web, as are CFamWebStockDispo "Web::Stock / Disponibilité" and
// CArtWebReferencement "Web::Référencement" (brand, delivery charge, page
// title and meta tags). Ticking or unticking the box adds or removes the
// web pages at once.
#include "management/referenceviews/CFamWeb.h"
#include "ui/views/GResizablePage.h"

class CArtImage;
class CArtTexteRiche;
class CArticleFiche;
class EEdit;
class GEditCombo;
class QCheckBox;
class QGridLayout;
class QLabel;
class RecordCheck;

// The date the article was last sent to the web shop ("Date du dernier
// envoi :"), shown only when it was sent.
class CArtWebDateEnvoi {
 public:
  CArtWebDateEnvoi(QWidget* page, CArticleFiche& fiche);
  // Its title and date in `row` of `layout`.
  void AddTo(QGridLayout& layout, int row);
  void Refresh();
  QLabel* GetDate() const { return m_date; }

 private:
  CArticleFiche& m_fiche;
  QLabel* m_titre;
  QLabel* m_date;
};

class CArtWebPresentation : public GResizablePage {
 public:
  enum { IDD = 28032, IDC_WEB = 26023 };
  CArtWebPresentation(CArticleFiche& fiche, QWidget* parent = nullptr);
  ~CArtWebPresentation() override;
  void OnSetActive();
  QCheckBox* GetWeb() const { return m_web; }
  CArtWebDateEnvoi& GetDateEnvoi() { return *m_envoi; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CArticleFiche& m_fiche;
  QCheckBox* m_web = nullptr;
  CArtWebDateEnvoi* m_envoi = nullptr;
};

class CArtWebPrincipal : public GResizablePage {
 public:
  enum { IDD = 28023, IDC_CATEGORIE1 = 26223, IDC_CATEGORIE2 = 26216, IDC_CATEGORIE3 = 26217, IDC_TEXTE = 26218 };
  static constexpr int kTexteMax = 4000;
  CArtWebPrincipal(CArticleFiche& fiche, QWidget* parent = nullptr);
  ~CArtWebPrincipal() override;
  void OnSetActive();
  QLabel* GetCategorie1() const { return m_categorie1; }
  CArtTexteRiche* GetTexte() const { return m_texte; }
  CArtImage* GetImage() const { return m_image; }

 protected:
  void showEvent(QShowEvent* event) override;
  // A category typed that names no family is cleared.
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;

 private:
  CArticleFiche& m_fiche;
  QLabel* m_categorie1 = nullptr;
  GEditCombo* m_categories[2] = {};
  CArtTexteRiche* m_texte = nullptr;
  CArtImage* m_image = nullptr;
  CArtWebDateEnvoi* m_envoi = nullptr;
};

class CArtWebReferencement : public CFamWebReferencement {
 public:
  enum { IDD = 28025, IDC_MARQUE = 26226, IDC_COLLECTION = 27578, IDC_FRAIS_LIVRAISON = 27660 };
  explicit CArtWebReferencement(CFichiersView& view, QWidget* parent = nullptr);
  void OnSetActive() override;
  EEdit* GetMarque() const { return m_marque; }
  RecordCheck* GetCollection() const { return m_collection; }

 private:
  // The brand is typed only while the collection does not stand for it.
  void ActiverMarque();
  EEdit* m_marque;
  RecordCheck* m_collection;
};
