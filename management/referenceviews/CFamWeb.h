#pragma once
// The web-shop pages of the article-family record view: "Web" (whether
// the family is sold on the web shop), and, while it is, "Web::Principal"
// (its description and header texts and its web picture), "Web::Stock /
// Disponibilité" (how its articles' stock and availability are shown) and
// "Web::Référencement" (page title and meta tags). CFamWebDonnees holds
// the family's web texts and picture for the view until it is saved.
#include <functional>
#include <memory>

#include "base/Chaine.h"
#include "management/referenceviews/CFamPage.h"

class CArtImage;
class CArtTexteRiche;
class CImages;
class QGridLayout;
class QSpinBox;
class RecordCheck;
class RecordChoice;

class CFamWebDonnees {
 public:
  // The two texts, by the control that shows them.
  enum Texte { texteDescription, texteEntete, kNbTextes };
  // `code` gives the code of the stored family shown (empty for a new one).
  explicit CFamWebDonnees(std::function<Chaine()> code);
  ~CFamWebDonnees();

  // Each read the first time it is asked for the record shown.
  Chaine& GetTexte(Texte texte);
  CImages& GetImage();
  // Read again for the next record.
  void Oublier();
  // The principal page showed them: the save writes them back.
  bool IsCharge() const { return m_charge; }
  void SetCharge() { m_charge = true; }
  // The texts (deleted when empty) and the picture stored for family
  // `code`, when the principal page showed them; false at the first failed
  // write.
  bool Enregistrer(const Chaine& code);

 private:
  std::function<Chaine()> m_code;
  Chaine m_textes[kNbTextes];
  bool m_textesLus = false;
  std::unique_ptr<CImages> m_image;
  bool m_imageLue = false;
  bool m_charge = false;
};

class CFamWeb : public CFamPage {
 public:
  enum { IDD = 28033, IDC_WEB = 26023 };
  // `pagesWeb` adds or removes the three other web pages to match the
  // record.
  CFamWeb(CFichiersView& view, std::function<void()> pagesWeb, QWidget* parent = nullptr);
  void OnSetActive() override;
  RecordCheck* GetWeb() const { return m_web; }

 private:
  RecordCheck* m_web;
};

class CFamWebPrincipal : public CFamPage {
 public:
  enum { IDD = 28026, IDC_DESCRIPTION = 28131, IDC_ENTETE = 26368 };
  CFamWebPrincipal(CFichiersView& view, CFamWebDonnees& donnees, QWidget* parent = nullptr);
  void OnSetActive() override;
  // The view's texts and picture shown again (the record changed).
  void Charger();
  CArtTexteRiche* GetTexte(CFamWebDonnees::Texte texte) const { return m_textes[texte]; }
  CArtImage* GetImage() const { return m_image; }

 private:
  CFamWebDonnees& m_donnees;
  CArtTexteRiche* m_textes[CFamWebDonnees::kNbTextes] = {};
  CArtImage* m_image = nullptr;
};

class CFamWebStockDispo : public CFamPage {
 public:
  enum {
    IDD = 28027, IDD_ARTICLE = 28024, IDC_EN_STOCK = 26225, IDC_NIVEAU = 26224, IDC_DELAI_FOURNISSEUR = 28146, IDC_DELAI = 25486,
    IDC_SPIN = 26782, IDC_AFFICHER_DELAI = 26222, IDC_MONTRER = 26219, IDC_VENDRE = 26220, IDC_AUCUNE = 28128,
    IDC_RUPTURE = 28129, IDC_FOURNISSEUR = 28130, IDC_DISCONTINUE = 28131
  };
  static constexpr int kDelaiMax = 1000;
  // `article`: the page of the article record view, on the article's
  // settings (which it takes from its family).
  CFamWebStockDispo(CFichiersView& view, QWidget* parent = nullptr, bool article = false);
  void OnSetActive() override;
  RecordChoice* GetCause() const { return m_cause; }
  QSpinBox* GetDelai() const { return m_delai; }

 protected:
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;

 private:
  bool m_article;
  std::vector<RecordCheck*> m_options;
  QSpinBox* m_delai = nullptr;
  RecordChoice* m_cause = nullptr;
};

class CFamWebReferencement : public CFamPage {
 public:
  enum { IDD = 28028, IDC_TITRE = 28129, IDC_DESCRIPTION = 28130, IDC_MOTS_CLES = 28131 };
  CFamWebReferencement(CFichiersView& view, QWidget* parent = nullptr);

 protected:
  // The article's page: the same edits on the article's texts, on the
  // first rows of Grille(), whose further rows the article page fills.
  CFamWebReferencement(unsigned templateId, CFichiersView& view, QWidget* parent, bool article);
  QGridLayout* Grille() const { return m_grille; }
  static constexpr int kNbMetas = 3;

 private:
  QGridLayout* m_grille;
};
