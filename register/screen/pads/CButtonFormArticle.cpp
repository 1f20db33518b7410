#include "register/screen/pads/CButtonFormArticle.h"

#include <QImage>
#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/catalogue/pictures/PictureDecoder.h"
#include "business/company/CSociete.h"
#include "base/StringText.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/settings/CParamBtnsXML.h"
#include "register/touch/CHoverButtonEx.h"

namespace {

// Sold at the register: active, or asleep but still returnable.
bool Facturable(const uint8_t* a) {
  return a[dict::Article::bActif.offset] != 0 || a[dict::Article::bNonFacturable.offset] != 0;
}

constexpr int kJamaisAffiche = 1;

}  // namespace

CButtonFormArticle::CButtonFormArticle(CEcranVenteFrame* frame, CXTPDockingPaneCaisse* pane)
    : CButtonForm(frame, pane, kPremierId), m_famille(dict::Famille::kSize, 0) {
  setObjectName(QStringLiteral("CButtonFormArticle"));
}

int CButtonFormArticle::NbGammes() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe ? std::clamp(int(RecordGet<int16_t>(societe, CSociete::kNbGammes)), 0, 3) : 0;
}

Chaine CButtonFormArticle::GetCodeFamille() const {
  return ChampTexte(m_famille.data(), dict::Famille::Code.offset, dict::Famille::Code.width);
}

void CButtonFormArticle::AppliquerFiltre() {
  const int cle = m_reglages.triDesignation ? 3 : 2;
  char code[CArticle::kCodeFamSize] = {};
  std::memcpy(code, m_famille.data() + dict::Famille::Code.offset, sizeof code - 1);
  m_articles.SetKeyRange(cle, code, sizeof code, nullptr, 0);
}

void CButtonFormArticle::SetFamille(const uint8_t* famille) {
  const Chaine nouvelle =
      famille ? ChampTexte(famille, dict::Famille::Code.offset, dict::Famille::Code.width) : Chaine();
  if (famille && !nouvelle.IsEmpty() && nouvelle == GetCodeFamille()) return;
  if (famille && !nouvelle.IsEmpty()) {
    std::memcpy(m_famille.data(), famille, m_famille.size());
    Chaine titre;
    titre.FormatId(5523, Texte(6529).GetString(),
                   ChampTexte(famille, dict::Famille::Libelle.offset, dict::Famille::Libelle.width).GetString());
    SetTitre(titre);
  } else {
    std::fill(m_famille.begin(), m_famille.end(), 0);
    Chaine titre;
    titre.FormatId(5524, Texte(6529).GetString());
    SetTitre(titre);
  }
  AppliquerFiltre();
  m_pagination.Reinitialiser(Suivant(true));
}

void CButtonFormArticle::Initialiser() {
  CButtonForm::Initialiser();
  if (m_pagination.Debuts().empty()) SetFamille(nullptr);
}

EDataTable& CButtonFormArticle::Table() {
  AppliquerFiltre();
  return m_articles;
}

long CButtonFormArticle::Suivant(bool depuisDebut) {
  long p = depuisDebut ? m_articles.GetFirst() : m_articles.GetNext();
  while (p >= 0) {
    const uint8_t* a = static_cast<const uint8_t*>(m_articles.GetBuffer());
    if (Facturable(a) && a[dict::Article::AffichageEcranVente.offset] != kJamaisAffiche) break;
    p = m_articles.GetNext();
  }
  return p;
}

void CButtonFormArticle::Legender(CHoverButtonEx& bouton, const Chaine& code, const Chaine& designation) {
  bouton.setText(LibelleBouton(m_reglages.afficherCode || designation.IsEmpty() ? code : designation));
  bouton.SetToolTipText(ToQString(designation.IsEmpty() ? code : designation));
}

bool CButtonFormArticle::AppliquerImage(CHoverButtonEx& bouton, int type, const Chaine& code) {
  CImages images;
  if (images.Find(type, code) < 0) return false;
  const std::string octets = images.GetBytes();
  QImage image;
  if (octets.empty() || PictureDecoder::Decoder(octets.data(), octets.size(), &image) < 0 || image.isNull())
    return false;
  return bouton.SetBitmap(image, m_reglages.imageTransparente);
}

long CButtonFormArticle::Remplir(int i, CHoverButtonEx& bouton) {
  if (i == 0) {
    m_generiquesAffiches.clear();
    m_curseur = -1;
  }
  CEcranVenteFrame::SPads& pads = m_frame->GetPads();
  if (int(pads.codesArticles.size()) <= i) {
    pads.codesArticles.resize(size_t(i) + 1);
    pads.articlesGeneriques.resize(size_t(i) + 1, 0);
  }
  const bool grouper = NbGammes() > 0;
  bool generique = false;
  Chaine code, designation;
  while (grouper) {
    const uint8_t* a = static_cast<const uint8_t*>(m_articles.GetBuffer());
    const Chaine master = ChampTexte(a, CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize);
    if (master.IsEmpty()) break;
    const auto trouve = std::find(m_generiquesAffiches.begin(), m_generiquesAffiches.end(), master);
    m_curseur = trouve == m_generiquesAffiches.end() ? -1 : int(trouve - m_generiquesAffiches.begin());
    if (m_curseur < 0) {
      m_generiquesAffiches.push_back(master);
      char cle[CArtMaster::kCodeSize] = {};
      std::memcpy(cle, master.GetString(), std::min<size_t>(sizeof cle - 1, size_t(master.GetLength())));
      if (m_generiques.GetEqual(0, cle, sizeof cle) >= 0) {
        const auto* g = static_cast<const uint8_t*>(m_generiques.GetBuffer());
        generique = true;
        code = master;
        designation = ChampTexte(g, CArtMaster::kDesignation, CArtMaster::kDesignationSize);
      }
      break;
    }
    // Another variant of a generic article already shown on this page.
    if (Suivant(false) < 0) {
      Vider(bouton);
      pads.codesArticles[size_t(i)] = Chaine();
      pads.articlesGeneriques[size_t(i)] = 0;
      return -1;
    }
  }
  if (!generique) {
    const uint8_t* a = static_cast<const uint8_t*>(m_articles.GetBuffer());
    code = ChampTexte(a, CArticle::kCodeArt, CArticle::kCodeArtSize);
    designation = ChampTexte(a, CArticle::kDesignation, CArticle::kDesignationSize);
  }
  pads.codesArticles[size_t(i)] = code;
  pads.articlesGeneriques[size_t(i)] = generique ? 1 : 0;
  Legender(bouton, code, designation);
  bouton.setEnabled(true);
  if (m_reglages.afficherImage && AppliquerImage(bouton, generique ? kImageGenerique : kImageArticle, code) &&
      m_reglages.masquerTexte)
    bouton.setText(QString());
  bouton.show();
  return Suivant(false);
}

EXMLElement CButtonFormArticle::Holder() const {
  const CEcranVenteFrame::SPads& pads = m_frame->GetPads();
  const Chaine rayon = pads.nRayon >= 0 && pads.nRayon < int(pads.codesRayons.size())
                           ? pads.codesRayons[size_t(pads.nRayon)]
                           : Chaine();
  return m_frame->GetFichierAffichage().HolderArticles(rayon, GetCodeFamille());
}

bool CButtonFormArticle::ChargerParametrage() {
  if (!m_frame || m_frame->GetFichierAffichage().Root().IsNull()) return false;
  CEcranVenteFrame::SPads& pads = m_frame->GetPads();
  ChargerBoutons(Holder(), pads.codesArticles, false);
  if (pads.articlesGeneriques.size() < pads.codesArticles.size()) pads.articlesGeneriques.resize(pads.codesArticles.size(), 0);
  return true;
}

void CButtonFormArticle::LegenderParametre(CHoverButtonEx& bouton, const Chaine& code) {
  // A code that names no article keeps its button, captioned with it.
  Legender(bouton, code,
           LireParCode(m_articles, code, CArticle::kCodeArtSize, CArticle::kDesignation, CArticle::kDesignationSize));
  if (m_reglages.afficherImage) AppliquerImage(bouton, kImageArticle, code);
}

bool CButtonFormArticle::EnregistrerParametrage() {
  if (!EcranParametre() || m_frame->GetFichierAffichage().Root().IsNull()) return false;
  std::vector<Chaine> codes;
  for (CHoverButtonEx* bouton : m_boutons) codes.push_back(FromQString(bouton->property("donnee").toString()));
  EcrireBoutons(Holder(), codes);
  return true;
}

void CButtonFormArticle::OnBouton(int i) {
  CEcranVenteFrame::SPads& pads = m_frame->GetPads();
  if (i < 0 || i >= int(pads.codesArticles.size())) return;
  // The second half of a double touch sells nothing more.
  if (ToucheRepetee(i, pads.codesArticles[size_t(i)])) return;
  // Layout editing sells nothing; the button editor is not part of the
  // register yet.
  if (ModeParametrage()) return;
  Chaine code = pads.codesArticles[size_t(i)];
  if (code.GetLength() > CArticle::kCodeArtSize - 1) code = code.Left(CArticle::kCodeArtSize - 1);
  if (code.IsEmpty()) return;
  const bool generique = i < int(pads.articlesGeneriques.size()) && pads.articlesGeneriques[size_t(i)] == 1;
  if (!m_frame->IsTicketRepris() && NbGammes() > 0 && generique)
    m_frame->ChoisirGamme(code, true);
  else
    m_frame->GetTicket().AjouterArticle(code, 0, false, 0, 0, 0, 0);
  m_frame->AppliquerOperationPave(true);
  m_frame->EffacerPave();
}
