#include "programs/tessary/TessaryApp.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QTimer>
#include <memory>

#include "business/company/CIDCaisse.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "framework/orvasse/ESchema.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CTralonApp.h"
#include "register/payment/CCaisseMessageBox.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/settings/CRegisterSettings.h"
#include "register/ticket/CUserCommercial.h"
#include "register/till/CFondCaisseDlg.h"
#include "register/till/CSelectCaisseDlg.h"
#include "register/till/CommandesCaisse.h"
#include "register/till/MajPaiementsEspeces.h"
#include "register/till/ParametragePeripheriques.h"
#include "register/ticket/dialogs/CWizBonAchatsDlg.h"
#include "register/till/TQLineDisplay.h"

namespace {

// The register's objects of the open dossier, made at its opening and
// released before its files close.
struct SSessionCaisse {
  CIDCaisse caisse;
  CRegisterSettings settings;
  std::unique_ptr<CContexteConnexion> connexion;
};

std::unique_ptr<SSessionCaisse> g_session;

// Closes the sales screen and lets it go at once: its sale's tables close
// before the dossier's.
void FermerEcranVente() {
  if (CEcranVenteFrame* frame = CEcranVenteFrame::Instance()) {
    frame->close();
    delete frame;
  }
  CEcranVenteFrame::SetContexte(SContexteEcranVente());
}

void OnDossierOuvert(CTralonApp& app) {
  FermerEcranVente();
  g_session.reset();
  ESchema* schema = ESchema::GetCurrent();
  if (!schema) return;
  auto session = std::make_unique<SSessionCaisse>();
  // A workstation without a register binds one first; a register whose
  // depot is gone is given one.
  long poste = session->caisse.GetOrCreatePoste();
  if (poste < 0 || !session->caisse.IsDepotValide()) {
    if (!app.GetMainWnd()) return;
    CSelectCaisseDlg choix(session->caisse, poste, app.GetMainWnd());
    if (choix.exec() != QDialog::Accepted) return;
    poste = session->caisse.GetCurrent();
    if (poste < 0) return;
  }
  if (session->caisse.LockCaisse(poste) < 0) {
    Chaine texte;
    texte.LoadString(CIDCaisse::kCaisseDejaUtilisee);
    MessageBoxCaisse(app.GetMainWnd(), texte, app.GetAppTitle(),
                     int(EMessageBoxDlg::kOk) | int(EMessageBoxDlg::kIconWarning));
    return;
  }
  if (!session->settings.Open(schema->GetPathFile(), session->caisse.GetNumCaisse().ToInt())) return;
  // Device settings whose device the configuration no longer has are
  // emptied before anything uses them.
  VerifierPeripheriques(session->settings);
  session->connexion = std::make_unique<CContexteConnexion>(&session->settings);
  till::MajPaiementsEspecesSiDemandee(app.GetMainWnd());
  // The float of a till not open yet, when the register asks for it.
  if (app.GetMainWnd())
    CFondCaisseDlg::ProposerInitialisation(session->settings.GetProposerInitialisation(), app.GetMainWnd());
  TQLineDisplay(session->settings).AfficherFermeture();
  SContexteEcranVente contexte;
  contexte.principale = app.GetMainWnd();
  contexte.settings = &session->settings;
  contexte.caisse = &session->caisse;
  contexte.titre = app.GetAppTitle();
  CEcranVenteFrame::SetContexte(contexte);
  g_session = std::move(session);
  // A sale, once the opening is over; none without a window (batch runs).
  if (!app.GetMainWnd()) return;
  QTimer::singleShot(0, app.GetMainWnd(), [&app] {
    if (g_session) app.ExecuteCommand(CEcranVenteFrame::kCmdNouvelleVente);
  });
}

void OnDossierFermeture(CTralonApp&) {
  FermerEcranVente();
  if (g_session) TQLineDisplay(g_session->settings).Effacer();
  g_session.reset();
  // No device or port stays open once the dossier is closed.
  ViderFabriquesPeripheriques();
}

}  // namespace

// The generation of vouchers and gift cheques.
constexpr int kCommandeBonsAchat = 20251;

void PrepareTessaryApp(CTralonApp& app, const std::vector<Chaine>& arguments) {
  app.SetFrontOffice(true);
  app.SetCommandLine(arguments);
  CAppCommandTargets& targets = app.GetCommandTargets();
  targets.ecranVente = [](CTralonApp&, bool parametrage, bool nouvelleVente) {
    if (g_session) CEcranVenteFrame::OuvrirEcranVente(parametrage, nouvelleVente);
  };
  targets.isProgramCommand = [](int id) { return id == kCommandeBonsAchat || commandes_caisse::EstCommande(id); };
  targets.programCommand = [](CTralonApp& app, int id) {
    if (!g_session) return;
    if (id == kCommandeBonsAchat) {
      ExecuterCommandeBonsAchat(app.GetMainWnd(), &g_session->settings);
      return;
    }
    commandes_caisse::SContexte contexte;
    contexte.settings = &g_session->settings;
    contexte.application = QCoreApplication::instance();
    contexte.parent = app.GetMainWnd();
    commandes_caisse::Executer(id, contexte);
  };
  targets.dossierOpened = OnDossierOuvert;
  targets.dossierClosing = OnDossierFermeture;
}
