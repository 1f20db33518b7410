#include "reports/documents/SPrintPortefeuille.h"

#include <cstring>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Depot.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "dict/LigneComp.h"
#include "dict/Piece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/tervil/CCondition.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/RunStructure.h"

namespace {

namespace L = dict::Ligne;
namespace LC = dict::LigneComp;

// The fields of a line the selection reads, on lines and component lines.
struct ChampsLigne {
  DFieldLayout type, prefixe, numero, livraison, date, depot, devise, reste;
};
constexpr ChampsLigne kChampsLigne{L::TypePiece, L::Prefixe,   L::NumPiece,   L::DateLivraison,
                                   L::DatePiece, L::CodeDepot, L::CodeDevise, L::QteRestante};
constexpr ChampsLigne kChampsComposant{LC::TypePiece, LC::Prefixe,   LC::NumPiece,   LC::DateLivraison,
                                       LC::DatePiece, LC::CodeDepot, LC::CodeDevise, LC::QteRestante};

Chaine CodePortefeuille(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

bool DansPeriode(const EDate& date, const EDate& debut, const EDate& fin) {
  return (!debut.IsValid() || date >= debut) && (!fin.IsValid() || date <= fin);
}

// Reads `code` on key 0 of `table` (a key of `width` bytes); the buffer
// cleared when it is empty or not found.
bool LirePortefeuille(EDataTable& table, const Chaine& code, int width) {
  std::vector<char> key(static_cast<size_t>(width), 0);
  std::memcpy(key.data(), code.GetString(), static_cast<size_t>(std::min(code.GetLength(), width - 1)));
  if (!code.IsEmpty() && table.GetEqual(0, key.data(), width) >= 0) return true;
  table.InitBuffer();
  return false;
}

Chaine DeviseSociete() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  return societe ? Chaine(reinterpret_cast<const char*>(societe + CSociete::kCodeDevise), CSociete::kTailleCodeDevise, true)
                 : Chaine();
}

// The line fields a group total takes from each line it adds.
const DFieldLayout kCodesGroupe[] = {L::CodeTiers,   L::CodeRepresentant, L::DatePiece,   L::DateLivraison,
                                     L::CodeClasse1, L::CodeClasse2,      L::CodeClasse3, L::CodeClasse4,
                                     L::CodeArticle, L::Designation};

// The break field of each order segment, with its section for customer
// orders and for supplier orders and quotes.
struct RupturePortefeuille {
  DFieldLayout field;
  int client, autre;
};
constexpr RupturePortefeuille kRuptures[] = {
    {L::CodeArticle, 3, 3}, {L::DateLivraison, 4, 4}, {L::CodeTiers, 5, 5},
    {L::CodeRepresentant, 6, -1}, {L::DatePiece, 7, 6}, {L::CodeClasse4, 8, 7},
};

const RupturePortefeuille* RuptureDe(uint32_t field) {
  for (const RupturePortefeuille& r : kRuptures)
    if (r.field.id == field) return &r;
  return nullptr;
}

// A total section: the accumulator `cumul` in the line rubric while the
// section plays, the line read put back after it.
int PlayTotalPortefeuille(TReportTralon& report, EDataTable& lignes, const std::vector<uint8_t>& cumul,
                          int section) {
  auto* buffer = static_cast<uint8_t*>(lignes.GetBuffer());
  const std::vector<uint8_t> lu(buffer, buffer + lignes.GetSizeBuffer());
  std::memcpy(buffer, cumul.data(), cumul.size());
  const int ok = report.StartAndPlay(section);
  std::memcpy(lignes.GetBuffer(), lu.data(), lu.size());
  return ok;
}

}  // namespace

// --- the line tables ---------------------------------------------------------

bool CLigneEtatComCli::IsInFilter() {
  auto* provider = static_cast<SPrintPortefeuille*>(GetFilter());
  return !provider || provider->Retenue(static_cast<const uint8_t*>(GetBuffer()), false);
}

bool CLigneCompEtatComCli::IsInFilter() {
  auto* provider = static_cast<SPrintPortefeuille*>(GetFilter());
  return !provider || provider->Retenue(static_cast<const uint8_t*>(GetBuffer()), true);
}

// --- the provider ------------------------------------------------------------

SPrintPortefeuille::SPrintPortefeuille(uint8_t type)
    : m_type(type),
      m_pieces(std::make_unique<CPiece>()),
      m_devises(std::make_unique<CDevises>()),
      m_tableClients(std::make_unique<CClient>()),
      m_tableFournisseurs(std::make_unique<CFourn>()),
      m_tableArticles(std::make_unique<CArticle>()),
      m_lignes(type == TypePiece::kDevis       ? std::make_unique<CLigneEtatDevis>()
               : type == TypePiece::kCommandeFournisseur ? std::make_unique<CLigneEtatComFrn>()
                                                        : std::make_unique<CLigneEtatComCli>()),
      m_composantsTable(std::make_unique<CLigneCompEtatComCli>()) {
  m_tableId = L::kTableId;
}

SPrintPortefeuille::~SPrintPortefeuille() = default;

int SPrintPortefeuille::BreakSection(uint32_t field) const {
  const RupturePortefeuille* r = RuptureDe(field);
  if (!r) return -1;
  return m_type == TypePiece::kCommandeClient ? r->client : r->autre;
}

bool SPrintPortefeuille::TiersRetenu(const Chaine& code) {
  EDataTable& table = m_type == TypePiece::kCommandeFournisseur ? static_cast<EDataTable&>(*m_tableFournisseurs)
                                                                 : static_cast<EDataTable&>(*m_tableClients);
  const int width = m_type == TypePiece::kCommandeFournisseur ? dict::Fourn::Code.width : CClient::kCodeSize;
  return LirePortefeuille(table, code, width) && table.IsInFilter() &&
         (!m_partyCondition || m_partyCondition->Evaluate(table.GetBuffer()));
}

bool SPrintPortefeuille::Retenue(const uint8_t* ligne, bool composant) {
  const ChampsLigne& c = composant ? kChampsComposant : kChampsLigne;
  const uint8_t type = ligne[c.type.offset];
  const Chaine prefixe = CodePortefeuille(ligne, c.prefixe);
  if (m_pieces->GetPiece(type, prefixe.GetString(), RecordGet<int32_t>(ligne, c.numero.offset)) < 0) return false;
  const auto* piece = static_cast<const uint8_t*>(m_pieces->GetBuffer());
  const EDate date = RecordGet<EDate>(ligne, c.date.offset);
  EDate livraison = RecordGet<EDate>(ligne, c.livraison.offset);
  if (m_type == TypePiece::kDevis) {
    // The quote line's own delivery date, without any other.
    if (!DansPeriode(livraison, m_livraisonDebut, m_livraisonFin) || !DansPeriode(date, m_debut, m_fin)) return false;
  } else {
    const bool cloture = piece[CPiece::kCloture] != 0;
    if (cloture && !m_soldees && !m_toutes) return false;
    if (!livraison.IsValid()) livraison = RecordGet<EDate>(piece, CPiece::kDateLivraison);
    if (!livraison.IsValid()) livraison = RecordGet<EDate>(piece, CPiece::kDatePiece);
    if (type != m_type || !DansPeriode(livraison, m_livraisonDebut, m_livraisonFin) || !DansPeriode(date, m_debut, m_fin))
      return false;
    const double reste = RecordGet<double>(ligne, c.reste.offset);
    if (m_nonLivrees && reste == 0) return false;
    if (m_soldees && !cloture && reste != 0) return false;
  }
  const Chaine libelleDe(m_codeFrom, sizeof m_codeFrom, true), libelleA(m_codeTo, sizeof m_codeTo, true);
  if (!libelleDe.IsEmpty() || !libelleA.IsEmpty()) {
    if (!LirePortefeuille(*m_devises, CodePortefeuille(ligne, c.devise), CDevises::kTailleCode)) return false;
    const Chaine libelle(static_cast<const char*>(m_devises->GetBuffer()) + CDevises::kLibelle, CDevises::kTailleLibelle,
                         true);
    if ((!libelleDe.IsEmpty() && libelle.CompareNoCase(libelleDe) < 0) ||
        (!libelleA.IsEmpty() && libelle.CompareNoCase(libelleA) > 0))
      return false;
  }
  if (!m_depotDe.IsEmpty() || !m_depotA.IsEmpty()) {
    const Chaine depot = CodePortefeuille(ligne, c.depot);
    if ((!m_depotDe.IsEmpty() && depot < m_depotDe) || (!m_depotA.IsEmpty() && depot > m_depotA)) return false;
  }
  if (m_type == TypePiece::kCommandeClient) {
    // The document read last is this line's: its customer.
    const Chaine client(reinterpret_cast<const char*>(piece + CPiece::kCodeTiers), CPiece::kTailleCodeTiers, true);
    if (!TiersRetenu(client)) return false;
  }
  return true;
}

bool SPrintPortefeuille::ArticleRetenu(const uint8_t* ligne) {
  if (!LirePortefeuille(*m_tableArticles, CodePortefeuille(ligne, L::CodeArticle), L::CodeArticle.width) ||
      !m_tableArticles->IsInFilter() ||
      (m_articleCondition && !m_articleCondition->Evaluate(m_tableArticles->GetBuffer())))
    return false;
  const Chaine prefixe = CodePortefeuille(ligne, L::Prefixe);
  const int32_t numero = RecordGet<int32_t>(ligne, L::NumPiece.offset);
  const auto* piece = static_cast<const uint8_t*>(m_pieces->GetBuffer());
  const auto tiersPiece = [&] {
    return Chaine(reinterpret_cast<const char*>(piece + CPiece::kCodeTiers), CPiece::kTailleCodeTiers, true);
  };
  if (m_type == TypePiece::kCommandeFournisseur && m_partyPage) {
    // The line's supplier, then its order's.
    if (!TiersRetenu(CodePortefeuille(ligne, L::CodeTiers))) return false;
    if (m_pieces->GetPiece(ligne[L::TypePiece.offset], prefixe.GetString(), numero) < 0 || !TiersRetenu(tiersPiece()))
      return false;
  }
  if (m_type == TypePiece::kDevis) {
    if (m_partyPage && !TiersRetenu(CodePortefeuille(ligne, L::CodeTiers))) return false;
    // The quote of the line's prefix and number, and only a quote's line.
    if (ligne[L::TypePiece.offset] != TypePiece::kDevis ||
        m_pieces->GetPiece(TypePiece::kDevis, prefixe.GetString(), numero) < 0)
      return false;
    if (m_filtreEtat && piece[CPiece::kEtatDevis] != m_etat) return false;
    if (m_partyPage && !TiersRetenu(tiersPiece())) return false;
  }
  return true;
}

int SPrintPortefeuille::Callback(SReport* handle) {
  auto* provider = static_cast<SPrintPortefeuille*>(handle->pProvider);
  provider->m_tableClients->SetFiltre(&provider->m_clients);
  provider->m_tableFournisseurs->SetFiltre(&provider->m_fournisseurs);
  provider->m_tableArticles->SetSelection(&provider->m_articles);
  if (provider->m_type == TypePiece::kCommandeClient && provider->m_composants &&
      provider->m_sortFieldId == static_cast<int>(L::CodeArticle.id))
    return provider->PlayComposants(handle);
  return provider->Play(handle);
}

namespace {

// The options rubric of the run, named after the model family.
struct OptionsPortefeuille {
  CRunStructure structure;
  PortefeuilleOptions values{};
};

void DeclarerOptions(OptionsPortefeuille& options, SPrintPortefeuille& p) {
  PortefeuilleOptions& v = options.values;
  v.debut = p.m_debut.GetSDate();
  v.fin = p.m_fin.GetSDate();
  v.livraisonDebut = p.m_livraisonDebut.GetSDate();
  v.livraisonFin = p.m_livraisonFin.GetSDate();
  v.nonLivrees = p.m_nonLivrees;
  v.soldees = p.m_soldees;
  v.toutes = p.m_toutes;
  v.detail = p.m_detail;
  v.composants = p.m_composants;
  v.etatDevis = p.m_filtreEtat ? p.m_etat : -1;
  CRunStructure& s = options.structure;
  if (s.Create(p.GetModelFamily(), sizeof v)) {
    s.AddField("DateDebut", 4, offsetof(PortefeuilleOptions, debut), 4);
    s.AddField("DateFin", 4, offsetof(PortefeuilleOptions, fin), 4);
    s.AddField("DateLivDebut", 4, offsetof(PortefeuilleOptions, livraisonDebut), 4);
    s.AddField("DateLivFin", 4, offsetof(PortefeuilleOptions, livraisonFin), 4);
    s.AddField("NonLivrees", 14, offsetof(PortefeuilleOptions, nonLivrees), 1);
    s.AddField("Soldees", 14, offsetof(PortefeuilleOptions, soldees), 1);
    s.AddField("Toutes", 14, offsetof(PortefeuilleOptions, toutes), 1);
    s.AddField("Detail", 14, offsetof(PortefeuilleOptions, detail), 1);
    s.AddField("Composants", 14, offsetof(PortefeuilleOptions, composants), 1);
    s.AddField("EtatDevis", 15, offsetof(PortefeuilleOptions, etatDevis), 2);
  }
  p.AddOptionsRubric(&v, sizeof v);
}

}  // namespace

int SPrintPortefeuille::Play(SReport* handle) {
  TReportTralon report(handle);
  CLigneEtatComCli& lignes = *m_lignes;
  CLigneCompEtatComCli& composants = *m_composantsTable;
  EDataTable depots(dict::Depot::kTableId, nullptr);
  CLigneComp sousLignes;  // whether a line has component lines
  OptionsPortefeuille options;
  DeclarerOptions(options, *this);
  AddInfosRubrics();
  EDataTable& tiers = m_type == TypePiece::kCommandeFournisseur ? static_cast<EDataTable&>(*m_tableFournisseurs)
                                                                : static_cast<EDataTable&>(*m_tableClients);
  std::vector<EDataTable*> rubriques{&lignes, m_tableArticles.get(), &tiers, m_devises.get(), &depots};
  if (m_type == TypePiece::kCommandeClient) {
    rubriques.push_back(&composants);
    rubriques.push_back(m_pieces.get());
  }
  for (EDataTable* table : rubriques)
    if (table->GetRubric()) AddRubricToReport(table->GetRubric()->GetName(), table->GetBuffer(), GetEngineParams());
  m_tableArticles->SetSelection(&m_articles);
  lignes.SetFilter(this, 0);
  composants.SetFilter(this, 0);
  ApplyRangeTo(lignes);

  const bool groupeDepot = !m_depotDe.IsEmpty() || !m_depotA.IsEmpty();
  const RupturePortefeuille* rupture = RuptureDe(static_cast<uint32_t>(m_sortFieldId));
  const int sectionRupture = BreakSection(static_cast<uint32_t>(m_sortFieldId));
  const int finDepot = DepotFooter();
  const int taille = lignes.GetSizeBuffer();
  std::vector<uint8_t> groupe, devise, depot;
  auto total = [&](const std::vector<uint8_t>& cumul, int section) {
    return PlayTotalPortefeuille(report, lignes, cumul, section);
  };
  // An accumulator cleared, with the identity of the line read.
  auto vider = [&](std::vector<uint8_t>& cumul) {
    const auto* buffer = static_cast<const uint8_t*>(lignes.GetBuffer());
    cumul.assign(buffer, buffer + taille);
    CLigne::RAZMontants(cumul.data());
  };
  auto cle = [&](const uint8_t* l) {
    return rupture ? std::string(reinterpret_cast<const char*>(l + rupture->field.offset),
                                 static_cast<size_t>(rupture->field.width))
                   : std::string();
  };
  // The group's footer, the party of the group in the party table.
  auto finGroupe = [&] {
    if (sectionRupture < 0) return 1;
    LirePortefeuille(tiers, CodePortefeuille(groupe.data(), L::CodeTiers), L::CodeTiers.width);
    return total(groupe, sectionRupture);
  };
  auto enTete = [&](const Chaine& code) {
    LirePortefeuille(depots, code, dict::Depot::Code.width);
    return report.StartAndPlay(sectionDepot);
  };
  const Chaine societe = DeviseSociete();
  bool premiere = true;
  Chaine deviseCourante, depotCourant;
  std::string groupeCourant;
  for (long pos = lignes.GetFirst(); pos >= 0; pos = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    if (l[L::AvecComposants.offset] || !ArticleRetenu(l)) continue;
    const Chaine deviseLigne = m_printEuro ? societe : CodePortefeuille(l, L::CodeDevise);
    const Chaine depotLigne = CodePortefeuille(l, L::CodeDepot);
    if (premiere) {
      deviseCourante = deviseLigne;
      depotCourant = depotLigne;
      groupeCourant = cle(l);
      vider(groupe);
      vider(devise);
      vider(depot);
      LirePortefeuille(*m_devises, deviseCourante, CDevises::kTailleCode);
      if (groupeDepot && !enTete(depotCourant)) return 1;
    } else {
      const bool autreDevise = !m_printEuro && deviseLigne != deviseCourante;
      const bool autreDepot = groupeDepot && depotLigne != depotCourant;
      if (autreDevise || autreDepot || (rupture && cle(l) != groupeCourant)) {
        if (!finGroupe()) return 1;
        groupeCourant = cle(l);
        vider(groupe);
        if (groupeDepot && (autreDepot || autreDevise)) {
          LirePortefeuille(depots, depotCourant, dict::Depot::Code.width);
          if (!total(depot, finDepot)) return 1;
          vider(depot);
          if (!autreDevise) {
            report.StartPage();
            if (!enTete(depotLigne)) return 1;
          }
        }
        if (autreDevise) {
          if (!total(devise, sectionDevise)) return 1;
          vider(devise);
          deviseCourante = deviseLigne;
          LirePortefeuille(*m_devises, deviseCourante, CDevises::kTailleCode);
          report.StartPage();
          if (groupeDepot && !enTete(depotLigne)) return 1;
        }
        depotCourant = depotLigne;
      }
    }
    premiere = false;
    // The line in its document's currency, or the company's.
    const Chaine prefixe = CodePortefeuille(l, L::Prefixe);
    m_pieces->GetPiece(l[L::TypePiece.offset], prefixe.GetString(), RecordGet<int32_t>(l, L::NumPiece.offset));
    const auto* piece = static_cast<const uint8_t*>(m_pieces->GetBuffer());
    CalcLigneDocument(lignes, piece, m_printEuro != 0);
    l = static_cast<const uint8_t*>(lignes.GetBuffer());
    for (std::vector<uint8_t>* cumul : {&groupe, &devise, &depot}) CLigne::CumulerLigne(cumul->data(), l, true);
    for (const DFieldLayout& champ : kCodesGroupe)
      std::memcpy(groupe.data() + champ.offset, l + champ.offset, static_cast<size_t>(champ.width));
    if (!m_detail) continue;
    if (m_type == TypePiece::kCommandeClient && m_composants && sousLignes.GetFirstComposant(l) >= 0) {
      composants.SetFilter(nullptr, 0);
      for (long c = composants.GetFirstComposant(l); c >= 0; c = composants.GetNext()) {
        CalcLigneCompDocument(composants, piece, m_printEuro != 0);
        if (!report.StartAndPlay(sectionComposant)) return 1;
      }
      composants.SetFilter(this, 0);
      continue;
    }
    if (!report.StartAndPlay(sectionLigne)) return 1;
  }
  if (premiere) return 0;
  if (sectionRupture >= 0 && RecordGet<double>(groupe.data(), L::MontantHT.offset) != 0 && !finGroupe()) return 1;
  if (groupeDepot) {
    LirePortefeuille(depots, depotCourant, dict::Depot::Code.width);
    if (!total(depot, finDepot)) return 1;
  }
  if (!total(devise, sectionDevise)) return 1;
  return report.End() ? 0 : 1;
}

int SPrintPortefeuille::PlayComposants(SReport* handle) {
  TReportTralon report(handle);
  CLigneEtatComCli& lignes = *m_lignes;
  CLigneCompEtatComCli& composants = *m_composantsTable;
  CLigneComp sousLignes;
  OptionsPortefeuille options;
  DeclarerOptions(options, *this);
  AddInfosRubrics();
  for (EDataTable* table : std::initializer_list<EDataTable*>{&lignes, m_tableArticles.get(), m_tableClients.get(),
                                                              m_devises.get(), &composants, m_pieces.get()})
    if (table->GetRubric()) AddRubricToReport(table->GetRubric()->GetName(), table->GetBuffer(), GetEngineParams());
  CArticle& articles = *m_tableArticles;
  articles.SetSelection(&m_articles);
  articles.SetCondition(m_articleCondition.get());
  articles.SetKeyRange(0, nullptr, 0, nullptr, 0);
  articles.SetOrder(m_ascending != 0);
  lignes.SetFilter(this, 0);
  composants.SetFilter(this, 0);
  const int taille = lignes.GetSizeBuffer();
  std::vector<uint8_t> groupe(static_cast<size_t>(taille), 0), devise(static_cast<size_t>(taille), 0);
  LirePortefeuille(*m_devises, m_printEuro ? DeviseSociete() : Chaine(), CDevises::kTailleCode);
  auto total = [&](const std::vector<uint8_t>& cumul, int section) {
    return PlayTotalPortefeuille(report, lignes, cumul, section);
  };
  bool imprime = false;
  for (long a = articles.GetFirst(0); a >= 0; a = articles.GetNext()) {
    const auto* article = static_cast<const uint8_t*>(articles.GetBuffer());
    // The article's customer-order lines and its component lines of
    // customer orders.
    char cle[1 + L::CodeArticle.width] = {};
    std::memcpy(cle, article + dict::Article::CodeArt.offset, L::CodeArticle.width - 1);
    cle[L::CodeArticle.width] = static_cast<char>(TypePiece::kCommandeClient);
    char cleComposant[1 + LC::CodeArticle.width] = {static_cast<char>(TypePiece::kCommandeClient)};
    std::memcpy(cleComposant + 1, article + dict::Article::CodeArt.offset, LC::CodeArticle.width - 1);
    lignes.SetKeyRange(7, cle, sizeof cle, nullptr, 0);
    composants.SetKeyRange(4, cleComposant, sizeof cleComposant, nullptr, 0);
    const bool aLignes = lignes.GetFirst(7) >= 0;
    const bool aComposants = composants.GetFirst(4) >= 0;
    if (!aLignes && !aComposants) continue;
    std::memset(groupe.data(), 0, groupe.size());
    std::memcpy(groupe.data() + L::CodeArticle.offset, article + dict::Article::CodeArt.offset,
                static_cast<size_t>(L::CodeArticle.width));
    bool ajoute = false;
    for (long l = aLignes ? lignes.GetFirst(7) : -1; l >= 0; l = lignes.GetNext()) {
      const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
      if (ligne[L::AvecComposants.offset] || sousLignes.GetFirstComposant(ligne) >= 0) continue;
      CalcLigneDocument(lignes, static_cast<const uint8_t*>(m_pieces->GetBuffer()), m_printEuro != 0);
      ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
      CLigne::CumulerLigne(groupe.data(), ligne, true);
      CLigne::CumulerLigne(devise.data(), ligne, true);
      ajoute = true;
      if (m_detail && !report.StartAndPlay(sectionLigne)) return 1;
    }
    for (long c = aComposants ? composants.GetFirst(4) : -1; c >= 0; c = composants.GetNext()) {
      CalcLigneCompDocument(composants, static_cast<const uint8_t*>(m_pieces->GetBuffer()), m_printEuro != 0);
      const auto* composant = static_cast<const uint8_t*>(composants.GetBuffer());
      CLigne::CumulerLigneComposant(groupe.data(), composant, true);
      CLigne::CumulerLigneComposant(devise.data(), composant, true);
      ajoute = true;
      if (m_detail && !report.StartAndPlay(sectionComposant)) return 1;
    }
    lignes.SetKeyRange(7, nullptr, 0, nullptr, 0);
    composants.SetKeyRange(4, nullptr, 0, nullptr, 0);
    if (!ajoute) continue;
    imprime = true;
    if (!total(groupe, BreakSection(L::CodeArticle.id))) return 1;
  }
  if (!imprime) return 0;
  if (!total(devise, sectionDevise)) return 1;
  return report.End() ? 0 : 1;
}
