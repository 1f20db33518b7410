#include "reports/lists/ListReport.h"

#include <QApplication>
#include <QComboBox>
#include <algorithm>
#include <cstring>

#include "base/LocaleCollator.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/CPromo.h"
#include "business/catalogue/CRemise.h"
#include "business/company/CDevises.h"
#include "business/company/CPays.h"
#include "business/company/CTextes.h"
#include "business/company/CUnite.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CAdresses.h"
#include "business/parties/CAffaire.h"
#include "business/company/CHistDev.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/CGamme.h"
#include "business/documents/CModeRegl.h"
#include "business/parties/CFactPeriode.h"
#include "business/parties/CFormule.h"
#include "business/documents/CFraisPort.h"
#include "business/parties/CBanque.h"
#include "business/parties/CFamCli.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "dict/AbtDesc.h"
#include "dict/AbtUsage.h"
#include "dict/Adresses.h"
#include "dict/Affaire.h"
#include "dict/ArtMaster.h"
#include "dict/Banque.h"
#include "dict/Collection.h"
#include "dict/Depot.h"
#include "dict/DEEE.h"
#include "dict/Devises.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/CNC8.h"
#include "dict/CondLiv.h"
#include "dict/ModeTransport.h"
#include "dict/NatTrans.h"
#include "business/documents/CModeTransport.h"
#include "business/documents/CCondLiv.h"
#include "dict/Localisation.h"
#include "dict/NAF.h"
#include "dict/ModeRegl.h"
#include "dict/Pays.h"
#include "dict/FamilleFourn.h"
#include "dict/Fidelite.h"
#include "dict/FraisPort.h"
#include "dict/Promo.h"
#include "dict/Remise.h"
#include "dict/Representant.h"
#include "dict/Textes.h"
#include "dict/Unite.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionAdresses.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "ui/controls/GEditCombo.h"

namespace {

enum { kStringRightRefused = 5805 };

using P = CPrintDefaultPage;
constexpr unsigned kGeneralControls = P::hasSelection | P::hasDynamicSort | P::hasAscending | P::hasModel;
constexpr unsigned kKeyGeneralControls = P::hasSelection | P::hasFixedSort | P::hasModel;

// The text of a record field or criteria bound, up to its zero.
Chaine TextOf(const uint8_t* at, int width) {
  return Chaine(reinterpret_cast<const char*>(at), static_cast<int>(strnlen(reinterpret_cast<const char*>(at), width)));
}

template <class Page>
CPrintDefaultPage* MakePage() {
  return new Page;
}

template <class Table>
std::unique_ptr<EDataTable> Make() {
  return std::make_unique<Table>();
}
const char* Code(const uint8_t* record) { return reinterpret_cast<const char*>(record); }

// Grid lines of a discount code: 1 each, then 2.
const ListDependent kDiscountLines{
    &Make<CRemiseGrille>,
    [](EDataTable& t, const uint8_t* r) { t.SetKeyRange(0, r, dict::Remise::CodeRemise.width, r, dict::Remise::CodeRemise.width); },
    -1, 1, -1, 2, true};
// Formulas of a representative: 1 then 2 each, then 3.
const ListDependent kFormulas{
    &Make<CFormule>, [](EDataTable& t, const uint8_t* r) { static_cast<CFormule&>(t).SetRangeRepresentant(r); }, -1, 1,
    2, 3, true};
// Rates of a currency: 1 before the first, 2 each, 3 after the last.
const ListDependent kRates{
    &Make<CHistDev>, [](EDataTable& t, const uint8_t* r) { static_cast<CHistDev&>(t).SetRangeDevise(Code(r)); }, 1, 2,
    -1, 3, false};
// Periodic invoicing of a customer family (party kind 1).
const ListDependent kPeriodic{
    &Make<CFactPeriode>,
    [](EDataTable& t, const uint8_t* r) { static_cast<CFactPeriode&>(t).SetRangeTiers(1, Code(r)); }, 1, 2, -1, 3,
    false};
// The articles of a promotion (1, 2, 3), then its families (4, 5, 6); its
// generic-article items are not printed.
const ListDependent kPromoArticles{
    &Make<CPromItem>,
    [](EDataTable& t, const uint8_t* r) {
      static_cast<CPromItem&>(t).SelectArticles(TextOf(r, dict::Promo::CodePromo.width));
    },
    1, 2, -1, 3, false};
const ListDependent kPromoFamilies{
    &Make<CPromItem>,
    [](EDataTable& t, const uint8_t* r) {
      static_cast<CPromItem&>(t).SelectFamilles(TextOf(r, dict::Promo::CodePromo.width));
    },
    4, 5, -1, 6, false};

const ListReportDesc kBanks{dict::Banque::kTableId, 20056, "Impression Banques", "Liste des banques", false, 4419,
                            &MakePage<COptionBanque>, dict::Banque::Code, dict::Banque::NomBanque, 7, 33, true, false,
                            false, nullptr, &MakeListTable<CBanque>};
const ListReportDesc kDiscounts{dict::Remise::kTableId, 20060, "Codes Remises", "Liste des codes remises", false,
                                4426, &MakePage<COptionCodesRemises>, dict::Remise::CodeRemise, dict::Remise::Texte5,
                                5, 33, false, false, false, nullptr, &MakeListTable<CRemise>, {kDiscountLines}};
const ListReportDesc kRepresentatives{dict::Representant::kTableId, 20064, "ImpressionRepresent",
                                      "Liste des commerciaux", true, 4427, &MakePage<COptionRepresentant>,
                                      dict::Representant::Code, dict::Representant::Nom, 7, 52, false, true, true,
                                      &dict::Representant::Etat, &MakeListTable<CRepresentant>, {kFormulas}};
const ListReportDesc kDepots{dict::Depot::kTableId, 20521, "ImpressionDepots", "Liste des dépôts", true, 4761,
                             &MakePage<COptionDepots>, dict::Depot::Code, dict::Depot::Libelle, 5, 33, false, false,
                             false, nullptr, &MakeListTable<CDepot>};
const ListReportDesc kCurrencies{dict::Devises::kTableId, 20112, "Impression Devises", "Liste des devises", true, 4420,
                                 &MakePage<COptionDevises>, dict::Devises::Code, dict::Devises::Libelle, 9, 33, false,
                                 false, false, nullptr, &MakeListTable<CDevises>, {kRates}};
const ListReportDesc kCustomerFamilies{dict::FamCli::kTableId, 20057, "Familles de clients",
                                       "Liste des familles clients", true, 4430, &MakePage<COptionFamCli>,
                                       dict::FamCli::Code, dict::FamCli::Libelle, 7, 33, false, true, true, nullptr,
                                       &MakeListTable<CFamCli>, {kPeriodic}};
const ListReportDesc kSupplierFamilies{dict::FamilleFourn::kTableId, 20105, "FamillesFourn",
                                       "Liste des familles fournisseurs", true, 4421, &MakePage<COptionFamFrn>,
                                       dict::FamilleFourn::Code, dict::FamilleFourn::Libelle, 7, 33, false, true, true,
                                       nullptr, &MakeListTable<CFamilleFourn>};
const ListReportDesc kArticleFamilies{dict::Famille::kTableId, 20021, "Familles Articles",
                                      "Liste des familles d'articles", true, 4431, &MakePage<COptionFamilleArticle>,
                                      dict::Famille::Code, dict::Famille::Libelle, 9, 33, false, true, true, nullptr,
                                      &MakeListTable<CFamille>};
const ListReportDesc kShippingCosts{dict::FraisPort::kTableId, 20059, "Impression FraisPort",
                                    "Liste des frais de port", true, 4432, &MakePage<COptionFraisPort>,
                                    dict::FraisPort::Code, dict::FraisPort::Nom, 7, 33, false, false, false, nullptr,
                                    &MakeListTable<CFraisPort>};
const ListReportDesc kPromotions{dict::Promo::kTableId, 20192, "Promotions", "Liste des Promotions ou Soldes", true,
                                 4473, &MakePage<COptionPrintPromotion>, dict::Promo::CodePromo, dict::Promo::Libelle,
                                 11, 33, true, false, false, nullptr, &MakeListTable<CPromo>,
                                 {kPromoArticles, kPromoFamilies}};

// The payment modes' page: codes, labels and the payment kind (100 every
// kind).
void ReadPaymentModeCriteria(SPrintList& p, CPrintDefaultPage& page) {
  auto& modes = static_cast<COptionModeRegl&>(page);
  const ListReportDesc& s = p.Desc();
  p.SetBound(s.CodeFrom(), s.codeWidth, COptionRanges::GetBound(modes.GetCodeFrom()));
  p.SetBound(s.CodeTo(), s.codeWidth, COptionRanges::GetBound(modes.GetCodeTo()));
  p.SetBound(s.NameFrom(), s.nameWidth, COptionRanges::GetBound(modes.GetLabelFrom()));
  p.SetBound(s.NameTo(), s.nameWidth, COptionRanges::GetBound(modes.GetLabelTo()));
  p.SetState(modes.TypeModeRegl);
}

ListReportDesc PaymentModes() {
  ListReportDesc s{dict::ModeRegl::kTableId, 20058, "Modes de Règlement", "Liste des modes de règlements", true, 4434,
                   &MakePage<COptionModeRegl>, dict::ModeRegl::Code, dict::ModeRegl::Libelle, 7, 33, true, false,
                   false, &dict::ModeRegl::Nature, &MakeListTable<CModeRegl>};
  s.stateWidth = 1;
  s.stateAll = COptionModeRegl::kAllTypes;
  s.readCriteria = &ReadPaymentModeCriteria;
  return s;
}

const ListReportDesc kLocations{dict::Localisation::kTableId, 20062, "Localisations", "Liste des localisations", true,
                                4433, &MakePage<COptionLocalisations>, dict::Localisation::Code,
                                dict::Localisation::Libelle, 7, 33, false, false, false, nullptr,
                                &MakeListTable<CLocalisation>};
const ListReportDesc kPaymentModes = PaymentModes();

const ListReportDesc kUnits{dict::Unite::kTableId, 20061, "Unités", "Liste des unités", true, 4435,
                            &MakePage<COptionUnites>, dict::Unite::CodeUnite, dict::Unite::NomUnite, 5, 33, false,
                            false, false, nullptr, &MakeListTable<CUnite>};

// The standard texts: labels only, always in label order (key 1).
ListReportDesc MakeTextsList() {
  ListReportDesc s{dict::Textes::kTableId, 20063, "Textes Standards", "Liste des textes standards", false, 4286,
                   &MakePage<COptionTextes>, dict::Textes::ID, dict::Textes::Libelle, 0, 33, false, false,
                   false, nullptr, &MakeListTable<CTextes>};
  s.fixedKey = dict::Textes::Key1.number;
  s.singlePage = true;
  return s;
}
const ListReportDesc kTexts = MakeTextsList();

// The loyalty schemes: labels only, byte by byte, on their page alone (no
// sort, no print-selection box), so always in key 0 order, the filter
// applying both bounds; the run's title is the model family's.
ListReportDesc MakeLoyaltySchemesList() {
  ListReportDesc s{dict::Fidelite::kTableId, 20319, "Impression Fidélités", "Impression Fidélités", false, 4648,
                   &MakePage<COptionFicheFidelite>, dict::Fidelite::CodeFidelite, dict::Fidelite::Libelle, 0, 33,
                   false, false, false, nullptr, &MakeListTable<CFidelite>};
  s.singlePage = true;
  return s;
}
const ListReportDesc kLoyaltySchemes = MakeLoyaltySchemesList();

// The lines of a subscription type (1 each), then the subscriptions sold
// of that type (2 each), whatever their state.
const ListDependent kSubscriptionTypeLines{
    &Make<CAbtDescLigne>,
    [](EDataTable& t, const uint8_t* r) { static_cast<CAbtDescLigne&>(t).SetRangeAbtDesc(Code(r)); }, -1, 1, -1, -1,
    false};
const ListDependent kSubscriptionTypeSales{
    &Make<CAbtUsage>, [](EDataTable& t, const uint8_t* r) { static_cast<CAbtUsage&>(t).SetRangeAbtDesc(Code(r)); },
    -1, 2, -1, -1, false};

// Subscription types: codes and labels without case; the state 0 every
// type, 1 the active ones, 2 the inactive ones.
ListReportDesc MakeSubscriptionTypesList() {
  ListReportDesc s{dict::AbtDesc::kTableId, 20747, "Abonnements!Types", "des Types d'Abonnements", true, 4249,
                   &MakePage<COptionTypesAbonnements>, dict::AbtDesc::CodeAbtDesc, dict::AbtDesc::Libelle, 17, 33,
                   true, true, true, &dict::AbtDesc::Inactif, &MakeListTable<CAbtDesc>,
                   {kSubscriptionTypeLines, kSubscriptionTypeSales}};
  s.stateWidth = 1;
  s.stateAll = CAbtDesc::filtreTous;
  s.codesWithoutCase = true;
  s.stateOf = [](const uint8_t* r) {
    return r[dict::AbtDesc::Inactif.offset] ? int(CAbtDesc::filtreInactifs) : int(CAbtDesc::filtreActifs);
  };
  return s;
}
const ListReportDesc kSubscriptionTypes = MakeSubscriptionTypesList();

// The subscriptions sold, read with their state as of today.
class CAbtUsageListPrint : public TListPrint<CAbtUsage> {
 public:
  bool IsInFilter() override {
    CalcEtat();
    return TListPrint<CAbtUsage>::IsInFilter();
  }
};

using SoldCriteria = SubscriptionsSoldCriteria;

uint32_t SoldNumberAt(const uint8_t* at) {
  uint32_t number = 0;
  std::memcpy(&number, at, sizeof number);
  return number;
}

EDate SoldDateAt(const uint8_t* at) {
  EDate date;
  std::memcpy(&date, at, sizeof date);
  return date;
}

// The number of the subscription a numbers combo shows; 0 when none.
uint32_t SoldNumberBound(const GEditCombo* combo) {
  EDataTable* data = combo ? combo->GetData() : nullptr;
  if (!data || data->GetCurrent() < 0) return 0;
  return SoldNumberAt(static_cast<const uint8_t*>(data->GetBuffer()) + dict::AbtUsage::NumAbonnement.offset);
}

// The subscriptions page: numbers, customers, types and the state.
void ReadSoldCriteria(SPrintList& p, CPrintDefaultPage& page) {
  auto& ranges = static_cast<COptionRanges&>(page);
  uint8_t* c = p.Criteria().data();
  const uint32_t numbers[2] = {SoldNumberBound(ranges.GetFrom(0)), SoldNumberBound(ranges.GetTo(0))};
  std::memcpy(c + SoldCriteria::numberFrom, &numbers[0], sizeof numbers[0]);
  std::memcpy(c + SoldCriteria::numberTo, &numbers[1], sizeof numbers[1]);
  p.SetBound(SoldCriteria::customerFrom, SoldCriteria::customerWidth, COptionRanges::GetBound(ranges.GetFrom(1)));
  p.SetBound(SoldCriteria::customerTo, SoldCriteria::customerWidth, COptionRanges::GetBound(ranges.GetTo(1)));
  p.SetBound(SoldCriteria::typeFrom, SoldCriteria::typeWidth, COptionRanges::GetBound(ranges.GetFrom(2)));
  p.SetBound(SoldCriteria::typeTo, SoldCriteria::typeWidth, COptionRanges::GetBound(ranges.GetTo(2)));
  c[SoldCriteria::state] = static_cast<uint8_t>(ranges.GetState());
}

bool Within(const uint8_t* value, int width, const uint8_t* low, const uint8_t* high, int bound, bool withoutCase);

// A subscription of the state, numbers, types and customers (codes
// without case) whose validity meets the period: it starts no later than
// the period's end and ends no sooner than its start.
bool SoldMeets(const SPrintList& p, const uint8_t* r) {
  const uint8_t* c = p.CriteriaData();
  if (c[SoldCriteria::state] && r[dict::AbtUsage::EtatAbonnement.offset] != c[SoldCriteria::state]) return false;
  const uint32_t number = SoldNumberAt(r + dict::AbtUsage::NumAbonnement.offset);
  const uint32_t from = SoldNumberAt(c + SoldCriteria::numberFrom), to = SoldNumberAt(c + SoldCriteria::numberTo);
  if ((from && number < from) || (to && number > to)) return false;
  if (!Within(r + dict::AbtUsage::CodeAbtDesc.offset, dict::AbtUsage::CodeAbtDesc.width, c + SoldCriteria::typeFrom,
              c + SoldCriteria::typeTo, SoldCriteria::typeWidth, true) ||
      !Within(r + dict::AbtUsage::CodeClient.offset, dict::AbtUsage::CodeClient.width, c + SoldCriteria::customerFrom,
              c + SoldCriteria::customerTo, SoldCriteria::customerWidth, true))
    return false;
  const EDate start = SoldDateAt(c + SoldCriteria::periodStart), end = SoldDateAt(c + SoldCriteria::periodEnd);
  if (!start.IsValid() || !end.IsValid()) return true;
  return !(SoldDateAt(r + dict::AbtUsage::DateDebut.offset) > end) &&
         !(SoldDateAt(r + dict::AbtUsage::DateFin.offset) < start);
}

// The subscriptions sold within a period; no browse list prints them.
// Their type and customer codes compare without case, so no sort takes a
// byte range: the filter applies every bound.
ListReportDesc MakeSubscriptionsSoldList() {
  ListReportDesc s{dict::AbtUsage::kTableId, 20748, "Abonnements!Usage", "des Abonnements Vendus", true,
                   COptionPeriode::IDD, &MakePage<COptionUsageAbonnements>, dict::AbtUsage::CodeAbtDesc,
                   dict::AbtUsage::CodeClient, SoldCriteria::typeWidth, SoldCriteria::customerWidth, true, true, true,
                   nullptr, &Make<CAbtUsageListPrint>};
  s.codesWithoutCase = true;
  s.readCriteria = &ReadSoldCriteria;
  s.criteriaSize = SoldCriteria::size;
  s.meets = &SoldMeets;
  s.periodOffset = SoldCriteria::periodStart;
  s.browsePrint = false;
  return s;
}
const ListReportDesc kSubscriptionsSold = MakeSubscriptionsSoldList();

const ListReportDesc kDeals{dict::Affaire::kTableId, 20216, "ImprAffaires", "Liste des affaires", true, 4588,
                            &MakePage<COptionAffaire>, dict::Affaire::CodeAffaire, dict::Affaire::Libelle, 7, 33,
                            false, false, false, nullptr, &MakeListTable<CAffaire>};

// The addresses: their selection or the whole table, in the order and
// direction chosen; no criteria.
ListReportDesc MakeAddressesList() {
  ListReportDesc s{dict::Adresses::kTableId, 0, "Impression des adresses", "Liste des adresses", true,
                   COptionAdresses::IDD, &MakePage<COptionAdresses>, dict::Adresses::CodeTiers,
                   dict::Adresses::Adresse, 0, 0, false, false, false, nullptr, &MakeListTable<CAdresses>};
  s.singlePage = true;
  return s;
}
const ListReportDesc kAddresses = MakeAddressesList();

// The generic articles and the collections: codes and designations of
// the records their page's combos show, all compared without case, so the
// filter applies every bound and no sort takes a byte range.
template <class Page>
void ReadClassificationCriteria(SPrintList& p, CPrintDefaultPage& page) {
  auto& ranges = static_cast<Page&>(page);
  const ListReportDesc& s = p.Desc();
  p.SetBound(s.CodeFrom(), s.codeWidth, ranges.GetBound(Page::rangeCode, false));
  p.SetBound(s.CodeTo(), s.codeWidth, ranges.GetBound(Page::rangeCode, true));
  p.SetBound(s.NameFrom(), s.nameWidth, ranges.GetBound(Page::rangeLabel, false));
  p.SetBound(s.NameTo(), s.nameWidth, ranges.GetBound(Page::rangeLabel, true));
}

ListReportDesc MakeGenericArticlesList() {
  ListReportDesc s{dict::ArtMaster::kTableId, 20416, "ArtMaster!Liste", "Articles génériques", true, 4722,
                   &MakePage<COptionArticleMaster>, dict::ArtMaster::CodeArtMaster, dict::ArtMaster::Designation,
                   dict::ArtMaster::CodeArtMaster.width, dict::ArtMaster::Designation.width, true, false, true,
                   nullptr, &MakeListTable<CArtMaster>};
  s.codesWithoutCase = true;
  s.readCriteria = &ReadClassificationCriteria<COptionArticleMaster>;
  return s;
}
const ListReportDesc kGenericArticles = MakeGenericArticlesList();

ListReportDesc MakeCollectionsList() {
  ListReportDesc s{dict::Collection::kTableId, 20417, "Collection!Liste", "Collections", true, 4726,
                   &MakePage<COptionCollection>, dict::Collection::Code, dict::Collection::Libelle,
                   dict::Collection::Code.width, dict::Collection::Libelle.width, true, false, true, nullptr,
                   &MakeListTable<CCollection>};
  s.codesWithoutCase = true;
  s.readCriteria = &ReadClassificationCriteria<COptionCollection>;
  return s;
}
const ListReportDesc kCollections = MakeCollectionsList();

// The countries' range: on the name (key 1) from the country "Du :"
// shows to the one "Au :" shows (open when empty); none when "Du :" shows
// none, whatever "Au :" shows.
// The provider's range on `key`, on a text of `width` from `low` to
// `high` when `bounded`, else the whole key.
void SetTextKeyRange(SPrintList& p, int key, bool bounded, int width, const Chaine& low, const Chaine& high) {
  sKeyRange& range = p.KeyRange();
  range = sKeyRange();
  range.key = key;
  p.m_bounded = 0;
  if (!bounded) return;
  PutBound(range.low, width, low, false);
  PutBound(range.high, width, high, true);
  range.lowLength = range.highLength = width;
  p.m_bounded = 1;
}

void CountriesKeyRange(SPrintList& p, CPrintDefaultPage& page) {
  auto& names = static_cast<COptionRanges&>(page);
  const Chaine low = COptionRanges::GetBound(names.GetFrom(0));
  SetTextKeyRange(p, dict::Pays::Key1.number, !low.IsEmpty(), dict::Pays::Nom.width, low,
                  COptionRanges::GetBound(names.GetTo(0)));
}

// The WEEE scales' range: on the label key only, when "Au :" is set; on
// any other key the filter alone applies the label bounds.
void WeeeKeyRange(SPrintList& p, CPrintDefaultPage&) {
  const ListReportDesc& s = p.Desc();
  const int key = p.KeyRange().key;
  const Chaine high = p.Bound(s.NameTo(), s.nameWidth);
  SetTextKeyRange(p, key, key == dict::DEEE::Key1.number && !high.IsEmpty(), dict::DEEE::Libelle.width,
                  p.Bound(s.NameFrom(), s.nameWidth), high);
}

// The WEEE scales: labels only, byte by byte, on a key of the table
// chosen on the general page; the run titled with the model family.
ListReportDesc MakeWeeeScalesList() {
  ListReportDesc s{dict::DEEE::kTableId, 20463, "DEEE!Liste", "Impression des barèmes DEEE", false, 4756,
                   &MakePage<COptionPrintDEEE>, dict::DEEE::Code, dict::DEEE::Libelle, 0, dict::DEEE::Libelle.width,
                   false, false, false, nullptr, &MakeListTable<CDEEE>};
  s.runTitle = "DEEE!Liste";
  s.keyRange = &WeeeKeyRange;
  s.keySort = true;
  return s;
}
const ListReportDesc kWeeeScales = MakeWeeeScalesList();

// A table without a class of its own, by its id.
template <uint32_t Id>
class ListPlainTable : public EDataTable {
 public:
  ListPlainTable() : EDataTable(static_cast<int>(Id), nullptr) {}
};

// The delivery conditions of the trade declaration: codes and labels byte
// by byte, a label compared on its first 32 characters.
ListReportDesc MakeDeliveryTermsList() {
  ListReportDesc s{dict::CondLiv::kTableId, 20065, "ConditionsLivraisons", "Liste des conditions de livraisons (D.E.B.)",
                   true, 4428, &MakePage<COptionCondLiv>, dict::CondLiv::CodeConditionLivraison,
                   dict::CondLiv::Libelle, 5, 33, false, false, false, nullptr, &MakeListTable<CCondLiv>};
  s.namesCut = true;
  return s;
}
const ListReportDesc kDeliveryTerms = MakeDeliveryTermsList();

// The eco-participation lists: the organisation is the state (-1 every
// organisation; two bytes after the codes, one byte in the record); the
// code key chosen takes the code range when "Au :" is set. The article
// codes have their scale codes in the names' place.
void EcoListReadCriteria(SPrintList& p, CPrintDefaultPage& page) {
  auto& eco = static_cast<COptionPrintEcoMobilier&>(page);
  const ListReportDesc& s = p.Desc();
  const int codes = s.nameWidth ? COptionPrintEcoMobilier::rangeArticleCode : COptionPrintEcoMobilier::rangeScale;
  p.SetBound(s.CodeFrom(), s.codeWidth, COptionRanges::GetBound(eco.GetFrom(codes)));
  p.SetBound(s.CodeTo(), s.codeWidth, COptionRanges::GetBound(eco.GetTo(codes)));
  if (s.nameWidth) {
    p.SetBound(s.NameFrom(), s.nameWidth, COptionRanges::GetBound(eco.GetFrom(COptionPrintEcoMobilier::rangeScale)));
    p.SetBound(s.NameTo(), s.nameWidth, COptionRanges::GetBound(eco.GetTo(COptionPrintEcoMobilier::rangeScale)));
  }
  p.SetState(eco.GetOrganisationCombo()->currentIndex());
}

void EcoListKeyRange(SPrintList& p, int codeKey) {
  const ListReportDesc& s = p.Desc();
  const int key = p.KeyRange().key;
  const Chaine high = p.Bound(s.CodeTo(), s.codeWidth);
  SetTextKeyRange(p, key, key == codeKey && !high.IsEmpty(), s.code.width, p.Bound(s.CodeFrom(), s.codeWidth), high);
}

ListReportDesc MakeEcoList(uint32_t table, int command, const char* family, const char* title, DFieldLayout code,
                           DFieldLayout name, int codeWidth, int nameWidth, const DFieldLayout* organisation) {
  ListReportDesc s{table, command, family, title, false, 28170, nullptr, code, name, codeWidth, nameWidth, false,
                   false, false, organisation};
  s.stateAll = -1;
  s.stateOf = nullptr;
  s.readCriteria = &EcoListReadCriteria;
  s.keySort = true;
  s.familyTitle = true;
  return s;
}

ListReportDesc MakeEcoScalesList() {
  ListReportDesc s = MakeEcoList(dict::BaremeEcoMobilier::kTableId, 20802, "EcoParticipation!Bar",
                                 "Impression des barèmes de l'éco-participation sur mobilier",
                                 dict::BaremeEcoMobilier::CodeBareme, dict::BaremeEcoMobilier::CodeBareme, 4, 0,
                                 &dict::BaremeEcoMobilier::Organisme);
  s.makeCriteriaPage = []() -> CPrintDefaultPage* {
    auto* page = new COptionPrintEcoMobilier;
    page->m_hideArticleCodes = true;
    return page;
  };
  s.makeTable = &MakeListTable<CBaremeEcoMobilier>;
  s.stateOf = [](const uint8_t* r) { return int(r[dict::BaremeEcoMobilier::Organisme.offset]); };
  s.keyRange = [](SPrintList& p, CPrintDefaultPage&) { EcoListKeyRange(p, dict::BaremeEcoMobilier::Key1.number); };
  return s;
}
const ListReportDesc kEcoScales = MakeEcoScalesList();

ListReportDesc MakeEcoArticleCodesList() {
  ListReportDesc s = MakeEcoList(dict::EcoMobilier::kTableId, 20794, "EcoParticipation!Art",
                                 "Impression des codes article de l'éco-participation sur mobilier",
                                 dict::EcoMobilier::CodeEcoMobilier, dict::EcoMobilier::CodeBareme, 12, 4,
                                 &dict::EcoMobilier::Organisme);
  s.makeCriteriaPage = &MakePage<COptionPrintEcoMobilier>;
  s.makeTable = &MakeListTable<CEcoMobilier>;
  s.stateOf = [](const uint8_t* r) { return int(r[dict::EcoMobilier::Organisme.offset]); };
  s.keyRange = [](SPrintList& p, CPrintDefaultPage&) { EcoListKeyRange(p, dict::EcoMobilier::Key3.number); };
  return s;
}
const ListReportDesc kEcoArticleCodes = MakeEcoArticleCodesList();

// The transport modes and transaction natures: numbers and labels on key
// 0 or 1, the natures' labels compared on their first 32 characters.
ListReportDesc MakeTransportModesList() {
  ListReportDesc s{dict::ModeTransport::kTableId, 20103, "Mode de Transports",
                   "Liste des modes de Transport (D.E.B.)", false, 4422, &MakePage<COptionModeTrans>,
                   dict::ModeTransport::Code, dict::ModeTransport::Libelle, 4, 33, false, false, false, nullptr,
                   &MakeListTable<CModeTransport>};
  s.numericCodes = true;
  s.keySort = true;
  s.familyTitle = true;
  return s;
}
const ListReportDesc kTransportModes = MakeTransportModesList();

ListReportDesc MakeTransactionNaturesList() {
  ListReportDesc s{dict::NatTrans::kTableId, 20104, "NatureTransactions", "Liste des natures de transactions", false,
                   4423, &MakePage<COptionNatureTrans>, dict::NatTrans::Code, dict::NatTrans::Libelle, 2, 33, false,
                   false, false, nullptr, &MakeListTable<ListPlainTable<dict::NatTrans::kTableId>>};
  s.numericCodes = true;
  s.namesCut = true;
  s.keySort = true;
  s.familyTitle = true;
  return s;
}
const ListReportDesc kTransactionNatures = MakeTransactionNaturesList();

// The countries: their page alone, 42 bytes of criteria left zero and no
// record filter; the run titled with the model family.
ListReportDesc MakeCountriesList() {
  ListReportDesc s{dict::Pays::kTableId, 20068, "Impression des pays", "Liste des pays", false, 4290,
                   &MakePage<COptionPays>, dict::Pays::IDPays, dict::Pays::Nom, 0, 0, false, false, false,
                   nullptr, &MakeListTable<CPays>};
  s.fixedKey = dict::Pays::Key1.number;
  s.singlePage = true;
  s.criteriaSize = 42;
  s.meets = [](const SPrintList&, const uint8_t*) { return true; };
  s.runTitle = "Impression des pays";
  s.keyRange = &CountriesKeyRange;
  return s;
}
const ListReportDesc kCountries = MakeCountriesList();

// The activity codes: codes and labels byte by byte, in the order of key
// 0 (code) or 1 (label), the chosen key's pair taking the key range. A
// label bound holds 100 characters, fewer than a label may: a label is
// compared on as many, so that a long label chosen as a bound meets it.
ListReportDesc MakeNafCodesList() {
  ListReportDesc s{dict::NAF::kTableId, 20131, "Codes NAF", "Liste des codes NAF", false, 4455,
                   &MakePage<COptionNAF>, dict::NAF::CodeNAF, dict::NAF::LibelleNAF, 6, 101, false, false, false,
                   nullptr, &MakeListTable<ListPlainTable<dict::NAF::kTableId>>};
  s.namesCut = true;
  s.keySort = true;
  s.familyTitle = true;
  return s;
}
const ListReportDesc kNafCodes = MakeNafCodesList();

// The customs nomenclature: codes only, by key 0.
ListReportDesc MakeNc8CodesList() {
  ListReportDesc s{dict::CNC8::kTableId, 20209, "Impression NC8", "Liste des codes de la nomenclature NC8", false,
                   4586, &MakePage<COptionPrintNC8>, dict::CNC8::CodeNC, dict::CNC8::Libelle, 10, 0, false, false,
                   false, nullptr, &MakeListTable<ListPlainTable<dict::CNC8::kTableId>>};
  s.keySort = true;
  s.familyTitle = true;
  return s;
}
const ListReportDesc kNc8Codes = MakeNc8CodesList();

// Byte order as unsigned characters: a prefix is lower.
int CompareBytes(const Chaine& a, const Chaine& b) {
  const int common = std::min(a.GetLength(), b.GetLength());
  const int c = std::memcmp(a.GetString(), b.GetString(), common);
  if (c) return c < 0 ? -1 : 1;
  return a.GetLength() < b.GetLength() ? -1 : a.GetLength() > b.GetLength() ? 1 : 0;
}

int CompareNoCase(const Chaine& a, const Chaine& b) {
  static const LocaleCollator collator(0x1);
  return collator.Compare(a, b);
}

// Whether the text of `width` bytes at `value` lies within the open or
// inclusive bounds at `low` and `high` (`bound` bytes each).
bool Within(const uint8_t* value, int width, const uint8_t* low, const uint8_t* high, int bound, bool withoutCase) {
  if (!low[0] && !high[0]) return true;
  const Chaine text = TextOf(value, width);
  auto compare = withoutCase ? &CompareNoCase : &CompareBytes;
  if (low[0] && compare(text, TextOf(low, bound)) < 0) return false;
  if (high[0] && compare(text, TextOf(high, bound)) > 0) return false;
  return true;
}

// Plays the records of `dependent` under the current record, in `table`
// (made once per run, shared by the dependents of one table so that the
// name registered reads the buffer being played).
class DependentPlayer {
 public:
  DependentPlayer(const ListDependent& dependent, EDataTable& table) : m_dependent(dependent), m_table(&table) {}
  int Play(TReportTralon& report, const uint8_t* record) {
    const ListDependent& d = m_dependent;
    d.restrict(*m_table, record);
    bool any = false;
    for (long position = m_table->GetFirst(); position >= 0; position = m_table->GetNext()) {
      if (!any && d.before >= 0) report.Play(d.before);
      any = true;
      const int played = report.Play(d.each);
      if (!played) return 0;
      if (d.eachOk >= 0 && !report.Play(d.eachOk)) return 0;
    }
    if (d.after >= 0 && (any || d.afterAlways) && !report.Play(d.after)) return 0;
    return 1;
  }

 private:
  const ListDependent& m_dependent;
  EDataTable* m_table;
};

}  // namespace

bool ListTextWithin(const uint8_t* value, int width, const uint8_t* low, const uint8_t* high, int bound,
                    bool withoutCase) {
  return Within(value, width, low, high, bound, withoutCase);
}

void PutBound(uint8_t* to, int width, const Chaine& text, bool high) {
  std::memset(to, 0, width);
  const int length = std::min(text.GetLength(), width - 1);
  std::memcpy(to, text.GetString(), length);
  if (high)
    for (int i = length; i < width - 1; ++i) to[i] = 0xFF;
}

bool ListRightGranted(int command, QWidget* parent) {
  if (!command || EWistral::HasRight(command)) return true;
  Chaine text;
  text.LoadString(kStringRightRefused);
  EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  return false;
}

Chaine ListReportDesc::ReportTitle() const {
  if (runTitle) return Chaine(runTitle);
  if (familyTitle) return Chaine(modelFamily);
  return previewTitle ? FromQString(LoadText(CPrintListDlg::kStringPreview)) + Chaine(title) : Chaine(title);
}

const ListReportDesc& BanksList() { return kBanks; }
const ListReportDesc& LocationsList() { return kLocations; }
const ListReportDesc& PaymentModesList() { return kPaymentModes; }
const ListReportDesc& UnitsList() { return kUnits; }
const ListReportDesc& TextsList() { return kTexts; }
const ListReportDesc& LoyaltySchemesList() { return kLoyaltySchemes; }
const ListReportDesc& SubscriptionTypesList() { return kSubscriptionTypes; }
const ListReportDesc& SubscriptionsSoldList() { return kSubscriptionsSold; }
const ListReportDesc& DealsList() { return kDeals; }
const ListReportDesc& AddressesList() { return kAddresses; }
const ListReportDesc& NafCodesList() { return kNafCodes; }
const ListReportDesc& Nc8CodesList() { return kNc8Codes; }
const ListReportDesc& GenericArticlesList() { return kGenericArticles; }
const ListReportDesc& CountriesList() { return kCountries; }
const ListReportDesc& WeeeScalesList() { return kWeeeScales; }
const ListReportDesc& CollectionsList() { return kCollections; }
const ListReportDesc& DeliveryTermsList() { return kDeliveryTerms; }
const ListReportDesc& EcoScalesList() { return kEcoScales; }
const ListReportDesc& EcoArticleCodesList() { return kEcoArticleCodes; }
const ListReportDesc& TransportModesList() { return kTransportModes; }
const ListReportDesc& TransactionNaturesList() { return kTransactionNatures; }

const std::vector<const ListReportDesc*>& ListReports() {
  static const std::vector<const ListReportDesc*> lists = {
      &kBanks,   &kDiscounts,        &kRepresentatives,  &kDepots,        &kCurrencies,
      &kCustomerFamilies, &kSupplierFamilies, &kArticleFamilies, &kShippingCosts, &kPromotions,
      &kLocations, &kPaymentModes, &kUnits, &kTexts, &kSubscriptionTypes, &kSubscriptionsSold, &kDeals, &kAddresses,
      &kLoyaltySchemes, &kNafCodes, &kNc8Codes, &kGenericArticles, &kCollections, &kCountries, &kWeeeScales,
      &PostalCodesList(), &DepartmentsList(), &PriceGridsList(), &AxesList(),
      &kDeliveryTerms, &kEcoScales, &kEcoArticleCodes, &kTransportModes, &kTransactionNatures};
  return lists;
}

const ListReportDesc* FindListReport(uint32_t tableId) {
  for (const ListReportDesc* desc : ListReports())
    if (desc->tableId == tableId && desc->browsePrint) return desc;
  return nullptr;
}

const ListReportDesc* FindListCommand(int command) {
  if (!command) return nullptr;
  for (const ListReportDesc* desc : ListReports())
    if (desc->command == command) return desc;
  return nullptr;
}

namespace {

// The register's lists; its representatives list has no advanced export.
const std::vector<const ListReportDesc*>& RegisterListReports() {
  static const ListReportDesc representatives = [] {
    ListReportDesc s = kRepresentatives;
    s.exportEnabled = false;
    return s;
  }();
  static const std::vector<const ListReportDesc*> lists{&kDiscounts, &representatives, &kDepots, &kCustomerFamilies,
                                                        &kArticleFamilies};
  return lists;
}

}  // namespace

const ListReportDesc* FindRegisterListCommand(int command) {
  for (const ListReportDesc* desc : RegisterListReports())
    if (desc->command == command) return desc;
  return nullptr;
}

const ListReportDesc* FindRegisterListReport(uint32_t tableId) {
  for (const ListReportDesc* desc : RegisterListReports())
    if (desc->tableId == tableId) return desc;
  return nullptr;
}

// --- SPrintList ---------------------------------------------------------------------

SPrintList::SPrintList(const ListReportDesc& desc)
    : m_desc(desc),
      m_criteria(desc.CriteriaSize(), 0),
      m_table(desc.makeTable ? desc.makeTable() : std::make_unique<EDataTable>(static_cast<int>(desc.tableId), nullptr)) {
  m_tableId = static_cast<int>(desc.tableId);
  SetModelFamily(desc.modelFamily);
  if (desc.state) SetState(desc.stateAll);
}

SPrintList::~SPrintList() { m_table.reset(); }

void SPrintList::SetBound(int offset, int width, const Chaine& text) {
  if (width <= 0) return;
  std::memset(m_criteria.data() + offset, 0, width);
  std::memcpy(m_criteria.data() + offset, text.GetString(), std::min(text.GetLength(), width - 1));
}

Chaine SPrintList::Bound(int offset, int width) const { return TextOf(m_criteria.data() + offset, width); }

namespace {
// An unsigned number of 1, 2 or 4 bytes at `at`.
uint32_t ListNumberAt(const uint8_t* at, int width) {
  if (width == 1) return at[0];
  if (width == 2) {
    uint16_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
  }
  uint32_t value = 0;
  std::memcpy(&value, at, sizeof value);
  return value;
}
}  // namespace

void ListPutNumber(uint8_t* at, int width, uint32_t value) {
  if (width == 1) {
    at[0] = static_cast<uint8_t>(value);
  } else if (width == 2) {
    const auto narrow = static_cast<uint16_t>(value);
    std::memcpy(at, &narrow, sizeof narrow);
  } else {
    std::memcpy(at, &value, sizeof value);
  }
}

void SPrintList::SetNumber(int offset, int width, uint32_t value) { ListPutNumber(m_criteria.data() + offset, width, value); }

uint32_t SPrintList::Number(int offset, int width) const { return ListNumberAt(m_criteria.data() + offset, width); }

namespace {
// A state of 1 byte (unsigned) or 2 (signed) at `at`.
int StateAt(const uint8_t* at, int width) {
  if (width == 1) return at[0];
  int16_t state = 0;
  std::memcpy(&state, at, sizeof state);
  return state;
}
}  // namespace

int SPrintList::State() const {
  return m_desc.state ? StateAt(m_criteria.data() + m_desc.StateOffset(), m_desc.stateWidth) : m_desc.stateAll;
}

void SPrintList::SetState(int state) {
  if (!m_desc.state) return;
  uint8_t* at = m_criteria.data() + m_desc.StateOffset();
  if (m_desc.stateWidth == 1) {
    at[0] = static_cast<uint8_t>(state);
  } else {
    const auto value = static_cast<int16_t>(state);
    std::memcpy(at, &value, sizeof value);
  }
}

bool ListRecordMeets(const SPrintList& provider, const uint8_t* record) {
  const ListReportDesc& s = provider.Desc();
  if (s.meets) return s.meets(provider, record);
  if (s.state) {
    const int chosen = provider.State();
    const int state = s.stateOf ? s.stateOf(record) : StateAt(record + s.state->offset, s.stateWidth);
    if (chosen != s.stateAll && state != chosen) return false;
  }
  const uint8_t* criteria = provider.CriteriaData();
  if (s.numericCodes) {
    const uint32_t code = ListNumberAt(record + s.code.offset, s.codeWidth);
    const uint32_t from = provider.Number(s.CodeFrom(), s.codeWidth), to = provider.Number(s.CodeTo(), s.codeWidth);
    if ((from && code < from) || (to && code > to)) return false;
  }
  return (!s.codeWidth || s.numericCodes || Within(record + s.code.offset, s.code.width, criteria + s.CodeFrom(), criteria + s.CodeTo(),
                                 s.codeWidth, s.codesWithoutCase)) &&
         (!s.nameWidth || Within(record + s.name.offset, s.namesCut ? std::min(s.name.width, s.nameWidth - 1) : s.name.width, criteria + s.NameFrom(),
                                 criteria + s.NameTo(), s.nameWidth, s.namesWithoutCase));
}

void ListKeyRange(SPrintList& provider, const EIxIndex* sort) {
  const ListReportDesc& s = provider.Desc();
  sKeyRange& range = provider.KeyRange();
  const int key = range.key;
  range = sKeyRange();
  range.key = key;
  provider.m_bounded = 0;
  uint32_t field = 0;
  if (s.fixedKey >= 0) {
    range.key = s.fixedKey;
    field = s.name.id;
  } else if (s.keySort) {
    field = key == 0 ? s.code.id : key == 1 ? s.name.id : 0;
  } else {
    if (!sort || sort->Count() == 0) return;
    field = sort->GetField(0);
  }
  int from = 0, width = 0, fieldWidth = 0;
  if (field == s.code.id && s.numericCodes) {
    const uint32_t high = provider.Number(s.CodeTo(), s.codeWidth);
    if (!high) return;
    const uint32_t low = provider.Number(s.CodeFrom(), s.codeWidth);
    ListPutNumber(range.low, s.codeWidth, low);
    ListPutNumber(range.high, s.codeWidth, high);
    range.lowLength = range.highLength = s.codeWidth;
    provider.m_bounded = 1;
    return;
  }
  if (field == s.code.id && s.codeWidth && !s.codesWithoutCase) {
    from = s.CodeFrom();
    width = s.codeWidth;
    fieldWidth = s.code.width;
  } else if (field == s.name.id && !s.namesWithoutCase) {
    // Names compared without case have no byte range: the key's order
    // would leave out "MARTIN" from "martin" to "MARTINZ". The filter
    // applies their bounds.
    from = s.NameFrom();
    width = s.nameWidth;
    fieldWidth = s.name.width;
  } else {
    return;
  }
  const Chaine low = provider.Bound(from, width);
  const Chaine high = provider.Bound(from + width, width);
  if (high.IsEmpty()) return;
  PutBound(range.low, fieldWidth, low, false);
  PutBound(range.high, fieldWidth, high, true);
  range.lowLength = range.highLength = fieldWidth;
  provider.m_bounded = 1;
}

// --- CPrintListDlg ------------------------------------------------------------------

CPrintListDlg::CPrintListDlg(SPrintList* provider, QWidget* parent)
    : CPrintDlg(static_cast<int>(provider->Desc().tableId), provider, 0, parent),
      m_provider(provider),
      m_general(provider->Desc().singlePage ? nullptr
                : provider->Desc().makeGeneralPage ? provider->Desc().makeGeneralPage(*provider)
                : provider->Desc().periodOffset >= 0
                    ? static_cast<CPrintDefaultPage*>(new COptionPeriode)
                    : new COptionDefault(provider->Desc().generalTemplate, QStringLiteral("Général"),
                                         provider->Desc().keySort ? kKeyGeneralControls : kGeneralControls)),
      m_criteria(provider->Desc().makeCriteriaPage()),
      m_more(provider->Desc().makeMorePage ? provider->Desc().makeMorePage() : nullptr) {
  std::fill(provider->Criteria().begin(), provider->Criteria().end(), 0);
  if (provider->Desc().state) provider->SetState(provider->Desc().stateAll);
  // A list whose name already says "Impression" is not named twice so.
  // Named before its pages are added: the general page reads its saved
  // key under that name.
  const Chaine prefix = FromQString(LoadText(kStringReportName));
  const Chaine title(provider->Desc().title);
  SetReportName(title.StartsWith(prefix) ? title : prefix + title);
  setWindowTitle(ToQString(GetReportName()));
  if (m_general) AddOptionPage(m_general);
  AddOptionPage(m_criteria);
  if (m_more) AddOptionPage(m_more);
}

CPrintListDlg::~CPrintListDlg() = default;

bool CPrintListDlg::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  setWindowTitle(ToQString(GetReportName()));
  SetAdvancedExportEnabled(m_provider->Desc().exportEnabled);
  // The period comes back as last chosen for this list, today when none.
  if (m_provider->Desc().periodOffset >= 0)
    static_cast<COptionPeriode*>(m_general)->SetPeriode(&m_provider->PeriodStart(), &m_provider->PeriodEnd(),
                                                         Chaine(m_provider->Desc().modelFamily));
  return true;
}

bool CPrintListDlg::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  SPrintList& p = *m_provider;
  const ListReportDesc& s = p.Desc();
  auto* ranges = dynamic_cast<COptionRanges*>(m_criteria);
  if (s.readCriteria && m_criteria->IsShown()) s.readCriteria(p, *m_criteria);
  if (s.periodOffset >= 0) {
    std::memcpy(p.Criteria().data() + s.periodOffset, &p.PeriodStart(), sizeof(EDate));
    std::memcpy(p.Criteria().data() + s.periodOffset + sizeof(EDate), &p.PeriodEnd(), sizeof(EDate));
  }
  // A list without codes has its names in the page's first range.
  const int names = s.codeWidth ? 1 : 0;
  // A list of codes only (the nomenclature) has no names range.
  const int ranges_needed = s.nameWidth ? names + 1 : 1;
  if (!s.readCriteria && (s.nameWidth || s.codeWidth) && ranges && m_criteria->IsShown() &&
      ranges->GetRangeCount() >= ranges_needed) {
    if (s.numericCodes) {
      p.SetNumber(s.CodeFrom(), s.codeWidth, COptionRanges::GetNumberBound(ranges->GetFrom(0)));
      p.SetNumber(s.CodeTo(), s.codeWidth, COptionRanges::GetNumberBound(ranges->GetTo(0)));
    } else if (s.codeWidth) {
      p.SetBound(s.CodeFrom(), s.codeWidth, COptionRanges::GetBound(ranges->GetFrom(0)));
      p.SetBound(s.CodeTo(), s.codeWidth, COptionRanges::GetBound(ranges->GetTo(0)));
    }
    if (s.nameWidth) {
      p.SetBound(s.NameFrom(), s.nameWidth, COptionRanges::GetBound(ranges->GetFrom(names)));
      p.SetBound(s.NameTo(), s.nameWidth, COptionRanges::GetBound(ranges->GetTo(names)));
    }
    if (s.state) p.SetState(ranges->GetState());
  }
  if (s.readPages) s.readPages(p, *this);
  // The saved filter's condition is evaluated on each record, never
  // turned into a query.
  p.SetCondition(s.savedFilter && m_criteria->IsShown() ? m_criteria->GetCondition() : nullptr);
  const int key = GetSortKeyNumber();
  if (key >= 0) p.KeyRange().key = key;
  if (s.keyRange)
    s.keyRange(p, *m_criteria);
  else
    ListKeyRange(p, GetSortIndex());
  p.Table().SetFilter(&p, 0);
  return true;
}

// --- the run ------------------------------------------------------------------------

int ListReportCallback(SReport* handle) {
  auto* provider = static_cast<SPrintList*>(handle->pProvider);
  const ListReportDesc& s = provider->Desc();
  std::vector<std::pair<std::unique_ptr<EDataTable> (*)(), std::unique_ptr<EDataTable>>> tables;
  std::vector<DependentPlayer> dependents;
  for (const ListDependent& dependent : s.dependents) {
    auto same = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.first == dependent.make; });
    if (same == tables.end()) {
      tables.emplace_back(dependent.make, dependent.make());
      same = tables.end() - 1;
    }
    dependents.emplace_back(dependent, *same->second);
  }
  TableListHooks hooks;
  if (s.groupOf) {
    int group = 0;
    hooks.beforeRecord = [&, group](TReportTralon& report) mutable {
      const int now = s.groupOf(static_cast<const uint8_t*>(provider->Table().GetBuffer()));
      if (now != group) report.StartAndPlay(s.groupSection);
      group = now;
    };
  }
  if (!dependents.empty()) {
    // Each dependent table right after the main table, under its name.
    hooks.registerMore = [&] {
      for (const auto& [make, table] : tables)
        if (table->GetRubric())
          AddRubricToReport(table->GetRubric()->GetName(), table->GetBuffer(), provider->GetEngineParams());
    };
    hooks.afterRecord = [&](TReportTralon& report, int) {
      const auto* record = static_cast<const uint8_t*>(provider->Table().GetBuffer());
      for (DependentPlayer& dependent : dependents)
        if (!dependent.Play(report, record)) return 0;
      return 1;
    };
  }
  const int ended =
      PlayTableList(handle, provider->Table(), provider->Criteria().data(), s.CriteriaSize(), hooks);
  return ended ? 0 : 1;
}

void RunListReport(const ListReportDesc& desc, const std::vector<int32_t>* positions, QWidget* parent) {
  if (!ListRightGranted(desc.command, parent)) return;
  auto* provider = new SPrintList(desc);
  if (positions) provider->Selection() = *positions;
  provider->SetDocumentTitle(desc.title);
  int command = 0;
  std::unique_ptr<EIxIndex> index;
  {
    CPrintListDlg dialog(provider, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
    if (const EIxIndex* chosen = dialog.GetSortIndex()) index = std::make_unique<EIxIndex>(*chosen);
  }
  if (!PrepareTempOutput(*provider, command, Chaine(desc.title), desc.exportEnabled, true)) {
    delete provider;
    return;
  }
  provider->RunReport(index.get(), desc.callback ? ReportCallback(desc.callback) : ReportCallback(&ListReportCallback),
                      desc.ReportTitle());
}
