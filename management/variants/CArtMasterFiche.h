#pragma once
// CArtMasterFiche: what the generic article window knows without its
// widgets: the record it shows (the window's buffer), whether it is new,
// the ten modification marks, the texts and pictures its pages loaded and
// changed, which pages the record and the dossier call for, the axis order
// read with the record and whether the variant tree was saved correctly.
// The widgets show it and forward what the user does.
//
// A mark set by a change is set only for a stored generic article whose
// tree holds at least one combination. The texts and pictures are read
// the first time a page asks for them; the save writes only those.
// User-interface thread.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "management/variants/CPropagationArtMaster.h"
#include "management/variants/IVueArtMaster.h"

class CImages;

class CArtMasterFiche : public IVueArtMaster {
 public:
  // The pages of the window, in the order of the sheet.
  enum Page {
    pageStat, pageEtatStock, pageDesc, pageInfos, pageWeb, pageWebPrincipal, pageReappro, pageQteInitiale,
    pageTarifs, pageComplements, pageWebInfos, kNbPages
  };
  // The pictures of a generic article, by their kind.
  static constexpr int kImages[3] = {8, 9, 12};

  explicit CArtMasterFiche(uint8_t* record);
  ~CArtMasterFiche() override;

  // --- IVueArtMaster
  const uint8_t* GetArtMaster() const override { return m_record; }
  bool IsNouveau() const override { return m_nouveau; }
  bool IsDemandeQteInitiale() const override { return m_demandeQte; }
  QWidget* GetFenetre() const override { return m_fenetre; }
  void Progression(const Chaine& code, const Chaine& designation) override;
  // The texts and pictures as the pages hold them when loaded, else stored.
  Chaine GetTexte(Texte texte) const override;
  void GetImage(int type, CImages& images) const override;

  void SetFenetre(QWidget* fenetre) { m_fenetre = fenetre; }
  void SetProgression(std::function<void(const Chaine&, const Chaine&)> progression) {
    m_progression = std::move(progression);
  }
  // The record shown changed: `nouveau` when it is not stored; the texts
  // and pictures read again when asked.
  void SetNouveau(bool nouveau);
  // The window was opened to type the initial quantities of the variants.
  void SetDemandeQteInitiale(bool demande) { m_demandeQte = demande; }

  // The number of depots of the dossier.
  static int NbDepots();
  // The pages the record and the dossier call for: the stock state and
  // reorder levels with two depots or more, the web pages with the web
  // byte, the initial quantities for a new record or on request.
  std::vector<Page> Pages() const;
  bool IsWeb() const;

  // --- marks
  MarquesArtMaster& Marques() { return m_marques; }
  const MarquesArtMaster& Marques() const { return m_marques; }
  // The tree holds at least one combination.
  void SetAvecCombinaisons(bool avec) { m_combinaisons = avec; }
  // The mark of a change by the user: only for a stored generic article
  // with combinations.
  void Marquer(MarquesArtMaster::Marque marque);
  // The axis order read with the record, to tell a change at the save.
  void SetOrdreLu(const Chaine& ordre) { m_ordreLu = ordre; }
  const Chaine& GetOrdreLu() const { return m_ordreLu; }
  // A stored generic article whose tree order is no longer the one read:
  // the designation mark.
  void ComparerOrdre(const Chaine& ordre);

  // --- the tree's save
  bool IsArbreEnregistre() const { return m_arbreEnregistre; }
  void SetArbreEnregistre(bool ok) { m_arbreEnregistre = ok; }

  // --- texts and pictures of the pages
  // The text the page edits, read the first time it is asked.
  Chaine& TexteEdite(Texte texte);
  std::function<Chaine&()> SourceTexte(Texte texte) {
    return [this, texte]() -> Chaine& { return TexteEdite(texte); };
  }
  // The picture of `kind` (8, 9, 12) the page edits; its table's buffer
  // holds the one to store (empty: none).
  CImages& ImageEditee(int kind);
  std::function<CImages&()> SourceImage(int kind) {
    return [this, kind]() -> CImages& { return ImageEditee(kind); };
  }
  bool IsTexteCharge(Texte texte) const { return m_textesCharges[texte]; }
  bool IsImageChargee(int kind) const;
  // A picture a page reported changed: the mark of each loaded picture
  // whose bytes are no longer those seen last.
  void ImagesModifiees();
  // The loaded texts and pictures stored for the generic code (a text or
  // picture emptied deleted); false when one could not be written.
  bool EnregistrerAnnexes() const;

 private:
  static int IndexImage(int kind);
  Chaine Code() const { return GetCode(); }

  uint8_t* m_record;
  QWidget* m_fenetre = nullptr;
  std::function<void(const Chaine&, const Chaine&)> m_progression;
  bool m_nouveau = true;
  bool m_demandeQte = false;
  bool m_combinaisons = false;
  bool m_arbreEnregistre = true;
  MarquesArtMaster m_marques;
  Chaine m_ordreLu;
  std::array<Chaine, 3> m_textes;
  std::array<bool, 3> m_textesCharges{};
  std::array<std::unique_ptr<CImages>, 3> m_images;
  std::array<std::string, 3> m_imagesVues;
};
