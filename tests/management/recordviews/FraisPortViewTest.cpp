// The shipping-cost record view offscreen: the calculation mode the radios
// store and show again, the choice of band basis and cost kind kept
// between clicks, the VAT controls, and the save's checks on the code, the
// accounts and the band thresholds.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/FraisPort.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CFraisPortView.h"
#include "tests/management/recordviews/RecordViewFixture.h"

namespace frais_port_view_test {

namespace {

namespace FP = dict::FraisPort;
using V = CFraisPortView;

struct FraisPort : GDataTable {
  static constexpr int kTableId = FP::kTableId;
  FraisPort() : GDataTable(kTableId) {}
};

class FraisPortView : public RecordViewFixture<CFraisPortView, FraisPort> {
 protected:
  static bool Stored(const char* code, std::vector<uint8_t>& stored) {
    FraisPort frais;
    char key[FP::Code.width] = {};
    std::strncpy(key, code, sizeof key - 1);
    if (frais.GetEqual(0, key, sizeof key) < 0) return false;
    const auto* r = static_cast<const uint8_t*>(frais.GetBuffer());
    stored.assign(r, r + FP::kSize);
    return true;
  }
  static void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
  }
};

// Each way of computing the cost is stored as its mode and shown again.
TEST_F(FraisPortView, TheRadiosStoreTheModeAndShowItAgain) {
  const struct {
    const char* code;
    std::vector<int> clics;
    uint8_t mode;
  } cas[] = {{"PCT", {V::IDC_POURCENTAGE}, V::modePourcentage},
             {"HT", {V::IDC_PALIERS, V::IDC_PALIERS_HT, V::IDC_FIXE}, V::modePaliersHT},
             {"SAISI", {V::IDC_MONTANT}, V::modeSaisi},
             {"POIDS", {V::IDC_PALIERS, V::IDC_PALIERS_POIDS, V::IDC_FIXE}, V::modePaliersPoids},
             {"HTPCT", {V::IDC_PALIERS, V::IDC_PALIERS_HT, V::IDC_PCT}, V::modePaliersHTPct},
             {"KGPCT", {V::IDC_PALIERS, V::IDC_PALIERS_POIDS, V::IDC_PCT}, V::modePaliersPoidsPct}};
  for (const auto& c : cas) {
    CFraisPortView* view = Open(-1);
    ASSERT_NE(view, nullptr);
    Type(view->GetCodeEdit(), c.code);
    for (int id : c.clics) view->GetRadio(id)->click();
    ASSERT_TRUE(view->Save()) << c.code;
    std::vector<uint8_t> r;
    ASSERT_TRUE(Stored(c.code, r));
    EXPECT_EQ(r[FP::TypeCalcul.offset], c.mode) << c.code;
    CFraisPortView* again = Open(view->GetPosition());
    ASSERT_NE(again, nullptr);
    for (int id : c.clics) EXPECT_TRUE(again->GetRadio(id)->isChecked()) << c.code << " " << id;
    const bool paliers = again->GetRadio(V::IDC_PALIERS)->isChecked();
    EXPECT_EQ(again->GetSeuil(3)->isEnabled(), paliers) << c.code;
    EXPECT_EQ(again->GetRadio(V::IDC_PALIERS_HT)->isEnabled(), paliers) << c.code;
    EXPECT_EQ(again->GetUnite()->isEnabled(), c.mode == V::modePaliersPoids || c.mode == V::modePaliersPoidsPct);
    if (!paliers) {
      for (int id : {V::IDC_PALIERS_HT, V::IDC_PALIERS_POIDS, V::IDC_FIXE, V::IDC_PCT})
        EXPECT_FALSE(again->GetRadio(id)->isChecked()) << c.code << " " << id;
    }
  }
}

TEST_F(FraisPortView, BandsComeBackAsLastChosenAndTheVatFollowsItsBox) {
  CFraisPortView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  view->GetRadio(V::IDC_PALIERS)->click();
  view->GetRadio(V::IDC_PALIERS_HT)->click();
  view->GetRadio(V::IDC_PCT)->click();
  view->GetRadio(V::IDC_POURCENTAGE)->click();
  EXPECT_FALSE(view->GetRadio(V::IDC_PALIERS_HT)->isChecked());
  EXPECT_FALSE(view->GetRadio(V::IDC_PCT)->isEnabled());
  view->GetRadio(V::IDC_PALIERS)->click();
  EXPECT_TRUE(view->GetRadio(V::IDC_PALIERS_HT)->isChecked());
  EXPECT_TRUE(view->GetRadio(V::IDC_PCT)->isChecked());
  // Another window remembers them too.
  CFraisPortView* other = Open(-1);
  ASSERT_NE(other, nullptr);
  other->GetRadio(V::IDC_PALIERS)->click();
  EXPECT_TRUE(other->GetRadio(V::IDC_PALIERS_HT)->isChecked());
  EXPECT_TRUE(other->GetRadio(V::IDC_PCT)->isChecked());

  auto* soumis = view->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(V::IDC_SOUMIS_TVA));
  if (!soumis->isChecked()) soumis->click();
  EXPECT_TRUE(view->GetTva()->isEnabled());
  EXPECT_TRUE(view->GetDomTom()->isEnabled());
  if (view->GetTva()->count() > 1) view->GetTva()->setCurrentIndex(1);
  soumis->click();
  EXPECT_FALSE(view->GetTva()->isEnabled());
  EXPECT_FALSE(view->GetDomTom()->isEnabled());
  EXPECT_EQ(view->GetTva()->currentIndex(), 0);
  view->SetModified(false);
  other->SetModified(false);
}

// Refusals leave nothing stored; an unused band between two keeps the
// comparison with the band before it.
TEST_F(FraisPortView, TheSaveChecksTheCodeTheAccountsAndTheThresholds) {
  CFraisPortView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  view->GetRadio(V::IDC_PALIERS)->click();
  Type(view->GetSeuil(0), "100");
  Type(view->GetSeuil(1), "50");
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Vous devez saisir un code...")));
  Type(view->GetCodeEdit(), "COLIS");

  // The account check comes before the thresholds.
  Type(view->GetCompte(1), "7085");
  m_dossier.App().SetCompteRefuse(Chaine("7085"));
  recorder.Clear();
  EXPECT_FALSE(view->Save());
  EXPECT_EQ(view->focusWidget(), view->GetCompte(1));
  m_dossier.App().SetCompteRefuse(Chaine());

  recorder.Clear();
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  const QString message = ToQString(recorder.Messages()[0].content);
  EXPECT_TRUE(message.startsWith(u"La valeur de la colonne renfermant"_qs)) << message.toStdString();
  EXPECT_LT(message.indexOf(u"50."_qs), message.indexOf(u"100."_qs)) << message.toStdString();
  EXPECT_EQ(view->focusWidget(), view->GetSeuil(1));
  std::vector<uint8_t> r;
  EXPECT_FALSE(Stored("COLIS", r));

  const struct {
    const char* seuils[3];
    bool accepte;
  } cas[] = {{{"100", "0", "50"}, false}, {{"100", "0", "150"}, true}, {{"100", "100", "0"}, true}};
  for (const auto& c : cas) {
    for (int band = 0; band < 3; ++band) Type(view->GetSeuil(band), c.seuils[band]);
    recorder.Clear();
    EXPECT_EQ(view->Save(), c.accepte) << c.seuils[2];
    EXPECT_EQ(recorder.Messages().empty(), c.accepte) << c.seuils[2];
  }
  ASSERT_TRUE(Stored("COLIS", r));
  EXPECT_EQ(RecordGet<double>(r.data(), FP::Paliers.At(2)), 0.0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + FP::PremierPaireCode.offset + 3 * 16)), "7085");
}

}  // namespace

}  // namespace frais_port_view_test
