#pragma once
// CButtonFormArticle: the pad that sells an article with one touch. It
// shows the articles of the family chosen on the family pad (the articles
// without family when none is), in catalogue or designation order, page by
// page; when the company manages variants every variant of a generic
// article shares one button, which opens the variant choice. In a
// customised screen it shows the buttons placed for the current
// department and family.
#include <vector>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "register/screen/pads/CButtonForm.h"

class CButtonFormArticle : public CButtonForm {
  Q_OBJECT

 public:
  static constexpr int kPremierId = 15000;
  // The picture kinds of an article and of a generic article.
  static constexpr int kImageArticle = 5, kImageGenerique = 9;

  CButtonFormArticle(CEcranVenteFrame* frame, CXTPDockingPaneCaisse* pane);

  // The family shown (a family record), none: the articles without family.
  // Does not rebuild.
  void SetFamille(const uint8_t* famille);
  Chaine GetCodeFamille() const;
  // The whole record of the family shown, zero when none.
  const std::vector<uint8_t>& GetFamille() const { return m_famille; }

  bool ChargerParametrage() override;
  bool EnregistrerParametrage() override;
  void Initialiser() override;

  // The number of variant ranges the company manages (0 to 3).
  static int NbGammes();

 protected:
  EDataTable& Table() override;
  long Suivant(bool depuisDebut) override;
  long Remplir(int i, CHoverButtonEx& bouton) override;
  void OnBouton(int i) override;
  bool EstArticles() const override { return true; }
  void LegenderParametre(CHoverButtonEx& bouton, const Chaine& code) override;

 private:
  void AppliquerFiltre();
  // The holder of the layout of the current department and family.
  class EXMLElement Holder() const;
  // The picture of kind `type` for `code` on the button, within the
  // catalogue's limits; false, the button as it was, when none decodes.
  bool AppliquerImage(CHoverButtonEx& bouton, int type, const Chaine& code);
  // Caption and tooltip from a code and a designation.
  void Legender(CHoverButtonEx& bouton, const Chaine& code, const Chaine& designation);

  CArticle m_articles;
  CArtMaster m_generiques;
  std::vector<uint8_t> m_famille;
  // The generic articles met during the current build.
  std::vector<Chaine> m_generiquesAffiches;
  int m_curseur = -1;
};
