#include "register/screen/pads/CButtonFormRayon.h"

#include <algorithm>
#include <cstring>

#include "dict/Localisation.h"
#include "framework/qt/QtText.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/pads/CButtonFormArticle.h"
#include "register/screen/pads/CButtonFormFamille.h"
#include "register/settings/CParamBtnsXML.h"
#include "register/touch/CHoverButtonEx.h"

CButtonFormRayon::CButtonFormRayon(CEcranVenteFrame* frame, CXTPDockingPaneCaisse* pane)
    : CButtonForm(frame, pane, kPremierId) {
  setObjectName(QStringLiteral("CButtonFormRayon"));
}

void CButtonFormRayon::Initialiser() {
  CButtonForm::Initialiser();
  Table();
  m_pagination.Reinitialiser(Suivant(true));
}

EDataTable& CButtonFormRayon::Table() {
  m_rayons.SetKeyRange(0, nullptr, 0, nullptr, 0);
  return m_rayons;
}

long CButtonFormRayon::Suivant(bool depuisDebut) { return depuisDebut ? m_rayons.GetFirst(0) : m_rayons.GetNext(); }

long CButtonFormRayon::Remplir(int i, CHoverButtonEx& bouton) {
  CEcranVenteFrame::SPads& pads = m_frame->GetPads();
  if (int(pads.codesRayons.size()) <= i) pads.codesRayons.resize(size_t(i) + 1);
  const uint8_t* r = RecordCourant(m_rayons);
  const Chaine code = ChampTexte(r, dict::Localisation::Code.offset, dict::Localisation::Code.width);
  const Chaine libelle = ChampTexte(r, dict::Localisation::Libelle.offset, dict::Localisation::Libelle.width);
  pads.codesRayons[size_t(i)] = code;
  bouton.setText(LibelleBouton(m_reglages.afficherCode || libelle.IsEmpty() ? code : libelle));
  bouton.setEnabled(true);
  return Suivant(false);
}

int* CButtonFormRayon::Selection() const { return &m_frame->GetPads().nRayon; }

void CButtonFormRayon::OnBouton(int i) {
  if (ModeParametrage() && EcranParametre()) {
    if (CButtonFormArticle* articles = m_frame->GetPadArticles()) articles->EnregistrerParametrage();
    if (CButtonFormFamille* familles = m_frame->GetPadFamilles()) familles->EnregistrerParametrage();
  }
  CEcranVenteFrame::SPads& pads = m_frame->GetPads();
  pads.nRayon = i == pads.nRayon ? -1 : i;
  MAJCoches();
  if (CButtonFormFamille* familles = m_frame->GetPadFamilles()) {
    CLocalisation rayons;
    familles->SetRayon(LireSelection(rayons, pads.codesRayons, pads.nRayon, dict::Localisation::Code.width));
    if (EcranParametre())
      familles->ChargerParametrage();
    else
      familles->CreerBoutons(false);
  } else if (CButtonFormArticle* articles = m_frame->GetPadArticles()) {
    articles->SetFamille(nullptr);
    articles->CreerBoutons(false);
  }
}

bool CButtonFormRayon::ChargerParametrage() {
  if (!m_frame || m_frame->GetFichierAffichage().Root().IsNull()) return false;
  ChargerBoutons(m_frame->GetFichierAffichage().HolderRayons(), m_frame->GetPads().codesRayons, true);
  return true;
}

void CButtonFormRayon::LegenderParametre(CHoverButtonEx& bouton, const Chaine& code) {
  CLocalisation rayons;
  const Chaine libelle = LireParCode(rayons, code, dict::Localisation::Code.width, dict::Localisation::Libelle.offset,
                                     dict::Localisation::Libelle.width);
  bouton.setText(LibelleBouton(m_reglages.afficherCode || libelle.IsEmpty() ? code : libelle));
}

bool CButtonFormRayon::EnregistrerParametrage() {
  if (!EcranParametre() || m_frame->GetFichierAffichage().Root().IsNull()) return false;
  EcrireBoutons(m_frame->GetFichierAffichage().HolderRayons(), m_frame->GetPads().codesRayons);
  return true;
}
