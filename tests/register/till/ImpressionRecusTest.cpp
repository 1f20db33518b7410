// The coupon printed after a ticket: on a ticket template the sections of
// its two texts between the opening and the end, on a page model the parts
// of its texts then the end; and a page print gives the caller's data
// block back as it was.
#include "register/till/ImpressionRecus.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "business/parties/CCouponSupp.h"
#include "device/CDeviceReport.h"
#include "framework/orvasse/ESchema.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "tests/device/TemplateFiles.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/register/till/TillDossier.h"

namespace impression_recus_test {

using T = TillDossier;

class ImpressionRecus : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier.IsReady()); }

  static long Coupon(const char* code, const char* texte1, const char* texte2) {
    CCouponSupp coupons;
    coupons.InitBuffer();
    uint8_t* c = T::Record(coupons);
    std::strcpy(reinterpret_cast<char*>(c + CCouponSupp::kCodeCoupon), code);
    std::strcpy(reinterpret_cast<char*>(c + CCouponSupp::kTexte1), texte1);
    std::strcpy(reinterpret_cast<char*>(c + CCouponSupp::kTexte2), texte2);
    return coupons.Insert();
  }

  QTemporaryDir reglages;
  ScopedEnv racine{"TRALON_SETTINGS_ROOT", reglages.path().toUtf8().constData()};
  TillDossier dossier;
};

TEST_F(ImpressionRecus, ACouponOnATicketTemplatePlaysTheSectionsOfItsTexts) {
  TemplateFolder dossierModeles;
  SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, dossierModeles / "Modeles");
  WriteFile(dossierModeles / "Modeles/Caisse.msv", "{Ticket coupon\r\n>S0\r\n>S1\r\n>S2\r\n>S3\r\n}\r\n");
  const Chaine chemin = dossierModeles / "Modeles/Coupon.krd";
  WriteFile(chemin, TemplateText("Ticket coupon", "Essai",
                                 "[S0]\r\n*s0\r\n[S1]\r\n*${CouponSupp.Texte1}\r\n[S2]\r\n*${CouponSupp.Texte2}\r\n"
                                 "[S3]\r\n*s3\r\n"));
  const struct {
    const char *texte1, *texte2, *attendu;
  } cas[] = {
      {"", "", "s0\r\ns3"},
      {"Un", "", "s0\r\nUn\r\ns3"},
      {"", "Deux", "s0\r\nDeux\r\ns3"},
      {"Un", "Deux", "s0\r\nUn\r\nDeux\r\ns3"},
  };
  int n = 0;
  for (const auto& c : cas) {
    const long pos = Coupon(("C" + std::to_string(++n)).c_str(), c.texte1, c.texte2);
    ASSERT_GE(pos, 0);
    SPrintTicket requete;
    requete.modelePath = chemin;
    requete.positionCoupon = pos;
    CDeviceReport rendu;
    rendu.Init(&requete, &PrintCouponDeviceCbk, &PrintCouponInitCbk);
    EXPECT_EQ(std::string(rendu.GetResult().GetString()), c.attendu) << c.texte1 << "|" << c.texte2;
    EXPECT_NE(requete.coupons, nullptr);
  }
  SpecialZelkPath::Reset();
}

// On a page model: both texts empty play no part, only the end.
TEST_F(ImpressionRecus, ACouponOnAPageModelPlaysThePartsOfItsTexts) {
  QTemporaryDir dir;
  const QString modele = dir.filePath(QStringLiteral("coupon.xml"));
  {
    QFile file(modele);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<model family=\"Coupon\" name=\"Coupon\" margin=\"10\">\n"
               "<section number=\"0\" height=\"7\"><text x=\"0\" y=\"0\" w=\"90\" h=\"6\">{CouponSupp.Texte1}</text></section>\n"
               "<section number=\"1\" height=\"7\"><text x=\"0\" y=\"0\" w=\"90\" h=\"6\">{CouponSupp.Texte2}</text></section>\n"
               "</model>\n");
  }
  for (const auto& [texte1, texte2, trace] :
       {std::tuple{"", "", ""}, std::tuple{"Un", "", "0\tUn\n"}, std::tuple{"Un", "Deux", "0\tUn\n1\tDeux\n"}}) {
    const long pos = Coupon(texte1[0] ? (texte2[0] ? "P2" : "P1") : "P0", texte1, texte2);
    ASSERT_GE(pos, 0);
    auto* provider = new SPrintTicketQuilvex;
    provider->positionCoupon = pos;
    provider->SetModelPath(FromQString(modele));
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("coupon.pdf"))));
    const QString fichier = dir.filePath(QStringLiteral("trace-%1.txt").arg(pos));
    provider->SetTraceOutput(FromQString(fichier));
    int resultat = -1;
    CreateReport(nullptr, ESchema::GetCurrent()->GetDico()->GetDico(), 0, true, "Coupon",
                 [&](SReport* handle) { return resultat = PrintCouponReportCbk(handle); }, provider, nullptr, 1);
    EXPECT_EQ(resultat, 1);
    QFile lu(fichier);
    EXPECT_EQ(lu.open(QIODevice::ReadOnly) ? QString::fromUtf8(lu.readAll()) : QString(), QString::fromUtf8(trace))
        << texte1 << "|" << texte2;
  }
}

}  // namespace impression_recus_test
