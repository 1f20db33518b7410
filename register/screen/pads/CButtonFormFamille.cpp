#include "register/screen/pads/CButtonFormFamille.h"

#include <algorithm>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/CCatalogueTables.h"
#include "dict/Famille.h"
#include "dict/Localisation.h"
#include "framework/qt/QtText.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/pads/CButtonFormArticle.h"
#include "register/settings/CParamBtnsXML.h"
#include "register/touch/CHoverButtonEx.h"

CButtonFormFamille::CButtonFormFamille(CEcranVenteFrame* frame, CXTPDockingPaneCaisse* pane)
    : CButtonForm(frame, pane, kPremierId), m_rayon(dict::Localisation::kSize, 0) {
  setObjectName(QStringLiteral("CButtonFormFamille"));
}

bool CButtonFormFamille::EstAffichee(const uint8_t* f) {
  const uint8_t mode = f[dict::Famille::AffichageEcranVente.offset];
  return mode != kJamais && !(f[dict::Famille::bQteEnHeures.offset] != 0 && mode == kAffichageAuto);
}

Chaine CButtonFormFamille::GetCodeRayon() const {
  return ChampTexte(m_rayon.data(), dict::Localisation::Code.offset, dict::Localisation::Code.width);
}

void CButtonFormFamille::AppliquerFiltre() {
  char code[dict::Famille::CodeRayon.width] = {};
  std::memcpy(code, m_rayon.data() + dict::Localisation::Code.offset,
              std::min<size_t>(sizeof code, dict::Localisation::Code.width) - 1);
  m_familles.SetKeyRange(2, code, sizeof code, nullptr, 0);
}

void CButtonFormFamille::SetRayon(const uint8_t* rayon) {
  const Chaine nouveau =
      rayon ? ChampTexte(rayon, dict::Localisation::Code.offset, dict::Localisation::Code.width) : Chaine();
  if (rayon && !nouveau.IsEmpty() && nouveau == GetCodeRayon()) return;
  Chaine titre;
  if (rayon && !nouveau.IsEmpty()) {
    std::memcpy(m_rayon.data(), rayon, m_rayon.size());
    titre.FormatId(5537, Texte(6528).GetString(),
                   ChampTexte(rayon, dict::Localisation::Libelle.offset, dict::Localisation::Libelle.width).GetString());
  } else {
    std::fill(m_rayon.begin(), m_rayon.end(), 0);
    titre.FormatId(5522, Texte(6528).GetString());
  }
  SetTitre(titre);
  AppliquerFiltre();
  m_pagination.Reinitialiser(Suivant(true));
  if (CButtonFormArticle* articles = m_frame->GetPadArticles()) {
    m_frame->GetPads().nFamille = -1;
    articles->SetFamille(nullptr);
    if (EcranParametre())
      articles->ChargerParametrage();
    else
      articles->CreerBoutons(false);
  }
}

void CButtonFormFamille::Initialiser() {
  CButtonForm::Initialiser();
  if (m_pagination.Debuts().empty()) SetRayon(nullptr);
}

EDataTable& CButtonFormFamille::Table() {
  AppliquerFiltre();
  return m_familles;
}

long CButtonFormFamille::Suivant(bool depuisDebut) {
  long p = depuisDebut ? m_familles.GetFirst() : m_familles.GetNext();
  while (p >= 0 && !EstAffichee(RecordCourant(m_familles))) p = m_familles.GetNext();
  return p;
}

long CButtonFormFamille::Remplir(int i, CHoverButtonEx& bouton) {
  CEcranVenteFrame::SPads& pads = m_frame->GetPads();
  if (int(pads.codesFamilles.size()) <= i) pads.codesFamilles.resize(size_t(i) + 1);
  const uint8_t* f = RecordCourant(m_familles);
  const Chaine code = ChampTexte(f, dict::Famille::Code.offset, dict::Famille::Code.width);
  const Chaine libelle = ChampTexte(f, dict::Famille::Libelle.offset, dict::Famille::Libelle.width);
  pads.codesFamilles[size_t(i)] = code;
  bouton.setText(LibelleBouton(m_reglages.afficherCode || libelle.IsEmpty() ? code : libelle));
  bouton.setEnabled(true);
  bouton.show();
  return Suivant(false);
}

int* CButtonFormFamille::Selection() const { return &m_frame->GetPads().nFamille; }

void CButtonFormFamille::MAJArticles() {
  CButtonFormArticle* articles = m_frame->GetPadArticles();
  if (!articles) return;
  const CEcranVenteFrame::SPads& pads = m_frame->GetPads();
  CFamille familles;
  articles->SetFamille(LireSelection(familles, pads.codesFamilles, pads.nFamille, dict::Famille::Code.width));
  if (EcranParametre())
    articles->ChargerParametrage();
  else
    articles->CreerBoutons(false);
}

void CButtonFormFamille::OnBouton(int i) {
  if (ModeParametrage() && EcranParametre())
    if (CButtonFormArticle* articles = m_frame->GetPadArticles()) articles->EnregistrerParametrage();
  CEcranVenteFrame::SPads& pads = m_frame->GetPads();
  pads.nFamille = i == pads.nFamille ? -1 : i;
  MAJCoches();
  MAJArticles();
}

bool CButtonFormFamille::ChargerParametrage() {
  if (!m_frame || m_frame->GetFichierAffichage().Root().IsNull()) return false;
  ChargerBoutons(m_frame->GetFichierAffichage().HolderFamilles(GetCodeRayon()), m_frame->GetPads().codesFamilles, true);
  return true;
}

void CButtonFormFamille::LegenderParametre(CHoverButtonEx& bouton, const Chaine& code) {
  CFamille familles;
  const Chaine libelle =
      LireParCode(familles, code, dict::Famille::Code.width, dict::Famille::Libelle.offset, dict::Famille::Libelle.width);
  bouton.setText(LibelleBouton(m_reglages.afficherCode || libelle.IsEmpty() ? code : libelle));
}

bool CButtonFormFamille::EnregistrerParametrage() {
  if (!EcranParametre() || m_frame->GetFichierAffichage().Root().IsNull()) return false;
  EcrireBoutons(m_frame->GetFichierAffichage().HolderFamilles(GetCodeRayon()), m_frame->GetPads().codesFamilles);
  return true;
}
