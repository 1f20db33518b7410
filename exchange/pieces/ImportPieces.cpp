#include "exchange/pieces/ImportPieces.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "base/Path.h"
#include "base/StringText.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/CPromo.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/documents/CFraisPort.h"
#include "business/documents/CLigDesc.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CNumTemp.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CPieceTxt.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "dict/Contacts.h"
#include "dict/FraisPort.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "dict/Unite.h"
#include "exchange/ZephalLimits.h"
#include "exchange/pieces/IImportChoix.h"
#include "exchange/pieces/ZephalSaisie.h"
#include "exchange/ui/CImportCommandeChoixClient.h"
#include "exchange/ui/CImportPieces.h"
#include "framework/nardel/EXMLReader.h"
#include "framework/orvasse/EDate.h"
#include "framework/palvik/RTFAdder.h"
#include "framework/quenti/SpecialZelkPath.h"

namespace {

enum : unsigned {
  kImpDebut = 4584,
  kImpExistante = 4586,
  kImpTypeInvalide = 4587,
  kImpCertaines = 4588,
  kImpTitre = 4589,
  kImpMessages = 6393,
  kImpFin = 6452,
  kImpDateInvalide = 7210,
  kImpPieceOrigine = 5355,
  kImpTauxSansCode = 63181,
};

// The message list of the failed insertions.
enum {
  kImpMsgPays = 0,
  kImpMsgClient = 1,
  kImpMsgContact = 2,
  kImpMsgFraisPort = 3,
  kImpMsgRepresentant = 4,
  kImpMsgArticle = 5,
  kImpMsgPromo = 6,
  kImpMsgLigne = 7,
  kImpMsgComposant = 8,
  kImpMsgLigneComp = 9,
  kImpMsgModeRegl = 10,
  kImpMsgPaiement = 11,
  kImpMsgTexte = 12,
};

using ImpRecord = std::vector<uint8_t>;

uint8_t* imp_rec(EDataTable& table) { return static_cast<uint8_t*>(table.GetBuffer()); }

Chaine imp_text(const uint8_t* r, int offset, int width) {
  const char* t = reinterpret_cast<const char*>(r + offset);
  return Chaine(t, static_cast<int>(strnlen(t, static_cast<size_t>(width))));
}

std::string imp_key(const uint8_t* r, int offset, int width) {
  const char* t = reinterpret_cast<const char*>(r + offset);
  return std::string(t, strnlen(t, static_cast<size_t>(width)));
}

void imp_message(QWidget* parent, int index) {
  const Chaine texte = Texte(kImpMessages).GetToken('|', index);
  EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconInformation, 0);
}

// A code field in place: upper-cased, ended by a zero at its last byte.
void imp_normaliser(uint8_t* r, int offset, int width) {
  r[offset + width - 1] = 0;
  MakeUpperBuffer(reinterpret_cast<char*>(r + offset), width);
}

// The code `code` (at most width - 1 bytes) as a zero-padded key.
std::vector<char> imp_cle(const std::string& code, int width) {
  std::vector<char> cle(static_cast<size_t>(width), 0);
  std::memcpy(cle.data(), code.data(), std::min(code.size(), static_cast<size_t>(width - 1)));
  return cle;
}

Chaine imp_nom_normalise(Chaine nom) {
  nom.TrimLeftChar(' ');
  nom.TrimRightChar(' ');
  while (nom.Replace("  ", " ") > 0) {
  }
  return nom;
}

void imp_step(CImportPieces* progress, int step) {
  if (progress) progress->SetEtapesPos(step);
}

// The document's working objects: the tables it reads and creates in.
struct ImpTables {
  CClient clients;
  CDepot depots;
  CPays pays;
  CFraisPort fraisPort;
  CRepresentant representants;
  CContacts contacts;
  CPiece pieces;
  CArticle articles;
  CArtMaster generiques;
  CGamme1 gammes1;
  CGamme2 gammes2;
  CGamme3 gammes3;
  GDataTable unites{dict::Unite::kTableId};
  CPromo promos;
  CComposant composants;
  CModeRegl modes;
  CPieceTxt textes;
  // The working copy of the document, in the workstation's temporary
  // file, and its header's position there once written.
  CPieceTemp copie;
  long posCopie = -1;
};

// The company record of the open dossier; zeros without one.
const uint8_t* imp_societe() {
  static const uint8_t zeros[dict::Societe::kSize] = {};
  const uint8_t* r = EAppServices::CurrentSocieteRecord();
  return r ? r : zeros;
}

// Step 5: the depot, created when it is unknown.
void imp_depot(ImpTables& t, const uint8_t* recu, uint8_t* travail) {
  const int at = dict::Piece::CodeDepot.offset, w = dict::Piece::CodeDepot.width;
  if (std::memcmp(recu + at, travail + at, static_cast<size_t>(w)) != 0) std::memcpy(travail + at, recu + at, w);
  const std::string code = imp_key(recu, at, w);
  if (code.empty()) return;
  const auto cle = imp_cle(code, CDepot::kCodeSize);
  if (t.depots.GetEqual(0, cle.data(), CDepot::kCodeSize) >= 0) return;
  t.depots.InitBuffer();
  RecordPutText(imp_rec(t.depots), CDepot::kCode, CDepot::kCodeSize, code.c_str());
  RecordPutText(imp_rec(t.depots), CDepot::kLibelle, CDepot::kLibelleSize, code.c_str());
  t.depots.Insert();
}

// Step 6: each country unknown to this dossier (-1) is created under the
// name the element carries. False when one cannot be.
bool imp_pays(ImpTables& t, ZephalSaisie& saisie, uint8_t* recu) {
  const int offsets[2] = {dict::Piece::Pays.offset, dict::Piece::IDPaysAdresseSecond.offset};
  for (int a = 0; a < 2; ++a) {
    if (RecordGet<int16_t>(recu, offsets[a]) != -1) continue;
    const Chaine nom = saisie.GetNomPays(a + 1);
    char cle[CPays::kTailleNom] = {};
    std::memcpy(cle, nom.GetString(), std::min<size_t>(static_cast<size_t>(nom.GetLength()), sizeof cle - 1));
    int16_t id = -1;
    if (t.pays.GetEqual(1, cle, sizeof cle) >= 0) {
      id = RecordGet<int16_t>(imp_rec(t.pays), CPays::kIDPays);
    } else {
      id = t.pays.GetLast(0) >= 0 ? static_cast<int16_t>(RecordGet<int16_t>(imp_rec(t.pays), CPays::kIDPays) + 1) : 1;
      t.pays.InitBuffer();
      std::memset(imp_rec(t.pays), 0, static_cast<size_t>(t.pays.GetSizeBuffer()));
      RecordPut<int16_t>(imp_rec(t.pays), CPays::kIDPays, id);
      std::memcpy(imp_rec(t.pays) + CPays::kNom, cle, sizeof cle);
      if (t.pays.Insert() < 0) return false;
    }
    RecordPut<int16_t>(recu, offsets[a], id);
  }
  return true;
}

// The customer from the received header: the fields its creation takes.
// An empty `code`: one generated from the name.
bool imp_creer_client(CClient& clients, const uint8_t* recu, const std::string& code, QWidget* parent) {
  clients.InitBuffer();
  uint8_t* c = imp_rec(clients);
  RecordPutText(c, CClient::kCode, CClient::kCodeSize, code.c_str());
  struct Copie {
    int to, width, from;
  };
  static constexpr Copie copies[] = {{11, 51, 24},  {63, 101, 76},  {164, 10, 177}, {174, 33, 187}, {207, 2, 220},
                                     {210, 101, 223}, {311, 10, 324}, {321, 33, 334}, {354, 2, 367}, {357, 1, 370},
                                     {358, 16, 371}, {374, 7, 387},  {381, 7, 394},  {388, 8, 401},  {396, 8, 409},
                                     {405, 9, 418},  {414, 21, 427}, {435, 2, 448},  {437, 16, 450}, {453, 7, 466},
                                     {1520, 1, 1642}};
  for (const Copie& k : copies) {
    std::memcpy(c + k.to, recu + k.from, static_cast<size_t>(k.width));
    if (k.width > 2 && k.width != 8) c[k.to + k.width - 1] = 0;
  }
  EDate today;
  today.Today();
  std::memcpy(c + dict::Client::DateCreation.offset, &today, sizeof today);
  std::memcpy(c + 1586, &today, sizeof today);
  if (code.empty() && !clients.GenererCode(parent)) return false;
  return clients.Insert() >= 0;
}

// The customers whose name is `nom`, as copies, in name order.
std::vector<ImpRecord> imp_clients_nommes(CClient& clients, const Chaine& nom) {
  std::vector<ImpRecord> found;
  const Chaine cherche = imp_nom_normalise(nom);
  const int size = clients.GetSizeBuffer();
  for (long pos = clients.GetFirst(1); pos >= 0; pos = clients.GetNext()) {
    const uint8_t* c = imp_rec(clients);
    if (imp_nom_normalise(imp_text(c, CClient::kNom, CClient::kNomSize)).CompareNoCase(cherche) == 0)
      found.emplace_back(c, c + size);
  }
  return found;
}

Chaine imp_choisir(ImportPiecesRun& run, uint32_t genre, const uint8_t* recu, const std::vector<ImpRecord>& candidats) {
  if (run.choix) return run.choix->Choisir(genre, recu, candidats);
  CImportChoixDialogue dialog(run.parent);
  return dialog.Choisir(genre, recu, candidats);
}

// A contact whose seven text fields are empty is none.
bool imp_contact_vide(const uint8_t* c) {
  for (const int at : {33, 115, 230, 251, 272, 293, 373})
    if (c[at]) return false;
  return true;
}

// The invoicing and delivery contacts of the received header for the
// customer `client` (its record), `cree` when this import created it.
// False when one cannot be inserted.
bool imp_contacts(CContacts& contacts, const uint8_t* recu, const std::string& code, const ImpRecord& client,
                  bool cree) {
  constexpr int kBloc = 462, kFact = dict::Contacts::PrincipalFacturation.offset,
                kLiv = dict::Contacts::PrincipalLivraison.offset;
  long factPos = -1;
  ImpRecord factRec;
  for (int k = 0; k < 2; ++k) {
    const int bloc = k ? 2299 : 1837, champ = k ? 2320 : 1858;
    bool faire = cree ? recu[champ] != 0 : contacts.ChercherContact(recu + bloc, 0, code.c_str()) < 0;
    if (!faire) continue;
    const bool principal = cree || (k ? contacts.GetContactLivClient(client.data())
                                      : contacts.GetContactFactClient(client.data())) < 0;
    contacts.InitBuffer();
    uint8_t* c = imp_rec(contacts);
    c[0] = 0;
    RecordPutText(c, 1, CClient::kCodeSize, code.c_str());
    std::memcpy(c + 12, recu + bloc, kBloc);
    if (imp_contact_vide(c)) continue;
    c[kFact] = k == 0 && principal ? 1 : 0;
    c[kLiv] = k == 1 && principal ? 1 : 0;
    if (k == 1 && factPos >= 0 && std::memcmp(c, factRec.data(), 12 + kBloc) == 0) {
      // The same person for both: one contact.
      if (!cree) continue;
      if (contacts.RePos(factPos) < 0) return false;
      imp_rec(contacts)[kLiv] = 1;
      if (contacts.Update(factPos) < 0) return false;
      continue;
    }
    const long pos = contacts.Insert();
    if (pos < 0) return false;
    if (k == 0) {
      factPos = pos;
      factRec.assign(c, c + contacts.GetSizeBuffer());
    }
  }
  return true;
}

// Internal: a contact of the customer could not be written (-2 outside).
constexpr int kImportErreurContact = -102;

// Step 7: the local code of the received customer, creating it where it
// must be; `cree` says whether it was. -2 when a creation failed.
int imp_client(ImpTables& t, const uint8_t* recu, const std::string& sender, ImportPiecesRun& run,
               std::string& local, bool& cree) {
  cree = false;
  const std::string code = imp_key(recu, dict::Piece::CodeTiers.offset, dict::Piece::CodeTiers.width);
  const ImportPiecesRun::Cle memoire{sender, code};
  if (const auto it = run.clients.find(memoire); it != run.clients.end()) {
    local = it->second;
    return 0;
  }
  const Chaine nom = imp_text(recu, dict::Piece::NomTiers.offset, dict::Piece::NomTiers.width);
  const auto cle = imp_cle(code, CClient::kCodeSize);
  const bool codeConnu = !code.empty() && t.clients.GetEqual(0, cle.data(), CClient::kCodeSize) >= 0;
  ImpRecord parCode;
  if (codeConnu) parCode.assign(imp_rec(t.clients), imp_rec(t.clients) + t.clients.GetSizeBuffer());
  if (codeConnu && ImportPiecesMemeNom(imp_text(parCode.data(), CClient::kNom, CClient::kNomSize), nom)) {
    local = code;
  } else {
    std::vector<ImpRecord> candidats = imp_clients_nommes(t.clients, nom);
    if (codeConnu) candidats.push_back(parCode);
    Chaine choisi;
    if (!candidats.empty()) choisi = imp_choisir(run, IImportChoix::kClient, recu, candidats);
    if (!choisi.IsEmpty()) {
      local = choisi.GetString();
    } else if (!codeConnu && !code.empty()) {
      if (!imp_creer_client(t.clients, recu, code, run.parent)) return kImportErreurClient;
      local = code;
      cree = true;
    } else {
      // The received code is another customer's here (or none): a code of
      // our own.
      if (!imp_creer_client(t.clients, recu, std::string(), run.parent)) return kImportErreurClient;
      local = imp_key(imp_rec(t.clients), CClient::kCode, CClient::kCodeSize);
      cree = true;
    }
  }
  const auto cleLocale = imp_cle(local, CClient::kCodeSize);
  if (t.clients.GetEqual(0, cleLocale.data(), CClient::kCodeSize) < 0) return kImportErreurClient;
  const ImpRecord client(imp_rec(t.clients), imp_rec(t.clients) + t.clients.GetSizeBuffer());
  if (!imp_contacts(t.contacts, recu, local, client, cree)) return kImportErreurContact;
  run.clients[memoire] = local;
  return 0;
}

// Step 9: the shipping cost of the document, kept when a local one of
// that code has its name, else created. False when it cannot be.
bool imp_frais_port(ImpTables& t, ZephalSaisie& saisie, uint8_t* recu) {
  if (saisie.GetFraisPortCount() == 0) return true;
  ImpRecord frais(static_cast<size_t>(t.fraisPort.GetSizeBuffer()), 0);
  saisie.GetFraisPort(0)->ReadRecord(frais.data(), static_cast<int>(frais.size()));
  const int w = CFraisPort::kTailleCode;
  const std::string code = imp_key(recu, dict::Piece::CodeFraisPort.offset, dict::Piece::CodeFraisPort.width);
  const Chaine nom = imp_text(frais.data(), dict::FraisPort::Nom.offset, dict::FraisPort::Nom.width);
  const auto cle = imp_cle(code, w);
  const bool connu = t.fraisPort.GetEqual(0, cle.data(), w) >= 0;
  if (connu && imp_text(imp_rec(t.fraisPort), dict::FraisPort::Nom.offset, dict::FraisPort::Nom.width) == nom)
    return true;
  std::string nouveau = code;
  if (connu || code.empty()) {
    for (int n = 1;; ++n) {
      nouveau = std::to_string(n);
      const auto essai = imp_cle(nouveau, w);
      if (t.fraisPort.GetEqual(0, essai.data(), w) < 0) break;
    }
  }
  t.fraisPort.InitBuffer();
  uint8_t* f = imp_rec(t.fraisPort);
  RecordPutText(f, dict::FraisPort::Code.offset, w, nouveau.c_str());
  std::memcpy(f + 7, frais.data() + 7, 33);
  std::memcpy(f + 40, frais.data() + 40, 3 + 8);
  std::memcpy(f + 51, frais.data() + 51, 56 + 56 + 96);
  if (t.fraisPort.Insert() < 0) return false;
  RecordPutText(recu, dict::Piece::CodeFraisPort.offset, dict::Piece::CodeFraisPort.width, nouveau.c_str());
  return true;
}

// Step 10: a representative unknown here is created under its code.
bool imp_representant(CRepresentant& representants, const uint8_t* r, int offset) {
  const std::string code = imp_key(r, offset, CRepresentant::kCodeSize);
  if (code.empty()) return true;
  const auto cle = imp_cle(code, CRepresentant::kCodeSize);
  if (representants.GetEqual(0, cle.data(), CRepresentant::kCodeSize) >= 0) return true;
  representants.InitBuffer();
  RecordPutText(imp_rec(representants), CRepresentant::kCode, CRepresentant::kCodeSize, code.c_str());
  RecordPutText(imp_rec(representants), CRepresentant::kNom, CRepresentant::kNomSize, code.c_str());
  return representants.Insert() >= 0;
}

// --- lines, tax codes, payments ---------------------------------------------------------------

// Received rates that went through a decimal text match within this.
constexpr double kImpEcartTaux = 1e-6;
// The received records, as many bytes as the sender's layout has.
constexpr int kImpTailleLigne = 1066, kImpTailleLigneComp = 673, kImpTaillePaiement = 560;
// Header: the rate tables the codes index, the second tax's kinds.
constexpr int kImpTauxTVA = dict::Piece::TauxTVA.offset, kImpTauxTPF = dict::Piece::TauxTPF.offset,
              kImpGenreTPF = dict::Piece::TPFUnitaire.offset;
constexpr int kImpNbCodes = CSociete::kNbTaux;

CSociete* imp_societe_table() {
  EAppServices* app = EAppServices::Get();
  return app ? dynamic_cast<CSociete*>(app->GetSociete()) : nullptr;
}

// The local tax code of the received code `code` (an index into the
// received header's rates): the first code of the company whose rate (and
// for the second tax, kind) is the received one; else the first free code
// from 1 takes it, written into the company record (in the document's
// transaction). -1 when none is free, or the record cannot be written.
int imp_code_taxe(const uint8_t* recu, uint8_t code, bool tpf) {
  if (code >= kImpNbCodes) code = 0;
  const double taux = RecordGet<double>(recu, (tpf ? kImpTauxTPF : kImpTauxTVA) + 8 * code);
  const uint8_t genre = tpf ? recu[kImpGenreTPF + code] : 0;
  CSociete* societe = imp_societe_table();
  if (!societe) return code;
  uint8_t* s = static_cast<uint8_t*>(societe->GetBuffer());
  const int table = tpf ? CSociete::kTableTPF : CSociete::kTableTVA;
  auto entree = [&](int i) { return s + table + CSociete::kTailleTaux * i; };
  constexpr int kGenre = CSociete::kTauxParKg;
  for (int i = 0; i < kImpNbCodes; ++i)
    if (std::fabs(RecordGet<double>(entree(i), CSociete::kTaux) - taux) < kImpEcartTaux &&
        (!tpf || entree(i)[kGenre] == genre))
      return i;
  for (int i = 1; i < kImpNbCodes; ++i) {
    if (RecordGet<double>(entree(i), CSociete::kTaux) != 0) continue;
    RecordPut<double>(entree(i), CSociete::kTaux, taux);
    if (tpf) entree(i)[kGenre] = genre;
    return societe->GDataTable::Update(societe->GetCurrent()) >= 0 ? i : -1;
  }
  return -1;
}

// An internal result: a tax code refused (kImportErreurTaux outside).
struct ImpTaxes {
  int tva = 0, tpf = 0;
  bool ok = true;
};

ImpTaxes imp_taxes(const uint8_t* recu, uint8_t tva, uint8_t tpf) {
  ImpTaxes t;
  t.tva = imp_code_taxe(recu, tva, false);
  t.tpf = imp_code_taxe(recu, tpf, true);
  t.ok = t.tva >= 0 && t.tpf >= 0;
  return t;
}

// What an article created from a received line takes.
struct ImpArticleRecu {
  const uint8_t* recu = nullptr;  // the received header
  const uint8_t* ligne = nullptr;  // the received line, null for a component line
  double prix = 0, achat = 0;
  int tva = 0, tpf = 0;
};

// The articles whose designation is `designation`, as copies.
std::vector<ImpRecord> imp_articles_nommes(CArticle& articles, const Chaine& designation) {
  std::vector<ImpRecord> found;
  const Chaine cherche = imp_nom_normalise(designation);
  const int size = articles.GetSizeBuffer();
  for (long pos = articles.GetFirst(1); pos >= 0; pos = articles.GetNext()) {
    const uint8_t* a = imp_rec(articles);
    if (imp_nom_normalise(imp_text(a, CArticle::kDesignation, CArticle::kDesignationSize)).CompareNoCase(cherche) == 0)
      found.emplace_back(a, a + size);
  }
  return found;
}

// Creates the article `code` (empty: one generated from the designation)
// from the received line; false when it cannot be.
bool imp_creer_article(CArticle& articles, const std::string& code, const Chaine& designation,
                       const ImpArticleRecu& r, std::string& local) {
  articles.InitBuffer();
  uint8_t* a = imp_rec(articles);
  RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, designation.GetString());
  int tarif = r.recu[1642];
  if (tarif < 0 || tarif >= CArticle::kNbTarifs) tarif = 0;
  const uint8_t* societe = imp_societe();
  const int decimales = EAppServices::CurrentDecimals().unitPrices;
  double prix = r.prix, achat = r.achat;
  const double taux = RecordGet<double>(r.recu, 1651);
  // Another currency: the prices brought back at the document's rate; a
  // rate of 0 keeps them as received.
  if (std::memcmp(societe + 2642, r.recu + 418, 9) != 0 && taux != 0) {
    DivideRounded(r.prix, prix, taux, decimales);
    DivideRounded(r.achat, achat, taux, decimales);
  }
  RecordPut<double>(a, CArticle::kPxVenteHT + 8 * tarif, prix);
  RecordPut<double>(a, CArticle::kPxAchat, achat);
  a[CArticle::kCodeTVA + tarif] = static_cast<uint8_t>(r.tva);
  a[CArticle::kCodeTPF] = static_cast<uint8_t>(r.tpf);
  if (r.ligne) {
    std::memcpy(a + 284, r.ligne + 311, 4);
    std::memcpy(a + 280, r.ligne + 315, 4);
    std::memcpy(a + 272, r.ligne + 319, 4);
    std::memcpy(a + 879, r.ligne + 413, 4);
    a[878] = r.ligne[412];
    RecordPutText(a, 1181, 32, imp_key(r.ligne, 526, 32).c_str());
    RecordPutText(a, 316, 5, imp_key(r.ligne, 443, 5).c_str());
    RecordPutText(a, CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize, imp_key(r.ligne, 646, 8).c_str());
  }
  {
    ArticlePriceCalculator calcul(articles);
    calcul.CalcPrixRevientCourant(false);
    calcul.CalcCoeff(tarif, false);
  }
  if (code.empty())
    articles.GenererCodeAuto();
  else
    RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code.c_str());
  local = imp_key(imp_rec(articles), CArticle::kCodeArt, CArticle::kCodeArtSize);
  return !local.empty() && articles.Insert() >= 0;
}

// The local article of the received code at `codeAt` of `ligne` and its
// designation at `designationAt`; `memoire` tells that the run's memory
// answered. False when an article could not be created.
bool imp_article(ImpTables& t, ImportPiecesRun& run, const std::string& sender, uint32_t genre,
                 const uint8_t* ligne, int codeAt, int designationAt, const ImpArticleRecu& recu,
                 std::string& local, bool& memoire) {
  memoire = false;
  const std::string code = imp_key(ligne, codeAt, CArticle::kCodeArtSize);
  if (const auto it = run.articles.find({sender, code}); it != run.articles.end()) {
    local = it->second;
    memoire = true;
    return true;
  }
  local = code;
  if (code.empty()) return true;
  const Chaine designation = imp_text(ligne, designationAt, CArticle::kDesignationSize);
  const auto cle = imp_cle(code, CArticle::kCodeArtSize);
  const bool connu = t.articles.GetEqual(0, cle.data(), CArticle::kCodeArtSize) >= 0;
  if (connu && (recu.recu[CPiece::kTypePiece] == 23 ||
                ImportPiecesMemeNom(imp_text(imp_rec(t.articles), CArticle::kDesignation, CArticle::kDesignationSize),
                                    designation)))
    return true;
  ImpRecord parCode;
  if (connu) parCode.assign(imp_rec(t.articles), imp_rec(t.articles) + t.articles.GetSizeBuffer());
  std::vector<ImpRecord> candidats = imp_articles_nommes(t.articles, designation);
  if (connu) candidats.push_back(parCode);
  Chaine choisi;
  if (!candidats.empty()) choisi = imp_choisir(run, genre, ligne, candidats);
  if (!choisi.IsEmpty()) {
    local = choisi.GetString();
    return true;
  }
  // A new article: under the received code, or one of its own when that
  // code is another article's here.
  return imp_creer_article(t.articles, connu ? std::string() : code, designation, recu, local);
}

// A code of a reference table created under its own code when unknown:
// the code (and the name) stored through the table's normalisation first.
template <class Table>
void imp_valeur(Table& table, const std::string& code, int at, int width, int nomAt, int nomWidth) {
  if (code.empty()) return;
  table.InitBuffer();
  RecordPutText(imp_rec(table), at, width, code.c_str());
  if constexpr (requires { table.NormaliserCode(); }) table.NormaliserCode();
  const std::vector<char> cle(imp_rec(table) + at, imp_rec(table) + at + width);
  if (table.GetEqual(0, cle.data(), width) >= 0) return;
  table.InitBuffer();
  std::memcpy(imp_rec(table) + at, cle.data(), static_cast<size_t>(width));
  if (nomWidth > 0) RecordPutText(imp_rec(table), nomAt, nomWidth, code.c_str());
  table.Insert();
}

// The generic article and the axis values of the resolved article `local`,
// created when unknown, and remembered under the received code.
void imp_generique(ImpTables& t, ImportPiecesRun& run, const std::string& sender, const std::string& recu,
                   const std::string& local) {
  const auto cle = imp_cle(local, CArticle::kCodeArtSize);
  if (t.articles.GetEqual(0, cle.data(), CArticle::kCodeArtSize) < 0) return;
  const uint8_t* a = imp_rec(t.articles);
  const std::string generique = imp_key(a, CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize);
  const std::string g1 = imp_key(a, 114, 10), g2 = imp_key(a, 124, 10), g3 = imp_key(a, 134, 10);
  if (!generique.empty()) {
    t.generiques.InitBuffer();
    RecordPutText(imp_rec(t.generiques), 0, CArticle::kCodeArtMasterSize, generique.c_str());
    t.generiques.NormaliserCode();
    const std::vector<char> code(imp_rec(t.generiques), imp_rec(t.generiques) + CArticle::kCodeArtMasterSize);
    if (t.generiques.GetEqual(0, code.data(), CArticle::kCodeArtMasterSize) < 0) {
      t.generiques.InitBuffer();
      std::memcpy(imp_rec(t.generiques), code.data(), code.size());
      EDate today;
      today.Today();
      RecordPut<EDate>(imp_rec(t.generiques), 116, today);
      RecordPut<EDate>(imp_rec(t.generiques), 120, today);
      t.generiques.Insert();
    }
  }
  imp_valeur(t.gammes1, g1, CGamme1::kCode, CGamme1::kCodeSize, 0, 0);
  imp_valeur(t.gammes2, g2, CGamme1::kCode, CGamme1::kCodeSize, 0, 0);
  imp_valeur(t.gammes3, g3, CGamme1::kCode, CGamme1::kCodeSize, 0, 0);
  run.generiques[{sender, recu}] = generique;
  run.gammes1[{sender, recu}] = g1;
  run.gammes2[{sender, recu}] = g2;
  run.gammes3[{sender, recu}] = g3;
}

// Copies fields of the same offsets, texts ended by a zero.
struct ImpChamp {
  int at, width;
  bool texte;
};
void imp_copier(uint8_t* to, const uint8_t* from, std::initializer_list<ImpChamp> champs) {
  for (const ImpChamp& c : champs) {
    std::memcpy(to + c.at, from + c.at, static_cast<size_t>(c.width));
    if (c.texte) to[c.at + c.width - 1] = 0;
  }
}

// The component lines of the line `i` of the document, with the components
// of its composed article they bring. 0, or the negative result.
int imp_sous_lignes(ImpTables& t, ImportPiecesRun& run, const std::string& sender, const CZephalLine& element,
                    const uint8_t* recu, const uint8_t* w, const uint8_t* ligne, const uint8_t* l,
                    const std::string& client) {
  const int n = element.GetSubLineCount();
  if (n == 0) return kImportOk;
  const std::string compose = imp_key(l, 22, CArticle::kCodeArtSize);
  std::vector<std::string> existants;
  int32_t index = 0;
  t.composants.SetRangeCompose(Chaine(compose.c_str()));
  for (long pos = t.composants.GetFirst(0); pos >= 0; pos = t.composants.GetNext()) {
    const uint8_t* c = imp_rec(t.composants);
    index = std::max(index, RecordGet<int32_t>(c, CComposant::kGroupe));
    existants.push_back(imp_key(c, CComposant::kCodeComposant, CComposant::kCodeSize));
  }
  t.composants.SetKeyRange(0, nullptr, 0, nullptr, 0);
  ++index;
  int tarif = recu[1642];
  if (tarif < 0 || tarif >= CComposant::kNbTarifs) tarif = 0;
  CLigneComp& lignesComp = *t.copie.GetLignesComp();
  for (int j = 0; j < n; ++j) {
    const CZephalSubLine* sous = element.GetSubLine(j);
    if (!sous) continue;
    ImpRecord sl(kImpTailleLigneComp, 0);
    const_cast<CZephalSubLine*>(sous)->ReadRecord(sl.data(), kImpTailleLigneComp);
    static constexpr std::pair<int, int> codes[] = {{23, 17}, {315, 5}, {148, 7}, {137, 11}, {324, 9}};
    for (const auto& [at, width] : codes) imp_normaliser(sl.data(), at, width);
    const ImpTaxes taxes = imp_taxes(recu, sl[171], sl[172]);
    if (!taxes.ok) return kImportErreurTaux;
    ImpArticleRecu creation{recu, nullptr, RecordGet<double>(sl.data(), 155), RecordGet<double>(sl.data(), 173),
                            taxes.tva, taxes.tpf};
    std::string local;
    bool memoire = false;
    if (!imp_article(t, run, sender, IImportChoix::kArticleSousLigne, sl.data(), 23, 40, creation, local, memoire)) {
      imp_message(run.parent, kImpMsgArticle);
      return kImportErreurArticle;
    }
    run.articles[{sender, imp_key(sl.data(), 23, 17)}] = local;
    if (!compose.empty() && !local.empty() && std::find(existants.begin(), existants.end(), local) == existants.end()) {
      t.composants.InitBuffer();
      uint8_t* c = imp_rec(t.composants);
      RecordPut<int32_t>(c, CComposant::kGroupe, index++);
      RecordPut<double>(c, CComposant::kPosition, DBL_MAX);
      RecordPutText(c, CComposant::kCodeCompose, CComposant::kCodeSize, compose.c_str());
      RecordPutText(c, CComposant::kCodeComposant, CComposant::kCodeSize, local.c_str());
      // A line of no quantity or no price divides nothing: the received
      // quantity, a share of 0.
      const double qteLigne = RecordGet<double>(ligne, 124), prixLigne = RecordGet<double>(ligne, 132);
      const double qte = RecordGet<double>(sl.data(), 121), prix = RecordGet<double>(sl.data(), 155);
      RecordPut<double>(c, CComposant::kQuantite, qteLigne != 0 ? qte / qteLigne : qte);
      RecordPut<double>(c, CComposant::kPourcVentilation + 8 * tarif, prixLigne != 0 ? prix / prixLigne * 100 : 0);
      if (t.composants.Insert() < 0) {
        imp_message(run.parent, kImpMsgComposant);
        return kImportErreurComposant;
      }
      existants.push_back(local);
    }
    lignesComp.InitBuffer();
    uint8_t* d = imp_rec(lignesComp);
    imp_copier(d, sl.data(),
               {{40, 81, true}, {214, 101, true}, {121, 8, false}, {129, 4, false}, {133, 4, false}, {155, 8, false},
                {163, 8, false}, {190, 8, false}, {198, 8, false}, {206, 8, false}, {333, 8, false}, {341, 1, false},
                {403, 1, false}, {399, 4, false}});
    RecordPutText(d, 23, 17, local.c_str());
    std::memcpy(d, w, CPiece::kTailleIdentite);
    std::memcpy(d + 324, w + 418, 9);
    std::memcpy(d + 9, l + 9, 4 + 8);
    RecordPut<int16_t>(d, 21, static_cast<int16_t>(j));
    RecordPutText(d, 137, 11, client.c_str());
    std::memcpy(d + 148, l + 169, 7);
    d[171] = static_cast<uint8_t>(taxes.tva);
    d[172] = static_cast<uint8_t>(taxes.tpf);
    if (sl[315]) std::memcpy(d + 315, sl.data() + 315, 5);
    if (lignesComp.GDataTable::Insert() < 0) {
      imp_message(run.parent, kImpMsgLigneComp);
      return kImportErreurLigneComp;
    }
  }
  return kImportOk;
}

// Step 12: the lines of the document into the working copy. 0, or the
// negative result.
int imp_lignes(ImpTables& t, ZephalSaisie& saisie, const uint8_t* recu, const std::string& sender,
               CImportPieces* progress, ImportPiecesRun& run, const std::string& client) {
  CPieceTemp& copie = t.copie;
  CLigne& lignes = *copie.GetLignes();
  const uint8_t* w = imp_rec(copie);
  const int n = saisie.GetLigneCount();
  for (int i = 0; i < n; ++i) {
    const CZephalLine* element = saisie.GetLigne(i);
    if (!element) continue;
    ImpRecord recuL(kImpTailleLigne, 0);
    const_cast<CZephalLine*>(element)->ReadRecord(recuL.data(), kImpTailleLigne);
    uint8_t* r = recuL.data();
    static constexpr std::pair<int, int> codes[] = {{616, 10}, {626, 10}, {636, 10}, {646, 8}, {664, 7},
                                                    {176, 5},  {22, 17},  {671, 7},  {181, 5}, {473, 11},
                                                    {169, 7},  {158, 11}, {443, 5},  {448, 9}, {484, 7}};
    for (const auto& [at, width] : codes) imp_normaliser(r, at, width);
    std::memcpy(r, recu, CPiece::kTailleIdentite);
    if (progress) {
      progress->m_texteLigne = imp_text(r, 39, 81);
      progress->UpdateTexts();
    }
    const int base = 6 * i + 6;
    lignes.SetEntete(w);
    lignes.InitBuffer();
    uint8_t* l = imp_rec(lignes);
    std::memcpy(l, w, CPiece::kTailleIdentite);
    RecordPut<int32_t>(l, CLigne::kGroupe, i + 1);
    RecordPut<double>(l, CLigne::kPosition, DBL_MAX);
    imp_copier(l, r,
               {{21, 1, false},   {39, 81, true},   {120, 4, false},  {124, 8, false},  {132, 8, false},
                {140, 8, false},  {148, 8, false},  {194, 8, false},  {303, 8, false},  {381, 8, false},
                {402, 8, false},  {434, 8, false},  {502, 8, false},  {510, 8, false},  {518, 8, false},
                {656, 8, false},  {788, 8, false},  {311, 4, false},  {315, 4, false},  {319, 4, false},
                {413, 4, false},  {323, 1, false},  {410, 1, false},  {412, 1, false},  {442, 1, false},
                {809, 1, false},  {397, 4, false},  {654, 2, false},  {169, 7, true},   {202, 101, true},
                {443, 5, true},   {526, 32, true},  {664, 7, true},   {797, 12, true},  {616, 10, true},
                {626, 10, true},  {636, 10, true},  {646, 8, true},   {473, 11, true}});
    if (r[176]) std::memcpy(l + 176, r + 176, 5);
    RecordPutText(l, 158, 11, client.c_str());
    std::memcpy(l + 448, w + 418, 9);
    l[380] = w[1669];
    // Unit and depot, created when unknown.
    imp_valeur(t.unites, imp_key(r, 443, 5), 0, 5, 5, 36);
    if (r[176]) imp_valeur(t.depots, imp_key(r, 176, 5), CDepot::kCode, CDepot::kCodeSize, CDepot::kLibelle,
                           CDepot::kLibelleSize);
    const ImpTaxes taxes = imp_taxes(recu, r[156], r[157]);
    if (!taxes.ok) return kImportErreurTaux;
    l = imp_rec(lignes);
    l[156] = static_cast<uint8_t>(taxes.tva);
    l[157] = static_cast<uint8_t>(taxes.tpf);
    // The article, of article lines only; other lines keep the code they
    // came with.
    const std::string code = imp_key(r, 22, 17);
    std::string local = code;
    if (r[21] == CLigne::kLigneArticle) {
      const ImpRecord avant(l, l + lignes.GetSizeBuffer());
      ImpArticleRecu creation{recu, r, RecordGet<double>(r, 132), RecordGet<double>(r, 303), taxes.tva, taxes.tpf};
      bool memoire = false;
      if (!imp_article(t, run, sender, IImportChoix::kArticle, r, 22, 39, creation, local, memoire)) {
        imp_message(run.parent, kImpMsgArticle);
        return kImportErreurArticle;
      }
      if (!memoire && !local.empty()) imp_generique(t, run, sender, code, local);
      run.articles[{sender, code}] = local;
      lignes.ReceiveBuffer(avant.data());
    }
    imp_step(progress, base);
    l = imp_rec(lignes);
    RecordPutText(l, 22, 17, local.c_str());
    if (const auto g = run.generiques.find({sender, code}); g != run.generiques.end()) {
      RecordPutText(l, 646, 8, g->second.c_str());
      RecordPutText(l, 616, 10, run.gammes1[{sender, code}].c_str());
      RecordPutText(l, 626, 10, run.gammes2[{sender, code}].c_str());
      RecordPutText(l, 636, 10, run.gammes3[{sender, code}].c_str());
    }
    // Promotion and description.
    if (element->GetPromoCount() > 0) {
      ImpRecord promo(static_cast<size_t>(t.promos.GetSizeBuffer()), 0);
      element->GetPromo(0)->ReadRecord(promo.data(), static_cast<int>(promo.size()));
      promo[CPromo::kCodePromoSize - 1] = 0;
      if (t.promos.GetEqual(0, promo.data(), CPromo::kCodePromoSize) < 0) {
        t.promos.InitBuffer();
        std::memcpy(imp_rec(t.promos), promo.data(), 61);
        imp_rec(t.promos)[CPromo::kCodePromoSize + 32] = 0;
        if (t.promos.Insert() < 0) {
          imp_message(run.parent, kImpMsgPromo);
          return kImportErreurPromo;
        }
      }
    }
    std::string description;
    if (element->GetLigDescCount() > 0)
      description = element->GetLigDesc(0)->ReadTexte(CLigDesc::kVarDescription, kZephalReadLimits.text);
    imp_step(progress, base + 1);
    if (!imp_representant(t.representants, l, 169)) {
      imp_message(run.parent, kImpMsgRepresentant);
      return kImportErreurRepresentant;
    }
    imp_step(progress, base + 2);
    l = imp_rec(lignes);
    lignes.SetDescription(description);
    if (lignes.Insert() < 0) {
      imp_message(run.parent, kImpMsgLigne);
      return kImportErreurLigne;
    }
    imp_step(progress, base + 3);
    const ImpRecord ecrite(imp_rec(lignes), imp_rec(lignes) + lignes.GetSizeBuffer());
    if (const int res = imp_sous_lignes(t, run, sender, *element, recu, w, r, ecrite.data(), client); res < 0)
      return res;
    imp_step(progress, base + 4);
    lignes.ReceiveBuffer(ecrite.data());
    copie.MajTotauxLigne(&lignes, nullptr);
    imp_step(progress, base + 5);
  }
  return kImportOk;
}

// Step 14: the payments of the document into the working copy.
int imp_paiements(ImpTables& t, ZephalSaisie& saisie, const std::string& client, CImportPieces* progress,
                  ImportPiecesRun& run) {
  CPieceTemp& copie = t.copie;
  copie.SetKeyRangePaiements();
  CPaiement& paiements = *copie.GetPaiements();
  uint8_t* w = imp_rec(copie);
  RecordPut<double>(w, 3706, 0);
  const int lignes = saisie.GetLigneCount();
  const int decimales = EAppServices::CurrentDecimals().amounts;
  for (int i = 0; i < saisie.GetPaiementCount(); ++i) {
    CZephalPaiement* element = saisie.GetPaiement(i);
    if (!element) continue;
    paiements.InitBuffer();
    uint8_t* p = imp_rec(paiements);
    std::memset(p, 0, kImpTaillePaiement);
    element->ReadRecord(p, kImpTaillePaiement);
    imp_normaliser(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl);
    const std::string mode = imp_key(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl);
    if (!mode.empty()) {
      const auto cle = imp_cle(mode, CModeRegl::kTailleCode);
      if (t.modes.GetEqual(0, cle.data(), CModeRegl::kTailleCode) < 0) {
        t.modes.InitBuffer();
        RecordPutText(imp_rec(t.modes), CModeRegl::kCode, CModeRegl::kTailleCode, mode.c_str());
        RecordPutText(imp_rec(t.modes), CModeRegl::kLibelle, CModeRegl::kTailleLibelle, mode.c_str());
        if (t.modes.Insert() < 0) {
          imp_message(run.parent, kImpMsgModeRegl);
          return kImportErreurModeRegl;
        }
      }
    }
    p = imp_rec(paiements);
    const uint8_t type = w[CPiece::kTypePiece];
    std::memcpy(p + CPaiement::kTypePiece, w, CPiece::kTailleIdentite);
    RecordPutText(p, 0, 11, client.c_str());
    p[482] = 0;
    p[421] = type < 19 ? 2 : 0;
    std::memset(p + 483, 0, 17);
    paiements.InitNumeroPaiement(true);
    double montant = RecordGet<double>(p, CPaiement::kMontant);
    RoundToDecimals(montant, decimales);
    RecordPut<double>(p, CPaiement::kMontant, montant);
    if (paiements.Insert() < 0) {
      imp_message(run.parent, kImpMsgPaiement);
      return kImportErreurPaiement;
    }
    w = imp_rec(copie);
    RecordPut<double>(w, 3706, RecordGet<double>(w, 3706) + montant);
    imp_step(progress, 6 * lignes + 7 + i);
  }
  return kImportOk;
}

// Step 15, point 6: the text of the document: the line "Pièce d'origine"
// with the received caption, then the received text.
long imp_texte(ImpTables& t, ZephalSaisie& saisie, const uint8_t* recu, const uint8_t* identite) {
  Chaine ligne = Texte(kImpPieceOrigine);
  ligne += " ";
  ligne += imp_text(recu, CPiece::kTitrePiece, CPiece::kTailleTitrePiece);
  RTFAdder rtf;
  rtf.AddRTF(ligne.PlainTextToRtf(), "\\page");
  if (saisie.GetPieceTxtCount() > 0) {
    const std::string texte = saisie.GetPieceTxt(0)->ReadTexte(CPieceTxt::kVarTexte, kZephalReadLimits.text);
    if (!texte.empty()) rtf.AddRTF(Chaine(texte.data(), static_cast<int>(texte.size())), "\\par");
  }
  const Chaine document = rtf.GetRTFDocument();
  t.textes.InitBuffer();
  t.textes.SetTexte(std::string(document.GetString(), static_cast<size_t>(document.GetLength())));
  return t.textes.SavePieceTxt(identite);
}

// The invoice counter moved past a kept invoice number of its prefix, so
// that later local invoices never take it.
bool imp_compteur(const uint8_t* f) {
  CSociete* societe = imp_societe_table();
  const int at = CSociete::GetOffsetCompteur(f[CPiece::kTypePiece]);
  if (!societe || at < 0) return true;
  const uint8_t* s = static_cast<const uint8_t*>(societe->GetBuffer());
  if (std::strncmp(reinterpret_cast<const char*>(s + at), reinterpret_cast<const char*>(f + 1),
                   CPiece::kTaillePrefixe) != 0 ||
      RecordGet<int32_t>(s, at + CPiece::kTaillePrefixe) >= RecordGet<int32_t>(f, CPiece::kNumeroPiece))
    return true;
  return societe->SetNumeroPiece(f[CPiece::kTypePiece], f + 1, false);
}

// Steps 12 to 15 once the header is ready in `travail`.
int imp_enregistrer(ImpTables& t, ZephalSaisie& saisie, const uint8_t* recu, const std::string& sender,
                    CImportPieces* progress, ImportPiecesRun& run, const std::vector<uint8_t>& travail,
                    bool garder, long& position) {
  imp_step(progress, 5);
  CPieceTemp& copie = t.copie;
  const uint8_t* w0 = travail.data();
  char prefixe[CPiece::kTaillePrefixe + 1] = {};
  std::memcpy(prefixe, w0 + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
  // A working copy left with this identity goes first.
  if (const long ancienne = copie.GetPiece(w0[CPiece::kTypePiece], prefixe, RecordGet<int32_t>(w0, CPiece::kNumeroPiece));
      ancienne >= 0)
    copie.DeleteOne(ancienne);
  std::memcpy(imp_rec(copie), w0, CPiece::kTailleRecord);
  t.posCopie = copie.GDataTable::Insert();
  if (t.posCopie < 0) return kImportErreur;
  copie.SetKeyRangeLignes();
  copie.RazCumuls();
  const std::string client = imp_key(w0, CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  if (const int res = imp_lignes(t, saisie, recu, sender, progress, run, client); res < 0) return res;
  // The header's tax codes.
  uint8_t* w = imp_rec(copie);
  const ImpTaxes taxes = imp_taxes(recu, recu[1637], recu[1586]);
  if (!taxes.ok) return kImportErreurTaux;
  w[1637] = static_cast<uint8_t>(taxes.tva);
  w[1586] = static_cast<uint8_t>(taxes.tpf);
  imp_step(progress, 6 * saisie.GetLigneCount() + 6);
  if (const int res = imp_paiements(t, saisie, client, progress, run); res < 0) return res;

  // Numbering and saving.
  uint8_t* f = imp_rec(t.pieces);
  std::memcpy(f, imp_rec(copie), CPiece::kTailleRecord);
  CSociete* societe = imp_societe_table();
  if (!garder) {
    if (!societe || !societe->GetNumeroPiece(run.parent, f[CPiece::kTypePiece], f + CPiece::kPrefixePiece, true, false))
      return kImportErreur;
  } else if (f[CPiece::kTypePiece] == 23 && !imp_compteur(f)) {
    return kImportErreur;
  }
  uint8_t identite[CPiece::kTailleIdentite];
  std::memcpy(identite, f, sizeof identite);
  // The totals from the lines as they were added (a whole recalculation
  // would turn a received text line that names an article into an article
  // line), then the payments and what is left to pay.
  copie.CopierTauxTVA();
  copie.CalcTotalTTCBrut();
  copie.CalcTotaux();
  copie.CalcTotalReglements(nullptr, false);
  copie.CalcResteAPayer();
  std::memcpy(f, imp_rec(copie), CPiece::kTailleRecord);
  std::memcpy(f, identite, sizeof identite);
  t.pieces.SetNumeroDonne(true);
  const bool ok = t.pieces.EnregistrerCopieTravail(false, copie);
  t.pieces.SetNumeroDonne(false);
  if (!ok) {
    EAppServices::ShowTaskMessage(run.parent, t.pieces.GetErreurEnregistrement(), EAppServices::kTaskButtonOk,
                                  Chaine(), EAppServices::kTaskIconInformation, 0);
    return kImportErreur;
  }
  // An invoice's due dates by its customer's terms, for what its payments
  // leave due.
  if (identite[0] == 23 && (!t.pieces.GenererEcheances(0, false) || t.pieces.EnregistrerEntete() < 0))
    return kImportErreur;
  position = t.pieces.GetCurrent();
  if (copie.DeleteOne(t.posCopie)) t.posCopie = -1;
  imp_step(progress, 6 * saisie.GetLigneCount() + 8 + saisie.GetPaiementCount());
  if (imp_texte(t, saisie, recu, identite) < 0) {
    imp_message(run.parent, kImpMsgTexte);
    return kImportErreurTexte;
  }
  return kImportOk;
}

// Steps 1 to 11 inside the document's transaction.
int imp_document(ImpTables& t, ZephalSaisie& saisie, uint8_t* recu, const std::string& sender,
                 CImportPieces* progress, ImportPiecesRun& run, std::vector<uint8_t>& travail, long& position) {
  const uint8_t* societe = imp_societe();
  if (progress) {
    progress->SetEtapesRange(8 + 6 * saisie.GetLigneCount() + saisie.GetPaiementCount());
    progress->SetEtapesPos(0);
  }
  // Codes as this dossier writes them.
  static constexpr std::pair<int, int> codes[] = {{544, 5}, {13, 11}, {387, 7}, {394, 7},  {418, 9},  {466, 7},
                                                  {473, 7}, {3105, 7}, {2911, 5}, {2769, 7}, {3022, 7}};
  for (const auto& [at, width] : codes) imp_normaliser(recu, at, width);

  const uint8_t type = recu[CPiece::kTypePiece];
  const bool garder = run.conserverNumeros || type == 23;
  char prefixe[CPiece::kTaillePrefixe + 1] = {};
  std::memcpy(prefixe, recu + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
  const int32_t numero = RecordGet<int32_t>(recu, CPiece::kNumeroPiece);
  if (garder && t.pieces.GetPiece(type, prefixe, numero) >= 0) return kImportPieceExistante;

  // The working header.
  t.pieces.InitBuffer();
  travail.assign(imp_rec(t.pieces), imp_rec(t.pieces) + t.pieces.GetSizeBuffer());
  uint8_t* w = travail.data();
  w[CPiece::kTypePiece] = type ? type : 21;
  std::memcpy(w + CPiece::kDatePiece, recu + CPiece::kDatePiece, sizeof(EDate));
  if (garder) {
    std::memcpy(w + 1, recu + 1, CPiece::kTailleIdentite - 1);
  } else {
    // A temporary number until the local numbering gives its own.
    char temporaire[CPiece::kTaillePrefixe + 1] = {};
    int32_t numeroTemporaire = 0;
    CNumTemp().GetNumeroSuivant(w[CPiece::kTypePiece], temporaire, numeroTemporaire);
    std::memcpy(w + CPiece::kPrefixePiece, temporaire, CPiece::kTaillePrefixe);
    RecordPut<int32_t>(w, CPiece::kNumeroPiece, numeroTemporaire);
  }
  if (!w[dict::Piece::CodeDepot.offset])
    std::memcpy(w + dict::Piece::CodeDepot.offset, societe + dict::Societe::DepotDefaut.offset,
                dict::Piece::CodeDepot.width);
  w[1795] = societe[dict::Societe::UnitePoids.offset];

  imp_depot(t, recu, w);
  if (!imp_pays(t, saisie, recu)) {
    imp_message(run.parent, kImpMsgPays);
    return kImportErreur;
  }
  imp_step(progress, 1);
  std::string local;
  bool cree = false;
  if (const int r = imp_client(t, recu, sender, run, local, cree); r < 0) {
    imp_message(run.parent, r == kImportErreurContact ? kImpMsgContact : kImpMsgClient);
    return kImportErreurClient;
  }
  RecordPutText(w, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, local.c_str());
  imp_step(progress, 2);
  if (!imp_frais_port(t, saisie, recu)) {
    imp_message(run.parent, kImpMsgFraisPort);
    return kImportErreurFraisPort;
  }
  imp_step(progress, 3);
  if (!imp_representant(t.representants, recu, dict::Piece::CodeRepresentant.offset)) {
    imp_message(run.parent, kImpMsgRepresentant);
    return kImportErreurRepresentant;
  }
  imp_step(progress, 4);

  // The header's own values.
  w[CPiece::kTypePiece] = type ? type : 21;
  for (const int at : {1554, 1588, 1597, 1651, 1681, 1689, 1796}) std::memcpy(w + at, recu + at, 8);
  for (const int at : {1596, 1642, 1669, 1673, 1674, 1676, 2897, 3294}) w[at] = recu[at];
  std::memcpy(w + 1605, recu + 1605, 1637 - 1605);
  std::memcpy(w + 1638, recu + 1638, 4);
  std::memcpy(w + 1716, recu + 1716, 65);
  w[1804] = cree ? 0 : recu[1804];
  std::memcpy(w + 24, recu + 24, 723 - 24 + 1);
  if (!w[dict::Piece::CodeDepot.offset])
    std::memcpy(w + dict::Piece::CodeDepot.offset, societe + dict::Societe::DepotDefaut.offset,
                dict::Piece::CodeDepot.width);
  std::memcpy(w + 1837, recu + 1837, 462);
  std::memcpy(w + 2299, recu + 2299, 462);
  return imp_enregistrer(t, saisie, recu, sender, progress, run, travail, garder, position);
}

Chaine imp_log_path() {
  Chaine dossier = SpecialZelkPath::Get(exchange_pieces::kDossierLogs);
  return CombinePath(dossier, exchange_pieces::kNomLog);
}

// The last invoice of the dossier dated after `recu`, not `recu` itself.
bool imp_hors_ordre(CPiece& pieces, const uint8_t* recu) {
  const uint8_t type = 23;
  pieces.SetKeyRange(0, &type, 1, &type, 1);
  const long pos = pieces.GetLast(0);
  pieces.SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (pos < 0) return false;
  const uint8_t* last = imp_rec(pieces);
  if (std::memcmp(last, recu, CPiece::kTailleIdentite) == 0) return false;
  EDate a, b;
  std::memcpy(&a, last + CPiece::kDatePiece, sizeof a);
  std::memcpy(&b, recu + CPiece::kDatePiece, sizeof b);
  return b < a;
}

}  // namespace

bool ImportPiecesMemeNom(const Chaine& a, const Chaine& b) {
  return imp_nom_normalise(a).CompareNoCase(imp_nom_normalise(b)) == 0;
}

int ImportPiecesFromXml(ZephalSaisie& saisie, uint8_t* recu, const std::string& sender, CImportPieces* progress,
                        ImportPiecesRun& run, long& position) {
  position = -1;
  auto tables = std::make_unique<ImpTables>();
  // Everything the document creates goes with it, or not at all: the
  // memories of the run and the company's rates and counters likewise.
  const ImportPiecesRun memoire = run;
  CSociete* societe = imp_societe_table();
  const std::vector<uint8_t> societeAvant =
      societe ? std::vector<uint8_t>(static_cast<const uint8_t*>(societe->GetBuffer()),
                                     static_cast<const uint8_t*>(societe->GetBuffer()) + societe->GetSizeBuffer())
              : std::vector<uint8_t>();
  if (!tables->clients.StartTransaction()) return kImportErreur;
  std::vector<uint8_t> travail;
  long enregistree = -1;
  const int result = imp_document(*tables, saisie, recu, sender, progress, run, travail, enregistree);
  if (result < 0 || !tables->clients.CloseTransaction()) {
    if (tables->clients.IsInTransaction()) tables->clients.AbortTransaction();
    run.clients = memoire.clients;
    run.articles = memoire.articles;
    run.generiques = memoire.generiques;
    run.gammes1 = memoire.gammes1;
    run.gammes2 = memoire.gammes2;
    run.gammes3 = memoire.gammes3;
    if (societe) std::memcpy(societe->GetBuffer(), societeAvant.data(), societeAvant.size());
    tables->pays.ChargerCache();
    if (tables->posCopie >= 0) tables->copie.DeleteOne(tables->posCopie);
    return result < 0 ? result : kImportErreur;
  }
  position = enregistree;
  return kImportOk;
}

bool ImportPiecesXmlFile(const Chaine& path, const Chaine& sender, CImportPieces* progress, ImportPiecesRun& run) {
  EXMLReader document;
  if (!document.Read(path) || document.Data().IsNull()) return false;
  const EXMLElement liste = document.Data().Sub(ZephalSaisie::kCollection, 0);
  const int n = liste.IsNull() ? 0 : [&] {
    int count = 0;
    while (liste.Exist(ZephalSaisie::kElement, count)) ++count;
    return count;
  }();
  if (progress) {
    progress->SetPiecesRange(n);
    progress->SetEtapesRange(0);
  }
  EDate today;
  today.Today();
  Chaine log;
  log.Format(Texte(kImpDebut).GetString(), today.DateToString().GetString(), path.GetString());
  int erreurs = 0;
  ImportPiecesDates dates;
  CPays pays;
  CPiece pieces;
  const std::string expediteur = sender.GetString();
  const bool tolere = imp_societe()[dict::Societe::ChronoAvertissement.offset] != 0;
  for (int i = 0; i < n; ++i) {
    if (progress) {
      progress->SetPiecesPos(i);
      progress->SetEtapesPos(0);
    }
    ZephalSaisie saisie(nullptr, &pays);
    if (!saisie.ReadFromElement(liste.Sub(ZephalSaisie::kElement, i))) {
      ++erreurs;
      continue;
    }
    std::vector<uint8_t> recu(CPiece::kTailleRecord, 0);
    saisie.ReadRecord(recu.data(), static_cast<int>(recu.size()));
    const uint8_t type = recu[CPiece::kTypePiece];
    auto titre = [&] { return imp_text(recu.data(), CPiece::kTitrePiece, CPiece::kTailleTitrePiece); };
    auto refuser_date = [&] {
      Chaine line;
      line.Format(Texte(kImpDateInvalide).GetString(), titre().GetString());
      log += line + "\n";
      ++erreurs;
    };
    if (type < 20 || type > 23) {
      Chaine line, nombre;
      nombre.Format("%d", type);
      line.Format(Texte(kImpTypeInvalide).GetString(), nombre.GetString());
      log += line;
      ++erreurs;
      continue;
    }
    EDate date;
    std::memcpy(&date, recu.data() + CPiece::kDatePiece, sizeof date);
    if (!date.IsValid()) {
      refuser_date();
      continue;
    }
    bool sauter = false;
    if (type == 23) {
      // Each pass either imports, skips, or sets a flag that the next pass
      // reads; an invoice still out of order once accepted without the
      // tolerance is skipped, so the rule always ends.
      bool confirme = false;
      for (int tour = 0; imp_hors_ordre(pieces, recu.data()); ++tour) {
        if (tolere && confirme) break;
        if (dates.remplacementDefini) {
          std::memcpy(recu.data() + CPiece::kDatePiece, &dates.remplacement, sizeof dates.remplacement);
          if (!imp_hors_ordre(pieces, recu.data())) break;
        }
        std::memcpy(&date, recu.data() + CPiece::kDatePiece, sizeof date);
        if (dates.accepte) {
          if (confirme || tour > 2) {
            sauter = true;
            break;
          }
          CSociete societe;
          societe.CheckChronologiePiece(run.parent, 23, date, "IMP", &pieces, false);
          confirme = true;
          continue;
        }
        if (dates.annule) {
          sauter = true;
          break;
        }
        CSociete societe;
        if (societe.CheckChronologiePiece(run.parent, 23, date, "IMP", nullptr, true)) {
          dates.accepte = true;
          confirme = true;
          societe.CheckChronologiePiece(run.parent, 23, date, "IMP", &pieces, false);
          continue;
        }
        // A new date for this invoice and the later out-of-order ones of
        // the file; none: the invoice is left out, and so is every later
        // out-of-order invoice of the file.
        EDate nouvelle;
        if (run.nouvelleDate && tour < 4 && run.nouvelleDate(nouvelle)) {
          dates.remplacementDefini = true;
          std::memcpy(&dates.remplacement, &nouvelle, sizeof dates.remplacement);
          continue;
        }
        dates.annule = true;
        sauter = true;
        break;
      }
    }
    pieces.InitBuffer();
    std::memcpy(imp_rec(pieces), recu.data(), recu.size());
    const Chaine caption = pieces.GetTitrePiece(false);
    std::memcpy(recu.data() + CPiece::kTitrePiece, imp_rec(pieces) + CPiece::kTitrePiece, CPiece::kTailleTitrePiece);
    if (progress) {
      progress->m_texteDocument = caption;
      progress->UpdateTexts();
    }
    if (sauter) {
      refuser_date();
      continue;
    }
    long position = -1;
    const int result = ImportPiecesFromXml(saisie, recu.data(), expediteur, progress, run, position);
    if (result == kImportPieceExistante || result == kImportErreurTaux) {
      Chaine line;
      line.Format(Texte(result == kImportPieceExistante ? kImpExistante : kImpTauxSansCode).GetString(),
                  titre().GetString());
      log += line;
    }
    if (result < 0) ++erreurs;
    if (position != -1) run.creees.push_back(position);
  }
  log += Texte(kImpFin);
  log.SaveToFile(imp_log_path().GetString());
  if (erreurs > 0)
    EAppServices::ShowTaskMessage(run.parent, Texte(kImpCertaines), EAppServices::kTaskButtonOk, log,
                                  EAppServices::kTaskIconError, 0);
  if (progress) progress->SetPiecesPos(n);
  return erreurs == 0;
}
