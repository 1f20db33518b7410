#include "exchange/bo2fo/CExportBO2FO.h"

#include <cstring>

#include "dict/Article.h"
#include "dict/Banque.h"
#include "dict/Client.h"
#include "dict/Composant.h"
#include "dict/Contacts.h"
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
#include "exchange/ZephalFieldText.h"
#include "framework/ketrine/DDico.h"
#include "framework/nardel/EXMLDoc.h"
#include "framework/nardel/EXMLElement.h"

namespace {

// The header's elements under the root.
constexpr const char* kNumeroCaisse = "IDCaisse";
constexpr const char* kLibelleCaisse = "LibelléCaisse";
constexpr const char* kCleStation = "HardwareID";
constexpr const char* kDecimalesMontant = "DecimalesMontant";
constexpr const char* kDecimalesPrix = "DecimalesPrix";
constexpr const char* kDecimalesQuantite = "DecimalesQuantite";
constexpr const char* kPrioriteRemiseTiers = "bPrioriteRemiseTiers";
constexpr const char* kResetPromo = "ResetPromo";
constexpr const char* kResetTarif = "ResetTarif";
constexpr const char* kDevise = "Devise";
constexpr const char* kIdx = "idx";
constexpr const char* kTaux = "Taux";

// A table of the header: its group element, the name of its entries and,
// for the tax tables, the element of the entry's flag.
struct HeaderTable {
  const char* group;
  const char* entry;
  const char* flag;
};
constexpr HeaderTable kTva{"TABTVA", "TVA", "DomTom"};
constexpr HeaderTable kTpf{"TABTPF", "TPF", "MontantKg"};
constexpr HeaderTable kCivilites{"TABCivilites", "Civilites", nullptr};
constexpr HeaderTable kIntitulesTarif{"TABIntituleTarif", "IntituleTarif", nullptr};

// A fixed text of the header: up to its first zero, within its field.
Chaine TitleText(const char* text, int size) { return Chaine(text, static_cast<int>(strnlen(text, size - 1))); }

void PutTitle(char* field, int size, const Chaine& text) { text.Left(size - 1).CopyToBuffer(field, size); }

EVariant FlagValue(uint8_t value) { return EVariant(value != 0); }

void WriteTaxes(EXMLGenElement& root, const HeaderTable& table, const uint8_t (&entries)[BO2FOHeader::kTaxes][BO2FOHeader::kTailleTaxe]) {
  EXMLGenElement group = root[table.group];
  for (int i = 0; i < BO2FOHeader::kTaxes; ++i) {
    EXMLGenElement entry = group.Add(table.entry);
    entry.SetAttribute(kIdx, EVariant(i));
    entry[kTaux].SetValue(EVariant(ZephalRealText(BO2FOHeader::GetTaux(entries[i]))));
    entry[table.flag].SetValue(EVariant(BO2FOHeader::GetDrapeau(entries[i])));
  }
}

template <int N>
void WriteTitles(EXMLGenElement& root, const HeaderTable& table, const char (&titles)[N][BO2FOHeader::kTailleTitre]) {
  EXMLGenElement group = root[table.group];
  for (int i = 0; i < N; ++i) {
    EXMLGenElement entry = group.Add(table.entry);
    entry.SetAttribute(kIdx, EVariant(i));
    entry.SetValue(EVariant(TitleText(titles[i], BO2FOHeader::kTailleTitre)));
  }
}

// The first child of that name; null when none.
EXMLElement FirstChild(const EXMLElement& parent, const char* name) { return parent.Sub(name, 0); }

// Calls `read(index, entry)` for each entry of the table, in order, whose
// "idx" is a place of a table of `size`.
template <class Read>
void ForEachEntry(const EXMLElement& root, const HeaderTable& table, int size, Read read) {
  FirstChild(root, table.group).ForEachChild([&](const EXMLChild& entry) {
    int64_t index = -1;
    if (entry.name != table.entry || !ZephalParseInteger(entry.element.GetAttribute(kIdx).AsChaine(), index) ||
        index < 0 || index >= size)
      return;
    read(static_cast<int>(index), entry.element);
  });
}

void ReadTaxes(const EXMLElement& root, const HeaderTable& table,
               uint8_t (&entries)[BO2FOHeader::kTaxes][BO2FOHeader::kTailleTaxe]) {
  ForEachEntry(root, table, BO2FOHeader::kTaxes, [&](int i, const EXMLElement& entry) {
    double taux = BO2FOHeader::GetTaux(entries[i]);
    bool drapeau = BO2FOHeader::GetDrapeau(entries[i]);
    const EXMLElement rate = FirstChild(entry, kTaux), flag = FirstChild(entry, table.flag);
    if (!rate.IsNull()) ZephalParseReal(rate.GetValue().AsChaine(), taux);
    if (!flag.IsNull()) ZephalParseTruth(flag.GetValue().AsChaine(), drapeau);
    BO2FOHeader::SetTaxe(entries[i], taux, drapeau);
  });
}

template <int N>
void ReadTitles(const EXMLElement& root, const HeaderTable& table, char (&titles)[N][BO2FOHeader::kTailleTitre]) {
  ForEachEntry(root, table, N, [&](int i, const EXMLElement& entry) {
    PutTitle(titles[i], BO2FOHeader::kTailleTitre, entry.GetValue().AsChaine());
  });
}

void ReadText(const EXMLElement& root, const char* name, Chaine& text) {
  const EXMLElement element = FirstChild(root, name);
  if (!element.IsNull()) text = element.GetValue().AsChaine();
}

void ReadFlag(const EXMLElement& root, const char* name, uint8_t& flag) {
  const EXMLElement element = FirstChild(root, name);
  bool value = false;
  if (!element.IsNull() && ZephalParseTruth(element.GetValue().AsChaine(), value)) flag = value ? 1 : 0;
}

// A number of decimals the dictionary takes; false when the document has
// none.
bool ReadDecimals(const EXMLElement& root, const char* name, uint8_t& decimals) {
  const EXMLElement element = FirstChild(root, name);
  int64_t value = -1;
  if (element.IsNull() || !ZephalParseInteger(element.GetValue().AsChaine(), value) || value < 0 ||
      value > DDico::kMaxPrecision)
    return false;
  decimals = static_cast<uint8_t>(value);
  return true;
}

}  // namespace

double BO2FOHeader::GetTaux(const uint8_t* entree) {
  double taux;
  std::memcpy(&taux, entree, sizeof taux);
  return taux;
}

bool BO2FOHeader::GetDrapeau(const uint8_t* entree) { return entree[sizeof(double)] != 0; }

void BO2FOHeader::SetTaxe(uint8_t* entree, double taux, bool drapeau) {
  std::memcpy(entree, &taux, sizeof taux);
  entree[sizeof(double)] = drapeau ? 1 : 0;
}

CExportBO2FO::CExportBO2FO(EInetOStream& stream, const DDicoHandler* dictionary) : ZephalGenDoc("BO2FO", stream, dictionary) {
  RegisterKinds();
}

CExportBO2FO::CExportBO2FO(EInetIStream& stream, const DDicoHandler* dictionary) : ZephalGenDoc(dictionary) {
  RegisterKinds();
  Read(stream);
}

CExportBO2FO::~CExportBO2FO() {
  RemoveClients();
  RemoveArticles();
  RemoveReglements();
  RemoveRayons();
  RemoveBanques();
  RemoveFamArts();
  RemoveFamClis();
  RemovePromos();
  RemoveRemises();
  RemoveTarifs();
  RemoveVendeurs();
  RemoveFidelites();
}

void CExportBO2FO::RegisterKinds() {
  AddElementKind<CBO2FOClient>(CBO2FOClient::kElement, CBO2FOClient::kCollection, dict::Client::kTableId);
  AddElementKind<CBO2FOContact>(CBO2FOContact::kElement, CBO2FOContact::kCollection, dict::Contacts::kTableId);
  AddElementKind<CBO2FOArticle>(CBO2FOArticle::kElement, CBO2FOArticle::kCollection, dict::Article::kTableId);
  AddElementKind<CBO2FOComposant>(CBO2FOComposant::kElement, CBO2FOComposant::kCollection, dict::Composant::kTableId);
  AddElementKind<CBO2FOReglement>(CBO2FOReglement::kElement, CBO2FOReglement::kCollection, dict::ModeRegl::kTableId);
  AddElementKind<CBO2FORayon>(CBO2FORayon::kElement, CBO2FORayon::kCollection, dict::Localisation::kTableId);
  AddElementKind<CBO2FOBanque>(CBO2FOBanque::kElement, CBO2FOBanque::kCollection, dict::Banque::kTableId);
  AddElementKind<CBO2FOFamArt>(CBO2FOFamArt::kElement, CBO2FOFamArt::kCollection, dict::Famille::kTableId);
  AddElementKind<CBO2FOMemo>(CBO2FOMemo::kElement, CBO2FOMemo::kCollection, dict::Memos::kTableId);
  AddElementKind<CBO2FOFamCli>(CBO2FOFamCli::kElement, CBO2FOFamCli::kCollection, dict::FamCli::kTableId);
  AddElementKind<CBO2FOPromo>(CBO2FOPromo::kElement, CBO2FOPromo::kCollection, dict::Promo::kTableId);
  AddElementKind<CBO2FOPromoItem>(CBO2FOPromoItem::kElement, CBO2FOPromoItem::kCollection, dict::PromItem::kTableId);
  AddElementKind<CBO2FORemise>(CBO2FORemise::kElement, CBO2FORemise::kCollection, dict::Remise::kTableId);
  AddElementKind<CBO2FOGrilleTarif>(CBO2FOGrilleTarif::kElement, CBO2FOGrilleTarif::kCollection,
                                    dict::GrilleTarifs::kTableId);
  AddElementKind<CBO2FOGTFamArt>(CBO2FOGTFamArt::kElement, CBO2FOGTFamArt::kCollection, dict::GTArtFam::kTableId);
  AddElementKind<CBO2FOVendeur>(CBO2FOVendeur::kElement, CBO2FOVendeur::kCollection, dict::Representant::kTableId);
  AddElementKind<CBO2FOFidelite>(CBO2FOFidelite::kElement, CBO2FOFidelite::kCollection, dict::Fidelite::kTableId);
}

void CExportBO2FO::WriteRecord(const BO2FOHeader& header) {
  if (!IsOutput()) return;
  EXMLGenElement root = GetOutputElement();
  root[kNumeroCaisse].SetValue(EVariant(header.numeroCaisse));
  root[kLibelleCaisse].SetValue(EVariant(header.libelleCaisse));
  root[kCleStation].SetValue(EVariant(header.cleStation));
  root[kDecimalesMontant].SetValue(EVariant(int{header.decimalesMontant}));
  root[kDecimalesPrix].SetValue(EVariant(int{header.decimalesPrix}));
  root[kDecimalesQuantite].SetValue(EVariant(int{header.decimalesQuantite}));
  root[kPrioriteRemiseTiers].SetValue(FlagValue(header.prioriteRemiseTiers));
  root[kResetPromo].SetValue(FlagValue(header.resetPromo));
  root[kResetTarif].SetValue(FlagValue(header.resetTarif));
  root[kDevise].SetValue(EVariant(TitleText(header.devise, BO2FOHeader::kTailleDevise)));
  WriteTaxes(root, kTva, header.tva);
  WriteTaxes(root, kTpf, header.tpf);
  WriteTitles(root, kCivilites, header.civilites);
  WriteTitles(root, kIntitulesTarif, header.intitulesTarif);
}

bool CExportBO2FO::ReadRecord(BO2FOHeader& header) const {
  const EXMLElement root = GetElement();
  if (root.IsNull()) return false;
  BO2FOHeader read = header;
  if (!ReadDecimals(root, kDecimalesMontant, read.decimalesMontant) ||
      !ReadDecimals(root, kDecimalesPrix, read.decimalesPrix) ||
      !ReadDecimals(root, kDecimalesQuantite, read.decimalesQuantite))
    return false;
  const EXMLElement devise = FirstChild(root, kDevise);
  if (devise.IsNull()) return false;
  const Chaine code = devise.GetValue().AsChaine();
  Chaine shown = code;
  shown.TrimLeftChars(" \t\r\n");
  if (shown.IsEmpty()) return false;
  PutTitle(read.devise, BO2FOHeader::kTailleDevise, code);
  ReadText(root, kNumeroCaisse, read.numeroCaisse);
  ReadText(root, kLibelleCaisse, read.libelleCaisse);
  ReadText(root, kCleStation, read.cleStation);
  ReadFlag(root, kPrioriteRemiseTiers, read.prioriteRemiseTiers);
  ReadFlag(root, kResetPromo, read.resetPromo);
  ReadFlag(root, kResetTarif, read.resetTarif);
  ReadTaxes(root, kTva, read.tva);
  ReadTaxes(root, kTpf, read.tpf);
  ReadTitles(root, kCivilites, read.civilites);
  ReadTitles(root, kIntitulesTarif, read.intitulesTarif);
  header = read;
  return true;
}

void CExportBO2FO::WriteRecord(const void* record, int size) {
  if (record && size == static_cast<int>(sizeof(BO2FOHeader))) WriteRecord(*static_cast<const BO2FOHeader*>(record));
}

void CExportBO2FO::ReadRecord(void* record, int size) {
  if (record && size == static_cast<int>(sizeof(BO2FOHeader))) ReadRecord(*static_cast<BO2FOHeader*>(record));
}

CBO2FOClient* CExportBO2FO::AddClient() { return static_cast<CBO2FOClient*>(AddChild(CBO2FOClient::kElement)); }
CBO2FOArticle* CExportBO2FO::AddArticle() { return static_cast<CBO2FOArticle*>(AddChild(CBO2FOArticle::kElement)); }
CBO2FOReglement* CExportBO2FO::AddReglement() {
  return static_cast<CBO2FOReglement*>(AddChild(CBO2FOReglement::kElement));
}
CBO2FORayon* CExportBO2FO::AddRayon() { return static_cast<CBO2FORayon*>(AddChild(CBO2FORayon::kElement)); }
CBO2FOBanque* CExportBO2FO::AddBanque() { return static_cast<CBO2FOBanque*>(AddChild(CBO2FOBanque::kElement)); }
CBO2FOFamArt* CExportBO2FO::AddFamArt() { return static_cast<CBO2FOFamArt*>(AddChild(CBO2FOFamArt::kElement)); }
CBO2FOFamCli* CExportBO2FO::AddFamCli() { return static_cast<CBO2FOFamCli*>(AddChild(CBO2FOFamCli::kElement)); }
CBO2FOPromo* CExportBO2FO::AddPromo() { return static_cast<CBO2FOPromo*>(AddChild(CBO2FOPromo::kElement)); }
CBO2FORemise* CExportBO2FO::AddRemise() { return static_cast<CBO2FORemise*>(AddChild(CBO2FORemise::kElement)); }
CBO2FOGrilleTarif* CExportBO2FO::AddTarif() {
  return static_cast<CBO2FOGrilleTarif*>(AddChild(CBO2FOGrilleTarif::kElement));
}
CBO2FOVendeur* CExportBO2FO::AddVendeur() { return static_cast<CBO2FOVendeur*>(AddChild(CBO2FOVendeur::kElement)); }
CBO2FOFidelite* CExportBO2FO::AddFidelite() {
  return static_cast<CBO2FOFidelite*>(AddChild(CBO2FOFidelite::kElement));
}

void CExportBO2FO::RemoveClients() { RemoveChildren(CBO2FOClient::kElement); }
void CExportBO2FO::RemoveArticles() { RemoveChildren(CBO2FOArticle::kElement); }
void CExportBO2FO::RemoveReglements() { RemoveChildren(CBO2FOReglement::kElement); }
void CExportBO2FO::RemoveRayons() { RemoveChildren(CBO2FORayon::kElement); }
void CExportBO2FO::RemoveBanques() { RemoveChildren(CBO2FOBanque::kElement); }
void CExportBO2FO::RemoveFamArts() { RemoveChildren(CBO2FOFamArt::kElement); }
void CExportBO2FO::RemoveFamClis() { RemoveChildren(CBO2FOFamCli::kElement); }
void CExportBO2FO::RemovePromos() { RemoveChildren(CBO2FOPromo::kElement); }
void CExportBO2FO::RemoveRemises() { RemoveChildren(CBO2FORemise::kElement); }
void CExportBO2FO::RemoveTarifs() { RemoveChildren(CBO2FOGrilleTarif::kElement); }
void CExportBO2FO::RemoveVendeurs() { RemoveChildren(CBO2FOVendeur::kElement); }
void CExportBO2FO::RemoveFidelites() { RemoveChildren(CBO2FOFidelite::kElement); }
