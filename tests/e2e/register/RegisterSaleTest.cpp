// A sale at the register through the program's windows: the program
// started on a dossier with a family, two articles, two salespersons and
// a cash payment mode, and a workstation with a scanner and a drawer; the
// salesperson logs in at the first tick, one article is touched on the
// article pad and the other scanned, the sale is paid in cash through the
// payment dialog; the ticket, its lines and its payment are stored, the
// drawer opens and the receipt comes out of the ticket printer on the
// debug port. The program is closed and started again: the screen's panes
// come back as they were left.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/CFolder.h"
#include "data/GDataTable.h"
#include "device/CCOMDriver.h"
#include "device/CDeviceFactory.h"
#include "device/CDeviceNotifyConnection.h"
#include "device/DeviceKey.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/ports/CDumpPortCom.h"
#include "device/ports/CPrintQueue.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/Piece.h"
#include "exchange/bo2fo/CSynchroCaisse.h"
#include "exchange/ui/CImportSynchroDlg.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDbCopy.h"
#include "framework/qt/QtText.h"
#include "framework/stelmo/EFileNameEdit.h"
#include "management/app/CTralonApp.h"
#include "register/screen/CAfficheurForm.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/ticket/dialogs/CVendeurDlg.h"
#include "tests/e2e/register/TessaryRun.h"
#include "tests/register/screen/EcranVenteFixture.h"
#include "tests/register/till/TillDevices.h"

namespace RegisterSaleTest {

namespace fs = std::filesystem;
namespace rs = register_settings;
using e2e::Driver;

// The serial ticket printer.
constexpr int64_t kImprimanteDebug = kDeviceKindSerial | kDeviceClassPosPrinter;

// The register's dossier, made with the register tests' fixtures in a
// dossier of their own, then copied into dossier "Caisse" under `root`,
// which the program opens from its parameter file.
class DossierCaisse : public EcranVenteFixture::EcranVente {
 public:
  void TestBody() override {}
  // Given: the back office's export of an article for this register into
  // that file, the article then removed from the register's own tables.
  std::string archiveSiege;
  void ArticleDuSiege(const std::string& archive) {
    AjouterArticle("CROISSANT", 1.10, [](uint8_t* a) {
      RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, "Croissant au beurre");
      RecordPutText(a, dict::Article::CodeSecondaire.offset, dict::Article::CodeSecondaire.width, "9002");
    });
    SExportBO2FOChoix choix;
    ASSERT_GE(caisse.GetFirst(0), 0);
    choix.caisse = caisse.GetNumCaisse();
    choix.articles = choix.forcer = true;
    choix.fichier = archive.c_str();
    ASSERT_EQ(CSynchroCaisse().ExportToRegisters(choix, nullptr, nullptr), CSynchroCaisse::exportFait);
    GDataTable articles(dict::Article::kTableId);
    char code[dict::Article::CodeArt.width] = "CROISSANT";
    const long pos = articles.GetEqual(0, code, sizeof code);
    ASSERT_GE(pos, 0);
    ASSERT_TRUE(articles.DeleteOne(pos));
  }
  std::string Faire(const std::string& root) {
    SetUp();
    if (HasFatalFailure()) return {};
    Inserer(CFamille::kTableId, [](uint8_t* f) {
      RecordPutText(f, dict::Famille::Code.offset, dict::Famille::Code.width, "BOUL");
      RecordPutText(f, dict::Famille::Libelle.offset, dict::Famille::Libelle.width, "Boulangerie");
    });
    AjouterArticle("PAIN", 1.20, [](uint8_t* a) {
      RecordPutText(a, CArticle::kCodeFam, CArticle::kCodeFamSize, "BOUL");
      RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, "Baguette");
    });
    AjouterArticle("LAIT", 0.95, [](uint8_t* a) {
      RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, "Lait entier");
      RecordPutText(a, dict::Article::CodeSecondaire.offset, dict::Article::CodeSecondaire.width, "9001");
    });
    AjouterModeEspeces();
    // The register of this workstation, in a depot of the dossier.
    EXPECT_GE(dossier.AddDepot("MAG", "Magasin"), 0);
    EXPECT_GE(caisse.GetFirst(0), 0);
    RecordPutText(R::Record(caisse), CIDCaisse::kDepot, CIDCaisse::kDepotSize, "MAG");
    EXPECT_GE(caisse.Update(), 0);
    EXPECT_GE(caisse.AttribuerPoste(caisse.GetFirst(0), nullptr), 0);
    {
      CRegisterSettings::Writer w(settings);
      w.SetNumber(rs::kVentes, rs::kSaisirCodeVendeur, 2);
      w.Set(rs::kCaisse, rs::kModeReglementEspeces, "ESP");
      w.SetBoolean(rs::kReglements, rs::kEspeces, true);
      w.Set(rs::kPeripheriques, rs::kScanner, KeyText(kEssaiScanner, "Douchette").c_str());
      w.Set(rs::kPeripheriques, rs::kTiroir, KeyText(kEssaiDrawer, "Tiroir").c_str());
      // The receipt on the serial ticket printer of the debug port, with
      // the program's standard template.
      w.SetBoolean(rs::kImpressions, rs::kImprimanteTicketSpecifique, true);
      w.Set(rs::kImpressions, rs::kModeleTicketSpecifique, "Standard");
      w.Set(rs::kImpressions, rs::kImprimanteTicket, KeyText(kImprimanteDebug, "Debug").c_str());
      EXPECT_TRUE(w.Commit());
    }
    if (!archiveSiege.empty()) ArticleDuSiege(archiveSiege);
    const std::string data = root + "/Societe/Fenk.0";
    fs::create_directories(data);
    DDicoHandler dico;
    EXPECT_TRUE(dico.Load(TRALON_DIC) && dico.Save(0, (data + "/tralon.dic").c_str(), 0));
    std::string erreur;
    EXPECT_TRUE(EDbCopyFolder(Chaine(dossier.Folder().c_str()), Chaine(data.c_str()), nullptr, erreur)) << erreur;
    fs::copy_file(settings.GetPath().GetString(), data + "/" + CRegisterSettings::FileName(7).GetString());
    TearDown();
    CFolder folder;
    EXPECT_TRUE(folder.Create((root + "/Societe").c_str(), "Caisse", 1, 0, ""));
    return folder.GetPath().GetString();
  }
};

// The workstation's devices: the test scanner and drawer, and a serial
// ticket printer on the debug port, with a driver of no codes of its own
// in `pilotes`.
void ConfigurerPeripheriques(const std::string& pilotes) {
  fs::create_directories(pilotes);
  {
    QFile pilote(QString::fromStdString(pilotes + "/recu.ini"));
    ASSERT_TRUE(pilote.open(QIODevice::WriteOnly));
    pilote.write("[GENERAL]\nNAME=Recu\nTYPE=1\nVERSION=2\n[CODES]\n");
  }
  CCOMDriver::SetDriversFolder(pilotes.c_str());
  CDevicesConfiguration devices(true);
  fs::create_directories(fs::path(devices.GetPath().GetString()).parent_path());
  devices.SetDeviceVariable(kEssaiScanner, "Douchette", "DeviceName", EVariant(Chaine("Douchette")));
  devices.SetDeviceVariable(kEssaiDrawer, "Tiroir", "DeviceName", EVariant(Chaine("Tiroir")));
  devices.SetDeviceVariable(kImprimanteDebug, "Debug", "DeviceName", EVariant(Chaine("Debug")));
  devices.SetDeviceVariable(kImprimanteDebug, "Debug", "Driver", EVariant(Chaine("recu.ini")));
  ASSERT_TRUE(devices.Save());
}

// What the debug port wrote from dump file `premier` on, in order, once
// the print queue has written the receipts it holds (on a thread of its
// own, a moment after the sale on a loaded machine).
std::string Vidages(int premier) {
  CPrintQueue::Get().Drain();
  std::string texte;
  const QDir dumps(ToQString(CDumpPortCom::GetDumpFolder()));
  for (int n = premier; n < CDumpPortCom::GetNextFileNumber(); ++n)
    for (const QString& nom : dumps.entryList({QStringLiteral("%1*.log").arg(n, 8, 10, QLatin1Char('0'))})) {
      QFile dump(dumps.filePath(nom));
      if (dump.open(QIODevice::ReadOnly)) texte += dump.readAll().toStdString();
    }
  return texte;
}

class RegisterSale : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTillDevices();
    m_run = std::make_unique<e2e::TessaryRun>(m_root);
  }
  void TearDown() override {
    m_run.reset();
    CCOMDriver::SetDriversFolder(Chaine());
    // Removed with the suite: the debug port keeps writing into the folder
    // it made under the first test's.
    Roots().push_back(m_root);
  }
  static void TearDownTestSuite() {
    for (const std::string& root : Roots()) fs::remove_all(root);
    Roots().clear();
  }
  static std::vector<std::string>& Roots() {
    static std::vector<std::string> roots;
    return roots;
  }
  std::string m_root = [] {
    std::string pattern = "/tmp/tralon-register-XXXXXX";
    return std::string(mkdtemp(pattern.data()));
  }();
  std::unique_ptr<e2e::TessaryRun> m_run;
};

// The salesperson's login at the first tick: his code, then "Valider".
void Connexion(Driver& user) {
  user.Modal([] {}, [&](QWidget* vendeurs) {
    user.Type(user.Find(vendeurs, CVendeurDlg::IDC_CODE), u"VD"_qs, false);
    user.Click(user.Button(vendeurs, u"Valider"_qs));
  });
}

// A code read by the workstation's scanner, as its driver sends it.
void Scanner(const char* code) {
  CDevice* douchette = CDeviceFactory::GetFactory().Get()->GetCachedDevice(DeviceKey(kEssaiScanner, "Douchette"));
  ASSERT_NE(douchette, nullptr) << "the screen did not open the scanner";
  const Chaine texte(code);
  douchette->GetNotifyConnection().SendEvent({kDeviceNotifyScanData, texte, douchette, 0});
  e2e::Settle();
}

// A 5 note in cash through the payment dialog; the change due shows once
// the sale is stored.
void PayerCinqEnEspeces(Driver& user, CEcranVenteFrame* frame) {
  user.Modals([&] { user.Click(user.Button(frame, u"Règlements"_qs)); },
              {[&](QWidget* reglements) {
                 user.Click(user.Button(reglements, u"5"_qs));
                 user.Click(user.Button(reglements, u"Especes"_qs));
                 // The drawer holds no float: the change is given all the same.
                 user.Modal([&] { user.Click(user.Button(reglements, u"Valider"_qs)); },
                            [&](QWidget* fond) { user.Click(user.Button(fond, u"Oui"_qs)); });
               },
               [&](QWidget* rendu) { user.Click(user.Button(rendu, u"OK"_qs)); }});
}

// The panes shown, by name, and their places.
std::map<QString, QRect> Disposition(const CEcranVenteFrame* frame) {
  std::map<QString, QRect> panes;
  for (const QDockWidget* pane : frame->findChildren<QDockWidget*>())
    if (pane->isVisible()) panes[pane->objectName()] = pane->geometry();
  return panes;
}
// The same panes at the same places, but for the width of a separator,
// which the docking puts on either side when it applies a saved layout.
bool MemeDisposition(const std::map<QString, QRect>& a, const std::map<QString, QRect>& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [nom, place] : a) {
    const auto autre = b.find(nom);
    if (autre == b.end()) return false;
    for (int d : {place.left() - autre->second.left(), place.top() - autre->second.top(),
                  place.right() - autre->second.right(), place.bottom() - autre->second.bottom()})
      if (std::abs(d) > 4) return false;
  }
  return true;
}
std::string Texte(const std::map<QString, QRect>& panes) {
  std::string texte;
  for (const auto& [nom, p] : panes)
    texte += QStringLiteral("%1:%2,%3 %4x%5 ").arg(nom).arg(p.x()).arg(p.y()).arg(p.width()).arg(p.height()).toStdString();
  return texte;
}

// The stored tickets: each one's amount due, lines and payments ("mode
// amount").
struct STicketStocke {
  double net = 0;
  int lignes = 0;
  QStringList reglements;
};
std::vector<STicketStocke> TicketsStockes() {
  std::vector<STicketStocke> tickets;
  CPiece pieces;
  for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) {
    const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (e[CPiece::kTypePiece] != TypePiece::kTicketCaisse) continue;
    STicketStocke t;
    t.net = RecordGet<double>(e, dict::Piece::NetAPayer.offset);
    CLigne lignes;
    for (long l = lignes.GetFirst(0); l >= 0; l = lignes.GetNext())
      t.lignes += std::memcmp(lignes.GetBuffer(), e, CPiece::kTailleIdentite) == 0;
    CPaiement paiements;
    for (long p = paiements.GetFirst(0); p >= 0; p = paiements.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (r[CPaiement::kTypePiece] != TypePiece::kTicketCaisse ||
          std::memcmp(r + CPaiement::kPrefixePiece, e + CPiece::kPrefixePiece, 8) != 0)
        continue;
      t.reglements << QStringLiteral("%1 %2")
                          .arg(QString::fromLatin1(reinterpret_cast<const char*>(r + CPaiement::kCodeModeRegl)))
                          .arg(RecordGet<double>(r, CPaiement::kMontant), 0, 'f', 2);
    }
    tickets.push_back(t);
  }
  return tickets;
}

// The head office's data taken in through the program's menu: an article
// the back office sent, absent from the register, is then sold.
TEST_F(RegisterSale, AnArticleImportedThroughTheMenuIsThenSold) {
  const std::string archive = m_root + "/caisse.b2f";
  std::string dossier;
  {
    DossierCaisse preparation;
    preparation.archiveSiege = archive;
    dossier = preparation.Faire(m_root);
  }
  ASSERT_FALSE(dossier.empty());
  ASSERT_FALSE(HasFailure());
  ConfigurerPeripheriques(m_root + "/pilotes");
  m_run->SetDossier(dossier);
  m_run->Session([&](Driver& user) {
    Connexion(user);
    CEcranVenteFrame* frame = e2e::TessaryRun::WaitForScreen();
    ASSERT_NE(frame, nullptr);
    // Not known yet.
    auto connu = [] {
      GDataTable articles(dict::Article::kTableId);
      char code[dict::Article::CodeArt.width] = "CROISSANT";
      return articles.GetEqual(0, code, sizeof code) >= 0;
    };
    EXPECT_FALSE(connu());
    user.Modal([&] { user.Command(20342); },
               [&](QWidget* dialog) {
                 EXPECT_EQ(dialog->windowTitle(), u"Import des données du Back Office"_qs);
                 // The file source, chosen from the keyboard.
                 user.Key(user.Find(dialog, CImportSynchroDlg::IDC_FICHIER), Qt::Key_Space);
                 auto* chemin = user.Find<EFileNameEdit>(dialog, CImportSynchroDlg::IDC_CHEMIN);
                 ASSERT_NE(chemin, nullptr);
                 user.Type(chemin->GetEdit(), QString::fromStdString(archive), false);
                 user.Click(user.Button(dialog, u"Importer"_qs));
               });
    ASSERT_TRUE(connu());
    Scanner("9002");
    QAbstractItemView* grille = frame->GetReportArticles();
    const std::vector<QStringList> lignes = user.Rows(grille);
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0].value(1), u"CROISSANT"_qs);
    EXPECT_EQ(lignes[0].value(lignes[0].size() - 1), u"1,10"_qs);
    PayerCinqEnEspeces(user, frame);
    const std::vector<STicketStocke> tickets = TicketsStockes();
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_DOUBLE_EQ(tickets[0].net, 1.10);
    EXPECT_EQ(tickets[0].lignes, 1);
  });
}

TEST_F(RegisterSale, ASaleFromTheLoginToThePaymentThenASecondStart) {
  std::string dossier;
  {
    DossierCaisse preparation;
    dossier = preparation.Faire(m_root);
  }
  ASSERT_FALSE(dossier.empty());
  ASSERT_FALSE(HasFailure());
  ConfigurerPeripheriques(m_root + "/pilotes");
  m_run->SetDossier(dossier);
  std::map<QString, QRect> disposition;
  m_run->Session([&](Driver& user) {
    Connexion(user);
    CEcranVenteFrame* frame = e2e::TessaryRun::WaitForScreen();
    ASSERT_NE(frame, nullptr);
    user.Click(user.Button(frame, u"Boulangerie"_qs));
    user.Click(user.Button(frame, u"Baguette"_qs));
    QAbstractItemView* grille = frame->GetReportArticles();
    Scanner("9001");
    const std::vector<QStringList> lignes = user.Rows(grille);
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].value(1), u"PAIN"_qs);
    EXPECT_EQ(lignes[0].value(lignes[0].size() - 1), u"1,20"_qs);
    EXPECT_EQ(lignes[1].value(1), u"LAIT"_qs);
    EXPECT_EQ(lignes[1].value(lignes[1].size() - 1), u"0,95"_qs);
    // The preview shows the last line sold and what is due.
    CAfficheurForm* apercu = frame->GetAfficheurForm();
    ASSERT_NE(apercu, nullptr);
    EXPECT_TRUE(apercu->GetCaption(CAfficheurForm::kSousTotal)->text().startsWith(u"2.15"_qs))
        << apercu->GetCaption(CAfficheurForm::kSousTotal)->text().toStdString();
    EXPECT_TRUE(apercu->GetCaption(CAfficheurForm::kMontant)->text().startsWith(u"0.95"_qs))
        << apercu->GetCaption(CAfficheurForm::kMontant)->text().toStdString();
    const int premierVidage = CDumpPortCom::GetNextFileNumber();
    PayerCinqEnEspeces(user, frame);
    EXPECT_EQ(user.Rows(grille).size(), 0u);
    EXPECT_EQ(g_till.drawersOpened, 1);
    const std::vector<STicketStocke> tickets = TicketsStockes();
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_DOUBLE_EQ(tickets[0].net, 2.15);
    EXPECT_EQ(tickets[0].lignes, 2);
    EXPECT_EQ(tickets[0].reglements, QStringList{u"ESP 5.00"_qs});
    // The receipt: both lines, the total, the cash given and the change.
    const std::string recu = Vidages(premierVidage);
    for (const char* ligne : {"Baguette\r\n  1,000 x 1,20 = 1,20\r\n", "Lait entier\r\n  1,000 x 0,95 = 0,95\r\n",
                              "TOTAL TTC 2,15 EUR", "Esp\x8A" "ces 5,00\r\n", "Rendu monnaie 2,85\r\n"})
      EXPECT_NE(recu.find(ligne), std::string::npos) << ligne << " not in: " << recu;
    disposition = Disposition(frame);
    user.Click(user.Button(frame, u"Quitter"_qs));
    EXPECT_EQ(CEcranVenteFrame::Instance(), nullptr);
  });
  m_run->Session([&](Driver& user) {
    Connexion(user);
    CEcranVenteFrame* frame = e2e::TessaryRun::WaitForScreen();
    ASSERT_NE(frame, nullptr);
    // The screen takes the main window's size a moment after it shows.
    e2e::WaitFor([&] { return MemeDisposition(Disposition(frame), disposition); }, 3000);
    const std::map<QString, QRect> revenue = Disposition(frame);
    EXPECT_TRUE(MemeDisposition(revenue, disposition)) << Texte(revenue) << " after " << Texte(disposition);
    EXPECT_EQ(TicketsStockes().size(), 1u);
  });
}

}  // namespace RegisterSaleTest
