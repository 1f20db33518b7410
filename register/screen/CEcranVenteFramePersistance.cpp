// The sales screen's life around the sale: the one-second tick, the
// inactivity lock, the closing and what the screen leaves behind it.
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "base/StringText.h"
#include "business/parties/CRepresentant.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/pads/CButtonForm.h"
#include "framework/wistral/EWistral.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/till/CVerrouillageSession.h"
#include "register/ticket/dialogs/CVendeurDlg.h"
#include "register/till/CVerrouillageSession.h"
#include "register/till/DevicesCaisse.h"
#include "register/till/TQLineDisplay.h"
#include "register/touch/CXTPDockingPaneCaisse.h"
#include "trace/Vistrel.h"

namespace {

// Messages of the lock and of the closing.
constexpr unsigned kMsgEnCoursDeVente = 4590;
constexpr unsigned kMsgVendeurProchainTicket = 7436;
constexpr unsigned kMsgVendeurNonModifie = 7437;
// The right to change unit prices, which keeps the unit-price switch.
constexpr int kDroitInterrupteurPrix = 256;
// The screen's trace flag.
constexpr uint16_t kTraceInterrupteurs = 0x08;

// Any touch, click, key or mouse move over the screen, or over a dialog
// the screen opened, starts the inactivity lock's wait again.
class CFiltreActiviteVente : public QObject {
 public:
  explicit CFiltreActiviteVente(CEcranVenteFrame* frame) : QObject(frame), m_frame(frame) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::HoverMove:
      case QEvent::MouseButtonPress:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::KeyPress:
      case QEvent::Wheel: break;
      default: return false;
    }
    if (!watched->isWidgetType()) return false;
    for (const QWidget* w = static_cast<QWidget*>(watched); w; w = w->parentWidget())
      if (w == m_frame) {
        m_frame->RelancerTimerVerrou(true);
        break;
      }
    return false;
  }

 private:
  CEcranVenteFrame* m_frame;
};

}  // namespace

Chaine IDialoguesVente::VerrouDuRegistre(QWidget* parent) {
  CVerrouEdvDlg verrou(parent);
  verrou.exec();
  return verrou.GetCodeVendeur();
}

Chaine CEcranVenteFrame::CodeVendeur(const std::vector<uint8_t>& vendeur) {
  if (vendeur.size() < size_t(CRepresentant::kCode + CRepresentant::kCodeSize)) return Chaine();
  return ChampTexte(vendeur.data(), CRepresentant::kCode, CRepresentant::kCodeSize);
}

// --- timers ----------------------------------------------------------------------

void CEcranVenteFrame::InitialiserMinuteries() {
  m_principaleSuivie = m_ctx.principale;
  m_timerSeconde = new QTimer(this);
  m_timerSeconde->setObjectName(QString::number(int(kTimerSeconde)));
  m_timerSeconde->setInterval(1000);
  connect(m_timerSeconde, &QTimer::timeout, this, &CEcranVenteFrame::OnTimerSeconde);
  m_timerSeconde->start();
  m_timerVerrou = new QTimer(this);
  m_timerVerrou->setObjectName(QStringLiteral("4601"));
  connect(m_timerVerrou, &QTimer::timeout, this, &CEcranVenteFrame::VerrouillerEcran);
  qApp->installEventFilter(new CFiltreActiviteVente(this));
  RelancerTimerVerrou(true);
}

void CEcranVenteFrame::OnTimerSeconde() {
  // A screen closed but not yet deleted (a tick already due): neither shown
  // again nor hiding the main window it gives back.
  if (Instance() != this) return;
  if (m_principaleSuivie && m_principaleSuivie->isVisible()) m_principaleSuivie->hide();
  if (!isVisible()) show();
  if (!m_bPremierTop) return;
  DemanderVendeurOuverture();
  // Not over a login still to answer, nor on a screen the login closed.
  if (m_bProposerRecus && isVisible()) {
    m_bProposerRecus = false;
    m_Ticket.ProposerRecusEnAttente();
  }
  if (m_etat.ticketRepris && m_Ticket.IsTicketEnCours()) AfficherTotal();
}

void CEcranVenteFrame::DemanderVendeurOuverture() {
  m_bPremierTop = false;
  if (m_bModeParametrage || !m_bVenteDepuisMenu || !m_ctx.settings) return;
  const int saisir = m_ctx.settings->GetSaisirCodeVendeur();
  if (saisir != 1 && saisir != 2) return;
  bool accepte;
  {
    CSuspendLecteurs lecteurs(*m_ctx.settings, false);
    accepte = SaisirVendeur();
  }
  if (!accepte) close();
}

void CEcranVenteFrame::RelancerTimerVerrou(bool relancer) {
  if (m_nDelaiVerrou <= 0 || !m_bTimerVerrouActif || !m_timerVerrou) return;
  m_bTimerVerrouActif = false;
  m_timerVerrou->stop();
  if (!relancer) return;
  m_bTimerVerrouActif = true;
  m_timerVerrou->start(m_nDelaiVerrou * 1000);
}

void CEcranVenteFrame::ReprendreTimerVerrou(bool autoriser, bool relancer) {
  m_bTimerVerrouActif = autoriser;
  RelancerTimerVerrou(relancer);
}

void CEcranVenteFrame::VerrouillerEcran() {
  if (m_verrouEnCours) return;
  m_verrouEnCours = true;
  m_etat.vendeurSuivant.Empty();
  // The wait stops while the screen is locked, and starts again once it is
  // not: the lock dialog does so itself, whoever gives it.
  RelancerTimerVerrou(false);
  const Chaine code =
      m_ctx.dialogues ? m_ctx.dialogues->VerrouillerEcran(this) : IDialoguesVente::VerrouDuRegistre(this);
  ReprendreTimerVerrou(true, true);
  m_verrouEnCours = false;
  if (code.IsEmpty() || code == CodeVendeur(m_etat.vendeur)) return;
  if (m_grille.GetCount() > 0) {
    m_etat.vendeurSuivant = code;
    const bool chaqueTicket = m_ctx.settings && m_ctx.settings->GetSaisirCodeVendeur() == 1;
    const unsigned id = chaqueTicket ? kMsgVendeurNonModifie : kMsgVendeurProchainTicket;
    MessageBoxCaisse(id, Texte(id), iInformation);
    return;
  }
  m_Ticket.ChangerVendeur(code, true, false, false, nullptr);
}

// --- closing -----------------------------------------------------------------------

bool CEcranVenteFrame::TicketEnCours(bool fermeture) {
  if (m_etat.ticketOuvert) {
    if (m_etat.ticketRepris || m_Ticket.GetNbLignes() == 0)
      m_Ticket.NouveauTicket(false, fermeture);
    else
      MessageBoxCaisse(kMsgEnCoursDeVente, Texte(kMsgEnCoursDeVente), iAvertissement);
  }
  return m_etat.ticketOuvert;
}

void CEcranVenteFrame::DesenregistrerSessions() {
  m_session.reset();
  if (m_ctx.settings) TQLineDisplay(*m_ctx.settings).AfficherFermeture();
}

void CEcranVenteFrame::TerminerVieEcran() {
  if (m_timerSeconde) m_timerSeconde->stop();
  if (m_timerVerrou) m_timerVerrou->stop();
  EnregistrerInterrupteurs();
  if (!m_bModeParametrage) DesenregistrerSessions();
  // The program's own window comes back once the screen is gone.
  if (m_principaleSuivie) m_principaleSuivie->show();
}

// The print switch, and the unit-price one for whoever may change unit
// prices, as the next screen starts with them. The file is read again
// first, and written only when a switch differs from what it holds.
void CEcranVenteFrame::EnregistrerInterrupteurs() {
  if (!m_ctx.settings || !m_ctx.settings->IsOpen()) return;
  namespace rs = register_settings;
  CRegisterSettings::Writer writer(*m_ctx.settings);
  if (!writer.IsOpen()) return;
  bool change = false;
  if (EWistral::HasRight(kDroitInterrupteurPrix) && m_ctx.settings->GetSaisiePrixUnitaire() != m_bSaisiePrixUnitaire)
    change = writer.SetBoolean(rs::kVentes, rs::kSaisiePrixUnitaire, m_bSaisiePrixUnitaire) || change;
  if (m_ctx.settings->GetModeImprimerTicket() != m_bImprimerTicket)
    change = writer.SetBoolean(rs::kVentes, rs::kModeImprimerTicket, m_bImprimerTicket) || change;
  if (change && !writer.Commit())
    Vistrel("CEcranVenteFrame::EnregistrerInterrupteurs", kTraceInterrupteurs)
        .Print(Chaine("Interrupteurs de l'écran de vente non enregistrés : ") + m_ctx.settings->GetPath());
}

// --- layout and settings --------------------------------------------------------------

bool CEcranVenteFrame::RestaurerDisposition() { return m_PaneManager && m_PaneManager->LoadDockingLayout(); }

bool CEcranVenteFrame::EnregistrerFichierAffichage(bool ecrireXml, const Chaine& path) {
  return m_XmlAffichage.Save(ecrireXml, path);
}
