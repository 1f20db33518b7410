// The schedule window of a customer or a family, driven through its
// controls: a line typed and saved, a duplicate refused with its message,
// a far date kept as typed, and a family without customers saved without
// a question.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CStatut.h"
#include "dict/Client.h"
#include "framework/qt/QtText.h"
#include "management/periodic/CFacturesPeriodiquesView.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/management/editor/EditorFixture.h"
#include "ui/controls/CDateEdit.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace factures_periodiques_view_test {
namespace {

using F = CFactPeriode;
using namespace Qt::Literals::StringLiterals;
uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
std::unique_ptr<GDataTable> NouvelleTable(uint32_t id) {
  if (id == dict::Client::kTableId) return std::make_unique<CClient>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

class FacturesPeriodiquesViewTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(1024, 768);
    m_area->show();
    m_template = std::make_unique<CFichiersDocTemplate>(CFichiersDocTemplate::IDR_FICHES, m_area.get(), &NouvelleTable,
                                                        CViewFactory());
    CPiece p;
    DocumentsDossier::NouvellePiece(p, TypePiece::kDevis, "M", 1);
    ASSERT_GE(p.Insert(), 0);
  }
  void TearDown() override {
    m_template->CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_template.reset();
    m_area.reset();
    EditorFixture::TearDown();
  }
  CFacturesPeriodiquesView* Ouvrir(uint32_t table, long position) {
    CFichiersDoc* document = m_template->OpenFiche(table, [] { return new CFacturesPeriodiquesView; }, position);
    if (!document || document->GetViews().empty()) return nullptr;
    return dynamic_cast<CFacturesPeriodiquesView*>(document->GetViews().back());
  }
  static std::vector<std::vector<uint8_t>> Stockees() {
    CFactPeriode t;
    std::vector<std::vector<uint8_t>> all;
    for (long p = t.GetFirst(0); p >= 0; p = t.GetNext()) all.emplace_back(R(t), R(t) + F::kStoredSize);
    return all;
  }
  bool AMessage(const QString& debut) {
    for (const ERecordedMessage& m : Messages())
      if (ToQString(m.instruction).startsWith(debut) || ToQString(m.content).startsWith(debut)) return true;
    return false;
  }
  static void Taper(QLineEdit* e, const char* texte) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texte);
  }

  std::unique_ptr<QMdiArea> m_area;
  std::unique_ptr<CFichiersDocTemplate> m_template;
};

TEST_F(FacturesPeriodiquesViewTest, ACustomersLineIsTypedSavedAndItsDuplicateRefused) {
  CClient clients;
  const long pos = PartiesDossier::AddClient(clients, "K1", "", "", CStatut::statutClient);
  ASSERT_GE(pos, 0);
  CFacturesPeriodiquesView* vue = Ouvrir(dict::Client::kTableId, pos);
  ASSERT_NE(vue, nullptr);
  EXPECT_TRUE(vue->windowTitle().startsWith(u"Factures périodiques : K1 - K1"_qs));
  vue->GetBouton(CFacturesPeriodiquesView::ID_NOUVELLE_LIGNE)->click();
  vue->GetDu()->SetDate(EDate(2026, 1, 31));
  vue->GetAu()->SetDate(EDate(2040, 3, 15));
  QTest::mouseClick(vue->GetFrequence(F::mensuelle), Qt::LeftButton);
  Taper(vue->GetPrefixe(), "M");
  Taper(vue->GetNumero(), "1");
  EXPECT_TRUE(vue->windowTitle().endsWith(" *"));
  vue->GetBouton(CFacturesPeriodiquesView::ID_ENREGISTRER_LIGNE)->click();
  ASSERT_EQ(vue->GetProgrammations().Positions().size(), 1u);
  EXPECT_TRUE(Stockees().empty()) << "written only when the window is saved";
  // The same template at the same frequency is refused; weekly goes in.
  vue->GetBouton(CFacturesPeriodiquesView::ID_NOUVELLE_LIGNE)->click();
  QTest::mouseClick(vue->GetFrequence(F::mensuelle), Qt::LeftButton);
  Taper(vue->GetPrefixe(), "M");
  Taper(vue->GetNumero(), "1");
  vue->GetBouton(CFacturesPeriodiquesView::ID_ENREGISTRER_LIGNE)->click();
  EXPECT_TRUE(AMessage(u"Attention, la pièce"_qs));
  EXPECT_EQ(vue->GetProgrammations().Positions().size(), 1u);
  QTest::mouseClick(vue->GetFrequence(F::hebdomadaire), Qt::LeftButton);
  vue->GetBouton(CFacturesPeriodiquesView::ID_ENREGISTRER_LIGNE)->click();
  EXPECT_EQ(vue->GetProgrammations().Positions().size(), 2u);
  vue->GetBouton(CFacturesPeriodiquesView::ID_ENREGISTRER_TOUT)->click();
  const auto stockees = Stockees();
  ASSERT_EQ(stockees.size(), 2u);
  // The monthly line keeps the far end typed; the weekly one has the
  // default year.
  EXPECT_EQ(stockees[1][F::kPeriodicite], F::mensuelle);
  EXPECT_EQ(RecordGet<EDate>(stockees[1].data(), F::kDateFin), EDate(2040, 3, 15));
  EXPECT_FALSE(vue->windowTitle().endsWith(" *"));
  ASSERT_GE(clients.RePos(pos), 0);
  EXPECT_EQ(R(clients)[CClient::kAvecFactPeriodique], 1);
  // Every line removed: the flag goes at the save.
  while (!vue->GetProgrammations().Positions().empty()) vue->GetBouton(CFacturesPeriodiquesView::ID_SUPPRIMER_LIGNE)->click();
  vue->GetBouton(CFacturesPeriodiquesView::ID_ENREGISTRER_TOUT)->click();
  EXPECT_TRUE(Stockees().empty());
  ASSERT_GE(clients.RePos(pos), 0);
  EXPECT_EQ(R(clients)[CClient::kAvecFactPeriodique], 0);
}

TEST_F(FacturesPeriodiquesViewTest, AFamilyWithoutCustomersIsSavedWithoutAQuestion) {
  CFamCli familles;
  familles.InitBuffer();
  RecordPutText(R(familles), CFamCli::kCode, CFamCli::kCodeSize, "F0");
  RecordPutText(R(familles), CFamCli::kLibelle, CFamCli::kLibelleSize, "Famille zéro");
  const long pos = familles.Insert();
  ASSERT_GE(pos, 0);
  CFacturesPeriodiquesView* vue = Ouvrir(CFamCli::kTableId, pos);
  ASSERT_NE(vue, nullptr);
  EXPECT_TRUE(vue->IsFamille());
  EXPECT_EQ(vue->findChild<QPushButton*>("ctl26330")->text(), u"Paramétrer"_qs);
  vue->GetBouton(CFacturesPeriodiquesView::ID_NOUVELLE_LIGNE)->click();
  Taper(vue->GetPrefixe(), "M");
  Taper(vue->GetNumero(), "1");
  vue->GetBouton(CFacturesPeriodiquesView::ID_ENREGISTRER_TOUT)->click();
  EXPECT_FALSE(AMessage(u"Voulez-vous appliquer"_qs));
  ASSERT_EQ(Stockees().size(), 1u);
  EXPECT_EQ(Stockees().front()[F::kGenreTiers], F::genreFamille);
}

}  // namespace
}  // namespace factures_periodiques_view_test
