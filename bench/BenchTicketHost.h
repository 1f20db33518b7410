#pragma once
// What the register's benchmarks share: the sales screen without a screen
// (rows kept, prompts answered), the bar code of the article of a line, the
// register 007 of a dossier, its cash and card payment modes and a
// catalogue of one article a line.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CClient.h"
#include "dict/Article.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/ticket/CLigneRecord.h"
#include "register/ticket/ITicketHost.h"

namespace bench {

// The sales screen without a screen: rows kept, prompts answered.
class Hote : public ITicketHost {
 public:
  Etat etat;
  CGrilleTicket grille;
  SAfficheurTextes afficheur;
  Etat& GetEtat() override { return etat; }
  void MessageBoxCaisse(unsigned, const Chaine&, Icone) override {}
  void EnvoyerCommande(int) override {}
  CGrilleTicket* GetGrille() override { return &grille; }
  void OnLigneAjoutee(CLigneRecord*) override {}
  void MAJBoutonsFonctions() override {}
  SAfficheurTextes* GetAfficheur() override { return &afficheur; }
  void UpdateCaptions() override {}
  bool HasTouche(int) override { return true; }
  void SetToucheCochee(int, bool) override {}
  double GetValeurPave() override { return 0; }
  int GetNbDecimalesPave() override { return -1; }
  void SetValeurPave(double) override {}
  void EffacerPave() override {}
  bool SaisirPrixUnitaire(const Chaine&, double&) override { return false; }
  bool ChoisirGamme(const Chaine&, bool) override { return false; }
  std::vector<SArticleLie> ChoisirArticlesLies(const Chaine&, const std::vector<SArticleLie>&) override { return {}; }
  bool Demander(unsigned, const Chaine&, Icone, bool) override { return true; }
  bool SaisirMotDePasseVendeur(const Chaine&) override { return true; }
  bool ChoisirArticleFidelite(const uint8_t*, int) override { return false; }
  bool SaisirVendeur() override { return true; }
  void Fermer() override {}
  std::unique_ptr<ILienBalance> CreerLienBalance() override { return nullptr; }
};

inline Chaine CodeBarre(int i) {
  Chaine code;
  code.Format("BC%06d", i);
  return code;
}

// The register 007 of the dossier in `folder`: its settings file naming the
// default customer "DIV001", that customer, and its till. False when one
// of them cannot be written.
inline bool PreparerCaisse(const std::string& folder, CRegisterSettings& settings, CIDCaisse& caisse) {
  auto R = [](EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); };
  if (!settings.Open(Chaine(folder.c_str()), 7)) return false;
  {
    CRegisterSettings::Writer w(settings);
    w.Set(register_settings::kVentes, register_settings::kClientParDefaut, "DIV001");
    if (!w.Commit()) return false;
  }
  caisse.InitBuffer();
  RecordPutText(R(caisse), CIDCaisse::kNumCaisse, CIDCaisse::kNumCaisseSize, "007");
  if (caisse.Insert() < 0 || caisse.GetFirst(0) < 0) return false;
  CClient clients;
  char cle[CClient::kCodeSize] = "DIV001";
  if (clients.GetEqual(0, cle, sizeof cle) >= 0) return true;
  clients.InitBuffer();
  RecordPutText(R(clients), CClient::kCode, CClient::kCodeSize, "DIV001");
  return clients.Insert() >= 0;
}

// The payment modes "ESP" (cash) and "CB" (bank card), unless the dossier
// has them. False when one cannot be written.
inline bool AjouterModesReglement() {
  CModeRegl modes;
  for (auto [code, nature] : {std::pair<const char*, uint8_t>{"ESP", CModeRegl::natEspeces}, {"CB", CModeRegl::natCarte}}) {
    char cle[CModeRegl::kTailleCode] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    if (modes.GetEqual(0, cle, sizeof cle) >= 0) continue;
    modes.InitBuffer();
    auto* m = static_cast<uint8_t*>(modes.GetBuffer());
    RecordPutText(m, CModeRegl::kCode, CModeRegl::kTailleCode, code);
    RecordPutText(m, CModeRegl::kLibelle, CModeRegl::kTailleLibelle, code);
    m[CModeRegl::kNature] = nature;
    if (modes.Insert() < 0) return false;
  }
  return true;
}

// `n` articles "A00000"..., the one of line i with its bar code, sold
// 1 + i % 17 in every price list, in one transaction; `chaque` sees each
// record written. Out of stock management unless `stocke`. False when one
// cannot be written.
inline bool AjouterCatalogue(int n, const std::function<void(int, const uint8_t*)>& chaque = {}, bool stocke = false) {
  CArticle articles;
  articles.StartTransaction();
  for (int i = 0; i < n; ++i) {
    articles.InitBuffer();
    uint8_t* a = static_cast<uint8_t*>(articles.GetBuffer());
    Chaine code;
    code.Format("A%05d", i);
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code.GetString());
    RecordPutText(a, CArticle::kCodeSecondaire, CArticle::kCodeArtSize, CodeBarre(i).GetString());
    RecordPutText(a, CArticle::kDesignation, dict::Article::Designation.width, code.GetString());
    for (int t = 0; t < CArticle::kNbTarifs; ++t) {
      RecordPut<double>(a, CArticle::kPxVenteTTC + 8 * t, 1 + i % 17);
      RecordPut<double>(a, CArticle::kPxVenteHT + 8 * t, 1 + i % 17);
    }
    RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
    a[CArticle::kHorsStock] = stocke ? 0 : 1;
    if (articles.Insert() < 0) {
      articles.AbortTransaction();
      return false;
    }
    if (chaque) chaque(i, a);
  }
  return articles.CloseTransaction();
}

}  // namespace bench
