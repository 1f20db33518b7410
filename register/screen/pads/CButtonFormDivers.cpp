#include "register/screen/pads/CButtonFormDivers.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/qt/QtText.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/keys/CTouchesCaisse.h"
#include "register/screen/TouchesFonctions.h"
#include "register/settings/CParamBtnsXML.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/settings/screen/CParamDivers.h"
#include "register/till/DevicesCaisse.h"
#include "register/touch/CHoverButtonEx.h"

namespace tf = touches_fonctions;

namespace {

constexpr int kSkinTouchesFonctions = 4803;
constexpr int kTouchesTarifDivers[] = {tf::kTarif1, tf::kTarif2, tf::kTarif3, tf::kTarif4, tf::kTarif5};
constexpr int kTouchesModeDivers[] = {tf::kModeReglement1, tf::kModeReglement2, tf::kModeReglement3};

// The price-list index of a price-list key, -1 for another key.
int IndexTarifDivers(int commande) {
  const auto* fin = std::end(kTouchesTarifDivers);
  const auto* it = std::find(std::begin(kTouchesTarifDivers), fin, commande);
  return it == fin ? -1 : int(it - std::begin(kTouchesTarifDivers));
}

bool EstToucheModeDivers(int commande) {
  return std::find(std::begin(kTouchesModeDivers), std::end(kTouchesModeDivers), commande) !=
         std::end(kTouchesModeDivers);
}

}  // namespace

const std::vector<int>& CButtonFormDivers::TouchesFonctionsParDefaut() {
  static const std::vector<int> touches(std::begin(tf::kTouchesDefaut), std::end(tf::kTouchesDefaut));
  return touches;
}

bool CButtonFormDivers::EstCommande(int commande) {
  const std::vector<int>& defaut = TouchesFonctionsParDefaut();
  return std::find(defaut.begin(), defaut.end(), commande) != defaut.end() ||
         std::find(std::begin(tf::kTouchesAutres), std::end(tf::kTouchesAutres), commande) != std::end(tf::kTouchesAutres);
}

CButtonFormDivers::CButtonFormDivers(CEcranVenteFrame* frame, CXTPDockingPaneCaisse* pane)
    : CButtonForm(frame, pane, 0) {
  setObjectName(QStringLiteral("CButtonFormDivers"));
  if (frame)
    connect(frame, &CEcranVenteFrame::touchesFonctionsModifiees, this, &CButtonFormDivers::AppliquerEtatTouches);
}

CHoverButtonEx* CButtonFormDivers::GetTouche(int commande) const {
  for (size_t i = 0; i < m_commandes.size() && i < m_boutons.size(); ++i)
    if (m_commandes[i] == commande) return m_boutons[i];
  return nullptr;
}

QString CButtonFormDivers::Legende(int commande, const Chaine& donnee, bool parametre) {
  QString legende = ToQString(Texte(unsigned(commande)));
  if (EstToucheModeDivers(commande)) {
    char code[CModeRegl::kTailleCode] = {};
    bool chercher = false;
    if (parametre) {
      // A code longer than a mode's names none.
      chercher = !donnee.IsEmpty() && donnee.GetLength() < int(sizeof code);
      if (chercher) std::memcpy(code, donnee.GetString(), size_t(donnee.GetLength()));
    } else {
      char lu[7] = {};
      chercher = m_frame && m_frame->GetTicket().GetModeReglementTouche(commande, lu);
      if (chercher) std::memcpy(code, lu, std::min(sizeof code, sizeof lu) - 1);
    }
    if (chercher && m_modes.GetEqual(0, code, sizeof code) >= 0) {
      const Chaine libelle = ChampTexte(RecordCourant(m_modes), CModeRegl::kLibelle, CModeRegl::kTailleLibelle);
      legende = LibelleBouton(libelle);
    }
  } else if (const int tarif = IndexTarifDivers(commande); tarif >= 0) {
    if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
      legende = LibelleBouton(ChampTexte(societe, dict::Societe::NomTarif1.offset + tarif * dict::Societe::NomTarif1.width,
                                         dict::Societe::NomTarif1.width));
  }
  return legende;
}

void CButtonFormDivers::CocherInitial(CHoverButtonEx& bouton, int commande) {
  int coche = -1;
  if (const int tarif = IndexTarifDivers(commande); tarif >= 0) {
    coche = m_frame && m_frame->GetTarifCourant() == tarif;
  } else if (commande == tf::kTicketTTC) {
    const auto* e = m_frame ? static_cast<const uint8_t*>(m_frame->GetTicket().GetPiece().GetBuffer()) : nullptr;
    coche = e && e[dict::Piece::TVAPortTicket.offset] != 0;
  } else if (commande == tf::kPrixUnitaire) {
    coche = m_frame && m_frame->IsSaisiePrixUnitaire();
  } else if (commande == tf::kAImprimer) {
    coche = m_frame && m_frame->ImprimerTicket();
  }
  if (coche < 0) return;
  bouton.SetToggle(true);
  bouton.SetCheck(coche);
}

void CButtonFormDivers::CreerBoutons(bool) {
  if (m_construction) return;
  m_construction = true;
  for (CHoverButtonEx* bouton : m_boutons) delete bouton;
  m_boutons.clear();
  m_commandes.clear();
  m_construction = false;
  repaint();
  m_construction = true;
  if (m_disposition.Cellules() == 0) {
    m_construction = false;
    return;
  }
  CParamBtnsXML layout;
  if (m_frame) layout.ReadFromElement(m_frame->GetFichierAffichage().HolderDivers());
  const bool parametre = m_frame && layout.GetNbBoutons("Bouton") > 0;
  const int nombre = parametre ? layout.GetNbBoutons("Bouton") : int(TouchesFonctionsParDefaut().size());
  const SBoutonCaisse& style = m_reglages.style;
  for (int k = 0; k < nombre; ++k) {
    SBoutonCaisse b = style;
    int commande = 0;
    if (parametre) {
      b.code.Empty();
      if (CBouton* element = layout.GetBouton("Bouton", k)) element->ReadElement(b);
      commande = b.code.ToInt();
    } else {
      commande = TouchesFonctionsParDefaut()[size_t(k)];
    }
    // Keys beyond the visible rows are made all the same, below them.
    const QRect rect = pad_grid::Cellule(m_disposition, k % m_disposition.colonnes, k / m_disposition.colonnes);
    auto* bouton = new CHoverButtonEx(this);
    const QString legende = Legende(commande, b.data, parametre);
    bouton->Create(legende, false, rect, this, commande);
    CocherInitial(*bouton, commande);
    bouton->SetHorizontal(true);
    bouton->LoadSkin(kSkinTouchesFonctions, 400, 50);
    bouton->SetButtonSize(rect.width(), rect.height());
    bouton->SetFaceColor(b.faceColour, false);
    bouton->SetTextColor(b.captionColour, false);
    bouton->SetFont(b.font, false);
    bouton->SetToolTipText(legende);
    if (parametre && b.pictureShown) {
      QImage image;
      if (!b.pictureFile.IsEmpty() && b.pictureFile.FileExists()) image.load(ToQString(b.pictureFile));
      if (image.isNull()) image.load(QStringLiteral(":/pads/%1.png").arg(commande));
      if (!image.isNull() && bouton->SetBitmap(image, false) && b.captionHidden) bouton->setText(QString());
    }
    const int i = k;
    connect(bouton, &QAbstractButton::clicked, this, [this, i] { OnBouton(i); });
    m_boutons.push_back(bouton);
    m_commandes.push_back(commande);
  }
  if (m_frame) m_frame->MAJBoutonsFonctions();
  m_construction = false;
}

void CButtonFormDivers::AppliquerEtatTouches() {
  if (!m_frame) return;
  for (const tf::SEtatTouche& etat : m_frame->GetEtatTouches().touches) {
    CHoverButtonEx* bouton = GetTouche(etat.commande);
    if (!bouton) continue;
    bouton->setEnabled(etat.actif);
    if (etat.coche >= 0) bouton->SetCheck(etat.coche);
  }
}

void CButtonFormDivers::OnBouton(int i) {
  if (i >= 0 && i < int(m_commandes.size())) OnCommand(m_commandes[size_t(i)]);
}

void CButtonFormDivers::OnCommand(int commande) {
  if (!m_frame || !EstCommande(commande)) return;
  std::unique_ptr<CSuspendLecteurs> suspension;
  if (const CRegisterSettings* settings = CEcranVenteFrame::GetContexte().settings)
    suspension = std::make_unique<CSuspendLecteurs>(*settings, false);
  if (ModeParametrage() && !tf::ActifEnParametrage(commande)) return;
  if (!m_frame->AutoriserCommande(commande)) return;
  if (EstToucheModeDivers(commande) || commande == tf::kValidationTicket)
    CTouchesCaisse(*m_frame).ReglerParTouche(commande);
  else
    m_frame->EnvoyerCommande(commande);
}

void CButtonFormDivers::contextMenuEvent(QContextMenuEvent* event) {
  // Outside layout-edit mode a right click does nothing.
  event->accept();
  if (!ModeParametrage() || !m_frame) return;
  // The keys' settings; after Valider the layout file is written and the
  // pad built again.
  if (CParamDivers::Ouvrir(m_frame->GetFichierAffichage(), this) != QDialog::Accepted) return;
  m_frame->GetFichierAffichage().Save(true, m_frame->GetCheminAffichage());
  CreerBoutons(false);
}
