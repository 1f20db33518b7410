#pragma once
// CPropagationArtMaster: the common data of a generic article carried to
// its variant articles after the generic article was saved: for the marks
// set, the designation rebuilt from the generic designation and the
// variant's axis values, the collection, location and family codes, the
// Infos text, the long and web descriptions, the picture, thumbnail and web
// picture (a generic text or picture missing removes the variant's). Every
// variant takes the change or none does: one transaction, and a variant
// held by another workstation or a write that fails takes everything back
// with its message; a variant another workstation holds is waited for a
// few seconds at most. User-interface thread.
#include <array>
#include <cstdint>
#include <functional>

#include "base/Chaine.h"

class QWidget;

// The ten modification marks of the generic article window; the first nine
// have a check box in CDlgMajArticles, in that order.
struct MarquesArtMaster {
  enum Marque {
    designation = 0, localisation, collection, infos, image, vignette, description, imageWeb, descriptionWeb,
    famille, kNbMarques
  };
  static constexpr int kNbCases = famille;
  std::array<uint8_t, kNbMarques> marques{};

  uint8_t& operator[](Marque m) { return marques[m]; }
  uint8_t operator[](Marque m) const { return marques[m]; }
  bool Aucune() const;
  // One of the nine marks with a check box.
  bool AvecCase() const;
  void Effacer() { marques.fill(0); }
};

class CPropagationArtMaster {
 public:
  enum : unsigned { kMiseAJourEchouee = 5283, kEnregistrementVerrouille = 5281 };
  static constexpr int kDelaiVerrou = 5000;
  // The dialog of the marks to carry: true for OK (the marks as the user
  // left them).
  using Dialogue = std::function<bool(MarquesArtMaster& marques)>;
  // Shows the variant being written.
  using Progression = std::function<void(const Chaine& code, const Chaine& designation)>;

  // For the stored generic article `generique` (CArtMaster record); the
  // messages go over `parent`.
  CPropagationArtMaster(const uint8_t* generique, QWidget* parent);

  // After a save: nothing without a mark or without variants; with a mark
  // that has a check box, `dialogue` is asked first and nothing is carried
  // unless it answers OK; the family code alone is carried without asking.
  // True when nothing had to be carried or when every variant took it;
  // false, every variant as it was and the marks as they were, after the
  // message of the failure. The caller clears the marks on true.
  bool PropagateToVariants(const MarquesArtMaster& marques, const Dialogue& dialogue, const Progression& progression = {});
  // The carrying itself, with the marks given.
  bool Copier(const MarquesArtMaster& marques, const Progression& progression = {});
  // The variants of the generic article stored.
  long CompterVariantes() const;
  // How long a variant another workstation holds is waited for before the
  // copy gives up (kDelaiVerrou at construction).
  void SetDelaiVerrou(int millisecondes) { m_delaiVerrou = millisecondes; }

 private:
  Chaine Code() const;
  void Echec(unsigned id, const Chaine& code) const;

  const uint8_t* m_generique;
  QWidget* m_parent;
  int m_delaiVerrou = kDelaiVerrou;
};
