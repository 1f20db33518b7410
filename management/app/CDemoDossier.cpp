#include "management/app/CDemoDossier.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "base/NativePath.h"
#include "base/Path.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CInfos.h"
#include "business/company/CSociete.h"
#include "business/company/CSocieteCompta.h"
#include "business/documents/CModeRegl.h"
#include "base/ETimeStamp.h"
#include "framework/orvasse/EDate.h"
#include "business/parties/CClient.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CRepresentant.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Famille.h"
#include "dict/Infos.h"
#include "dict/Societe.h"
#include "data/CFolder.h"
#include "data/CModelData.h"
#include "data/EAppServices.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/wistral/ERightsUser.h"
#include "management/app/CTralonApp.h"

namespace {

constexpr const char* kName = "Demonstration";
enum { kCannotCreate = 61219 };

// Whether `table` holds the record of key 0 `code` (`width` bytes).
bool Existe(EDataTable& table, const char* code, int width) {
  std::vector<char> cle(static_cast<size_t>(width), 0);
  std::strncpy(cle.data(), code, cle.size() - 1);
  return table.GetEqual(0, cle.data(), width) >= 0;
}


// The shop's identity, which heads its receipts: its name, address and
// telephone (a number of a range kept for fiction).
bool AjouterInfos() {
  CInfos infos;
  if (infos.IsError() != 0) return false;
  infos.InitBuffer();
  auto* r = static_cast<uint8_t*>(infos.GetBuffer());
  if (!r) return false;
  RecordPutText(r, dict::Infos::NomSociete.offset, dict::Infos::NomSociete.width, "Le Panier du Marché");
  RecordPutText(r, dict::Infos::Adresse.offset, dict::Infos::Adresse.width, "8 place de la Halle");
  RecordPutText(r, dict::Infos::CodePoste.offset, dict::Infos::CodePoste.width, "69002");
  RecordPutText(r, dict::Infos::Ville.offset, dict::Infos::Ville.width, "Lyon");
  RecordPutText(r, dict::Infos::TelSociete.offset, dict::Infos::TelSociete.width, "04 65 71 12 34");
  RecordPutText(r, dict::Infos::Pays.offset, dict::Infos::Pays.width, "FR");
  // Its password stays the folder's (none) until the user gives one.
  return infos.Insert() >= 0;
}

// The shop sells nothing in sizes or colours: its company keeps no variant
// axes, so that its screens show no variant columns. A new article or
// family takes the standard rate (code 1, 20 %) in every price list. It
// weighs at its scale and keeps loyalty cards, valid a year from their
// opening.
bool ReglagesBoutique(CSociete& societe) {
  auto* r = static_cast<uint8_t*>(societe.GetBuffer());
  if (!r) return false;
  RecordPut<int16_t>(r, CSociete::kNbGammes, 0);
  r[dict::Societe::BalanceOpenScale.offset] = 1;
  r[CSociete::kFideliteActive] = 1;
  RecordPut<uint16_t>(r, CSociete::kDureeFideliteDefaut, 12);
  for (int i = 0; i < CArticle::kNbTarifs; ++i) r[dict::Societe::CodeTVADefautTarifs.offset + i] = 1;
  return societe.Update() >= 0;
}

// The fruit and vegetables are weighed at the scale.
bool AjouterFamilles() {
  struct SFamille {
    const char* code;
    const char* libelle;
    bool pesable;
  };
  static const SFamille kFamilles[] = {{"BOUL", "Boulangerie", false},
                                       {"EPIC", "Épicerie", false},
                                       {"BOIS", "Boissons", false},
                                       {"FRUI", "Fruits et légumes", true}};
  CFamille familles;
  for (const SFamille& famille : kFamilles) {
    familles.InitBuffer();
    auto* f = static_cast<uint8_t*>(familles.GetBuffer());
    if (!f) return false;
    RecordPutText(f, CFamille::kCode, CFamille::kCodeSize, famille.code);
    RecordPutText(f, CFamille::kLibelle, CFamille::kLibelleSize, famille.libelle);
    f[dict::Famille::OptionFamille2.offset] = famille.pesable ? 1 : 0;
    if (familles.Insert() < 0) return false;
  }
  return true;
}

// Each article sold at its price including tax in every price list (the
// article's prices are entered tax included, as a shop's are), the price
// before tax computed from it at the article's VAT rate as the article
// window computes it.
bool AjouterArticles() {
  CArticle articles;
  for (const CDemoDossier::SArticle& article : CDemoDossier::Articles()) {
    articles.InitBuffer();
    auto* a = static_cast<uint8_t*>(articles.GetBuffer());
    if (!a) return false;
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, article.code);
    RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, article.designation);
    RecordPutText(a, CArticle::kCodeFam, CArticle::kCodeFamSize, article.famille);
    RecordPutText(a, CArticle::kCodeSecondaire, dict::Article::CodeSecondaire.width, article.ean);
    // Weighed at the scale, its price by the kilogram; its weight labels
    // give grams.
    a[dict::Article::OptionFamille2.offset] = article.pese ? 1 : 0;
    a[dict::Article::OptionFamille3.offset] = 0;
    a[dict::Article::bQteEnGrammes.offset] = article.pese ? 1 : 0;
    a[CArticle::kCalculTTCAchatCoef] = 1;
    articles.InitCalculPrix();
    for (int i = 0; i < CArticle::kNbTarifs; ++i) {
      a[CArticle::kCodeTVA + i] = static_cast<uint8_t>(article.codeTVA);
      RecordPut<double>(a, CArticle::kPxVenteTTC + 8 * i, article.prixTTC);
      if (ArticlePriceCalculator* calcul = articles.GetCalculPrix()) calcul->CalcPxVenteHTFromTTC(i, false, false);
    }
    if (articles.Insert() < 0) return false;
  }
  return true;
}

// The card of the loyal customer `c` as the customer window opens it: the
// card managed from today, for the company's default duration, its bar
// code, no points yet.
void OuvrirCarteFidelite(uint8_t* c, const uint8_t* societe) {
  c[dict::Client::Fidelite.offset] = 1;
  EDate today;
  today.Today();
  RecordPut(c, dict::Client::DateDebutFidelite.offset, today);
  ETimeStamp now;
  now.SetCurrent(1);
  RecordPut<int64_t>(c, dict::Client::HorodatageFidelite.offset, now.GetValue());
  RecordPut<uint16_t>(c, dict::Client::DureeFidelite.offset,
                      societe ? RecordGet<uint16_t>(societe, CSociete::kDureeFideliteDefaut) : uint16_t(12));
  RecordPutText(c, dict::Client::CodeCarteFid.offset, dict::Client::CodeCarteFid.width, CDemoDossier::kCarteFidelite);
}

bool AjouterClients(const uint8_t* societe) {
  // The company's own default customer comes with its record.
  struct SClient {
    const char* code;
    const char* nom;
    const char* adresse;
    const char* cp;
    const char* ville;
  };
  static const SClient kClients[] = {
      {"MARTIN", "Sophie Martin", "12 rue des Lilas", "69003", "Lyon"},
      {"BERNARD", "Boulangerie Bernard", "4 place du Marché", "38000", "Grenoble"},
  };
  CClient clients;
  for (const SClient& client : kClients) {
    if (Existe(clients, client.code, CClient::kCodeSize)) continue;
    clients.InitBuffer();
    auto* c = static_cast<uint8_t*>(clients.GetBuffer());
    if (!c) return false;
    RecordPutText(c, CClient::kCode, CClient::kCodeSize, client.code);
    RecordPutText(c, CClient::kNom, CClient::kNomSize, client.nom);
    RecordPutText(c, dict::Client::AdresseFacturation.offset, dict::Client::AdresseFacturation.width, client.adresse);
    RecordPutText(c, dict::Client::CP.offset, dict::Client::CP.width, client.cp);
    RecordPutText(c, dict::Client::Ville.offset, dict::Client::Ville.width, client.ville);
    if (std::strcmp(client.code, CDemoDossier::kClientFidele) == 0) {
      OuvrirCarteFidelite(c, societe);
      clients.CalcTotauxFidelite();
    }
    if (clients.Insert() < 0) return false;
  }
  return true;
}

// The payment modes a French shop takes at its till, each paid at once
// for its whole amount; the company's record brings cash, card and cheque.
bool AjouterModesReglement() {
  struct SMode {
    const char* code;
    const char* libelle;
    uint8_t nature;
  };
  static const SMode kModes[] = {
      {CDemoDossier::kModeEspeces, "Espèces", CModeRegl::natEspeces},
      {"CB", "Carte bancaire", CModeRegl::natCarte},
      {"CHQ", "Chèque", CModeRegl::natCheque},
      {"TR", "Titre restaurant", CModeRegl::natTitreRestaurant},
      {"CV", "Chèque vacances", CModeRegl::natChequeVacances},
  };
  CModeRegl modes;
  for (const SMode& mode : kModes) {
    if (Existe(modes, mode.code, CModeRegl::kTailleCode)) continue;
    modes.InitBuffer();
    auto* m = static_cast<uint8_t*>(modes.GetBuffer());
    if (!m) return false;
    RecordPutText(m, CModeRegl::kCode, CModeRegl::kTailleCode, mode.code);
    RecordPutText(m, CModeRegl::kLibelle, CModeRegl::kTailleLibelle, mode.libelle);
    m[CModeRegl::kNature] = mode.nature;
    m[CModeRegl::kPourcentage] = 100;
    if (modes.Insert() < 0) return false;
  }
  return true;
}

// The loyalty programme: a point for each euro spent (tax included), a
// voucher once the threshold is reached.
bool AjouterFidelite() {
  CFidelite programmes;
  programmes.InitBuffer();
  auto* f = static_cast<uint8_t*>(programmes.GetBuffer());
  if (!f) return false;
  RecordPutText(f, CFidelite::kLibelle, CFidelite::kLibelleSize, "Carte de fidélité");
  RecordPut<int32_t>(f, CFidelite::kTypeCarte, CFidelite::kParPoints);
  RecordPut<double>(f, CFidelite::kMontantAchat, CDemoDossier::kFideliteEurosParPoint);
  RecordPut<int32_t>(f, CFidelite::kNbPoints, 1);
  RecordPut<double>(f, CFidelite::kSeuil, CDemoDossier::kFideliteSeuil);
  RecordPut<int32_t>(f, CFidelite::kTypeGain, CFidelite::kGainBon);
  RecordPut<double>(f, CFidelite::kValeurGain, CDemoDossier::kFideliteBon);
  f[CFidelite::kActive] = 1;
  return programmes.Insert() >= 0;
}

// The salesperson, with the right to sell.
bool AjouterVendeur() {
  CRepresentant vendeurs;
  vendeurs.InitBuffer();
  auto* v = static_cast<uint8_t*>(vendeurs.GetBuffer());
  if (!v) return false;
  RecordPutText(v, CRepresentant::kCode, CRepresentant::kCodeSize, CDemoDossier::kVendeur);
  RecordPutText(v, CRepresentant::kNom, CRepresentant::kNomSize, "Durand");
  RecordPutText(v, CRepresentant::kPrenom, CRepresentant::kPrenomSize, "Marie");
  if (vendeurs.Insert() < 0) return false;
  ERightsUser droits;
  droits.AddRight(CRepresentant::kDroitVenteCaisse);
  return vendeurs.EcrireDroits(droits);
}

// The first register, "Caisse 1" numbered 001, bound to this workstation,
// in the company's main depot.
bool AjouterCaisse(const uint8_t* societe) {
  CIDCaisse caisses;
  const long pos = caisses.GetOrCreatePoste();
  if (pos < 0 || caisses.RePos(pos) < 0 || !societe) return false;
  auto* r = static_cast<uint8_t*>(caisses.GetBuffer());
  std::memcpy(r + CIDCaisse::kDepot, societe + CSociete::kDepotDefaut,
              std::min<size_t>(CIDCaisse::kDepotSize, CDepot::kCodeSize));
  r[CIDCaisse::kDepot + CIDCaisse::kDepotSize - 1] = 0;
  return caisses.Update(pos) >= 0;
}

bool Build(const Chaine& folder) {
  const Chaine data = CombinePath(folder, CTralonApp::GetDefaultFolderName());
  DDicoHandler dico;
  // The model data bring the reference tables (countries, currencies,
  // departments); without a model the dossier starts from the dictionary.
  if (CModelData::CopyTo(CModelData::GetFolder(), data)) {
    if (!dico.Load(CombinePath(data, ESchema::kDictionaryFile))) return false;
  } else {
    std::error_code error;
    if (!std::filesystem::create_directories(ToNativePath(data), error)) return false;
    if (!dico.Load(CombinePath(GetModuleDirectory(), ESchema::kDictionaryFile))) return false;
    if (!dico.Save(0, CombinePath(data, ESchema::kDictionaryFile).GetString(), 0)) return false;
  }
  {
    ESchema schema;
    if (!schema.Open(&dico, data, true)) return false;
    const bool company = CDemoDossier::InitCompany(schema);
    schema.Close();
    if (!company) return false;
  }
  CFolder dossier;
  return dossier.Create(folder, kName, 1, 0, "");
}

}  // namespace

Chaine CDemoDossier::GetPath() {
  return EFolder::MakeIniPath(CombinePath(SpecialZelkPath::Get(0), kName), kName);
}

bool CDemoDossier::IsDemo(const Chaine& path) {
  if (path.IsEmpty()) return false;
  std::error_code error;
  return std::filesystem::equivalent(ToNativePath(path), ToNativePath(GetPath()), error) && !error;
}

const std::vector<CDemoDossier::SArticle>& CDemoDossier::Articles() {
  static const std::vector<SArticle> kArticles = {
      {"BAGUETTE", "Baguette tradition", "BOUL", 1.20, 3, "0400000000015"},
      {"CROISSANT", "Croissant au beurre", "BOUL", 1.10, 3, "0400000000022"},
      {"PAINCOMPLET", "Pain complet 400 g", "BOUL", 2.40, 3, "0400000000039"},
      {"CAFE250", "Café moulu 250 g", "EPIC", 3.95, 3, "0400000000046"},
      {"CONFITURE", "Confiture de fraises 370 g", "EPIC", 3.20, 3, "0400000000053"},
      {"HUILE1L", "Huile d'olive 1 L", "EPIC", 8.90, 3, "0400000000060"},
      {"EAU150", "Eau minérale 1,5 L", "BOIS", 0.65, 3, "0400000000077"},
      {"JUSPOMME", "Jus de pomme 1 L", "BOIS", 2.30, 3, "0400000000084"},
      {"VINROUGE", "Côtes-du-Rhône rouge 75 cl", "BOIS", 6.50, 1, "0400000000091"},
      {"POMME", "Pommes Golden", "FRUI", 2.40, 3, "00101", true},
  };
  return kArticles;
}

bool CDemoDossier::InitCompany(ESchema& schema) {
  // The company's own initialisation, as at the opening of an empty
  // dossier: the record with every default, the standard texts, the main
  // depot, then the accounting settings; then the shop's records, read
  // with the company record as the program reads them.
  ESchema* const previous = ESchema::GetCurrent();
  ESchema::SetCurrent(&schema);
  EAppServices* const app = EAppServices::Get();
  bool made;
  {
    CSociete societe;
    if (app) app->SetSociete(&societe);
    made = societe.StartTransaction();
    if (made) made = societe.InitSociete() >= 0 && ReglagesBoutique(societe);
    if (made) {
      CSocieteCompta compta;
      made = compta.InitSocieteCompta(CSociete::kNumero) >= 0;
    }
    made = made && AjouterInfos() && AjouterFamilles() && AjouterArticles() && AjouterFidelite() &&
           AjouterClients(static_cast<const uint8_t*>(societe.GetBuffer())) && AjouterModesReglement() &&
           AjouterVendeur() && AjouterCaisse(static_cast<const uint8_t*>(societe.GetBuffer()));
    made = made ? societe.CloseTransaction() : (societe.AbortTransaction(), false);
    if (app) app->SetSociete(nullptr);
  }
  ESchema::SetCurrent(previous);
  return made;
}

Chaine CDemoDossier::Ensure() {
  const Chaine path = GetPath();
  if (path.FileExists()) return path;
  const Chaine folder = CombinePath(SpecialZelkPath::Get(0), kName);
  const Chaine building = folder + ".new";
  std::error_code error;
  std::filesystem::remove_all(ToNativePath(building), error);
  std::filesystem::create_directories(ToNativePath(SpecialZelkPath::Get(0)), error);
  bool made = Build(building);
  if (made) {
    std::filesystem::rename(ToNativePath(building), ToNativePath(folder), error);
    made = !error && path.FileExists();
  }
  std::filesystem::remove_all(ToNativePath(building), error);
  if (made) return path;
  Chaine message;
  message.LoadString(kCannotCreate);
  message.Replace("%1", folder);
  EAppServices::ShowTaskMessage(nullptr, message, EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
  return Chaine();
}
