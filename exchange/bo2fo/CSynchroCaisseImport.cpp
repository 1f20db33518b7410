// The register import of the head office's data (CSynchroCaisse::
// ImportHeadOfficeData): the archive unpacked with the checks of a restore,
// its signature, the register it is meant for, the currency, then every
// record and the company settings in one transaction, the dictionary's
// decimals once it is committed.
#include <sodium.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/NativePath.h"
#include "base/Path.h"
#include "base/StringText.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CJlEnvoiCaisse.h"
#include "business/catalogue/pictures/CImages.h"
#include "business/company/CIDCaisse.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CContacts.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Banque.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/Fidelite.h"
#include "dict/GTArtFam.h"
#include "dict/GrilleTarifs.h"
#include "dict/Localisation.h"
#include "dict/Memos.h"
#include "dict/ModeRegl.h"
#include "dict/PromItem.h"
#include "dict/Promo.h"
#include "dict/Remise.h"
#include "dict/Representant.h"
#include "dict/Societe.h"
#include "exchange/bo2fo/CExportBO2FO.h"
#include "exchange/bo2fo/CSynchroCaisse.h"
#include "framework/barquel/ESaveEngine.h"
#include "framework/corvash/EInetStream.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ProgramOptions.h"
#include "framework/quenti/EZipCmd.h"
#include "framework/quenti/QuentiFiles.h"
#include "framework/quenti/QuentiFolders.h"

namespace synchro_import {

enum : unsigned {
  kExclusif = 5892,          // "Pour modifier les préférences, vérifiez que personne ne travaille sur le dossier !"
  kDeviseDossierPlein = 6921,
  kDeviseQuestion = 6922,
  kFichierInvalide = 63192,  // "Le fichier %1 n'est pas un fichier d'envoi du Back Office valide."
  kAutreCaisse = 63193,      // "Ce fichier est destiné à la caisse %1 : ce poste est la caisse %2."
  kSignature = 63194,        // "La signature du fichier %1 ne correspond pas à la clé de la caisse %2."
  kEcriture = 63195,         // "Les données du Back Office n'ont pas pu être enregistrées : rien n'a été modifié."
  kDecimales = 63196,        // "Les décimales du fichier n'ont pas pu être enregistrées dans le dictionnaire."
};

Chaine Texte2(unsigned id, const Chaine& a, const Chaine& b = Chaine()) {
  Chaine text = ::Texte(id);
  text.Replace("%1", a);
  text.Replace("%2", b);
  return text;
}

void Erreur(QWidget* parent, const Chaine& text) {
  EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
}

Chaine ChampImport(const void* record, int offset, int width) {
  const char* text = static_cast<const char*>(record) + offset;
  return Chaine(text, static_cast<int>(strnlen(text, static_cast<size_t>(width))));
}

// A name the export gives a picture: the hexadecimal of an article code.
bool IsNomImage(const std::string& name) {
  constexpr size_t kMax = 2 * CArticle::kCodeArtSize;
  if (name.size() < 6 || name.size() > kMax + 4 || name.compare(name.size() - 4, 4, ".img") != 0) return false;
  const size_t digits = name.size() - 4;
  if (digits % 2) return false;
  for (size_t i = 0; i < digits; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::islower(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

bool Lire(const Chaine& path, std::string& bytes) {
  // Read at once into its string, at the size the file has.
  std::ifstream in(ToNativePath(path), std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0);
  bytes.resize(static_cast<size_t>(size));
  in.read(bytes.data(), size);
  bytes.resize(static_cast<size_t>(in.gcount()));
  return !in.bad() && in.gcount() == size;
}

class DossierPrive {
 public:
  DossierPrive() {
    std::string pattern = ToNativePath(GetTempAppDirectory()) + "b2f-import-XXXXXX";
    if (::mkdtemp(pattern.data())) m_path = FromNativePath(pattern);
  }
  ~DossierPrive() {
    if (!m_path.IsEmpty()) DelTree(m_path, true);
  }
  DossierPrive(const DossierPrive&) = delete;
  DossierPrive& operator=(const DossierPrive&) = delete;
  const Chaine& Path() const { return m_path; }
  Chaine Fichier(const Chaine& name) const { return CombinePath(m_path, name); }

 private:
  Chaine m_path;
};

// This workstation's own register, found by its station key; false when
// it has none.
bool PropreCaisse(Chaine& numero, Chaine& cle) {
  const Chaine station = CIDCaisse::GetStationKey();
  if (station.IsEmpty()) return false;
  CIDCaisse caisses;
  char bytes[CIDCaisse::kCleStationSize];
  station.CopyToField(bytes, CIDCaisse::kCleStationSize);
  caisses.SetKeyRange(5, bytes, sizeof bytes, bytes, sizeof bytes);
  const long pos = caisses.GetFirst(5);
  caisses.SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (pos < 0) return false;
  numero = ChampImport(caisses.GetBuffer(), CIDCaisse::kNumCaisse, CIDCaisse::kNumCaisseSize);
  cle = ChampImport(caisses.GetBuffer(), CIDCaisse::kCleStation, CIDCaisse::kCleStationSize);
  return true;
}

// The received record `element` into the record of `table` in its buffer:
// the fields the kind leaves out of the file (and those never exported)
// keep what the buffer held.
void Recevoir(CExportBO2FO& doc, ZephalGenElement& element, GDataTable& table) {
  auto* record = static_cast<char*>(table.GetBuffer());
  const int size = table.GetSizeBuffer();
  const std::string before(record, static_cast<size_t>(size));
  element.ReadRecord(record, size);
  if (!element.GetRubric()) return;
  for (const ZephalRubricFields::Field& field : doc.GetFieldsCache().Get(*element.GetRubric()).GetFields()) {
    if (field.written && !element.GetExcludedFields().Contains(field.id)) continue;
    const int offset = field.variable->GetOffset();
    if (offset >= 0 && field.end <= size) std::memcpy(record + offset, before.data() + offset, field.end - offset);
  }
}

// One kind of records: its table and the key its records are found by,
// `keyLength` bytes of the record from `keyOffset`.
struct Sorte {
  const char* element;
  int key, keyOffset, keyLength;
};

// Bytes of a record that its parent's give, whatever the file says: the
// code of the promotion an item belongs to, of the composed article...
struct Parent {
  int offset = 0;
  std::string bytes;
};

// Writes `element` into `table`: the record of its key replaced (read into
// it), or a new one from the table's defaults, with `parent`'s bytes. False
// when the write fails.
bool Ecrire(CExportBO2FO& doc, ZephalGenElement& element, GDataTable& table, const Sorte& sorte,
            const Parent& parent = {}) {
  const size_t size = static_cast<size_t>(table.GetSizeBuffer());
  if (sorte.keyOffset + sorte.keyLength > static_cast<int>(size) || parent.offset + parent.bytes.size() > size)
    return false;
  // Its key first, from the fields that make it: the whole record is read
  // once, into the record found (Recevoir).
  std::vector<char> scratch(size, '\0');
  element.ReadRecordPart(scratch.data(), static_cast<int>(scratch.size()), sorte.keyOffset,
                         sorte.keyOffset + sorte.keyLength);
  std::memcpy(scratch.data() + parent.offset, parent.bytes.data(), parent.bytes.size());
  const bool found = table.GetEqual(sorte.key, scratch.data() + sorte.keyOffset, sorte.keyLength) >= 0;
  if (!found) table.InitBuffer();
  Recevoir(doc, element, table);
  std::memcpy(static_cast<char*>(table.GetBuffer()) + parent.offset, parent.bytes.data(), parent.bytes.size());
  return (found ? table.Update() : table.Insert()) >= 0;
}

// The bytes of `table`'s record from `offset`.
Parent De(GDataTable& table, int offset, int width, int at = 0) {
  return Parent{at, std::string(static_cast<const char*>(table.GetBuffer()) + offset, static_cast<size_t>(width))};
}

// Deletes the records of `table` whose key 0 begins with `prefix`.
bool Vider(GDataTable& table, const std::string& prefix) {
  table.SetKeyRange(0, prefix.data(), static_cast<int>(prefix.size()), nullptr, 0);
  std::vector<long> positions;
  for (long pos = table.GetFirst(0); pos >= 0; pos = table.GetNext()) positions.push_back(pos);
  table.SetKeyRange(0, nullptr, 0, nullptr, 0);
  for (long pos : positions)
    if (!table.DeleteOne(pos)) return false;
  return true;
}

// The company settings the file carries into the company record.
bool Societe(const BO2FOHeader& h) {
  CSociete societe;
  if (societe.GetFirst(0) < 0) return false;
  auto* s = static_cast<uint8_t*>(societe.GetBuffer());
  for (int i = 0; i < BO2FOHeader::kTaxes; ++i) {
    for (auto [entry, table] : {std::pair{h.tva[i], CSociete::kTableTVA}, std::pair{h.tpf[i], CSociete::kTableTPF}})
      BO2FOHeader::SetTaxe(s + table + CSociete::kTailleTaux * i, BO2FOHeader::GetTaux(entry),
                           BO2FOHeader::GetDrapeau(entry));
  }
  s[dict::Societe::ClientSurArtSur.offset] = h.prioriteRemiseTiers;
  for (int i = 0; i < BO2FOHeader::kCivilites; ++i)
    Chaine(h.civilites[i]).CopyToField(reinterpret_cast<char*>(s) + CSociete::kCivilite + CSociete::kTailleCivilite * i,
                                      CSociete::kTailleCivilite);
  for (int i = 0; i < BO2FOHeader::kIntitulesTarif; ++i)
    Chaine(h.intitulesTarif[i])
        .CopyToField(reinterpret_cast<char*>(s) + CSociete::kNomTarif + CSociete::kTailleNomTarif * i,
                     CSociete::kTailleNomTarif);
  Chaine(h.devise).CopyToField(reinterpret_cast<char*>(s) + CSociete::kCodeDevise, CSociete::kTailleCodeDevise);
  societe.CalcExtensions();
  return societe.Update() >= 0;
}

class Import {
 public:
  Import(CExportBO2FO& doc, const BO2FOHeader& header, const DossierPrive& dossier)
      : m_doc(doc), m_header(header), m_dossier(dossier) {
    // The pictures the archive brought: the names in the private folder,
    // listed once rather than looked for article by article.
    std::error_code erreur;
    for (const auto& entree : std::filesystem::directory_iterator(ToNativePath(dossier.Path()), erreur))
      if (entree.is_regular_file(erreur)) m_fichiers.insert(entree.path().filename().string());
  }

  bool Run() {
    return Clients() && Articles() &&
           Simples(CBO2FOVendeur::kElement, dict::Representant::kTableId, dict::Representant::Code.width) &&
           Simples(CBO2FORemise::kElement, dict::Remise::kTableId, dict::Remise::CodeRemise.width) &&
           Simples(CBO2FOReglement::kElement, dict::ModeRegl::kTableId, dict::ModeRegl::Code.width) &&
           Simples(CBO2FOBanque::kElement, dict::Banque::kTableId, dict::Banque::Code.width) &&
           Simples(CBO2FORayon::kElement, dict::Localisation::kTableId, dict::Localisation::Code.width) &&
           Familles() && Simples(CBO2FOFamCli::kElement, dict::FamCli::kTableId, dict::FamCli::Code.width) &&
           Promos() && Tarifs() && Simples(CBO2FOFidelite::kElement, dict::Fidelite::kTableId, 2);
  }

 private:
  bool Simples(const char* kind, int tableId, int keyLength) {
    GDataTable table(tableId);
    const Sorte sorte{kind, 0, 0, keyLength};
    for (int i = 0; i < m_doc.GetChildCount(kind); ++i)
      if (!Ecrire(m_doc, *m_doc.GetChild(kind, i), table, sorte)) return false;
    return true;
  }

  bool Clients() {
    CClient clients;
    CContacts contacts;
    const Sorte sorte{CBO2FOClient::kElement, 0, CClient::kCode, CClient::kCodeSize};
    for (int i = 0; i < m_doc.GetChildCount(CBO2FOClient::kElement); ++i) {
      ZephalGenElement* client = m_doc.GetChild(CBO2FOClient::kElement, i);
      if (!Ecrire(m_doc, *client, clients, sorte)) return false;
      if (client->GetChildCount(CBO2FOContact::kElement) == 0) continue;
      // The customer's main invoicing contact.
      ZephalGenElement* contact = client->GetChild(CBO2FOContact::kElement, 0);
      const bool found = contacts.GetContactFactClient(clients.GetBuffer()) >= 0;
      if (!found) contacts.InitBuffer();
      Recevoir(m_doc, *contact, contacts);
      // The customer's, whatever the file says.
      auto* c = static_cast<char*>(contacts.GetBuffer());
      c[CContacts::kTypeTiers] = static_cast<char>(CContacts::tiersClient);
      std::memcpy(c + CContacts::kCodeTiers, static_cast<const char*>(clients.GetBuffer()) + CClient::kCode,
                  CClient::kCodeSize);
      c[CContacts::kPrincipalFacturation] = 1;
      if ((found ? contacts.Update() : contacts.Insert()) < 0) return false;
    }
    return true;
  }

  bool Articles() {
    CArticle articles;
    CComposant composants;
    CImages images;
    const Sorte article{CBO2FOArticle::kElement, 0, CArticle::kCodeArt, CArticle::kCodeArtSize};
    const Sorte composant{CBO2FOComposant::kElement, 1, CComposant::kCodeCompose, 2 * CComposant::kCodeSize};
    for (int i = 0; i < m_doc.GetChildCount(CBO2FOArticle::kElement); ++i) {
      ZephalGenElement* element = m_doc.GetChild(CBO2FOArticle::kElement, i);
      if (!Ecrire(m_doc, *element, articles, article)) return false;
      const Parent compose = De(articles, CArticle::kCodeArt, CArticle::kCodeArtSize, CComposant::kCodeCompose);
      for (int k = 0; k < element->GetChildCount(CBO2FOComposant::kElement); ++k)
        if (!Ecrire(m_doc, *element->GetChild(CBO2FOComposant::kElement, k), composants, composant, compose))
          return false;
      // Its picture, when the archive brought one.
      const Chaine code = ChampImport(articles.GetBuffer(), CArticle::kCodeArt, CArticle::kCodeArtSize);
      const Chaine nom = CSynchroCaisse::NomImage(code);
      if (m_fichiers.count(ToNativePath(nom)) == 0) continue;
      const Chaine path = m_dossier.Fichier(nom);
      if (images.Find(CImages::imageArticleVignette, code) < 0) images.InitBuffer();
      if (images.LoadFromFile(path) && images.Enregistrer(CImages::imageArticleVignette, code) < 0) return false;
    }
    return true;
  }

  bool Familles() {
    GDataTable familles(dict::Famille::kTableId), memos(dict::Memos::kTableId);
    const Sorte famille{CBO2FOFamArt::kElement, 0, 0, dict::Famille::Code.width};
    const Sorte memo{CBO2FOMemo::kElement, 0, 0, dict::Memos::Key0.length};
    for (int i = 0; i < m_doc.GetChildCount(CBO2FOFamArt::kElement); ++i) {
      ZephalGenElement* element = m_doc.GetChild(CBO2FOFamArt::kElement, i);
      if (!Ecrire(m_doc, *element, familles, famille)) return false;
      // The family's memo: its code, then the kind 3.
      Parent proprietaire{0, std::string(static_cast<size_t>(dict::Memos::CodeProprietaire.width), '\0')};
      std::memcpy(proprietaire.bytes.data(), familles.GetBuffer(), static_cast<size_t>(dict::Famille::Code.width));
      const int32_t typeMemo = 3;
      proprietaire.bytes.append(reinterpret_cast<const char*>(&typeMemo), sizeof typeMemo);
      for (int k = 0; k < std::min(1, element->GetChildCount(CBO2FOMemo::kElement)); ++k)
        if (!Ecrire(m_doc, *element->GetChild(CBO2FOMemo::kElement, k), memos, memo, proprietaire)) return false;
    }
    return true;
  }

  // A received promotion or price grid with its items; with `reset`, the
  // local items of the one received go first.
  bool AvecItems(const char* kind, const char* itemKind, int tableId, int itemTableId, int codeWidth, int itemKeyLength,
                 bool reset) {
    GDataTable table(tableId), items(itemTableId);
    const Sorte sorte{kind, 0, 0, codeWidth};
    const Sorte item{itemKind, 0, 0, itemKeyLength};
    for (int i = 0; i < m_doc.GetChildCount(kind); ++i) {
      ZephalGenElement* element = m_doc.GetChild(kind, i);
      if (!Ecrire(m_doc, *element, table, sorte)) return false;
      if (reset && !Vider(items, std::string(static_cast<const char*>(table.GetBuffer()), codeWidth))) return false;
      const Parent code = De(table, 0, codeWidth);
      for (int k = 0; k < element->GetChildCount(itemKind); ++k)
        if (!Ecrire(m_doc, *element->GetChild(itemKind, k), items, item, code)) return false;
    }
    return true;
  }
  bool Promos() {
    return AvecItems(CBO2FOPromo::kElement, CBO2FOPromoItem::kElement, dict::Promo::kTableId, dict::PromItem::kTableId,
                     dict::Promo::CodePromo.width, dict::PromItem::Key0.length, m_header.resetPromo != 0);
  }
  bool Tarifs() {
    return AvecItems(CBO2FOGrilleTarif::kElement, CBO2FOGTFamArt::kElement, dict::GrilleTarifs::kTableId,
                     dict::GTArtFam::kTableId, dict::GrilleTarifs::CodeGrille.width, dict::GTArtFam::Key0.length,
                     m_header.resetTarif != 0);
  }

  CExportBO2FO& m_doc;
  const BO2FOHeader& m_header;
  const DossierPrive& m_dossier;
  std::unordered_set<std::string> m_fichiers;
};

// The document of `bytes`: plain XML, or its Base64 text (the original
// alphabet, padded) with line breaks and blanks anywhere. Decoded by table:
// the document is large, and the constant-time decoder of the keys takes
// several times as long.
bool Decoder(std::string& bytes) {
  if ((GetZelkOptions() & 0xFFFFFFFFu & (0x101 | 0x202)) != 0) return true;
  static const auto kValeurs = [] {
    std::array<int8_t, 256> valeurs;
    valeurs.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) valeurs[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    for (char blanc : {' ', '\t', '\r', '\n'}) valeurs[static_cast<unsigned char>(blanc)] = -2;
    valeurs['='] = -3;
    return valeurs;
  }();
  // Decoded in place: three bytes are written for four characters read,
  // never ahead of the reading. A text refused leaves nothing.
  size_t ecrits = 0;
  uint32_t groupe = 0;
  int lus = 0, bourrage = 0;
  auto refuser = [&bytes] {
    bytes.clear();
    return false;
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int v = kValeurs[static_cast<unsigned char>(bytes[i])];
    if (v == -2) continue;
    if (v == -1) return refuser();
    if (v == -3) {
      // Padding ends the text: one or two, in place of the group's last.
      if (lus < 2 || ++bourrage > 2) return refuser();
      groupe <<= 6;
      ++lus;
    } else {
      if (bourrage) return refuser();
      groupe = groupe << 6 | static_cast<uint32_t>(v);
      ++lus;
    }
    if (lus < 4) continue;
    // The bits the padding covers are zero.
    if ((bourrage == 1 && (groupe & 0xFF)) || (bourrage == 2 && (groupe & 0xFFFF))) return refuser();
    bytes[ecrits++] = static_cast<char>(groupe >> 16);
    if (bourrage < 2) bytes[ecrits++] = static_cast<char>(groupe >> 8 & 0xFF);
    if (bourrage < 1) bytes[ecrits++] = static_cast<char>(groupe & 0xFF);
    groupe = 0;
    lus = 0;
  }
  if (lus != 0) return refuser();
  bytes.resize(ecrits);
  return true;
}

unsigned long long g_entrees = CSynchroCaisse::kMaxEntrees, g_taille = CSynchroCaisse::kMaxTailleEntree;

}  // namespace synchro_import

void CSynchroCaisse::SetLimites(unsigned long long entrees, unsigned long long taille) {
  synchro_import::g_entrees = entrees ? entrees : kMaxEntrees;
  synchro_import::g_taille = taille ? taille : kMaxTailleEntree;
}

bool CSynchroCaisse::IsArchiveEntry(const std::string& name) {
  return name == kNomDocument || name == kNomSignature || synchro_import::IsNomImage(name);
}

bool CSynchroCaisse::ReadArchive(const Chaine& archive, const Chaine& folder, std::string& document) {
  const ESaveEngine::Limits limites = {synchro_import::g_entrees, synchro_import::g_taille};
  if (ESaveEngine::UnpackFiles(archive, folder, limites, IsArchiveEntry) != ESaveEngine::resultOk) return false;
  return synchro_import::Lire(CombinePath(folder, kNomDocument), document) && synchro_import::Decoder(document);
}

bool CSynchroCaisse::ImportHeadOfficeData(const Chaine& archive, QWidget* parent) {
  using namespace synchro_import;
  const Chaine nom = archive.GetFileName();
  DossierPrive dossier;
  std::string texte;
  if (dossier.Path().IsEmpty() || !ReadArchive(archive, dossier.Path(), texte)) {
    Erreur(parent, Texte2(kFichierInvalide, nom));
    return false;
  }
  // The whole document and its header before anything is asked.
  EInetMemoryIStream flux(texte);
  CExportBO2FO doc(flux);
  BO2FOHeader header;
  if (!doc.ReadRecord(header)) {
    Erreur(parent, Texte2(kFichierInvalide, nom));
    return false;
  }
  Chaine propre, cleStation;
  const bool aCaisse = PropreCaisse(propre, cleStation);
  if (aCaisse && (header.numeroCaisse != propre || (!header.cleStation.IsEmpty() && header.cleStation != cleStation))) {
    Erreur(parent, Texte2(kAutreCaisse, header.numeroCaisse, propre));
    return false;
  }
  // The key of the register the file is for signs it.
  const Chaine caisse = aCaisse ? propre : header.numeroCaisse;
  std::string cle;
  if (GetCle(caisse, cle)) {
    std::vector<EZipCmd::Entry> entries;
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(ToNativePath(dossier.Path()), error)) {
      const Chaine n = FromNativePath(file.path().filename().string());
      if (n != kNomSignature) entries.push_back({n, dossier.Fichier(n)});
    }
    SortEntries(entries);
    std::string attendue, recue;
    const bool signe = Lire(dossier.Fichier(kNomSignature), recue) && SignEntries(cle, entries, attendue) &&
                       recue.size() == attendue.size() &&
                       sodium_memcmp(recue.data(), attendue.data(), attendue.size()) == 0;
    sodium_memzero(cle.data(), cle.size());
    if (!signe) {
      Erreur(parent, Texte2(kSignature, nom, caisse));
      return false;
    }
  }
  // The currency.
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const Chaine devise = societe ? ChampImport(societe, CSociete::kCodeDevise, CSociete::kTailleCodeDevise) : Chaine();
  if (devise != Chaine(header.devise)) {
    if (!EAppServices::IsDossierVide()) {
      Erreur(parent, ::Texte(kDeviseDossierPlein));
      return false;
    }
    if (EAppServices::ShowTaskMessage(parent, ::Texte(kDeviseQuestion),
                                      EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                      EAppServices::kTaskIconWarning, EAppServices::kIdNo) != EAppServices::kIdYes)
      return false;
  }
  ESchema* schema = ESchema::GetCurrent();
  if (!schema) return false;
  const bool wasExclusive = schema->IsExclusive();
  if (!wasExclusive && !schema->SetExclusive(true)) {
    Erreur(parent, ::Texte(kExclusif));
    return false;
  }
  struct Fin {
    ESchema& schema;
    bool wasExclusive;
    ~Fin() {
      if (!wasExclusive) schema.SetExclusive(false);
      CJlEnvoiCaisse::SetExportEnCours(Chaine());
    }
  } fin{*schema, wasExclusive};
  CJlEnvoiCaisse::SetExportEnCours(header.numeroCaisse);

  // Every record and the company settings together, or nothing.
  GDataTable transaction(dict::Societe::kTableId);
  if (!transaction.StartTransaction()) {
    Erreur(parent, ::Texte(kEcriture));
    return false;
  }
  if (!Societe(header) || !Import(doc, header, dossier).Run() || !transaction.CloseTransaction()) {
    transaction.AbortTransaction();
    Erreur(parent, ::Texte(kEcriture));
    return false;
  }
  if (EAppServices* app = EAppServices::Get())
    if (EDataTable* cached = app->GetSociete(); cached && cached->GetCurrent() >= 0) cached->RePos(cached->GetCurrent());

  // The decimals, once the records are in.
  if (DDicoHandler* dico = schema->GetDico()) {
    dico->Lock(1);
    const int before[3] = {dico->GetPrecision("Montant", 0), dico->GetPrecision("Prix", 0),
                           dico->GetPrecision("Quantité", 0)};
    dico->SetPrecision("Montant", header.decimalesMontant);
    dico->SetPrecision("Prix", header.decimalesPrix);
    dico->SetPrecision("Quantité", header.decimalesQuantite);
    if (!dico->Save(0, nullptr, 11)) {
      dico->SetPrecision("Montant", before[0] == 255 ? -1 : before[0]);
      dico->SetPrecision("Prix", before[1] == 255 ? -1 : before[1]);
      dico->SetPrecision("Quantité", before[2] == 255 ? -1 : before[2]);
      Erreur(parent, ::Texte(kDecimales));
    }
    dico->UnLock(1);
    if (EAppServices* app = EAppServices::Get()) app->ReloadPrecisions();
  }
  return true;
}
