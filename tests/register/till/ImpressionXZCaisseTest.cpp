// The X and Z print: the parts played on a ticket template whose sections
// write their numbers, the sums of a kind's footer, the float added; the
// dialog's closings of a day and its date check; the whole run to a PDF,
// with the Z's refusal, its confirmation and its closing writes.
#include "register/till/ImpressionXZCaisse.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "business/company/CComptaTables.h"
#include "business/documents/CModeRegl.h"
#include "device/CDeviceReport.h"
#include "device/CDeviceReportList.h"
#include "dict/Piece.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "tests/device/TemplateFiles.h"
#include "tests/fixtures/FrenchFormats.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/register/till/TillDossier.h"
#include "ui/controls/CDateEdit.h"

namespace impression_xz_caisse_test {

const bool kZone = (setenv("TZ", "Europe/Paris", 1), tzset(), true);

using T = TillDossier;

// 10 March 2026, the reported day; the clock shows its evening.
ETimeStamp Jour(int h, int mi = 0) { return T::Local(2026, 3, 10, h, mi, 0); }

class ImpressionXZ : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kZone);
    ASSERT_TRUE(dossier.IsReady());
    CModeRegl modes;
    modes.InitBuffer();
    uint8_t* m = T::Record(modes);
    std::strcpy(reinterpret_cast<char*>(m + CModeRegl::kCode), "XES");
    std::strcpy(reinterpret_cast<char*>(m + CModeRegl::kLibelle), "Especes");
    m[CModeRegl::kNature] = 4;
    ASSERT_GE(modes.Insert(), 0);
  }

  // A ticket of register 001 with one article line per amount, paid in
  // cash of the whole.
  static void Ticket(int32_t numero, const ETimeStamp& quand, std::vector<double> lignes) {
    double total = 0;
    for (double l : lignes) total += l;
    ASSERT_GE(T::TicketVendu(numero, quand, total, lignes), 0);
    ASSERT_GE(T::AjouterPaiement({.montant = total, .quand = quand, .numeroPiece = numero, .mode = "XES"}), 0);
  }

  static OptionsXZ X() {
    OptionsXZ o;
    o.Date = EDate(2026, 3, 10);
    o.Maintenant = Jour(20);
    return o;
  }

  static uint8_t Clos(int32_t numero) {
    GDataTable pieces(CPiece::kTableId);
    for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) {
      const uint8_t* r = T::Record(pieces);
      if (RecordGet<int32_t>(r, CPiece::kNumeroPiece) == numero) return r[dict::Piece::ClosTicket.offset];
    }
    return 0xFF;
  }

  QTemporaryDir reglages;
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData()};
  TillDossier dossier;
};

// Sections 0 to 21 each write "s<n>"; the footer of the family rows (part
// 3, section 4) writes the sums it reads.
std::string ModeleTicket() {
  std::string sections;
  for (int n = 0; n <= 21; ++n) {
    sections += "[S" + std::to_string(n) + "]\r\n";
    sections += n == 4 ? "*f${Ventilation.NumeroLignes}/${Ventilation.TaxeTTCMontantNet}/${Ventilation.Taxe}\r\n"
                       : "*s" + std::to_string(n) + "\r\n";
  }
  return sections;
}

uint32_t SansDonnees(SDeviceReportBase*) { return 0; }

// Two tickets of the day: one family row (two lines), one salesperson,
// one location, one payment mode, one VAT rate; no later settlement, so
// kind 4 plays none of its three sections. The float of this register is
// added to the computed cash, not the other register's.
TEST_F(ImpressionXZ, ATicketTemplatePlaysTheKindsInOrderAndTheFooterSumsTheRows) {
  TemplateFolder dossierModeles;
  SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, dossierModeles / "Modeles");
  std::string plan = std::string("{") + kFamilleXZCaisse + "\r\n";
  for (int n = 0; n <= 21; ++n) plan += ">S" + std::to_string(n) + "\r\n";
  WriteFile(dossierModeles / "Modeles/Caisse.msv", plan + "}\r\n");
  const Chaine chemin = dossierModeles / "Modeles/XZ.krd";
  WriteFile(chemin, TemplateText(kFamilleXZCaisse, "Essai", ModeleTicket()));

  ASSERT_GE(T::Mouvement("001", T::kInit, 100, Jour(8)), 0);
  ASSERT_GE(T::Mouvement("002", T::kInit, 55, Jour(8)), 0);
  Ticket(1, Jour(10), {12});
  Ticket(2, Jour(11), {24});

  SZCaisse requete;
  requete.modelePath = chemin;
  CCalculXZCaisse calcul(X());
  calcul.Calculer(requete.xz, *requete.ventilation);
  const double especes = requete.xz.TotalCalcule(0);
  CDeviceReport rendu;
  rendu.Init(&requete, &XZCaisseDeviceCbk, &XZCaisseInitCbk);
  const std::string texte = rendu.GetResult().GetString();
  EXPECT_EQ(texte,
            "s0\r\ns1\r\ns2\r\ns3\r\nf2/36.00/6.00\r\ns5\r\ns6\r\ns7\r\ns8\r\ns9\r\ns10\r\ns11\r\ns12\r\ns13\r\n"
            "s17\r\ns18\r\ns19\r\ns20\r\ns21");
  EXPECT_DOUBLE_EQ(requete.xz.TotalCalcule(0), especes + 100);
  EXPECT_DOUBLE_EQ(requete.xz.MontantDeclare(0), especes + 100);
  SpecialZelkPath::Reset();
}

// The X/Z template that comes with the program, found by its family and
// name beside the program: the counts of the day, each breakdown with its
// rows and its total, the totals of the till and what was declared, the
// amounts with the dossier's decimals as a French shop reads them.
TEST_F(ImpressionXZ, TheDeliveredTemplatePrintsTheDayAndItsTotals) {
  FrenchFormats formats;
  SpecialZelkPath::Reset();
  const Chaine chemin = CDeviceReportList(true, true).GetModelePathName(kFamilleXZCaisse, "Standard");
  ASSERT_FALSE(chemin.IsEmpty());
  ASSERT_GE(T::Mouvement("001", T::kInit, 100, Jour(8)), 0);
  Ticket(1, Jour(10), {12});
  Ticket(2, Jour(11), {24, 1.5});
  SZCaisse requete;
  requete.modelePath = chemin;
  CCalculXZCaisse calcul(X());
  calcul.Calculer(requete.xz, *requete.ventilation);
  CDeviceReport rendu;
  rendu.Init(&requete, &XZCaisseDeviceCbk, &XZCaisseInitCbk);
  const std::string texte = rendu.GetResult().GetString();
  for (const char* ligne :
       {"Caisse ", "Tickets de vente : 2\r\n", "Tickets sans vente : 0\r\n", "Articles vendus : 3,000\r\n",
        "Panier moyen TTC : 18,75\r\n", "Articles par ticket : 1,500\r\n", "{(Gras)}Ventes par famille{(NonGras)}\r\n",
        "Total TTC 37,50 HT 31,25\r\n", "{(Gras)}Ventes par vendeur{(NonGras)}\r\n",
        "{(Gras)}R\xE8glements{(NonGras)}\r\n", "(2) 37,50\r\n", "Total r\xE8glements 37,50\r\n",
        "{(Gras)}TVA{(NonGras)}\r\n", "TVA 6,25\r\n", "Esp\xE8" "ces 137,50\r\n", "Avoirs 0,00\r\n",
        "Esp\xE8" "ces 137,50 \xE9" "cart 0,00\r\n", "{(Coupure)}"})
    EXPECT_NE(texte.find(ligne), std::string::npos) << ligne << " not in:\n" << texte;
  // No later settlement that day: its breakdown prints nothing.
  EXPECT_EQ(texte.find("diff\xE9r\xE9s"), std::string::npos) << texte;
}

// A ticket paid with a note that leaves change: the cash row shows the
// note, the change row takes it back, and the payments' total is what
// the till kept, the day's sales.
TEST_F(ImpressionXZ, TheChangeGivenBackComesOffThePaymentsTotal) {
  FrenchFormats formats;
  SpecialZelkPath::Reset();
  ASSERT_GE(T::TicketVendu(1, Jour(10), 3.35, {3.35}, 6.65), 0);
  ASSERT_GE(T::AjouterPaiement({.montant = 10, .quand = Jour(10), .numeroPiece = 1, .mode = "XES"}), 0);
  SZCaisse requete;
  requete.modelePath = CDeviceReportList(true, true).GetModelePathName(kFamilleXZCaisse, "Standard");
  ASSERT_FALSE(requete.modelePath.IsEmpty());
  CCalculXZCaisse calcul(X());
  calcul.Calculer(requete.xz, *requete.ventilation);
  CDeviceReport rendu;
  rendu.Init(&requete, &XZCaisseDeviceCbk, &XZCaisseInitCbk);
  const std::string texte = rendu.GetResult().GetString();
  for (const char* ligne : {"Especes (1) 10,00\r\n", "Rendu monnaie (1) -6,65\r\n", "Total r\xE8glements 3,35\r\n"})
    EXPECT_NE(texte.find(ligne), std::string::npos) << ligne << " not in:\n" << texte;
}

// A part that fails stops the rest; the callback tells its caller.
TEST_F(ImpressionXZ, APartThatFailsStopsTheReport) {
  Ticket(1, Jour(10), {12});
  SZCaisse requete;
  CCalculXZCaisse calcul(X());
  calcul.Calculer(requete.xz, *requete.ventilation);
  // A device report with sections 0 and 1 only: part 1 (section 2) fails.
  CDeviceReport rendu;
  requete.planPath = Chaine();
  rendu.Init(&requete, nullptr, nullptr);
  PTableau<Chaine> lignes;
  lignes.Add("*a");
  rendu.AddSection(0, lignes);
  rendu.AddSection(1, lignes);
  EXPECT_EQ(XZCaisseDeviceCbk(&requete), 1u);
}

// The closings of a day: one hides the combo and is the one reprinted;
// two show it; none disables the ticket printer while reprinting.
TEST_F(ImpressionXZ, TheClosingsOfTheChosenDay) {
  const ETimeStamp premiere = Jour(12), seconde = Jour(18, 30);
  for (const auto& [numero, cloture] : {std::pair{1, premiere}, std::pair{2, premiere}, std::pair{3, seconde}}) {
    const long pos = T::AjouterTicket({.numero = numero, .quand = Jour(9), .clos = 1});
    GDataTable pieces(CPiece::kTableId);
    ASSERT_GE(pieces.RePos(pos), 0);
    RecordPut<ETimeStamp>(T::Record(pieces), dict::Piece::HorodatageCloture.offset, cloture);
    ASSERT_GE(pieces.Update(pos), 0);
  }
  ASSERT_GE(T::AjouterTicket({.numero = 4, .quand = T::Local(2026, 3, 9, 9, 0, 0), .clos = 1}), 0);
  {
    GDataTable pieces(CPiece::kTableId);
    for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext())
      if (RecordGet<int32_t>(T::Record(pieces), CPiece::kNumeroPiece) == 4) {
        RecordPut<ETimeStamp>(T::Record(pieces), dict::Piece::HorodatageCloture.offset,
                              T::Local(2026, 3, 9, 19, 0, 0));
        ASSERT_GE(pieces.Update(pos), 0);
        break;
      }
  }
  auto* provider = new SPrintZCaisse;
  std::unique_ptr<SPrintZCaisse> garde(provider);
  SZCaisse requete;
  CPrintZCaisse dialogue(provider, &requete, false);
  dialogue.SetCaption("Impression du Z de Caisse");
  dialogue.SetMaintenant(Jour(20));
  dialogue.OnInitDialog();
  dialogue.show();
  EXPECT_TRUE(dialogue.GetReimprimerBox()->isVisible());
  EXPECT_EQ(dialogue.GetDateEdit()->GetDate(), EDate(2026, 3, 10));

  dialogue.GetReimprimerBox()->click();
  EXPECT_EQ(dialogue.GetClotures(), (std::vector<ETimeStamp>{premiere, seconde}));
  EXPECT_TRUE(dialogue.GetCloturesCombo()->isVisible());
  EXPECT_EQ(dialogue.GetCloturesCombo()->count(), 2);
  EXPECT_TRUE(dialogue.GetImprimanteTicketBox()->isEnabled());
  EXPECT_FALSE(dialogue.GetCentraliserBox()->isEnabled());
  dialogue.GetCloturesCombo()->setCurrentIndex(1);
  EXPECT_EQ(dialogue.GetClotureChoisie(), seconde);

  dialogue.GetDateEdit()->setDate(QDate(2026, 3, 9));
  EXPECT_EQ(dialogue.GetClotures().size(), 1u);
  EXPECT_FALSE(dialogue.GetCloturesCombo()->isVisible());
  EXPECT_EQ(dialogue.GetClotureChoisie(), T::Local(2026, 3, 9, 19, 0, 0));

  dialogue.GetDateEdit()->setDate(QDate(2026, 3, 8));
  EXPECT_TRUE(dialogue.GetClotures().empty());
  EXPECT_FALSE(dialogue.GetImprimanteTicketBox()->isEnabled());
  EXPECT_TRUE(dialogue.GetClotureChoisie().IsNull());

  dialogue.GetReimprimerBox()->click();
  EXPECT_TRUE(dialogue.GetImprimanteTicketBox()->isEnabled());
  EXPECT_FALSE(dialogue.GetCloturesCombo()->isVisible());

  // A day after today is refused and the dialog stays open.
  dossier.Messages().Clear();
  dialogue.GetDateEdit()->setDate(QDate(2026, 3, 11));
  dialogue.OnPdf();
  EXPECT_EQ(dialogue.GetOutputCommand(), 0);
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(std::string(dossier.Messages().Messages()[0].content.GetString()),
            "Vous ne pouvez clôturer à une date future");
}

// The whole run on a page model, to a PDF.
class ImpressionXZPage : public ImpressionXZ {
 protected:
  void SetUp() override {
    ImpressionXZ::SetUp();
    static QTemporaryDir temporaire;
    qputenv("TMPDIR", temporaire.path().toUtf8());
    ASSERT_TRUE(modeles.isValid());
    bibliotheque = std::make_unique<ObjLib>(FromQString(modeles.path()), "FR");
    bibliothequeAvant = SPrintOption::GetServices().modelLibrary;
    SPrintOption::GetServices().modelLibrary = [this] { return bibliotheque.get(); };
    for (const char* titre : {"X de Caisse", "Z de Caisse"}) {
      if (!modelesPropres) break;
      QFile file(QDir(modeles.path()).filePath(QStringLiteral("Modeles/%1.xml").arg(QString::fromUtf8(titre))));
      QDir().mkpath(QFileInfo(file).path());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      QByteArray text = "<model family=\"X/Z de Caisse!" + QByteArray(titre) + "\" name=\"Standard\" margin=\"10\">\n";
      for (int n = 0; n <= 19; ++n) {
        QByteArray champ = n % 3 == 2 ? " {Ventilation.Libelle} {Ventilation.TaxeTTCMontantNet:2}" : "";
        text += "<section number=\"" + QByteArray::number(n) + "\" height=\"6\"><text x=\"0\" y=\"0\" w=\"180\" h=\"5\">p" +
                QByteArray::number(n) + champ + "</text></section>\n";
      }
      file.write(text + "</model>\n");
    }
    bibliotheque->Refresh();
  }
  void TearDown() override { SPrintOption::GetServices().modelLibrary = bibliothequeAvant; }

  // One run, the dialog ended with the PDF command; the PDF's text.
  QString Lancer(bool cloture, ResultatXZCaisse& resultat,
                 const std::function<void(CPrintZCaisse&)>& choisir = nullptr) {
    Chaine titre;
    titre.LoadString(cloture ? 6717 : 6680);
    const QString pdf = ToQString(GetTempPdfPath(titre));
    QFile::remove(pdf);
    ServicesXZCaisse services;
    services.maintenant = Jour(20);
    services.executerDialogue = [&](CPrintZCaisse& dialogue) {
      dialogue.OnInitDialog();
      EXPECT_EQ(dialogue.GetReimprimerBox()->isHidden(), !cloture);
      EXPECT_GT(dialogue.GetModelCombo()->count(), 0);
      if (choisir) choisir(dialogue);
      dialogue.OnPdf();
      return dialogue.GetOutputCommand();
    };
    services.afficherPiecesEnAttente = [this] { ++listesAttente; };
    CRegisterSettings settings;
    settings.Open(FromQString(reglages.filePath(QStringLiteral("caisse.ini"))));
    resultat = cloture ? CommandeClotureCaisse(settings, services) : CommandeXCaisse(settings, services);
    return QFile::exists(pdf) ? PdfText(pdf) : QString();
  }

  QTemporaryDir modeles;
  std::unique_ptr<ObjLib> bibliotheque;
  std::function<ObjLib*()> bibliothequeAvant;
  int listesAttente = 0;
  bool modelesPropres = true;
};

// The models that come with the program.
class ImpressionXZLivre : public ImpressionXZPage {
 protected:
  void SetUp() override {
    modelesPropres = false;
    ImpressionXZPage::SetUp();
  }
};

// The X on the program's own model: the ticket counts, the rows of each
// kind with their totals, the computed cash with the float.
TEST_F(ImpressionXZLivre, TheProgramsModelShowsTheCountsRowsAndTotals) {
  ASSERT_GE(T::Mouvement("001", T::kInit, 100, Jour(8)), 0);
  Ticket(1, Jour(10), {12});
  ResultatXZCaisse resultat;
  const QString texte = Lancer(false, resultat);
  EXPECT_EQ(resultat, ResultatXZCaisse::Imprime);
  for (const char* attendu : {"X de Caisse", "Tickets avec vente : 1", "Ventes par famille", "par mode",
                              "Especes 1 12.00", "Ventes par taux de TVA", "Totaux de caisse",
                              "112.00 112.00 0.00 Ch"})
    EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << " not in: " << texte.toStdString();
  EXPECT_FALSE(texte.contains(QStringLiteral("Règlements ultérieurs")));
}

// The page of the program's model gives the payments as the receipt's
// template does: the note handed over, the change given back taken off,
// their total what the till kept.
TEST_F(ImpressionXZLivre, TheChangeGivenBackComesOffThePagesPaymentsTotal) {
  ASSERT_GE(T::TicketVendu(1, Jour(10), 3.35, {3.35}, 6.65), 0);
  ASSERT_GE(T::AjouterPaiement({.montant = 10, .quand = Jour(10), .numeroPiece = 1, .mode = "XES"}), 0);
  ResultatXZCaisse resultat;
  const QString texte = Lancer(false, resultat);
  EXPECT_EQ(resultat, ResultatXZCaisse::Imprime);
  const int debut = texte.indexOf(QStringLiteral("Règlements par mode"));
  ASSERT_GE(debut, 0) << texte.toStdString();
  const QString reglements = texte.mid(debut, texte.indexOf(QStringLiteral("Ventes par taux"), debut) - debut);
  for (const char* attendu : {"Especes 1 10.00", "Rendu monnaie 1 -6.65", "Total 2 3.35"})
    EXPECT_TRUE(reglements.contains(QString::fromUtf8(attendu))) << attendu << " not in: " << reglements.toStdString();
}

// The dialog's printer is the register's receipt printer until the user
// chose one in the dialog, which it keeps from then on.
TEST_F(ImpressionXZPage, TheDialogsPrinterIsTheRegistersUntilOneIsChosen) {
  const DeviceKey caisse(kDeviceKindSerial | kDeviceClassPosPrinter, "Imprimante ticket");
  const DeviceKey autre(kDeviceKindSerial | kDeviceClassPosPrinter, "Autre imprimante");
  {
    CRegisterSettings settings;
    ASSERT_TRUE(settings.Open(FromQString(reglages.filePath(QStringLiteral("caisse.ini")))));
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.SetDevice(register_settings::kImpressions, register_settings::kImprimanteTicket, caisse) && w.Commit());
  }
  Ticket(1, Jour(10), {12});
  ResultatXZCaisse resultat;
  Lancer(false, resultat, [&](CPrintZCaisse& dialogue) {
    EXPECT_EQ(dialogue.m_imprimanteTicket, caisse);
    dialogue.m_imprimanteTicket = autre;
  });
  Lancer(false, resultat, [&](CPrintZCaisse& dialogue) { EXPECT_EQ(dialogue.m_imprimanteTicket, autre); });
}

TEST_F(ImpressionXZPage, AnXPrintsItsPartsAndWritesNothing) {
  Ticket(1, Jour(10), {12});
  ResultatXZCaisse resultat;
  // The report goes to the engine under the title the user knows.
  auto& creer = SPrintOption::GetServices().createReport;
  const auto creerAvant = creer;
  std::vector<std::string> titres;
  creer = [&](const Chaine& titre, const ReportCallback& rappel, SPrintBase* provider, CompositeDoc* composite, int mode) {
    titres.emplace_back(titre.GetString());
    return creerAvant(titre, rappel, provider, composite, mode);
  };
  const QString texte = Lancer(false, resultat);
  creer = creerAvant;
  EXPECT_EQ(titres, std::vector<std::string>{"X de Caisse"});
  EXPECT_EQ(resultat, ResultatXZCaisse::Imprime);
  EXPECT_TRUE(texte.contains(QStringLiteral("p0 p1 p2"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("p11 Especes 12.00 p12"))) << texte.toStdString();
  EXPECT_FALSE(texte.contains(QStringLiteral("p13"))) << texte.toStdString();  // no later settlement
  EXPECT_TRUE(texte.contains(QStringLiteral("p19")));
  EXPECT_EQ(Clos(1), 0);
}

// Nothing since the last closing: 6104, no PDF. A held ticket refuses
// the Z and opens the held list. Then a Z answered No writes nothing, and
// answered Yes closes the ticket.
TEST_F(ImpressionXZPage, TheZIsRefusedConfirmedOrNot) {
  ResultatXZCaisse resultat;
  dossier.Messages().Clear();
  EXPECT_TRUE(Lancer(false, resultat).isEmpty());
  EXPECT_EQ(resultat, ResultatXZCaisse::RienAImprimer);
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(std::string(dossier.Messages().Messages()[0].content.GetString()), "Il n'y a rien à imprimer");

  Ticket(1, Jour(10), {12});
  {
    CPieceFO attente;
    T::NouvellePiece(attente, 24, "001", 7);
    ASSERT_GE(attente.Insert(), 0);
    dossier.Messages().Clear();
    EXPECT_TRUE(Lancer(true, resultat).isEmpty());
    EXPECT_EQ(resultat, ResultatXZCaisse::Annule);
    EXPECT_EQ(listesAttente, 1);
    ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
    attente.SetKeyRange(0, nullptr, 0, nullptr, 0);
    ASSERT_GE(attente.GetFirst(0), 0);
    ASSERT_TRUE(attente.DeleteOne());
  }

  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(Lancer(true, resultat).isEmpty());
  EXPECT_EQ(resultat, ResultatXZCaisse::Imprime);
  EXPECT_EQ(Clos(1), 0);

  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(Lancer(true, resultat).contains(QStringLiteral("Especes 12.00")));
  EXPECT_EQ(resultat, ResultatXZCaisse::Cloture);
  EXPECT_EQ(Clos(1), 1);

  // The day's one closing reprinted: its ticket again, no question asked.
  dossier.Messages().Clear();
  const auto reimprimer = [](CPrintZCaisse& dialogue) {
    dialogue.GetReimprimerBox()->click();
    EXPECT_EQ(dialogue.GetClotures().size(), 1u);
    EXPECT_FALSE(dialogue.GetCloturesCombo()->isVisibleTo(&dialogue));
  };
  EXPECT_TRUE(Lancer(true, resultat, reimprimer).contains(QStringLiteral("Especes 12.00")));
  EXPECT_EQ(resultat, ResultatXZCaisse::Imprime);
  EXPECT_TRUE(dossier.Messages().Messages().empty());

  // A reprint of a day without closing has nothing to print.
  const auto autreJour = [](CPrintZCaisse& dialogue) {
    dialogue.GetReimprimerBox()->click();
    dialogue.GetDateEdit()->setDate(QDate(2026, 3, 9));
    EXPECT_TRUE(dialogue.GetClotures().empty());
  };
  EXPECT_TRUE(Lancer(true, resultat, autreJour).isEmpty());
  EXPECT_EQ(resultat, ResultatXZCaisse::RienAImprimer);
}

}  // namespace impression_xz_caisse_test
