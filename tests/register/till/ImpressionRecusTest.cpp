// The coupon printed after a ticket: on a ticket template the sections of
// its two texts between the opening and the end, on a page model the parts
// of its texts then the end; and a page print gives the caller's data
// block back as it was.
#include "register/till/ImpressionRecus.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <tuple>

#include "business/catalogue/CArticle.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/parties/CCouponSupp.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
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

// The walk of the sorted lines, as a receipt's body makes it: each line's
// amount added, then its part (1).
CFamilleTriTicket* g_tri = nullptr;
CPiece* g_piece = nullptr;

uint32_t DonneesTri(SDeviceReportBase* request) {
  CDeviceReport* report = request->report;
  report->AddCollec(CLigne::kTableId, static_cast<char*>(g_piece->GetLignes()->GetBuffer()), g_piece->GetLignes());
  report->AddCollec(CFamille::kTableId, static_cast<char*>(g_tri->GetBuffer()), g_tri);
  return 0;
}

uint32_t ParcoursTri(SDeviceReportBase* request) {
  CDeviceMixedReceiptReport recu(CDeviceMixedReceiptReport::kTicket);
  recu.report = request->report;
  recu.data = request;
  recu.isDevice = 1;
  bool ok = recu.Begin() != 0;
  CLigne& lignes = *g_piece->GetLignes();
  for (long pos = g_tri->PremiereLigne(lignes, recu, ok); pos >= 0; pos = g_tri->LigneSuivante(lignes, recu, ok)) {
    g_tri->Ajouter(RecordGet<double>(static_cast<const uint8_t*>(lignes.GetBuffer()), CLigne::kMontantTTC));
    if (ok) ok = recu.Play(1) != 0;
  }
  recu.Release();
  return ok ? 0 : 1;
}

// Comments and articles without family first, their footer for their
// total; then each family by code between its header and its footer with
// its total; a subtotal line in no group.
TEST_F(ImpressionRecus, TheSorterPrintsTheUngroupedLinesThenEachFamilyWithItsTotal) {
  for (const auto& [code, libelle] : {std::pair{"F1", "Fruits"}, std::pair{"F2", "Legumes"}}) {
    GDataTable familles(CFamille::kTableId);
    familles.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(T::Record(familles) + CFamille::kCode), code);
    std::strcpy(reinterpret_cast<char*>(T::Record(familles) + CFamille::kLibelle), libelle);
    ASSERT_GE(familles.Insert(), 0);
  }
  for (const auto& [code, famille] : {std::pair{"A1", "F2"}, std::pair{"A2", "F1"}, std::pair{"A3", ""},
                                      std::pair{"A4", "F1"}}) {
    GDataTable articles(CArticle::kTableId);
    articles.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(T::Record(articles) + dict::Article::CodeArt.offset), code);
    std::strcpy(reinterpret_cast<char*>(T::Record(articles) + CArticle::kCodeFam), famille);
    ASSERT_GE(articles.Insert(), 0) << code;
  }
  const long ticket = T::AjouterTicket({.numero = 5, .quand = T::Local(2026, 3, 10, 10, 0, 0)});
  ASSERT_GE(ticket, 0);
  {
    GDataTable pieces(CPiece::kTableId);
    ASSERT_GE(pieces.RePos(ticket), 0);
    GDataTable table(CLigne::kTableId);
    double position = 1;
    for (const auto& [type, article, montant] :
         {std::tuple{2, "", 0.0}, std::tuple{1, "A1", 3.0}, std::tuple{1, "A2", 4.0}, std::tuple{3, "", 7.0},
          std::tuple{1, "A3", 5.0}, std::tuple{1, "A4", 6.0}}) {
      table.InitBuffer();
      uint8_t* l = T::Record(table);
      std::memcpy(l, T::Record(pieces), CPiece::kTailleIdentite);
      RecordPut<double>(l, CLigne::kPosition, position++);
      l[CLigne::kTypeLigne] = static_cast<uint8_t>(type);
      std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), article);
      RecordPut<double>(l, CLigne::kMontantTTC, montant);
      ASSERT_GE(table.Insert(), 0);
    }
  }
  CPiece pieces;
  ASSERT_TRUE(pieces.RePosPiece(ticket));
  pieces.SetKeyRangeLignes();
  CFamilleTriTicket tri;
  tri.PreparerTri(*pieces.GetLignes(), false);
  g_tri = &tri;
  g_piece = &pieces;

  TemplateFolder dossierModeles;
  SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, dossierModeles / "Modeles");
  std::string plan = "{Tri\r\n", sections;
  for (int n = 0; n <= 17; ++n) plan += ">S" + std::to_string(n) + "\r\n";
  WriteFile(dossierModeles / "Modeles/Caisse.msv", plan + "}\r\n");
  sections = "[S0]\r\n*debut\r\n[S1]\r\n*H ${Famille.Code} ${Famille.Libelle}\r\n[S2]\r\n*L ${Ligne.CodeArticle}\r\n"
             "[S17]\r\n*T ${Ligne.MontantTTC}\r\n";
  const Chaine chemin = dossierModeles / "Modeles/Tri.krd";
  WriteFile(chemin, TemplateText("Tri", "Essai", sections));
  SPrintTicket requete;
  requete.modelePath = chemin;
  CDeviceReport rendu;
  rendu.Init(&requete, &ParcoursTri, &DonneesTri);
  EXPECT_EQ(std::string(rendu.GetResult().GetString()),
            "debut\r\nL \r\nL A3\r\nT 5.00\r\nH F1 Fruits\r\nL A2\r\nL A4\r\nT 10.00\r\nH F2 Legumes\r\nL A1\r\nT 3.00");
  SpecialZelkPath::Reset();
}

// An exchange ticket: an article not printable on sales prints nothing, a
// subtotal nothing; the others their parts, then the end (section 10).
TEST_F(ImpressionRecus, AnExchangeTicketPlaysOnePartPerPrintableLine) {
  for (const auto& [code, imprimable] : {std::pair{"A1", true}, std::pair{"A2", false}, std::pair{"A3", true}}) {
    GDataTable articles(CArticle::kTableId);
    articles.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(T::Record(articles) + dict::Article::CodeArt.offset), code);
    T::Record(articles)[dict::Article::NonImprimableVentes.offset] = imprimable ? 0 : 1;
    ASSERT_GE(articles.Insert(), 0) << code;
  }
  const long ticket = T::AjouterTicket({.numero = 6, .quand = T::Local(2026, 3, 10, 10, 0, 0)});
  ASSERT_GE(ticket, 0);
  {
    GDataTable pieces(CPiece::kTableId);
    ASSERT_GE(pieces.RePos(ticket), 0);
    GDataTable table(CLigne::kTableId);
    double position = 1;
    struct Ligne {
      int type;
      const char *article, *promo;
      uint8_t offert;
    };
    for (const Ligne& ligne : {Ligne{1, "A1", "", 0}, Ligne{1, "A2", "", 0}, Ligne{2, "", "", 0}, Ligne{3, "", "", 0},
                               Ligne{1, "A3", "P1", 0}, Ligne{4, "", "", 1}}) {
      table.InitBuffer();
      uint8_t* l = T::Record(table);
      std::memcpy(l, T::Record(pieces), CPiece::kTailleIdentite);
      RecordPut<double>(l, CLigne::kPosition, position++);
      l[CLigne::kTypeLigne] = static_cast<uint8_t>(ligne.type);
      std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), ligne.article);
      std::strcpy(reinterpret_cast<char*>(l + dict::Ligne::CodePromo.offset), ligne.promo);
      l[dict::Ligne::FlagFidelite.offset] = ligne.offert;
      ASSERT_GE(table.Insert(), 0);
    }
  }
  CPiece pieces;
  ASSERT_TRUE(pieces.RePosPiece(ticket));
  TemplateFolder dossierModeles;
  SpecialZelkPath::Set(SpecialZelkPath::kSystemTemplates, dossierModeles / "Modeles");
  std::string plan = "{Ticket echange\r\n", sections;
  for (int n = 0; n <= 10; ++n) {
    plan += ">S" + std::to_string(n) + "\r\n";
    sections += "[S" + std::to_string(n) + "]\r\n*s" + std::to_string(n) + "\r\n";
  }
  WriteFile(dossierModeles / "Modeles/Caisse.msv", plan + "}\r\n");
  const Chaine chemin = dossierModeles / "Modeles/Echange.krd";
  WriteFile(chemin, TemplateText("Ticket echange", "Essai", sections));
  SPrintTicket requete;
  requete.modelePath = chemin;
  requete.piece = &pieces;
  CDeviceReport rendu;
  rendu.Init(&requete, &PrintTicketEchangeDeviceCbk, &PrintTicketInitCbk);
  EXPECT_EQ(std::string(rendu.GetResult().GetString()), "s0\r\ns1\r\ns3\r\ns4\r\ns5\r\ns10");
  SpecialZelkPath::Reset();
}

}  // namespace impression_recus_test
