// The generation of vouchers: loyalty vouchers for the card holders, the
// plain runs, and the register's command under its dossier-wide lock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/StringText.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CFidelite.h"
#include "data/CLockDossier.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "register/ticket/CWizBonAchats.h"
#include "reports/documents/ImpressionBonsAchat.h"
#include "reports/framework/SPrintOption.h"
#include "tests/fixtures/PdfText.h"
#include "tests/fixtures/QtWindows.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "tests/register/ticket/TicketFixture.h"

namespace bons_achat_test {

// A generation whose numbering gives no number.
class SansNumero : public CWizBonAchats {
 public:
  using CWizBonAchats::CWizBonAchats;

 protected:
  bool NumeroterBon(uint8_t, int32_t&) override { return false; }
};

class BonsAchat : public TicketTest {
 protected:
  static int32_t Points(const char* code) {
    CClient clients;
    EXPECT_TRUE(LireOuNouveau(clients, code, CClient::kCodeSize));
    return RecordGet<int32_t>(R::Record(clients), dict::Client::TotalPoints.offset);
  }
  // The vouchers stored: customer code and amount of each.
  static std::vector<std::pair<std::string, double>> Bons() {
    std::vector<std::pair<std::string, double>> bons;
    CBonAchats table;
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext())
      bons.emplace_back(reinterpret_cast<const char*>(R::Record(table) + CBonAchats::kCodeClient),
                        RecordGet<double>(R::Record(table), CBonAchats::kMontant));
    return bons;
  }
};

// 250 points on a threshold of 100 give two vouchers and take 200 off; the
// default customer and a card that has ended get none.
TEST_F(BonsAchat, ACardHolderGetsAVoucherForEachThresholdReached) {
  const long programme = Programme(1, CFidelite::kParPoints, 100, 5);
  EDate debut;
  debut.Today();
  debut -= 40;  // a card of one month, ended some days ago
  Porteur("C1", 250);
  Porteur("C2", 400, debut, 1);
  Porteur("DIV001", 500);
  CWizBonAchats wizard(&settings);
  wizard.m_param.programmes = {programme};
  wizard.m_param.validite = 12;
  wizard.GenererBonsFidelite(nullptr, nullptr);
  EXPECT_EQ(wizard.GetNbBons(), 2);
  EXPECT_EQ(Bons(), (std::vector<std::pair<std::string, double>>{{"C1", 5}, {"C1", 5}}));
  EXPECT_EQ(Points("C1"), 50);
  EXPECT_EQ(Points("C2"), 400);
  EXPECT_EQ(Points("DIV001"), 500);
}

// A threshold of 0 would never be left: it generates nothing, says so in
// the trace and ends; so does a voucher that gets no number.
TEST_F(BonsAchat, AProgrammeThatCannotEndGeneratesNothing) {
  Porteur("C1", 250);
  {
    CWizBonAchats wizard(&settings);
    wizard.m_param.programmes = {Programme(2, CFidelite::kParPoints, 0, 5)};
    wizard.GenererBonsFidelite(nullptr, nullptr);
    EXPECT_EQ(wizard.GetNbBons(), 0);
    EXPECT_EQ(wizard.GetTraces().size(), 1u);
  }
  {
    SansNumero wizard(&settings);
    wizard.m_param.programmes = {Programme(3, CFidelite::kParPoints, 100, 5)};
    wizard.GenererBonsFidelite(nullptr, nullptr);
    EXPECT_EQ(wizard.GetNbBons(), 0);
  }
  EXPECT_TRUE(Bons().empty());
  EXPECT_EQ(Points("C1"), 250);
}

// When the loyalty update leaves the figure as it was (the counters of a
// renewed card belong to a later period), one voucher is made and the
// loop stops.
TEST_F(BonsAchat, TheLoopStopsWhenTheFigureDoesNotFall) {
  const long programme = Programme(1, CFidelite::kParPoints, 100, 5);
  Porteur("C1", 250);
  {
    CClient clients;
    ASSERT_TRUE(LireOuNouveau(clients, "C1", CClient::kCodeSize));
    RecordPut<int64_t>(R::Record(clients), CClient::kHorodatageRazFidelite, INT64_MAX / 2);
    ASSERT_GE(clients.Update(), 0);
  }
  R::Record(dossier.Societe())[CSociete::kReportRazFidelite] = 1;
  CWizBonAchats wizard(&settings);
  wizard.m_param.programmes = {programme};
  wizard.GenererBonsFidelite(nullptr, nullptr);
  R::Record(dossier.Societe())[CSociete::kReportRazFidelite] = 0;
  EXPECT_EQ(wizard.GetNbBons(), 1);
  EXPECT_EQ(wizard.GetTraces().size(), 1u);
}

// The command: held elsewhere, 6657 and nothing runs; a run of zero
// documents writes nothing and says 4701; a run of gift cheques prints
// them in mode 2. The lock is free again after each.
TEST_F(BonsAchat, TheCommandRunsUnderItsLockAndSaysWhenNothingWasMade) {
  EMessageRecorder messages;
  CWizBonAchats wizard(&settings);
  int assistants = 0;
  std::vector<int32_t> imprimes;
  int mode = 0;
  auto assistant = [&](int nombre) {
    return [&assistants, nombre](CGenerationBonsAchat& w) {
      ++assistants;
      w.m_param.mode = SParamBonsAchat::kSerie;
      w.m_param.chequesCadeau = true;
      w.m_param.montant = 20;
      w.m_param.nombre = nombre;
      return true;
    };
  };
  auto imprimer = [&](const std::vector<int32_t>& bons, int m) {
    imprimes = bons;
    mode = m;
  };
  {
    CLockDossier ailleurs(0, CWizBonAchats::kOperation);
    ASSERT_TRUE(ailleurs.IsLocked());
    EXPECT_FALSE(GenererBonsAchat(nullptr, wizard, assistant(3), imprimer));
  }
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content, Texte(CWizBonAchats::kMsgEnCoursAilleurs));
  EXPECT_EQ(assistants, 0);
  EXPECT_TRUE(Bons().empty());

  messages.Clear();
  EXPECT_TRUE(GenererBonsAchat(nullptr, wizard, assistant(0), imprimer));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].content, Texte(CWizBonAchats::kMsgAucunBon));
  EXPECT_TRUE(Bons().empty());
  EXPECT_TRUE(imprimes.empty());

  messages.Clear();
  EXPECT_TRUE(GenererBonsAchat(nullptr, wizard, assistant(3), imprimer));
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(imprimes.size(), 3u);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(Bons().size(), 3u);
  EXPECT_TRUE(CLockDossier(0, CWizBonAchats::kOperation).IsLocked());
}

// The vouchers made print through the report "BonsAchat": one section 0
// per voucher, the gift cheques' condition set in mode 2; without a model
// nothing prints.
TEST_F(BonsAchat, TheVouchersMadePrintThroughTheirReport) {
  EnsureQt();
  QTemporaryDir pages;
  QDir().mkpath(pages.filePath(QStringLiteral("Modeles")));
  const auto avant = SPrintOption::GetServices().modelLibrary;
  auto bibliotheque = std::make_shared<ObjLib>(FromQString(pages.path()), Chaine(), false);
  SPrintOption::GetServices().modelLibrary = [bibliotheque] { return bibliotheque.get(); };
  CWizBonAchats wizard(&settings);
  wizard.m_param.mode = SParamBonsAchat::kSerie;
  wizard.m_param.montant = 15;
  wizard.m_param.nombre = 2;
  wizard.GenererBonsFidelite(nullptr, nullptr);
  ASSERT_EQ(wizard.GetNbBons(), 2);
  const QString pdf = pages.filePath(QStringLiteral("bons.pdf"));
  EXPECT_FALSE(ImprimerBonsAchat(wizard.GetBons(), 1, FromQString(pdf)));
  {
    QFile file(pages.filePath(QStringLiteral("Modeles/bons.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<model family=\"BonsAchat\" name=\"Bons\" margin=\"5\">\n"
               "<section number=\"0\" height=\"6\"><text x=\"0\" y=\"0\" w=\"150\" h=\"5\">bon {BonAchats.NumBon} "
               "{BonAchats.Montant}</text></section>\n</model>\n");
  }
  bibliotheque->Refresh();
  EXPECT_TRUE(ImprimerBonsAchat(wizard.GetBons(), 1, FromQString(pdf)));
  EXPECT_EQ(PdfText(pdf).count(QStringLiteral("bon ")), 2) << PdfText(pdf).toStdString();
  SPrintOption::GetServices().modelLibrary = avant;
}

}  // namespace bons_achat_test
