// The window walk: the program started on a real X server (a screen of
// the size TRALON_WALK_SCREEN names, "1366x768" or "1024x768", whose
// display tools/x-screens.sh exports as TRALON_X_<size>), every command
// of its menus and tool bars run in turn, each window it opens measured
// (a record list's Insert too) and closed. The walk prints, per check,
// how many windows fail it, and each fault with the way to its window.
#include <gtest/gtest.h>


#include <QApplication>
#include <utility>
#include <QCloseEvent>
#include <cstring>
#include <QAbstractItemView>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QCheckBox>
#include <QComboBox>
#include <QTimeEdit>
#include <QDir>
#include <QMdiArea>
#include <QPointer>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTimer>
#include <QMenu>
#include <QPushButton>
#include <QWizard>
#include <QAbstractButton>
#include <QToolBar>
#include <QtTest/QTest>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <fstream>
#include <vector>

#include "business/catalogue/CArtMaster.h"
#include "framework/dravik/EDlgShowErrors.h"
#include "dict/Representant.h"
#include "dict/ArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/browse/CSaisirCodeArt.h"
#include "ui/browse/CSaisirCodeArtMultiDepot.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "data/GDataTable.h"
#include "data/EAuxImport.h"
#include "data/ImportDestinationTable.h"
#include "reports/framework/ImportWizard.h"
#include <fstream>
#include "business/catalogue/CEcoMobilier.h"
#include "business/company/CVilles.h"
#include "business/parties/CClientImport.h"
#include "management/maintenance/import/ImportContact.h"
#include "management/maintenance/import/ImportEcoMobilier.h"
#include "management/maintenance/import/ImportFournisseur.h"
#include "management/maintenance/import/ImportGammes.h"
#include "management/maintenance/import/ImportVilles.h"
#include "management/maintenance/import/CImportDevisDlg.h"
#include "ui/views/ETabCtrl.h"
#include "business/documents/CLigne.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPaiement.h"
#include "business/company/CHistDev.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "exchange/ui/CEnvoiZephalDlg.h"
#include "exchange/ui/CImportCommandeChoixClient.h"
#include "exchange/ui/CImportPieces.h"
#include "dict/Client.h"
#include "dict/GEcheance.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "dict/Piece.h"
#include "exchange/ui/CListeMailsImportDlg.h"
#include "exchange/ui/CListeSynchroImportDlg.h"
#include "exchange/ui/CReceptionPiecesXML.h"
#include "exchange/ui/CVerificationMailsDlg.h"
#include "management/accounting/CExportComptaExpertDlg.h"
#include "management/accounting/CTransfertCptJlBqDlg.h"
#include "management/accounting/CPieceNonTransferes.h"
#include "reports/dashboard/DashboardFolders.h"
#include "reports/dashboard/ui/CTableauDeBordProp.h"
#include "reports/dashboard/ui/CTableauDeBordView.h"
#include "management/recordviews/CClientView.h"
#include <QTextBrowser>
#include <QTextBlock>
#include "management/accounting/CTransfertComptaDlg.h"
#include "management/repair/CRecalculDonneesDlg.h"
#include "management/repair/CReparationComposantsDlg.h"
#include "business/documents/CLigneComp.h"
#include "business/catalogue/CArtInventaire.h"
#include "management/stock/CDlgValidInventaire.h"
#include "management/stock/CListArtInventaire.h"
#include "management/stock/CWizInventaire.h"
#include "management/stock/CPreparationInventaire.h"
#include "ui/controls/CProgressDlg.h"
#include "management/stock/CStockDoc.h"
#include "business/documents/CTQtemp.h"
#include "management/wizards/CAssemblageDlg.h"
#include "framework/ketrine/DDicoHandler.h"
#include "management/maintenance/copy/CCopieDossierDlg.h"
#include "management/maintenance/copy/CCopieDossierRapport.h"
#include "ui/controls/EStepCtrl.h"
#include "management/maintenance/copy/CWizCopieDossier.h"
#include "management/wizards/CWizAssemblage.h"
#include "reports/lists/PrintComposants.h"
#include "management/wizards/CValiderRegDlg.h"
#include "management/wizards/CWizGenererRegl.h"
#include "management/wizards/CWizMajFamArticles.h"
#include "management/wizards/CWizMiseEnSommeil.h"
#include "management/maintenance/archive/CWizArchivage.h"
#include "business/company/CArticleAuxImport.h"
#include "management/maintenance/import/ImportArticle.h"
#include "management/maintenance/import/ImportCommande.h"
#include "management/maintenance/import/PImpCatalogueFournisseur.h"
#include "management/maintenance/purge/CEpurationDlg.h"
#include "management/maintenance/purge/CWizEpuration.h"
#include "management/maintenance/export/CExportGammes.h"
#include "management/wizards/CWizReappro.h"
#include "reports/statistics/CPrintPalmaresCommandes.h"
#include "reports/statistics/SPrintPalmaresCommandesArt.h"
#include "business/documents/TypePiece.h"
#include "reports/accounting/SPrintTransfert.h"
#include "management/app/CMainFrame.h"
#include "management/vouchers/CWizBonAchatsSheet.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CFidelite.h"
#include "data/CLockDossier.h"
#include "management/letters/CLettreTypeDlg.h"
#include "management/letters/CGenererHtmlDlg.h"
#include "reports/documents/SPrintPiece.h"
#include "reports/sending/CFaxPiecesDlg.h"
#include "reports/statistics/CDlgPrintChiffreAffairePostal.h"
#include "reports/statistics/SPrintChiffreAffairePostal.h"
#include "reports/statistics/CDlgPrintHistoFraisPort.h"
#include "reports/statistics/CDlgPrintStatArticle.h"
#include "reports/statistics/SPrintStatArticle.h"
#include "reports/statistics/SPrintHistoFraisPort.h"
#include "reports/statistics/CPrintHistoAchatArticle.h"
#include "reports/statistics/SPrintHistoAchatArticle.h"
#include "reports/statistics/SPrintHistoArticle.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/CPrintHistoTiers.h"
#include "reports/statistics/SPrintHistoTiers.h"
#include "management/reminders/CRelanceView.h"
#include "management/letters/CLettreTypeMail.h"
#include "management/letters/CLettreVariablesDlg.h"
#include "management/variants/CArtMasterView.h"
#include "management/editor/CSelectionAchatPieceGeneriqueDlg.h"
#include "management/payments/CAffectPaiementDlg.h"
#include "management/payments/CAffectReglDlg.h"
#include "management/payments/CSolderEcheancierDlg.h"
#include "management/payments/CReglementsClientView.h"
#include "dict/FamCli.h"
#include "management/periodic/CAlerteFacturationPeriodiqueDlg.h"
#include "management/periodic/CChangerDateFactPerDlg.h"
#include "management/periodic/CMajFactPeriodique.h"
#include "management/periodic/CPrintListeFactPeriodique.h"
#include "management/periodic/PeriodiqueTextes.h"
#include "ui/controls/CDateEdit.h"
#include "reports/framework/COptionPeriode.h"
#include "ui/controls/GEditCombo.h"
#include "management/periodic/CFacturationPeriodique.h"
#include "management/periodic/CFrequenceDlg.h"
#include "management/periodic/CFacturesPeriodiquesView.h"
#include "ui/grid/CClientListe.h"
#include "business/parties/CFamCli.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/CClient.h"
#include "dict/FPeriode.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QFile>
#include <QLabel>
#include <QCalendarWidget>
#include <QTableView>
#include "management/declarations/CDEBView.h"
#include "management/payments/CRemiseBqDlgs.h"
#include "management/payments/CRemiseBqView.h"
#include "management/payments/CRemiseVirementView.h"
#include "reports/payments/PrintRemises.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/COptionCaisses.h"
#include "reports/statistics/CPrintStatParTarif.h"
#include "reports/statistics/CPrintActiviteTrancheHoraire.h"
#include "reports/framework/COptionPeriodeHoraire.h"
#include "reports/statistics/CDlgPrintStatFourn.h"
#include "reports/statistics/SPrintStatFourn.h"
#include "reports/statistics/CPrintStatFam.h"
#include "reports/statistics/CPrintStatComparatives.h"
#include "reports/statistics/SPrintStatComparative.h"
#include "reports/framework/COptionStatPeriodes.h"
#include "dict/Ligne.h"
#include <QDoubleSpinBox>
#include "reports/statistics/SStatistiquesFam.h"
#include "reports/framework/COptionStatClassement.h"
#include "dict/FamCli.h"
#include "dict/StatFamCli.h"
#include "reports/statistics/StatisticsCommands.h"
#include "reports/statistics/StatCroisees.h"
#include "reports/framework/COptionStatCroiseesMensuelles.h"
#include "dict/StatFrn.h"
#include "ui/controls/EComboDefaultDate.h"
#include "business/parties/CBanque.h"
#include "business/documents/ReglementsCommon.h"
#include "dict/Banque.h"
#include "dict/Paiement.h"
#include "ui/layout/GGridWnd.h"
#include "business/documents/CLigne.h"
#include "business/catalogue/CArtFourn.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CContacts.h"
#include "business/parties/CFourn.h"
#include "dict/ArtFourn.h"
#include "dict/Article.h"
#include "dict/Contacts.h"
#include "dict/Fourn.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "management/recordviews/CFournView.h"
#include "management/recordviews/CHistoriqueView.h"
#include "management/recordviews/CModifFicheClient.h"
#include "management/recordviews/CRepresentantView.h"
#include "tests/PrivateTmpdir.h"
#include "tests/e2e/KorvaneRun.h"
#include "tests/walk/Checks.h"
#include "tests/walk/Walker.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "dict/Gamme1.h"
#include "dict/ModeTransport.h"
#include "dict/NaturesOffres.h"
#include "dict/TypeMvtCaisse.h"
#include "management/app/CTralonApp.h"
#include "management/app/WelcomeScreen.h"
#include "management/recordviews/CCodeLibelleView.h"
#include "management/recordviews/CTexteRtfView.h"
#include "management/recordviews/CRemisesView.h"
#include "management/recordviews/CGrilleTarifsView.h"
#include "management/recordviews/CPromoView.h"
#include "business/catalogue/CPromo.h"
#include "dict/PromItem.h"
#include "dict/Promo.h"
#include "dict/GTArtFam.h"
#include "dict/GrilleTarifs.h"
#include "dict/RemiseGrille.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include <QTextCursor>
#include "management/recordviews/CTypeMvtCaisseView.h"
#include "ui/browse/CMajTvaAchatDlg.h"
#include "management/recordviews/CRecopieFormuleDlg.h"
#include "management/recordviews/CRepFormule.h"
#include "ui/controls/CMajTextePieceDlg.h"
#include "ui/controls/CRichEditCtrlMajTextePiece.h"
#include "reports/framework/COptionEtiquettes.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/lists/PrintClients.h"
#include "reports/lists/PrintArticles.h"
#include "reports/lists/PrintFournisseurs.h"
#include "reports/lists/PrintNaturesOffres.h"
#include "reports/lists/PrintBonsAchat.h"
#include "reports/lists/PrintHistoBonsAchat.h"
#include "reports/lists/ListReport.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "dict/NaturesOffres.h"
#include "ui/views/EPropertySheet.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/SmtpListener.h"
#include "business/parties/CHistAction.h"
#include "reports/framework/COptionCRM.h"
#include "reports/lists/PrintRelationClient.h"

namespace {

// "Arbres de répartition".
constexpr int kArbresRepartition = 20421;

const PrivateTmpdir& g_tmp = UsePrivateTmpdir("/tmp/window-walk-XXXXXX");

// Commands the walk does not run: they end the program or the dossier,
// open another dossier, or hand the session to another program.
bool Skipped(const QString& caption) {
  static const QStringList words{u"Quitter"_qs,    u"Fermer"_qs,   u"Nouveau..."_qs, u"Ouvrir..."_qs,
                                 u"Restaurer"_qs,  u"Sauvegarder"_qs, u"Changer d'utilisateur"_qs,
                                 u"Verrouiller"_qs, u"Réorganiser"_qs, u"Réindexer"_qs, u"Lancer Tessary"_qs};
  const QString plain = e2e::Plain(caption);
  for (const QString& word : words)
    if (plain.startsWith(word, Qt::CaseInsensitive)) return true;
  return false;
}

// The walk's generic article "WALK" of two axes (3 colours by 4 sizes),
// written through the tables in the program's process; its code as the
// table normalised it, empty when it could not be written.
std::string GeneriqueDeLaPromenade() {
  // Two axes of codes of one character, stored (the program reads the
  // company's record again) and in the record in use.
  CSociete stockee;
  if (stockee.GetFirst(0) < 0) return {};
  for (auto* societe : {static_cast<uint8_t*>(stockee.GetBuffer()), const_cast<uint8_t*>(EAppServices::CurrentSocieteRecord())}) {
    if (!societe) return {};
    RecordPut<int16_t>(societe, CSociete::kNbGammes, 2);
    for (int axe = 0; axe < 2; ++axe) RecordPut<int16_t>(societe, CSociete::kLgGamme + 2 * axe, 1);
  }
  if (stockee.Update() < 0) return {};
  CArtMaster generiques;
  generiques.InitBuffer();
  auto* g = static_cast<uint8_t*>(generiques.GetBuffer());
  RecordPutText(g, CArtMaster::kCode, CArtMaster::kCodeSize, "WALK");
  RecordPutText(g, CArtMaster::kDesignation, CArtMaster::kDesignationSize, "Chemise");
  RecordPut<int32_t>(g, CArtMaster::kMasqueGammes, 2 | 4);
  // Sold on the web: its window shows the web pages too.
  g[dict::ArtMaster::Web.offset] = 1;
  if (generiques.Insert() < 0) return {};
  const std::string code(reinterpret_cast<const char*>(g + CArtMaster::kCode));
  CArticle articles;
  for (const char* couleur : {"B", "R", "V"})
    for (const char* taille : {"S", "M", "L", "X"}) {
      articles.InitBuffer();
      auto* a = static_cast<uint8_t*>(articles.GetBuffer());
      RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, (code + couleur + taille).c_str());
      RecordPutText(a, CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize, code.c_str());
      RecordPutText(a, CArticle::kCodeGamme1, CArticle::kCodeGammeSize, couleur);
      RecordPutText(a, CArticle::kCodeGamme1 + CArticle::kCodeGammeSize, CArticle::kCodeGammeSize, taille);
      RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
      if (articles.Insert() < 0) return {};
    }
  return code;
}

// The variants of a generic article, which a document line opens: the
// dialog of a purchase shown on the walk's generic article.
void Variantes(QWidget* frame) {
  const std::string code = GeneriqueDeLaPromenade();
  ASSERT_FALSE(code.empty());
  std::vector<uint8_t> entete(CPiece::kTailleRecord, 0);
  entete[CPiece::kTypePiece] = TypePiece::kCommandeFournisseur;
  CSelectionAchatPieceGeneriqueDlg dialogue(code.c_str(), entete.data(), Chaine(), frame);
  dialogue.exec();
}

// A second and third depot beside the dossier's first, and an article
// "CHAISE" to copy, written through the tables in the program's process.
void DepotsEtArticle() {
  CDepot depots;
  for (auto [code, nom] : {std::pair{"2", "Annexe"}, std::pair{"3", "Réserve"}}) {
    depots.InitBuffer();
    auto* r = static_cast<char*>(depots.GetBuffer());
    std::strcpy(r + CDepot::kCode, code);
    std::strcpy(r + CDepot::kLibelle, nom);
    ASSERT_GE(depots.Insert(), 0);
  }
  CArticle articles;
  articles.InitBuffer();
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, "CHAISE");
  RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, "Chaise pliante");
  RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
  ASSERT_GE(articles.Insert(), 0);
}

// The article list, opened by its command, on the row of "CHAISE".
CGridCtrl* ListeArticles(e2e::Driver& user) {
  QMdiSubWindow* list = user.Command(5596);
  EXPECT_TRUE(list) << "no article list";
  CGridCtrl* grid = list ? user.First<CGridCtrl>(list) : nullptr;
  EXPECT_TRUE(grid);
  if (grid) user.WaitForRows(grid, -1);
  return grid;
}

// "Dupliquer" on the first row of the article list; the list closed
// again (its own command measures it).
void DupliquerPremierArticle(CMainFrame& frame) {
  QAction* command = frame.findChild<QAction*>(u"ctl5596"_qs);
  ASSERT_TRUE(command);
  command->trigger();
  QMdiSubWindow* active = frame.GetMdiArea()->activeSubWindow();
  auto* list = active ? dynamic_cast<CBrowseViewTralon*>(active->widget()) : nullptr;
  ASSERT_TRUE(list);
  ASSERT_TRUE(e2e::WaitFor([&] { return list->GetGrid()->GetDataSource()->rowCount() > 0; }));
  list->GetGrid()->GoToRow(0);
  list->OnGridCommand(CBrowseView::cmdDuplicate);
  list->CloseFrame();
}

// The import's chooser and progress window refuse the user's close; the
// walk measures them as they are and closes them itself.
struct WalkChoixImport : CImportCommandeChoixClient {
  using CImportCommandeChoixClient::CImportCommandeChoixClient;
  void closeEvent(QCloseEvent* event) override { QWidget::closeEvent(event); }
};
// The data recalculation's step window, which a run closes when it ends:
// closed here as the walk closes it.
struct WalkRecalculDonnees : CRecalculDonneesDlg {
  void OnCancel() override { DestroyWindow(); }
};
// The dossier copy's progress window, the same way, over an empty source.
struct WalkCopieDossierSource {
  CopieDossierOptions options;
  DDicoHandler dico;
};
struct WalkCopieDossier : WalkCopieDossierSource, CCopieDossierDlg {
  WalkCopieDossier() : CCopieDossierDlg(options, dico) {}
  void OnCancel() override { DestroyWindow(); }
};
// The data purge's progress window, the same way.
struct WalkEpurationSelection {
  EpurationSelection selection;
};
struct WalkEpuration : WalkEpurationSelection, CEpurationDlg {
  WalkEpuration() : CEpurationDlg(selection) {}
  void OnCancel() override { DestroyWindow(); }
};
// The due-date repair's progress window, the same way.
struct WalkRecalculAvance : CProgressClient {
  WalkRecalculAvance() : CProgressClient(Chaine("Recalcul avancé")) {}
  void OnCancel() override { DestroyWindow(); }
};

// The preparation's window, which the walk closes as a run ends it.
struct WalkProgressionInventaire : CProgressClient {
  WalkProgressionInventaire() : CProgressClient(Texte(CPreparationInventaire::kTitreProgression)) {}
  void OnCancel() override { DestroyWindow(); }
};

struct WalkProgressionImport : CImportPieces {
  void closeEvent(QCloseEvent* event) override { QWidget::closeEvent(event); }
};
// The record window of the walk's generic article, opened as a person does:
// the article list's generic-articles tab, its first row, "Modifier"; the
// list closed again.
void FicheGenerique(CMainFrame& frame) {
  // A list an earlier step closed goes first: the command would otherwise
  // bring it back just before it is deleted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QAction* command = frame.findChild<QAction*>(u"ctl5596"_qs);
  ASSERT_TRUE(command);
  command->trigger();
  QMdiSubWindow* active = frame.GetMdiArea()->activeSubWindow();
  QPointer<CBrowseViewTralon> list = active ? dynamic_cast<CBrowseViewTralon*>(active->widget()) : nullptr;
  ASSERT_TRUE(list);
  ETabCtrl* tabs = list->GetTabCtrl();
  ASSERT_TRUE(tabs);
  int onglet = -1;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabData(i).toUInt() == dict::ArtMaster::kTableId) onglet = i;
  ASSERT_GE(onglet, 0) << "no generic-articles tab";
  QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(onglet).center());
  ASSERT_TRUE(e2e::WaitFor([&] {
    if (!list) return true;
    const GDataTable* table = list->GetTable();
    return table && table->GetRubric() && table->GetRubric()->GetAccelerator() == dict::ArtMaster::kTableId &&
           list->GetGrid()->GetDataSource()->rowCount() > 0;
  }));
  ASSERT_TRUE(list) << "the list went";
  list->GetGrid()->GoToRow(0);
  list->OnGridCommand(CBrowseView::cmdModify);
  // The record window is the step's: the list goes.
  list->CloseFrame();
}

// A loyalty programme whose reward is a voucher: 5.00 for 100 points.
void BonsAchatProgramme() {
  CFidelite programmes;
  programmes.InitBuffer();
  auto* f = static_cast<uint8_t*>(programmes.GetBuffer());
  RecordPut<int16_t>(f, CFidelite::kCodeFidelite, 41);
  RecordPutText(f, CFidelite::kLibelle, CFidelite::kLibelleSize, "Fidélité 100 points");
  RecordPutText(f, CFidelite::kLibelleCarte, CFidelite::kLibelleCarteSize, "Carte de fidélité du magasin");
  RecordPut<int32_t>(f, CFidelite::kTypeCarte, CFidelite::kParPoints);
  RecordPut<double>(f, CFidelite::kSeuil, 100);
  RecordPut<int32_t>(f, CFidelite::kTypeGain, CFidelite::kGainBon);
  RecordPut<double>(f, CFidelite::kValeurGain, 5);
  f[CFidelite::kActive] = 1;
  EXPECT_GE(programmes.Insert(), 0);
}

// The vouchers of the dossier as "kind:state:customer".
std::vector<std::string> BonsAchatLus() {
  std::vector<std::string> out;
  CBonAchats bons;
  for (long p = bons.GetFirst(0); p >= 0; p = bons.GetNext()) {
    const auto* b = static_cast<const uint8_t*>(bons.GetBuffer());
    out.push_back(std::to_string(b[CBonAchats::kTypeBon]) + ":" + std::to_string(RecordGet<int32_t>(b, CBonAchats::kEtatBon)) +
                  ":" + reinterpret_cast<const char*>(b + CBonAchats::kCodeClient));
  }
  return out;
}

// A new supplier's window from the supplier list, on page `page` (the
// contacts, the article prices or the statistics, which the list's Insert
// does not show).
void FicheFournisseur(CMainFrame& frame, CFournView::Page page) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QAction* command = frame.findChild<QAction*>(u"ctl5595"_qs);
  ASSERT_TRUE(command);
  command->trigger();
  QMdiSubWindow* active = frame.GetMdiArea()->activeSubWindow();
  QPointer<CBrowseViewTralon> list = active ? dynamic_cast<CBrowseViewTralon*>(active->widget()) : nullptr;
  ASSERT_TRUE(list);
  list->OnGridCommand(CBrowseView::cmdNew);
  QMdiSubWindow* fiche = frame.GetMdiArea()->activeSubWindow();
  auto* vue = fiche ? dynamic_cast<CFournView*>(fiche->widget()) : nullptr;
  ASSERT_TRUE(vue);
  vue->ShowPage(page);
  list->CloseFrame();
}

// The purchase history of a supplier (one stored for it, with one invoice
// line), as the supplier list's command opens it.
void HistoriqueFournisseur(CMainFrame& frame) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CFourn fournisseurs;
  char code[dict::Fourn::Code.width] = "WALKH";
  long position = fournisseurs.GetEqual(0, code, sizeof code);
  if (position < 0) {
    fournisseurs.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(fournisseurs.GetBuffer()), dict::Fourn::Code.offset, dict::Fourn::Code.width, code);
    RecordPutText(static_cast<uint8_t*>(fournisseurs.GetBuffer()), dict::Fourn::Nom.offset, dict::Fourn::Nom.width,
                  "Historique de la visite");
    position = fournisseurs.Insert();
    ASSERT_GE(position, 0);
  }
  static CFichiersDocTemplate fiches(CFichiersDocTemplate::IDR_FICHES, frame.GetMdiArea(),
                                     [](uint32_t) -> std::unique_ptr<GDataTable> { return std::make_unique<CFourn>(); },
                                     CViewFactory());
  CFichiersDoc* document = fiches.OpenFiche(dict::Fourn::kTableId, [] { return new CHistoriqueFourn; }, position);
  ASSERT_TRUE(document && document->FindView<CHistoriqueFourn>());
}

// The payments window of a customer (or a supplier) with one payment, as
// the list's command "&Règlements" opens it.
void ReglementsDeLaPromenade(CMainFrame& frame, bool fournisseur) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  std::unique_ptr<GDataTable> tiers;
  if (fournisseur)
    tiers = std::make_unique<CFourn>();
  else
    tiers = std::make_unique<CClient>();
  const uint32_t table = fournisseur ? dict::Fourn::kTableId : dict::Client::kTableId;
  char code[11] = "WALKR";
  long position = tiers->GetEqual(0, code, sizeof code);
  if (position < 0) {
    tiers->InitBuffer();
    auto* t = static_cast<uint8_t*>(tiers->GetBuffer());
    RecordPutText(t, fournisseur ? dict::Fourn::Code.offset : dict::Client::Code.offset, 11, code);
    RecordPutText(t, fournisseur ? dict::Fourn::Nom.offset : dict::Client::Nom.offset, 30, "Règlements de la visite");
    position = tiers->Insert();
    ASSERT_GE(position, 0);
    CPaiement paiements;
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeTiers), code);
    p[CPaiement::kOrigine] = fournisseur ? CPaiement::origineAchat : CPaiement::origineVente;
    RecordPut<double>(p, CPaiement::kMontant, 125.5);
    RecordPut<double>(p, CPaiement::kMontantDevise, 125.5);
    const Chaine devise = Reglements::DeviseSociete();
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeDevise), devise.GetString());
    std::strcpy(reinterpret_cast<char*>(p + dict::Paiement::CodeDevisePiece.offset), devise.GetString());
    paiements.InitNumeroPaiement(false);
    ASSERT_GE(paiements.Insert(), 0);
  }
  static CFichiersDocTemplate fiches(CFichiersDocTemplate::IDR_FICHES, frame.GetMdiArea(),
                                     [](uint32_t t) -> std::unique_ptr<GDataTable> {
                                       if (t == dict::Fourn::kTableId) return std::make_unique<CFourn>();
                                       return std::make_unique<CClient>();
                                     },
                                     CViewFactory());
  CFichiersDoc* document =
      fournisseur ? fiches.OpenFiche(table, [] { return new CReglementsFournView; }, position)
                  : fiches.OpenFiche(table, [] { return new CReglementsClientView; }, position);
  ASSERT_TRUE(document && document->FindView<CReglementsClientView>());
}

// A new sales representative's window from his list, on its departments
// page, which the list's Insert does not show.
// An import wizard of the parties' menu shown on its options page: the
// file chosen, the format page passed.
void WalkImportTiersPage(ImportWizard& wizard, ImportDestinationTable& destination, QWizardPage* page,
                         EAuxImport* options) {
  const std::string path = g_tmp.Path() + "/walk-import.csv";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "Code;Nom\r\nC1;Durand\r\n";
  wizard.SetDestination(&destination, ImportDestinationTable::buildWithKind7);
  if (options) wizard.SetAuxData(options);
  wizard.AddUserPage(page, true);
  wizard.restart();
  wizard.GetPathEdit()->setText(QString::fromStdString(path));
  wizard.next();
  wizard.next();
  wizard.exec();
}

void FicheRepresentant(CMainFrame& frame, CRepresentantView::Page page = CRepresentantView::pageDepartements) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CTralonApp::GetApp()->OpenTableWindow(dict::Representant::kTableId);
  QMdiSubWindow* active = frame.GetMdiArea()->activeSubWindow();
  QPointer<CBrowseViewTralon> list = active ? dynamic_cast<CBrowseViewTralon*>(active->widget()) : nullptr;
  ASSERT_TRUE(list);
  list->OnGridCommand(CBrowseView::cmdNew);
  QMdiSubWindow* fiche = frame.GetMdiArea()->activeSubWindow();
  auto* vue = fiche ? dynamic_cast<CRepresentantView*>(fiche->widget()) : nullptr;
  ASSERT_TRUE(vue);
  vue->ShowPage(page);
  list->CloseFrame();
}

TEST(WindowWalk, EveryWindowFitsItsScreenAndShowsItsTexts) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  QElapsedTimer clock;
  clock.start();
  const std::set<QString> identifiers = walk::Identifiers();
  ASSERT_FALSE(identifiers.empty());

  e2e::KorvaneRun korvane(g_tmp.Path() + "/" + screenSize.toStdString());
  int windows = 0;
  std::array<std::set<QString>, walk::kCheckCount> failing;
  korvane.Session([&](e2e::Driver&) {
    CMainFrame& frame = korvane.Frame();
    const QRect screen = walk::Framed(frame, screenSize);
    ASSERT_FALSE(testing::Test::HasFailure());
    walk::Walker walker(frame, screen, &identifiers, Skipped);
    walker.Run();
    walker.Step(u"variantes d'un article générique"_qs, [&frame] { Variantes(&frame); });
    walker.Step(u"articles > articles génériques > fiche"_qs, [&frame] { FicheGenerique(frame); });
    walker.Step(u"fournisseurs > fiche > contacts"_qs, [&frame] { FicheFournisseur(frame, CFournView::pageContacts); });
    walker.Step(u"fournisseurs > fiche > articles"_qs, [&frame] { FicheFournisseur(frame, CFournView::pageArticles); });
    walker.Step(u"fournisseurs > fiche > statistiques"_qs,
                [&frame] { FicheFournisseur(frame, CFournView::pageStatistiques); });
    walker.Step(u"fournisseurs > fiche > infos"_qs, [&frame] { FicheFournisseur(frame, CFournView::pageInfos); });
    walker.Step(u"fournisseurs > fiche > divers"_qs, [&frame] { FicheFournisseur(frame, CFournView::pageDivers); });
    walker.Step(u"fournisseurs > historique"_qs, [&frame] { HistoriqueFournisseur(frame); });
    walker.Step(u"commerciaux > fiche > région"_qs, [&frame] { FicheRepresentant(frame); });
    walker.Step(u"commerciaux > fiche > adresse"_qs,
                [&frame] { FicheRepresentant(frame, CRepresentantView::pageAdresse); });
    walker.Step(u"clients > règlements"_qs, [&frame] { ReglementsDeLaPromenade(frame, false); });
    walker.Step(u"fournisseurs > règlements"_qs, [&frame] { ReglementsDeLaPromenade(frame, true); });
    walker.Step(u"commerciaux > appliquer aux fiches clients"_qs, [] {
      auto* dialogue = new CModifFicheClient("", {}, {}, nullptr);
      dialogue->setAttribute(Qt::WA_DeleteOnClose);
      dialogue->show();
    });
    // The combination trees, whose list shows once the dossier has variant
    // axes: the list and its Insert.
    frame.OnUpdateCommands();
    for (const auto& [action, way] : walker.Commands())
      if (action->data().toInt() == kArbresRepartition) walker.RunCommand(action, way);
    // The lists that no back-office menu holds (the register's cash
    // movements and offers, the values of the variant axes): each list and
    // its Insert.
    for (const auto& [table, way] : {std::pair{dict::TypeMvtCaisse::kTableId, u"types de mouvements de caisse"_qs},
                                     std::pair{dict::NaturesOffres::kTableId, u"natures des offres"_qs},
                                     std::pair{dict::Gamme1::kTableId, u"valeurs de la première gamme"_qs}})
      walker.Step(u"listes (sans menu) > "_qs + way, [table] { CTralonApp::GetApp()->OpenTableWindow(table); });
    // The addresses list, which only the addresses' browse list prints.
    walker.Step(u"adresses > imprimer"_qs, [&frame] { RunListReport(AddressesList(), nullptr, &frame); });
    // The loyalty schemes list, a command without a back-office menu entry.
    walker.Step(u"fidélités > imprimer"_qs, [&frame] { RunListReport(LoyaltySchemesList(), nullptr, &frame); });
    // The wait window of a check of the exchange mailbox, which closes by
    // itself once the check is over: shown here until the walk closes it.
    walker.Step(u"vérification des e-mails"_qs, [] { (new CVerificationMailsDlg(Chaine("Korvane")))->ShowInactive(); });
    // The waiting register export files that the popup of the exchange
    // mailbox lists, which no menu opens.
    std::vector<ZephalMsg> messages(2);
    messages[0].Reference() = "ENV-000041";
    messages[0].Data() = "Envoi des données à la caisse 001 du 31/12/2026";
    messages[1].Reference() = "ENV-000042";
    messages[1].Data() = "Envoi des données à la caisse 001 du 01/01/2027";
    walker.Step(u"import de données (e-mails en attente)"_qs, [&messages, &frame] {
      CListeSynchroImportDlg liste(messages, &frame);
      liste.exec();
    });
    // The waiting documents of the popup "Pièces en attente", each message
    // with the documents it announces.
    std::vector<ZephalMsg> documents(2);
    documents[0].Reference() = "Agence Nord";
    documents[0].Data() = "Devis N° DE 12| Commande Client N° CC 7";
    documents[1].Reference() = "Agence Sud";
    documents[1].Data() = "Facture N° FC 120";
    walker.Step(u"réception de pièces (e-mails en attente)"_qs, [&documents, &frame] {
      CListeMailsImportDlg liste(documents, &frame);
      liste.exec();
    });
    walker.Step(u"ventes > réception de pièces > depuis un fichier XML"_qs, [&frame] {
      CReceptionPiecesXML dialog(&frame);
      dialog.exec();
    });
    // The recipient of the documents a sales list sends to another
    // installation, which the list's command shows before it sends.
    walker.Step(u"liste des pièces > envoi (saisie déportée)"_qs, [&frame] {
      CEnvoiZephalDlg envoi(&frame);
      envoi.exec();
    });
    // The list of what the checks of a bank file found, which the bank
    // remittances show when a file is refused.
    EBankingDataValidationMessageCollection bankMessages;
    bankMessages.Add(kBankingError, "Règlement 502, C1 Boulangerie du Centre, 20.00",
                     "IBAN du débiteur invalide : FR15 2004 1010 0505 0001 3M02 606");
    bankMessages.Add(kBankingWarning, "Lot RB12", "Nom du créancier coupé à 70 caractères");
    walker.Step(u"remise en banque > erreurs du fichier"_qs, [&bankMessages, &frame] {
      EDlgShowErrors errors(&frame, bankMessages, kBankingWarning,
                            "Des erreurs ont été rencontrées lors de l'export du fichier.\nLe fichier n'a pas été généré !",
                            false);
      errors.exec();
    });
    // The chooser of the import of received documents, with two customers
    // of the received name, and its progress window.
    std::vector<uint8_t> recu(dict::Piece::kSize, 0);
    recu[0] = 21;
    std::memcpy(recu.data() + 1, "CC", 2);
    std::memcpy(recu.data() + 13, "C9", 2);
    std::memcpy(recu.data() + 24, "Martin", 6);
    walker.Step(u"import de pièces > choix du client"_qs, [&] {
      auto* choix = new WalkChoixImport(IImportChoix::kClient, recu.data(), &frame);
      choix->setAttribute(Qt::WA_DeleteOnClose);
      for (const char* code : {"MART1", "MART2"}) {
        std::vector<uint8_t> client(dict::Client::kSize, 0);
        std::memcpy(client.data(), code, std::strlen(code));
        std::memcpy(client.data() + dict::Client::Nom.offset, "Martin", 6);
        choix->AjouterClient(client.data());
      }
      choix->show();
    });
    walker.Step(u"recalcul des données > étapes"_qs, [&frame] {
      auto* etapes = new WalkRecalculDonnees;
      etapes->setAttribute(Qt::WA_DeleteOnClose);
      if (etapes->Create(&frame)) etapes->SetCurrentStep(9);
    });
    walker.Step(u"dossier > recopier > copie en cours"_qs, [&frame] {
      auto* copie = new WalkCopieDossier;
      copie->setAttribute(Qt::WA_DeleteOnClose);
      if (!copie->Create(&frame)) return;
      copie->GetEtapes()->Init(false);
      copie->GetEtapes()->SetSteps(Chaine("Paiements Clients|Paiements Fournisseurs|D.E.B.|Relation Client"), false);
      copie->GetEtapes()->SetCurrent(Chaine("D.E.B."));
      copie->SetStatusText(Chaine("D.E.B. du : 31/12/2026"));
    });
    walker.Step(u"dossier > recopier > rapport"_qs, [&frame] {
      // Every line of the report, which then scrolls.
      CopieDossierOptions compteurs;
      for (const CopieLigneRapport& ligne : CopieDossierOptions::LignesRapport()) compteurs[ligne.compteur] = 1234;
      auto* rapport = new CCopieDossierRapport(compteurs.Rapport(Chaine("Saisons")), &frame);
      rapport->setAttribute(Qt::WA_DeleteOnClose);
      rapport->show();
    });
    walker.Step(u"recalcul avancé > progression"_qs, [&frame] {
      auto* progression = new WalkRecalculAvance;
      progression->setAttribute(Qt::WA_DeleteOnClose);
      if (!progression->Create(&frame)) return;
      progression->ShowProgress(true, 50000);
      progression->SetActionText("Facture N\xB0 F 12345");
      progression->SetDetailText("31/12/2026 (3 vs 1250)");
    });
    walker.Step(u"réparer les lignes de composants > modifications"_qs, [&frame] {
      std::vector<CorrectionComposant> corrections(12);
      for (size_t i = 0; i < corrections.size(); ++i) {
        CorrectionComposant& c = corrections[i];
        c.typePiece = 23;
        c.prefixe = "FA";
        c.numero = 100000 + static_cast<int32_t>(i);
        c.groupe = 1;
        c.position = 1;
        c.composant = static_cast<int16_t>(i + 1);
        c.article = "ARTICLE-COMPOSANT";
        c.champ = Chaine("Prix unitaire HT");
        c.ancienne = "12345.678";
        c.nouvelle = "23456.789";
      }
      CReparationComposantsDlg liste(corrections, &frame);
      liste.exec();
    });
    // The validation of a full inventory, which its window's save asks.
    walker.Step(u"inventaire > validation"_qs, [&frame] {
      CStockDoc inventaire(nullptr, TypePiece::kInventaire);
      inventaire.SetSupprimerAnterieurs(true);
      CDlgValidInventaire validation(&inventaire, &frame);
      validation.exec();
    });
    // The pages of the reorder and assembly wizards past their first, each
    // reached by Next from it, the orders a reorder lists and the
    // shortages of an assembly.
    for (unsigned page : {4238u, 4239u, 4240u, 4712u, 4237u})
      walker.Step(u"achats > réapprovisionnement automatique > page "_qs + QString::number(page), [&frame, page] {
        CWizReappro assistant(&frame, true);
        assistant.m_tous = page == 4237u;
        for (int i = 0; i < 4; ++i) assistant.m_criteres[i] = CWizReappro::kBornes[i] == page;
        QTimer::singleShot(0, &assistant, [&assistant] { assistant.PressNext(); });
        assistant.exec();
      });
    // The range pages of the article sleep wizard, each reached by Next
    // from its first page (which the menu commands open).
    for (unsigned page : CWizMiseEnSommeil::kBornes)
      walker.Step(u"stock > mise en sommeil des articles > page "_qs + QString::number(page), [&frame, page] {
        CWizMiseEnSommeil assistant(SommeilArticles::modeSommeil, &frame);
        assistant.m_choix.tous = false;
        assistant.m_choix.parArticles = page == CWizMiseEnSommeil::kBornes[0];
        assistant.m_choix.parFamilles = page == CWizMiseEnSommeil::kBornes[1];
        assistant.m_choix.parFournisseurs = page == CWizMiseEnSommeil::kBornes[2];
        assistant.m_choix.parCollections = page == CWizMiseEnSommeil::kBornes[3];
        QTimer::singleShot(0, &assistant, [&assistant] { assistant.PressNext(); });
        assistant.exec();
      });
    // The file page of the archive wizard, reached by Next from its welcome
    // page, and the one of the one-table mode, which opens on it.
    for (bool uneTable : {false, true})
      walker.Step(uneTable ? u"fichier > export article l215-3 > fichier"_qs : u"fichier > archivage > fichier"_qs,
                  [&frame, uneTable] {
                    CWizArchivage assistant(uneTable, &frame);
                    if (!uneTable) QTimer::singleShot(0, &assistant, [&assistant] { assistant.PressNext(); });
                    assistant.exec();
                  });
    // The axis dialog of the variant-axis export.
    walker.Step(u"outils > exports paramétrables > gammes"_qs, [&frame] {
      CExportGammes dialogue(&frame);
      dialogue.exec();
    });
    // The pages of the payment generation, each reached by Next from the
    // first (suppliers for their page), and the validation of its
    // proposals, of a direct debits' run (the bank columns).
    for (unsigned page : {4629u, 4630u, 4633u, 4634u, 4631u})
      walker.Step(u"ventes > générer les prélèvements/virements > page "_qs + QString::number(page), [&frame, page] {
        CWizGenererRegl assistant(&frame);
        assistant.m_choix.sorte = page == 4633u ? ChoixGeneration::kFournisseurs : ChoixGeneration::kClients;
        const int suivants = page == 4629u ? 0 : page == 4630u || page == 4633u ? 1 : page == 4634u ? 2 : 3;
        QTimer::singleShot(0, &assistant, [&assistant, suivants] {
          for (int i = 0; i < suivants; ++i) assistant.PressNext();
        });
        assistant.exec();
      });
    walker.Step(u"ventes > générer les prélèvements/virements > validation"_qs, [&frame] {
      ChoixGeneration choix;
      choix.type = 2;
      GenerationReglements run(choix);
      run.Preparer(&frame);
      CValiderRegDlg validation(run, &frame);
      validation.exec();
    });
    // The pages of the family VAT update: the first, the range of
    // families (all families unticked) and the new rate, each by Next.
    for (unsigned page : {4818u, 4821u, 4823u})
      walker.Step(u"stock > mise à jour des familles d'articles > page "_qs + QString::number(page), [&frame, page] {
        CWizMajFamArticles assistant(&frame);
        assistant.m_choix.toutesFamilles = page != 4821u;
        if (page != 4818u) QTimer::singleShot(0, &assistant, [&assistant] { assistant.PressNext(); });
        assistant.exec();
      });
    // The pages of the dossier copy, the open dossier as its source (it
    // passes its own checks), each reached by Next.
    for (int suivants = 0; suivants < 10; ++suivants)
      walker.Step(u"dossier > recopier > page "_qs + QString::number(suivants + 1), [&frame, suivants] {
        CWizCopieDossier assistant({CTralonApp::GetCurrentDossier()}, Chaine(), &frame);
        QTimer::singleShot(0, &assistant, [&assistant, suivants] {
          for (int i = 0; i < suivants; ++i) {
            // The files page offers Next once a file is ticked.
            if (i == 8)
              if (auto* textes = assistant.GetActivePage()->findChild<QCheckBox*>(u"ctl25736"_qs)) textes->click();
            assistant.PressNext();
          }
        });
        assistant.exec();
      });
    // The pages of the data purge wizard, each reached by Next (the
    // payments page lets Next through once a payment kind is ticked), and
    // the purge's progress.
    for (int suivants = 0; suivants < 6; ++suivants)
      walker.Step(u"dossier > suppression des données > page "_qs + QString::number(suivants + 1), [&frame, suivants] {
        CWizEpuration assistant(nullptr, &frame);
        assistant.m_selection.m_dateLimite = EDate(2018, 12, 30);
        QTimer::singleShot(0, &assistant, [&assistant, suivants] {
          for (int i = 0; i < suivants; ++i) {
            if (i == 4) {
              CWizEpurationGroupe* paiements = assistant.GetGroupe(CWizEpurationGroupe::paiements);
              paiements->GetGroupe()->click();
              paiements->GetSorte(25728)->click();
            }
            assistant.PressNext();
          }
        });
        assistant.exec();
      });
    walker.Step(u"dossier > suppression des données > épuration en cours"_qs, [&frame] {
      auto* epuration = new WalkEpuration;
      epuration->setAttribute(Qt::WA_DeleteOnClose);
      if (!epuration->Create(&frame)) return;
      epuration->SetStatusText(Chaine("Facture N\xB0 FA 12345 du 31/12/2018"));
    });
    walker.Step(u"assemblage > réapprovisionnement des manquants"_qs, [&frame] {
      CWizReappro::Executer(&frame, {}, std::make_unique<CTQtemp>(), Chaine());
    });
    walker.Step(u"achats > réapprovisionnement automatique > résultat"_qs, [&frame] {
      std::vector<long> positions;
      CPiece pieces;
      for (long p = pieces.GetFirst(0); p >= 0 && positions.size() < 3; p = pieces.GetNext()) positions.push_back(p);
      CResultatReapproDlg resultat(positions, &frame);
      resultat.exec();
    });
    for (unsigned page : {4210u, 4211u, 4212u, 4213u, 4214u})
      walker.Step(u"stock > assemblage > page "_qs + QString::number(page), [&frame, page] {
        CWizAssemblage assistant(&frame);
        const int portees[] = {CWizAssemblage::porteeArticles, CWizAssemblage::porteeFamilles,
                               CWizAssemblage::porteeFournisseurs, CWizAssemblage::porteeTous, CWizAssemblage::porteeTous};
        assistant.m_portee = portees[page - 4210u];
        QTimer::singleShot(0, &assistant, [&assistant, page] {
          assistant.PressNext();
          if (page != 4214u) return;
          static_cast<CWizAssemblage6*>(assistant.GetActivePage())->GetQuantite()->setText(u"2"_qs);
          assistant.PressNext();
        });
        assistant.exec();
      });
    walker.Step(u"articles > assemblage / désassemblage"_qs, [&frame] {
      CArticle articles;
      const long premier = articles.GetFirst(0);
      CAssemblageDlg dialogue(premier >= 0 ? std::vector<long>{premier} : std::vector<long>{}, &frame);
      dialogue.exec();
    });
    walker.Step(u"stock > assemblage > composants non disponibles"_qs, [&frame] {
      CTQtemp manques;
      manques.Cumulate(0, "CHAISE", 2, 6);
      manques.Cumulate(0, "PIED-CHAISE-LONG", 2, 8);
      CComposantsNonDispo choix(manques, true, true, &frame, true);
      choix.exec();
    });
    for (const bool dismantling : {false, true})
      walker.Step(dismantling ? u"stock > désassemblage > impression des composés non disponibles"_qs
                              : u"stock > assemblage > impression des composants non disponibles"_qs,
                  [&frame, dismantling] {
                    CTQtemp manques;
                    manques.Cumulate(0, "PIED-CHAISE-LONG", 2, 8);
                    SPrintComposant provider(manques, dismantling);
                    PrintComposants dialog(&provider, &frame);
                    dialog.exec();
                  });
    // The articles a preparation left out, with lines added and without.
    std::vector<std::vector<uint8_t>> enCours(2, std::vector<uint8_t>(dict::ArtInventaire::kSize, 0));
    for (size_t k = 0; k < enCours.size(); ++k) {
      const std::string article = "CHAISE" + std::to_string(k + 1);
      std::memcpy(enCours[k].data() + CArtInventaire::kCodeArt, article.data(), article.size());
      std::memcpy(enCours[k].data() + CArtInventaire::kCodeDepot, "1", 1);
      std::memcpy(enCours[k].data() + CArtInventaire::kLibelle, "INV 12", 6);
    }
    for (const unsigned modele : {unsigned{CListArtInventaire::IDD_AVEC_LIGNES}, unsigned{CListArtInventaire::IDD_SANS_LIGNE}})
      walker.Step(modele == CListArtInventaire::IDD_AVEC_LIGNES ? u"préparation d'inventaire > articles exclus"_qs
                                                                 : u"préparation d'inventaire > aucun article"_qs,
                  [&frame, &enCours, modele] {
                    CListArtInventaire liste(modele, enCours, &frame);
                    liste.exec();
                  });
    // The inventory preparation wizard: its first page, full and rotating,
    // each criterion's range page and the last page, reached by Next.
    for (int page = -2; page <= CWizInventaire::kNbCriteres; ++page)
      walker.Step(u"préparation d'inventaire > assistant > page "_qs + QString::number(page + 3), [&frame, page] {
        CWizInventaire assistant(page == -1, &frame);
        QTimer::singleShot(0, &assistant, [&assistant, page] {
          if (page < 0) return;
          QWidget* premiere = assistant.GetActivePage();
          const auto cocher = [premiere](int id) {
            if (auto* b = premiere->findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(id))) b->click();
          };
          cocher(CWizInventaire1::IDC_INVENTORIER);
          if (page < CWizInventaire::kNbCriteres) {
            cocher(CWizInventaire1::IDC_SELECTION);
            const int criteres[] = {CWizInventaire1::IDC_ARTICLES,   CWizInventaire1::IDC_FAMILLES,
                                    CWizInventaire1::IDC_FOURNISSEURS, CWizInventaire1::IDC_GENERIQUES,
                                    CWizInventaire1::IDC_LOCALISATIONS, CWizInventaire1::IDC_COLLECTIONS};
            cocher(criteres[page]);
          }
          assistant.PressNext();
        });
        assistant.exec();
      });
    walker.Step(u"préparation d'inventaire > progression"_qs, [&frame] {
      auto* progression = new WalkProgressionInventaire;
      progression->setAttribute(Qt::WA_DeleteOnClose);
      if (!progression->Create(&frame)) return;
      progression->SetRange(0, 100000);
      progression->SetPos(42000);
      progression->SetActionText("A000042000 Chaise pliante");
    });
    walker.Step(u"import de pièces > progression"_qs, [&] {
      auto* progression = new WalkProgressionImport;
      progression->setAttribute(Qt::WA_DeleteOnClose);
      progression->m_texteDocument = "Commande N\xB0 CC 12";
      progression->m_texteLigne = "Chaise pliante";
      progression->UpdateTexts();
      progression->show();
    });
    // An article's copy from the article list: its code alone with the
    // dossier's one depot, then with the stock of each of three.
    walker.Step(u"articles > dupliquer"_qs, [&frame] { DupliquerPremierArticle(frame); });
    // The footer text that the dossier's opening proposes once, and the
    // purchase VAT that the article and family lists ask.
    walker.Step(u"ouverture du dossier > texte pied de pièce"_qs, [&frame] {
      Chaine actuel("Pénalités de retard : trois fois le taux d'intérêt légal.");
      actuel.PlainTextToRtf();
      CMajTextePieceDlg texte(actuel, &frame);
      texte.exec();
    });
    walker.Step(u"articles > mise à jour TVA achat"_qs, [&frame] {
      CMajTvaAchatDlg tva(0, &frame);
      tva.exec();
    });
    // The commission formula wizard's pages, each reached by Next, and the
    // formula copy dialog.
    for (int page = 0; page < 3; ++page)
      walker.Step(u"commerciaux > formule de commission > page "_qs + QString::number(page + 1), [&frame, page] {
        CWizRepresFormuleSheet assistant(nullptr, &frame);
        RecordPut<double>(assistant.GetCopie(), CFormule::kMaximum, 10);
        QTimer::singleShot(0, &assistant, [&assistant, page] {
          for (int i = 0; i < page; ++i) assistant.PressNext();
        });
        assistant.exec();
      });
    walker.Step(u"commerciaux > recopier les formules"_qs, [&frame] {
      CRecopieFormuleDlg recopie(Chaine(), &frame);
      recopie.exec();
    });
    DepotsEtArticle();
    walker.Step(u"articles > dupliquer (plusieurs dépôts)"_qs, [&frame] { DupliquerPremierArticle(frame); });
    // The generic article's window again, with its stock-state page.
    walker.Step(u"articles > articles génériques > fiche (plusieurs dépôts)"_qs, [&frame] { FicheGenerique(frame); });
    // The question an accounting transfer asks of a bank line without
    // journal, which no menu opens.
    EcritureTransfert line;
    line.SetLibelle("Remise N° RB 12 du 05/03/2024");
    walker.Step(u"transfert en comptabilité > journal de banque"_qs, [&line] {
      CTransfertCptJlBqDlg question(line, nullptr);
      question.exec();
    });
    // The options of the CEGID and Coala Expert exports, which a transfer
    // to these packages shows before it writes.
    walker.Step(u"transfert en comptabilité > options CEGID"_qs, [] {
      CExportComptaExpertCEGIDDlg options(nullptr);
      options.exec();
    });
    walker.Step(u"transfert en comptabilité > options Coala Expert"_qs, [] {
      CExportComptaExpertCoalaExpertDlg options(nullptr);
      options.exec();
    });
    // The windows of the payments, which the payments views open.
    walker.Step(u"règlements clients > échéances"_qs, [&frame] {
      CAffectPaiementCliDlg fenetre(Chaine("WALK"), Chaine("Client de la visite"), Chaine(), -1, &frame);
      fenetre.exec();
    });
    walker.Step(u"règlements fournisseurs > échéances"_qs, [&frame] {
      CAffectPaiementFrnDlg fenetre(Chaine("WALK"), Chaine("Fournisseur de la visite"), Chaine(), -1, &frame);
      fenetre.exec();
    });
    walker.Step(u"règlements clients > modifier la date d'échéance"_qs, [&frame] {
      CAffectationPaiement moteur(CAffectationPaiement::kClient, Chaine("WALK"), Chaine());
      CModifDateEchDlg date(moteur, -1, &frame);
      date.exec();
    });
    walker.Step(u"règlements clients > choix de l'échéance"_qs, [&frame] {
      std::vector<uint8_t> paiement(CPaiement::kTailleRecord, 0);
      std::memcpy(paiement.data() + CPaiement::kCodeModeRegl, "CHQ", 3);
      CAffectReglDlg choix(paiement.data(), {}, Chaine("Règlements Clients"), &frame);
      choix.exec();
    });
    walker.Step(u"règlements clients > ignorer pour une période"_qs, [&frame] {
      CSolderEcheancierDlg solde(Chaine("WALK"), Chaine(), true, &frame);
      solde.exec();
    });
    // Periodic invoicing: the dialog of each frequency of a schedule entry,
    // the generation dialog and the dialog of a new invoice date.
    for (uint8_t frequence = CFactPeriode::hebdomadaire; frequence <= CFactPeriode::bimestrielle; ++frequence) {
      walker.Step(QStringLiteral("facturation périodique > fréquence %1").arg(frequence), [&frame, frequence] {
        CFactPeriode entree;
        entree.InitBuffer();
        auto* r = static_cast<uint8_t*>(entree.GetBuffer());
        r[CFactPeriode::kPeriodicite] = frequence;
        CFrequenceDlg::Creer(r, true, &frame)->exec();
      });
    }
    // The schedule window of a customer and of a customer family, opened
    // on a record of each as their lists open it.
    CFichiersDocTemplate fiches(CFichiersDocTemplate::IDR_FICHES, frame.GetMdiArea(),
                                [](uint32_t id) -> std::unique_ptr<GDataTable> {
                                  if (id == dict::Client::kTableId) return std::make_unique<CClient>();
                                  return std::make_unique<GDataTable>(static_cast<int>(id));
                                },
                                CViewFactory());
    for (const uint32_t table : {dict::Client::kTableId, static_cast<uint32_t>(CFamCli::kTableId)}) {
      const bool client = table == dict::Client::kTableId;
      walker.Step(client ? u"clients > factures périodiques"_qs : u"familles clients > factures périodiques"_qs,
                  [&fiches, table, client] {
                    std::unique_ptr<GDataTable> tiers = client ? std::make_unique<CClient>()
                                                               : std::make_unique<GDataTable>(static_cast<int>(table));
                    long position = tiers->GetFirst(0);
                    if (position < 0) {
                      tiers->InitBuffer();
                      std::memcpy(tiers->GetBuffer(), "WALKFP", 6);
                      position = tiers->Insert();
                    }
                    if (position >= 0) fiches.OpenFiche(table, [] { return new CFacturesPeriodiquesView; }, position);
                  });
    }
    walker.Step(u"facturation périodique > génération"_qs, [&frame] { CFacturationPeriodique(&frame).exec(); });
    walker.Step(u"facturation périodique > nouvelle date"_qs, [&frame] { CChangerDateFactPerDlg(&frame).exec(); });
    walker.Step(u"facturation périodique > alertes"_qs, [&frame] { CAlerteFacturationPeriodiqueDlg(&frame).exec(); });
    walker.Step(u"facturation périodique > imprimer les alertes"_qs, [&frame] { CChoixPrintAlerteDlg(&frame).exec(); });
    // The forecast of the invoices to generate: its period page, and its
    // customer page as it opens for one customer.
    for (const bool unClient : {false, true})
      walker.Step(unClient ? u"facturation périodique > factures à générer > client"_qs
                           : u"facturation périodique > factures à générer"_qs,
                  [&frame, unClient] {
                    SPrintFactPeriodique provider;
                    if (unClient) std::strcpy(provider.m_criteres.codeDe, "WALKFP");
                    CPrintListeFactPeriodique dialog(&provider, unClient, &frame);
                    dialog.exec();
                  });
    // Each page of the bulk update, reached by its Next buttons.
    const struct {
      const char* page;
      bool clients, selectionClients, selectionFamilles;
      int suivants;
    } pagesMaj[] = {{"option", true, false, false, 1},          {"données", true, false, false, 2},
                    {"sélection", false, false, false, 3},      {"codes clients", true, true, false, 4},
                    {"codes familles", false, false, true, 4},  {"récapitulatif", false, false, false, 4}};
    for (const auto& p : pagesMaj)
      walker.Step(u"facturation périodique > mise à jour > "_qs + QString::fromUtf8(p.page), [&frame, p] {
        CMajFactPeriodique assistant(&frame);
        assistant.m_choix.clients = p.clients;
        assistant.m_choix.selectionClients = p.selectionClients;
        assistant.m_choix.selectionFamilles = p.selectionFamilles;
        QTimer::singleShot(0, &assistant, [&assistant, p] {
          for (int i = 0; i < p.suivants; ++i) assistant.PressNext();
        });
        assistant.exec();
      });
    // The letter dialog on the customers, the names of a new binder and of
    // a new template, and the field picker of a template's editing, before
    // the menu commands open them.
    walker.Step(u"courriers et lettres types"_qs, [] {
      CDlgLettreType lettres(CLettreTypeDlg::kTableClients);
      lettres.exec();
    });
    walker.Step(u"lettres types > nouveau classeur"_qs, [] {
      CNouveauClasseurDlg classeur(Chaine(), nullptr);
      classeur.exec();
    });
    walker.Step(u"lettres types > nouvelle lettre"_qs, [] {
      CNouvelleLettreTypeDlg lettre(Chaine(), {Chaine("Clients VIP")}, Chaine(), nullptr);
      lettre.exec();
    });
    walker.Step(u"lettres types > envoi par e-mail"_qs, [] {
      CLettreTypeDlg page;
      page.SetSelection(CLettreTypeDlg::kTableClients, nullptr);
      CLettreTypeMail mail(page, Chaine("Relance"), Chaine(), nullptr);
      mail.exec();
    });
    walker.Step(u"lettres types > envoi par SMS"_qs, [] {
      CLettreTypeDlg page;
      page.SetSelection(CLettreTypeDlg::kTableClients, nullptr);
      CLettreTypeSMS sms(page, nullptr);
      sms.exec();
    });
    walker.Step(u"clients > générer une page HTML"_qs, [] {
      CClientHtml page(nullptr, nullptr, nullptr);
      page.exec();
    });
    // The sending dialog of a document and of a customer's reminder.
    walker.Step(u"pièces > envoi par e-mail"_qs, [] {
      SPrintPiece master;
      master.SetDocumentTitle(Chaine("Facture"));
      std::vector<uint8_t> document(CPiece::kTailleRecord, 0);
      document[CPiece::kTypePiece] = TypePiece::kFacture;
      CFaxPiecesDlg dialog(nullptr, &master, document.data(), nullptr, CFaxPiecesDlg::kModeMail, CPiece::kTableId);
      dialog.exec();
    });
    walker.Step(u"relances > envoi par e-mail"_qs, [] {
      SPrintPiece master;
      std::vector<uint8_t> customer(dict::Client::kSize, 0);
      std::memcpy(customer.data() + dict::Client::Code.offset, "C1", 2);
      CFaxPiecesDlg dialog(nullptr, &master, nullptr, customer.data(), CFaxPiecesDlg::kModeMail, CClient::kTableId,
                           EDate(2026, 12, 31));
      dialog.exec();
    });
    // The due dates of a customer to remind (the walk's dossier has none).
    walker.Step(u"relances avancées > échéances du client"_qs, [] {
      CVisuEcheancesDlg viewer(-1, CriteresRelance::Defaut(), nullptr);
      viewer.exec();
    });
    walker.Step(u"lettres types > variables"_qs, [] {
      CLettreTypeDlg page;
      page.SetSelection(CLettreTypeDlg::kTableClients, nullptr);
      page.OnInitDialog();
      auto* picker = new CLettreVariablesDlg(page.GetFieldAccess(), Chaine(), nullptr);
      picker->exec();
    });
    // The transfer's dialog (its menu command opens it through the report
    // run), and the save of its options as a test of "param.ini".
    walker.Step(u"transfert en comptabilité > transfert"_qs, [] {
      SPrintTransfert provider;
      provider.CreerTablesTravail();
      CTransfertComptaDlg dialog(nullptr, &provider, true, false);
      dialog.exec();
    });
    walker.Step(u"transfert en comptabilité > autres comptabilités"_qs, [] {
      SPrintTransfert provider;
      provider.CreerTablesTravail();
      CTransfertComptaRSDlg dialog(nullptr, &provider);
      dialog.exec();
    });
    walker.Step(u"transfert en comptabilité > sauvegarder ini"_qs, [] {
      CFichierIniSauvegarde sauvegarde(ParamTransfert(), nullptr);
      sauvegarde.exec();
    });
    // The items a transfer left out, which the transfer's end shows.
    walker.Step(u"transfert en comptabilité > pièces non transférées"_qs, [] {
      const std::vector<int32_t> pieces{1, 2}, paiements{1};
      CPieceNonTransferes sheet(pieces, {}, paiements, paiements, &paiements);
      sheet.exec();
    });
    // The voucher wizard's pages after the first (which its command
    // shows), each opened on its own with a loyalty programme to list; the
    // last one for gift cheques, with their value and quantity.
    BonsAchatProgramme();
    for (const unsigned page : {4650u, 4651u, 4652u, 4653u, 4654u})
      walker.Step(u"bons d'achat > page "_qs + QString::number(page), [&frame, page] {
        CWizBonAchatsSheet sheet(&frame);
        if (page == 4654u) sheet.m_choix.fidelite = sheet.m_choix.bonAchat = false;
        sheet.setStartId(static_cast<int>(page));
        sheet.exec();
      });
    // The copy's code dialog of each kind its lists copy, the article's
    // with its initial stock.
    for (const uint32_t table : {1116u, 1190u, 1379u, 1427u, 2104u, 2118u, 4761u, 15023u, 16654u, 19744u, 21606u,
                                 27017u, 27635u})
      walker.Step(u"dupliquer > "_qs + QString::number(table), [table] {
        std::vector<uint8_t> source(16384, 0);
        std::memcpy(source.data(), "SOURCE", 6);
        std::unique_ptr<CSaisirCodeDlg> dialog;
        if (table == 1116u)
          dialog = std::make_unique<CSaisirCodeArt>(table, source.data(), CArticle::typeSimple);
        else
          dialog = std::make_unique<CSaisirCodeDlg>(CSaisirCodeDlg::IDD, table, source.data(), nullptr);
        dialog->exec();
      });
    // The dashboard's properties, which the dashboard window opens.
    walker.Step(u"tableau de bord > propriétés"_qs, [&frame] {
      CTableauDeBordProp dialog(&frame);
      dialog.exec();
    });
    // The dialogs of a bank remittance's validation and of a payment's bank
    // details, and its statement's dialog.
    walker.Step(u"remise en banque > lettre de change relevé"_qs, [] {
      std::vector<uint8_t> banque(dict::Banque::kSize, 0);
      CLCRDlg dialog(banque.data(), nullptr);
      dialog.exec();
    });
    walker.Step(u"remise en banque > prélèvement"_qs, [] {
      std::vector<uint8_t> banque(dict::Banque::kSize, 0);
      CPrelevementDlg dialog(banque.data(), nullptr);
      dialog.exec();
    });
    walker.Step(u"remise en banque > virement"_qs, [] {
      std::vector<uint8_t> banque(dict::Banque::kSize, 0);
      CRemiseVirDlg dialog(banque.data(), nullptr);
      dialog.exec();
    });
    walker.Step(u"remise en banque > modifier le compte"_qs, [] {
      std::vector<uint8_t> paiement(dict::Paiement::kSize, 0);
      CModifRIBDlg dialog(paiement.data(), nullptr);
      dialog.exec();
    });
    walker.Step(u"remise en banque > bordereau"_qs, [] {
      SPrintRemiseBq provider;
      provider.SetModelFamily("BordereaudeRemise");
      CPrintRemiseBqDlg dialog(&provider, nullptr);
      dialog.exec();
    });
    walker.Step(u"statistiques > code postaux"_qs, [] {
      SPrintChiffreAffairePostal provider;
      CDlgPrintChiffreAffairePostal dialog(&provider, nullptr);
      dialog.exec();
    });
    // The shipping-cost history of each side and kind (its four history
    // menus' "Frais de port...").
    for (const auto& [achat, bons] : {std::pair{false, false}, std::pair{false, true}, std::pair{true, false},
                                      std::pair{true, true}})
      walker.Step(u"historiques > frais de port "_qs + QString::number(SPrintHistoFraisPort::TypeOf(achat, bons)),
                  [achat = achat, bons = bons] {
                    SPrintHistoFraisPort provider;
                    provider.m_achat = achat;
                    provider.m_bons = bons;
                    CDlgPrintHistoFraisPort dialog(&provider, nullptr);
                    dialog.exec();
                  });
    for (bool bons : {false, true})
      walker.Step(bons ? u"historique des bons de livraisons par article"_qs : u"historique des ventes par article"_qs,
                  [bons] {
                    SPrintHistoArticle provider;
                    provider.m_bonsLivraison = bons;
                    CDlgPrintHistoArticle dialog(&provider, nullptr);
                    dialog.exec();
                  });
    for (bool bons : {false, true})
      walker.Step(bons ? u"historique des bons de réceptions par article"_qs : u"historique des achats par article"_qs,
                  [bons] {
                    SPrintHistoAchatArticle provider;
                    provider.m_bonsReception = bons;
                    CPrintHistoAchatArticle dialog(&provider, nullptr);
                    dialog.exec();
                  });
    for (int mode : {0, 1})
      walker.Step(ToQString(SPrintHistoClient::TitreOf(mode)).toLower(), [mode] {
        SPrintHistoClient provider;
        provider.m_mode = mode;
        CDlgPrintHistoClient dialog(&provider, nullptr);
        dialog.exec();
      });
    walker.Step(u"historique des ventes par client (caisse)"_qs, [] {
      SPrintHistoClient provider(true);
      CDlgPrintHistoClient dialog(&provider, nullptr);
      dialog.exec();
    });
    for (bool offerts : {false, true})
      walker.Step(offerts ? u"historique des articles offerts (caisse)"_qs : u"historique des ventes par article (caisse)"_qs,
                  [offerts] {
                    SPrintHistoArticle provider(offerts);
                    provider.m_caisse = true;
                    CDlgPrintHistoArticle dialog(&provider, nullptr);
                    dialog.exec();
                  });
    for (int mode : {0, 1})
      walker.Step(ToQString(SPrintHistoFourn::TitreOf(mode)).toLower(), [mode] {
        SPrintHistoFourn provider;
        provider.m_mode = mode;
        CPrintHistoAchatFourn dialog(&provider, nullptr);
        dialog.exec();
      });
    walker.Step(u"palmarès des commandes"_qs, [] {
      SPrintPalmaresCommandesArt provider;
      CPrintPalmaresCommandes dialog(&provider, nullptr);
      dialog.exec();
    });
    walker.Step(u"statistiques > articles"_qs, [] {
      SPrintStatArticle provider;
      CDlgPrintStatArticle dialog(&provider, nullptr);
      dialog.exec();
    });
    walker.Step(u"historique des bons de livraisons par client (caisse)"_qs, [] {
      SPrintHistoClient provider(true);
      provider.m_mode = 1;
      CDlgPrintHistoClient dialog(&provider, nullptr);
      dialog.exec();
    });
    walker.Step(u"statistiques > articles (caisse)"_qs, [] {
      SPrintStatArticle provider;
      CDlgPrintStatArticle dialog(&provider, false, nullptr);
      dialog.exec();
    });
    // The import wizard over the cash movement types, the first page.
    walker.Step(u"assistant d'import"_qs, [&frame] {
      GDataTable table(dict::TypeMvtCaisse::kTableId);
      ImportEData destination(&table);
      ImportWizard wizard(Chaine("Import des types de mouvements"), &frame);
      wizard.SetDestination(&destination);
      wizard.exec();
    });
    // The catalogue imports' own pages, each shown over a small file.
    const std::string articlesCsv = g_tmp.Path() + "/walk-articles.csv";
    std::ofstream(articlesCsv, std::ios::binary) << "CodeArt;Designation;PxVenteHT0\r\nW1;Vis;1\r\n";
    const auto importPage = [&frame, articlesCsv](bool miseAJour) {
      CArticle articles;
      ImportEData destination(&articles);
      CArticleAuxImport options;
      ImportArticle wizard(Texte(53301), &frame);
      wizard.Prepare(&destination, &options);
      wizard.restart();
      wizard.GetPathEdit()->setText(QString::fromStdString(articlesCsv));
      wizard.next();
      wizard.next();
      if (miseAJour) {
        wizard.GetPage1()->GetMajTarifs()->click();
        wizard.next();
      }
      wizard.exec();
    };
    walker.Step(u"import d'articles, options"_qs, [&importPage] { importPage(false); });
    walker.Step(u"import d'articles, mise à jour des tarifs"_qs, [&importPage] { importPage(true); });
    walker.Step(u"import du catalogue fournisseur"_qs, [&frame, articlesCsv] {
      CArtFourn paires;
      ImportEData destination(&paires);
      CArtFournImport options;
      ImportWizard wizard(Texte(53303), &frame);
      wizard.SetDestination(&destination, kImportBuildFlags);
      wizard.SetAuxData(&options);
      wizard.AddUserPage(new PImpCatalogueFournisseur(&options), true);
      wizard.restart();
      wizard.GetPathEdit()->setText(QString::fromStdString(articlesCsv));
      wizard.next();
      wizard.next();
      wizard.exec();
    });
    // The option pages of the parties' imports and the axis choice.
    walker.Step(u"import clients > options"_qs, [&frame] {
      CClient table;
      ImportEData destination(&table);
      EClientAuxImport options;
      ImportClient wizard(Chaine("Import Client"), &frame);
      WalkImportTiersPage(wizard, destination, new PImpClient, &options);
    });
    walker.Step(u"import fournisseurs > options"_qs, [&frame] {
      CFourn table;
      ImportEData destination(&table);
      CFournImport options;
      ImportFournisseur wizard(Chaine("Import Fournisseur"), &frame);
      WalkImportTiersPage(wizard, destination, new PImpFournisseur, &options);
    });
    walker.Step(u"import contacts > doublons"_qs, [&frame] {
      CContacts table;
      ImportEData destination(&table);
      EContactAuxImport options;
      ImportContact wizard(Chaine("Import Contact"), &frame);
      WalkImportTiersPage(wizard, destination, new PImpContact, &options);
    });
    walker.Step(u"import codes postaux > pays"_qs, [&frame] {
      CVilles table;
      ImportEData destination(&table);
      EVillesAuxImport options;
      ImportVilles wizard(Chaine("Import Codes Postaux"), &frame);
      WalkImportTiersPage(wizard, destination, new PImpVilles, &options);
    });
    walker.Step(u"import éco-mobilier > organisme"_qs, [&frame] {
      CEcoMobilier table;
      ImportEData destination(&table);
      EEcoMobilierAuxImport options;
      ImportEcoMobilier wizard(Chaine("Import codes article"), &frame);
      WalkImportTiersPage(wizard, destination, new CImportEcoMobilier, &options);
    });
    walker.Step(u"import gammes > choix de la gamme"_qs, [] {
      CImportGammes choix;
      choix.exec();
    });
    walker.Step(u"import du logiciel de devis"_qs, [&frame] {
      CImportDevisDlg dialog(nullptr, &frame);
      dialog.exec();
    });
    walker.Step(u"historique des bons d'achats et chèques cadeaux (caisse)"_qs, [] {
      SPrinHistBA provider;
      CPrintHistoBA dialog(&provider, nullptr);
      dialog.exec();
    });
    windows = walker.Windows();
    failing = walker.Failing();
    EXPECT_EQ(walker.Stuck(), 0) << "windows that would not close";
    EXPECT_EQ(walker.Hidden(), 0) << "lists whose grid never showed";
  });

  EXPECT_GT(windows, 50);
  walk::Report(screenSize, windows, clock.elapsed() / 1000.0, failing);
}

// The copy of an article with its initial stock in a depot, done as a
// person does it: the list's row menu, the code typed, a quantity typed
// in the second depot's line and OK pressed while its cell is open.
TEST(WindowWalk, AnArticleIsCopiedWithItsStockInADepotByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/copie-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    DepotsEtArticle();
    CGridCtrl* grid = ListeArticles(user);
    ASSERT_TRUE(grid);
    const int row = user.FindRow(grid, u"CHAISE"_qs);
    ASSERT_GE(row, 0);
    user.Modal([&] { user.RowMenu(grid, row, u"Dupliquer"_qs); },
               [&](QWidget* dialog) {
                 EXPECT_EQ(dialog->windowTitle(), u"Dupliquer le code CHAISE"_qs);
                 user.Type(user.Find(dialog, CSaisirCodeDlg::IDC_CODE), u"chaise2"_qs, false);
                 auto* lines = user.Find<QAbstractItemView>(dialog, CSaisirCodeArtMultiDepot::IDC_GRILLE);
                 ASSERT_TRUE(lines);
                 ASSERT_EQ(lines->model()->rowCount(), 3);
                 EXPECT_EQ(lines->model()->headerData(1, Qt::Vertical).toString(), u"Annexe"_qs);
                 e2e::ClickCell(lines, 1, 0);
                 e2e::TypeKeys(u"5"_qs);
                 user.Click(user.Find(dialog, 1));
               });
    CLigne lignes;
    std::vector<std::pair<std::string, double>> entrees;
    for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(lignes.GetBuffer());
      if (r[CLigne::kTypePiece] == TypePiece::kEntreeStock)
        entrees.emplace_back(reinterpret_cast<const char*>(r + CLigne::kCodeArticle) + std::string("@") +
                                 reinterpret_cast<const char*>(r + CLigne::kCodeDepot),
                             RecordGet<double>(r, CLigne::kQuantite));
    }
    EXPECT_EQ(entrees, (std::vector<std::pair<std::string, double>>{{"CHAISE2@2", 5}}));
  });
}

// The copy of a customer as a person does it: the list's row menu, a code
// in use refused and left on screen, the new code typed over it and OK:
// the copy has the customer's contacts.
TEST(WindowWalk, ACustomerIsCopiedWithItsContactsByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/copie-client-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    CClient clients;
    clients.InitBuffer();
    auto* c = static_cast<uint8_t*>(clients.GetBuffer());
    RecordPutText(c, CClient::kCode, CClient::kCodeSize, "DUPONT");
    RecordPutText(c, CClient::kNom, CClient::kNomSize, "Dupont SA");
    ASSERT_GE(clients.Insert(), 0);
    CContacts contacts;
    for (const char* nom : {"Alice", "Bob"}) {
      contacts.InitBuffer();
      auto* r = static_cast<uint8_t*>(contacts.GetBuffer());
      RecordPutText(r, CContacts::kCodeTiers, CContacts::kCodeTiersSize, "DUPONT");
      RecordPutText(r, CContacts::kNom, dict::Contacts::Nom.width, nom);
      ASSERT_GE(contacts.Insert(), 0);
    }
    QMdiSubWindow* list = user.Command(5579);
    ASSERT_TRUE(list) << "no customer list";
    CGridCtrl* grid = user.First<CGridCtrl>(list);
    ASSERT_TRUE(grid);
    user.WaitForRows(grid, -1);
    const int row = user.FindRow(grid, u"DUPONT"_qs);
    ASSERT_GE(row, 0);
    user.Modal([&] { user.RowMenu(grid, row, u"Dupliquer"_qs); },
               [&](QWidget* dialog) {
                 EXPECT_EQ(dialog->windowTitle(), u"Dupliquer le code DUPONT"_qs);
                 QWidget* code = user.Find(dialog, CSaisirCodeDlg::IDC_CODE);
                 user.Type(code, u"dupont"_qs, false);
                 // The code in use: the message, then the dialog again.
                 user.Modal([&] { user.Click(user.Find(dialog, 1)); },
                            [&](QWidget* message) { user.Key(message, Qt::Key_Return); });
                 EXPECT_TRUE(dialog->isVisible());
                 user.Type(code, u"dupont2"_qs, false);
                 user.Click(user.Find(dialog, 1));
               });
    char cle[CClient::kCodeSize] = "DUPONT2";
    EXPECT_GE(clients.GetEqual(0, cle, sizeof cle), 0);
    int copies = 0;
    for (long p = contacts.GetFirst(0); p >= 0; p = contacts.GetNext())
      if (std::string(static_cast<const char*>(contacts.GetBuffer()) + CContacts::kCodeTiers) == "DUPONT2") ++copies;
    EXPECT_EQ(copies, 2);
  });
}

// Periodic invoicing as a person does it: the monthly frequency refuses a
// day of the month of 0 typed in its field, then takes 15; the menu's
// preparation lists the invoice due, OK and Yes make it, No to seeing it.
TEST(WindowWalk, APeriodicInvoiceIsMadeByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/periodique-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    // A customer, a template quote and a monthly entry a month late.
    CClient clients;
    clients.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kCode, CClient::kCodeSize, "PER1");
    RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kNom, CClient::kNomSize, "Abonné");
    ASSERT_GE(clients.Insert(), 0);
    CPiece modele;
    modele.InitBuffer();
    auto* m = static_cast<uint8_t*>(modele.GetBuffer());
    m[CPiece::kTypePiece] = TypePiece::kDevis;
    std::memcpy(m + CPiece::kPrefixePiece, "AB", 2);
    RecordPut<int32_t>(m, CPiece::kNumeroPiece, 1);
    RecordPutText(m, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "PER1");
    ASSERT_GE(modele.Insert(), 0);
    EDate debut;
    debut.Today();
    debut -= 40;
    while (debut.GetDay() > 28) debut -= 1;
    CFactPeriode entrees;
    entrees.InitBuffer();
    auto* e = static_cast<uint8_t*>(entrees.GetBuffer());
    RecordPutText(e, CFactPeriode::kCodeTiers, CFactPeriode::kCodeTiersSize, "PER1");
    e[CFactPeriode::kPeriodicite] = CFactPeriode::mensuelle;
    RecordPut(e, CFactPeriode::kDateDebut, debut);
    e[CFactPeriode::kTypePiece] = TypePiece::kDevis;
    std::memcpy(e + CFactPeriode::kPrefixePiece, "AB", 2);
    RecordPut<int32_t>(e, CFactPeriode::kNumeroPiece, 1);

    // The day of the month, typed.
    std::vector<uint8_t> record(e, e + CFactPeriode::kStoredSize);
    user.Modal(
        [&] {
          CFrequenceMensuelle dialogue(record.data(), true, &korvane.Frame());
          dialogue.exec();
        },
        [&](QWidget* dialog) {
          user.Key(user.Find<QRadioButton>(dialog, CFrequenceDlg::IDC_JOUR_FIXE_MODE_MENSUEL), Qt::Key_Space);
          user.Type(user.Find<QLineEdit>(dialog, CFrequenceDlg::IDC_JOUR), u"0"_qs, false);
          const QString refus = user.Message([&] { user.Click(user.Find(dialog, 1)); }, QMessageBox::Ok);
          EXPECT_EQ(refus, u"Vérifiez la date du jour..."_qs);
          EXPECT_TRUE(dialog->isVisible());
          user.Type(user.Find<QLineEdit>(dialog, CFrequenceDlg::IDC_JOUR), QString::number(debut.GetDay()), false);
          user.Click(user.Find(dialog, 1));
        });
    EXPECT_EQ(record[CFactPeriode::kJourFixe], debut.GetDay());
    std::memcpy(e, record.data(), record.size());
    ASSERT_GE(entrees.Insert(), 0);

    user.Modals([&] { user.Command(6267); },
                {[&](QWidget* dialog) {
                   auto* liste = user.Find<QListWidget>(dialog, CFacturationPeriodique::IDC_LISTE);
                   ASSERT_TRUE(liste);
                   ASSERT_EQ(liste->count(), 1);
                   EXPECT_TRUE(liste->item(0)->text().contains(u"PER1"_qs));
                   const QString question = user.Message([&] { user.Click(user.Find(dialog, 1)); }, QMessageBox::Yes);
                   EXPECT_TRUE(question.startsWith(u"Confirmez-vous la génération des factures ?"_qs)) << question.toStdString();
                 },
                 [&](QWidget* box) {
                   auto* message = qobject_cast<QMessageBox*>(box);
                   ASSERT_TRUE(message);
                   EXPECT_EQ(message->text(), u"1 pièce(s) générée(s)"_qs);
                   user.Answer(box, QMessageBox::No);
                 }});
    CPiece factures;
    const uint8_t type = TypePiece::kFacture;
    factures.SetKeyRange(0, &type, 1, &type, 1);
    EXPECT_GE(factures.GetFirst(0), 0);
    CFPeriode file;
    EXPECT_LT(file.GetFirst(0), 0);
  });
}

// The forecast of the invoices to generate as a person asks it: the menu
// command, the period's end moved on by keys, the order by date chosen,
// the PDF chosen in the output menu; the PDF lists each date of the
// weekly entry with its footer, and nothing stored moved.
TEST(WindowWalk, TheForecastOfTheInvoicesToGenerateIsPrintedByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/prevision-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    CClient clients;
    clients.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kCode, CClient::kCodeSize, "PREV1");
    RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kNom, CClient::kNomSize, "Hebdo");
    ASSERT_GE(clients.Insert(), 0);
    CPiece modele;
    modele.InitBuffer();
    auto* m = static_cast<uint8_t*>(modele.GetBuffer());
    m[CPiece::kTypePiece] = TypePiece::kDevis;
    std::memcpy(m + CPiece::kPrefixePiece, "PV", 2);
    RecordPut<int32_t>(m, CPiece::kNumeroPiece, 7);
    RecordPutText(m, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "PREV1");
    ASSERT_GE(modele.Insert(), 0);
    EDate debut;
    debut.Today();
    CFactPeriode entrees;
    entrees.InitBuffer();
    auto* e = static_cast<uint8_t*>(entrees.GetBuffer());
    RecordPutText(e, CFactPeriode::kCodeTiers, CFactPeriode::kCodeTiersSize, "PREV1");
    e[CFactPeriode::kPeriodicite] = CFactPeriode::hebdomadaire;
    for (int j = 0; j < 7; ++j) e[CFactPeriode::kJoursSemaine + j] = j == 3;  // Wednesdays
    RecordPut(e, CFactPeriode::kDateDebut, debut);
    RecordPut(e, CFactPeriode::kDateFin, debut + 400);
    e[CFactPeriode::kTypePiece] = TypePiece::kDevis;
    std::memcpy(e + CFactPeriode::kPrefixePiece, "PV", 2);
    RecordPut<int32_t>(e, CFactPeriode::kNumeroPiece, 7);
    entrees.CalculerProchaineDate(false);
    const long position = entrees.Insert();
    ASSERT_GE(position, 0);
    ASSERT_GE(entrees.RePos(position), 0);
    const std::vector<uint8_t> avant(e, e + CFactPeriode::kStoredSize);
    EDate dernier;

    const QString pdf = ToQString(GetTempPdfPath(TextePeriodique(SPrintFactPeriodique::kStringTitre)));
    QFile::remove(pdf);
    user.Modal([&] { user.Command(kCommandeFacturesAGenerer); },
               [&](QWidget* dialog) {
                 auto* prevision = dynamic_cast<CPrintListeFactPeriodique*>(dialog);
                 ASSERT_TRUE(prevision);
                 CDateEdit* fin = prevision->GetPeriodPage()->GetEndEdit();
                 ASSERT_TRUE(fin->isVisible());
                 // The end one month on: its month section up by one.
                 ASSERT_TRUE(user.Focus(fin));
                 if (fin->currentSection() == QDateTimeEdit::YearSection) e2e::PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
                 if (fin->currentSection() == QDateTimeEdit::DaySection) e2e::PressKey(Qt::Key_Tab);
                 ASSERT_TRUE(e2e::WaitFor([&] { return fin->currentSection() == QDateTimeEdit::MonthSection; }, 1000));
                 e2e::PressKey(Qt::Key_Up);
                 ASSERT_TRUE(e2e::WaitFor([&] { return debut < fin->GetDate(); }, 1000));
                 dernier = fin->GetDate();
                 // By invoice date.
                 user.Choose(prevision->GetPeriodPage()->GetSortCombo(), u"Date facture"_qs);
                 ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(prevision->GetPreviewButton()); },
                                            LoadText(ID_REPORT_PDF)));
               });
    ASSERT_TRUE(e2e::WaitFor([&] { return QFileInfo(pdf).size() > 0; }, 10000));
    int mercredis = 0;
    for (EDate d = debut; !(dernier < d); d += 1) mercredis += d.GetDayOfWeek() == 3;
    ASSERT_GE(mercredis, 4);
    const QString texte = PdfText(pdf);
    // A template header and a date footer per date, the last one too.
    EXPECT_EQ(texte.count(u"Modèle PV 7"_qs), mercredis) << texte.toStdString();
    EXPECT_EQ(texte.count(u"PREV1 Hebdo"_qs), mercredis) << texte.toStdString();
    EXPECT_EQ(texte.count(u"Total du "_qs), mercredis) << texte.toStdString();
    EXPECT_TRUE(texte.trimmed().endsWith(u"0,00"_qs)) << texte.toStdString();
    EXPECT_FALSE(texte.contains(u"Total client"_qs)) << texte.toStdString();
    CFactPeriode relue;
    ASSERT_GE(relue.RePos(position), 0);
    const auto* r = static_cast<const uint8_t*>(relue.GetBuffer());
    EXPECT_EQ(std::vector<uint8_t>(r, r + CFactPeriode::kStoredSize), avant);
    CFPeriode file;
    EXPECT_LT(file.GetFirst(0), 0);
  });
}

// The advanced reminders as a person uses them: the command twice opens
// one window; the minimum-days spin moved by a key moves the level-1 days;
// days that do not rise from level to level are refused by a click on the
// generation, and the criteria it applies stay as they were.
TEST(WindowWalk, TheRemindersWindowByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/relances-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    QMdiSubWindow* window = user.Command(20602);
    ASSERT_TRUE(window);
    auto* view = dynamic_cast<CRelanceView*>(window->widget());
    ASSERT_TRUE(view);
    EXPECT_EQ(user.Command(20602), window);
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);

    auto* minimum = user.Find<QSpinBox>(view, CRelanceView::IDC_JOURS_MINI);
    auto* level1 = user.Find<QSpinBox>(view, CRelanceView::IDC_JOURS_1);
    ASSERT_TRUE(minimum && level1);
    user.Key(minimum, Qt::Key_Up);
    user.Key(minimum, Qt::Key_Up);
    EXPECT_EQ(level1->value(), 2);

    user.Click(user.Find(view, CRelanceView::IDC_MODE_JOURS));
    user.Type(level1, u"30"_qs);
    user.Type(user.Find(view, CRelanceView::IDC_JOURS_2), u"30"_qs);
    user.Type(user.Find(view, CRelanceView::IDC_JOURS_3), u"90"_qs);
    const QString refus =
        user.Message([&] { user.Click(user.Find(view, CRelanceView::ID_GENERER)); }, QMessageBox::Ok);
    EXPECT_EQ(refus, ToQString(Chaine(kTexteJoursNiveauxCroissants)));
    EXPECT_EQ(view->GetApplique().mode, RegleNiveauRelance::modeAuto);
    user.Type(user.Find(view, CRelanceView::IDC_JOURS_2), u"60"_qs);
    user.Click(user.Find(view, CRelanceView::ID_GENERER));
    EXPECT_EQ(view->GetApplique().mode, RegleNiveauRelance::modeJours);
    EXPECT_EQ(view->GetApplique().joursMini, 30);

    // The customers' tab shows the ranges and hides the levels.
    user.Tab(user.Find(view, CRelanceView::IDC_ONGLETS), u"Clients"_qs);
    EXPECT_TRUE(user.Find(view, CRelanceView::IDC_CODE_DE)->isVisible());
    EXPECT_FALSE(level1->isVisible());
    EXPECT_TRUE(user.Find(view, CRelanceView::ID_GENERER)->isVisible());
    user.Close(window);
  });
}

// A customer's reminder letter by e-mail: the customer clicked in the
// reminders window's list, "Envoi par e-mail..." clicked, the address typed
// in the sending dialog and "&Envoyer" clicked; the letter reaches the mail
// server as a PDF and the customer's last reminder is the reference date.
TEST(WindowWalk, TheRemindersWindowMailsALetterByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/relances-courriel-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    char company[CHistDev::kTailleCode] = {};
    ASSERT_TRUE(CHistDev::GetDeviseDossier(company));
    EDate today;
    today.Today();
    long customer = -1;
    {
      CClient clients;
      clients.InitBuffer();
      auto* c = static_cast<uint8_t*>(clients.GetBuffer());
      RecordPutText(c, CClient::kCode, CClient::kCodeSize, "WREL1");
      RecordPutText(c, CClient::kNom, CClient::kNomSize, "Relance Courriel");
      RecordPut<double>(c, CClient::kCAVentes, 100);
      customer = clients.GDataTable::Insert();
      ASSERT_GE(customer, 0);
      namespace G = dict::GEcheance;
      EDataTable dues(G::kTableId, nullptr);
      dues.InitBuffer();
      auto* e = static_cast<uint8_t*>(dues.GetBuffer());
      e[G::TypePiece.offset] = 23;
      RecordPutText(e, G::PrefixePiece.offset, G::PrefixePiece.width, "FA");
      RecordPut<int32_t>(e, G::NumeroPiece.offset, 901);
      RecordPut<int32_t>(e, G::NumEcheance.offset, 1);
      RecordPut<EDate>(e, G::DatePiece.offset, today - 70);
      RecordPut<EDate>(e, G::DateEcheance.offset, today - 40);
      RecordPutText(e, G::CodeTiers.offset, G::CodeTiers.width, "WREL1");
      RecordPut<double>(e, G::Montant.offset, 100);
      RecordPutText(e, G::CodeDevise.offset, G::CodeDevise.width, company);
      RecordPutText(e, G::CodeDevisePiece.offset, G::CodeDevisePiece.width, company);
      ASSERT_GE(dues.Insert(), 0);
    }
    SmtpListener server;
    const ERegKey mail("Mail");
    mail["Serveur"].Set(Chaine("127.0.0.1"));
    mail["Port"].Set(static_cast<uint32_t>(server.Port()));
    mail["Expediteur"].Set(Chaine("boutique@example.org"));
    const auto lastReminder = [customer] {
      CClient clients;
      if (clients.RePos(customer) < 0) return EDate();
      return RecordGet<EDate>(static_cast<const uint8_t*>(clients.GetBuffer()), dict::Client::DateRappelDernier.offset);
    };

    QMdiSubWindow* window = user.Command(20602);
    ASSERT_TRUE(window);
    auto* view = dynamic_cast<CRelanceView*>(window->widget());
    ASSERT_TRUE(view);
    user.Click(user.Find(view, CRelanceView::ID_GENERER));
    CGridCtrl* grid = view->GetListe()->GetGrid();
    user.WaitForRows(grid, -1);
    const int row = user.FindRow(grid, u"WREL1"_qs);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(e2e::ClickCell(grid, row, 0));
    user.Modal([&] { user.Click(user.Find(view, CRelanceView::ID_EMAIL)); },
               [&](QWidget* dialog) {
                 EXPECT_EQ(dialog->windowTitle(), u"Envoyer un e-mail : WREL1 Relance Courriel"_qs);
                 user.Type(user.Find(dialog, CFaxPiecesDlg::IDC_TO), u"relance@example.org"_qs);
                 user.Click(user.Find(dialog, CFaxPiecesDlg::ID_SEND));
               });
    // Written only once the mail went: the server has it then.
    ASSERT_TRUE(e2e::WaitFor([&] { return lastReminder() == today; })) << "the letter did not leave";
    EXPECT_EQ(server.Recipients(), (std::vector<std::string>{"<relance@example.org>"}));
    EXPECT_NE(server.Data().find("Content-Type: application/pdf"), std::string::npos);
    user.Close(window);
  });
}

// The generic articles reached as a person does: the article list by its
// command, a click on its generic-articles tab, a click on the row and
// Return; the list shows its rows (no index failure in place of its grid)
// and the generic article's record window opens on it.
TEST(WindowWalk, TheArticleListsGenericArticlesTabOpensTheRecordWindowByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/generiques-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    const std::string code = GeneriqueDeLaPromenade();
    ASSERT_FALSE(code.empty());
    QMdiSubWindow* window = user.Command(5596);
    ASSERT_TRUE(window);
    auto* list = dynamic_cast<CBrowseViewTralon*>(window->widget());
    ASSERT_TRUE(list);
    ASSERT_FALSE(user.WaitForRows(list->GetGrid()).empty()) << "the articles";
    ETabCtrl* tabs = list->GetTabCtrl();
    ASSERT_TRUE(tabs && tabs->isVisible());
    int onglet = -1;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabData(i).toUInt() == dict::ArtMaster::kTableId) onglet = i;
    ASSERT_GE(onglet, 0) << "no generic-articles tab";
    // The list first lays its tab bar out under the grid, then above it:
    // a click waits for the bar's place, as a person's eye does.
    CGridCtrl* grid = list->GetGrid();
    ASSERT_TRUE(e2e::WaitFor([&] { return tabs->mapTo(list, QPoint()).y() < grid->mapTo(list, QPoint()).y(); }));
    ASSERT_TRUE(e2e::ClickAt(tabs, tabs->tabRect(onglet).center()));
    ASSERT_TRUE(e2e::WaitFor([&] { return list->GetTableId() == dict::ArtMaster::kTableId; }));
    grid = list->GetGrid();
    ASSERT_EQ(user.WaitForRows(grid, 1).size(), 1u) << "the generic article listed";
    EXPECT_TRUE(grid->isVisible()) << "the grid, not a message in its place";
    const int row = user.FindRow(grid, QString::fromStdString(code));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(e2e::ClickCell(grid, row, 0));
    e2e::PressKey(Qt::Key_Return);
    auto* view = user.WaitForWindow<CArtMasterView>(window);
    ASSERT_TRUE(view) << "the generic article's record window";
    EXPECT_TRUE(user.Unexpected().isEmpty()) << user.Unexpected().join(u" | "_qs).toStdString();
  });
}

// A customer's schedule as a person edits it: a new monthly line typed
// and written to the list, the same template at the same frequency
// refused with its message, then the window saved: the entry is stored
// and the customer marked for periodic invoicing.
TEST(WindowWalk, ACustomersScheduleIsEditedByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/programmation-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    CClient clients;
    clients.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kCode, CClient::kCodeSize, "PRG1");
    RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kNom, CClient::kNomSize, "Abonné");
    const long client = clients.Insert();
    ASSERT_GE(client, 0);
    CPiece modele;
    modele.InitBuffer();
    auto* m = static_cast<uint8_t*>(modele.GetBuffer());
    m[CPiece::kTypePiece] = TypePiece::kDevis;
    std::memcpy(m + CPiece::kPrefixePiece, "AB", 2);
    RecordPut<int32_t>(m, CPiece::kNumeroPiece, 7);
    RecordPutText(m, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "PRG1");
    ASSERT_GE(modele.Insert(), 0);
    CFichiersDocTemplate fiches(CFichiersDocTemplate::IDR_FICHES, korvane.Frame().GetMdiArea(),
                                [](uint32_t) -> std::unique_ptr<GDataTable> { return std::make_unique<CClient>(); },
                                CViewFactory());
    CFichiersDoc* document =
        fiches.OpenFiche(dict::Client::kTableId, [] { return new CFacturesPeriodiquesView; }, client);
    ASSERT_TRUE(document && !document->GetViews().empty());
    auto* vue = dynamic_cast<CFacturesPeriodiquesView*>(document->GetViews().back());
    ASSERT_TRUE(vue);
    const auto ligne = [&] {
      user.Click(user.Find(vue, CFacturesPeriodiquesView::ID_NOUVELLE_LIGNE));
      EXPECT_TRUE(e2e::WaitFor([&] { return vue->IsNouvelleLigne(); }, 3000));
      user.Click(user.Find(vue, CFacturesPeriodiquesView::IDC_MENSUELLE));
      EXPECT_TRUE(e2e::WaitFor([&] { return vue->GetLigne()[CFactPeriode::kPeriodicite] == CFactPeriode::mensuelle; }, 3000));
      user.Type(user.Find(vue, CFacturesPeriodiquesView::IDC_PREFIXE), u"AB"_qs);
      user.Type(user.Find(vue, CFacturesPeriodiquesView::IDC_NUMERO), u"7"_qs);
    };
    ligne();
    EXPECT_TRUE(vue->windowTitle().endsWith(u" *"_qs)) << vue->windowTitle().toStdString();
    user.Click(user.Find(vue, CFacturesPeriodiquesView::ID_ENREGISTRER_LIGNE));
    ASSERT_EQ(vue->GetListe()->GetRowCount(), 1);
    ligne();
    const QString refus =
        user.Message([&] { user.Click(user.Find(vue, CFacturesPeriodiquesView::ID_ENREGISTRER_LIGNE)); },
                     QMessageBox::Ok);
    EXPECT_TRUE(refus.startsWith(u"Attention, la pièce"_qs)) << refus.toStdString();
    EXPECT_EQ(vue->GetListe()->GetRowCount(), 1);
    user.Click(user.Find(vue, CFacturesPeriodiquesView::ID_RESTAURER_TOUT));
    EXPECT_EQ(vue->GetListe()->GetRowCount(), 0);
    ligne();
    user.Click(user.Find(vue, CFacturesPeriodiquesView::ID_ENREGISTRER_TOUT));
    CFactPeriode stockees;
    ASSERT_GE(stockees.GetFirst(0), 0);
    EXPECT_EQ(static_cast<uint8_t*>(stockees.GetBuffer())[CFactPeriode::kPeriodicite], CFactPeriode::mensuelle);
    EXPECT_LT(stockees.GetNext(), 0);
    ASSERT_GE(clients.RePos(client), 0);
    EXPECT_EQ(static_cast<uint8_t*>(clients.GetBuffer())[CClient::kAvecFactPeriodique], 1);
    fiches.CloseAllDocuments(true);
  });
}

// The alerts and the bulk update of periodic invoicing as a person does
// them: the alerts command lists the customer's alert; in "Imprimer les
// alertes" both boxes unchecked grey OK, one checked again lets it close
// and the alert is dealt with. The update wizard walked by its buttons to
// a family range; No to the confirmation keeps its summary with nothing
// written, Yes switches the family's entry and its customer's.
TEST(WindowWalk, PeriodicAlertsAndTheBulkUpdateByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/alertes-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    {
      GDataTable familles(dict::FamCli::kTableId);
      familles.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(familles.GetBuffer()), dict::FamCli::Code.offset, dict::FamCli::Code.width, "FAL");
      ASSERT_GE(familles.Insert(), 0);
    }
    CClient clients;
    clients.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kCode, CClient::kCodeSize, "ALR1");
    RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kNom, CClient::kNomSize, "Alerté");
    RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kCodeFamille, CClient::kCodeFamilleSize, "FAL");
    ASSERT_GE(clients.Insert(), 0);
    EDate today;
    today.Today();
    long client = -1;
    for (const uint8_t genre : {CFactPeriode::genreFamille, CFactPeriode::genreClient}) {
      CFactPeriode entrees;
      entrees.InitBuffer();
      auto* e = static_cast<uint8_t*>(entrees.GetBuffer());
      e[CFactPeriode::kGenreTiers] = genre;
      RecordPutText(e, CFactPeriode::kCodeTiers, CFactPeriode::kCodeTiersSize, genre ? "FAL" : "ALR1");
      e[CFactPeriode::kPeriodicite] = CFactPeriode::mensuelle;
      RecordPut(e, CFactPeriode::kDateDebut, today - 100);
      RecordPut(e, CFactPeriode::kDateFin, today + 300);
      e[CFactPeriode::kTypePiece] = TypePiece::kDevis;
      std::memcpy(e + CFactPeriode::kPrefixePiece, "AL", 2);
      RecordPut<int32_t>(e, CFactPeriode::kNumeroPiece, 1);
      e[dict::FactPeriode::Alertes.offset] = 1;
      RecordPut<uint16_t>(e, CFactPeriode::kJoursAlerte, 30);
      const long pos = entrees.Insert();
      ASSERT_GE(pos, 0);
      RecordPut(e, CFactPeriode::kDateProchaine, today + 10);
      entrees.CalculerDateAlerte();
      ASSERT_GE(entrees.GDataTable::Update(pos), 0);
      if (!genre) client = pos;
    }

    {
      // A customer without alert, never in the list of the alerted ones.
      CClient autres;
      autres.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(autres.GetBuffer()), CClient::kCode, CClient::kCodeSize, "SANS1");
      RecordPutText(static_cast<uint8_t*>(autres.GetBuffer()), CClient::kNom, CClient::kNomSize, "Tranquille");
      ASSERT_GE(autres.Insert(), 0);
    }
    // "Imprimer la liste des clients" left checked: the customer list of
    // the alerted customers follows, printed to a PDF.
    const QString alertes = QString::fromStdString(g_tmp.Path()) + u"/alertes-clients-"_qs + screenSize + u".pdf"_qs;
    user.Modals([&] { user.Command(20494); },
                {[&](QWidget* dialog) {
                   auto* liste = user.Find<QListWidget>(dialog, CAlerteFacturationPeriodiqueDlg::IDC_LISTE);
                   ASSERT_TRUE(liste);
                   ASSERT_EQ(liste->count(), 1);
                   EXPECT_TRUE(liste->item(0)->text().contains(u"Alerté"_qs));
                   user.Modal([&] { user.Click(user.Find(dialog, 1)); },
                              [&](QWidget* choix) {
                                auto* ok = user.Find<QPushButton>(choix, 1);
                                user.Click(user.Find(choix, CChoixPrintAlerteDlg::IDC_CLIENTS));
                                user.Click(user.Find(choix, CChoixPrintAlerteDlg::IDC_COURRIER));
                                EXPECT_FALSE(ok->isEnabled());
                                user.Click(user.Find(choix, CChoixPrintAlerteDlg::IDC_CLIENTS));
                                EXPECT_TRUE(ok->isEnabled());
                                user.Click(ok);
                              });
                 },
                 [&](QWidget* dialog) {
                   auto* impression = dynamic_cast<CDlgOptionClients*>(dialog);
                   ASSERT_TRUE(impression);
                   ASSERT_TRUE(impression->GetOptionPage(0)->GetSelectionBox());
                   EXPECT_TRUE(impression->GetOptionPage(0)->GetSelectionBox()->isChecked());
                   ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                              LoadText(ID_REPORT_PDF)));
                 },
                 [&](QWidget* file) { user.SaveAs(file, alertes); }});
    EXPECT_FALSE(CVerificationAlertes::AlertesEnAttente());
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(alertes); }, 10000));
    const QString alerted = PdfText(alertes);
    EXPECT_TRUE(alerted.contains(u"Alerté"_qs)) << alerted.toStdString();
    EXPECT_FALSE(alerted.contains(u"Tranquille"_qs)) << alerted.toStdString();

    user.Modal([&] { user.Command(20577); },
               [&](QWidget* dialog) {
                 auto* wizard = qobject_cast<QWizard*>(dialog);
                 ASSERT_TRUE(wizard);
                 const auto next = [&] { user.Click(wizard->button(QWizard::CustomButton2)); };
                 auto* sheet = dynamic_cast<CMajFactPeriodique*>(wizard);
                 ASSERT_TRUE(sheet);
                 next();
                 next();
                 ASSERT_TRUE(e2e::WaitFor([&] { return dynamic_cast<CWizSelectFP1*>(wizard->currentPage()) != nullptr; }, 3000));
                 user.Click(user.Find(wizard->currentPage(), CWizSelectFP1::IDC_FAMILLES));
                 EXPECT_FALSE(sheet->m_choix.clients);
                 next();
                 ASSERT_TRUE(e2e::WaitFor([&] { return dynamic_cast<CWizSelectFP2*>(wizard->currentPage()) != nullptr; }, 3000));
                 user.Click(user.Find(wizard->currentPage(), CWizSelectFP2::IDC_SEL_FAMILLES));
                 EXPECT_TRUE(sheet->m_choix.selectionFamilles);
                 next();
                 auto* bornes = dynamic_cast<CWizBornesFP*>(wizard->currentPage());
                 ASSERT_TRUE(bornes);
                 user.Type(bornes->GetDu(), u"FAL"_qs);
                 user.Type(bornes->GetAu(), u"FAL"_qs);
                 next();
                 ASSERT_TRUE(dynamic_cast<CWizFinishFP*>(wizard->currentPage()));
                 const QString question =
                     user.Message([&] { user.Click(wizard->button(QWizard::CustomButton3)); }, QMessageBox::No);
                 EXPECT_EQ(question, u"Confirmez-vous l'opération ?"_qs);
                 EXPECT_TRUE(dynamic_cast<CWizFinishFP*>(wizard->currentPage()));
                 CFactPeriode lues;
                 for (long p = lues.GetFirst(0); p >= 0; p = lues.GetNext())
                   EXPECT_EQ(static_cast<uint8_t*>(lues.GetBuffer())[dict::FactPeriode::PxMAJ.offset], 0);
                 user.Message([&] { user.Click(wizard->button(QWizard::CustomButton3)); }, QMessageBox::Yes);
               });
    CFactPeriode lues;
    int changees = 0;
    for (long p = lues.GetFirst(0); p >= 0; p = lues.GetNext())
      changees += static_cast<uint8_t*>(lues.GetBuffer())[dict::FactPeriode::PxMAJ.offset];
    EXPECT_EQ(changees, 2);
    ASSERT_EQ(lues.RePos(client), client);
    EXPECT_EQ(static_cast<uint8_t*>(lues.GetBuffer())[CFactPeriode::kAlerteOuverte], 1);
  });
}

// A declaration as a person makes it: the window opened by its command on
// today's intra-EU supplier invoice of three lines, the second line
// deleted and the others renumbered, then validated with its INTRACOM
// file: the header stored, the invoice's lines marked, the file written.
TEST(WindowWalk, ADeclarationIsValidatedByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/deb-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    EDate today;
    today.Today();
    CPiece pieces;
    pieces.SetReadLinks(false);
    pieces.InitBuffer();
    auto* e = static_cast<uint8_t*>(pieces.GetBuffer());
    e[CPiece::kTypePiece] = TypePiece::kFactureFournisseur;
    std::memcpy(e + CPiece::kPrefixePiece, "UE", 2);
    RecordPut<int32_t>(e, CPiece::kNumeroPiece, 1);
    RecordPut<EDate>(e, CPiece::kDatePiece, today);
    RecordPut<double>(e, CPiece::kTauxDevise, 1.0);
    e[dict::Piece::RegimeTaxe.offset] = 1;
    ASSERT_GE(pieces.Insert(), 0);
    GDataTable lignes(CLigne::kTableId);
    lignes.SetReadLinks(false);
    for (int i = 1; i <= 3; ++i) {
      lignes.InitBuffer();
      auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
      std::memcpy(l, e, CPiece::kTailleIdentite);
      RecordPut<int32_t>(l, CLigne::kGroupe, 1);
      RecordPut<double>(l, CLigne::kPosition, i);
      l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
      RecordPut<double>(l, CLigne::kQuantite, 1);
      RecordPut<double>(l, CLigne::kMontantHTNet, 100.0 * i);
      ASSERT_GE(lignes.Insert(), 0);
    }
    user.Command(CDEBView::ID_COMMANDE);
    CDEBView* vue = CDEBView::GetOuverte();
    ASSERT_TRUE(vue);
    const auto Lignes = [vue] { return static_cast<int>(vue->GetDocument().LireLignes().size()); };
    ASSERT_EQ(Lignes(), 3);
    // The flow's radios: an expedition has none of these invoices.
    user.Click(user.Find(vue, CDEBView::IDC_EXPEDITION));
    EXPECT_TRUE(e2e::WaitFor([&] { return Lignes() == 0; }, 3000));
    EXPECT_TRUE(user.Find(vue, CDEBView::IDC_SEUIL_BAS)->isEnabled());
    user.Click(user.Find(vue, CDEBView::IDC_INTRODUCTION));
    EXPECT_TRUE(e2e::WaitFor([&] { return Lignes() == 3; }, 3000));
    EXPECT_FALSE(user.Find(vue, CDEBView::IDC_SEUIL_BAS)->isEnabled());
    // A second command brings the same window forward.
    user.Command(CDEBView::ID_COMMANDE);
    EXPECT_EQ(CDEBView::GetOuverte(), vue);
    // The second line deleted; the others renumbered 1, 2 after a moment.
    auto* grille = user.First<QAbstractItemView>(vue->GetGridWindow());
    ASSERT_TRUE(grille);
    user.Click(grille->viewport());
    user.Key(grille, Qt::Key_Down);
    user.Click(user.Find(vue, CDEBView::ID_SUPPRIMER));
    EXPECT_TRUE(e2e::WaitFor([&] { return Lignes() == 2 && !vue->IsRenumerotationEnAttente(); }, 3000));
    const auto restantes = vue->GetDocument().LireLignes();
    ASSERT_EQ(restantes.size(), 2u);
    EXPECT_EQ(RecordGet<int32_t>(restantes[1].data(), CDEBDoc::kLigneNumero), 2);
    user.Type(user.Find(vue, CDEBView::IDC_NOM), u"Martin"_qs);
    EXPECT_TRUE(vue->windowTitle().endsWith(u" *"_qs)) << vue->windowTitle().toStdString();
    // The declaration as it stands printed from its button: the print's
    // dialog, cancelled, validates nothing.
    QString titre;
    user.Modals([&] { user.Click(user.Find(vue, CDEBView::ID_IMPRIMER)); },
                {[&](QWidget* dialog) {
                  titre = dialog->windowTitle();
                  for (QPushButton* b : dialog->findChildren<QPushButton*>())
                    if (b->text() == u"Annuler"_qs) user.Click(b);
                }});
    EXPECT_EQ(titre, u"Impression de la déclaration d'échanges de biens"_qs);
    {
      CEDEB aucune;
      EXPECT_LT(aucune.GetFirst(0), 0);
    }
    const QString fichier = g_tmp.Path().c_str() + u"/intracom-"_qs + screenSize + u".sdf"_qs;
    user.Modals([&] { user.Click(user.Find(vue, CDEBView::ID_VALIDER)); },
                {[&](QWidget* box) { user.Answer(box, QMessageBox::Yes); },
                 [&](QWidget* box) { user.Answer(box, QMessageBox::Yes); },
                 [&](QWidget* dialog) { user.SaveAs(dialog, fichier); }});
    CEDEB headers;
    EXPECT_GE(headers.GetFirst(0), 0);
    QFile written(fichier);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().count("\r\n"), 3);
    EXPECT_EQ(vue->GetDocument().GetNumero(), 2);
    user.Close(qobject_cast<QMdiSubWindow*>(vue->parentWidget()));
    EXPECT_TRUE(e2e::WaitFor([] { return CDEBView::GetOuverte() == nullptr; }, 3000));
  });
}

// Gift vouchers as a person makes them: the wizard left by Cancel, then
// by Escape, writes nothing; offered vouchers chosen by a click, their
// value and quantity typed on page 6, Finish answered No stays there with
// nothing written, Yes writes the three; loyalty vouchers for a card holder
// of 300 points through the customer range typed on page 3. The
// operation's lock is free after each.
TEST(WindowWalk, GiftVouchersAreMadeByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/bons-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    const auto libre = [] { return CLockDossier(0, CGenerationBonsAchat::kOperation).IsLocked(); };
    const auto page = [](QWizard* wizard) {
      auto* p = dynamic_cast<EWizardPage*>(wizard->currentPage());
      return p ? p->GetTemplateId() : 0u;
    };
    // The vouchers made open the vouchers' print once the wizard is
    // closed; it is left without printing.
    const auto fermerImpression = [&](QWidget* print) {
      ASSERT_TRUE(dynamic_cast<CPrintBonsAchat*>(print));
      user.Key(print, Qt::Key_Escape);
    };
    user.Modal([&] { user.Command(20251); },
               [&](QWidget* dialog) {
                 auto* wizard = qobject_cast<QWizard*>(dialog);
                 ASSERT_TRUE(wizard);
                 EXPECT_EQ(page(wizard), 4649u);
                 EXPECT_FALSE(libre());
                 user.Click(wizard->button(QWizard::CancelButton));
               });
    EXPECT_TRUE(BonsAchatLus().empty());
    EXPECT_TRUE(libre());
    user.Modal([&] { user.Command(20251); },
               [&](QWidget* dialog) {
                 auto* wizard = qobject_cast<QWizard*>(dialog);
                 ASSERT_TRUE(wizard);
                 user.Click(user.Find(wizard->currentPage(), CWizBonAchat1::IDC_FIDELITE));
                 user.Click(wizard->button(QWizard::CustomButton2));
                 ASSERT_EQ(page(wizard), 4650u);
                 user.Key(user.Find(wizard->currentPage(), CWizBonAchat2::IDC_TOUS), Qt::Key_Escape);
               });
    EXPECT_TRUE(BonsAchatLus().empty());
    EXPECT_TRUE(libre());

    user.Modals([&] { user.Command(20251); },
               {[&](QWidget* dialog) {
                 auto* wizard = qobject_cast<QWizard*>(dialog);
                 ASSERT_TRUE(wizard);
                 user.Click(user.Find(wizard->currentPage(), CWizBonAchat1::IDC_OFFERTS));
                 user.Click(wizard->button(QWizard::CustomButton2));
                 ASSERT_EQ(page(wizard), 4654u);
                 auto* six = dynamic_cast<CWizBonAchat6*>(wizard->currentPage());
                 ASSERT_TRUE(six);
                 QAbstractButton* finish = wizard->button(QWizard::CustomButton3);
                 EXPECT_FALSE(finish->isEnabled());  // value 0
                 user.Type(six->GetValeur(), u"15"_qs);
                 user.Type(six->GetQuantite(), u"3"_qs);
                 user.Type(six->GetCommentaire(), u"Offert"_qs);
                 EXPECT_EQ(six->GetValeur()->value(), 15);
                 ASSERT_TRUE(finish->isEnabled());
                 const QString question = user.Message([&] { user.Click(finish); }, QMessageBox::No);
                 EXPECT_EQ(question, u"Confirmez-vous l'opération ?"_qs);
                 EXPECT_EQ(page(wizard), 4654u);
                 EXPECT_TRUE(BonsAchatLus().empty());
                 user.Message([&] { user.Click(finish); }, QMessageBox::Yes);
               },
                fermerImpression});
    EXPECT_EQ(BonsAchatLus(), (std::vector<std::string>{"1:3:", "1:3:", "1:3:"}));
    EXPECT_TRUE(libre());

    BonsAchatProgramme();
    {
      CClient clients;
      clients.InitBuffer();
      auto* c = static_cast<uint8_t*>(clients.GetBuffer());
      RecordPutText(c, CClient::kCode, CClient::kCodeSize, "FID1");
      RecordPutText(c, CClient::kNom, CClient::kNomSize, "Fidèle");
      c[CClient::kFidelite] = 1;
      RecordPut(c, CClient::kDateDebutFidelite, EDate(2020, 1, 1));
      RecordPut<int16_t>(c, dict::Client::DureeFidelite.offset, 9000);
      RecordPut<int32_t>(c, CClient::kPoints, 300);
      clients.CalcTotauxFidelite();
      ASSERT_GE(clients.Insert(), 0);
    }
    user.Modals([&] { user.Command(20251); },
               {[&](QWidget* dialog) {
                 auto* wizard = qobject_cast<QWizard*>(dialog);
                 ASSERT_TRUE(wizard);
                 const auto next = [&] { user.Click(wizard->button(QWizard::CustomButton2)); };
                 next();
                 ASSERT_EQ(page(wizard), 4650u);
                 user.Click(user.Find(wizard->currentPage(), CWizBonAchat2::IDC_SELECTION));
                 EXPECT_FALSE(wizard->button(QWizard::CustomButton2)->isEnabled());
                 user.Click(user.Find(wizard->currentPage(), CWizBonAchat2::IDC_CLIENTS));
                 next();
                 ASSERT_EQ(page(wizard), 4651u);
                 auto* bornes = dynamic_cast<CWizBonAchatBornes*>(wizard->currentPage());
                 ASSERT_TRUE(bornes);
                 user.Type(bornes->GetDu(), u"FID1"_qs);
                 user.Type(bornes->GetAu(), u"FID1"_qs);
                 EXPECT_EQ(bornes->GetNomDu()->text(), u"Fidèle"_qs);
                 next();
                 ASSERT_EQ(page(wizard), 4653u);
                 next();
                 ASSERT_EQ(page(wizard), 4654u);
                 auto* six = dynamic_cast<CWizBonAchat6*>(wizard->currentPage());
                 ASSERT_TRUE(six);
                 EXPECT_FALSE(six->GetQuantite()->isVisible());
                 // The dossier gives loyalty vouchers no validity: Finish
                 // waits for one.
                 EXPECT_FALSE(wizard->button(QWizard::CustomButton3)->isEnabled());
                 user.Type(six->GetValidite(), u"6"_qs);
                 EXPECT_TRUE(wizard->button(QWizard::CustomButton3)->isEnabled());
                 user.Message([&] { user.Key(six->GetCommentaire(), Qt::Key_Return); }, QMessageBox::Yes);
               },
                fermerImpression});
    EXPECT_EQ(BonsAchatLus(), (std::vector<std::string>{"1:3:", "1:3:", "1:3:", "1:3:FID1", "1:3:FID1", "1:3:FID1"}));
    EXPECT_TRUE(libre());
  });
}

// A new record's window from the list `list`: Insert on its grid.
template <class View>
View* NouvelleFiche(e2e::Driver& user, QMdiSubWindow* list) {
  CGridCtrl* grid = list ? user.First<CGridCtrl>(list) : nullptr;
  EXPECT_TRUE(grid) << "no list";
  if (!grid) return nullptr;
  user.Key(grid, Qt::Key_Insert);
  return user.WaitForWindow<View>(list);
}

// The record window of the row of `list` that shows `text`: a click on the
// row and Return.
template <class View>
View* OuvrirFiche(e2e::Driver& user, QMdiSubWindow* list, const QString& text) {
  CGridCtrl* grid = list ? user.First<CGridCtrl>(list) : nullptr;
  EXPECT_TRUE(grid) << "no list";
  if (!grid || user.WaitForRows(grid).empty()) return nullptr;
  const int row = user.FindRow(grid, text);
  EXPECT_GE(row, 0) << text.toStdString() << " not listed";
  if (row < 0 || !e2e::ClickCell(grid, row, 0)) return nullptr;
  user.Key(grid, Qt::Key_Return);
  return user.WaitForWindow<View>(list);
}

// Escape on the window being typed in, answered "Oui": saved.
void EnregistrerParEchap(e2e::Driver& user) {
  EXPECT_FALSE(user.Message([&] { user.Key(QApplication::focusWidget(), Qt::Key_Escape); }, QMessageBox::Yes).isEmpty());
}

// The small code windows as a person uses them: a transport mode typed in
// a new window from its list and saved on Escape, its code fixed once it
// is stored; a cash-movement type whose bank box follows its kind; the
// footer-text dialog whose formatting follows the focus and whose OK waits
// for a proposal.
TEST(WindowWalk, TheSmallCodeWindowsAndTheFooterTextByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/codes-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    // "Modes de transport": Insert, the code and label, Escape and "Oui".
    QMdiSubWindow* list = user.Command(20076);
    auto* mode = NouvelleFiche<CModeTransportView>(user, list);
    ASSERT_TRUE(mode);
    user.Type(user.Find(mode, CModeTransportView::IDC_CODE), u"3"_qs);
    user.Type(user.Find(mode, CModeTransportView::IDC_LIBELLE), u"R"_qs);
    EnregistrerParEchap(user);
    auto* stored = OuvrirFiche<CModeTransportView>(user, list, u"3"_qs);
    ASSERT_TRUE(stored);
    auto* code = user.Find<QLineEdit>(stored, CModeTransportView::IDC_CODE);
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->isReadOnly());
    user.Focus(code);
    QTest::keyClicks(QApplication::focusWidget(), u"9"_qs);
    EXPECT_EQ(code->text(), u"3"_qs);
    user.Key(stored, Qt::Key_Escape);

    // "Types de mouvements de caisse", which no back-office menu holds:
    // its list opened by its table.
    ASSERT_TRUE(CTralonApp::GetApp()->OpenTableWindow(dict::TypeMvtCaisse::kTableId));
    auto* type = NouvelleFiche<CTypeMvtCaisseView>(user, user.ActiveWindow());
    ASSERT_TRUE(type);
    auto* banque = user.Find<QCheckBox>(type, CTypeMvtCaisseView::IDC_BANQUE);
    QWidget* genre = user.Find(type, CTypeMvtCaisseView::IDC_GENRE);
    ASSERT_TRUE(banque && genre);
    EXPECT_FALSE(banque->isEnabled());
    user.Type(user.Find(type, CTypeMvtCaisseView::IDC_LIBELLE), u"Remise en banque"_qs);
    user.Choose(genre, u"Sortie"_qs);
    EXPECT_TRUE(banque->isEnabled());
    user.Click(banque);
    EXPECT_TRUE(banque->isChecked());
    user.Choose(genre, ToQString(Chaine("Entrée")));
    EXPECT_FALSE(banque->isChecked());
    EXPECT_FALSE(banque->isEnabled());
    user.Choose(genre, u"Sortie"_qs);
    user.Click(banque);
    EnregistrerParEchap(user);
    bool found = false;
    GDataTable lus(static_cast<int>(dict::TypeMvtCaisse::kTableId));
    for (long p = lus.GetFirst(0); p >= 0; p = lus.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(lus.GetBuffer());
      if (std::string(reinterpret_cast<const char*>(r + dict::TypeMvtCaisse::Libelle.offset)) != "Remise en banque") continue;
      found = true;
      EXPECT_EQ(r[dict::TypeMvtCaisse::Genre.offset], CTypeMvtCaisse::gSortie);
      EXPECT_EQ(r[dict::TypeMvtCaisse::Paiement.offset], 1);
    }
    EXPECT_TRUE(found) << "the cash-movement type stored";

    // The footer text: formatting in the proposal only, OK refused while
    // the proposal is empty, "Ignorer" ends it.
    Chaine actuel("Paiement à 30 jours.");
    actuel.PlainTextToRtf();
    user.Modal(
        [&] {
          CMajTextePieceDlg texte(actuel, &korvane.Frame());
          texte.exec();
        },
        [&](QWidget* modal) {
          auto* dialog = dynamic_cast<CMajTextePieceDlg*>(modal);
          ASSERT_TRUE(dialog);
          QAction* gras = dialog->GetAction(ERichEditCtrl::ID_BOLD);
          user.Click(dialog->GetTexteActuel());
          EXPECT_FALSE(gras->isEnabled());
          user.Click(dialog->GetPropositionEdit());
          EXPECT_TRUE(gras->isEnabled());
          user.Key(dialog->GetPropositionEdit(), Qt::Key_A, Qt::ControlModifier);
          EXPECT_FALSE(dialog->GetAction(ERichEditCtrl::ID_SELECT_ALL)->isEnabled());
          user.Key(dialog->GetPropositionEdit(), Qt::Key_Delete);
          EXPECT_TRUE(dialog->GetPropositionEdit()->toPlainText().isEmpty());
          user.Click(user.Button(dialog, u"OK"_qs));
          EXPECT_TRUE(dialog->isVisible());
          user.Click(user.Button(dialog, u"Ignorer"_qs));
        });
    EXPECT_TRUE(user.Unexpected().isEmpty()) << user.Unexpected().join(u" | "_qs).toStdString();
  });
}

// A standard text typed with its accents, set in bold from its menu and
// saved on Escape comes back as typed; the purchase VAT asked from an
// article's row menu and cancelled after another rate was chosen leaves
// the article's code as it was.
TEST(WindowWalk, AStandardTextInBoldAndACancelledPurchaseVatByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/textes-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    QMdiSubWindow* list = user.Command(6189);
    auto* texte = NouvelleFiche<CTextesStdView>(user, list);
    ASSERT_TRUE(texte);
    user.Type(user.Find(texte, CTextesStdView::IDC_LIBELLE), u"Relance"_qs);
    QWidget* rich = user.Find(texte, CTextesStdView::IDC_TEXTE);
    ASSERT_TRUE(rich);
    user.Type(rich, u"Réglez à réception"_qs, false);
    user.Key(rich, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(user.ContextMenu(rich, u"&Gras"_qs));
    EnregistrerParEchap(user);
    auto* relu = OuvrirFiche<CTextesStdView>(user, list, u"Relance"_qs);
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu->GetTexte()->toPlainText(), u"Réglez à réception"_qs);
    QTextCursor lu(relu->GetTexte()->document());
    lu.setPosition(3);
    EXPECT_GE(lu.charFormat().fontWeight(), QFont::Bold);
    user.Key(relu, Qt::Key_Escape);

    // The first article's purchase VAT, asked and cancelled.
    QMdiSubWindow* articles = user.Command(5596);
    ASSERT_TRUE(articles);
    CGridCtrl* lignes = user.First<CGridCtrl>(articles);
    ASSERT_TRUE(lignes);
    const std::vector<QStringList> rows = user.WaitForRows(lignes);
    ASSERT_FALSE(rows.empty());
    const Chaine code = FromQString(rows[0].value(0));
    const auto tvaAchat = [&code] {
      CArticle lus;
      char key[CArticle::kCodeArtSize] = {};
      std::strncpy(key, code.GetString(), sizeof key - 1);
      return lus.GetEqual(0, key, sizeof key) >= 0 ? int{static_cast<const uint8_t*>(lus.GetBuffer())[CArticle::kTVAAchat]}
                                                     : -1;
    };
    const int avant = tvaAchat();
    ASSERT_GE(avant, 0) << code.GetString();
    user.Modal([&] { EXPECT_TRUE(user.RowMenu(lignes, 0, u"Mise à jour TVA Achat"_qs)); },
               [&](QWidget* modal) {
                 EXPECT_EQ(modal->windowTitle(), ToQString(Chaine("Mise à jour de la TVA pour vos achats")));
                 auto* combo = user.Find<QComboBox>(modal, CMajTvaAchatDlg::ctlCode);
                 ASSERT_TRUE(combo);
                 ASSERT_GE(combo->count(), 2);
                 user.Choose(combo, combo->itemText(combo->currentIndex() == 0 ? 1 : 0));
                 user.Click(user.Button(modal, u"Annuler"_qs));
               });
    EXPECT_EQ(tvaAchat(), avant);
    EXPECT_TRUE(user.Unexpected().isEmpty()) << user.Unexpected().join(u" | "_qs).toStdString();
  });
}

// A bank remittance as a person makes it: the window opened by its menu
// command on two cheques of today, a second command bringing it forward, a
// payment ticked by a click in its first column and unticked by the space
// bar, then both
// ticked, the bank chosen by keys, and the remittance of type "Tous"
// validated: no file asked, its statement written as a PDF, both payments
// remitted under the number shown, and gone from the list.
TEST(WindowWalk, ABankRemittanceIsValidatedByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/remise-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    namespace RP = dict::Paiement;
    EDate today;
    today.Today();
    {
      CBanque banques;
      banques.InitBuffer();
      auto* b = static_cast<uint8_t*>(banques.GetBuffer());
      RecordPutText(b, dict::Banque::Code.offset, dict::Banque::Code.width, "BQW");
      RecordPutText(b, dict::Banque::NomBanque.offset, dict::Banque::NomBanque.width, "Banque du Port");
      ASSERT_GE(banques.Insert(), 0);
    }
    const Chaine devise = Reglements::DeviseSociete();
    std::vector<long> positions;
    for (int i = 1; i <= 2; ++i) {
      CPaiement paiements;
      paiements.InitBuffer();
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      RecordPutText(p, RP::CodeTiers.offset, RP::CodeTiers.width, "WALKRB");
      RecordPut<int32_t>(p, RP::NumPaiement.offset, i);
      RecordPut<double>(p, RP::PosPaiement.offset, i);
      RecordPutText(p, RP::CodeModeRegl.offset, RP::CodeModeRegl.width, "CHQ");
      RecordPut<double>(p, RP::Montant.offset, 100.0 * i);
      RecordPut<double>(p, RP::MontantDevise.offset, 100.0 * i);
      RecordPut<EDate>(p, RP::DatePaiement.offset, today);
      RecordPutText(p, RP::CodeDevise.offset, RP::CodeDevise.width, devise.GetString());
      positions.push_back(paiements.Insert());
      ASSERT_GE(positions.back(), 0);
    }
    user.Command(CRemiseBqView::ID_COMMANDE);
    CRemiseBqView* vue = CRemiseBqView::GetOuverte();
    ASSERT_TRUE(vue);
    user.Command(CRemiseBqView::ID_COMMANDE);
    EXPECT_EQ(CRemiseBqView::GetOuverte(), vue) << "a second command brings the same window forward";
    auto* grille = user.First<QAbstractItemView>(vue->GetGridWindow());
    ASSERT_TRUE(grille);
    ASSERT_EQ(user.WaitForRows(grille, 2).size(), 2u);
    QPushButton* valider = user.Find<QPushButton>(vue, CRemiseBqView::ID_VALIDER);
    QPushButton* imprimer = user.Find<QPushButton>(vue, CRemiseBqView::ID_IMPRIMER);
    ASSERT_TRUE(valider && imprimer);
    EXPECT_FALSE(valider->isEnabled());
    const auto cocher = [&](int row) {
      ASSERT_TRUE(e2e::ClickAt(grille->viewport(), grille->visualRect(grille->model()->index(row, 0)).center()));
    };
    cocher(0);
    EXPECT_TRUE(e2e::WaitFor([&] { return vue->GetTotaux().absolu > 0; }, 3000));
    EXPECT_TRUE(valider->isEnabled() && imprimer->isEnabled());
    EXPECT_EQ(grille->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The space bar unticks it as a click does.
    user.Key(grille, Qt::Key_Space);
    EXPECT_TRUE(e2e::WaitFor([&] { return vue->GetTotaux().absolu == 0; }, 3000));
    EXPECT_EQ(grille->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_FALSE(valider->isEnabled());
    EXPECT_FALSE(imprimer->isEnabled());
    // The grid's menu, right-clicked, shows "Afficher le Total" ticked and
    // greyed.
    bool totalVu = false;
    QTimer::singleShot(300, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      if (QAction* total = menu->findChild<QAction*>(QStringLiteral("cmd%1").arg(CRemiseBqView::ID_AFFICHER_TOTAL)))
        totalVu = total->isChecked() && !total->isEnabled();
      menu->close();
    });
    ASSERT_TRUE(e2e::ClickAt(grille->viewport(), grille->visualRect(grille->model()->index(1, 1)).center(), Qt::RightButton));
    EXPECT_TRUE(e2e::WaitFor([&] { return totalVu && !QApplication::activePopupWidget(); }, 3000));
    user.Click(user.Find(vue, CRemiseBqView::ID_TOUT_POINTER));
    EXPECT_TRUE(e2e::WaitFor([&] { return vue->GetTotaux().absolu == 300; }, 3000));
    user.Choose(vue->GetBanques(), u"BQW - Banque du Port"_qs);
    user.Type(user.Find(vue, CRemiseBqView::IDC_LIBELLE), u"Chèques du jour"_qs);
    const remise_bq::Numero numero = vue->GetNumero();
    user.Modal([&] { user.Click(valider); },
               [&](QWidget* dialog) {
                 auto* impression = dynamic_cast<CPrintRemiseBqDlg*>(dialog);
                 ASSERT_TRUE(impression) << "the statement's dialog comes first: no file for the type \"Tous\"";
                 ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                            LoadText(ID_REPORT_PDF)));
               });
    EXPECT_TRUE(e2e::WaitFor([&] { return grille->model()->rowCount() == 0; }, 3000)) << "the remitted payments leave the list";
    CPaiement paiements;
    for (long position : positions) {
      ASSERT_GE(paiements.RePos(position), 0);
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      EXPECT_EQ(p[RP::RemisEnBanque.offset], 1);
      EXPECT_EQ(RecordGet<int32_t>(p, RP::NumeroRemise.offset), numero.numero);
      EXPECT_STREQ(reinterpret_cast<const char*>(p + RP::CodeBanque.offset), "BQW");
    }
    EXPECT_EQ(vue->GetNumero().numero, numero.numero + 1);
    user.Close(qobject_cast<QMdiSubWindow*>(vue->parentWidget()));
    EXPECT_TRUE(e2e::WaitFor([] { return CRemiseBqView::GetOuverte() == nullptr; }, 3000));
  });
}

// Disbursements as a person makes them: the window opened by its menu
// command on two supplier cheques and a customer's, a second command
// bringing it forward, the type "Chèque" chosen by keys (the cheque letters
// then enabled), one payment ticked by a click and unticked by the space
// bar, both ticked, the bank chosen, and the validation: no file asked, the
// statement written as a PDF, both payments remitted under the number
// shown, the customer's untouched.
TEST(WindowWalk, DisbursementsAreValidatedByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/decaissements-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    namespace RP = dict::Paiement;
    EDate today;
    today.Today();
    {
      CBanque banques;
      banques.InitBuffer();
      auto* b = static_cast<uint8_t*>(banques.GetBuffer());
      RecordPutText(b, dict::Banque::Code.offset, dict::Banque::Code.width, "BQD");
      RecordPutText(b, dict::Banque::NomBanque.offset, dict::Banque::NomBanque.width, "Banque du Quai");
      ASSERT_GE(banques.Insert(), 0);
    }
    const Chaine devise = Reglements::DeviseSociete();
    std::vector<long> positions;
    for (int i = 1; i <= 3; ++i) {
      CPaiement paiements;
      paiements.InitBuffer();
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      // The third is a customer's.
      p[RP::Origine.offset] = i < 3 ? CPaiement::origineAchat : CPaiement::origineVente;
      RecordPutText(p, RP::CodeTiers.offset, RP::CodeTiers.width, i < 3 ? "WALKFD" : "WALKCD");
      RecordPut<int32_t>(p, RP::NumPaiement.offset, 10 + i);
      RecordPut<double>(p, RP::PosPaiement.offset, 10 + i);
      RecordPutText(p, RP::CodeModeRegl.offset, RP::CodeModeRegl.width, "CHQ");
      RecordPut<double>(p, RP::Montant.offset, 50.0 * i);
      RecordPut<double>(p, RP::MontantDevise.offset, 50.0 * i);
      RecordPut<EDate>(p, RP::DatePaiement.offset, today);
      RecordPutText(p, RP::CodeDevise.offset, RP::CodeDevise.width, devise.GetString());
      positions.push_back(paiements.Insert());
      ASSERT_GE(positions.back(), 0);
    }
    user.Command(CRemiseVirementView::ID_COMMANDE);
    CRemiseVirementView* vue = CRemiseVirementView::GetOuverte();
    ASSERT_TRUE(vue);
    EXPECT_EQ(vue->windowTitle(), u"Décaissements"_qs);
    user.Command(CRemiseVirementView::ID_COMMANDE);
    EXPECT_EQ(CRemiseVirementView::GetOuverte(), vue) << "a second command brings the same window forward";
    auto* grille = user.First<QAbstractItemView>(vue->GetGridWindow());
    ASSERT_TRUE(grille);
    ASSERT_EQ(user.WaitForRows(grille, 2).size(), 2u) << "the customer's payment is not listed";
    QPushButton* valider = user.Find<QPushButton>(vue, CRemiseVirementView::ID_VALIDER);
    QPushButton* imprimer = user.Find<QPushButton>(vue, CRemiseVirementView::ID_IMPRIMER);
    QPushButton* lettres = user.Find<QPushButton>(vue, CRemiseBqView::ID_LETTRE_CHEQUE);
    ASSERT_TRUE(valider && imprimer && lettres);
    user.Choose(vue->GetTypes(), u"Chèque"_qs);
    EXPECT_TRUE(e2e::WaitFor([&] { return vue->GetFiltre().type == 0; }, 3000));
    const auto cocher = [&](int row) {
      ASSERT_TRUE(e2e::ClickAt(grille->viewport(), grille->visualRect(grille->model()->index(row, 0)).center()));
    };
    cocher(0);
    EXPECT_TRUE(e2e::WaitFor([&] { return vue->GetTotaux().absolu > 0; }, 3000));
    EXPECT_TRUE(valider->isEnabled() && imprimer->isEnabled() && lettres->isEnabled());
    user.Key(grille, Qt::Key_Space);
    EXPECT_TRUE(e2e::WaitFor([&] { return vue->GetTotaux().absolu == 0; }, 3000));
    EXPECT_FALSE(valider->isEnabled());
    EXPECT_FALSE(imprimer->isEnabled());
    EXPECT_FALSE(lettres->isEnabled());
    user.Click(user.Find(vue, CRemiseBqView::ID_TOUT_POINTER));
    EXPECT_TRUE(e2e::WaitFor([&] { return vue->GetTotaux().absolu == 150; }, 3000));
    user.Choose(vue->GetBanques(), u"BQD - Banque du Quai"_qs);
    user.Type(user.Find(vue, CRemiseBqView::IDC_LIBELLE), u"Chèques fournisseurs"_qs);
    const remise_bq::Numero numero = vue->GetNumero();
    user.Modal([&] { user.Click(valider); },
               [&](QWidget* dialog) {
                 auto* impression = dynamic_cast<CPrintRemiseVirDlg*>(dialog);
                 ASSERT_TRUE(impression) << "the statement's dialog comes first: no file for cheques";
                 ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                            LoadText(ID_REPORT_PDF)));
               });
    EXPECT_TRUE(e2e::WaitFor([&] { return grille->model()->rowCount() == 0; }, 3000)) << "the remitted payments leave the list";
    CPaiement paiements;
    for (size_t i = 0; i < positions.size(); ++i) {
      ASSERT_GE(paiements.RePos(positions[i]), 0);
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      EXPECT_EQ(p[RP::RemisEnBanque.offset], i < 2 ? 1 : 0) << i;
      if (i < 2) {
        EXPECT_EQ(RecordGet<int32_t>(p, RP::NumeroRemise.offset), numero.numero);
        EXPECT_STREQ(reinterpret_cast<const char*>(p + RP::CodeBanque.offset), "BQD");
      }
    }
    EXPECT_EQ(vue->GetNumero().numero, numero.numero + 1);
    user.Close(qobject_cast<QMdiSubWindow*>(vue->parentWidget()));
    EXPECT_TRUE(e2e::WaitFor([] { return CRemiseVirementView::GetOuverte() == nullptr; }, 3000));
  });
}

}  // namespace

// The dashboard's properties as a person sets them: "Defaut" shown while
// nothing was chosen, another template chosen in the combo and the start-up
// box unticked by clicks, "Valider" keeps both and says the choice changed;
// opened again, the dialog shows them, and Escape changes nothing.
TEST(WindowWalk, TheDashboardPropertiesByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/tableau-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    const QString root = ToQString(dashboard::DashboardTemplateRoot());
    ASSERT_FALSE(root.isEmpty());
    ASSERT_TRUE(QDir().mkpath(root + u"/Bleu"_qs));
    bool changed = false;
    const auto open = [&] {
      CTableauDeBordProp dialog(&korvane.Frame());
      dialog.exec();
      changed = dialog.IsTemplateChanged();
    };
    user.Modal(open, [&](QWidget* dialog) {
      auto* combo = user.Find<QComboBox>(dialog, CTableauDeBordProp::ctlModele);
      auto* startup = user.Find<QCheckBox>(dialog, CTableauDeBordProp::ctlDemarrage);
      ASSERT_TRUE(combo && startup);
      EXPECT_EQ(dialog->windowTitle(), u"Tableau de Bord"_qs);
      EXPECT_EQ(combo->currentText(), u"Defaut"_qs);
      EXPECT_TRUE(startup->isChecked());
      user.Choose(combo, u"Bleu"_qs);
      user.Click(startup);
      user.Click(user.Button(dialog, u"Valider"_qs));
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(dashboard::ReadModeleHtml(), "Bleu");
    EXPECT_FALSE(dashboard::ReadLancerAuDemarrage());
    user.Modal(open, [&](QWidget* dialog) {
      EXPECT_EQ(user.Find<QComboBox>(dialog, CTableauDeBordProp::ctlModele)->currentText(), u"Bleu"_qs);
      EXPECT_FALSE(user.Find<QCheckBox>(dialog, CTableauDeBordProp::ctlDemarrage)->isChecked());
      user.Key(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(changed);
    EXPECT_EQ(dashboard::ReadModeleHtml(), "Bleu");
  });
}

// A supplier's address, contact and article price as a person types them:
// "Ajouter", the fields, "Enregistrer" on the address and contact pages; an
// article code typed in the price grid, left open when another page is
// shown (the grid writes it then); Escape and Yes save them with the
// supplier.
TEST(WindowWalk, ASuppliersAddressContactAndPriceByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/fournisseur-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    CFourn fournisseurs;
    fournisseurs.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(fournisseurs.GetBuffer()), dict::Fourn::Code.offset, dict::Fourn::Code.width, "FRNX");
    RecordPutText(static_cast<uint8_t*>(fournisseurs.GetBuffer()), dict::Fourn::Nom.offset, dict::Fourn::Nom.width, "Visserie");
    const long fournisseur = fournisseurs.Insert();
    ASSERT_GE(fournisseur, 0);
    {
      GDataTable articles(dict::Article::kTableId);
      articles.InitBuffer();
      auto* a = static_cast<uint8_t*>(articles.GetBuffer());
      RecordPutText(a, dict::Article::CodeArt.offset, dict::Article::CodeArt.width, "VISX");
      RecordPut(a, dict::Article::PxAchat.offset, 3.25);
      ASSERT_GE(articles.GDataTable::Insert(), 0);
    }
    CFichiersDocTemplate fiches(CFichiersDocTemplate::IDR_FICHES, korvane.Frame().GetMdiArea(),
                                [](uint32_t) -> std::unique_ptr<GDataTable> { return std::make_unique<CFourn>(); },
                                CViewFactory());
    CFichiersDoc* document = fiches.OpenFiche(dict::Fourn::kTableId, [] { return new CFournView; }, fournisseur);
    ASSERT_TRUE(document && !document->GetViews().empty());
    auto* vue = dynamic_cast<CFournView*>(document->GetViews().back());
    ASSERT_TRUE(vue);
    QWidget* adresses = vue->GetAdressePage();
    user.ShowPage(adresses);
    user.Click(user.Find(adresses, CCliAdresse::ID_AJOUTER));
    user.Type(user.Find(adresses, CCliAdresseControles::IDC_TEXTE), u"1 rue Haute"_qs, false);
    user.Type(user.Find(adresses, CCliAdresseControles::IDC_VILLE), u"Lille"_qs);
    user.Click(user.Find(adresses, CCliAdresse::ID_ENREGISTRER));
    EXPECT_EQ(vue->GetAdressePage()->GetListe()->GetRowCount(), 1);
    QWidget* contacts = vue->GetContactPage();
    user.ShowPage(contacts);
    user.Click(user.Find(contacts, CCliContact::ID_AJOUTER));
    user.Type(user.Find(contacts, CCliContact::IDC_INTERLOCUTEUR), u"Paul"_qs);
    user.Click(user.Find(contacts, CCliContact::ID_ENREGISTRER));
    EXPECT_EQ(vue->GetContactPage()->GetListe()->GetRowCount(), 1);
    user.ShowPage(vue->GetArticlesPage());
    auto* grille = vue->GetArticlesPage()->GetGridWnd();
    const int code = user.Column(grille, u"Code article"_qs);
    ASSERT_GE(code, 0);
    user.TypeInCell(grille, 0, code, u"VISX"_qs);
    user.ShowPage(contacts);
    const QString question = user.Message([&] { user.Key(vue, Qt::Key_Escape); }, QMessageBox::Yes);
    EXPECT_FALSE(question.isEmpty());
    CAdresses stockees;
    stockees.SetRangeFourn("FRNX");
    ASSERT_GE(stockees.GetFirst(), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<const uint8_t*>(stockees.GetBuffer()) + CAdresses::kVille), "Lille");
    CContacts noms;
    noms.SetRangeFourn("FRNX");
    ASSERT_GE(noms.GetFirst(CContacts::cleTiersNom), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<const uint8_t*>(noms.GetBuffer()) + dict::Contacts::NomContact.offset),
                 "Paul");
    CArtFourn prix;
    prix.SetRangeArticles(Chaine("FRNX"), Chaine("FRNX"));
    ASSERT_GE(prix.GetFirst(CArtFourn::kCleFournisseur), 0);
    const auto* ligne = static_cast<const uint8_t*>(prix.GetBuffer());
    EXPECT_STREQ(reinterpret_cast<const char*>(ligne + dict::ArtFourn::CodeArticle.offset), "VISX");
    EXPECT_DOUBLE_EQ(RecordGet<double>(ligne, dict::ArtFourn::PrixAchat.offset), 3.25);
    fiches.CloseAllDocuments(true);
  });
}

namespace {

// Where the link `href` of the page shown in `browser` lies, in its
// viewport; a null point when the page has none.
QPoint LinkPlace(QTextBrowser* browser, const QString& href) {
  for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
      if (fragment.fragment().charFormat().anchorHref() == href) {
        QTextCursor cursor(browser->document());
        cursor.setPosition(fragment.fragment().position() + 1);
        return browser->cursorRect(cursor).center();
      }
  return {};
}

}  // namespace

// The dashboard as a person uses it: opened from the menu, a customer's
// link clicked opens the customer's record window; the menu's command
// again brings the same dashboard forward; a script link does nothing;
// Save As from the context menu into a folder holding the page asks
// first, and No leaves the user's file; F5 generates the page again.
TEST(WindowWalk, TheDashboardWindowByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/tableau-vue-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    {
      CClient clients;
      clients.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kCode, CClient::kCodeSize, "PRIM1");
      RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kNom, CClient::kNomSize, "Martin Primeurs");
      ASSERT_GE(clients.Insert(), 0);
    }
    // The company's own template, which wins over "Defaut".
    const QString root = ToQString(dashboard::DashboardTemplateRoot());
    ASSERT_FALSE(root.isEmpty());
    const QString own =
        root + u'/' + ToQString(dashboard::CompanyFolderName(dashboard::OpenDossierCompanyName()));
    ASSERT_TRUE(QDir().mkpath(own));
    {
      QFile page(own + u"/TableauDeBord.htm"_qs);
      ASSERT_TRUE(page.open(QIODevice::WriteOnly));
      page.write("<html><body><h1>Mon tableau</h1>"
                 "<p><a href=\"fiche:client:PRIM1\">Martin Primeurs</a></p>"
                 "<p><a href=\"javascript:alert(1)\">Script</a></p><img src=\"graph.bmp\"></body></html>");
    }
    QMdiSubWindow* window = user.Command(20213);
    CTableauDeBordView* view = CTableauDeBordView::GetOuverte();
    ASSERT_TRUE(view && window);
    QTextBrowser* browser = view->GetBrowser();
    ASSERT_TRUE(e2e::WaitFor([&] { return browser->toPlainText().contains(u"Martin Primeurs"_qs); }, 5000));
    const QString work = ToQString(view->GetWorkFolder());
    // The page is made in the run's own folders: the walk at the other
    // screen size, beside this one, makes and removes the same names.
    EXPECT_TRUE(work.startsWith(QString::fromStdString(g_tmp.Path()))) << work.toStdString();
    EXPECT_TRUE(QFile::exists(work + u"/graph.bmp"_qs));
    // The script link opens nothing and stays on the page.
    const QUrl shown = browser->source();
    const int windows = static_cast<int>(korvane.Frame().GetMdiArea()->subWindowList().size());
    const QPoint script = LinkPlace(browser, u"javascript:alert(1)"_qs);
    ASSERT_FALSE(script.isNull());
    e2e::ClickAt(browser->viewport(), script);
    EXPECT_EQ(browser->source(), shown);
    EXPECT_EQ(static_cast<int>(korvane.Frame().GetMdiArea()->subWindowList().size()), windows);
    // The customer's link: the customer's record window.
    const QPoint martin = LinkPlace(browser, u"fiche:client:PRIM1"_qs);
    ASSERT_FALSE(martin.isNull());
    e2e::ClickAt(browser->viewport(), martin);
    auto* fiche = user.WaitForWindow<CClientView>(window);
    ASSERT_TRUE(fiche);
    ASSERT_TRUE(fiche->GetTable());
    EXPECT_STREQ(static_cast<const char*>(fiche->GetTable()->GetBuffer()) + CClient::kCode, "PRIM1");
    // The command again: the same dashboard comes to the front.
    EXPECT_EQ(user.Command(20213), window);
    EXPECT_EQ(CTableauDeBordView::GetOuverte(), view);
    // Save As into a folder holding the page: asked, and No keeps it.
    const QString mine = QString::fromStdString(g_tmp.Path()) + u"/mes-pages-"_qs + screenSize;
    ASSERT_TRUE(QDir().mkpath(mine));
    {
      QFile page(mine + u"/TableauDeBord.html"_qs);
      ASSERT_TRUE(page.open(QIODevice::WriteOnly));
      page.write("le mien");
    }
    user.Modals([&] { user.ContextMenu(browser->viewport(), u"Enregistrer sous..."_qs); },
                {[&](QWidget* dialog) { user.SaveAs(dialog, mine + u"/TableauDeBord.html"_qs); },
                 [&](QWidget* box) { user.Answer(box, QMessageBox::No); }});
    QFile kept(mine + u"/TableauDeBord.html"_qs);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("le mien"));
    EXPECT_FALSE(QFile::exists(mine + u"/graph.bmp"_qs));
    // Another template chosen in the properties: the page is made from it
    // at once.
    ASSERT_TRUE(QDir().mkpath(root + u"/Bleu"_qs));
    {
      QFile page(root + u"/Bleu/TableauDeBord.htm"_qs);
      ASSERT_TRUE(page.open(QIODevice::WriteOnly));
      page.write("<html><body><h1>Page bleue</h1></body></html>");
    }
    user.Modal([&] { user.ContextMenu(browser->viewport(), u"&Propriétés"_qs); },
               [&](QWidget* dialog) {
                 user.Choose(user.Find<QComboBox>(dialog, CTableauDeBordProp::ctlModele), u"Bleu"_qs);
                 user.Click(user.Button(dialog, u"Valider"_qs));
               });
    EXPECT_TRUE(e2e::WaitFor([&] { return browser->toPlainText().contains(u"Page bleue"_qs); }, 5000))
        << "shown: " << browser->source().toString().toStdString() << " [" << browser->toPlainText().toStdString()
        << "]"
        << " model " << dashboard::ReadModeleHtml().GetString() << " generated "
        << view->GetGeneratedPage().GetString();
    // F5: the page generated again, from the company's own template once
    // more.
    ASSERT_TRUE(QFile::remove(work + u"/TableauDeBord.htm"_qs));
    user.Key(browser, Qt::Key_F5);
    EXPECT_TRUE(e2e::WaitFor([&] { return QFile::exists(work + u"/TableauDeBord.htm"_qs); }, 5000));
    EXPECT_TRUE(browser->toPlainText().contains(u"Mon tableau"_qs))
        << "shown: " << browser->source().toString().toStdString() << " [" << browser->toPlainText().toStdString()
        << "]";
  });
}

// The dashboard a dossier opens with, as a person meets it: there with
// its page once the program is up; the dossier closed, then opened again
// from the welcome screen by clicks, it shows again, and the menus work
// after it ("Fichier > Quitter" ends the session). Unticking "open at the
// start" in its properties keeps it closed at the next start.
TEST(WindowWalk, TheDashboardOpensWithTheDossierUntilTheUserSaysNo) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  const std::string root = g_tmp.Path() + "/tableau-ouverture-" + screenSize.toStdString();
  const auto pageShown = [] {
    CTableauDeBordView* view = CTableauDeBordView::GetOuverte();
    return view && !view->GetGeneratedPage().IsEmpty() && !view->GetBrowser()->toPlainText().trimmed().isEmpty();
  };
  {
    e2e::KorvaneRun korvane(root, true);
    korvane.Session([&](e2e::Driver& user) {
      walk::Framed(korvane.Frame(), screenSize);
      // The shipped page shows, as a person waits for it.
      ASSERT_TRUE(e2e::WaitFor(pageShown, 10000));
      EXPECT_TRUE(korvane.Frame().isEnabled());
      EXPECT_EQ(korvane.Frame().GetMdiArea()->subWindowList().size(), 1);
      // Closed with the dossier; the dossier opened again from the list.
      user.Command(CTralonApp::ID_DOSSIER_CLOSE);
      ASSERT_TRUE(e2e::WaitFor([&] { return korvane.Frame().IsWelcomeShown(); }, 5000));
      ASSERT_TRUE(e2e::WaitFor([] { return CTableauDeBordView::GetOuverte() == nullptr; }, 5000));
      WelcomeScreen* welcome = korvane.Frame().GetWelcome();
      auto* dossiers = user.Find<QListWidget>(welcome, u"dossiers"_qs);
      ASSERT_TRUE(dossiers && dossiers->count() > 0);
      e2e::ClickAt(dossiers->viewport(), dossiers->visualItemRect(dossiers->item(0)).center());
      user.Click(user.Find<QPushButton>(welcome, u"open"_qs));
      ASSERT_TRUE(korvane.App().IsDossierOpen());
      ASSERT_TRUE(e2e::WaitFor(pageShown, 10000));
      EXPECT_EQ(korvane.Frame().GetMdiArea()->subWindowList().size(), 1);
      QTextBrowser* browser = CTableauDeBordView::GetOuverte()->GetBrowser();
      user.Modal([&] { user.ContextMenu(browser->viewport(), u"&Propriétés"_qs); },
                 [&](QWidget* dialog) {
                   auto* startup = user.Find<QCheckBox>(dialog, CTableauDeBordProp::ctlDemarrage);
                   ASSERT_TRUE(startup);
                   EXPECT_TRUE(startup->isChecked());
                   user.Click(startup);
                   EXPECT_FALSE(startup->isChecked());
                   user.Click(user.Button(dialog, u"Valider"_qs));
                 });
      EXPECT_FALSE(dashboard::ReadLancerAuDemarrage());
    });
    EXPECT_FALSE(korvane.IsRunning());
  }
  e2e::KorvaneRun again(root, true);
  again.Session([&](e2e::Driver&) {
    e2e::Settle();
    EXPECT_EQ(CTableauDeBordView::GetOuverte(), nullptr);
    EXPECT_TRUE(again.Frame().GetMdiArea()->subWindowList().isEmpty());
  });
}

// A discount code's price-grid line as a person types it: a new discount,
// its code, a price grid typed in the lines grid and its first tier, the
// tier's cell left by a click on the label (Escape in the cell would
// cancel its typing); Escape and "Oui" write the line being typed with
// the discount, under its code at its tier, and the window closes asking
// nothing more.
TEST(WindowWalk, ADiscountCodesPriceGridLineByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/remises-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    {
      GDataTable grilles(static_cast<int>(dict::GrilleTarifs::kTableId));
      grilles.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(grilles.GetBuffer()), dict::GrilleTarifs::CodeGrille.offset,
                    dict::GrilleTarifs::CodeGrille.width, "GROS");
      ASSERT_GE(grilles.Insert(), 0);
    }
    QMdiSubWindow* list = user.Command(20010);
    auto* remise = NouvelleFiche<CRemisesView>(user, list);
    ASSERT_TRUE(remise);
    user.Type(user.Find(remise, CRemisesView::IDC_CODE), u"RG"_qs);
    auto* grid = user.Find<QAbstractItemView>(remise, CRemisesView::IDC_GRILLES);
    ASSERT_TRUE(grid);
    const int tier = user.Column(grid, u"Remise 1 (%)"_qs);
    ASSERT_GE(tier, 0);
    user.TypeInCell(grid, 0, 0, u"GROS"_qs);
    user.TypeInCell(grid, 0, tier, u"4"_qs);
    user.Click(user.Find(remise, CRemisesView::IDC_LIBELLE));
    EnregistrerParEchap(user);
    GDataTable lignes(static_cast<int>(dict::RemiseGrille::kTableId));
    std::vector<std::string> lues;
    for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
      lues.push_back(std::string(reinterpret_cast<const char*>(l)) + ":" +
                     reinterpret_cast<const char*>(l + dict::RemiseGrille::CodeGrille.offset) + ":" +
                     std::to_string(static_cast<int>(RecordGet<double>(l, dict::RemiseGrille::TauxGrille5.offset))) +
                     ":" + std::to_string(l[dict::RemiseGrille::TypeRemiseGrille.offset]));
    }
    EXPECT_EQ(lues, (std::vector<std::string>{"RG:GROS:4:1"}));
    EXPECT_TRUE(e2e::WaitFor([&] { return !remise->isVisible(); })) << "the saved discount stayed open";
    EXPECT_TRUE(user.Unexpected().isEmpty()) << user.Unexpected().join(u" | "_qs).toStdString();
  });
}

// A price grid as a person types it: a new grid from its list, its code,
// rounding on the price excluding tax, an article line and its price,
// the cell left by a click on the label; the price including tax takes no
// typing; Escape and "Oui" store the line rounded to the price decimals.
TEST(WindowWalk, APriceGridLineByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/grilles-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    {
      GDataTable articles(dict::Article::kTableId);
      articles.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), dict::Article::CodeArt.offset,
                    dict::Article::CodeArt.width, "ART8");
      ASSERT_GE(articles.GDataTable::Insert(), 0);
    }
    QMdiSubWindow* list = user.Command(CGrilleTarifsView::kRightGrilles);
    auto* grille = NouvelleFiche<CGrilleTarifsView>(user, list);
    ASSERT_TRUE(grille);
    user.Type(user.Find(grille, CGrilleTarifsView::IDC_CODE), u"GX"_qs);
    user.Click(user.Find(grille, CGrilleTarifsView::IDC_HT));
    auto* grid = user.Find<QAbstractItemView>(grille, CGrilleTarifsView::IDC_ARTICLES);
    ASSERT_TRUE(grid);
    const int code = user.Column(grid, u"Code"_qs), ht = user.Column(grid, u"Prix HT"_qs);
    const int ttc = user.Column(grid, u"Prix TTC"_qs);
    ASSERT_GE(code, 0);
    ASSERT_GE(ht, 0);
    ASSERT_GE(ttc, 0);
    EXPECT_GE(user.Column(grid, u"Remise (%)"_qs), 0);
    user.TypeInCell(grid, 0, code, u"ART8"_qs);
    user.TypeInCell(grid, 0, ht, u"8.333"_qs);
    user.Click(user.Find(grille, CGrilleTarifsView::IDC_LIBELLE));
    ASSERT_TRUE(e2e::ClickCell(grid, 0, ttc));
    e2e::TypeKeys(u"5"_qs);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_FALSE(focus && grid->isAncestorOf(focus) && focus != grid && focus != grid->viewport())
        << "the price including tax took typing";
    user.Click(user.Find(grille, CGrilleTarifsView::IDC_LIBELLE));
    EnregistrerParEchap(user);
    GDataTable lignes(static_cast<int>(dict::GTArtFam::kTableId));
    std::vector<std::string> lues;
    for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
      lues.push_back(std::string(reinterpret_cast<const char*>(l)) + ":" +
                     reinterpret_cast<const char*>(l + dict::GTArtFam::Code.offset) + ":" +
                     QString::number(RecordGet<double>(l, dict::GTArtFam::PrixHT.offset)).toStdString());
    }
    EXPECT_EQ(lues, (std::vector<std::string>{"GX:ART8:8.33"}));
    EXPECT_TRUE(e2e::WaitFor([&] { return !grille->isVisible(); })) << "the saved grid stayed open";
    EXPECT_TRUE(user.Unexpected().isEmpty()) << user.Unexpected().join(u" | "_qs).toStdString();
  });
}

// A promotion as a person types it: a new promotion from its list, its
// code, "&Valeur" (the "%" goes) and its value, an article item typed in
// its grid, the cell left by a click on the label; Escape and "Oui" store
// the promotion and its item.
TEST(WindowWalk, APromotionAndItsItemByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/promos-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    {
      GDataTable articles(dict::Article::kTableId);
      articles.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), dict::Article::CodeArt.offset,
                    dict::Article::CodeArt.width, "ART9");
      ASSERT_GE(articles.GDataTable::Insert(), 0);
    }
    QMdiSubWindow* list = user.Command(20191);
    auto* promo = NouvelleFiche<CPromoView>(user, list);
    ASSERT_TRUE(promo);
    user.Type(user.Find(promo, CPromoView::IDC_CODE), u"px"_qs);
    EXPECT_EQ(user.Find<QLineEdit>(promo, CPromoView::IDC_CODE)->text(), u"PX"_qs);
    QWidget* symbole = user.Find(promo, CPromoView::IDC_SYMBOLE);
    ASSERT_TRUE(symbole);
    EXPECT_TRUE(symbole->isVisible());
    user.Click(user.Find(promo, CPromoView::IDC_VALEUR));
    EXPECT_FALSE(symbole->isVisible());
    user.Type(user.Find(promo, CPromoView::IDC_MONTANT), u"5"_qs);
    auto* grid = user.Find<QAbstractItemView>(promo, CPromoView::kGrilles[CPromoView::genreArticles]);
    ASSERT_TRUE(grid);
    const int code = user.Column(grid, u"Code"_qs);
    ASSERT_GE(code, 0);
    EXPECT_GE(user.Column(grid, u"Valeur"_qs), 0);
    user.TypeInCell(grid, 0, code, u"ART9"_qs);
    user.Click(user.Find(promo, CPromoView::IDC_LIBELLE));
    EnregistrerParEchap(user);
    CPromo promos;
    char key[dict::Promo::CodePromo.width] = "PX";
    ASSERT_GE(promos.GetEqual(0, key, sizeof key), 0);
    const auto* p = static_cast<const uint8_t*>(promos.GetBuffer());
    EXPECT_EQ(p[dict::Promo::TypePromo.offset], CPromo::promoValeur);
    EXPECT_EQ(RecordGet<double>(p, dict::Promo::ValeurPromo.offset), 5.0);
    GDataTable items(static_cast<int>(dict::PromItem::kTableId));
    std::vector<std::string> lus;
    for (long i = items.GetFirst(0); i >= 0; i = items.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(items.GetBuffer());
      lus.push_back(std::string(reinterpret_cast<const char*>(r)) + ":" + std::to_string(r[dict::PromItem::TypeItem.offset]) +
                    ":" + reinterpret_cast<const char*>(r + dict::PromItem::CodeItem.offset));
    }
    EXPECT_EQ(lus, (std::vector<std::string>{"PX:0:ART9"}));
    EXPECT_TRUE(e2e::WaitFor([&] { return !promo->isVisible(); })) << "the saved promotion stayed open";
    EXPECT_TRUE(user.Unexpected().isEmpty()) << user.Unexpected().join(u" | "_qs).toStdString();
  });
}

// The supplier list as a person prints it: the command of "Do&nnées", the
// criteria page's tab clicked, the state "Inactif" chosen by keys, the PDF
// chosen from the output button's menu and its file typed in the file
// dialog: the PDF lists the inactive suppliers only. Then the labels'
// command: the plain label page, its count typed, labels of every supplier.
TEST(WindowWalk, TheSupplierListAndLabelsArePrintedByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/fournisseurs-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    {
      EDataTable fourns(CFourn::kTableId, nullptr);
      const struct {
        const char* code;
        const char* name;
        int16_t state;
      } rows[] = {{"WFACT", "Forge Active", CFourn::etatActif}, {"WFINA", "Tannerie Fermee", CFourn::etatInactif}};
      for (const auto& row : rows) {
        fourns.InitBuffer();
        auto* r = static_cast<uint8_t*>(fourns.GetBuffer());
        RecordPutText(r, dict::Fourn::Code.offset, dict::Fourn::Code.width, row.code);
        RecordPutText(r, dict::Fourn::Nom.offset, dict::Fourn::Nom.width, row.name);
        RecordPut<int16_t>(r, dict::Fourn::Etat.offset, row.state);
        ASSERT_GE(fourns.Insert(), 0);
      }
    }
    const QString folder = QString::fromStdString(g_tmp.Path());
    const QString list = folder + u"/fournisseurs-inactifs-"_qs + screenSize + u".pdf"_qs;
    user.Modals([&] { user.Command(kCommandPrintFournisseurs); },
                {[&](QWidget* dialog) {
                   auto* impression = dynamic_cast<CDlgOptionFournisseurs*>(dialog);
                   ASSERT_TRUE(impression);
                   user.Tab(impression->GetSheet(), u"Fournisseurs"_qs);
                   user.Choose(impression->GetSupplierPage()->GetStateCombo(), u"Inactif"_qs);
                   ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                              LoadText(ID_REPORT_PDF)));
                 },
                 [&](QWidget* file) { user.SaveAs(file, list); }});
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(list); }, 10000));
    const QString listed = PdfText(list);
    EXPECT_TRUE(listed.contains(u"Tannerie Fermee"_qs)) << listed.toStdString();
    EXPECT_FALSE(listed.contains(u"Forge Active"_qs)) << listed.toStdString();

    const QString labels = folder + u"/fournisseurs-etiquettes-"_qs + screenSize + u".pdf"_qs;
    user.Modals([&] { user.Command(kCommandEtiquettesFournisseurs); },
                {[&](QWidget* dialog) {
                   auto* impression = dynamic_cast<CDlgOptionFournisseurs*>(dialog);
                   ASSERT_TRUE(impression && impression->GetLabelPage());
                   QSpinBox* copies = impression->GetLabelPage()->CopiesEdit().Edit();
                   ASSERT_TRUE(copies->isVisible());
                   user.Key(copies, Qt::Key_A, Qt::ControlModifier);
                   user.Type(copies, u"2"_qs);
                   ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                              LoadText(ID_REPORT_PDF)));
                 },
                 [&](QWidget* file) { user.SaveAs(file, labels); }});
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(labels); }, 10000));
    const QString labelled = PdfText(labels);
    EXPECT_EQ(labelled.count(u"Forge Active"_qs), 2) << labelled.toStdString();
    EXPECT_EQ(labelled.count(u"Tannerie Fermee"_qs), 2) << labelled.toStdString();
  });
}

// The monthly supplier statistics as a person prints them: the command of
// "Statisti&ques", the twelve last months chosen in the period combo by
// keys, the PDF chosen from the output button's menu and its file typed:
// the supplier with purchases in the months is printed, the one whose
// purchases are older is not.
TEST(WindowWalk, TheSupplierStatisticsArePrintedOverTwelveMonthsByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/stat-fourn-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    {
      EDate today;
      today.Today();
      EDataTable fourns(CFourn::kTableId, nullptr);
      EDataTable achats(dict::StatFrn::kTableId, nullptr);
      const struct {
        const char* code;
        const char* name;
        int year;
      } rows[] = {{"WSACH", "Scierie Achats", today.GetYear()}, {"WSVIE", "Verrerie Ancienne", today.GetYear() - 3}};
      for (const auto& row : rows) {
        fourns.InitBuffer();
        auto* r = static_cast<uint8_t*>(fourns.GetBuffer());
        RecordPutText(r, dict::Fourn::Code.offset, dict::Fourn::Code.width, row.code);
        RecordPutText(r, dict::Fourn::Nom.offset, dict::Fourn::Nom.width, row.name);
        ASSERT_GE(fourns.Insert(), 0);
        achats.InitBuffer();
        auto* a = static_cast<uint8_t*>(achats.GetBuffer());
        RecordPutText(a, dict::StatFrn::CodeFourn.offset, dict::StatFrn::CodeFourn.width, row.code);
        RecordPut<int16_t>(a, dict::StatFrn::Annee.offset, static_cast<int16_t>(row.year));
        RecordPut<double>(a, dict::StatFrn::TaxeHTAchatsMois.At(today.GetMonth() - 1), 1234.5);
        ASSERT_GE(achats.Insert(), 0);
      }
    }
    // The PDF goes, unasked, to the private temporary folder under the
    // report's title.
    const QString pdf = ToQString(GetTempPdfPath(FromQString(LoadText(SPrintStatFourn::kStringTitle))));
    QFile::remove(pdf);
    user.Modals([&] { user.Command(kCommandStatFourn); },
                {[&](QWidget* dialog) {
                   auto* impression = dynamic_cast<CDlgPrintStatFourn*>(dialog);
                   ASSERT_TRUE(impression);
                   user.Tab(impression->GetSheet(), u"Général"_qs);
                   EComboDefaultMonth* months = impression->GetPeriodPage()->GetMonthCombo();
                   user.Choose(months, months->itemText(EComboDefaultMonth::kDouzeMois));
                   ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                              LoadText(ID_REPORT_PDF)));
                 }});
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(pdf); }, 10000));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(u"Statistiques fournisseurs du"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Scierie Achats"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Verrerie Ancienne"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Total"_qs)) << text.toStdString();
  });
}

// The customer families' statistics ranked as a person asks them: the
// command of "Statisti&ques", the twelve last months chosen by keys, the
// ranking by turnover clicked, "1" typed as the count, then the PDF from
// the output button's menu: only the family of the larger turnover and the
// total are printed.
TEST(WindowWalk, TheCustomerFamiliesStatisticsAreRankedByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/stat-famcli-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    {
      EDate today;
      today.Today();
      EDataTable familles(dict::FamCli::kTableId, nullptr);
      EDataTable chiffres(dict::StatFamCli::kTableId, nullptr);
      const struct {
        const char* code;
        const char* name;
        double turnover;
      } rows[] = {{"WFPET", "Famille Petite", 120}, {"WFGRA", "Famille Grande", 4500}};
      for (const auto& row : rows) {
        familles.InitBuffer();
        auto* f = static_cast<uint8_t*>(familles.GetBuffer());
        RecordPutText(f, dict::FamCli::Code.offset, dict::FamCli::Code.width, row.code);
        RecordPutText(f, dict::FamCli::Libelle.offset, dict::FamCli::Libelle.width, row.name);
        ASSERT_GE(familles.Insert(), 0);
        chiffres.InitBuffer();
        auto* c = static_cast<uint8_t*>(chiffres.GetBuffer());
        RecordPutText(c, dict::StatFamCli::CodeFamClient.offset, dict::StatFamCli::CodeFamClient.width, row.code);
        RecordPut<int16_t>(c, dict::StatFamCli::Annee.offset, static_cast<int16_t>(today.GetYear()));
        RecordPut<double>(c, dict::StatFamCli::TaxeHTCAMois.At(today.GetMonth() - 1), row.turnover);
        ASSERT_GE(chiffres.Insert(), 0);
      }
    }
    const QString pdf = ToQString(GetTempPdfPath(FromQString(LoadText(statfam::DescOf(statfam::Kind::clients).title))));
    QFile::remove(pdf);
    user.Modals([&] { user.Command(kCommandStatFamCli); },
                {[&](QWidget* dialog) {
                   auto* impression = dynamic_cast<CPrintStatFam*>(dialog);
                   ASSERT_TRUE(impression);
                   COptionStatClassement* page = impression->GetGeneralPage();
                   user.Tab(impression->GetSheet(), u"Général"_qs);
                   user.Choose(page->GetMonthCombo(), page->GetMonthCombo()->itemText(EComboDefaultMonth::kDouzeMois));
                   // On the radio's mark, where a person clicks it.
                   QRadioButton* byTurnover = page->Choice(COptionStatClassement::IDC_TURNOVER);
                   QStyleOptionButton option;
                   option.initFrom(byTurnover);
                   ASSERT_TRUE(e2e::ClickAt(
                       byTurnover,
                       byTurnover->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, byTurnover).center()));
                   ASSERT_TRUE(e2e::WaitFor([&] { return page->GetCountEdit()->isEnabled(); }, 3000));
                   user.Key(page->GetCountEdit(), Qt::Key_A, Qt::ControlModifier);
                   user.Type(page->GetCountEdit(), u"1"_qs);
                   ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                              LoadText(ID_REPORT_PDF)));
                 }});
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(pdf); }, 10000));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(u"Statistiques familles de clients du"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Famille Grande"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Famille Petite"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Total"_qs)) << text.toStdString();
  });
}

// The comparative statistics of the customers as a person asks them: the
// command of "Statisti&ques", the lower bound of the total typed on the
// periods' page, then the PDF from the output button's menu: of two
// customers with invoices this month, only the one whose total reaches the
// bound is printed, with the grand total.
TEST(WindowWalk, TheComparativeStatisticsKeepTheTotalsWithinTheBoundsByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/stat-comp-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    {
      EDate today;
      today.Today();
      EDataTable clients(dict::Client::kTableId, nullptr), pieces(dict::Piece::kTableId, nullptr),
          lignes(dict::Ligne::kTableId, nullptr);
      const uint8_t* societe = EAppServices::CurrentSocieteRecord();
      const struct {
        const char* code;
        const char* name;
        int32_t number;
        double amount;
      } rows[] = {{"WCGRA", "Grossiste Comparé", 90001, 5000}, {"WCPET", "Petit Comparé", 90002, 50}};
      for (const auto& row : rows) {
        clients.InitBuffer();
        auto* c = static_cast<uint8_t*>(clients.GetBuffer());
        RecordPutText(c, dict::Client::Code.offset, dict::Client::Code.width, row.code);
        RecordPutText(c, dict::Client::Nom.offset, dict::Client::Nom.width, row.name);
        ASSERT_GE(clients.Insert(), 0);
        pieces.InitBuffer();
        auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
        p[dict::Piece::TypePiece.offset] = TypePiece::kFacture;
        RecordPut<int32_t>(p, dict::Piece::NumeroPiece.offset, row.number);
        RecordPut<EDate>(p, dict::Piece::DatePiece.offset, today);
        RecordPutText(p, dict::Piece::CodeTiers.offset, dict::Piece::CodeTiers.width, row.code);
        if (societe) std::memcpy(p + dict::Piece::CodeDevise.offset, societe + CSociete::kCodeDevise, dict::Piece::CodeDevise.width);
        ASSERT_GE(pieces.Insert(), 0);
        lignes.InitBuffer();
        auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
        l[dict::Ligne::TypePiece.offset] = TypePiece::kFacture;
        RecordPut<int32_t>(l, dict::Ligne::NumPiece.offset, row.number);
        RecordPut<double>(l, dict::Ligne::Position.offset, 1);
        l[dict::Ligne::TypeLigne.offset] = 1;
        RecordPutText(l, dict::Ligne::CodeArticle.offset, dict::Ligne::CodeArticle.width, "WCART");
        RecordPut<EDate>(l, dict::Ligne::DatePiece.offset, today);
        RecordPutText(l, dict::Ligne::CodeTiers.offset, dict::Ligne::CodeTiers.width, row.code);
        for (const DFieldLayout* f : {&dict::Ligne::Quantite, &dict::Ligne::QteCommandee}) RecordPut<double>(l, f->offset, 1);
        for (const DFieldLayout* f : {&dict::Ligne::PxUnitHT, &dict::Ligne::PxNetHT, &dict::Ligne::MontantHTNet})
          RecordPut<double>(l, f->offset, row.amount);
        if (societe) std::memcpy(l + dict::Ligne::CodeDevise.offset, societe + CSociete::kCodeDevise, dict::Ligne::CodeDevise.width);
        ASSERT_GE(lignes.Insert(), 0);
      }
    }
    const QString pdf = ToQString(GetTempPdfPath(FromQString(LoadText(statcomp::DescOf(statcomp::Party::clients).title))));
    QFile::remove(pdf);
    user.Modals([&] { user.Command(kCommandStatComparatives); },
                {[&](QWidget* dialog) {
                   auto* impression = dynamic_cast<CPrintStatComparatives*>(dialog);
                   ASSERT_TRUE(impression);
                   user.Tab(impression->GetSheet(), u"Périodes"_qs);
                   QDoubleSpinBox* from = impression->GetPeriodsPage()->GetTurnoverFrom();
                   user.Key(from, Qt::Key_A, Qt::ControlModifier);
                   user.Type(from, u"1000"_qs);
                   QDoubleSpinBox* to = impression->GetPeriodsPage()->GetTurnoverTo();
                   user.Key(to, Qt::Key_A, Qt::ControlModifier);
                   user.Type(to, u"999999"_qs);
                   ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                              LoadText(ID_REPORT_PDF)));
                 }});
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(pdf); }, 10000));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(u"Statistiques comparatives"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Grossiste Comparé"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Petit Comparé"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Total"_qs)) << text.toStdString();
  });
}

namespace {

// A party list printed as a person does it: `open` shows its dialog (a
// menu command, a row menu), `fill` sets it up by clicks and keys, the PDF
// is chosen from the output button's menu and saved as `pdf`; the PDF's
// text (empty when none was written).
template <class Dialog>
QString PartyListPdfByClicks(e2e::Driver& user, const std::function<void()>& open,
                             const std::function<void(Dialog&)>& fill, const QString& pdf) {
  user.Modals(open, {[&](QWidget* dialog) {
                       auto* impression = dynamic_cast<Dialog*>(dialog);
                       ASSERT_TRUE(impression);
                       fill(*impression);
                       ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                                  LoadText(ID_REPORT_PDF)));
                     },
                     [&](QWidget* file) { user.SaveAs(file, pdf); }});
  if (!e2e::WaitFor([&] { return QFile::exists(pdf); }, 10000)) return QString();
  return PdfText(pdf);
}

// Types `count` into the copies of a label page, as a person replaces it.
void TypeLabelCopies(e2e::Driver& user, COptionEtiquettes* page, const QString& count) {
  ASSERT_TRUE(page);
  QSpinBox* copies = page->CopiesEdit().Edit();
  ASSERT_TRUE(copies->isVisible());
  user.Key(copies, Qt::Key_A, Qt::ControlModifier);
  user.Type(copies, count);
}

}  // namespace

// The customers over their maximum outstanding as a person prints them:
// "Encours dépassés..." of "&Impressions", the PDF chosen from the output
// button's menu and its file typed: only the customer over its maximum.
// Then the loyalty cards: the label page's count typed, two per customer.
TEST(WindowWalk, TheExceededOutstandingAndTheLoyaltyCardsArePrintedByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/encours-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    {
      CClient clients;
      const struct {
        const char* code;
        const char* name;
        double maximum, outstanding;
      } rows[] = {{"WDESSUS", "Encours Dessus", 500, 500.01}, {"WEGAL", "Encours Egal", 500, 500}};
      for (const auto& row : rows) {
        clients.InitBuffer();
        auto* r = static_cast<uint8_t*>(clients.GetBuffer());
        RecordPutText(r, CClient::kCode, CClient::kCodeSize, row.code);
        RecordPutText(r, CClient::kNom, CClient::kNomSize, row.name);
        RecordPut(r, CClient::kEncoursMax, row.maximum);
        RecordPut(r, CClient::kCAVentes, row.outstanding);  // read as the outstanding
        ASSERT_GE(clients.GDataTable::Insert(), 0);
      }
    }
    const QString folder = QString::fromStdString(g_tmp.Path());
    const QString listed = PartyListPdfByClicks<CDlgOptionClients>(
        user, [&] { user.Command(kCommandEncoursDepasses); },
        [&](CDlgOptionClients& impression) { user.Tab(impression.GetSheet(), u"Clients"_qs); },
        folder + u"/encours-depasses-"_qs + screenSize + u".pdf"_qs);
    EXPECT_TRUE(listed.contains(u"Encours Dessus"_qs)) << listed.toStdString();
    EXPECT_TRUE(listed.contains(u"0,01"_qs)) << listed.toStdString();
    EXPECT_FALSE(listed.contains(u"Encours Egal"_qs)) << listed.toStdString();

    const QString labelled = PartyListPdfByClicks<CDlgOptionClients>(
        user, [&] { user.Command(kCommandCartesFidelite); },
        [&](CDlgOptionClients& impression) { TypeLabelCopies(user, impression.GetLabelPage(), u"2"_qs); },
        folder + u"/cartes-fidelite-"_qs + screenSize + u".pdf"_qs);
    EXPECT_EQ(labelled.count(u"Encours Dessus"_qs), 2) << labelled.toStdString();
    EXPECT_EQ(labelled.count(u"Encours Egal"_qs), 2) << labelled.toStdString();
  });
}

// The browse lists' own prints: a supplier right-clicked in the supplier
// list and "&Imprimer..." of its row menu chosen, the dialog opened on the selection, the
// PDF of that supplier alone; a customer clicked in the customer list and
// its row menu's "&Etiquettes...", the labels of that customer alone.
TEST(WindowWalk, TheSupplierAndCustomerListsPrintTheirSelectionByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/listes-tiers-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    {
      EDataTable fourns(CFourn::kTableId, nullptr);
      for (const auto& [code, name] : {std::pair{"WSEL1", "Scierie Choisie"}, std::pair{"WSEL2", "Forge Laissee"}}) {
        fourns.InitBuffer();
        auto* r = static_cast<uint8_t*>(fourns.GetBuffer());
        RecordPutText(r, dict::Fourn::Code.offset, dict::Fourn::Code.width, code);
        RecordPutText(r, dict::Fourn::Nom.offset, dict::Fourn::Nom.width, name);
        ASSERT_GE(fourns.Insert(), 0);
      }
      CClient clients;
      for (const auto& [code, name] : {std::pair{"WCLI1", "Client Choisi"}, std::pair{"WCLI2", "Client Laisse"}}) {
        clients.InitBuffer();
        auto* r = static_cast<uint8_t*>(clients.GetBuffer());
        RecordPutText(r, CClient::kCode, CClient::kCodeSize, code);
        RecordPutText(r, CClient::kNom, CClient::kNomSize, name);
        ASSERT_GE(clients.GDataTable::Insert(), 0);
      }
    }
    const QString folder = QString::fromStdString(g_tmp.Path());
    QMdiSubWindow* suppliers = user.Command(5595);
    ASSERT_TRUE(suppliers) << "no supplier list";
    CGridCtrl* grid = user.First<CGridCtrl>(suppliers);
    ASSERT_TRUE(grid);
    user.WaitForRows(grid, -1);
    int row = user.FindRow(grid, u"WSEL1"_qs);
    ASSERT_GE(row, 0);
    const auto selectionShown = [](CPrintDlg& impression) {
      ASSERT_TRUE(impression.GetOptionPage(0)->GetSelectionBox());
      EXPECT_TRUE(impression.GetOptionPage(0)->GetSelectionBox()->isChecked());
    };
    const QString listed = PartyListPdfByClicks<CDlgOptionFournisseurs>(
        user, [&] { ASSERT_TRUE(user.RowMenu(grid, row, u"Imprimer..."_qs)); }, selectionShown,
        folder + u"/selection-fournisseurs-"_qs + screenSize + u".pdf"_qs);
    EXPECT_TRUE(listed.contains(u"Scierie Choisie"_qs)) << listed.toStdString();
    EXPECT_FALSE(listed.contains(u"Forge Laissee"_qs)) << listed.toStdString();

    QMdiSubWindow* customers = user.Command(5579);
    ASSERT_TRUE(customers) << "no customer list";
    grid = user.First<CGridCtrl>(customers);
    ASSERT_TRUE(grid);
    user.WaitForRows(grid, -1);
    row = user.FindRow(grid, u"WCLI1"_qs);
    ASSERT_GE(row, 0);
    const QString labelled = PartyListPdfByClicks<CDlgOptionClients>(
        user, [&] { ASSERT_TRUE(user.RowMenu(grid, row, u"&Etiquettes..."_qs)); },
        [&](CDlgOptionClients& impression) {
          EXPECT_TRUE(impression.GetLabelPage());
          selectionShown(impression);
        },
        folder + u"/selection-clients-"_qs + screenSize + u".pdf"_qs);
    EXPECT_EQ(labelled.count(u"Client Choisi"_qs), 1) << labelled.toStdString();
    EXPECT_FALSE(labelled.contains(u"Client Laisse"_qs)) << labelled.toStdString();
  });
}

// The sales by tariff as a person asks it: the dialog opened by its menu
// command, the tariffs' page shown by a click on its tab, a first tariff
// above the last chosen by keys, and the preview: nothing qualifies, the
// report says so and nothing else opens.
// The repair of the component lines as a person runs it: the entry of the
// file menu, OK to the question, the list of what changed read and the
// window closed by its button; the leftover component lines are gone.
TEST(WindowWalk, TheComponentLinesAreRepairedFromTheFileMenuByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/composants-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    CArticle articles;
    for (const char* code : {"SIMPLE", "VIS"}) {
      articles.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), CArticle::kCodeArt, CArticle::kCodeArtSize, code);
      static_cast<uint8_t*>(articles.GetBuffer())[CArticle::kTypeArt] = CArticle::typeSimple;
      ASSERT_GE(articles.Insert(), 0);
    }
    CPiece pieces;
    pieces.SetReadLinks(false);
    pieces.InitBuffer();
    auto* e = static_cast<uint8_t*>(pieces.GetBuffer());
    e[CPiece::kTypePiece] = TypePiece::kFacture;
    std::memcpy(e + CPiece::kPrefixePiece, "FA", 2);
    RecordPut<int32_t>(e, CPiece::kNumeroPiece, 8);
    ASSERT_GE(pieces.Insert(), 0);
    GDataTable lignes(CLigne::kTableId);
    lignes.SetReadLinks(false);
    lignes.InitBuffer();
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    std::memcpy(l, e, CPiece::kTailleIdentite);
    RecordPut<int32_t>(l, CLigne::kGroupe, 1);
    RecordPut<double>(l, CLigne::kPosition, 1);
    l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "SIMPLE");
    RecordPut<double>(l, CLigne::kQuantite, 1);
    ASSERT_GE(lignes.Insert(), 0);
    CLigneComp composants;
    composants.InitBuffer();
    auto* c = static_cast<uint8_t*>(composants.GetBuffer());
    std::memcpy(c, e, CPiece::kTailleIdentite);
    RecordPut<int32_t>(c, CLigneComp::kGroupe, 1);
    RecordPut<double>(c, CLigneComp::kPosition, 1);
    RecordPut<int16_t>(c, CLigneComp::kNumComposant, 1);
    RecordPutText(c, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle, "VIS");
    RecordPut<double>(c, CLigneComp::kQuantite, 4);
    ASSERT_GE(composants.Insert(), 0);
    std::vector<QStringList> rows;
    user.Modals([&] { user.Menu({u"&Fichier"_qs, u"Réparer les lignes de composants..."_qs}); },
                {[&](QWidget* box) { user.Answer(box, QMessageBox::Ok); },
                 [&](QWidget* dialog) {
                   auto* liste = dynamic_cast<CReparationComposantsDlg*>(dialog);
                   ASSERT_TRUE(liste);
                   rows = user.WaitForRows(liste->GetListe(), 1);
                   user.Click(liste->GetFermer());
                 }});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (QStringList{u"23 FA 8"_qs, u"1 / 1"_qs, u"1"_qs, u"VIS"_qs, u"Ligne"_qs, u"VIS"_qs,
                                    u"supprimée"_qs}));
    CLigneComp restes;
    EXPECT_LT(restes.GetFirst(CLigneComp::kCleComposant), 0) << "the leftover component line is gone";
  });
}

TEST(WindowWalk, TheSalesByTariffSayNothingToPrintForAnInvertedRangeByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/stat-tarif-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    const QMdiSubWindow* avant = user.ActiveWindow();
    QString message;
    user.Modals([&] { user.Command(kCommandeStatParTarif); },
                {[&](QWidget* dialog) {
                   auto* impression = dynamic_cast<CPrintStatParTarif*>(dialog);
                   ASSERT_TRUE(impression);
                   user.ShowPage(impression->GetTarifs());
                   QComboBox* du = impression->GetTarifs()->GetDu();
                   QComboBox* au = impression->GetTarifs()->GetAu();
                   ASSERT_EQ(du->count(), 5);
                   user.Choose(du, du->itemText(4));
                   user.Choose(au, au->itemText(1));
                   EXPECT_EQ(impression->GetTarifs()->GetTarifDu(), 4);
                   EXPECT_EQ(impression->GetTarifs()->GetTarifAu(), 1);
                   user.Click(impression->GetPreviewButton());
                 },
                 [&](QWidget* box) {
                   message = e2e::MessageText(box);
                   user.Answer(box, QMessageBox::Ok);
                 }});
    EXPECT_TRUE(message.contains(u"Il n'y a rien à imprimer"_qs)) << message.toStdString();
    EXPECT_EQ(user.ActiveWindow(), avant) << "no preview opened";
  });
}

// The offer natures list as a person prints it: the command of
// "Do&nnées", a label typed into "Du :", "Au :" left on the last label,
// the PDF chosen from the output button's menu and its file typed: the
// natures from that label on.
TEST(WindowWalk, TheOfferNaturesListIsPrintedFromALabelByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/natures-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    {
      EDataTable natures(dict::NaturesOffres::kTableId, nullptr);
      int ident = 0;
      for (const char* label : {"Remise client", "Cadeau du mois", "Lot de bienvenue"}) {
        natures.InitBuffer();
        auto* r = static_cast<uint8_t*>(natures.GetBuffer());
        RecordPut<int32_t>(r, dict::NaturesOffres::Ident.offset, ++ident);
        RecordPutText(r, dict::NaturesOffres::Libelle.offset, dict::NaturesOffres::Libelle.width, label);
        ASSERT_GE(natures.Insert(), 0);
      }
    }
    // The PDF goes, unasked, to the private temporary folder.
    const QString pdf = ToQString(GetFreshTempPdfPath(kTitreNaturesOffres));
    ASSERT_FALSE(pdf.isEmpty());
    user.Modal([&] { user.Command(kCommandPrintNaturesOffres); }, [&](QWidget* dialog) {
      auto* impression = dynamic_cast<CPrintNaturesOffres*>(dialog);
      ASSERT_TRUE(impression);
      EXPECT_EQ(impression->windowTitle(), u"Impression Liste des natures d'offres"_qs);
      user.Type(impression->GetPage()->GetFrom(0), u"Lot de bienvenue"_qs);
      ASSERT_TRUE(
          user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); }, LoadText(ID_REPORT_PDF)));
    });
    ASSERT_TRUE(e2e::WaitFor([&] { return QFileInfo(pdf).size() > 0; }, 10000)) << pdf.toStdString();
    const QString listed = PdfText(pdf);
    QFile::remove(pdf);
    EXPECT_TRUE(listed.contains(u"Lot de bienvenue"_qs)) << listed.toStdString();
    EXPECT_TRUE(listed.contains(u"Remise client"_qs)) << listed.toStdString();
    EXPECT_FALSE(listed.contains(u"Cadeau du mois"_qs)) << listed.toStdString();
  });
}

// The till activity reports as a person runs them in a dossier without
// tickets: each command's dialog measured, by time slot the closing hour
// typed, by salesperson the monthly subtotals ticked off by a click, the
// preview button: nothing qualifies, the report says so and nothing opens.
TEST(WindowWalk, TheTillActivityReportsSayNothingToPrintByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/activite-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    const QMdiSubWindow* avant = user.ActiveWindow();
    for (const int commande : {kCommandeActiviteTrancheHoraire, kCommandeActiviteVendeur}) {
      QString message;
      user.Modals([&] { user.Command(commande); },
                  {[&](QWidget* dialog) {
                     if (auto* heures = dynamic_cast<CPrintActiviteTrancheHoraire*>(dialog)) {
                       EXPECT_EQ(heures->windowTitle(), u"Activité du magasin par tranche horaire"_qs);
                       QTimeEdit* fermeture = heures->GetPeriode()->GetFermeture();
                       ASSERT_TRUE(e2e::ClickAt(fermeture, QPoint(6, fermeture->height() / 2)));
                       e2e::PressKey(Qt::Key_Down);
                       e2e::TypeKeys(u":30"_qs);
                       EXPECT_TRUE(e2e::WaitFor([&] { return fermeture->time().minute() == 30; }, 3000));
                       user.Click(heures->GetPreviewButton());
                     } else {
                       auto* vendeurs = dynamic_cast<CPrintActiviteVendeur*>(dialog);
                       ASSERT_TRUE(vendeurs);
                       EXPECT_EQ(vendeurs->windowTitle(), u"Activité du magasin par vendeur"_qs);
                       user.Click(vendeurs->GetPeriode()->GetMois());
                       user.Click(vendeurs->GetPreviewButton());
                     }
                   },
                   [&](QWidget* box) {
                     message = e2e::MessageText(box);
                     user.Answer(box, QMessageBox::Ok);
                   }});
      EXPECT_TRUE(message.contains(u"Il n'y a rien à imprimer"_qs)) << commande << " " << message.toStdString();
      EXPECT_EQ(user.ActiveWindow(), avant) << "no preview opened";
    }
  });
}

// The customers' payments walks: a customer, a payment mode of `nature`,
// a column of the window's grid by its id (-1 when it has none).
long WalkPaymentsCustomer(CClient& clients, const char* code, const char* name) {
  clients.InitBuffer();
  RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kCode, CClient::kCodeSize, code);
  RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kNom, CClient::kNomSize, name);
  return clients.Insert();
}

bool WalkPaymentMode(const char* code, const char* label, uint8_t nature) {
  CModeRegl modes;
  modes.InitBuffer();
  auto* m = static_cast<uint8_t*>(modes.GetBuffer());
  RecordPutText(m, CModeRegl::kCode, CModeRegl::kTailleCode, code);
  RecordPutText(m, CModeRegl::kLibelle, dict::ModeRegl::Libelle.width, label);
  m[CModeRegl::kNature] = nature;
  return modes.Insert() >= 0;
}

int WalkPaymentsColumn(CReglementsClientView& vue, uint32_t id) {
  for (int place = 0; place < vue.GetGrid().GetNbCols(); ++place)
    if (vue.GetGrid().GetColId(place) == id) return place;
  return -1;
}

// The customers' payments window of `client` opened as its list opens it,
// and the view of its grid; null when it did not open.
struct WalkPaymentsWindow {
  WalkPaymentsWindow(e2e::KorvaneRun& korvane, e2e::Driver& user, long client)
      : fiches(CFichiersDocTemplate::IDR_FICHES, korvane.Frame().GetMdiArea(),
               [](uint32_t) -> std::unique_ptr<GDataTable> { return std::make_unique<CClient>(); }, CViewFactory()) {
    if (CFichiersDoc* document = fiches.OpenFiche(dict::Client::kTableId, [] { return new CReglementsClientView; }, client))
      vue = document->FindView<CReglementsClientView>();
    if (vue) grille = user.First<QAbstractItemView>(vue->GetGridWindow());
  }
  int Colonne(uint32_t id) const { return WalkPaymentsColumn(*vue, id); }

  CFichiersDocTemplate fiches;
  CReglementsClientView* vue = nullptr;
  QAbstractItemView* grille = nullptr;
};

// A customer's payment typed in its payments window by clicks and keys:
// the question of the one due date of its amount answered Yes allocates
// it; an amount typed into the next line and the window closed keeps it.
TEST(WindowWalk, ACustomersPaymentIsTypedAllocatedAndKeptByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/reglements-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    CClient clients;
    const long client = WalkPaymentsCustomer(clients, "PAY1", "Payeur");
    ASSERT_GE(client, 0);
    ASSERT_TRUE(WalkPaymentMode("ZCH", "Chèque de la visite", 1));
    const Chaine devise = Reglements::DeviseSociete();
    CGEcheance ech;
    ech.InitBuffer();
    auto* e = static_cast<uint8_t*>(ech.GetBuffer());
    e[CGEcheance::kTypePiece] = TypePiece::kFacture;
    e[CGEcheance::kPrefixePiece] = 'F';
    RecordPut<int32_t>(e, CGEcheance::kNumeroPiece, 1);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, 1);
    RecordPut<double>(e, CGEcheance::kPosEcheance, 1.0);
    RecordPutText(e, CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers, "PAY1");
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut<EDate>(e, CGEcheance::kDatePiece, aujourdhui);
    RecordPut<EDate>(e, CGEcheance::kDateEcheance, aujourdhui);
    RecordPut<double>(e, CGEcheance::kMontant, 80);
    RecordPut<double>(e, CGEcheance::kMontantDevise, 80);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeDeviseEcheance), devise.GetString());
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeDevisePiece), devise.GetString());
    const long echeance = ech.Insert();
    ASSERT_GE(echeance, 0);
    WalkPaymentsWindow ouverte(korvane, user, client);
    auto* vue = ouverte.vue;
    ASSERT_TRUE(vue);
    EXPECT_TRUE(e2e::WaitFor([&] { return vue->GetTotaux().aEcheances; }, 3000));
    auto* grille = ouverte.grille;
    ASSERT_TRUE(grille);
    const auto colonne = [&](uint32_t id) { return ouverte.Colonne(id); };
    const int mode = colonne(CLignesReglements::colMode), montant = colonne(CLignesReglements::colMontantDevise);
    ASSERT_GE(mode, 0);
    ASSERT_GE(montant, 0);
    const auto ligne = [&](const QString& somme) {
      const int row = grille->model()->rowCount() - 1;
      user.TypeInCell(grille, row, mode, u"ZCH"_qs);
      user.TypeInCell(grille, row, montant, somme);
    };
    ligne(u"80"_qs);
    // Down writes the line: the due date of that amount is offered.
    QString question;
    user.Modals([&] { user.Key(grille, Qt::Key_Down); },
                {[&](QWidget* box) {
                  question = e2e::MessageText(box);
                  user.Answer(box, QMessageBox::Yes);
                }});
    EXPECT_TRUE(question.contains(u"pièce N° F"_qs)) << question.toStdString();
    CGEcheance relue;
    ASSERT_GE(relue.RePos(echeance), 0);
    EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(relue.GetBuffer()), CGEcheance::kMontantRegle), 80);
    EXPECT_TRUE(e2e::WaitFor([&] { return vue->GetTotaux().paiementsPointes == 80; }, 3000));
    ligne(u"15"_qs);
    auto* fenetre = qobject_cast<QMdiSubWindow*>(vue->parentWidget());
    ASSERT_TRUE(fenetre);
    user.Close(fenetre);
    CPaiement paiements;
    double total = 0;
    int nombre = 0;
    for (long pos = paiements.GetFirst(CPaiement::kCleNumero); pos >= 0; pos = paiements.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (std::string(reinterpret_cast<const char*>(p + CPaiement::kCodeTiers)) != "PAY1") continue;
      total += RecordGet<double>(p, CPaiement::kMontant);
      ++nombre;
    }
    EXPECT_EQ(nombre, 2);
    EXPECT_DOUBLE_EQ(total, 95);
    ASSERT_GE(clients.RePos(client), 0);
    EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kSolde), 95);
    ouverte.fiches.CloseAllDocuments(true);
  });
}

// The article list and labels as a person prints them: first the top
// article clicked in the article list and its row menu's "&Etiquettes...",
// the count typed: that article's labels alone. Then the command of
// "Do&nnées", the PDF chosen from the output button's menu and its file
// typed: each article with its supplier line. Then the labels' command:
// the count chosen instead of the stock, typed, three labels per article.
TEST(WindowWalk, TheArticleListAndLabelsArePrintedByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/articles-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    {
      EDataTable articles(CArticle::kTableId, nullptr);
      for (const char* const* row : {std::array<const char*, 2>{"WMART", "Marteau Walk"}.data(),
                                      std::array<const char*, 2>{"WPINC", "Pince Walk"}.data()}) {
        articles.InitBuffer();
        auto* r = static_cast<uint8_t*>(articles.GetBuffer());
        RecordPutText(r, dict::Article::CodeArt.offset, dict::Article::CodeArt.width, row[0]);
        RecordPutText(r, dict::Article::Designation.offset, dict::Article::Designation.width, row[1]);
        ASSERT_GE(articles.Insert(), 0);
      }
    }
    const QString folder = QString::fromStdString(g_tmp.Path());
    // From the article list: one article clicked, its row menu's
    // "&Etiquettes...", the count typed: the labels of that article alone.
    QMdiSubWindow* window = user.Command(5596);
    ASSERT_TRUE(window) << "no article list";
    CGridCtrl* grid = user.First<CGridCtrl>(window);
    ASSERT_TRUE(grid);
    // The article at the top of the list, shown without scrolling.
    const std::vector<QStringList> rows = user.WaitForRows(grid);
    ASSERT_FALSE(rows.empty());
    const int row = 0;
    QString designation;
    {
      CArticle lus;
      char key[CArticle::kCodeArtSize] = {};
      std::strncpy(key, FromQString(rows[0].value(0)).GetString(), sizeof key - 1);
      ASSERT_GE(lus.GetEqual(0, key, sizeof key), 0) << key;
      const auto* r = static_cast<const uint8_t*>(lus.GetBuffer()) + CArticle::kDesignation;
      designation = ToQString(Chaine(std::string(reinterpret_cast<const char*>(r),
                                                 strnlen(reinterpret_cast<const char*>(r), CArticle::kDesignationSize))
                                         .c_str()));
    }
    ASSERT_FALSE(designation.isEmpty());
    const QString chosen = PartyListPdfByClicks<CDlgOptionArticles>(
        user, [&] { ASSERT_TRUE(user.RowMenu(grid, row, u"&Etiquettes..."_qs)); },
        [&](CDlgOptionArticles& impression) {
          COptionEtiquettes* page = impression.GetLabelPage();
          ASSERT_TRUE(page);
          ASSERT_TRUE(page->GetSelectionBox());
          EXPECT_TRUE(page->GetSelectionBox()->isChecked());
          user.Click(user.Find(page, COptionEtiquettes::IDC_COPIES_CHOICE));
          TypeLabelCopies(user, page, u"2"_qs);
        },
        folder + u"/selection-etiquettes-articles-"_qs + screenSize + u".pdf"_qs);
    EXPECT_EQ(chosen.count(designation), 2) << chosen.toStdString();
    EXPECT_FALSE(chosen.contains(u"Marteau Walk"_qs)) << chosen.toStdString();
    EXPECT_FALSE(chosen.contains(u"Pince Walk"_qs)) << chosen.toStdString();
    window->close();

    const QString list = folder + u"/articles-liste-"_qs + screenSize + u".pdf"_qs;
    user.Modals([&] { user.Command(kCommandPrintArticles); },
                {[&](QWidget* dialog) {
                   auto* impression = dynamic_cast<CDlgOptionArticles*>(dialog);
                   ASSERT_TRUE(impression && impression->GetGeneralPage());
                   user.Tab(impression->GetSheet(), u"Articles"_qs);
                   ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                              LoadText(ID_REPORT_PDF)));
                 },
                 [&](QWidget* file) { user.SaveAs(file, list); }});
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(list); }, 10000));
    const QString listed = PdfText(list);
    EXPECT_TRUE(listed.contains(u"Liste des articles"_qs)) << listed.toStdString();
    EXPECT_TRUE(listed.contains(u"Marteau Walk"_qs)) << listed.toStdString();
    EXPECT_TRUE(listed.contains(u"Pince Walk"_qs)) << listed.toStdString();

    const QString labels = folder + u"/articles-etiquettes-"_qs + screenSize + u".pdf"_qs;
    user.Modals([&] { user.Command(kCommandEtiquettesArticles); },
                {[&](QWidget* dialog) {
                   auto* impression = dynamic_cast<CDlgOptionArticles*>(dialog);
                   ASSERT_TRUE(impression && impression->GetLabelPage());
                   COptionEtiquettes* page = impression->GetLabelPage();
                   user.Click(user.Find(page, COptionEtiquettes::IDC_COPIES_CHOICE));
                   QSpinBox* copies = page->CopiesEdit().Edit();
                   ASSERT_TRUE(copies->isVisible());
                   user.Key(copies, Qt::Key_A, Qt::ControlModifier);
                   user.Type(copies, u"3"_qs);
                   ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                              LoadText(ID_REPORT_PDF)));
                 },
                 [&](QWidget* file) { user.SaveAs(file, labels); }});
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(labels); }, 10000));
    const QString labelled = PdfText(labels);
    EXPECT_EQ(labelled.count(u"Marteau Walk"_qs), 3) << labelled.toStdString();
    EXPECT_EQ(labelled.count(u"Pince Walk"_qs), 3) << labelled.toStdString();

  });
}

// The crossed statistics of the customers as a person asks them: the
// command of "Statisti&ques", "A&nnée" ticked and "&Ticket" unticked on the
// crossed page by clicks, then the PDF from the output button's menu: the
// invoice of this month is printed with its year's subtotal, the ticket is
// not.
TEST(WindowWalk, TheCrossedStatisticsTotalTheYearByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/stat-croisees-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    EDate today;
    today.Today();
    {
      EDataTable articles(dict::Article::kTableId, nullptr), pieces(dict::Piece::kTableId, nullptr),
          lignes(dict::Ligne::kTableId, nullptr);
      const uint8_t* societe = EAppServices::CurrentSocieteRecord();
      articles.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), dict::Article::CodeArt.offset, dict::Article::CodeArt.width,
                    "WXART");
      RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), dict::Article::Designation.offset,
                    dict::Article::Designation.width, "Rabot croisé");
      ASSERT_GE(articles.Insert(), 0);
      const struct {
        uint8_t type;
        int32_t number;
        double amount;
        const char* party;
      } rows[] = {{TypePiece::kFacture, 91001, 1234, "WXCLI"},
                  {TypePiece::kTicketCaisse, 91002, 777, "WXCLI"},
                  {TypePiece::kFactureFournisseur, 91003, 4321, "WXFRN"},
                  {TypePiece::kCommandeFournisseur, 91004, 555, "WXFRN"}};
      for (const auto& row : rows) {
        pieces.InitBuffer();
        auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
        p[dict::Piece::TypePiece.offset] = row.type;
        RecordPut<int32_t>(p, dict::Piece::NumeroPiece.offset, row.number);
        RecordPut<EDate>(p, dict::Piece::DatePiece.offset, today);
        RecordPutText(p, dict::Piece::CodeTiers.offset, dict::Piece::CodeTiers.width, row.party);
        if (societe) std::memcpy(p + dict::Piece::CodeDevise.offset, societe + CSociete::kCodeDevise, dict::Piece::CodeDevise.width);
        ASSERT_GE(pieces.Insert(), 0);
        lignes.InitBuffer();
        auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
        l[dict::Ligne::TypePiece.offset] = row.type;
        RecordPut<int32_t>(l, dict::Ligne::NumPiece.offset, row.number);
        RecordPut<double>(l, dict::Ligne::Position.offset, 1);
        l[dict::Ligne::TypeLigne.offset] = 1;
        RecordPutText(l, dict::Ligne::CodeArticle.offset, dict::Ligne::CodeArticle.width, "WXART");
        RecordPut<EDate>(l, dict::Ligne::DatePiece.offset, today);
        RecordPutText(l, dict::Ligne::CodeTiers.offset, dict::Ligne::CodeTiers.width, row.party);
        RecordPut<double>(l, dict::Ligne::MontantHT.offset, row.amount);
        for (const DFieldLayout* f : {&dict::Ligne::Quantite, &dict::Ligne::QteCommandee}) RecordPut<double>(l, f->offset, 1);
        for (const DFieldLayout* f : {&dict::Ligne::PxUnitHT, &dict::Ligne::PxNetHT, &dict::Ligne::MontantHTNet})
          RecordPut<double>(l, f->offset, row.amount);
        if (societe) std::memcpy(l + dict::Ligne::CodeDevise.offset, societe + CSociete::kCodeDevise, dict::Ligne::CodeDevise.width);
        ASSERT_GE(lignes.Insert(), 0);
      }
    }
    const QString pdf = ToQString(GetTempPdfPath(FromQString(LoadText(statcroisees::kStringTitleClients))));
    QFile::remove(pdf);
    user.Modals([&] { user.Command(kCommandStatCroiseesClients); },
                {[&](QWidget* dialog) {
                   auto* impression = dynamic_cast<StatCroiseesMensuelles*>(dialog);
                   ASSERT_TRUE(impression);
                   COptionStatCroiseesMensuelles* page = impression->GetCrossedPage();
                   QCheckBox* year = page->GetTotalBox(COptionStatCroiseesMensuelles::levelAnnee);
                   if (!year->isChecked()) user.Key(year, Qt::Key_Space);
                   QCheckBox* tickets = page->GetDocumentBox(COptionStatCroiseesMensuelles::docTickets);
                   if (tickets->isChecked()) user.Key(tickets, Qt::Key_Space);
                   ASSERT_TRUE(year->isChecked());
                   ASSERT_FALSE(tickets->isChecked());
                   ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                              LoadText(ID_REPORT_PDF)));
                 }});
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(pdf); }, 10000));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(u"Statistiques croisées (Clients)"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Rabot croisé"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"1 234,00"_qs) || text.contains(u"1234,00"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total année %1").arg(today.GetYear()))) << text.toStdString();
    EXPECT_FALSE(text.contains(u"777"_qs)) << text.toStdString();
    // The suppliers' report: "&Commandes" unticked, the order is not printed.
    const QString purchases = ToQString(GetTempPdfPath(FromQString(LoadText(statcroisees::kStringTitleFourn))));
    QFile::remove(purchases);
    user.Modals([&] { user.Command(kCommandStatCroiseesFourn); },
                {[&](QWidget* dialog) {
                   auto* impression = dynamic_cast<CStatCroiseesFourn*>(dialog);
                   ASSERT_TRUE(impression);
                   QCheckBox* orders =
                       impression->GetCrossedPage()->GetDocumentBox(COptionStatCroiseesFourn::docCommandesFourn);
                   if (orders->isChecked()) user.Key(orders, Qt::Key_Space);
                   ASSERT_FALSE(orders->isChecked());
                   ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                              LoadText(ID_REPORT_PDF)));
                 }});
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(purchases); }, 10000));
    const QString bought = PdfText(purchases);
    EXPECT_TRUE(bought.contains(u"Statistiques croisées (Fournisseurs)"_qs)) << bought.toStdString();
    EXPECT_TRUE(bought.contains(u"4 321,00"_qs) || bought.contains(u"4321,00"_qs)) << bought.toStdString();
    EXPECT_FALSE(bought.contains(u"555"_qs)) << bought.toStdString();
  });
}

// A CSV file imported through the import wizard as a person does it: the
// path typed, Next on the file and format pages, a column's field chosen in
// the list under the table, "Importer", then the result read and Finish.
TEST(WindowWalk, AFileIsImportedThroughTheImportWizardByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/import-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    const QRect screen = walk::Framed(korvane.Frame(), screenSize);
    const QString path = ToQString(Chaine(g_tmp.Path().c_str())) + u"/types-"_qs + screenSize + u".csv"_qs;
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("Num\xC3\xA9ro;Intitul\xC3\xA9\r\n901;Apport de monnaie\r\n902;Retrait \xC3\xA0 la banque\r\n");
    }
    GDataTable table(dict::TypeMvtCaisse::kTableId);
    const long before = table.GetNbDatas(true);
    ImportEData destination(&table);
    EAuxImport aux;
    int answer = 0;
    user.Modal(
        [&] {
          ImportWizard wizard(Chaine("Import des types de mouvements"), &korvane.Frame());
          wizard.SetDestination(&destination);
          wizard.SetAuxData(&aux);
          answer = wizard.DoModal();
        },
        [&](QWidget* dialog) {
          EXPECT_TRUE(screen.contains(dialog->frameGeometry())) << "the wizard fits " << screenSize.toStdString();
          user.Type(user.Find<QLineEdit>(dialog, u"ctlImportFile"_qs), path);
          user.Click(user.Button(dialog, u"&Suivant >"_qs));
          user.Click(user.Button(dialog, u"&Suivant >"_qs));
          auto* grid = user.Find<QTableView>(dialog, u"ctlAssociations"_qs);
          ASSERT_TRUE(grid);
          const auto rows = user.WaitForRows(grid, 2);
          ASSERT_EQ(rows.size(), 2u);
          EXPECT_EQ(rows[0].value(0), u"Numéro"_qs);
          EXPECT_EQ(rows[1].value(1), u"Apport de monnaie"_qs);
          EXPECT_GT(user.Column(grid, u"Champ"_qs), 0);
          // Each column's field chosen: the row clicked, its field picked.
          auto* field = user.Find<QComboBox>(dialog, u"ctlField"_qs);
          ASSERT_TRUE(field);
          grid->selectRow(0);
          user.Choose(field, field->itemText(field->findData(u"IdType"_qs)));
          user.Key(grid, Qt::Key_Down);
          user.Choose(field, field->itemText(field->findData(u"Libelle"_qs)));
          user.Click(user.Button(dialog, u"&Importer"_qs));
          auto* result = user.Find<QLabel>(dialog, u"ctlResult"_qs);
          ASSERT_TRUE(result);
          EXPECT_EQ(result->text(), u"2 ajouté(s), 0 modifié(s), 0 inchangé(s), 0 refusé(s) ou incorrect(s)."_qs);
          user.Click(user.Button(dialog, u"&Terminer"_qs));
        });
    EXPECT_EQ(answer, ImportWizard::ID_WIZFINISH);
    EXPECT_EQ(table.GetNbDatas(true), before + 2);
    EXPECT_EQ(aux.m_nCounters[0], 2);
  });
}

// The customer-relation actions printed as a person asks them: "Relation
// Client..." of "&Impressions", the period typed over the year's end, the
// date subtotal unticked by a click, then the PDF from the output button's
// menu: the customer's actions of the period with their durations and the
// grand total, the action after the period left out.
TEST(WindowWalk, TheCustomerRelationActionsArePrintedByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/relation-client-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    {
      CClient clients;
      clients.InitBuffer();
      auto* c = static_cast<uint8_t*>(clients.GetBuffer());
      RecordPutText(c, CClient::kCode, CClient::kCodeSize, "WRCLI");
      RecordPutText(c, dict::Client::Nom.offset, dict::Client::Nom.width, "Scierie Relation");
      c[CClient::kRelationClient] = 1;
      ASSERT_GE(clients.GDataTable::Insert(), 0);
      CHistAction actions;
      actions.SetLienCalendrier(false);
      // Yesterday and today, within the default period (from the first
      // day of the last month to today); tomorrow, after it.
      EDate today;
      today.Today();
      const struct {
        int jours;
        uint16_t type;
        int32_t duree;
      } rows[] = {{-1, 6, 4440}, {0, 3, 1}, {1, 3, 999}};
      for (const auto& row : rows) {
        const sDate date = (today + row.jours).GetSDate();
        actions.Nouvelle("WRCLI", &date);
        auto* a = static_cast<uint8_t*>(actions.GetBuffer());
        RecordPut<uint16_t>(a, CHistAction::kTypeAction, row.type);
        RecordPut<int32_t>(a, CHistAction::kDuree, row.duree);
        ASSERT_GE(actions.Insert(), 0);
      }
    }
    const QString pdf = ToQString(GetTempPdfPath(FromQString(LoadText(CPrintCRM::kStringTitle))));
    QFile::remove(pdf);
    user.Modals([&] { user.Command(kCommandPrintRelationClient); },
                {[&](QWidget* dialog) {
                   auto* impression = dynamic_cast<CPrintCRM*>(dialog);
                   ASSERT_TRUE(impression);
                   user.Tab(impression->GetSheet(), u"Général"_qs);
                   COptionCRM* general = impression->GetGeneralPage();
                   // The customer's subtotal ticked, the date's not.
                   if (!general->GetRuptureBox(SPrintCRM::ruptureClient)->isChecked())
                     user.Click(general->GetRuptureBox(SPrintCRM::ruptureClient));
                   if (general->GetRuptureBox(SPrintCRM::ruptureDate)->isChecked())
                     user.Click(general->GetRuptureBox(SPrintCRM::ruptureDate));
                   ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                              LoadText(ID_REPORT_PDF)));
                 }});
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(pdf); }, 10000));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(u"Client WRCLI Scierie Relation"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"3 Jours 2 Heures"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"1 Minute"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Total général"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"16 Heures"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Total Date"_qs)) << text.toStdString();
  });
}

// The purchase vouchers listed as a person asks them: "B&ons d'achat..."
// of "Do&nnées", the gift cheques chosen and back by clicks (the customer
// page leaves the sheet and comes back), the numbers typed, then the PDF
// from the output button's menu: the vouchers of those numbers only, and
// no voucher marked printed by a PDF.
TEST(WindowWalk, TheGiftVouchersAreListedByClicksAndKeys) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/bons-achat-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    EDate today;
    today.Today();
    {
      CBonAchats bons;
      for (int numero : {1, 2, 3}) {
        bons.InitBuffer();
        auto* b = static_cast<uint8_t*>(bons.GetBuffer());
        b[CBonAchats::kTypeBon] = CBonAchats::kBonAchat;
        RecordPut<int32_t>(b, CBonAchats::kNumBon, 700 + numero);
        RecordPut<sDate>(b, CBonAchats::kDateEmission, today.GetSDate());
        RecordPut<int32_t>(b, CBonAchats::kEtatBon, CBonAchats::kVendu);
        ASSERT_GE(bons.GDataTable::Insert(), 0);
      }
    }
    const QString pdf = ToQString(GetTempPdfPath(FromQString(LoadText(5636))));
    QFile::remove(pdf);
    user.Modals([&] { user.Command(kCommandPrintBonsAchat); },
                {[&](QWidget* dialog) {
                   auto* impression = dynamic_cast<CPrintBonsAchat*>(dialog);
                   ASSERT_TRUE(impression);
                   user.Tab(impression->GetSheet(), u"Général"_qs);
                   COptionBA* general = impression->GetGeneralPage();
                   user.Click(general->GetChequeButton());
                   EXPECT_LT(impression->GetSheet()->indexOf(impression->GetCustomerPage()), 0);
                   user.Click(general->GetBonAchatButton());
                   EXPECT_GE(impression->GetSheet()->indexOf(impression->GetCustomerPage()), 0);
                   user.Type(general->GetNumeroDe(), u"701"_qs);
                   user.Type(general->GetNumeroA(), u"702"_qs);
                   ASSERT_TRUE(user.PopupItem([&] { e2e::ClickMenuArrow(impression->GetPreviewButton()); },
                                              LoadText(ID_REPORT_PDF)));
                 }});
    ASSERT_TRUE(e2e::WaitFor([&] { return QFile::exists(pdf); }, 10000));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(u"Bon d'achat N° 701"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Bon d'achat N° 702"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"N° 703"_qs)) << text.toStdString();
    CBonAchats bons;
    for (long p = bons.GetFirst(0); p >= 0; p = bons.GetNext())
      EXPECT_EQ(static_cast<const uint8_t*>(bons.GetBuffer())[kBonImprime], 0);
  });
}

// A direct debit typed into the customers' payments window: the mode typed
// into its combo, the amount, then the mandate sequence chosen by a click
// in the cell's list; the window closed by its title-bar button keeps the
// payment with that mode and sequence.
TEST(WindowWalk, ACustomersDirectDebitTakesItsSequenceFromTheCellsList) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/prelevement-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    CClient clients;
    const long client = WalkPaymentsCustomer(clients, "PRL1", "Prélevé");
    ASSERT_GE(client, 0);
    ASSERT_TRUE(WalkPaymentMode("ZPR", "Prélèvement de la visite", CLignesReglements::kTypePrelevement));
    WalkPaymentsWindow ouverte(korvane, user, client);
    auto* vue = ouverte.vue;
    ASSERT_TRUE(vue);
    auto* grille = ouverte.grille;
    ASSERT_TRUE(grille);
    const auto colonne = [&](uint32_t id) { return ouverte.Colonne(id); };
    const int mode = colonne(CLignesReglements::colMode), montant = colonne(CLignesReglements::colMontantDevise);
    const int sequence = colonne(CLignesReglements::colSequence);
    ASSERT_GE(mode, 0);
    ASSERT_GE(montant, 0);
    ASSERT_GE(sequence, 0);
    const int row = grille->model()->rowCount() - 1;
    user.TypeInCell(grille, row, mode, u"ZPR"_qs);
    user.TypeInCell(grille, row, montant, u"40"_qs);
    // A click on the cell, a second one opens its list; RECURRENT clicked.
    ASSERT_TRUE(e2e::ClickCell(grille, row, sequence));
    ASSERT_TRUE(e2e::ClickCell(grille, row, sequence));
    QComboBox* liste = nullptr;
    ASSERT_TRUE(e2e::WaitFor([&] { return (liste = qobject_cast<QComboBox*>(QApplication::focusWidget())) != nullptr; }, 3000));
    ASSERT_EQ(liste->count(), 5);
    ASSERT_TRUE(e2e::ClickComboItem(liste, 3));
    auto* fenetre = qobject_cast<QMdiSubWindow*>(vue->parentWidget());
    ASSERT_TRUE(fenetre);
    user.Close(fenetre);
    CPaiement paiements;
    int nombre = 0;
    for (long pos = paiements.GetFirst(CPaiement::kCleNumero); pos >= 0; pos = paiements.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (std::string(reinterpret_cast<const char*>(p + CPaiement::kCodeTiers)) != "PRL1") continue;
      ++nombre;
      EXPECT_STREQ(reinterpret_cast<const char*>(p + CPaiement::kCodeModeRegl), "ZPR");
      EXPECT_DOUBLE_EQ(RecordGet<double>(p, CPaiement::kMontant), 40);
      EXPECT_EQ(p[dict::Paiement::FinalRecurrentPremierOFF.offset], 3);
    }
    EXPECT_EQ(nombre, 1);
    ouverte.fiches.CloseAllDocuments(true);
  });
}

// The first cell of `calendar`'s month grid that shows day `day` of the
// month it shows (the days of the month before come first).
QModelIndex WalkCalendarDay(QCalendarWidget* calendar, int day) {
  auto* jours = calendar->findChild<QTableView*>();
  if (!jours) return {};
  bool dansLeMois = false;
  for (int r = 1; r < jours->model()->rowCount(); ++r)
    for (int c = 1; c < jours->model()->columnCount(); ++c) {
      const QModelIndex index = jours->model()->index(r, c);
      const int shown = index.data().toInt();
      if (shown == 1) dansLeMois = true;
      if (dansLeMois && shown == day) return index;
    }
  return {};
}

// A payment's date in the customers' payments window: a day the month
// lacks typed into the cell is refused with its text and the payment keeps
// its date; a date typed then goes in; the next one is picked by a click
// in the cell's drop-down calendar; the window closed by its title-bar
// button keeps it.
TEST(WindowWalk, ACustomersPaymentDateIsTypedAndPickedInItsCellsCalendar) {
  QString screenSize;
  if (!walk::UseScreen(&screenSize)) GTEST_SKIP() << "no X server of " << screenSize.toStdString() << " (tools/x-screens.sh)";
  e2e::KorvaneRun korvane(g_tmp.Path() + "/date-reglement-" + screenSize.toStdString());
  korvane.Session([&](e2e::Driver& user) {
    walk::Framed(korvane.Frame(), screenSize);
    CClient clients;
    const long client = WalkPaymentsCustomer(clients, "DAT1", "Daté");
    ASSERT_GE(client, 0);
    ASSERT_TRUE(WalkPaymentMode("ZDT", "Chèque daté", 1));
    WalkPaymentsWindow ouverte(korvane, user, client);
    auto* vue = ouverte.vue;
    ASSERT_TRUE(vue);
    auto* grille = ouverte.grille;
    ASSERT_TRUE(grille);
    const auto colonne = [&](uint32_t id) { return ouverte.Colonne(id); };
    const int mode = colonne(CLignesReglements::colMode), montant = colonne(CLignesReglements::colMontantDevise);
    const int date = colonne(CLignesReglements::colDate);
    ASSERT_GE(mode, 0);
    ASSERT_GE(montant, 0);
    ASSERT_GE(date, 0);
    const auto stockee = [] {
      CPaiement paiements;
      EDate d;
      int nombre = 0;
      for (long pos = paiements.GetFirst(CPaiement::kCleNumero); pos >= 0; pos = paiements.GetNext()) {
        const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
        if (std::string(reinterpret_cast<const char*>(p + CPaiement::kCodeTiers)) != "DAT1") continue;
        d = RecordGet<EDate>(p, CPaiement::kDatePaiement);
        ++nombre;
      }
      EXPECT_LE(nombre, 1);
      return d;
    };
    // This month's days, which the window's period shows.
    EDate aujourdhui;
    aujourdhui.Today();
    const int annee = aujourdhui.GetYear(), mois = aujourdhui.GetMonth();
    const EDate tapee(annee, mois, aujourdhui.GetDay() == 1 ? 2 : 1);
    const EDate choisie(annee, mois, tapee.GetDay() + 1);
    int row = grille->model()->rowCount() - 1;
    user.TypeInCell(grille, row, mode, u"ZDT"_qs);
    user.TypeInCell(grille, row, montant, u"25"_qs);
    // Down writes the line, dated today.
    user.Key(grille, Qt::Key_Down);
    ASSERT_TRUE(e2e::WaitFor([&] { return stockee() == aujourdhui; }, 3000));
    row = 0;
    // 31 February: refused, named, the cell kept; Escape gives it up.
    const QString faux = QStringLiteral("31/02/%1").arg(annee);
    QString refus;
    ASSERT_TRUE(e2e::ClickCell(grille, row, date));
    user.Modals([&] { e2e::TypeKeys(faux + u"\t"_qs); },
                {[&](QWidget* box) {
                  refus = e2e::MessageText(box);
                  user.Answer(box, QMessageBox::Ok);
                }});
    EXPECT_EQ(refus, u"Valeur invalide : "_qs + faux);
    auto* cellule = dynamic_cast<CDateCellule*>(vue->GetGrid().GetEditor());
    ASSERT_TRUE(cellule);
    e2e::PressKey(Qt::Key_Escape);
    EXPECT_TRUE(stockee() == aujourdhui);
    // A date typed in the French order goes in once the line is left.
    ASSERT_TRUE(e2e::ClickCell(grille, row, date));
    e2e::TypeKeys(ToQString(tapee.DateToString()) + u"\t"_qs);
    user.Key(grille, Qt::Key_Down);
    EXPECT_TRUE(e2e::WaitFor([&] { return stockee() == tapee; }, 3000));
    // The next date picked in the cell's calendar: a click on the cell,
    // another opens its editor, a click on its arrow the calendar.
    ASSERT_TRUE(e2e::ClickCell(grille, row, date));
    ASSERT_TRUE(e2e::ClickCell(grille, row, date));
    ASSERT_TRUE(e2e::WaitFor([&] { return (cellule = dynamic_cast<CDateCellule*>(vue->GetGrid().GetEditor())) != nullptr; }, 3000));
    ASSERT_TRUE(e2e::ClickAt(cellule, QPoint(cellule->width() - 6, cellule->height() / 2)));
    QCalendarWidget* calendrier = cellule->calendarWidget();
    ASSERT_TRUE(e2e::WaitFor([&] { return calendrier->isVisible(); }, 3000));
    EXPECT_GE(calendrier->width(), 200);
    EXPECT_EQ(calendrier->locale().language(), QLocale::French);
    const QModelIndex jour = WalkCalendarDay(calendrier, choisie.GetDay());
    ASSERT_TRUE(jour.isValid());
    auto* jours = calendrier->findChild<QTableView*>();
    ASSERT_TRUE(e2e::ClickAt(jours->viewport(), jours->visualRect(jour).center()));
    EXPECT_TRUE(e2e::WaitFor([&] { return !calendrier->isVisible(); }, 3000));
    auto* fenetre = qobject_cast<QMdiSubWindow*>(vue->parentWidget());
    ASSERT_TRUE(fenetre);
    user.Close(fenetre);
    EXPECT_TRUE(stockee() == choisie);
    ouverte.fiches.CloseAllDocuments(true);
  });
}
