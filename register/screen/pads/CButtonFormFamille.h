#pragma once
// CButtonFormFamille: the family pad of the sales screen. It lists the
// families of the department chosen on the department pad (those without
// department when none is) as toggle buttons; choosing one makes the
// article pad show its articles, touching it again clears the choice.
#include <vector>

#include "business/catalogue/CFamille.h"
#include "register/screen/pads/CButtonForm.h"

class CButtonFormFamille : public CButtonForm {
  Q_OBJECT

 public:
  static constexpr int kPremierId = 14000;
  // Display modes of a family on the sales screen.
  enum { kAffichageAuto = 0, kJamais = 1, kToujours = 2 };

  CButtonFormFamille(CEcranVenteFrame* frame, CXTPDockingPaneCaisse* pane);

  // The department whose families are listed (a department record), none:
  // the families without department. Clears the family of the article
  // pad and rebuilds it; the family pad itself is rebuilt by the caller.
  void SetRayon(const uint8_t* rayon);
  Chaine GetCodeRayon() const;

  bool ChargerParametrage() override;
  bool EnregistrerParametrage() override;
  void Initialiser() override;

  // Whether a family record is listed: never in display mode 1, and a
  // family counted in hours only in display mode 2.
  static bool EstAffichee(const uint8_t* famille);

 protected:
  EDataTable& Table() override;
  long Suivant(bool depuisDebut) override;
  long Remplir(int i, CHoverButtonEx& bouton) override;
  void OnBouton(int i) override;
  int* Selection() const override;
  void LegenderParametre(CHoverButtonEx& bouton, const Chaine& code) override;

 private:
  void AppliquerFiltre();
  // The article pad rebuilt for the family now chosen.
  void MAJArticles();
  CFamille m_familles;
  std::vector<uint8_t> m_rayon;
};
