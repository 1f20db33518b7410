#include "exchange/pieces/ImportPieces.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/Path.h"
#include "base/StringText.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/documents/CFraisPort.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/Contacts.h"
#include "dict/FraisPort.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "exchange/pieces/IImportChoix.h"
#include "exchange/pieces/ZephalSaisie.h"
#include "exchange/ui/CImportCommandeChoixClient.h"
#include "exchange/ui/CImportPieces.h"
#include "framework/nardel/EXMLReader.h"
#include "framework/orvasse/EDate.h"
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
};

// The message list of the failed insertions.
enum { kImpMsgPays = 0, kImpMsgClient = 1, kImpMsgContact = 2, kImpMsgFraisPort = 3, kImpMsgRepresentant = 4 };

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

// Steps 1 to 11 inside the document's transaction.
int imp_document(ImpTables& t, ZephalSaisie& saisie, uint8_t* recu, const std::string& sender,
                 CImportPieces* progress, ImportPiecesRun& run, std::vector<uint8_t>& travail) {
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
  if (garder) std::memcpy(w + 1, recu + 1, CPiece::kTailleIdentite - 1);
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
  return kImportOk;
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
  // Everything the document creates goes with it, or not at all; the
  // memories of the run likewise.
  const auto memoire = run.clients;
  if (!tables->clients.StartTransaction()) return kImportErreur;
  std::vector<uint8_t> travail;
  const int result = imp_document(*tables, saisie, recu, sender, progress, run, travail);
  if (result < 0 || !tables->clients.CloseTransaction()) {
    if (tables->clients.IsInTransaction()) tables->clients.AbortTransaction();
    run.clients = memoire;
    tables->pays.ChargerCache();
    return result < 0 ? result : kImportErreur;
  }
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
        // No new date given here: the invoice is left out, and so is every
        // later out-of-order invoice of the file.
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
    if (result == kImportPieceExistante) {
      Chaine line;
      line.Format(Texte(kImpExistante).GetString(), titre().GetString());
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
