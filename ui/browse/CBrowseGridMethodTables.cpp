#include "ui/browse/CBrowseGridMethodTables.h"

#include <QComboBox>
#include <algorithm>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CPays.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/parties/CObjet.h"
#include "business/parties/CStatut.h"
#include "business/parties/TextesRelation.h"
#include "data/EAppServices.h"
#include "dict/Adresses.h"
#include "dict/AdressesTemp.h"
#include "dict/ArtFourn.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "ui/browse/BrowseTables.h"
#include "ui/browse/BrowseText.h"
#include "ui/browse/CBrowseGridDataArticles.h"
#include "ui/browse/CListeComptesDlg.h"
#include "ui/controls/EEditComboScoped.h"
#include "ui/controls/EEditCombos.h"
#include "ui/controls/EEditVariable.h"

namespace {

using namespace browse_tables;

void AddItem(QComboBox* combo, unsigned text, int data) { combo->addItem(ToQString(Text(text)), data); }

std::string Code(const char* code, size_t size) {
  std::string bytes(code, strnlen(code, size));
  bytes.resize(size, '\0');
  return bytes;
}

SPrefixSegment Exactly(uint32_t field, const std::string& value) { return {field, value, value}; }

// The company's country.
int16_t CompanyCountry() {
  const EDataTable* societe = EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr;
  if (!societe || !societe->GetBuffer()) return 0;
  return RecordGet<int16_t>(static_cast<const uint8_t*>(societe->GetBuffer()), CSociete::kPaysSociete);
}

}  // namespace

// --- articles --------------------------------------------------------------------------

CBrowseGridMethodArticles::CBrowseGridMethodArticles(QWidget* parent)
    : TPrefixedMethod(parent), m_articleRows(std::make_unique<CBrowseGridDataArticles>()) {
  EnableAnotherCombo(0, 0);
}

CBrowseGridMethodArticles::~CBrowseGridMethodArticles() { CBrowseGridMethodArticles::SaveChoices(); }

void CBrowseGridMethodArticles::SaveChoices() {
  if (!m_listName.IsEmpty() && m_anotherCombo) ERegValue(m_listKey, "Etat").Set(static_cast<uint32_t>(m_etat));
}

std::vector<SPrefixSegment> CBrowseGridMethodArticles::GetPrefixSegments() const {
  if (m_etat < 0) return {};
  return {Exactly(kFieldEtat, PrefixValue<int16_t>(m_etat))};
}

void CBrowseGridMethodArticles::FillAnotherCombo() {
  if (!m_anotherCombo) return;
  const QSignalBlocker quiet(m_anotherCombo);
  m_anotherCombo->clear();
  AddItem(m_anotherCombo, 5819, -1);
  AddItem(m_anotherCombo, 5470, CArticle::statutActif);
  // The states as the article record stores them.
  AddItem(m_anotherCombo, 5471, CArticle::statutSommeil);
  AddItem(m_anotherCombo, 5472, CArticle::statutNonFacturable);
  m_anotherCombo->setCurrentIndex(0);
}

bool CBrowseGridMethodArticles::ReadEtat() {
  const int etat = static_cast<int>(ERegValue(m_listKey, "Etat").Get(1u));
  m_etat = etat < -1 || etat > 2 ? int16_t(-1) : static_cast<int16_t>(etat);
  return m_etat == etat;
}

void CBrowseGridMethodArticles::InitAnotherSelection() {
  if (m_listName.IsEmpty() || !m_anotherCombo || !ReadEtat()) return;
  const int at = m_anotherCombo->findData(m_etat);
  if (at >= 0 && at != m_anotherCombo->currentIndex()) {
    m_anotherCombo->setCurrentIndex(at);
  } else {
    BuildKeyPrefix();
  }
}

void CBrowseGridMethodArticles::SetUpSort() {
  if (m_listName.IsEmpty() || !m_anotherCombo || !m_sortCombo || !GetRubric() || IsSortAttached()) {
    CBrowseGridMethodTralon::SetUpSort();
    return;
  }
  // The state kept is read first, so that the sort combo lists the orders
  // under its prefix at once, not every order and then again under it.
  if (ReadEtat()) {
    const int at = m_anotherCombo->findData(m_etat);
    const QSignalBlocker quiet(m_anotherCombo);
    if (at >= 0) m_anotherCombo->setCurrentIndex(at);
  }
  BuildKeyPrefix();
  {
    const QSignalBlocker quiet(m_sortCombo);
    m_sortCombo->AttachTable(GetRubric(), m_table, 40, &m_keyPrefix);
    m_sortCombo->setCurrentIndex(m_sortCombo->count() ? 0 : -1);
  }
  const bool guard = m_guard;
  m_guard = true;
  OnSelchangeChoixDuTri();
  m_guard = guard;
  RestoreSort();
}

void CBrowseGridMethodArticles::OnSelchangeAnother() {
  if (!IsSortAttached()) return;
  m_etat = static_cast<int16_t>(AnotherData(-1));
  Reselect();
}

bool CBrowseGridMethodArticles::SetSearchKeyRange() {
  CBrowseGridMethodTralon::SetSearchKeyRange();
  CDynKeyRange* range = GetKeyRange();
  const DKey* key = range ? range->Key().GetKey() : nullptr;
  const int p = PrefixCount();
  if (!key || key->GetNbSegments() <= p || range->GetSegmentAccelerator(p) != kFieldCodeBarre || !m_table) return true;
  // A barcode search leaves out the articles without a barcode.
  const DKeySegment& segment = key->GetSegment(p);
  const Chaine typed = m_searchBox ? FromQString(m_searchBox->GetValue().toString()) : Chaine();
  std::string low(static_cast<size_t>(segment.length), '\0');
  if (typed.IsEmpty())
    low[0] = 1;
  else
    std::memcpy(low.data(), typed.GetString(), std::min<size_t>(static_cast<size_t>(typed.GetLength()), low.size()));
  range->Min().At(p).SetValue(low.data(), segment.length);
  m_table->SetKeyRange(*range);
  return true;
}

Chaine CBrowseGridMethodArticles::GetAnotherLabel() const { return Text(6713); }
Chaine CBrowseGridMethodArticles::GetAnotherTip() const { return Text(6714); }

// --- gift vouchers ---------------------------------------------------------------------

CBrowseGridMethodBA::CBrowseGridMethodBA(QWidget* parent) : TPrefixedMethod(parent) {}

std::vector<SPrefixSegment> CBrowseGridMethodBA::GetPrefixSegments() const {
  std::vector<SPrefixSegment> segments;
  if (static_cast<int8_t>(m_type) >= 0) segments.push_back(Exactly(kFieldType, PrefixValue<uint8_t>(m_type)));
  const bool offered = m_fidelite && m_anotherCombo && m_anotherCombo->currentIndex() == 1;
  if (offered)
    segments.push_back(Exactly(kFieldClient, std::string(sizeof m_codeClient, '\0')));
  else if (m_codeClient[0])
    segments.push_back(Exactly(kFieldClient, Code(m_codeClient, sizeof m_codeClient)));
  return segments;
}

void CBrowseGridMethodBA::FillAnotherCombo() {
  if (!m_anotherCombo) return;
  const QSignalBlocker quiet(m_anotherCombo);
  m_anotherCombo->clear();
  if (m_fidelite) {
    AddItem(m_anotherCombo, 4551, 1);
    AddItem(m_anotherCombo, 4552, 1);
  } else {
    AddItem(m_anotherCombo, 5819, -1);
    AddItem(m_anotherCombo, 5833, 1);
    AddItem(m_anotherCombo, 5859, 2);
  }
  m_anotherCombo->setCurrentIndex(0);
}

void CBrowseGridMethodBA::OnSelchangeAnother() {
  if (!m_grid) return;
  m_type = static_cast<uint8_t>(AnotherData(-1));
  Reselect();
}

Chaine CBrowseGridMethodBA::GetAnotherLabel() const { return Text(6726); }
Chaine CBrowseGridMethodBA::GetAnotherTip() const { return Text(6743); }

// --- customers -------------------------------------------------------------------------

CBrowseGridMethodClients::CBrowseGridMethodClients(QWidget* parent) : TPrefixedMethod(parent) {
  const EDataTable* societe = EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr;
  if (societe && societe->GetBuffer() && static_cast<const uint8_t*>(societe->GetBuffer())[CSociete::kModeStatuts])
    EnableAnotherCombo(0, 0);
  // The request serves this list only.
  ERegValue saisie = SaisieFO();
  if (saisie.GetBool(false)) {
    saisie.SetBool(false);
    m_saisieFO = true;
  }
}

ERegValue CBrowseGridMethodClients::SaisieFO() {
  return ERegValue(ERegKey(Text(IDS_SAISIE_FO), EREG_ROOT_PROGRAM), kValeurSaisieFO);
}

void CBrowseGridMethodClients::FillFilterCombo(bool apply) {
  if (!m_saisieFO) {
    CBrowseGridMethod::FillFilterCombo(apply);
    return;
  }
  if (!m_filterCombo) return;
  {
    const QSignalBlocker quiet(m_filterCombo);
    m_filterCombo->clear();
    m_filterCombo->addItem(ToQString(Text(IDS_TOUS)), 0);
    m_filterCombo->addItem(ToQString(Text(IDS_EN_COMPTE)), CClient::kFiltreEnCompte);
    m_filterCombo->setCurrentIndex(1);
  }
  // "En compte" holds from the first reading of the list.
  OnSelchangeFiltre();
}

void CBrowseGridMethodClients::OnSelchangeFiltre() {
  if (!m_saisieFO) {
    CBrowseGridMethod::OnSelchangeFiltre();
    return;
  }
  if (!m_filterCombo || m_filterCombo->currentIndex() < 0 || !m_table) return;
  const bool enCompte = m_filterCombo->currentData().toInt() == CClient::kFiltreEnCompte;
  m_table->SetFilter(enCompte ? &m_valeurFiltre : nullptr, enCompte ? CClient::kFiltreEnCompte : 0);
  Requery(true);
}

std::vector<SPrefixSegment> CBrowseGridMethodClients::GetPrefixSegments() const {
  if (m_statut == 0) return {};
  return {Exactly(kFieldStatut, PrefixValue<int16_t>(m_statut))};
}

void CBrowseGridMethodClients::FillAnotherCombo() {
  if (!m_anotherCombo) return;
  const QSignalBlocker quiet(m_anotherCombo);
  m_anotherCombo->clear();
  CStatut().RemplirComboStatut(m_anotherCombo, true, m_statut);
}

void CBrowseGridMethodClients::InitAnotherSelection() { OnSelchangeAnother(); }

void CBrowseGridMethodClients::OnSelchangeAnother() {
  if (!m_grid || !m_anotherCombo) return;
  m_statut = static_cast<int16_t>(AnotherData(0));
  if (m_typePiece) {
    const char* name = m_typePiece == 20   ? "Statut Devis"
                       : m_typePiece == 21 ? "Statut Commande"
                       : m_typePiece == 22 ? "Statut BL"
                                           : "Statut Facture";
    ERegValue(ERegKey("Settings"), name).Set(static_cast<uint32_t>(static_cast<uint16_t>(m_statut)));
  }
  BuildKeyPrefix();
  if (!CurrentIndexExists()) ApplySortIndex();
}

void CBrowseGridMethodClients::SetContextFromEdit(GEditCombo* combo) {
  auto* client = dynamic_cast<EEditComboClientPiece*>(combo);
  if (!client || !client->GetDocumentType() || !m_anotherEnabled || !m_anotherCombo) return;
  m_typePiece = client->GetDocumentType();
  const char* name = m_typePiece == 20   ? "Statut Devis"
                     : m_typePiece == 21 ? "Statut Commande"
                     : m_typePiece == 22 ? "Statut BL"
                                         : "Statut Facture";
  SelectAnother(static_cast<int16_t>(ERegValue(ERegKey("Settings"), name).Get(0u)));
}

void CBrowseGridMethodClients::ShowDisplayProperties(CGridLayout* layout, QWidget* owner) {
  CBrowseGridMethod::ShowDisplayProperties(layout, owner);
}

Chaine CBrowseGridMethodClients::GetAnotherLabel() const { return Text(4768); }
Chaine CBrowseGridMethodClients::GetAnotherTip() const { return Text(6719); }

// --- suppliers and representatives -----------------------------------------------------

CBrowseGridMethodClassement::CBrowseGridMethodClassement(QWidget* parent, uint32_t field)
    : TPrefixedMethod(parent), m_field(field) {
  EnableAnotherCombo(0, 0);
}

std::vector<SPrefixSegment> CBrowseGridMethodClassement::GetPrefixSegments() const {
  if (m_classement == CFourn::etatTous) return {};
  return {Exactly(m_field, PrefixValue<int16_t>(static_cast<int16_t>(m_classement)))};
}

void CBrowseGridMethodClassement::FillAnotherCombo() {
  if (!m_anotherCombo) return;
  const QSignalBlocker quiet(m_anotherCombo);
  m_anotherCombo->clear();
  CFourn::RemplirComboEtat(m_anotherCombo, true, CFourn::etatActif);
}

void CBrowseGridMethodClassement::InitAnotherSelection() { OnSelchangeAnother(); }

void CBrowseGridMethodClassement::OnSelchangeAnother() {
  const int classement = AnotherData(-1);
  if (classement == -1) return;
  m_classement = classement;
  if (!IsSortAttached()) return;
  BuildKeyPrefix();
  if (!CurrentIndexExists()) ApplySortIndex();
}

Chaine CBrowseGridMethodClassement::GetAnotherLabel() const { return Text(4769); }
Chaine CBrowseGridMethodClassement::GetAnotherTip() const { return Text(6719); }

// --- addresses -------------------------------------------------------------------------

CBrowseGridMethodAdresses::CBrowseGridMethodAdresses(QWidget* parent) : TPrefixedMethod(parent) {
  EnableAnotherCombo(0, 0);
}

uint32_t CBrowseGridMethodAdresses::Field(uint32_t id) const {
  const DRubricTable* rubric = GetRubric();
  if (!rubric || rubric->GetAccelerator() != dict::AdressesTemp::kTableId) return id;
  switch (id) {
    case kFieldType: return dict::AdressesTemp::TypeTiers.id;
    case kFieldCode: return dict::AdressesTemp::CodeTiers.id;
    case kFieldFacturation: return dict::AdressesTemp::Usage.id;
    default: return dict::AdressesTemp::Adresse.id;
  }
}

std::vector<SPrefixSegment> CBrowseGridMethodAdresses::GetPrefixSegments() const {
  std::vector<SPrefixSegment> segments;
  if (m_typeTiers != 255) segments.push_back(Exactly(Field(kFieldType), PrefixValue<uint8_t>(m_typeTiers)));
  if (m_codeTiers[0]) segments.push_back(Exactly(Field(kFieldCode), Code(m_codeTiers, sizeof m_codeTiers)));
  if (m_typeAdresse != 0)
    segments.push_back(Exactly(Field(kFieldFacturation), PrefixValue<uint8_t>(m_typeAdresse == 1 ? 1 : 0)));
  return segments;
}

void CBrowseGridMethodAdresses::FillAnotherCombo() {
  if (!m_anotherCombo) return;
  const QSignalBlocker quiet(m_anotherCombo);
  m_anotherCombo->clear();
  AddItem(m_anotherCombo, 5819, 0);
  auto both = [](unsigned a, unsigned b) { return ToQString(Text(a) + " / " + Text(b)); };
  if (m_typeTiers == 0) {
    AddItem(m_anotherCombo, 6751, 1);
    AddItem(m_anotherCombo, 6752, 2);
  } else if (m_typeTiers == 2) {
    AddItem(m_anotherCombo, 5746, 1);
    AddItem(m_anotherCombo, 7174, 2);
  } else {
    m_anotherCombo->addItem(both(6751, 5746), 1);
    m_anotherCombo->addItem(both(6752, 7174), 2);
  }
  m_anotherCombo->setCurrentIndex(m_typeAdresse < m_anotherCombo->count() ? m_typeAdresse : 0);
}

void CBrowseGridMethodAdresses::InitAnotherSelection() {
  if (!m_anotherCombo || m_anotherCombo->count() == 0) return;
  const QSignalBlocker quiet(m_anotherCombo);
  m_anotherCombo->setCurrentIndex(m_typeAdresse < m_anotherCombo->count() ? m_typeAdresse : 0);
}

void CBrowseGridMethodAdresses::OnSelchangeAnother() {
  if (!IsSortAttached()) return;
  const int type = AnotherData(0);
  if (type <= 2 && type >= 0) m_typeAdresse = static_cast<uint8_t>(type);
  Reselect();
}

void CBrowseGridMethodAdresses::SetContextFromEdit(GEditCombo* combo) {
  if (auto* adresse = dynamic_cast<EEditComboAdresse*>(combo); adresse && adresse->m_partyCode && adresse->m_partyCode[0]) {
    std::memset(m_codeTiers, 0, sizeof m_codeTiers);
    std::strncpy(m_codeTiers, adresse->m_partyCode, sizeof m_codeTiers - 1);
    m_typeTiers = adresse->m_partyKind;
    m_typeAdresse = adresse->m_addressType;
    FillAnotherCombo();
    InitAnotherSelection();
  }
  BuildKeyPrefix();
}

// --- supplier prices -------------------------------------------------------------------

CBrowseGridMethodArtFourn::CBrowseGridMethodArtFourn(QWidget* parent) : TPrefixedMethod(parent) {
  EnableAnotherCombo(0, 0);
}

std::vector<SPrefixSegment> CBrowseGridMethodArtFourn::GetPrefixSegments() const {
  if (m_mode == 3 || !m_codeFourn[0]) return {};
  return {Exactly(kFieldFourn, Code(m_codeFourn, sizeof m_codeFourn))};
}

void CBrowseGridMethodArtFourn::FillAnotherCombo() {
  if (!m_anotherCombo) return;
  const QSignalBlocker quiet(m_anotherCombo);
  m_anotherCombo->clear();
  AddItem(m_anotherCombo, 6941, 2);
  AddItem(m_anotherCombo, 5819, 3);
  m_anotherCombo->setCurrentIndex(0);
}

void CBrowseGridMethodArtFourn::OnSelchangeAnother() {
  if (!m_grid) return;
  m_mode = AnotherData(2);
  Reselect();
}

void CBrowseGridMethodArtFourn::SetContextFromEdit(GEditCombo* combo) {
  if (auto* prices = dynamic_cast<EEditComboArtFourn*>(combo); prices && prices->GetData()) {
    const auto* record = static_cast<const char*>(prices->GetData()->GetBuffer());
    const DRubricTable* rubric = prices->GetData()->GetRubric();
    const DVariable* fourn = rubric ? rubric->FindVariable(kFieldFourn) : nullptr;
    const DVariable* article = rubric ? rubric->FindVariable(1102) : nullptr;
    if (record && fourn) {
      std::memset(m_codeFourn, 0, sizeof m_codeFourn);
      std::strncpy(m_codeFourn, record + fourn->GetOffset(),
                   std::min<size_t>(sizeof m_codeFourn - 1, static_cast<size_t>(fourn->GetSize())));
    }
    if (record && article) {
      std::memset(m_codeArt, 0, sizeof m_codeArt);
      std::strncpy(m_codeArt, record + article->GetOffset(),
                   std::min<size_t>(sizeof m_codeArt - 1, static_cast<size_t>(article->GetSize())));
    }
  }
  BuildKeyPrefix();
}

Chaine CBrowseGridMethodArtFourn::GetAnotherLabel() const { return Text(4981); }
Chaine CBrowseGridMethodArtFourn::GetAnotherTip() const { return Text(6744); }

// --- contacts --------------------------------------------------------------------------

CBrowseGridMethodContacts::CBrowseGridMethodContacts(QWidget* parent) : TPrefixedMethod(parent) {
  EnableAnotherCombo(0, 0);
}

std::vector<SPrefixSegment> CBrowseGridMethodContacts::GetPrefixSegments() const {
  std::vector<SPrefixSegment> segments{Exactly(kFieldType, PrefixValue<uint8_t>(m_typeTiers))};
  if (m_codeTiers[0]) segments.push_back(Exactly(kFieldCode, Code(m_codeTiers, sizeof m_codeTiers)));
  return segments;
}

void CBrowseGridMethodContacts::FillAnotherCombo() {
  if (!m_anotherCombo) return;
  const QSignalBlocker quiet(m_anotherCombo);
  m_anotherCombo->clear();
  AddItem(m_anotherCombo, 6757, 0);
  AddItem(m_anotherCombo, 4981, 2);
  AddItem(m_anotherCombo, 5079, 3);
  m_anotherCombo->setCurrentIndex(0);
}

void CBrowseGridMethodContacts::OnSelchangeAnother() {
  if (!IsSortAttached()) return;
  m_typeTiers = static_cast<uint8_t>(AnotherData(0));
  Reselect();
}

void CBrowseGridMethodContacts::SetContextFromEdit(GEditCombo* combo) {
  if (auto* contact = dynamic_cast<EEditComboContact*>(combo); contact && contact->m_partyCode && contact->m_partyCode[0]) {
    std::memset(m_codeTiers, 0, sizeof m_codeTiers);
    std::strncpy(m_codeTiers, contact->m_partyCode, sizeof m_codeTiers - 1);
  }
  BuildKeyPrefix();
}

// --- post codes and departments --------------------------------------------------------

CBrowseGridMethodPays::CBrowseGridMethodPays(QWidget* parent, uint32_t field)
    : TPrefixedMethod(parent), m_pays(CompanyCountry()), m_field(field) {}

std::vector<SPrefixSegment> CBrowseGridMethodPays::GetPrefixSegments() const {
  return {Exactly(m_field, PrefixValue<int16_t>(m_pays ? m_pays : CompanyCountry()))};
}

void CBrowseGridMethodPays::FillAnotherCombo() {
  if (!m_anotherCombo) return;
  const QSignalBlocker quiet(m_anotherCombo);
  m_anotherCombo->clear();
  CPays::RemplirComboPays(m_anotherCombo, m_pays);
}

void CBrowseGridMethodPays::InitAnotherSelection() { OnSelchangeAnother(); }

void CBrowseGridMethodPays::OnSelchangeAnother() {
  if (m_anotherCombo && m_anotherCombo->currentIndex() >= 0) m_pays = static_cast<int16_t>(AnotherData(m_pays));
  if (!IsSortAttached()) return;
  Reselect();
}

void CBrowseGridMethodPays::SetContextFromEdit(GEditCombo* combo) {
  auto* country = dynamic_cast<EEditComboCountry*>(combo);
  if (!country || !country->m_country) return;
  m_pays = *country->m_country;
  if (m_anotherCombo) {
    const QSignalBlocker quiet(m_anotherCombo);
    const int at = m_anotherCombo->findData(static_cast<int>(m_pays));
    if (at >= 0) m_anotherCombo->setCurrentIndex(at);
  }
  if (IsSortAttached()) Reselect();
}

Chaine CBrowseGridMethodPays::GetAnotherLabel() const { return Text(6722); }
Chaine CBrowseGridMethodPays::GetAnotherTip() const { return Text(6723); }

CBrowseGridMethodCP::CBrowseGridMethodCP(QWidget* parent) : CBrowseGridMethodPays(parent, kFieldPays) {}

void CBrowseGridMethodCP::InitContextMenu() {}

// --- objects ---------------------------------------------------------------------------

CBrowseGridMethodObjet::CBrowseGridMethodObjet(QWidget* parent) : TPrefixedMethod(parent) {
  m_filtersEnabled = true;
  EnableAnotherCombo(0, 0);
  SetContextMenuId(4864);
}

std::vector<SPrefixSegment> CBrowseGridMethodObjet::GetPrefixSegments() const {
  if (m_type == 0) return {};
  return {Exactly(kFieldType, PrefixValue<uint16_t>(m_type))};
}

void CBrowseGridMethodObjet::FillAnotherCombo() {
  if (!m_anotherCombo) return;
  const QSignalBlocker quiet(m_anotherCombo);
  m_anotherCombo->clear();
  for (int kind : {0, 1, 2, 3, 4, 6, 7, 8})
    m_anotherCombo->addItem(ToQString(relation::TexteTypeAction(kind)),
                            kind);
  m_anotherCombo->setCurrentIndex(0);
}

void CBrowseGridMethodObjet::OnSelchangeAnother() {
  if (!m_grid) return;
  m_type = static_cast<uint16_t>(AnotherData(0));
  Reselect();
}

Chaine CBrowseGridMethodObjet::GetAnotherLabel() const { return Text(5382); }
Chaine CBrowseGridMethodObjet::GetAnotherTip() const { return Text(6745); }

// --- accounts --------------------------------------------------------------------------

CBrowseGridMethodComptes::CBrowseGridMethodComptes(CListeComptesDlg* dialog)
    : CBrowseGridMethod(dialog), m_dialog(dialog) {}

bool CBrowseGridMethodComptes::SetSearchKeyRange() {
  const Chaine typed = m_searchBox ? FromQString(m_searchBox->GetValue().toString()) : Chaine();
  if (m_dialog && !typed.IsEmpty()) m_dialog->SelectTabOf(typed);
  Chaine from, to;
  if (m_dialog) m_dialog->GetTabRange(from, to);
  m_keyRange.reset();
  if (!m_table || !m_hasSort || m_sort.Count() == 0 || m_sort.KeyNumber() < 0) return true;
  m_keyRange = std::make_unique<CDynKeyRange>(m_sort, GetRubric(), m_table->Fields(),
                                              m_table->GetExtraKeyDesc(m_sort.KeyNumber()));
  const DKey* key = m_keyRange->Key().GetKey();
  if (!key || key->GetNbSegments() == 0) {
    m_keyRange.reset();
    return true;
  }
  const DKeySegment& segment = key->GetSegment(0);
  auto bytes = [&segment](const Chaine& text) {
    std::string value(static_cast<size_t>(segment.length), '\0');
    std::memcpy(value.data(), text.GetString(), std::min<size_t>(static_cast<size_t>(text.GetLength()), value.size()));
    return value;
  };
  const std::string search = bytes(typed);
  const DSegmentOrder order = DKey::OrderOf(segment.type);
  const bool number = m_keyRange->GetSegmentAccelerator(0) == kFieldNumero;
  std::string low = search, high = search;
  if (number || order == DSegmentOrder::text || order == DSegmentOrder::zeroText || order == DSegmentOrder::none) {
    if (number && typed.IsEmpty()) low = bytes(from);
    // The "to" root takes in every account that begins with it.
    const Chaine upper = number && !to.IsEmpty() ? to : typed;
    high = PadSearchUpperBound(upper, segment.length);
    const int n = upper.GetLength() <= segment.length ? upper.GetLength() : segment.length - 1;
    if (n <= segment.length - 2) m_keyRange->SetMaxPadding(n, segment.length - 1);
  }
  m_keyRange->Min().At(0).SetValue(low.data(), segment.length);
  m_keyRange->Max().At(0).SetValue(high.data(), segment.length);
  m_table->SetKeyRange(*m_keyRange);
  return true;
}

// --- the factory -----------------------------------------------------------------------

std::unique_ptr<CBrowseGridMethod> CreateBrowseMethod(uint32_t tableId, QWidget* parent) {
  switch (tableId) {
    case dict::ArtFourn::kTableId: return std::make_unique<CBrowseGridMethodArtFourn>(parent);
    case kArticles: return std::make_unique<CBrowseGridMethodArticles>(parent);
    case kClients: return std::make_unique<CBrowseGridMethodClients>(parent);
    case kDepart: return std::make_unique<CBrowseGridMethodDepart>(parent);
    case kFourn: return std::make_unique<CBrowseGridMethodFourn>(parent);
    case kRepresentants: return std::make_unique<CBrowseGridMethodRepresentant>(parent);
    case kCP: return std::make_unique<CBrowseGridMethodCP>(parent);
    case kContacts: return std::make_unique<CBrowseGridMethodContacts>(parent);
    case kObjets: return std::make_unique<CBrowseGridMethodObjet>(parent);
    case kBons: return std::make_unique<CBrowseGridMethodBA>(parent);
    case kAdresses:
    case dict::AdressesTemp::kTableId: return std::make_unique<CBrowseGridMethodAdresses>(parent);
    default: return std::make_unique<CBrowseGridMethodTralon>(parent);
  }
}
