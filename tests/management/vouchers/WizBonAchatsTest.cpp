// The back office's voucher wizard: the routing between its six pages,
// the buttons each page gives, page 6's Finish and its confirmation, the
// settings the choices give the shared generation, and the command: the
// right, the operation's lock held elsewhere, Cancel, No and a refused
// generation each leaving no voucher, the lock free again after each.
#include <gtest/gtest.h>

#include <QLabel>
#include <QAbstractButton>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTreeWidget>
#include <cstring>
#include <string>
#include <vector>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "data/CLockDossier.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/Societe.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/vouchers/CWizBonAchatsSheet.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/controls/CCheckOptionTreeCtrl.h"
#include "ui/controls/GEditCombo.h"

namespace wiz_bons_achat_test {
namespace {

using S = CWizPropertySheet;

// A generation whose insertions are refused from the `refusDes`-th on.
class GenerationRefusee : public CGenerationBonsAchat {
 public:
  int refusDes = 0;

 protected:
  long InsererBon(CBonAchats& bons) override {
    ++m_insertions;
    if (refusDes > 0 && m_insertions >= refusDes) return -1;
    return CGenerationBonsAchat::InsererBon(bons);
  }

 private:
  int m_insertions = 0;
};

class WizBonAchats : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(dossier.IsReady());
    EWistral::ResetCurrentUser();
    uint8_t* societe = dossier.SocieteRecord();
    societe[CSociete::kFideliteActive] = 1;
    RecordPut<uint16_t>(societe, dict::Societe::DureeValiditeFidelite.offset, 6);
    RecordPut<uint16_t>(societe, dict::Societe::ValiditeNoteCreditMois.offset, 12);
  }
  void TearDown() override { EWistral::ResetCurrentUser(); }

  static long Programme(int16_t code, double seuil, double valeur, int32_t gain = CFidelite::kGainBon,
                        bool active = true) {
    CFidelite programmes;
    programmes.InitBuffer();
    auto* f = static_cast<uint8_t*>(programmes.GetBuffer());
    RecordPut<int16_t>(f, CFidelite::kCodeFidelite, code);
    RecordPut<int32_t>(f, CFidelite::kTypeCarte, CFidelite::kParPoints);
    RecordPut<double>(f, CFidelite::kSeuil, seuil);
    RecordPut<int32_t>(f, CFidelite::kTypeGain, gain);
    RecordPut<double>(f, CFidelite::kValeurGain, valeur);
    RecordPutText(f, CFidelite::kLibelle, CFidelite::kLibelleSize, ("P" + std::to_string(code)).c_str());
    f[CFidelite::kActive] = active ? 1 : 0;
    const long pos = programmes.Insert();
    EXPECT_GE(pos, 0);
    return pos;
  }
  static void Porteur(const char* code, int32_t points, const char* famille = "") {
    CClient clients;
    clients.InitBuffer();
    auto* c = static_cast<uint8_t*>(clients.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(c + CClient::kCode), code);
    std::strcpy(reinterpret_cast<char*>(c + CClient::kCodeFamille), famille);
    c[CClient::kFidelite] = 1;
    RecordPut(c, CClient::kDateDebutFidelite, EDate(2020, 1, 1));
    RecordPut<int16_t>(c, dict::Client::DureeFidelite.offset, 9000);
    RecordPut<int32_t>(c, CClient::kPoints, points);
    clients.CalcTotauxFidelite();
    ASSERT_GE(clients.Insert(), 0);
  }
  static std::vector<std::string> Bons() {
    std::vector<std::string> out;
    CBonAchats table;
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
      const auto* b = static_cast<const uint8_t*>(table.GetBuffer());
      out.push_back(std::to_string(b[CBonAchats::kTypeBon]) + ":" + std::to_string(RecordGet<int32_t>(b, CBonAchats::kNumBon)) +
                    ":" + reinterpret_cast<const char*>(b + CBonAchats::kCodeClient));
    }
    return out;
  }
  static unsigned Page(CWizBonAchatsSheet& w) { return w.GetActivePage() ? w.GetActivePage()->GetTemplateId() : 0; }

  PartiesDossier dossier;
};

// Each way through the pages, forward and back, with the buttons each page
// gives; the values stay in the sheet when a page is seen again.
TEST_F(WizBonAchats, ThePagesFollowTheChoices) {
  Programme(1, 100, 5);
  CWizBonAchatsSheet w;
  w.show();
  EXPECT_EQ(Page(w), 4649u);
  EXPECT_EQ(w.GetWizardButtons(), S::kNext);
  EXPECT_EQ(w.windowTitle(), u"Génération de Bons d'achat ou Chèques Cadeau"_qs);

  // Loyalty, every customer: 1 > 2 > 5 > 6, and back 6 > 5 > 2 > 1.
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(Page(w), 4650u);
  EXPECT_EQ(w.m_choix.validite, 6);
  EXPECT_EQ(w.GetWizardButtons(), S::kBack | S::kNext);
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(Page(w), 4653u);
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(Page(w), 4654u);
  EXPECT_EQ(w.GetWizardButtons(), S::kBack | S::kFinish);
  ASSERT_TRUE(w.PressBack());
  EXPECT_EQ(Page(w), 4653u);
  ASSERT_TRUE(w.PressBack());
  EXPECT_EQ(Page(w), 4650u);

  // A selection without a ticked box: Back alone.
  w.findChild<QAbstractButton*>(u"ctl25812"_qs)->click();
  EXPECT_EQ(w.GetWizardButtons(), S::kBack);
  EXPECT_FALSE(w.PressNext());
  // Each selection's way from page 2 to page 5 and back, the boxes
  // clicked in turn from none ticked.
  const struct {
    const char* what;
    int clique;  // the box clicked first
    std::vector<unsigned> avant, arriere;
  } chemins[] = {
      {"families alone", 25814, {4652, 4653}, {4652, 4650}},
      {"both", 25813, {4651, 4652, 4653}, {4652, 4651, 4650}},
      {"customers alone", 25814, {4651, 4653}, {4651, 4650}},
  };
  for (const auto& c : chemins) {
    SCOPED_TRACE(c.what);
    w.findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(c.clique))->click();
    EXPECT_EQ(w.GetWizardButtons(), S::kBack | S::kNext);
    for (unsigned page : c.avant) {
      ASSERT_TRUE(w.PressNext());
      EXPECT_EQ(Page(w), page);
    }
    for (unsigned page : c.arriere) {
      ASSERT_TRUE(w.PressBack());
      EXPECT_EQ(Page(w), page);
    }
  }
  ASSERT_TRUE(w.PressBack());
  EXPECT_EQ(Page(w), 4649u);

  // Offered vouchers and gift cheques: 1 > 6 > 1, the other validity.
  for (const int radio : {25802, 25803}) {
    w.findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(radio))->click();
    ASSERT_TRUE(w.PressNext());
    EXPECT_EQ(Page(w), 4654u);
    EXPECT_EQ(w.m_choix.validite, 12);
    EXPECT_TRUE(w.findChild<QDoubleSpinBox*>(u"ctl25842"_qs)->isVisible());
    EXPECT_TRUE(w.findChild<QSpinBox*>(u"ctl25846"_qs)->isVisible());
    ASSERT_TRUE(w.PressBack());
    EXPECT_EQ(Page(w), 4649u);
  }
  EXPECT_FALSE(w.m_choix.fidelite);
  EXPECT_FALSE(w.m_choix.bonAchat);
}

// Page 5 lists the active voucher programmes with a threshold, all ticked;
// with none ticked Next says 5461 and stays.
TEST_F(WizBonAchats, PageFiveListsTheVoucherProgrammesAndRefusesNone) {
  const long a = Programme(1, 100, 5);
  Programme(2, 0, 5);                                 // no threshold
  Programme(3, 100, 5, CFidelite::kGainRemise);       // a discount
  Programme(4, 100, 5, CFidelite::kGainBon, false);   // inactive
  const long b = Programme(5, 50, 3);
  CWizBonAchatsSheet w;
  w.show();
  ASSERT_TRUE(w.PressNext());
  ASSERT_TRUE(w.PressNext());
  auto* page = dynamic_cast<CWizBonAchat5*>(w.GetActivePage());
  ASSERT_TRUE(page);
  CCheckOptionTreeCtrl* arbre = page->GetArbre();
  ASSERT_EQ(arbre->topLevelItemCount(), 2);
  EXPECT_TRUE(arbre->topLevelItem(0)->text(0).startsWith(u"P1 "_qs));
  EXPECT_TRUE(arbre->topLevelItem(1)->text(0).startsWith(u"P5 "_qs));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(arbre->topLevelItem(i)->checkState(0), Qt::Checked);
  for (int i = 0; i < 2; ++i) arbre->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
  {
    EMessageRecorder messages;
    EXPECT_FALSE(w.PressNext());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content, Chaine("Aucune fidelité sélectionnée !"));
    EXPECT_EQ(Page(w), 4653u);
  }
  arbre->topLevelItem(1)->setCheckState(0, Qt::Checked);
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(w.m_choix.programmes, std::vector<long>{b});
  ASSERT_TRUE(w.PressBack());
  arbre->topLevelItem(0)->setCheckState(0, Qt::Checked);
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(w.m_choix.programmes, (std::vector<long>{a, b}));
}

// Finish on page 6: disabled while the gift cheques' value, the quantity
// or the validity is 0; the expiry date follows the date and the validity,
// a month's and a year's end included; No to 5654 keeps page 6.
TEST_F(WizBonAchats, PageSixEnablesFinishAndAsksForConfirmation) {
  CWizBonAchatsSheet w;
  w.show();
  w.findChild<QAbstractButton*>(u"ctl25803"_qs)->click();
  ASSERT_TRUE(w.PressNext());
  auto* page = dynamic_cast<CWizBonAchat6*>(w.GetActivePage());
  ASSERT_TRUE(page);
  EXPECT_EQ(w.GetWizardButtons(), S::kBack | S::kDisabledFinish);  // value 0
  page->GetValeur()->setValue(15);
  EXPECT_EQ(w.GetWizardButtons(), S::kBack | S::kFinish);
  page->GetQuantite()->setValue(0);
  EXPECT_EQ(w.GetWizardButtons(), S::kBack | S::kDisabledFinish);
  page->GetQuantite()->setValue(3);
  page->GetValidite()->setValue(0);
  EXPECT_EQ(w.GetWizardButtons(), S::kBack | S::kDisabledFinish);
  EXPECT_FALSE(w.PressFinish());
  page->GetValidite()->setValue(1);
  const auto expiration = [&](const EDate& attendue) {
    EXPECT_TRUE(CWizBonAchatsSheet::Expiration(w.m_choix) == attendue) << attendue.DateToString().GetString();
    EXPECT_EQ(page->GetExpiration()->text(), ToQString(attendue.DateToString()));
  };
  page->GetDate()->setDate(QDate(2027, 1, 31));
  expiration(EDate(2027, 2, 28));
  page->GetDate()->setDate(QDate(2026, 12, 31));
  expiration(EDate(2027, 1, 31));
  page->GetValidite()->setValue(14);
  expiration(EDate(2028, 2, 29));
  EXPECT_EQ(w.GetWizardButtons(), S::kBack | S::kFinish);
  {
    EMessageRecorder no;
    no.QueueAnswer(EAppServices::kIdNo);
    EXPECT_FALSE(w.PressFinish());
    ASSERT_EQ(no.Messages().size(), 1u);
    EXPECT_EQ(no.Messages()[0].content, Chaine("Confirmez-vous l'opération ?"));
    EXPECT_EQ(no.Messages()[0].defaultButton, EAppServices::kTaskButtonNo);
    EXPECT_FALSE(w.IsFinished());
    EXPECT_EQ(Page(w), 4654u);
  }
  EMessageRecorder yes;
  yes.QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(w.PressFinish());
  EXPECT_TRUE(w.IsFinished());
  const SParamBonsAchat p = CWizBonAchatsSheet::Parametres(w.m_choix);
  EXPECT_EQ(p.mode, SParamBonsAchat::kSerie);
  EXPECT_TRUE(p.chequesCadeau);
  EXPECT_EQ(p.nombre, 3);
  EXPECT_EQ(p.montant, 15);
  EXPECT_EQ(p.validite, 14);
  EXPECT_TRUE(p.date == EDate(2026, 12, 31));
}

// The choices into the generation's settings: the kinds, and the ranges
// only for a selection (both applying when both are ticked).
TEST_F(WizBonAchats, TheChoicesBecomeTheGenerationsSettings) {
  ChoixBonsAchat c;
  c.tousClients = false;
  c.parClients = c.parFamilles = true;
  c.clientDe = "A";
  c.clientA = "M";
  c.familleDe = "F1";
  c.familleA = "F2";
  c.programmes = {7, 3};
  c.valeur = 9;
  c.quantite = 4;
  SParamBonsAchat p = CWizBonAchatsSheet::Parametres(c);
  EXPECT_EQ(p.mode, SParamBonsAchat::kFidelite);
  EXPECT_TRUE(p.plageClients);
  EXPECT_TRUE(p.plageFamilles);
  EXPECT_EQ(p.programmes, (std::vector<long>{7, 3}));
  EXPECT_EQ(p.nombre, 0);
  EXPECT_EQ(p.montant, 0);
  c.tousClients = true;
  p = CWizBonAchatsSheet::Parametres(c);
  EXPECT_FALSE(p.plageClients);
  EXPECT_FALSE(p.plageFamilles);
  c.fidelite = false;  // offered vouchers
  p = CWizBonAchatsSheet::Parametres(c);
  EXPECT_EQ(p.mode, SParamBonsAchat::kSerie);
  EXPECT_FALSE(p.chequesCadeau);
  EXPECT_TRUE(p.programmes.empty());
  EXPECT_EQ(p.nombre, 4);
  EXPECT_EQ(p.montant, 9);
}

// The run tells its progress: each customer of a loyalty run by its code
// and name, each document of a plain run by its index and caption.
TEST_F(WizBonAchats, TheRunTellsItsProgress) {
  const long programme = Programme(1, 100, 5);
  Porteur("A1", 300);
  Porteur("B1", 10);
  std::vector<std::string> vus;
  CGenerationBonsAchat generation;
  generation.m_progression = [&vus](int index, int total, const Chaine& action, const Chaine&) {
    vus.push_back(std::to_string(index) + "/" + std::to_string(total) + " " + action.GetString());
  };
  generation.m_param.programmes = {programme};
  generation.m_param.validite = 6;
  generation.GenererBonsFidelite(nullptr, nullptr);
  EXPECT_EQ(vus, (std::vector<std::string>{"1/0 A1", "2/0 B1"}));
  vus.clear();
  std::vector<std::string> libelles;
  generation.m_progression = [&libelles](int, int, const Chaine&, const Chaine& detail) {
    libelles.push_back(detail.GetString());
  };
  generation.m_param.mode = SParamBonsAchat::kSerie;
  generation.m_param.chequesCadeau = true;
  generation.m_param.montant = 20;
  generation.m_param.nombre = 2;
  generation.GenererBonsFidelite(nullptr, nullptr);
  EXPECT_EQ(libelles, (std::vector<std::string>{"Chèque Cadeau N° 1", "Chèque Cadeau N° 2"}));
}

// The command: without the right, 5805 and no wizard; the lock held by
// another station, 6657 and no wizard; Cancel, No and a refused insertion
// leave no voucher and no print; a run that finishes writes its vouchers,
// reads the lists again and prints. The lock is free after each.
TEST_F(WizBonAchats, TheCommandLeavesNothingOnEachWayOut) {
  int assistants = 0, rafraichis = 0;
  std::vector<int32_t> imprimes;
  int mode = 0;
  const auto imprimer = [&](const std::vector<int32_t>& bons, int m) {
    imprimes = bons;
    mode = m;
  };
  const auto rafraichir = [&] { ++rafraichis; };
  // Offered vouchers, 3 of 15.00, Finish answered `reponse` (0: Cancel).
  const auto assistant = [&](int reponse) {
    return [&assistants, reponse](CWizBonAchatsSheet& w) {
      ++assistants;
      w.show();
      w.findChild<QAbstractButton*>(u"ctl25802"_qs)->click();
      if (!w.PressNext()) return false;
      auto* page = dynamic_cast<CWizBonAchat6*>(w.GetActivePage());
      if (!page) return false;
      page->GetValeur()->setValue(15);
      page->GetQuantite()->setValue(3);
      if (reponse == 0) {
        w.reject();
        return false;
      }
      EMessageRecorder confirmation;
      confirmation.QueueAnswer(reponse);
      w.PressFinish();
      if (reponse == EAppServices::kIdNo) w.reject();
      return w.IsFinished();
    };
  };
  const auto libre = [] { return CLockDossier(0, CGenerationBonsAchat::kOperation).IsLocked(); };

  EWistral::SetCurrentUser("U1", {});
  {
    EMessageRecorder messages;
    CGenerationBonsAchat generation;
    CWizBonAchatsSheet::Commande(nullptr, generation, assistant(EAppServices::kIdYes), imprimer, rafraichir);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content, Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !"));
  }
  EXPECT_EQ(assistants, 0);
  EWistral::SetCurrentUser("U1", {20251});
  {
    CLockDossier ailleurs(0, CGenerationBonsAchat::kOperation);
    ASSERT_TRUE(ailleurs.IsLocked());
    EMessageRecorder messages;
    CGenerationBonsAchat generation;
    CWizBonAchatsSheet::Commande(nullptr, generation, assistant(EAppServices::kIdYes), imprimer, rafraichir);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].instruction, Chaine("Opération impossible !"));
    EXPECT_EQ(messages.Messages()[0].content, Texte(CGenerationBonsAchat::kMsgEnCoursAilleurs));
    EXPECT_EQ(assistants, 0);
  }
  EXPECT_TRUE(libre());
  for (const int reponse : {0, int{EAppServices::kIdNo}}) {
    EMessageRecorder messages;
    CGenerationBonsAchat generation;
    CWizBonAchatsSheet::Commande(nullptr, generation, assistant(reponse), imprimer, rafraichir);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(Bons().empty());
    EXPECT_TRUE(libre());
  }
  {
    EMessageRecorder messages;
    GenerationRefusee generation;
    generation.refusDes = 2;
    CWizBonAchatsSheet::Commande(nullptr, generation, assistant(EAppServices::kIdYes), imprimer, rafraichir);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].content, Chaine("Aucun bon d'achat n'a été généré !"));
    EXPECT_TRUE(Bons().empty());
    EXPECT_TRUE(libre());
  }
  EXPECT_EQ(rafraichis, 0);
  EXPECT_TRUE(imprimes.empty());
  {
    EMessageRecorder messages;
    CGenerationBonsAchat generation;
    CWizBonAchatsSheet::Commande(nullptr, generation, assistant(EAppServices::kIdYes), imprimer, rafraichir);
    EXPECT_TRUE(messages.Messages().empty());
  }
  EXPECT_EQ(Bons(), (std::vector<std::string>{"1:1:", "1:2:", "1:3:"}));
  EXPECT_EQ(imprimes.size(), 3u);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(rafraichis, 1);
  EXPECT_TRUE(libre());
}

// A loyalty run through the pages: both ranges ticked, a customer inside
// the customer range but outside the family range gets nothing.
TEST_F(WizBonAchats, BothRangesApplyThroughThePages) {
  const long programme = Programme(1, 100, 5);
  Porteur("A1", 300, "F1");
  Porteur("A2", 300, "F9");
  Porteur("Z1", 300, "F1");
  CWizBonAchatsSheet w;
  w.show();
  ASSERT_TRUE(w.PressNext());
  w.findChild<QAbstractButton*>(u"ctl25812"_qs)->click();
  w.findChild<QAbstractButton*>(u"ctl25813"_qs)->click();
  w.findChild<QAbstractButton*>(u"ctl25814"_qs)->click();
  ASSERT_TRUE(w.PressNext());
  auto* clients = dynamic_cast<CWizBonAchatBornes*>(w.GetActivePage());
  ASSERT_TRUE(clients);
  clients->GetDu()->setText(u"A1"_qs);
  clients->GetAu()->setText(u"A2"_qs);
  ASSERT_TRUE(w.PressNext());
  auto* familles = dynamic_cast<CWizBonAchatBornes*>(w.GetActivePage());
  ASSERT_TRUE(familles && familles != clients);
  familles->GetDu()->setText(u"F1"_qs);
  familles->GetAu()->setText(u"F1"_qs);
  ASSERT_TRUE(w.PressNext());
  ASSERT_TRUE(w.PressNext());
  EXPECT_EQ(w.m_choix.programmes, std::vector<long>{programme});
  EMessageRecorder yes;
  yes.QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(w.PressFinish());
  CGenerationBonsAchat generation;
  generation.m_param = CWizBonAchatsSheet::Parametres(w.m_choix);
  generation.GenererBonsFidelite(nullptr, nullptr);
  EXPECT_EQ(Bons(), (std::vector<std::string>{"1:1:A1", "1:2:A1", "1:3:A1"}));
}

}  // namespace
}  // namespace wiz_bons_achat_test
