#include "programs/korvane/DocumentWindows.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>

#include "business/parties/CClient.h"
#include "dict/FamCli.h"
#include "exchange/GZephalManager.h"
#include "exchange/ui/CEnvoiZephalDlg.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTQDocManager.h"
#include "management/app/GCommandLineInfo.h"
#include "management/app/CTralonApp.h"
#include "management/editor/CAffecterAffaireDlg.h"
#include "management/reminders/CRelanceView.h"
#include "management/reminders/ListeRelances.h"
#include "management/editor/COuvrirPiecesDoc.h"
#include "management/letters/CDlgLettreTypeClient.h"
#include "management/letters/CGenererHtmlDlg.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/NaturesOffres.h"
#include "management/editor/COuvrirPiecesView.h"
#include "management/editor/CArticlesRecus.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CLivraisonGlobaleDlg.h"
#include "management/periodic/CAlerteFacturationPeriodiqueDlg.h"
#include "management/periodic/CMajFactPeriodique.h"
#include "management/periodic/CPrintListeFactPeriodique.h"
#include "management/vouchers/CWizBonAchatsSheet.h"
#include "business/parties/CBonAchats.h"
#include "framework/ketrine/DRubricTable.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "management/declarations/CDEBView.h"
#include "management/payments/CRemiseBqView.h"
#include "management/payments/CRemiseVirementView.h"
#include "management/payments/CReglementsClientView.h"
#include "management/periodic/CommandeFacturationPeriodique.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include <QTimer>
#include "management/editor/CPiecesGenereesDlg.h"
#include "management/editor/CReceptionGlobaleDlg.h"
#include "management/editor/CTransfertCommandeDlg.h"
#include "management/editor/CWizRegroupementBL.h"
#include "business/documents/CTQtemp.h"
#include "management/wizards/CAssemblageDlg.h"
#include "management/wizards/CWizAssemblage.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "management/wizards/CWizGenererRegl.h"
#include "management/wizards/CWizMajFamArticles.h"
#include "management/wizards/CWizMiseEnSommeil.h"
#include "management/wizards/CWizReappro.h"
#include "management/editor/CRechercheLigPiecesDocTemplate.h"
#include "management/editor/CRechercheLigPiecesMDIChildWnd.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "management/editor/PieceIdentite.h"
#include "management/payments/CGenererEcartDlg.h"
#include "management/recordviews/COuvrirPiece.h"
#include "management/recordviews/CVarPersoEditor.h"
#include "management/statpages/CStatistiquesArticle.h"
#include "management/stock/COuvrirPiecesStockDoc.h"
#include "management/stock/CPieceStockMultiDocTemplate.h"
#include "management/stock/CWizInventaire.h"
#include "ui/controls/EEditNoPiece.h"
#include "reports/charts/CTableauBordView.h"
#include "reports/charts/SPrintTableauBord.h"
#include "framework/wistral/EWistral.h"
#include "reports/dashboard/DashboardFolders.h"
#include "reports/dashboard/ui/CTableauDeBordView.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CHistAction.h"
#include "reports/documents/CPrintDeclarationEcoMobilier.h"
#include "reports/documents/CEtatCommandes.h"
#include "reports/documents/EcoParticipationExport.h"
#include "reports/documents/Journals.h"
#include "reports/documents/PrintDEB.h"
#include "reports/documents/PrintListePieces.h"
#include "reports/lists/ListReport.h"
#include "reports/documents/PrintRelance.h"
#include "reports/payments/CDlgPrintRelances.h"
#include "reports/payments/PrintLettresCheques.h"
#include "reports/payments/PrintEcheancier.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "reports/payments/PrintPaiements.h"
#include "reports/payments/PrintReleves.h"
#include "reports/payments/PrintRemises.h"
#include "reports/payments/PrintTraites.h"
#include "reports/statistics/SPrintChiffreAffairePostal.h"
#include "reports/statistics/SPrintHistoAchatArticle.h"
#include "reports/statistics/SPrintHistoArticle.h"
#include "reports/statistics/SPrintHistoTiers.h"
#include "reports/statistics/SPrintHistoFraisPort.h"
#include "reports/statistics/ResultatVentes.h"
#include "reports/statistics/CPrintStatParTarif.h"
#include "reports/statistics/CPrintActiviteTrancheHoraire.h"
#include "reports/stock/StockCommands.h"
#include "reports/statistics/CDlgPrintStatArticle.h"
#include "reports/statistics/StatisticsCommands.h"
#include "reports/lists/PrintClients.h"
#include "reports/lists/PrintRelationClient.h"
#include "reports/lists/PrintArticles.h"
#include "reports/lists/PrintFournisseurs.h"
#include "reports/lists/PrintNaturesOffres.h"
#include "reports/lists/PrintBonsAchat.h"
#include "reports/statistics/CPrintPalmaresCommandes.h"
#include "reports/documents/PrintDocuments.h"
#include "reports/framework/CPrintEventLogFrame.h"
#include "management/maintenance/copy/CopieDossierCommande.h"

namespace {

// The advanced reminders' window.
constexpr int kCommandeRelancesAvancees = 20602;
// The HTML dashboard, and the right to have it opened with the dossier.
constexpr int kCommandeTableauDeBordHtml = 20213;
constexpr int kDroitTableauDeBordOuverture = 173;

bool IsPurchaseKind(uint8_t type) { return type >= 9 && type <= 12; }

// The dossier openings of this process, so that the dashboard of an opening
// is never shown for a later one.
int& KorvaneOpeningCount() {
  static int count = 0;
  return count;
}

// Opens the dashboard of opening `opening` once the program is idle: no
// modal window, no pop-up menu, the main window not held by a progress
// window. The page's generation runs the message loop under its progress
// window; started while other work of the opening (the periodic invoicing,
// a message) is under way, that work would carry on inside it, and the
// other way round. Given up once the dossier closed or another opened.
void KorvaneOpeningDashboardWhenIdle(CTralonApp& a, int opening) {
  QWidget* main = a.GetMainWnd();
  if (!main) return;
  QTimer::singleShot(0, main, [&a, opening] {
    QWidget* frame = a.GetMainWnd();
    if (!frame || !a.IsDossierOpen() || opening != KorvaneOpeningCount()) return;
    if (!frame->isEnabled() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
      QTimer::singleShot(50, frame, [&a, opening] { KorvaneOpeningDashboardWhenIdle(a, opening); });
      return;
    }
    a.ExecuteCommand(kCommandeTableauDeBordHtml);
  });
}

// The editor's hand-over values from the application's, once the main
// window exists.
void HandOver(CTralonApp& app) {
  CPieceEditorApp& editor = CPieceEditorApp::Get();
  editor.m_mainWindow = app.GetMainWnd();
  editor.m_titre = app.GetAppTitle();
  CVarPersoEditor::SetApplication(app.GetMainWnd(), &app.GetListFormat());
  editor.m_area = app.GetMainFrame() ? app.GetMainFrame()->GetMdiArea() : nullptr;
  editor.m_fiches = app.GetFichiersTemplate();
  editor.m_choixTypeVente = app.GetAskSalesType();
  editor.m_choixTypeAchat = !app.GetAskSalesType() && app.GetAskPurchaseType();
  const uint8_t type = app.GetSalesPieceType();
  if (IsPurchaseKind(type))
    editor.SetTypeAchat(type);
  else
    editor.SetTypeVente(type);
  editor.m_clientEnAttente = app.GetPreselectedCustomer();
  app.ClearPreselectedCustomer();
}

void ShowInDocumentArea(CMainFrame& frame, QWidget* view) {
  QMdiSubWindow* window = frame.GetMdiArea()->addSubWindow(view);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
}

QMdiArea* DocumentArea(CTralonApp& app) { return app.GetMainFrame() ? app.GetMainFrame()->GetMdiArea() : nullptr; }

// The one line search window's template, made once the document area
// exists; null before.
CRechercheLigPiecesDocTemplate* LineSearch(CTralonApp& app) {
  static std::unique_ptr<CRechercheLigPiecesDocTemplate> recherche;
  if (!recherche) {
    QMdiArea* area = DocumentArea(app);
    if (!area) return nullptr;
    recherche = std::make_unique<CRechercheLigPiecesDocTemplate>(area);
    QObject::connect(area, &QObject::destroyed, [] { recherche.reset(); });
  }
  return recherche.get();
}

// The template of a document list, made once the document area exists;
// null before.
COuvrirPiecesDocTemplate* DocumentList(CTralonApp& app, std::unique_ptr<COuvrirPiecesDocTemplate>& list,
                                       CPieceMultiDocTemplate* pieces, bool purchase) {
  if (!list) {
    QMdiArea* area = DocumentArea(app);
    if (!area) return nullptr;
    list = std::make_unique<COuvrirPiecesDocTemplate>(area, pieces, purchase);
    // Gone with the windows, before the application.
    QObject::connect(area, &QObject::destroyed, [&list] { list.reset(); });
  }
  return list.get();
}

}  // namespace

void InstallDocumentWindows(CTralonApp& app) {
  // Owned by the document manager, which asks it to save and close with
  // the others.
  auto* pieces = new CPieceMultiDocTemplate;
  app.GetDocManager().AddDocTemplate(pieces);
  CAppCommandTargets& targets = app.GetCommandTargets();
  targets.openPiece = [pieces](CTralonApp& a, const std::vector<uint8_t>* record) {
    HandOver(a);
    if (record && record->size() >= static_cast<size_t>(PieceIdentite::kTaille))
      pieces->OpenPiece(PieceIdentite::DepuisCle(record->data()));
    else
      pieces->OpenDocumentFile(nullptr);
  };
  // The stock documents: a new one of the application's stock kind (its
  // kind asked when the menu asked for it), or a stored one.
  auto* stocks = new CPieceStockMultiDocTemplate;
  app.GetDocManager().AddDocTemplate(stocks);
  const auto ouvrirStock = [stocks](CTralonApp& a, const PieceIdentite* identite) {
    if (!a.CheckDossierSetup()) return;
    stocks->SetFenetres(a.GetMainWnd(), DocumentArea(a));
    stocks->SetType(identite ? identite->type : a.GetStockPieceType());
    stocks->SetDemanderType(!identite && a.GetAskStockType());
    stocks->SetCommande([&a](int command) { a.ExecuteCommand(command); });
    stocks->OpenDocumentFile(identite);
    a.SetStockPieceType(stocks->GetType());
  };
  targets.stockEditor = [ouvrirStock](CTralonApp& a) { ouvrirStock(a, nullptr); };
  // A new stock entry made of the shortages of an assembly.
  const auto ouvrirEntreeManques = [stocks, ouvrirStock](CTralonApp& a, std::unique_ptr<CTQtemp> manques) {
    stocks->SetLignesEnAttente(std::move(manques));
    const bool demander = a.GetAskStockType();
    a.SetStockPieceType(TypePiece::kEntreeStock);
    a.SetAskStockType(false);
    ouvrirStock(a, nullptr);
    a.SetAskStockType(demander);
    stocks->SetLignesEnAttente(nullptr);
  };
  // The inventory preparation, from the menu or from the kind chooser of
  // a new stock document: the prepared inventory opens in its window.
  const auto ouvrirInventaire = [ouvrirStock, &app](const PieceIdentite& identite) { ouvrirStock(app, &identite); };
  targets.inventory = [ouvrirInventaire](CTralonApp& a) { LancerInventaire(a.GetMainWnd(), ouvrirInventaire); };
  stocks->SetInventaire([ouvrirInventaire, &app](bool tournant) {
    if (app.CheckDossierSetup()) PreparerInventaire(app.GetMainWnd(), tournant, ouvrirInventaire);
  });
  // One list of the stock documents, made once the document area exists.
  targets.stockList = [stocks](CTralonApp& a) {
    static std::unique_ptr<COuvrirPiecesStockDoc> liste;
    stocks->SetFenetres(a.GetMainWnd(), DocumentArea(a));
    stocks->SetCommande([&a](int command) { a.ExecuteCommand(command); });
    if (!liste) {
      QMdiArea* area = DocumentArea(a);
      if (!area) return;
      liste = std::make_unique<COuvrirPiecesStockDoc>(area, stocks);
      liste->SetCommande([&a](int command) { a.ExecuteCommand(command); });
      QObject::connect(area, &QObject::destroyed, [] { liste.reset(); });
    }
    liste->Open(a.GetStockPieceType());
  };
  // The lists of document lines (line search, history, consultations)
  // open their line's document in its window.
  COuvrirPiece::Set([pieces, ouvrirStock, &app](uint8_t type, const Chaine& prefixe, int32_t numero, bool stock) {
    const PieceIdentite identite(type, prefixe.GetString(), numero);
    if (stock) {
      ouvrirStock(app, &identite);
      return;
    }
    HandOver(app);
    pieces->OpenPiece(identite);
  });
  // One sales list window, one purchase list window and one line search
  // window.
  targets.salesList = [pieces](CTralonApp& a) {
    static std::unique_ptr<COuvrirPiecesDocTemplate> listes;
    HandOver(a);
    if (COuvrirPiecesDocTemplate* list = DocumentList(a, listes, pieces, false)) list->Open();
  };
  targets.purchaseList = [pieces](CTralonApp& a) {
    static std::unique_ptr<COuvrirPiecesDocTemplate> listes;
    HandOver(a);
    CPieceEditorApp::Get().SetTypeAchat(a.GetPurchasePieceType());
    if (COuvrirPiecesDocTemplate* list = DocumentList(a, listes, pieces, true)) list->Open();
  };
  // The delivery of customer orders and the reception of supplier orders,
  // from the menu on the period's open orders, from the sales or purchase
  // list on its selected ones; the documents they made can be opened from
  // the list of generated documents, and the document lists shown
  // afterwards show the orders' new state. After a reception the customer
  // orders that the articles received can serve are looked for and
  // delivered.
  // The documents a reception of received documents created.
  targets.generatedDocuments = [pieces](CTralonApp& a, const Chaine& titre, const std::vector<long>& positions) {
    CPiecesGenereesDlg generees(a.GetMainWnd());
    generees.m_titre = titre;
    generees.m_positions = &positions;
    generees.m_ouvrir = [pieces, &a](const PieceIdentite& identite, bool) {
      HandOver(a);
      pieces->OpenPiece(identite);
    };
    generees.DoModal();
  };
  // The batch wizards: the reorder, whose orders open in the document
  // window, and the assembly, whose shortages may go to the reorder.
  const auto ouvrirCommande = [pieces](const std::vector<uint8_t>& entete) {
    pieces->OpenPiece(PieceIdentite::DepuisCle(entete.data()));
  };
  targets.reorder = [ouvrirCommande](CTralonApp& a) {
    HandOver(a);
    CWizReappro::Executer(a.GetMainWnd(), ouvrirCommande);
  };
  CBrowseViewTralon::SetAssemblage([&app, ouvrirCommande, ouvrirEntreeManques](const std::vector<int32_t>& positions,
                                                                          QWidget* parent) {
    HandOver(app);
    CAssemblageDlg dialogue(std::vector<long>(positions.begin(), positions.end()), parent);
    dialogue.m_ouvrirReappro = [&app, ouvrirCommande](std::unique_ptr<CTQtemp> manques, const Chaine& depot) {
      CWizReappro::Executer(app.GetMainWnd(), ouvrirCommande, std::move(manques), depot);
    };
    dialogue.m_ouvrirEntree = [&app, ouvrirEntreeManques](std::unique_ptr<CTQtemp> manques) {
      ouvrirEntreeManques(app, std::move(manques));
    };
    dialogue.exec();
  });
  targets.articleSleep = [](CTralonApp& a, int mode) {
    HandOver(a);
    CWizMiseEnSommeil::Executer(a.GetMainWnd(), mode);
  };
  targets.familyVat = [](CTralonApp& a) {
    HandOver(a);
    CWizMajFamArticles::Executer(a.GetMainWnd());
  };
  // The payment generation, which may go on with a remittance.
  targets.paymentGeneration = [](CTralonApp& a) {
    HandOver(a);
    CWizGenererRegl::Executer(a.GetMainWnd(), [&a](int commande) {
      QTimer::singleShot(0, [&a, commande] { a.ExecuteCommand(commande); });
    });
  };
  targets.assembly = [ouvrirCommande, ouvrirEntreeManques](CTralonApp& a) {
    HandOver(a);
    CWizAssemblage::Executer(
        a.GetMainWnd(),
        [&a, ouvrirCommande](std::unique_ptr<CTQtemp> manques, const Chaine& depot) {
          CWizReappro::Executer(a.GetMainWnd(), ouvrirCommande, std::move(manques), depot);
        },
        [&a, ouvrirEntreeManques](std::unique_ptr<CTQtemp> manques) { ouvrirEntreeManques(a, std::move(manques)); });
  };
  const auto preparer = [pieces](CMarquageCommandesDlg& dialogue) {
    dialogue.m_piecesGenerees = [pieces](QWidget* owner, const std::vector<long>& positions) {
      CPiecesGenereesDlg generees(owner);
      generees.m_titre = Chaine(CTransfertCommandeDlg::kTitre);
      generees.m_positions = &positions;
      generees.m_ouvrir = [pieces](const PieceIdentite& identite, bool) { pieces->OpenPiece(identite); };
      generees.DoModal();
    };
  };
  // The list view has no meta-object of its own: a search by its type
  // would return every widget of the windows.
  const auto rafraichir = [](CTralonApp& a) {
    if (QMdiArea* area = DocumentArea(a))
      for (QMdiSubWindow* window : area->subWindowList())
        for (QWidget* widget : window->findChildren<QWidget*>())
          if (auto* liste = dynamic_cast<COuvrirPiecesView*>(widget)) liste->RefreshList(true, false, true);
  };
  const auto livrer = [preparer, rafraichir](CTralonApp& a, QWidget* parent, const std::vector<PieceIdentite>* commandes,
                                             bool globale, FDictionnary<double>* allocation) {
    HandOver(a);
    CLivraisonGlobaleDlg dialogue(parent);
    preparer(dialogue);
    dialogue.DoModalCommandes(commandes, globale, allocation);
    rafraichir(a);
  };
  const auto chercherLivrables = [livrer, &app](QWidget* parent, const std::vector<Chaine>& recus) {
    CArticlesRecus(recus).FindDeliverableOrders(
        parent, [&](const std::vector<PieceIdentite>& commandes, bool pointerTout, FDictionnary<double>* allocation) {
          livrer(app, parent, &commandes, pointerTout, allocation);
        });
  };
  targets.deliveries = [livrer](CTralonApp& a) { livrer(a, a.GetMainWnd(), nullptr, false, nullptr); };
  targets.grouping = [](CTralonApp& a, uint8_t source, uint8_t cible) {
    HandOver(a);
    CWizRegroupementBL::RegrouperStockees(a.GetMainWnd(), source, cible);
  };
  CListePiecesServices::Get().livraison = [livrer, &app](const std::vector<PieceIdentite>& commandes, bool globale,
                                                         QWidget* parent) {
    livrer(app, parent, &commandes, globale, nullptr);
  };
  const auto recevoir = [preparer, rafraichir, chercherLivrables](
                            CTralonApp& a, QWidget* parent, const std::vector<PieceIdentite>* commandes, bool globale) {
    HandOver(a);
    CReceptionGlobaleDlg dialogue(parent);
    preparer(dialogue);
    dialogue.m_commandesALivrer = [&](const std::vector<Chaine>& recus) { chercherLivrables(&dialogue, recus); };
    dialogue.DoModalCommandes(commandes, globale);
    rafraichir(a);
  };
  targets.receptions = [recevoir](CTralonApp& a) { recevoir(a, a.GetMainWnd(), nullptr, false); };
  // Periodic invoicing, from its menu or at the dossier's opening when the
  // company asks for it.
  targets.periodicInvoicing = [pieces, rafraichir](CTralonApp& a, bool realign, bool silent) {
    HandOver(a);
    if (facturation_periodique::Executer(a.GetMainWnd(), silent, realign,
                                         [pieces](const PieceIdentite& identite) { pieces->OpenPiece(identite); }) > 0)
      rafraichir(a);
  };
  // The alerts of periodic invoicing: from the menu with the progress
  // window; at the dossier's opening through the idle time (the dossier's
  // idle task), the dialog shown once the check is over.
  static std::unique_ptr<CVerificationAlertes> s_verification;
  targets.periodicAlerts = [](CTralonApp& a, bool idle) {
    HandOver(a);
    if (!idle) {
      alertes_periodiques::Executer(a.GetMainWnd());
      return;
    }
    EDate today;
    today.Today();
    s_verification = std::make_unique<CVerificationAlertes>(today);
    if (!s_verification->Commencer()) {
      s_verification.reset();
      return;
    }
    a.SetIdleTask(4, [&a] {
      if (s_verification && s_verification->Etape(alertes_periodiques::kParTranche, nullptr, alertes_periodiques::kTrancheMs)) return true;
      s_verification.reset();
      a.SetIdleTask(4, {});
      QTimer::singleShot(0, a.GetMainWnd(), [&a] {
        if (a.IsDossierOpen()) alertes_periodiques::Montrer(a.GetMainWnd());
      });
      return false;
    });
  };
  targets.periodicUpdate = [](CTralonApp& a) {
    HandOver(a);
    CMajFactPeriodique::Commande(a.GetMainWnd());
  };
  targets.periodicForecast = [](CTralonApp& a, const Chaine& client, const Chaine& famille) {
    HandOver(a);
    PrintFacturesAGenerer(client, famille, a.GetMainWnd());
  };
  targets.vouchers = [](CTralonApp& a) {
    HandOver(a);
    CGenerationBonsAchat generation;
    // The open lists of vouchers read their table again.
    const auto rafraichir = [&a] {
      CFichiersDocTemplate* listes = a.GetFichiersTemplate();
      if (!listes) return;
      for (const auto& document : listes->GetDocuments()) {
        if (document->IsFiche() || !document->GetTable() || !document->GetTable()->GetRubric() ||
            document->GetTable()->GetRubric()->GetAccelerator() != CBonAchats::kTableId)
          continue;
        for (CFichiersView* vue : document->GetViews())
          if (auto* liste = dynamic_cast<CBrowseView*>(vue)) liste->OnGridRefresh();
      }
    };
    // The vouchers made print through the vouchers list, on their kind.
    const auto imprimer = [&a](const std::vector<int32_t>& bons, int mode) { PrintBonsGeneres(bons, mode, a.GetMainWnd()); };
    CWizBonAchatsSheet::Commande(a.GetMainWnd(), generation, nullptr, imprimer, rafraichir);
  };
  alertes_periodiques::GetSuites().listeClients = [](const std::vector<int32_t>& clients, QWidget* parent) {
    PrintClients(&clients, false, false, parent);
  };
  alertes_periodiques::GetSuites().courrier = [](const std::vector<int32_t>& clients, QWidget* parent) {
    CDlgLettreTypeClient lettres(parent);
    lettres.SetClients(nullptr, &clients, false);
    lettres.exec();
  };
  targets.dossierClosing = [](CTralonApp& a) {
    // The dashboard shows the dossier's figures and opens its records: it
    // goes with it.
    if (CTableauDeBordView* view = CTableauDeBordView::GetOuverte()) {
      if (auto* window = qobject_cast<QMdiSubWindow*>(view->parentWidget()))
        window->close();
      else
        view->close();
    }
    // The check's tables go before the dossier's.
    if (s_verification) {
      s_verification.reset();
      a.SetIdleTask(4, {});
    }
  };
  targets.tradeDeclaration = [](CTralonApp& a) {
    HandOver(a);
    CMainFrame* frame = a.GetMainFrame();
    CDEBView::Ouvrir(frame ? frame->GetMdiArea() : nullptr, a.GetMainWnd());
  };
  targets.bankRemittance = [](CTralonApp& a) {
    HandOver(a);
    CMainFrame* frame = a.GetMainFrame();
    CRemiseBqView::Ouvrir(frame ? frame->GetMdiArea() : nullptr, a.GetMainWnd());
  };
  // The payments of the customer or supplier chosen in its list: the
  // lists' command 6268 opens their window; the menu entries hand the
  // command to the list they open.
  CBrowseViewTralon::RegisterConsultation(CBrowseViewTralon::cmdSaisieReglements, dict::Client::kTableId,
                                          [] { return new CReglementsClientView; });
  CBrowseViewTralon::RegisterConsultation(CBrowseViewTralon::cmdSaisieReglements, dict::Fourn::kTableId,
                                          [] { return new CReglementsFournView; });
  targets.hasPartiesPage = [](int page) { return page == CBrowseViewTralon::cmdSaisieReglements; };
  targets.partiesPage = [](CTralonApp& a, uint32_t table, int page) {
    CMainFrame* frame = a.GetMainFrame();
    if (!frame || page != CBrowseViewTralon::cmdSaisieReglements) return;
    for (QMdiSubWindow* fenetre : frame->GetMdiArea()->subWindowList(QMdiArea::ActivationHistoryOrder))
      if (auto* liste = dynamic_cast<CBrowseViewTralon*>(fenetre->widget()); liste && liste->GetTableId() == table) {
        liste->OnGridCommand(page);
        return;
      }
  };
  targets.disbursements = [](CTralonApp& a) {
    HandOver(a);
    CMainFrame* frame = a.GetMainFrame();
    CRemiseVirementView::Ouvrir(frame ? frame->GetMdiArea() : nullptr, a.GetMainWnd());
  };
  targets.dossierOpened = [](CTralonApp& a) {
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    QWidget* main = a.GetMainWnd();
    if (!main) return;
    if (societe) {
      if (societe[dict::Societe::AlertesFacturationPeriodiqueOuverture.offset] && a.GetCommandTargets().periodicAlerts)
        a.GetCommandTargets().periodicAlerts(a, true);
      // Once the opening is over, silent when nothing is due.
      if (societe[dict::Societe::FacturationPeriodiqueOuverture.offset])
        QTimer::singleShot(0, main, [&a] {
          if (a.IsDossierOpen() && a.GetCommandTargets().periodicInvoicing)
            a.GetCommandTargets().periodicInvoicing(a, false, true);
        });
    }
    // The opening's last work: the dashboard.
    if (a.GetCommandTargets().openingDashboard) a.GetCommandTargets().openingDashboard(a);
  };
  targets.openingDashboard = [](CTralonApp& a) {
    if (a.GetRunMode() != GCommandLineInfo::RUN_INTERACTIVE || !EWistral::HasRight(kDroitTableauDeBordOuverture) ||
        !dashboard::ReadLancerAuDemarrage())
      return;
    KorvaneOpeningDashboardWhenIdle(a, ++KorvaneOpeningCount());
  };
  CListePiecesServices::Get().reception = [recevoir, &app](const std::vector<PieceIdentite>& commandes,
                                                           bool globale, QWidget* parent) {
    recevoir(app, parent, &commandes, globale);
  };
  CListePiecesServices::Get().transfert.commandesALivrer = chercherLivrables;
  // The lists send their documents to another installation.
  CListePiecesServices::Get().envoi = [&app](uint8_t type, const std::vector<long>& selection, QWidget* parent) {
    CEnvoiZephalDlg::Commande(type, selection, &app.GetZephalManager(), &app.GetStatsLog(), parent);
  };
  // The lists open the line search on their own type.
  CListePiecesServices::Get().rechercheLignes = [&app](int command, uint8_t type) {
    if (CRechercheLigPiecesDocTemplate* recherche = LineSearch(app)) {
      recherche->SetInitialType(type);
      recherche->RunCommand(command);
    }
  };
  targets.lineSearch = [](CTralonApp& a, uint8_t type) {
    HandOver(a);
    CRechercheLigPiecesDocTemplate* recherche = LineSearch(a);
    if (!recherche) return;
    for (int command : {CRechercheLigPiecesDocTemplate::ID_RECHERCHE_VENTES,
                        CRechercheLigPiecesDocTemplate::ID_RECHERCHE_ACHATS,
                        CRechercheLigPiecesDocTemplate::ID_RECHERCHE_STOCK})
      if (CRechercheLigPiecesDocTemplate::GetCommandType(command) == type) recherche->RunCommand(command);
  };
  targets.dossierCopy = [](CTralonApp& a) { copie_dossier::Recopier(a); };
  targets.eventLog = [](CTralonApp& a) {
    CMainFrame* frame = a.GetMainFrame();
    if (!frame) return;
    auto* log = new CPrintEventLogFrame(nullptr, frame->GetStatusBar());
    if (!log->OnCreateClient()) {
      delete log;
      return;
    }
    ShowInDocumentArea(*frame, log);
  };
  targets.printPdf = [](long position, const Chaine& path) { return PrintDocumentPdf(position, path); };
  targets.dashboardReport = [](CTralonApp& a) { RunTableauBordReport(a.GetMainWnd()); };
  targets.stockMovements = [](CTralonApp& a) { RunMouvementsStock(a.GetMainWnd()); };
  targets.stockState = [](CTralonApp& a) { RunEtatStock(a.GetMainWnd(), std::make_unique<CStatistiquesArticle>(true)); };
  CBrowseViewTralon::SetListPrint(
      [](uint32_t table) {
        return FindListReport(table) != nullptr || table == dict::NaturesOffres::kTableId ||
               table == CFourn::kTableId || table == CClient::kTableId || table == CArticle::kTableId ||
               table == CBonAchats::kTableId;
      },
      [](uint32_t table, const std::vector<int32_t>& positions) {
        if (table == dict::NaturesOffres::kTableId)
          PrintNaturesOffres(&positions, QApplication::activeWindow());
        else if (table == CFourn::kTableId)
          PrintFournisseurs(&positions, false, QApplication::activeWindow());
        else if (table == CClient::kTableId)
          PrintClients(&positions, false, false, QApplication::activeWindow());
        else if (table == CArticle::kTableId)
          PrintArticles(&positions, false, QApplication::activeWindow());
        else if (table == CBonAchats::kTableId)
          PrintBonsAchat(&positions, kTypeBonsNonChoisi, QApplication::activeWindow());
        else if (const ListReportDesc* list = FindListReport(table))
          RunListReport(*list, &positions, QApplication::activeWindow());
      });
  CBrowseViewTralon::SetArticleLabels([](const std::vector<int32_t>& positions) {
    PrintArticles(&positions, true, QApplication::activeWindow());
  });
  CBrowseViewTralon::SetPartyReport([](int command, bool suppliers, const std::vector<int32_t>& positions) {
    QWidget* parent = QApplication::activeWindow();
    if (command == CBrowseViewTralon::cmdEtiquettes)
      suppliers ? PrintFournisseurs(&positions, true, parent) : PrintClients(&positions, true, false, parent);
    else if (command == CBrowseViewTralon::cmdLettres)
      suppliers ? RunLettresFournisseurs(parent, nullptr, &positions) : RunLettresClients(parent, nullptr, &positions);
    else if (command == CBrowseViewTralon::cmdImprimerEcheancier)
      suppliers ? ImprimerEcheancierFournisseurs(positions, parent) : ImprimerEcheancierClients(positions, parent);
    else if (suppliers)
      PrintPaiementsFourn(positions, false, parent);
    else
      PrintPaiementsClients(positions, parent);
  });
  // The deal of the customer-relation actions the letters record.
  LetterDealChooser::Get().choose = [](uint8_t* action, QWidget* parent) {
    CAffecterAffaireDlg deal(parent);
    if (deal.exec() != QDialog::Accepted) return false;
    std::memcpy(action + CHistAction::kCodeAffaire, deal.GetAction() + CHistAction::kCodeAffaire,
                CHistAction::kCodeAffaireSize);
    std::memcpy(action + CHistAction::kLibelle, deal.GetAction() + CHistAction::kLibelle, CHistAction::kLibelleSize);
    return true;
  };
  // The forecast of the highlighted customer or customer family.
  CBrowseViewTralon::SetFacturesAGenerer([](uint32_t table, const std::vector<uint8_t>& current) {
    const bool famille = table == dict::FamCli::kTableId;
    const int largeur = famille ? dict::FamCli::Code.width : CClient::kCodeSize;
    const auto* texte = reinterpret_cast<const char*>(current.data() + (famille ? dict::FamCli::Code.offset : CClient::kCode));
    const Chaine code(std::string(texte, strnlen(texte, std::min<size_t>(largeur, current.size()))).c_str());
    if (code.IsEmpty()) return;
    PrintFacturesAGenerer(famille ? Chaine() : code, famille ? code : Chaine(), QApplication::activeWindow());
  });
  CBrowseViewTralon::SetHtmlPage([](uint32_t table, const std::vector<uint8_t>& current,
                                    const std::vector<int32_t>& positions) {
    const uint8_t* record = current.empty() ? nullptr : current.data();
    const std::vector<int32_t>* chosen = positions.size() > 1 ? &positions : nullptr;
    QWidget* parent = QApplication::activeWindow();
    if (table == dict::Article::kTableId) {
      CArticleHtml page(record, chosen, parent);
      page.exec();
    } else {
      CClientHtml page(record, chosen, parent);
      page.exec();
    }
  });
  targets.report = [](CTralonApp& a, int command) {
    switch (command) {
      case kCommandeLettresClients: RunLettresClients(a.GetMainWnd()); break;
      case kCommandeLettresFournisseurs: RunLettresFournisseurs(a.GetMainWnd()); break;
      case 20041: RunReappro(a.GetMainWnd()); break;
      case 20084: RunDisponibiliteStock(a.GetMainWnd()); break;
      case 20773: RunStatsCodePostal(a.GetMainWnd()); break;
      case 20789: RunHistoFraisPort(a.GetMainWnd(), false, false); break;
      case 20790: RunHistoFraisPort(a.GetMainWnd(), true, false); break;
      case 20791: RunHistoFraisPort(a.GetMainWnd(), false, true); break;
      case 20792: RunHistoFraisPort(a.GetMainWnd(), true, true); break;
      case kCommandHistoAchatArticle: RunHistoAchatArticle(a.GetMainWnd(), false); break;
      case kCommandHistoBonsReceptionArticle: RunHistoAchatArticle(a.GetMainWnd(), true); break;
      case kCommandHistoArticle: RunHistoArticle(a.GetMainWnd(), false); break;
      case kCommandHistoBonsLivraisonArticle: RunHistoArticle(a.GetMainWnd(), true); break;
      case kCommandHistoClient: RunHistoClient(a.GetMainWnd(), 0); break;
      case kCommandHistoBonsLivraisonClient: RunHistoClient(a.GetMainWnd(), 1); break;
      case kCommandHistoFourn: RunHistoFourn(a.GetMainWnd(), 0); break;
      case kCommandHistoBonsReceptionFourn: RunHistoFourn(a.GetMainWnd(), 1); break;
      case ID_RESULTAT_VENTES: CommandeResultatVentes(a.GetMainWnd()); break;
      case 20146: RunPalmaresCommandes(a.GetMainWnd()); break;
      case kCommandeStatParTarif: RunStatParTarif(a.GetMainWnd()); break;
      case kCommandeActiviteTrancheHoraire: CommandeActiviteTrancheHoraire(a.GetMainWnd()); break;
      case kCommandeActiviteVendeur: CommandeActiviteVendeur(a.GetMainWnd()); break;
      case 20053: RunCommandesClients(a.GetMainWnd()); break;
      case 20054: RunCommandesFourn(a.GetMainWnd()); break;
      case 20136: RunPortefeuilleDevis(a.GetMainWnd()); break;
      case kCommandeRelanceClients: RunRelancePieces(a.GetMainWnd(), TypePiece::kCommandeClient); break;
      case kCommandeRelanceDevis: RunRelancePieces(a.GetMainWnd(), TypePiece::kDevis); break;
      case kCommandeRelanceFournisseurs: RunRelancePieces(a.GetMainWnd(), TypePiece::kCommandeFournisseur); break;
      case 6276: RunListePiecesVente(a.GetMainWnd()); break;
      case 6277: RunListePiecesAchat(a.GetMainWnd()); break;
      case 6326: GenererEcartsReglements(a.GetMainWnd()); break;
      case kCommandeRelancesAvancees:
        if (a.GetRunMode() == GCommandLineInfo::RUN_RELANCES) {
          GCommandLineInfo info;
          a.ParseCommandLine(info);
          a.EndBatchRun(ListerRelances(info.m_strParam, std::cout, std::cerr));
        } else if (QMdiArea* area = DocumentArea(a)) {
          CRelanceView::Ouvrir(area);
        }
        break;
      case 20078: RunPrintAllDEB(a.GetMainWnd()); break;
      case 20795: RunDeclarationEcoMobilier(a.GetMainWnd()); break;
      case kCommandeRelances: ImprimerRelances(nullptr, false, a.GetMainWnd()); break;
      case kCommandeTraites: RunTraites(a.GetMainWnd()); break;
      case kCommandeRemisesBanque: RunRemisesBanque(a.GetMainWnd()); break;
      case kCommandeRemisesVirement: RunRemisesVirement(a.GetMainWnd()); break;
      case kCommandeLettresCheques: RunLettresCheques(a.GetMainWnd()); break;
      case kCommandeReleves: ImprimerReleves(a.GetMainWnd()); break;
      case kCommandeEcheancierClients: ImprimerEcheancierClients({}, a.GetMainWnd()); break;
      case kCommandeEcheancierFournisseurs: ImprimerEcheancierFournisseurs({}, a.GetMainWnd()); break;
      case kCommandePaiementsClients: PrintPaiementsClients({}, a.GetMainWnd()); break;
      case kCommandePaiementsFournisseurs: PrintPaiementsFourn({}, false, a.GetMainWnd()); break;
      case kCommandeBillets: PrintPaiementsFourn({}, true, a.GetMainWnd()); break;
      case 20849: RunExportEcoParticipation(a.GetMainWnd(), eco_export::kEcoMobilier); break;
      case 20855: RunExportEcoParticipation(a.GetMainWnd(), eco_export::kValdelia); break;
      case kCommandStatClient: RunStatClient(a.GetMainWnd()); break;
      case kCommandStatArticle: RunStatArticle(a.GetMainWnd()); break;
      case kCommandStatCollection: RunStatCollection(a.GetMainWnd()); break;
      case kCommandStatFourn: RunStatFourn(a.GetMainWnd()); break;
      case kCommandStatFamArt:
      case kCommandStatFamCli:
      case kCommandStatFamFrn:
      case kCommandStatCollArt: RunStatFamille(a.GetMainWnd(), command); break;
      case kCommandStatComparatives:
      case kCommandStatComparativesFourn: RunStatComparative(a.GetMainWnd(), command); break;
      case kCommandComRep: RunComRep(a.GetMainWnd()); break;
      case kCommandStatCroiseesClients:
      case kCommandStatCroiseesFourn: RunStatCroisees(a.GetMainWnd(), command); break;
      case kCommandPalmaresRotation: RunPalmaresRotation(a.GetMainWnd()); break;
      case kCommandPrintFournisseurs: PrintFournisseurs(nullptr, false, a.GetMainWnd()); break;
      case kCommandEtiquettesFournisseurs: PrintFournisseurs(nullptr, true, a.GetMainWnd()); break;
      case kCommandPrintClients: PrintClients(nullptr, false, false, a.GetMainWnd()); break;
      case kCommandPrintRelationClient: PrintRelationClient(nullptr, a.GetMainWnd()); break;
      case kCommandCartesFidelite: PrintClients(nullptr, true, false, a.GetMainWnd()); break;
      case kCommandEncoursDepasses: PrintClients(nullptr, false, true, a.GetMainWnd()); break;
      case kCommandPrintNaturesOffres: PrintNaturesOffres(nullptr, a.GetMainWnd()); break;
      case kCommandPrintBonsAchat: PrintBonsAchat(nullptr, kTypeBonsNonChoisi, a.GetMainWnd()); break;
      case kCommandPrintArticles: PrintArticles(nullptr, false, a.GetMainWnd()); break;
      case kCommandEtiquettesArticles: PrintArticles(nullptr, true, a.GetMainWnd()); break;
      default:
        if (const ListReportDesc* list = FindListCommand(command)) RunListReport(*list, nullptr, a.GetMainWnd());
        break;
    }
  };
  targets.journal = [](CTralonApp& a, uint8_t type, bool discounts) {
    if (type == TypePiece::kFactureFournisseur)
      RunJournalAchats(a.GetMainWnd());
    else
      RunJournalVentes(a.GetMainWnd(), type, discounts);
  };
  // The HTML dashboard: the page of the template folder chosen now.
  targets.htmlDashboard = [](CTralonApp& a) {
    const Chaine folder = dashboard::GetDashboardTemplateFolder(false, dashboard::OpenDossierCompanyName());
    CTableauDeBordView::Ouvrir(DocumentArea(a), dashboard::TemplatePage(folder));
  };
  targets.dashboard = [](CTralonApp& a) {
    if (CMainFrame* frame = a.GetMainFrame())
      ShowInDocumentArea(*frame, new CTableauBordView(a.GetDossierPath(), QDate::currentDate()));
  };
}
