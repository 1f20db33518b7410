#include "reports/statistics/SPrintHistoLignes.h"

#include "reports/statistics/SPrintHistoTiers.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/StringText.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/TransactionPiece.h"
#include "business/documents/TypePiece.h"
#include "data/CCreateTemporaryRubric.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/Devises.h"
#include "dict/Famille.h"
#include "dict/Fourn.h"
#include "dict/HistoArticles.h"
#include "dict/IDCaisse.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Piece.h"
#include "dict/Representant.h"
#include "dict/Societe.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/tervil/CCondition.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "ui/controls/CProgressDlg.h"
#include "reports/statistics/SPrintPalmaresCommandesArt.h"

namespace {

namespace HA = dict::HistoArticles;
namespace HAL = dict::Ligne;
namespace HAA = dict::Article;
namespace HALC = dict::LigneComp;

// A component line begins with its line's key: the document's identity
// is read at the same places in both.
static_assert(HALC::TypePiece.offset == HAL::TypePiece.offset && HALC::Prefixe.offset == HAL::Prefixe.offset &&
              HALC::NumPiece.offset == HAL::NumPiece.offset && HALC::Key0.length == HAL::Key0.length + 2);
// A line begins with its document's identity as the header does.
static_assert(dict::Piece::TypePiece.offset == HAL::TypePiece.offset &&
              dict::Piece::PrefixePiece.offset == HAL::Prefixe.offset &&
              dict::Piece::PrefixePiece.width == HAL::Prefixe.width &&
              dict::Piece::NumeroPiece.offset == HAL::NumPiece.offset);
// The article kinds: a composed article, a package.
constexpr uint8_t kHistoArticleCompose = 1, kHistoArticleForfait = 2;

// A text field of a record, up to its terminator.
Chaine HistoAchatTexte(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

void HistoAchatPoserTexte(uint8_t* record, const DFieldLayout& field, const Chaine& text) {
  std::memset(record + field.offset, 0, field.width);
  std::memcpy(record + field.offset, text.GetString(), std::min<size_t>(text.GetLength(), field.width - 1));
}

// The work table of the rows: [currency] [depot] sort field [depot]
// article, date, type, prefix, number, group, position, component number
// (0 on a document line's row: the components are numbered from 1).
class HistoAchatRubrique : public CCreateTemporaryRubric {
 public:
  HistoAchatRubrique(bool local, bool depot, bool vendeur, uint32_t tri)
      : m_local(local), m_depot(depot), m_vendeur(vendeur), m_tri(tri) {
    SetKeyField(tri);
    const std::pair<uint32_t, bool> champs[] = {
        {HAL::CodeDevise.id, false}, {HAL::CodeDepot.id, true}, {HAA::CodeArt.id, true},
        {HAA::CodeFam.id, false},    {dict::Fourn::Code.id, false}, {HAL::DatePiece.id, true},
        {HAL::TypePiece.id, true},   {HAL::Prefixe.id, true},    {HAL::NumPiece.id, true},
        {HAL::Groupe.id, true},      {HAL::Position.id, true},   {HALC::NumComposant.id, true}};
    for (const auto& [id, cle] : champs) FieldsToAdd().SetAt(id, cle);
  }
  bool AcceptItem(DDicoBase* rubric) override {
    DDicoHandler* handler = rubric->GetDicoHandler();
    if (!m_local && !AddItemCopy(rubric, handler->GetItem(HAL::CodeDevise.id), true)) return false;
    if (m_depot && !AddItemCopy(rubric, handler->GetItem(HAL::CodeDepot.id), true)) return false;
    return !m_vendeur || AddItemCopy(rubric, handler->GetItem(HAL::CodeRepresentant.id), true);
  }
  bool AddField(uint32_t id, bool key) override {
    if ((id == HAL::CodeDevise.id && !m_local) || (id == HAL::CodeDepot.id && m_depot) || id == m_tri) return true;
    return CCreateTemporaryRubric::AddField(id, key);
  }

 private:
  bool m_local, m_depot, m_vendeur;
  uint32_t m_tri;
};

// The bytes of a field of the work table's buffer, as a text.
Chaine HistoAchatChamp(CCreateTemporaryRubric& work, uint32_t id) {
  EField field = work.GetSourceField(work.GetTable()->Fields(), id);
  if (!field.IsBound()) return Chaine();
  return Chaine(static_cast<const char*>(field.GetData()), field.GetSize(), true);
}

// A text field of a record up to its terminator, without a copy.
std::string_view HistoTiersCode(const uint8_t* record, const DFieldLayout& field) {
  const auto* text = reinterpret_cast<const char*>(record + field.offset);
  return std::string_view(text, strnlen(text, field.width));
}

// Reads `table` by key 0 on `code` (the key's width); false when absent.
bool HistoAchatLire(EDataTable& table, const Chaine& code, int width) {
  std::string key(static_cast<size_t>(width), '\0');
  std::memcpy(key.data(), code.GetString(), std::min<size_t>(code.GetLength(), key.size()));
  return table.GetEqual(0, key.data(), width) >= 0;
}

bool HistoTotalVide(const std::vector<uint8_t>& total) {
  return RecordGet<double>(total.data(), HAL::Quantite.offset) == 0 &&
         RecordGet<double>(total.data(), HAL::MontantHTNet.offset) == 0;
}

// Plays `section` with the line record `total` in the line table's
// buffer (the line read is put back after), then clears its amounts.
int HistoJouerTotal(TReportTralon& report, EDataTable& lignes, std::vector<uint8_t>& total, int section) {
  auto* buffer = static_cast<uint8_t*>(lignes.GetBuffer());
  const std::vector<uint8_t> lu(buffer, buffer + lignes.GetSizeBuffer());
  std::memcpy(buffer, total.data(), std::min(total.size(), lu.size()));
  const int ok = report.StartAndPlay(section);
  std::memcpy(lignes.GetBuffer(), lu.data(), lu.size());
  CLigne::RAZMontants(total.data());
  return ok;
}

// The reads of a stage of a history on one view of the dossier, rather
// than a read lock taken and given back for each statement.
class HistoLignesVue {
 public:
  HistoLignesVue() : m_vue(ESchema::GetCurrent() ? ESchema::GetCurrent()->GetDatabase() : nullptr) {}

 private:
  EDbReadSnapshot m_vue;
};

// The lines of a party and a type read at once by the history's run.
constexpr int kHistoTiersLignesLues = 256;

std::vector<uint8_t> HistoNouveauTotal() {
  std::vector<uint8_t> total(HAL::kSize, 0);
  CLigne::RAZMontants(total.data());
  return total;
}

}  // namespace

SPrintHistoLignes::SPrintHistoLignes(const char* famille) {
  m_tableId = HAA::kTableId;
  SetModelFamily(famille);
  if (const uint8_t* company = EAppServices::CurrentSocieteRecord())
    m_deviseSociete = HistoAchatTexte(company, dict::Societe::CodeDevise);
}

SPrintHistoLignes::~SPrintHistoLignes() = default;

EDataTable* SPrintHistoLignes::GetWorkTable() const { return m_work ? m_work->GetTable() : nullptr; }

bool SPrintHistoLignes::IsLineInFilter(const uint8_t* line) const {
  // Without a currency, depot or register bound every line is in.
  if (m_deviseDe.IsEmpty() && m_deviseA.IsEmpty() && !m_filtreDepot && m_prefixeCaisse.IsEmpty()) return true;
  return InBounds(HistoAchatTexte(line, HAL::CodeDevise), HistoAchatTexte(line, HAL::CodeDepot),
                  HistoAchatTexte(line, HAL::Prefixe));
}

bool SPrintHistoLignes::IsComponentLineInFilter(const uint8_t* component) const {
  return InBounds(HistoAchatTexte(component, HALC::CodeDevise), HistoAchatTexte(component, HALC::CodeDepot),
                  HistoAchatTexte(component, HALC::Prefixe));
}

bool SPrintHistoLignes::InBounds(const Chaine& code, const Chaine& depot, const Chaine& prefixe) const {
  if (!m_deviseDe.IsEmpty() || !m_deviseA.IsEmpty()) {
    auto known = m_nomsDevises.find(code.GetString());
    if (known == m_nomsDevises.end()) {
      EDataTable devises(dict::Devises::kTableId, nullptr);
      std::optional<Chaine> nom;
      if (HistoAchatLire(devises, code, dict::Devises::Code.width))
        nom = HistoAchatTexte(static_cast<const uint8_t*>(devises.GetBuffer()), dict::Devises::Libelle);
      known = m_nomsDevises.emplace(code.GetString(), nom).first;
    }
    if (!known->second || !palmares::InBounds(*known->second, m_deviseDe, m_deviseA)) return false;
  }
  if (m_filtreDepot && !palmares::InBounds(depot, m_depotDe, m_depotA)) return false;
  return m_prefixeCaisse.IsEmpty() || prefixe.CompareBytes(m_prefixeCaisse) == 0;
}

bool SPrintHistoLignes::VendeurRetenu(const uint8_t* code, bool videRetenu) const {
  char cle[dict::Representant::Code.width] = {};
  std::memcpy(cle, code, std::min<size_t>(sizeof cle, HAL::CodeRepresentant.width));
  cle[sizeof cle - 1] = 0;
  if (cle[0] == 0 && videRetenu) return true;
  const auto [known, nouveau] = m_vendeursRetenus.emplace(std::string(cle), false);
  if (!nouveau) return known->second;
  EDataTable reps(dict::Representant::kTableId, nullptr);
  if (reps.GetEqual(0, cle, sizeof cle) < 0) return false;
  const auto* r = static_cast<const uint8_t*>(reps.GetBuffer());
  if (m_repEtat != 2 && RecordGet<int16_t>(r, dict::Representant::Etat.offset) != m_repEtat) return false;
  if (m_repCondition && !m_repCondition->Evaluate(r)) return false;
  known->second = palmares::InBounds(Chaine(cle, sizeof cle, true), m_repCodeDe, m_repCodeA) &&
                  palmares::InBounds(HistoAchatTexte(r, dict::Representant::Nom), m_repNomDe, m_repNomA);
  return known->second;
}

bool SPrintHistoLignes::Fill(const CancelCheck& cancel) {
  const HistoLignesVue vue;
  m_work.reset();
  m_rows = 0;
  m_nomsDevises.clear();
  m_vendeursRetenus.clear();
  if (!m_champTri) m_champTri = HAA::CodeArt.id;
  const bool vendeur = m_ruptureVendeur && SectionsHisto().vendeur >= 0;
  auto work = std::make_unique<HistoAchatRubrique>(m_printEuro != 0, m_filtreDepot, vendeur, m_champTri);
  if (!work->Create()) return false;
  EDataTable& rows = *work->GetTable();
  // The rows in one transaction of the work table's own database, not
  // one each; given up when the fill stops.
  TransactionPiece lot(rows);
  EFieldSet& champs = rows.Fields();
  auto poser = [&](uint32_t id, const void* bytes, int width) {
    EField field = work->GetSourceField(champs, id);
    if (field.IsBound()) field.SetValue(bytes, std::min(width, field.GetSize()));
  };
  CArticle articles;
  articles.SetSelection(&m_selection);
  EDataTable lignes(HAL::kTableId, nullptr);
  const std::vector<uint8_t> types = TypesLues();
  CLigneComp composants;
  CComposant definitions;
  EDataTable parents(HAL::kTableId, nullptr), articlesComposants(HAA::kTableId, nullptr);
  // A component line is written once, whether it comes from its composed
  // article or from its own article.
  std::set<std::string> composantsEcrits;
  // The key range of index 4 of the component lines: type, article, date.
  auto plageComposants = [&](uint8_t type, const uint8_t* code) {
    uint8_t de[HALC::Key4.length] = {type}, a[HALC::Key4.length] = {type};
    std::memcpy(de + 1, code, HALC::CodeArticle.width);
    de[HALC::CodeArticle.width] = 0;
    std::memcpy(a + 1, de + 1, HALC::CodeArticle.width);
    const int prefixe = 1 + HALC::CodeArticle.width, complet = prefixe + HALC::DatePiece.width;
    RecordPut<EDate>(de, prefixe, m_debut);
    RecordPut<EDate>(a, prefixe, m_fin);
    composants.SetKeyRange(HALC::Key4.number, de, m_debut.IsValid() ? complet : prefixe, a,
                           m_fin.IsValid() ? complet : prefixe);
  };
  // A row: the sort field, the article's code and family from the article
  // positioned in `source`, then each row field from the field of `r`
  // paired with it.
  using HistoChampsLigne = std::initializer_list<std::pair<uint32_t, DFieldLayout>>;
  auto ecrire = [&](EDataTable& source, const uint8_t* r, HistoChampsLigne champs) {
    const auto* article = static_cast<const uint8_t*>(source.GetBuffer());
    rows.InitBuffer();
    EField tri = source.Fields()[m_champTri];
    if (tri.IsBound()) poser(m_champTri, tri.GetData(), tri.GetSize());
    poser(HAA::CodeArt.id, article + HAA::CodeArt.offset, HAA::CodeArt.width);
    poser(HAA::CodeFam.id, article + HAA::CodeFam.offset, HAA::CodeFam.width);
    for (const auto& [id, f] : champs) poser(id, r + f.offset, f.width);
    if (rows.Insert() < 0) return false;
    ++m_rows;
    return true;
  };
  // The row of the component line in `composants`' buffer, on its own
  // article; true also when it gives no row.
  auto ligneComposant = [&]() {
    const auto* c = static_cast<const uint8_t*>(composants.GetBuffer());
    if (!composantsEcrits.emplace(reinterpret_cast<const char*>(c), HALC::Key0.length).second) return true;
    if (!HistoAchatLire(articlesComposants, HistoAchatTexte(c, HALC::CodeArticle), HAA::CodeArt.width)) return true;
    return ecrire(articlesComposants, c,
                  {{HAL::CodeDevise.id, HALC::CodeDevise}, {HAL::CodeDepot.id, HALC::CodeDepot},
                   {dict::Fourn::Code.id, HALC::CodeTiers}, {HAL::CodeRepresentant.id, HALC::CodeRepresentant},
                   {HAL::DatePiece.id, HALC::DatePiece},
                   {HAL::TypePiece.id, HALC::TypePiece}, {HAL::Prefixe.id, HALC::Prefixe},
                   {HAL::NumPiece.id, HALC::NumPiece}, {HAL::Groupe.id, HALC::NumeroLigneParent},
                   {HAL::Position.id, HALC::Position}, {HALC::NumComposant.id, HALC::NumComposant}});
  };
  auto finir = [&]() {
    lignes.SetKeyRange(HAL::Key5.number, nullptr, 0, nullptr, 0);
    composants.SetKeyRange(HALC::Key4.number, nullptr, 0, nullptr, 0);
  };
  for (long at = articles.GetFirst(0); at >= 0; at = articles.GetNext()) {
    const auto* article = static_cast<const uint8_t*>(articles.GetBuffer());
    const uint8_t genre = article[HAA::TypeArt.offset];
    const bool compose = m_composants && (genre == kHistoArticleCompose || genre == kHistoArticleForfait);
    // A composed article: the component lines under its lines, of each of
    // its components (a package gives none).
    if (compose && genre == kHistoArticleCompose) {
      definitions.SetRangeCompose(HistoAchatTexte(article, HAA::CodeArt));
      for (long d = definitions.GetFirst(0); d >= 0; d = definitions.GetNext()) {
        const auto* definition = static_cast<const uint8_t*>(definitions.GetBuffer());
        for (const uint8_t type : TypesComposes()) {
          plageComposants(type, definition + CComposant::kCodeComposant);
          for (long p = composants.GetFirst(HALC::Key4.number); p >= 0; p = composants.GetNext()) {
            const auto* c = static_cast<const uint8_t*>(composants.GetBuffer());
            if (!IsComponentLineInFilter(c) || !PieceComptee(c)) continue;
            if (parents.GetEqual(0, c, HAL::Key0.length) < 0) continue;
            const auto* parent = static_cast<const uint8_t*>(parents.GetBuffer());
            if (HistoAchatTexte(parent, HAL::CodeArticle).CompareBytes(HistoAchatTexte(article, HAA::CodeArt)) != 0)
              continue;
            if (!ligneComposant()) {
              finir();
              return false;
            }
          }
        }
      }
    }
   for (const uint8_t type : compose ? std::vector<uint8_t>{} : types) {
    // Index 5: type, line kind, article, date; an invalid date leaves its
    // end open.
    uint8_t de[HAL::Key5.length] = {type, CLigne::kLigneArticle}, a[HAL::Key5.length] = {type, CLigne::kLigneArticle};
    std::memcpy(de + 2, article + HAA::CodeArt.offset, HAL::CodeArticle.width);
    de[2 + HAL::CodeArticle.width - 1] = 0;
    std::memcpy(a + 2, de + 2, HAL::CodeArticle.width);
    const int prefixe = 2 + HAL::CodeArticle.width;
    RecordPut<EDate>(de, prefixe, m_debut);
    RecordPut<EDate>(a, prefixe, m_fin);
    lignes.SetKeyRange(HAL::Key5.number, de, m_debut.IsValid() ? HAL::Key5.length : prefixe, a,
                       m_fin.IsValid() ? HAL::Key5.length : prefixe);
    for (long p = lignes.GetFirst(HAL::Key5.number); p >= 0; p = lignes.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
      if (l[HAL::TypeLigne.offset] != CLigne::kLigneArticle || !IsLineInFilter(l) || !LigneHistoRetenue(l) ||
          !PieceComptee(l))
        continue;
      if (!ecrire(articles, l,
                  {{HAL::CodeDevise.id, HAL::CodeDevise}, {HAL::CodeDepot.id, HAL::CodeDepot},
                   {dict::Fourn::Code.id, HAL::CodeTiers}, {HAL::CodeRepresentant.id, HAL::CodeRepresentant},
                   {HAL::DatePiece.id, HAL::DatePiece},
                   {HAL::TypePiece.id, HAL::TypePiece}, {HAL::Prefixe.id, HAL::Prefixe},
                   {HAL::NumPiece.id, HAL::NumPiece}, {HAL::Groupe.id, HAL::Groupe},
                   {HAL::Position.id, HAL::Position}})) {
        finir();
        return false;
      }
    }
    lignes.SetKeyRange(HAL::Key5.number, nullptr, 0, nullptr, 0);
    // A simple article: also the component lines of which it is the
    // component.
    if (!m_composants) continue;
    plageComposants(type, article + HAA::CodeArt.offset);
    for (long p = composants.GetFirst(HALC::Key4.number); p >= 0; p = composants.GetNext()) {
      const auto* c = static_cast<const uint8_t*>(composants.GetBuffer());
      if (!IsComponentLineInFilter(c) || !PieceComptee(c)) continue;
      if (!ligneComposant()) {
        finir();
        return false;
      }
    }
    composants.SetKeyRange(HALC::Key4.number, nullptr, 0, nullptr, 0);
   }
    if (cancel && cancel(HistoAchatTexte(article, HAA::CodeArt), HistoAchatTexte(article, HAA::Designation))) {
      m_rows = 0;
      return false;
    }
  }
  if (!lot.Valider()) {
    m_rows = 0;
    return false;
  }
  m_work = std::move(work);
  return true;
}

int SPrintHistoLignes::Callback(SReport* handle) {
  auto* provider = handle ? dynamic_cast<SPrintHistoLignes*>(handle->pProvider) : nullptr;
  return provider ? provider->Play(handle) : 0;
}

uint8_t* SPrintHistoLignes::AddHistoOptions() {
  // The options under their structure's own name: the models cannot name
  // a rubric of the family's name, which holds a "!".
  m_options.assign(HA::kSize, 0);
  uint8_t* bloc = m_options.data();
  RecordPut<EDate>(bloc, HA::DateDebut.offset, m_debut);
  RecordPut<EDate>(bloc, HA::DateFin.offset, m_fin);
  bloc[HA::Bons.offset] = OptionBons();
  HistoAchatPoserTexte(bloc, HA::NomCaisse, m_nomCaisse);
  bloc[HA::Detail.offset] = m_detail;
  bloc[HA::DeviseLocale.offset] = m_printEuro != 0;
  HistoAchatPoserTexte(bloc, HA::Tri, m_descriptionTri);
  AddRubricToReport("HistoArticles", bloc, GetEngineParams());
  AddInfosRubrics();
  return bloc;
}

bool SPrintHistoLignes::TicketNonRepris(const uint8_t* line) {
  if (line[HAL::TypePiece.offset] != TypePiece::kTicketCaisse) return true;
  // The lines of one ticket follow one another: its header is read once.
  const size_t identite = static_cast<size_t>(HAL::NumPiece.offset + HAL::NumPiece.width);
  if (m_ticket.size() == identite && std::memcmp(m_ticket.data(), line, identite) == 0) return m_ticketCompte;
  m_ticket.assign(line, line + identite);
  if (!m_tickets) m_tickets = std::make_unique<EDataTable>(dict::Piece::kTableId, nullptr);
  // The header's key: the type, the prefix up to its terminator, the number.
  uint8_t cle[CPiece::kTailleIdentite] = {TypePiece::kTicketCaisse};
  std::memcpy(cle + CPiece::kPrefixePiece, line + HAL::Prefixe.offset,
              strnlen(reinterpret_cast<const char*>(line + HAL::Prefixe.offset),
                      std::min<size_t>(HAL::Prefixe.width, CPiece::kTaillePrefixe - 1)));
  std::memcpy(cle + CPiece::kNumeroPiece, line + HAL::NumPiece.offset, sizeof(int32_t));
  m_ticketCompte = m_tickets->GetEqual(0, cle, CPiece::kTailleIdentite) >= 0 &&
                   static_cast<const uint8_t*>(m_tickets->GetBuffer())[dict::Piece::TypeTransfert.offset] !=
                       TypePiece::kFacture;
  return m_ticketCompte;
}

void SPrintHistoLignes::TicketLu(const uint8_t* piece) {
  if (piece[dict::Piece::TypePiece.offset] != TypePiece::kTicketCaisse) return;
  m_ticket.assign(piece, piece + HAL::NumPiece.offset + HAL::NumPiece.width);
  m_ticketCompte = piece[dict::Piece::TypeTransfert.offset] != TypePiece::kFacture;
}

int SPrintHistoLignes::Play(SReport* handle) {
  const HistoLignesVue vue;
  TReportTralon report(handle);
  const Sections sections = SectionsHisto();
  uint8_t* bloc = AddHistoOptions();
  EDataTable articles(HAA::kTableId, nullptr), familles(dict::Famille::kTableId, nullptr),
      devises(dict::Devises::kTableId, nullptr), depots(dict::Depot::kTableId, nullptr),
      fournisseurs(dict::Fourn::kTableId, nullptr), vendeurs(dict::Representant::kTableId, nullptr);
  CLigne lignes;
  CLigneComp composants;
  CComposant definitions;
  EDataTable parents(HAL::kTableId, nullptr);
  CPiece pieces;
  pieces.SetReadLinks(false);
  for (EDataTable* table : {&articles, static_cast<EDataTable*>(&lignes), static_cast<EDataTable*>(&composants),
                            static_cast<EDataTable*>(&pieces), &familles, &devises, &depots})
    AddTableRubric(*table);
  const bool parVendeur = m_ruptureVendeur && sections.vendeur >= 0;
  if (parVendeur) AddTableRubric(vendeurs);
  DebutHisto();
  EDataTable* rows = GetWorkTable();
  if (!rows || m_rows == 0) return 1;
  CCreateTemporaryRubric& work = *m_work;

  // The five totals: article, family, sort group, depot, grand total.
  enum { niveauArticle, niveauFamille, niveauGroupe, niveauVendeur, niveauDepot, niveauTotal, kNiveaux };
  std::vector<uint8_t> totaux[kNiveaux];
  for (auto& t : totaux) t = HistoNouveauTotal();
  const auto vide = HistoTotalVide;
  auto total = [&](int niveau, int section) { return HistoJouerTotal(report, lignes, totaux[niveau], section); };
  auto enTete = [&](const Chaine& valeur) {
    Chaine texte = m_descriptionTri + " : " + (valeur.IsEmpty() ? Texte(kStringAucun) : valeur);
    HistoAchatPoserTexte(bloc, HA::EnTete, texte.Left(HA::EnTete.width - 1));
  };
  auto lireDepot = [&](const Chaine& code) { return HistoAchatLire(depots, code, dict::Depot::Code.width); };
  auto flag = [](EDataTable& t, const DFieldLayout& f) {
    return static_cast<const uint8_t*>(t.GetBuffer())[f.offset] != 0;
  };

  const bool parCode = m_champTri == HAA::CodeArt.id, parFamille = m_champTri == HAA::CodeFam.id;
  const bool local = m_printEuro != 0;
  bool imprime = false, pieceLue = false, premier = true, enTeteRequis = false, articleLu = false;
  Chaine articleCourant, tiersCourant;
  Chaine valeurTri, article, famille, devise, depot, vendeur;
  // The seller's header before the first line or component line printed
  // of the seller.
  bool vendeurRequis = parVendeur;
  auto enTeteVendeur = [&]() {
    if (!vendeurRequis) return 1;
    vendeurRequis = false;
    HistoAchatLire(vendeurs, vendeur, dict::Representant::Code.width);
    return report.StartAndPlay(sections.vendeur);
  };
  auto totalVendeur = [&]() {
    HistoAchatLire(vendeurs, vendeur, dict::Representant::Code.width);
    return total(niveauVendeur, sections.totalVendeur);
  };
  rows->SetOrder(m_ascending != 0);
  for (long pos = rows->GetFirst(0); pos >= 0; pos = rows->GetNext()) {
    const Chaine rTri = HistoAchatChamp(work, m_champTri), rArticle = HistoAchatChamp(work, HAA::CodeArt.id),
                 rFamille = HistoAchatChamp(work, HAA::CodeFam.id),
                 rDevise = local ? m_deviseSociete : HistoAchatChamp(work, HAL::CodeDevise.id),
                 rDepot = HistoAchatChamp(work, HAL::CodeDepot.id),
                 rVendeur = parVendeur ? HistoAchatChamp(work, HAL::CodeRepresentant.id) : Chaine();
    if (premier) {
      vendeur = rVendeur;
      valeurTri = rTri;
      article = rArticle;
      famille = rFamille;
      devise = rDevise;
      depot = rDepot;
      HistoAchatLire(devises, devise, dict::Devises::Code.width);
      enTete(valeurTri);
      enTeteRequis = true;
    }
    premier = false;
    const bool autreDevise = !local && rDevise.CompareBytes(devise) != 0;
    const bool autreDepot = m_filtreDepot && rDepot.CompareBytes(depot) != 0;
    const bool autreVendeur = parVendeur && rVendeur.CompareBytes(vendeur) != 0;
    // a. article, b. family, c. sort group (each closed as well by a new
    // seller).
    if ((parCode || parFamille) &&
        (autreDevise || autreDepot || autreVendeur || rArticle.CompareBytes(article) != 0)) {
      if (!vide(totaux[niveauArticle]) && !total(niveauArticle, flag(articles, HAA::bOptionHorsStock)
                                                                    ? sectionArticleMarque
                                                                    : sectionArticle))
        return 0;
      CLigne::RAZMontants(totaux[niveauArticle].data());
      article = rArticle;
      if (parCode) valeurTri = rTri;
      enTeteRequis = true;
    }
    if (parFamille && (autreDevise || autreDepot || autreVendeur || rFamille.CompareBytes(famille) != 0)) {
      famille = rFamille;
      valeurTri = rTri;
      enTeteRequis = true;
      if (pieceLue) {
        if (!flag(familles, dict::Famille::QteTotalFam)) RecordPut<double>(totaux[niveauFamille].data(), HAL::Quantite.offset, 0);
        if (!total(niveauFamille, flag(familles, dict::Famille::bOptionHorsStock) ? sectionFamilleMarquee
                                                                                   : sectionFamille))
          return 0;
        pieceLue = false;
      }
    }
    if (!parCode && !parFamille && (rTri.CompareBytes(valeurTri) != 0 || autreVendeur)) {
      enTete(valeurTri);
      if (!total(niveauGroupe, sections.groupe)) return 0;
      valeurTri = rTri;
      enTete(valeurTri);
      enTeteRequis = true;
    }
    // The seller, inside the depot and the currency.
    if (parVendeur && (autreVendeur || autreDepot || autreDevise)) {
      if (imprime && !vendeurRequis && !totalVendeur()) return 0;
      CLigne::RAZMontants(totaux[niveauVendeur].data());
      vendeur = rVendeur;
      vendeurRequis = true;
      enTeteRequis = true;
    }
    // d. depot.
    if (imprime && m_filtreDepot && (autreDepot || autreDevise)) {
      lireDepot(depot);
      if (!total(niveauDepot, sections.totalDepot)) return 0;
      enTeteRequis = true;
      if (!autreDevise) {
        depot = rDepot;
        if (!depot.IsEmpty()) {
          report.StartPage();
          if (lireDepot(depot) && !report.StartAndPlay(sectionDepot)) return 0;
        }
      }
    }
    depot = rDepot;
    // e. currency.
    if (autreDevise) {
      if (!total(niveauTotal, sectionTotal)) return 0;
      devise = rDevise;
      HistoAchatLire(devises, devise, dict::Devises::Code.width);
      if (imprime) {
        report.StartPage();
        if (m_filtreDepot && lireDepot(depot) && !report.StartAndPlay(sectionDepot)) return 0;
      }
      if (!pieceLue && !report.StartAndPlay(sectionEnTete)) return 0;
    }

    // The row's article, family, supplier, line and document.
    // Rows of one article follow one another: it and its family are read
    // when they change.
    if (!articleLu || rArticle.CompareBytes(articleCourant) != 0) {
      articleCourant = rArticle;
      articleLu = HistoAchatLire(articles, rArticle, HAA::CodeArt.width);
      HistoAchatLire(familles, rFamille, dict::Famille::Code.width);
    }
    if (!articleLu) continue;
    const Chaine rTiers = HistoAchatChamp(work, dict::Fourn::Code.id);
    if (rTiers.CompareBytes(tiersCourant) != 0) {
      tiersCourant = rTiers;
      HistoAchatLire(fournisseurs, rTiers, dict::Fourn::Code.width);
    }
    uint8_t type = 0;
    std::memcpy(&type, work.GetSourceField(rows->Fields(), HAL::TypePiece.id).GetData(), sizeof type);
    const Chaine prefixe = HistoAchatChamp(work, HAL::Prefixe.id);
    int32_t numero = 0, groupe = 0;
    double position = 0;
    std::memcpy(&numero, work.GetSourceField(rows->Fields(), HAL::NumPiece.id).GetData(), sizeof numero);
    std::memcpy(&groupe, work.GetSourceField(rows->Fields(), HAL::Groupe.id).GetData(), sizeof groupe);
    std::memcpy(&position, work.GetSourceField(rows->Fields(), HAL::Position.id).GetData(), sizeof position);
    int16_t numeroComposant = 0;
    std::memcpy(&numeroComposant, work.GetSourceField(rows->Fields(), HALC::NumComposant.id).GetData(),
                sizeof numeroComposant);
    if (numeroComposant != 0) {
      // A component line: its quantity, when 0 under a line that has one,
      // is the line's times the definition's (the dossier keeps its 0 until
      // the documents' maintenance repairs it).
      uint8_t cle[HALC::Key0.length] = {type};
      std::memcpy(cle + HALC::Prefixe.offset, prefixe.GetString(),
                  std::min<size_t>(prefixe.GetLength(), HALC::Prefixe.width));
      RecordPut<int32_t>(cle, HALC::NumPiece.offset, numero);
      RecordPut<int32_t>(cle, HALC::NumeroLigneParent.offset, groupe);
      RecordPut<double>(cle, HALC::Position.offset, position);
      RecordPut<int16_t>(cle, HALC::NumComposant.offset, numeroComposant);
      if (composants.GetEqual(HALC::Key0.number, cle, HALC::Key0.length) < 0) continue;
      // Without its document a component line is neither printed nor
      // totalled, as a document line.
      if (pieces.GetPiece(type, prefixe.GetString(), numero) < 0) continue;
      if (!imprime && m_filtreDepot) {
        if (lireDepot(rDepot) && !report.StartAndPlay(sectionDepot)) return 0;
      }
      {
        pieceLue = true;
        auto* c = static_cast<uint8_t*>(composants.GetBuffer());
        if (RecordGet<double>(c, HALC::Quantite.offset) == 0 && parents.GetEqual(0, cle, HAL::Key0.length) >= 0) {
          const auto* parent = static_cast<const uint8_t*>(parents.GetBuffer());
          const double quantiteParent = RecordGet<double>(parent, HAL::Quantite.offset);
          if (quantiteParent != 0 && definitions.ChercherDefinition(HistoAchatTexte(parent, HAL::CodeArticle),
                                                                    HistoAchatTexte(c, HALC::CodeArticle)))
            RecordPut<double>(c, HALC::Quantite.offset,
                              quantiteParent * RecordGet<double>(static_cast<const uint8_t*>(definitions.GetBuffer()), CComposant::kQuantite));
        }
        CalcLigneCompDocument(composants, static_cast<const uint8_t*>(pieces.GetBuffer()), local);
        for (auto& t : totaux) CLigne::CumulerLigneComposant(t.data(), c, true);
        if (!enTeteVendeur()) return 0;
        // A group of component lines alone has its header too.
        if (sections.enTeteLignes && enTeteRequis) {
          enTete(valeurTri);
          if (!report.StartAndPlay(sectionEnTete)) return 0;
        }
        enTeteRequis = false;
      }
      if (m_detail && !report.StartAndPlay(flag(articles, HAA::bOptionHorsStock) ? sectionComposantMarque
                                                                                  : sectionComposant))
        return 0;
      imprime = true;
      continue;
    }
    if (lignes.ChercherLigne(type, prefixe.GetString(), numero, groupe, position) < 0) continue;
    if (pieces.GetPiece(type, prefixe.GetString(), numero) < 0) continue;
    if (!imprime && m_filtreDepot) {
      if (lireDepot(rDepot) && !report.StartAndPlay(sectionDepot)) return 0;
    }
    const auto* piece = static_cast<const uint8_t*>(pieces.GetBuffer());
    if (static_cast<const uint8_t*>(lignes.GetBuffer())[HAL::TypeLigne.offset] == CLigne::kLigneArticle) {
      pieceLue = true;
      CalcLigneDocument(lignes, piece, local);
      const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
      for (auto& t : totaux) CLigne::CumulerLigne(t.data(), l, true);
      LigneHistoCumulee(l);
      if (!enTeteVendeur()) return 0;
      // The group's header before its first line, where the model has one.
      if (sections.enTeteLignes && enTeteRequis) {
        enTete(valeurTri);
        if (!report.StartAndPlay(sectionEnTete)) return 0;
      }
      enTeteRequis = false;
    }
    if (m_detail &&
        !report.StartAndPlay(flag(articles, HAA::bOptionHorsStock) ? sectionLigneMarquee : sectionLigne))
      return 0;
    imprime = true;
  }
  if (!imprime) return 1;
  if ((parCode || parFamille) && !vide(totaux[niveauArticle]) &&
      !total(niveauArticle, flag(articles, HAA::bOptionHorsStock) ? sectionArticleMarque : sectionArticle))
    return 0;
  if (parFamille && pieceLue) {
    if (!flag(familles, dict::Famille::QteTotalFam)) RecordPut<double>(totaux[niveauFamille].data(), HAL::Quantite.offset, 0);
    if (!total(niveauFamille, flag(familles, dict::Famille::bOptionHorsStock) ? sectionFamilleMarquee : sectionFamille))
      return 0;
  }
  if (!parCode && !parFamille && !vide(totaux[niveauGroupe])) {
    enTete(valeurTri);
    if (!total(niveauGroupe, sections.groupe)) return 0;
  }
  if (parVendeur && !vendeurRequis && !totalVendeur()) return 0;
  if (m_filtreDepot) {
    lireDepot(depot);
    if (!total(niveauDepot, sections.totalDepot)) return 0;
  }
  if (!total(niveauTotal, sectionTotal)) return 0;
  if (!JouerFinHisto(report, lignes)) return 0;
  return report.End() ? 1 : 0;
}

bool RunHistoLignes(SPrintHistoLignes* provider, QWidget* parent, const Chaine& titre) {
  // The rows show the article read.
  bool rempli = false;
  {
    CProgressPrintDlg progression(true);
    progression.Create(parent);
    progression.SetCaption(Texte(SPrintHistoLignes::kStringPreparation));
    rempli = provider->Fill([&progression](const Chaine& article, const Chaine& designation) {
      progression.SetActionText(Chaine());
      progression.SetDetailText(article + "\n" + designation);
      return progression.CheckCancel();
    });
  }
  if (!rempli) {
    delete provider;
    return false;
  }
  provider->RunReport(nullptr, &SPrintHistoLignes::Callback, titre);
  return true;
}

// The party histories.

SPrintHistoTiers::SPrintHistoTiers(const char* famille) : SPrintHistoLignes(famille) {}

int SPrintHistoTiers::PlageLignes(EDataTable& lignes, const uint8_t* code, uint8_t type) const {
  // A party's lines of one type: index 4 (type, kind, party) not in the
  // local currency, else index 11 (party, type, article) by article, index
  // 2 (party, type, date) by date, an invalid date leaving its end open.
  constexpr int largeurCode = HAL::CodeTiers.width;
  const bool local = m_printEuro != 0;
  uint8_t de[HAL::Key2.length + HAL::Key4.length] = {}, a[sizeof de] = {};
  if (!local) {
    de[0] = a[0] = type;
    de[1] = a[1] = CLigne::kLigneArticle;
    std::memcpy(de + 2, code, largeurCode);
    std::memcpy(a + 2, code, largeurCode);
    lignes.SetKeyRange(HAL::Key4.number, de, 2 + largeurCode, a, 2 + largeurCode);
    return HAL::Key4.number;
  }
  std::memcpy(de, code, largeurCode);
  std::memcpy(a, code, largeurCode);
  de[largeurCode] = a[largeurCode] = type;
  const int prefixe = largeurCode + 1;
  if (m_listerPar == kListerParArticle) {
    lignes.SetKeyRange(HAL::Key11.number, de, prefixe, a, prefixe);
    return HAL::Key11.number;
  }
  RecordPut<EDate>(de, prefixe, m_debut);
  RecordPut<EDate>(a, prefixe, m_fin);
  const int complet = prefixe + HAL::DatePiece.width;
  lignes.SetKeyRange(HAL::Key2.number, de, m_debut.IsValid() ? complet : prefixe, a,
                     m_fin.IsValid() ? complet : prefixe);
  return HAL::Key2.number;
}

bool SPrintHistoTiers::LigneRetenueTiers(const uint8_t* l, CArticle& articles) {
  if (l[HAL::TypeLigne.offset] != CLigne::kLigneArticle || l[HAL::AvecComposants.offset] != 0) return false;
  const EDate date = RecordGet<EDate>(l, HAL::DatePiece.offset);
  if ((m_debut.IsValid() && date < m_debut) || (m_fin.IsValid() && m_fin < date)) return false;
  if (!IsLineInFilter(l)) return false;
  // The article check of each article met, once a run.
  const std::string_view code = HistoTiersCode(l, HAL::CodeArticle);
  auto connu = m_articlesRetenus.find(code);
  if (connu == m_articlesRetenus.end()) {
    const Chaine texte = HistoAchatTexte(l, HAL::CodeArticle);
    connu = m_articlesRetenus
                .emplace(code, HistoAchatLire(articles, texte, HAA::CodeArt.width) && articles.IsInFilter())
                .first;
  }
  if (!connu->second) return false;
  return LigneRetenue(l) && PieceComptee(l);
}

bool SPrintHistoTiers::Fill(const CancelCheck& cancel) {
  const HistoLignesVue vue;
  m_codes.clear();
  m_articlesRetenus.clear();
  m_vendeursRetenus.clear();
  std::unique_ptr<EDataTable> tiers = TableTiers();
  CArticle articles;
  articles.SetSelection(&m_selection);
  EDataTable lignes(HAL::kTableId, nullptr);
  const std::vector<uint8_t> types = TypesLues();
  constexpr int largeurCode = HAL::CodeTiers.width;
  // The parties with a line retained: the first one found is enough, the
  // run reads and checks each party's lines as it plays them.
  for (long t = tiers->GetFirst(); t >= 0; t = tiers->GetNext()) {
    if (!TiersRetenu(*tiers)) continue;
    const auto* r = static_cast<const uint8_t*>(tiers->GetBuffer());
    uint8_t code[largeurCode] = {};
    std::memcpy(code, r, largeurCode - 1);
    bool retenu = false;
    for (const uint8_t type : types) {
      const int cle = PlageLignes(lignes, code, type);
      {
        // Mostly the first line decides: the lines are read from one on,
        // not a batch of them, and none after the line retained.
        const EDataTable::ReadAhead premiere(lignes, 1);
        for (long p = lignes.GetFirst(cle); p >= 0; p = lignes.GetNext())
          if ((retenu = LigneRetenueTiers(static_cast<const uint8_t*>(lignes.GetBuffer()), articles))) break;
      }
      lignes.SetKeyRange(cle, nullptr, 0, nullptr, 0);
      if (retenu) break;
    }
    if (retenu) m_codes.emplace_back(reinterpret_cast<const char*>(code), largeurCode);
    if (cancel && cancel(Chaine(reinterpret_cast<const char*>(code), largeurCode, true),
                         Chaine(reinterpret_cast<const char*>(r + largeurCode), dict::Fourn::Nom.width, true))) {
      m_codes.clear();
      return false;
    }
  }
  return true;
}

int SPrintHistoTiers::Play(SReport* handle) {
  const HistoLignesVue vue;
  TReportTralon report(handle);
  const SectionsTiers sections = SectionsParties();
  AddHistoOptions();
  EDataTable tiers(TiersTableId(), nullptr), articles(HAA::kTableId, nullptr),
      familles(dict::Famille::kTableId, nullptr), devises(dict::Devises::kTableId, nullptr),
      caisses(dict::IDCaisse::kTableId, nullptr);
  CLigne lignes;
  // A party's lines come document by document: each document's
  // descriptions are read once.
  lignes.SetDescriptionsParPiece(true);
  CPiece pieces;
  pieces.SetReadLinks(false);
  for (EDataTable* table : {&tiers, static_cast<EDataTable*>(&lignes), static_cast<EDataTable*>(&pieces), &articles,
                            &familles, &devises})
    AddTableRubric(*table);
  if (AvecCaisses()) AddTableRubric(caisses);
  if (m_codes.empty()) return 1;

  std::vector<uint8_t> totalTiers = HistoNouveauTotal(), sousTotal = HistoNouveauTotal(),
                       totalDevise = HistoNouveauTotal();
  const bool local = m_printEuro != 0;
  const bool parArticle = local && m_listerPar == kListerParArticle;
  bool imprime = false, enTete = false;
  uint32_t courant = UINT32_MAX;
  Chaine devise;
  // The end of a party: its article sub-total, then its total.
  auto finTiers = [&]() {
    if (!enTete) return 1;
    if (parArticle && !HistoTotalVide(sousTotal) &&
        !HistoJouerTotal(report, lignes, sousTotal, SPrintHistoClient::sectionSousTotalArticle))
      return 0;
    CLigne::RAZMontants(sousTotal.data());
    return HistoJouerTotal(report, lignes, totalTiers, sectionTotalTiers);
  };
  // Each party the fill kept has its lines read by the ranges of the fill,
  // in the same order; those retained are played.
  const std::vector<uint8_t> types = TypesLues();
  EDataTable lues(HAL::kTableId, nullptr);
  CArticle articlesRetenus;
  articlesRetenus.SetSelection(&m_selection);
  // The last document, register and family read, and the articles read
  // (their records, none when absent), so that each is read once.
  std::array<uint8_t, HAL::NumPiece.offset + HAL::NumPiece.width> pieceLue{};
  bool pieceTrouvee = false, premierePiece = true;
  Chaine prefixeLu, familleLue;
  bool caisseLue = false;
  std::map<std::string, std::vector<uint8_t>, std::less<>> articlesLus;
  constexpr size_t kArticlesGardes = 4096;
  for (uint32_t numeroTiers = 0; numeroTiers < m_codes.size(); ++numeroTiers) {
    const auto* codeTiers = reinterpret_cast<const uint8_t*>(m_codes[numeroTiers].data());
    for (const uint8_t type : types) {
      // Read by a plain table (the line table computes on each read), the
      // lines retained copied into the line table's buffer.
      const int cle = PlageLignes(lues, codeTiers, type);
      // A party's lines of a type in one statement rather than in growing
      // batches, each seeking its first line again.
      const EDataTable::ReadAhead lecture(lues, kHistoTiersLignesLues);
      for (long position = lues.GetFirst(cle); position >= 0; position = lues.GetNext()) {
        const int joue = [&]() -> int {
          const auto* source = static_cast<const uint8_t*>(lues.GetBuffer());
          const Chaine prefixe = HistoAchatTexte(source, HAL::Prefixe);
          // The document first: a ticket's check then uses its header.
          if (premierePiece || std::memcmp(pieceLue.data(), source, pieceLue.size()) != 0) {
            premierePiece = false;
            std::memcpy(pieceLue.data(), source, pieceLue.size());
            pieceTrouvee = pieces.GetPiece(source[HAL::TypePiece.offset], prefixe.GetString(),
                                           RecordGet<int32_t>(source, HAL::NumPiece.offset)) >= 0;
            if (pieceTrouvee) TicketLu(static_cast<const uint8_t*>(pieces.GetBuffer()));
          }
          if (!pieceTrouvee) return 1;
          if (!LigneRetenueTiers(source, articlesRetenus)) return 1;
          std::memcpy(lignes.GetBuffer(), source, std::min(lues.GetSizeBuffer(), lignes.GetSizeBuffer()));
          const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
          if (numeroTiers != courant) {
            if (!finTiers()) return 0;
            courant = numeroTiers;
            enTete = false;
            CLigne::RAZMontants(totalTiers.data());
            CLigne::RAZMontants(sousTotal.data());
            tiers.GetEqual(0, m_codes[numeroTiers].data(), HAL::CodeTiers.width);
          }
          if (AvecCaisses() && (!caisseLue || prefixe.CompareBytes(prefixeLu) != 0)) {
            caisseLue = true;
            prefixeLu = prefixe;
            char numero[dict::IDCaisse::NumCaisse.width] = {};
            std::memcpy(numero, prefixe.GetString(), std::min<size_t>(prefixe.GetLength(), sizeof numero));
            caisses.GetEqual(dict::IDCaisse::Key4.number, numero, sizeof numero);
          }
          const Chaine ligneDevise = local ? m_deviseSociete : HistoAchatTexte(l, HAL::CodeDevise);
          if (!imprime) {
            devise = ligneDevise;
            HistoAchatLire(devises, devise, dict::Devises::Code.width);
          } else if (ligneDevise.CompareBytes(devise) != 0 && (sections.ruptureDeviseVide || !ligneDevise.IsEmpty())) {
            // A new currency block: the party's total so far, the block's total,
            // a new page and the party's header again.
            if (enTete && !HistoJouerTotal(report, lignes, totalTiers, sectionTotalTiers)) return 0;
            if (!HistoJouerTotal(report, lignes, totalDevise, sections.totalDevise)) return 0;
            devise = ligneDevise;
            HistoAchatLire(devises, devise, dict::Devises::Code.width);
            report.StartPage();
            if (enTete && !report.StartAndPlay(sectionTiers)) return 0;
          }
          const Chaine article = HistoAchatTexte(l, HAL::CodeArticle);
          if (parArticle && imprime && article.CompareBytes(HistoAchatTexte(sousTotal.data(), HAL::CodeArticle)) != 0 &&
              !HistoTotalVide(sousTotal) &&
              !HistoJouerTotal(report, lignes, sousTotal, SPrintHistoClient::sectionSousTotalArticle))
            return 0;
          auto lu = articlesLus.find(HistoTiersCode(l, HAL::CodeArticle));
          if (lu == articlesLus.end()) {
            if (articlesLus.size() >= kArticlesGardes) articlesLus.clear();
            std::vector<uint8_t> record;
            if (HistoAchatLire(articles, article, HAA::CodeArt.width)) {
              const auto* b = static_cast<const uint8_t*>(articles.GetBuffer());
              record.assign(b, b + articles.GetSizeBuffer());
            }
            lu = articlesLus.emplace(article.GetString(), std::move(record)).first;
          } else if (!lu->second.empty()) {
            std::memcpy(articles.GetBuffer(), lu->second.data(), lu->second.size());
          }
          const bool articleLu = !lu->second.empty();
          const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
          if (articleLu && HistoAchatTexte(a, HAA::CodeFam).CompareBytes(familleLue) != 0) {
            familleLue = HistoAchatTexte(a, HAA::CodeFam);
            HistoAchatLire(familles, familleLue, dict::Famille::Code.width);
          }
          if (!enTete && !report.StartAndPlay(sectionTiers)) return 0;
          enTete = true;
          CalcLigneDocument(lignes, static_cast<const uint8_t*>(pieces.GetBuffer()), local);
          l = static_cast<const uint8_t*>(lignes.GetBuffer());
          for (std::vector<uint8_t>* t : {&totalTiers, &sousTotal, &totalDevise}) CLigne::CumulerLigne(t->data(), l, true);
          std::memcpy(sousTotal.data() + HAL::CodeArticle.offset, l + HAL::CodeArticle.offset, HAL::CodeArticle.width);
          std::memcpy(sousTotal.data() + HAL::Designation.offset, l + HAL::Designation.offset, HAL::Designation.width);
          const bool marque = !sections.toujoursLigne && articleLu && a[HAA::bOptionHorsStock.offset] != 0;
          if (!report.StartAndPlay(marque ? sectionLigneTiersMarquee : sectionLigneTiers)) return 0;
          imprime = true;
          return 1;
        }();
        if (!joue) return 0;
      }
      lues.SetKeyRange(cle, nullptr, 0, nullptr, 0);
    }
  }
  if (!finTiers()) return 0;
  if (!imprime) return 1;
  if (!HistoJouerTotal(report, lignes, totalDevise, sections.totalDevise)) return 0;
  return report.End() ? 1 : 0;
}
