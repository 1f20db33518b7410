#pragma once
// CButtonFormRayon: the department pad of the sales screen: every
// department (storage location) in code order as a toggle button; choosing
// one makes the family pad list that department's families.
#include "business/catalogue/CCatalogueTables.h"
#include "register/screen/pads/CButtonForm.h"

class CButtonFormRayon : public CButtonForm {
  Q_OBJECT

 public:
  static constexpr int kPremierId = 13000;

  CButtonFormRayon(CEcranVenteFrame* frame, CXTPDockingPaneCaisse* pane);

  bool ChargerParametrage() override;
  bool EnregistrerParametrage() override;
  void Initialiser() override;

 protected:
  EDataTable& Table() override;
  long Suivant(bool depuisDebut) override;
  long Remplir(int i, CHoverButtonEx& bouton) override;
  void OnBouton(int i) override;
  int* Selection() const override;
  bool EstRayons() const override { return true; }
  void LegenderParametre(CHoverButtonEx& bouton, const Chaine& code) override;

 private:
  CLocalisation m_rayons;
};
