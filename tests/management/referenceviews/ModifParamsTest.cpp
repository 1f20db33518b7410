// The dialogs "Appliquer les modifications..." that carry a family's
// changed settings to its articles, customers and suppliers.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CClient.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CFourn.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/FamilleFourn.h"
#include "dict/Fourn.h"
#include "dict/Societe.h"
#include "management/referenceviews/CFamArrondi.h"
#include "management/referenceviews/CFamCliView.h"
#include "management/referenceviews/CFamilleView.h"
#include "management/referenceviews/CModifParams.h"
#include "ui/views/EPropertySheet.h"
#include <QComboBox>
#include "tests/management/referenceviews/ReferenceViewFixture.h"

namespace modif_params_test {

namespace {
namespace A = dict::Article;
namespace F = dict::Famille;
using G = IModifParams;

class ModifParams : public ReferenceViewFixture {
 protected:
  void SetUp() override {
    ReferenceViewFixture::SetUp();
    InstallModifParams();
  }
  static long Article(const char* code, const char* famille, double coeff) {
    return Insert(A::kTableId, [&](uint8_t* r) {
      RecordPutText(r, A::CodeArt.offset, A::CodeArt.width, code);
      RecordPutText(r, A::Designation.offset, A::Designation.width, code);
      RecordPutText(r, A::CodeFam.offset, A::CodeFam.width, famille);
      RecordPut(r, A::PxAchat.offset, 10.0);
      RecordPut(r, A::PxRevient.offset, 10.0);
      RecordPut(r, A::Coeff0.offset, coeff);
      RecordPut(r, A::PxVenteHT0.offset, 10.0 * coeff);
    });
  }
  static std::vector<uint8_t> Stored(uint32_t table, long position) {
    GDataTable records(static_cast<int>(table));
    records.RePos(position, true);
    const auto* r = static_cast<const uint8_t*>(records.GetBuffer());
    return std::vector<uint8_t>(r, r + records.GetSizeBuffer());
  }
  static CModifParams* Dialog(IModifParams* params) { return dynamic_cast<CModifParams*>(params); }
  // Presses OK in the next modal dialog.
  static void OkNext() {
    OnNextModal([](QWidget* modal) {
      modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
  }
  // The article family PLOMB, coefficient 3 and method 10 on tariff 1.
  std::vector<uint8_t> m_famille = [] {
    std::vector<uint8_t> f(F::kSize, 0);
    RecordPutText(f.data(), F::Code.offset, F::Code.width, "PLOMB");
    RecordPutText(f.data(), F::Libelle.offset, F::Libelle.width, "Plomberie");
    RecordPut(f.data(), F::Coeff0.offset, 3.0);
    RecordPut<int16_t>(f.data(), F::MethodeArrondi0.offset, 10);
    f[F::Option2.offset] = 1;
    return f;
  }();
};

TEST_F(ModifParams, TheArticleDialogShowsItsBoxesAndTheScaleModesOnes) {
  std::unique_ptr<IModifParams> params = IModifParams::Create(G::kindArticles, m_famille.data());
  CModifParams* dialog = Dialog(params.get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Appliquer les modifications...");
  EXPECT_EQ(dialog->GetTexte()->text(),
            ToQString(Chaine("Cliquez sur 'OK' pour appliquer les nouveaux paramètres à l'ensemble des articles "
                             "appartenant à la famille PLOMB - Plomberie")));
  // Outside scale mode there is no weighable box.
  EXPECT_EQ(dialog->GetGroupes().size(), 28u);
  EXPECT_EQ(dialog->GetGroupes().front(), G::grpCoefficients);
  EXPECT_EQ(dialog->GetCase(G::grpPesable), nullptr);
  EXPECT_EQ(dialog->GetCase(G::grpUniteCodeBarre)->text(), ToQString(Chaine("Unité Code Barre")));
  params.reset();

  auto* societe = static_cast<uint8_t*>(EAppServices::Get()->GetSociete()->GetBuffer());
  societe[dict::Societe::ParamBaremeWeighing.offset] = 1;
  params = IModifParams::Create(G::kindArticles, m_famille.data());
  dialog = Dialog(params.get());
  EXPECT_EQ(dialog->GetGroupes().size(), 29u);
  ASSERT_NE(dialog->GetCase(G::grpPesable), nullptr);
  EXPECT_EQ(dialog->GetCase(G::grpUniteCodeBarre)->text(), ToQString(Chaine("Unité de pesage")));
  societe[dict::Societe::ParamBaremeWeighing.offset] = 0;
}

TEST_F(ModifParams, ARecalculationAsksFirstAndOnlyTheCheckedGroupsReachTheFamilysArticles) {
  const long a1 = Article("A1", "PLOMB", 2), a2 = Article("A2", "PLOMB", 2), autre = Article("B1", "ELEC", 2);
  const std::vector<uint8_t> avant = Stored(A::kTableId, autre);
  std::unique_ptr<IModifParams> params = IModifParams::Create(G::kindArticles, m_famille.data());
  params->Cocher(G::grpCoefficients);
  params->AvertirRecalcul();
  EXPECT_TRUE(Dialog(params.get())->IsCoche(G::grpCoefficients));
  EXPECT_FALSE(Dialog(params.get())->IsCoche(G::grpImprimableVentes));

  // No to 6902: cancelled.
  {
    EMessageRecorder recorder;
    recorder.QueueAnswer(EAppServices::kIdNo);
    OkNext();
    EXPECT_FALSE(params->Proposer(nullptr));
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_TRUE(Heard(recorder, CModifParams::kAvertissementRecalcul));
  }
  EXPECT_DOUBLE_EQ(RecordGet<double>(Stored(A::kTableId, a1).data(), A::Coeff0.offset), 2);

  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdYes);
  OkNext();
  ASSERT_TRUE(params->Proposer(nullptr));
  // Nothing is written before the family view applies the dialog.
  EXPECT_DOUBLE_EQ(RecordGet<double>(Stored(A::kTableId, a1).data(), A::Coeff0.offset), 2);
  EXPECT_EQ(params->Appliquer(), 2);
  for (long p : {a1, a2}) {
    const std::vector<uint8_t> r = Stored(A::kTableId, p);
    EXPECT_DOUBLE_EQ(RecordGet<double>(r.data(), A::Coeff0.offset), 3);
    EXPECT_EQ(RecordGet<int16_t>(r.data(), A::MethodeArrondi0.offset), 10);
    EXPECT_DOUBLE_EQ(RecordGet<double>(r.data(), A::PxVenteHT0.offset), 30);
    // Not checked: the printable flag stays.
    EXPECT_EQ(r[A::Option2.offset], 0);
    EXPECT_TRUE(RecordGet<EDate>(r.data(), A::DateModification.offset).IsValid());
  }
  EXPECT_EQ(Stored(A::kTableId, autre), avant);
  ASSERT_EQ(recorder.Messages().size(), 2u);
  EXPECT_EQ(ToQString(recorder.Messages()[1].instruction + recorder.Messages()[1].content).trimmed(),
            ToQString(Chaine("2 Fiche(s) Article modifiée(s)")));
}

// At the register the article dialog offers the sales-screen setting
// alone, asks nothing even when prices would be recalculated, and copies
// that one setting to the family's articles with their stamp and a count.
TEST_F(ModifParams, TheRegisterCarriesTheSalesScreenSettingAlone) {
  m_dossier.App().SetFrontOffice(true);
  struct Retour {
    TestAppServices& app;
    ~Retour() { app.SetFrontOffice(false); }
  } retour{m_dossier.App()};
  const long a1 = Article("A1", "PLOMB", 2), a2 = Article("A2", "PLOMB", 2), autre = Article("B1", "ELEC", 2);
  const std::vector<uint8_t> avant = Stored(A::kTableId, autre);
  m_famille[F::AffichageEcranVente.offset] = 2;
  std::unique_ptr<IModifParams> params = IModifParams::Create(G::kindArticles, m_famille.data());
  CModifParams* dialog = Dialog(params.get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetGroupes(), std::vector<int>{G::grpAfficherVente});
  EXPECT_EQ(dialog->findChildren<QCheckBox*>().size(), 1);
  EXPECT_EQ(dialog->GetCase(G::grpAfficherVente)->text(), QStringLiteral("Afficher dans l'écran de vente"));
  EXPECT_EQ(dialog->GetCase(G::grpAfficherVente)->objectName(), QStringLiteral("ctl28150"));
  params->Cocher(G::grpCoefficients);  // no box of the register's
  params->Cocher(G::grpAfficherVente);
  params->AvertirRecalcul();
  EMessageRecorder recorder;
  OkNext();
  ASSERT_TRUE(params->Proposer(nullptr));
  EXPECT_TRUE(recorder.Messages().empty()) << "no question at the register";
  EXPECT_EQ(params->Appliquer(), 2);
  for (long p : {a1, a2}) {
    const std::vector<uint8_t> r = Stored(A::kTableId, p);
    EXPECT_EQ(r[A::AffichageEcranVente.offset], 2);
    EXPECT_DOUBLE_EQ(RecordGet<double>(r.data(), A::Coeff0.offset), 2) << "nothing else is copied";
    EXPECT_TRUE(RecordGet<EDate>(r.data(), A::DateModification.offset).IsValid());
  }
  EXPECT_EQ(Stored(A::kTableId, autre), avant);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].instruction + recorder.Messages()[0].content).trimmed(),
            ToQString(Chaine("2 Fiche(s) Article modifiée(s)")));
}

TEST_F(ModifParams, NothingCheckedWritesNothingAndSaysNothing) {
  const long a1 = Article("A1", "PLOMB", 2);
  const std::vector<uint8_t> avant = Stored(A::kTableId, a1);
  std::unique_ptr<IModifParams> params = IModifParams::Create(G::kindArticles, m_famille.data());
  EMessageRecorder recorder;
  OkNext();
  ASSERT_TRUE(params->Proposer(nullptr));
  EXPECT_EQ(params->Appliquer(), 0);
  EXPECT_EQ(Stored(A::kTableId, a1), avant);
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(ModifParams, TheCustomerAndSupplierDialogsUpdateTheFamilysMembersOnOk) {
  std::vector<uint8_t> famCli(dict::FamCli::kSize, 0);
  RecordPutText(famCli.data(), dict::FamCli::Code.offset, dict::FamCli::Code.width, "PRO");
  RecordPutText(famCli.data(), dict::FamCli::Libelle.offset, dict::FamCli::Libelle.width, "Professionnels");
  famCli[CFamCli::kTarif] = 3;
  long clients[3];
  const char* familles[3] = {"PRO", "PRO", "PART"};
  for (int k = 0; k < 3; ++k)
    clients[k] = Insert(dict::Client::kTableId, [&](uint8_t* r) {
      RecordPutText(r, dict::Client::Code.offset, dict::Client::Code.width, ("C" + std::to_string(k)).c_str());
      RecordPutText(r, dict::Client::CodeFamille.offset, dict::Client::CodeFamille.width, familles[k]);
      r[CClient::kTarif] = 1;
    });
  std::unique_ptr<IModifParams> params = IModifParams::Create(G::kindClients, famCli.data());
  EXPECT_EQ(Dialog(params.get())->GetTexte()->text(),
            ToQString(Chaine("Cliquez sur 'OK' pour appliquer les nouveaux paramètres à l'ensemble des fiches "
                             "clients appartenant à la famille PRO - Professionnels")));
  params->Cocher(G::grpTarif);
  {
    EMessageRecorder recorder;
    OkNext();
    ASSERT_TRUE(params->Proposer(nullptr));
    EXPECT_EQ(params->Appliquer(), 2);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].instruction + recorder.Messages()[0].content).trimmed(),
              ToQString(Chaine("2 Fiche(s) Client modifiée(s)")));
  }
  EXPECT_EQ(Stored(dict::Client::kTableId, clients[0])[CClient::kTarif], 3);
  EXPECT_EQ(Stored(dict::Client::kTableId, clients[1])[CClient::kTarif], 3);
  EXPECT_EQ(Stored(dict::Client::kTableId, clients[2])[CClient::kTarif], 1);

  std::vector<uint8_t> famFourn(dict::FamilleFourn::kSize, 0);
  RecordPutText(famFourn.data(), dict::FamilleFourn::Code.offset, dict::FamilleFourn::Code.width, "IMP");
  famFourn[CFourn::kFamilleType] = 2;
  const long fourn = Insert(dict::Fourn::kTableId, [](uint8_t* r) {
    RecordPutText(r, dict::Fourn::Code.offset, dict::Fourn::Code.width, "F1");
    RecordPutText(r, dict::Fourn::CodeFamille.offset, dict::Fourn::CodeFamille.width, "IMP");
  });
  params = IModifParams::Create(G::kindFournisseurs, famFourn.data());
  // Nothing checked: the dialog closes and nothing changes.
  {
    EMessageRecorder recorder;
    OkNext();
    ASSERT_TRUE(params->Proposer(nullptr));
    EXPECT_EQ(params->Appliquer(), 0);
    EXPECT_TRUE(recorder.Messages().empty());
    EXPECT_EQ(Stored(dict::Fourn::kTableId, fourn)[CFourn::kTypeFourn], 0);
  }
  params->Cocher(G::grpTypeFournisseurs);
  EMessageRecorder recorder;
  OkNext();
  ASSERT_TRUE(params->Proposer(nullptr));
  EXPECT_EQ(params->Appliquer(), 1);
  EXPECT_EQ(Stored(dict::Fourn::kTableId, fourn)[CFourn::kTypeFourn], 2);
}

}  // namespace

namespace {

// Through the family window: a new rounding method checks its group in
// the dialog, which warns 6902 before the family's articles take it once
// the family is stored.
TEST_F(ModifParams, TheFamilyWindowOffersTheChangedGroupAndTheArticlesTakeItAfterTheSave) {
  const long famille = Insert(F::kTableId, [](uint8_t* r) {
    RecordPutText(r, F::Code.offset, F::Code.width, "ELEC");
    RecordPutText(r, F::Libelle.offset, F::Libelle.width, "Electricite");
  });
  const long article = Article("A1", "ELEC", 2);
  CFichiersDoc* document = m_template.OpenFiche(F::kTableId, [] { return new CFamilleView; }, famille);
  auto* view = document ? dynamic_cast<CFamilleView*>(document->GetViews().back()) : nullptr;
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetArrondi());
  QComboBox* combo = view->GetArrondi()->GetMethode(0);
  const int index = combo->findData(10);
  ASSERT_GE(index, 0);
  combo->setCurrentIndex(index);
  emit combo->activated(index);
  std::vector<int> coches;
  OnNextModal([&coches](QWidget* modal) {
    auto* dialog = dynamic_cast<CModifParams*>(modal);
    ASSERT_NE(dialog, nullptr);
    for (int groupe : dialog->GetGroupes())
      if (dialog->IsCoche(groupe)) coches.push_back(groupe);
    modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  EMessageRecorder recorder;
  recorder.QueueAnswer(EAppServices::kIdYes);
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(coches, std::vector<int>{G::grpCoefficients});
  EXPECT_TRUE(Heard(recorder, CModifParams::kAvertissementRecalcul));
  EXPECT_EQ(RecordGet<int16_t>(Stored(A::kTableId, article).data(), A::MethodeArrondi0.offset), 10);
}

}  // namespace

namespace {

// A customer of the family held by another station: the update refuses
// as a whole, says so, and leaves every customer as it was; the dialog
// stays open for the user to try again or cancel.
TEST_F(ModifParams, AMemberHeldElsewhereLeavesEveryMemberAsItWas) {
  std::vector<uint8_t> famCli(dict::FamCli::kSize, 0);
  RecordPutText(famCli.data(), dict::FamCli::Code.offset, dict::FamCli::Code.width, "PRO");
  famCli[CFamCli::kTarif] = 3;
  long clients[2];
  for (int k = 0; k < 2; ++k)
    clients[k] = Insert(dict::Client::kTableId, [&](uint8_t* r) {
      RecordPutText(r, dict::Client::Code.offset, dict::Client::Code.width, ("C" + std::to_string(k)).c_str());
      RecordPutText(r, dict::Client::CodeFamille.offset, dict::Client::CodeFamille.width, "PRO");
      r[CClient::kTarif] = 1;
    });
  const long tenu = clients[1];
  OtherStation other(m_dossier.Folder(), [tenu] { return CClient().MultipleLock(tenu, false) == tenu; });
  ASSERT_TRUE(other.IsReady());
  std::unique_ptr<IModifParams> params = IModifParams::Create(G::kindClients, famCli.data());
  params->Cocher(G::grpTarif);
  EMessageRecorder recorder;
  bool ouvert = false;
  OnNextModal([&ouvert](QWidget* modal) {
    modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    ouvert = modal->isVisible();
    static_cast<QDialog*>(modal)->reject();
  });
  EXPECT_FALSE(params->Proposer(nullptr));
  EXPECT_TRUE(ouvert);
  EXPECT_TRUE(Heard(recorder, CModifParams::kEchec));
  EXPECT_EQ(params->Appliquer(), 0);
  for (long p : clients) EXPECT_EQ(Stored(dict::Client::kTableId, p)[CClient::kTarif], 1);
  // No transaction was left open.
  EXPECT_FALSE(CClient().IsInTransaction());
}

}  // namespace

namespace {

// Through the customer family window: its save offers the dialog with the
// changed group checked, and OK updates the customers there and then.
TEST_F(ModifParams, TheCustomerFamilyWindowUpdatesItsCustomersOnOk) {
  const long famille = Insert(dict::FamCli::kTableId, [](uint8_t* r) {
    RecordPutText(r, dict::FamCli::Code.offset, dict::FamCli::Code.width, "PRO");
    RecordPutText(r, dict::FamCli::Libelle.offset, dict::FamCli::Libelle.width, "Pro");
  });
  const long client = Insert(dict::Client::kTableId, [](uint8_t* r) {
    RecordPutText(r, dict::Client::Code.offset, dict::Client::Code.width, "C1");
    RecordPutText(r, dict::Client::CodeFamille.offset, dict::Client::CodeFamille.width, "PRO");
    r[CClient::kTarif] = 1;
  });
  CFichiersDoc* document = m_template.OpenFiche(dict::FamCli::kTableId, [] { return new CFamCliView; }, famille);
  auto* view = document ? dynamic_cast<CFamCliView*>(document->GetViews().back()) : nullptr;
  ASSERT_NE(view, nullptr);
  view->GetBuffer()[CFamCli::kTarif] = 4;
  view->SetModified(true);
  std::vector<int> coches;
  OnNextModal([&coches](QWidget* modal) {
    auto* dialog = dynamic_cast<CModifParams*>(modal);
    ASSERT_NE(dialog, nullptr);
    for (int groupe : dialog->GetGroupes())
      if (dialog->IsCoche(groupe)) coches.push_back(groupe);
    modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  EMessageRecorder recorder;
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(coches, std::vector<int>{G::grpTarif});
  EXPECT_EQ(Stored(dict::Client::kTableId, client)[CClient::kTarif], 4);
  EXPECT_EQ(Stored(dict::FamCli::kTableId, famille)[CFamCli::kTarif], 4);
}

}  // namespace

}  // namespace modif_params_test
