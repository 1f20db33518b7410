#include "programs/tessary/TessaryApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QTimer>
#include <memory>

#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "data/reorg/TralonLoader.h"
#include "device/migration/ImportOldConfig.h"
#include "exchange/ui/CImportSynchroDlg.h"
#include "framework/qt/QtText.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "framework/orvasse/ESchema.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CDemoDossier.h"
#include "management/app/GObjLib.h"
#include "management/app/CTestAutoDlg.h"
#include "management/app/CTralonApp.h"
#include "business/documents/TypePiece.h"
#include "management/editor/CWizRegroupementBL.h"
#include "programs/tessary/PosteVirtuel.h"
#include "register/payment/CCaisseMessageBox.h"
#include "register/payment/CFOSaisieReglements.h"
#include "register/payment/CPartageNoteDlg.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/CRepresentantView.h"
#include "dict/Representant.h"
#include "register/settings/preferences/CCaissePreferences.h"
#include "register/ticket/CUserCommercial.h"
#include "register/ticket/dialogs/CNouveauClientDlg.h"
#include "register/ticket/dialogs/CSaisieNbFO.h"
#include "register/ticket/dialogs/DialoguesVente.h"
#include "register/till/CFondCaisseDlg.h"
#include "register/till/CSelectCaisseDlg.h"
#include "register/till/CommandesCaisse.h"
#include "register/till/MajPaiementsEspeces.h"
#include "register/till/ParametragePeripheriques.h"
#include "register/ticket/dialogs/CWizBonAchatsDlg.h"
#include "register/ticket/selftest/CTestAutoCalcul.h"
#include "ui/browse/CBrowseView.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/ECommandMessage.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "business/catalogue/CArticle.h"
#include "business/parties/CClient.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/wistral/EWistral.h"
#include "register/till/TQLineDisplay.h"
#include "reports/dashboard/DashboardFolders.h"
#include "reports/dashboard/RegisterDashboard.h"
#include "reports/dashboard/ui/CTableauDeBordView.h"
#include "reports/lists/ListReport.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "reports/lists/PrintArticles.h"
#include "reports/lists/PrintBonsAchat.h"
#include "reports/lists/PrintClients.h"
#include "reports/lists/PrintHistoBonsAchat.h"
#include "reports/statistics/CPrintStatParTarif.h"
#include "management/app/CMainFrame.h"
#include "ui/CSkinManager.h"

namespace {

// The register's objects of the open dossier, made at its opening and
// released before its files close.
struct SSessionCaisse {
  CIDCaisse caisse;
  CRegisterSettings settings;
  std::unique_ptr<CContexteConnexion> connexion;
};

std::unique_ptr<SSessionCaisse> g_session;

// The sale's prompts: the register's touch dialogs.
class CDialoguesCaisse : public IDialoguesVente {
 public:
  bool SaisirPrixUnitaire(QWidget* parent, const Chaine&, double& prix) override {
    return dialogues_vente::SaisirPrixUnitaire(parent, prix);
  }
  bool ChoisirGamme(QWidget* parent, CTicket&, const Chaine& code, bool signalerAbsent) override {
    return dialogues_vente::ChoisirGamme(parent, code, signalerAbsent);
  }
  // The register has no chooser of linked articles yet: none is added, as
  // when the cashier cancels the choice.
  std::vector<SArticleLie> ChoisirArticlesLies(QWidget*, const Chaine&, const std::vector<SArticleLie>&) override {
    return {};
  }
  bool SaisirMotDePasseVendeur(QWidget* parent, const Chaine& code) override {
    return dialogues_vente::SaisirMotDePasseVendeur(parent, code);
  }
  bool ChoisirArticleFidelite(QWidget* parent, CTicket& ticket, const uint8_t* programme, int fois) override {
    return dialogues_vente::ChoisirArticleFidelite(parent, ticket, programme, fois);
  }
  bool SaisirVendeur(QWidget* parent, CTicket& ticket) override { return dialogues_vente::SaisirVendeur(parent, ticket); }
};

CDialoguesCaisse g_dialogues;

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
  app.SetCodeCaisse(Chaine());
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
  // The till's tickets, cash movements, X and Z go by its number.
  app.SetCodeCaisse(session->caisse.GetNumCaisse());
  const int numero = session->caisse.GetNumCaisse().ToInt();
  const bool nouveauReglage = !CRegisterSettings::PathIn(schema->GetPathFile(), numero).FileExists();
  if (!session->settings.Open(schema->GetPathFile(), numero)) return;
  // The demonstration register starts with the shop's settings and the
  // workstation's virtual devices; later changes are the user's.
  if (nouveauReglage && CDemoDossier::IsDemo(app.GetDossierPath()))
    poste_virtuel::PreparerCaisseDemo(session->settings);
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
  contexte.dialogues = &g_dialogues;
  CEcranVenteFrame::SetContexte(contexte);
  g_session = std::move(session);
  // A sale, once the opening is over; none without a window (batch runs).
  if (!app.GetMainWnd()) return;
  QTimer::singleShot(0, app.GetMainWnd(), [&app] {
    if (!g_session) return;
    app.ExecuteCommand(CEcranVenteFrame::kCmdNouvelleVente);
    // The receipts of the sales a stop of the program left unprinted.
    if (CEcranVenteFrame* frame = CEcranVenteFrame::Instance()) frame->ProposerRecusApresOuverture();
  });
}

void OnDossierFermeture(CTralonApp& app) {
  FermerEcranVente();
  if (g_session) TQLineDisplay(g_session->settings).Effacer();
  g_session.reset();
  app.SetCodeCaisse(Chaine());
  // No device or port stays open once the dossier is closed.
  ViderFabriquesPeripheriques();
}

}  // namespace

// The generation of vouchers and gift cheques.
constexpr int kCommandeBonsAchat = 20251;
// "Gestion des Clients": the customers list.
constexpr int kCommandeClients = 5579;

// The record positions selected in the open customers list; none without
// the list.
std::vector<long> SelectionListeClients(CTralonApp& app) {
  std::vector<long> positions;
  CFichiersDocTemplate* listes = app.GetFichiersTemplate();
  if (!listes) return positions;
  for (const auto& document : listes->GetDocuments()) {
    if (document->IsFiche() || !document->GetTable() || !document->GetTable()->GetRubric() ||
        document->GetTable()->GetRubric()->GetAccelerator() != CClient::kTableId)
      continue;
    auto* liste = document->FindView<CBrowseView>();
    if (!liste || !liste->GetGrid()) continue;
    liste->GetGrid()->GetSelectedRows();
    for (int32_t position : liste->GetGrid()->m_SelectedPositions)
      if (position >= 0) positions.push_back(position);
    break;
  }
  return positions;
}
constexpr int kCommandeTestsAutomatiques = 20709;
// The import of the head office's data from a register export file.
constexpr int kCommandeImportBO2FO = 20342;

// "Tests automatiques...": the settings, then the run on a copy of the
// dossier, or on the dossier itself for an administrator who says so.
void LancerTestsAutomatiques(QWidget* parent, const CRegisterSettings* settings, const CIDCaisse* caisse) {
  CTestAutoDlg dialogue(parent);
  if (dialogue.exec() != QDialog::Accepted) return;
  CTestAutoCalcul test(settings, caisse);
  test.m_options = dialogue.Options();
  test.m_dossierReel = false;
  if (EWistral::IsCurrentUserAdmin()) {
    const ESchema* schema = ESchema::GetCurrent();
    Chaine question;
    question.Format("Lancer les tests sur le dossier %s lui-même plutôt que sur une copie ?",
                    schema ? schema->GetPathFile().GetString() : "");
    test.m_dossierReel = EAppServices::ShowTaskMessage(parent, question,
                                                       EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                                       Chaine(), EAppServices::kTaskIconWarning, 0) == EAppServices::kIdYes;
  }
  // The question above named the dossier: it is the confirmation.
  test.m_confirmer = [](const Chaine&) { return true; };
  CProgressDlg progression(CProgressDlg::IDD_PRINT, true);
  progression.Create(parent);
  progression.SetCaption(Chaine("Tests Automatiques..."));
  progression.SetRange(1, 100);
  progression.SetStep(1);
  test.m_annuler = [&progression] {
    progression.StepIt();
    return progression.IsCancelled();
  };
  test.m_message = [parent](const Chaine& texte) {
    EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconInformation, 0);
  };
  test.Lancer();
}

void PrepareTessaryApp(CTralonApp& app, const std::vector<Chaine>& arguments) {
  app.SetFrontOffice(true);
  // The register's windows say which program runs; its settings stay
  // where the back office's are.
  app.SetAppTitle(Chaine("Tessary"));
  app.SetCommandLine(arguments);
  // The chooser of customers creates and changes them with the register's
  // customer dialog.
  InstallerFicheClient();
  // The representatives are the salespersons who log in: their window
  // edits their login and their rights.
  CBrowseViewTralon::RegisterRecordView(dict::Representant::kTableId, [] { return new caisse::CRepresentantView; });
  // The bill split asks its number of shares on the register's keypad.
  CPartageNoteDlg::SetNombrePartage([](uint8_t initial, const Chaine& produit, QWidget*, int& nombre) {
    CNbPartageProduitDlg saisie(initial, produit, nullptr);
    if (saisie.exec() != QDialog::Accepted) return false;
    nombre = static_cast<int>(saisie.GetValeur());
    return true;
  });
  CAppCommandTargets& targets = app.GetCommandTargets();
  targets.ecranVente = [](CTralonApp&, bool parametrage, bool nouvelleVente) {
    if (g_session) CEcranVenteFrame::OuvrirEcranVente(parametrage, nouvelleVente);
  };
  // The register's dashboard, from its own template root.
  dashboard::SetDashboardTemplateRule(dashboard::kRegisterTemplateRule);
  targets.htmlDashboard = [](CTralonApp& a) {
    const Chaine folder = dashboard::GetDashboardTemplateFolder(false, dashboard::OpenDossierCompanyName());
    CTableauDeBordView::Ouvrir(a.GetMainFrame() ? a.GetMainFrame()->GetMdiArea() : nullptr,
                               dashboard::TemplatePage(folder), CTableauDeBordView::RegisterKind());
  };
  // An older installation's peripherals, once; the driver files it lacks,
  // at every start. Nothing of it stops the start.
  targets.started = [](CTralonApp&) {
    ImportOldConfig::Update(nullptr);
    ImportOldConfig::DriversUpdate();
    // A workstation still without devices gets the virtual ones.
    poste_virtuel::CreerConfiguration();
  };
  targets.report = [](CTralonApp& app, int command) {
    if (command == kCommandeStatParTarif) {
      RunStatParTarif(app.GetMainWnd());
    } else if (command == kCommandPrintClients || command == kCommandCartesFidelite ||
               command == kCommandEncoursDepasses) {
      // The register's customer lists leave its default customer out.
      PrintClientsCaisse(nullptr, command == kCommandCartesFidelite, command == kCommandEncoursDepasses,
                         g_session ? g_session->settings.GetClientParDefaut() : Chaine(), app.GetMainWnd());
    } else if (command == kCommandPrintBonsAchat) {
      PrintBonsAchat(nullptr, kTypeBonsNonChoisi, app.GetMainWnd());
    } else if (command == kCommandHistoBonsAchat) {
      PrintHistoBonsAchat(app.GetMainWnd());
    } else if (command == kCommandPrintArticles || command == kCommandEtiquettesArticles) {
      // The register's article list and labels have no supplier side.
      PrintArticlesCaisse(nullptr, command == kCommandEtiquettesArticles, app.GetMainWnd());
    } else if (const ListReportDesc* list = FindRegisterListCommand(command)) {
      RunListReport(*list, nullptr, app.GetMainWnd());
    }
  };
  // The register's browse lists print through its own forms: the lists it
  // carries, the articles without their supplier side, the customers
  // without the default customer.
  CBrowseViewTralon::SetListPrint(
      [](uint32_t table) {
        return FindRegisterListReport(table) != nullptr || table == CArticle::kTableId || table == CClient::kTableId;
      },
      [](uint32_t table, const std::vector<int32_t>& positions) {
        QWidget* parent = QApplication::activeWindow();
        if (table == CArticle::kTableId)
          PrintArticlesCaisse(&positions, false, parent);
        else if (table == CClient::kTableId)
          PrintClientsCaisse(&positions, false, false, g_session ? g_session->settings.GetClientParDefaut() : Chaine(),
                             parent);
        else if (const ListReportDesc* list = FindRegisterListReport(table))
          RunListReport(*list, &positions, parent);
      });
  CBrowseViewTralon::SetArticleLabels(
      [](const std::vector<int32_t>& positions) { PrintArticlesCaisse(&positions, true, QApplication::activeWindow()); });
  targets.isProgramCommand = [](int id) {
    return id == kCommandeBonsAchat || id == kCommandeTestsAutomatiques || id == kCommandeImportBO2FO ||
           id == CFOSaisieReglements::kCommandeSaisie ||
           id == CFOSaisieReglements::kCommandeListe || commandes_caisse::EstCommande(id);
  };
  targets.programCommand = [](CTralonApp& app, int id) {
    if (!g_session) return;
    if (id == kCommandeTestsAutomatiques) {
      LancerTestsAutomatiques(app.GetMainWnd(), &g_session->settings, &g_session->caisse);
      return;
    }
    if (id == kCommandeBonsAchat) {
      ExecuterCommandeBonsAchat(app.GetMainWnd(), &g_session->settings);
      return;
    }
    if (id == kCommandeImportBO2FO) {
      CImportSynchroDlg::Commande(app.GetMainWnd());
      return;
    }
    if (id == CFOSaisieReglements::kCommandeSaisie) {
      CFOSaisieReglements::Commande([&app] { app.ExecuteCommand(kCommandeClients); },
                                    [&app] {
                                      if (QWidget* fenetre = app.GetMainWnd())
                                        PostWindowMessage(fenetre, WM_COMMAND_MESSAGE,
                                                          CommandWParam(CFOSaisieReglements::kCommandeListe, 0), 0);
                                    });
      return;
    }
    if (id == CFOSaisieReglements::kCommandeListe) {
      CFOSaisieReglements::OuvrirSelection(SelectionListeClients(app), app.GetMainWnd());
      return;
    }
    commandes_caisse::SContexte contexte;
    contexte.settings = &g_session->settings;
    contexte.application = QCoreApplication::instance();
    contexte.parent = app.GetMainWnd();
    contexte.preferencesCaisse = [&app] {
      if (app.GetCommandTargets().preferences) app.GetCommandTargets().preferences(app, true);
    };
    contexte.regrouperTickets = [&app] { CWizRegroupementBL::RegrouperTickets(app.GetMainWnd(), TypePiece::kFacture); };
    contexte.ouvrirEcranVente = [] { return CEcranVenteFrame::OuvrirEcranVente(false, false) != nullptr; };
    contexte.reprendreTicket = [](CPiece& pieces, bool repris) {
      CEcranVenteFrame* frame = CEcranVenteFrame::Instance();
      if (!frame) return false;
      if (repris) frame->SetTicketRepris(true);
      return frame->GetTicket().OuvrirTicket(pieces, EWistral::GetCurrentUserCode());
    };
    commandes_caisse::Executer(id, contexte);
  };
  targets.preferences = [](CTralonApp& app, bool pageCaisse) {
    ESchema* schema = ESchema::GetCurrent();
    auto* societe = dynamic_cast<CSociete*>(app.GetSociete());
    if (!g_session || !schema || !societe) return;
    caisse_prefs::SDossier dossier;
    dossier.societe = societe;
    dossier.settings = &g_session->settings;
    dossier.caisse = &g_session->caisse;
    dossier.loader = app.GetDicoLoader();
    dossier.schema = schema;
    dossier.numeroCaisse = g_session->caisse.GetNumCaisse();
    dossier.dossierProgramme = FromQString(QCoreApplication::applicationDirPath());
    dossier.dossierTheme = schema->GetPathFile().GetDirectory();
    dossier.modeles = app.GetObjLib();
    dossier.formats = &app.GetListFormat();
    // The windows and the main frame take the look again.
    dossier.reappliquerApparence = [] { CSkinManager::Instance().RedrawAllControls(); };
    OuvrirPreferencesCaisse(dossier, app.GetMainWnd(), pageCaisse, [&app] { return app.CheckDossierSetup(); });
  };
  targets.dossierOpened = OnDossierOuvert;
  targets.dossierClosing = OnDossierFermeture;
}
