#include "management/letters/CDlgLettreTypeClient.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

#include "business/parties/CAdresses.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/HistAction.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/letters/LettersText.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/payments/ClientKeyRange.h"

namespace {

// "Courriers & Lettres Types", "Par client", "Par fournisseur".
constexpr unsigned kTextCourriersTitre = 5124;
constexpr unsigned kTextParClient = 4846;
constexpr unsigned kTextParFournisseur = 4845;
// "Commande", "Enlèvement": the suppliers' address uses.
constexpr unsigned kTextCommande = 5746;
constexpr unsigned kTextEnlevement = 7174;

Chaine PartyLetterTitle(unsigned side) {
  return Chaine("Impression ") + LettersText(kTextCourriersTitre) + " " + LettersText(side);
}

Chaine PartyRecordText(const uint8_t* record, int offset, int length) {
  return Chaine(reinterpret_cast<const char*>(record) + offset, length, true);
}

// The key number of the table's index that gives the chosen order; -1
// when none does yet (it is built for the run).
int PartyKeyOfOrder(EDataTable& table, const EIxIndex* order) { return KeyOfOrder(table, order); }

}  // namespace

LetterDealChooser& LetterDealChooser::Get() {
  static LetterDealChooser chooser;
  return chooser;
}

// --- CPartyLettreType --------------------------------------------------------------------

CPartyLettreType::CPartyLettreType(bool suppliers, QWidget* parent) : CLettreTypeDlg(parent), m_suppliers(suppliers) {
  m_addresses = new QGroupBox(QStringLiteral("Adresses"), this);
  m_addresses->setObjectName(QStringLiteral("ctl%1").arg(IDC_ADRESSES));
  auto* form = new QFormLayout(m_addresses);
  m_billingCombo = new QComboBox(m_addresses);
  m_billingCombo->setObjectName(QStringLiteral("ctl%1").arg(IDC_FACTURATION));
  m_deliveryCombo = new QComboBox(m_addresses);
  m_deliveryCombo->setObjectName(QStringLiteral("ctl%1").arg(IDC_LIVRAISON));
  const QString billing = suppliers ? ToQString(LettersText(kTextCommande) + " :") : QStringLiteral("&Facturation :");
  const QString delivery = suppliers ? ToQString(LettersText(kTextEnlevement) + " :") : QStringLiteral("&Livraison :");
  form->addRow(billing, m_billingCombo);
  form->addRow(delivery, m_deliveryCombo);
  GetLayout()->insertWidget(1, m_addresses);
  m_addresses->hide();
  connect(m_billingCombo, &QComboBox::activated, this, [this](int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_billingBlocks.size()) return;
    SetAddressOverrides(m_billingBlocks[static_cast<size_t>(index)].data(),
                        m_deliveryBlocks.empty() ? nullptr
                                                 : m_deliveryBlocks[static_cast<size_t>(std::max(0, m_deliveryCombo->currentIndex()))].data());
  });
  connect(m_deliveryCombo, &QComboBox::activated, this, [this](int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_deliveryBlocks.size()) return;
    SetAddressOverrides(m_billingBlocks.empty() ? nullptr
                                                : m_billingBlocks[static_cast<size_t>(std::max(0, m_billingCombo->currentIndex()))].data(),
                        m_deliveryBlocks[static_cast<size_t>(index)].data());
  });
}

void CPartyLettreType::SetRecord(const uint8_t* record, int size, bool several) {
  m_record = record ? std::vector<uint8_t>(record, record + size) : std::vector<uint8_t>();
  m_several = several;
  if (IsInitialised()) ShowRecord();
}

void CPartyLettreType::FillAddressCombo(QComboBox* combo, uint8_t use, int offset) {
  auto& blocks = use == 1 ? m_billingBlocks : m_deliveryBlocks;
  blocks.clear();
  combo->clear();
  const uint8_t* record = m_record.data();
  blocks.emplace_back(record + offset, record + offset + kAddressBlock);
  auto label = [](const uint8_t* block) {
    Chaine text = Chaine(reinterpret_cast<const char*>(block), dict::Client::AdresseFacturation.width, true);
    for (int i = 0; i < text.GetLength(); ++i)
      if (text[i] == '\r' || text[i] == '\n') text.SetAt(i, ' ');
    return ToQString(text);
  };
  combo->addItem(label(blocks.back().data()));
  CAdresses addresses;
  const Chaine code = PartyRecordText(record, 0, dict::Client::Code.width);
  const uint8_t kind = m_suppliers ? 2 : 0;
  for (long p = addresses.GetFirst(0); p >= 0; p = addresses.GetNext()) {
    const auto* a = static_cast<const uint8_t*>(addresses.GetBuffer());
    if (a[CAdresses::kTypeTiers] != kind || a[CAdresses::kUsage] != use ||
        PartyRecordText(a, CAdresses::kCodeTiers, CAdresses::kCodeTiersSize) != code)
      continue;
    std::vector<uint8_t> block(kAddressBlock, 0);
    std::memcpy(block.data(), a + CAdresses::kAdresse, std::min<int>(kAddressBlock, CAdresses::kUniteSize));
    if (std::memcmp(block.data(), blocks.front().data(), kAddressBlock) == 0) continue;
    combo->addItem(label(block.data()));
    blocks.push_back(std::move(block));
  }
  combo->setCurrentIndex(0);
}

void CPartyLettreType::OnInitDialog() {
  if (IsInitialised()) return;
  CLettreTypeDlg::OnInitDialog();
  ShowRecord();
}

void CPartyLettreType::ShowRecord() {
  EDataTable* table = GetTable();
  if (table && !m_record.empty() && table->GetBuffer() && table->GetRubric())
    std::memcpy(table->GetBuffer(), m_record.data(),
                std::min<size_t>(m_record.size(), static_cast<size_t>(table->GetRubric()->GetRecordSize())));
  if (!m_several && !m_record.empty()) {
    m_addresses->show();
    const int billing = dict::Client::AdresseFacturation.offset;
    const int delivery = dict::Client::AdresseLivraison.offset;
    SetAddressOverrides(m_record.data() + billing, m_record.data() + delivery);
    FillAddressCombo(m_billingCombo, 1, billing);
    FillAddressCombo(m_deliveryCombo, 2, delivery);
    GetTree()->setMinimumHeight(140);
  } else {
    m_addresses->hide();
    SetAddressOverrides(nullptr, nullptr);
  }
}

bool CPartyLettreType::ApplyOptions() {
  auto* dialog = dynamic_cast<CDlgLettreTypeParty*>(GetDialog());
  return !dialog || dialog->ApplyLetterOptions();
}

void CPartyLettreType::GenerateLetters() {
  if (ApplyOptions()) CLettreTypeDlg::GenerateLetters();
}

void CPartyLettreType::PrintLetters() {
  if (ApplyOptions()) CLettreTypeDlg::PrintLetters();
}

// --- CDlgLettreTypeClient ----------------------------------------------------------------

CDlgLettreTypeClient::CDlgLettreTypeClient(QWidget* parent)
    : CDlgLettreTypeParty(CLettreTypeDlg::kTableClients, parent, new CClientLettreType),
      m_page(static_cast<CClientLettreType*>(GetLetterPage())),
      m_clients(std::make_unique<CClient>()) {
  setWindowTitle(ToQString(PartyLetterTitle(kTextParClient)));
  SetReportName(PartyLetterTitle(kTextParClient));
}

void CDlgLettreTypeClient::SetClients(const uint8_t* record, const std::vector<int32_t>* positions, bool wholeTable) {
  const bool several = !positions || positions->size() != 1;
  m_page->SetRecord(record, dict::Client::kSize, several);
  if (wholeTable) {
    if (!m_customers) {
      m_customers = new COptionClient;
      AddOptionPage(m_customers);
      m_birthday = new COptionPeriodeAnniv;
      AddOptionPage(m_birthday);
    }
    m_page->SetTable(m_clients.get(), nullptr, true);
  } else {
    m_page->SetSelection(CLettreTypeDlg::kTableClients, positions);
  }
}

bool CDlgLettreTypeClient::ApplyLetterOptions() {
  SPrintLettreType* provider = GetLetterProvider();
  // The criteria of a tab opened in this run only.
  if (m_customers && m_customers->IsShown() && provider) {
    m_filter = m_customers->GetFilter();
    provider->KeyRange() = sKeyRange{};
    const int key = PartyKeyOfOrder(*m_clients, GetSortIndex());
    provider->m_bounded = 0;
    if (key >= 0) {
      provider->KeyRange().key = key;
      KeyRangeClients(GetSortIndex(), *provider, m_filter);
    }
    m_clients->SetFiltre(&m_filter);
  } else {
    if (provider) provider->m_bounded = 0;
    m_clients->SetFiltre(nullptr);
  }
  if (m_birthday && m_birthday->IsShown()) {
    m_birthday->OnApplyPrintOptions();
    m_page->SetBirthdayFilter(true, m_birthday->GetStart(), m_birthday->GetEnd());
  } else {
    m_page->SetBirthdayFilter(false, EDate(), EDate());
  }
  m_page->SetRecordActions(false);
  if (EWistral::HasRight(CLettreTypeDlg::kRightRelations)) {
    const int answer = EAppServices::ShowTaskMessage(
        m_page, FromQString(windowTitle()), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
        LettersText(kTextQuestionRelations), EAppServices::kTaskIconInformation, 0);
    if (answer == EAppServices::kIdYes) {
      m_page->SetRecordActions(true);
      std::vector<uint8_t> action(dict::HistAction::kSize, 0);
      const auto& choose = LetterDealChooser::Get().choose;
      if (choose && choose(action.data(), this)) m_page->SetActionTemplate(action.data());
    }
  }
  return true;
}

// --- CDlgLettreTypeFourn -----------------------------------------------------------------

CDlgLettreTypeFourn::CDlgLettreTypeFourn(QWidget* parent)
    : CDlgLettreTypeParty(CLettreTypeDlg::kTableFournisseurs, parent, new CFournLettreType),
      m_page(static_cast<CFournLettreType*>(GetLetterPage())),
      m_fourns(std::make_unique<CFourn>()) {
  setWindowTitle(ToQString(PartyLetterTitle(kTextParFournisseur)));
  SetReportName(PartyLetterTitle(kTextParFournisseur));
}

void CDlgLettreTypeFourn::SetFournisseurs(const uint8_t* record, const std::vector<int32_t>* positions,
                                          bool wholeTable) {
  const bool several = !positions || positions->size() != 1;
  m_page->SetRecord(record, dict::Fourn::kSize, several);
  if (wholeTable) {
    if (!m_suppliers) {
      m_suppliers = new COptionFournisseur;
      AddOptionPage(m_suppliers);
    }
    m_page->SetTable(m_fourns.get(), nullptr, true);
  } else {
    m_page->SetSelection(CLettreTypeDlg::kTableFournisseurs, positions);
  }
}

void CDlgLettreTypeFourn::KeyRangeOf(const EIxIndex* index, SPrintOption& p, const SupplierFilter& c) {
  // The letters bound the post code by its lower bound.
  SupplierKeyRange(index, p, c, true);
}

bool CDlgLettreTypeFourn::ApplyLetterOptions() {
  SPrintLettreType* provider = GetLetterProvider();
  if (m_suppliers && m_suppliers->IsShown() && provider) {
    m_filter = m_suppliers->GetFilter();
    provider->KeyRange() = sKeyRange{};
    provider->m_bounded = 0;
    const int key = PartyKeyOfOrder(*m_fourns, GetSortIndex());
    if (key >= 0) {
      provider->KeyRange().key = key;
      KeyRangeOf(GetSortIndex(), *provider, m_filter);
    }
    m_fourns->SetFiltre(&m_filter);
  } else {
    if (provider) provider->m_bounded = 0;
    m_fourns->SetFiltre(nullptr);
  }
  return true;
}

// --- the commands ------------------------------------------------------------------------

namespace {

// The record of a single chosen position, which the address block shows.
std::vector<uint8_t> PartySingleRecord(int tableId, const uint8_t* record, const std::vector<int32_t>* positions) {
  if (record || !positions || positions->size() != 1) return {};
  EDataTable table(tableId, nullptr);
  if (!table.GetRubric() || table.RePos(positions->front()) < 0) return {};
  const auto* bytes = static_cast<const uint8_t*>(table.GetBuffer());
  return std::vector<uint8_t>(bytes, bytes + table.GetRubric()->GetRecordSize());
}

}  // namespace

void RunLettresClients(QWidget* parent, const uint8_t* record, const std::vector<int32_t>* positions) {
  const std::vector<uint8_t> single = PartySingleRecord(CLettreTypeDlg::kTableClients, record, positions);
  CDlgLettreTypeClient dialog(parent);
  dialog.SetClients(single.empty() ? record : single.data(), positions, !record && !positions);
  dialog.exec();
}

void RunLettresFournisseurs(QWidget* parent, const uint8_t* record, const std::vector<int32_t>* positions) {
  const std::vector<uint8_t> single = PartySingleRecord(CLettreTypeDlg::kTableFournisseurs, record, positions);
  CDlgLettreTypeFourn dialog(parent);
  dialog.SetFournisseurs(single.empty() ? record : single.data(), positions, !record && !positions);
  dialog.exec();
}
