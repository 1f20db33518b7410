#include "ui/browse/CListeComptesDlg.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cstring>

#include "business/company/CDossier.h"
#include "data/GDataTable.h"
#include "dict/Compte.h"
#include "dict/Dossier.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/orvasse/controls/EEdit.h"
#include "ui/browse/BrowseText.h"
#include "ui/browse/CBrowseGridMethodTables.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditVariable.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridData.h"
#include "ui/views/CFichiersView.h"
#include "ui/views/ETabCtrl.h"

namespace {

// The tabs in the order they show, with the dossier record's offsets of
// their roots (-1: none).
struct TabDef {
  unsigned text;
  int from;
  int to;
};
constexpr TabDef kTabs[CListeComptesDlg::kTabCount] = {
    {4982, dict::Dossier::CompteRacineClientsOnglet.offset, -1},
    {4981, dict::Dossier::CompteRacineFournisseursOnglet.offset, -1},
    {5055, dict::Dossier::CompteRacineTVAOnglet.offset, -1},
    {4978, dict::Dossier::CompteRacineBanquesOnglet.offset, -1},
    {5742, dict::Dossier::CompteRacineVentesOnglet.offset, dict::Dossier::CompteRacineVentesOnglet2.offset},
    {5059, dict::Dossier::CompteRacineAchatsOnglet.offset, dict::Dossier::CompteRacineAchatsOnglet2.offset},
    {5118, dict::Dossier::CompteRacineEncaissementL.offset, -1},
    {5106, dict::Dossier::CompteRacineInterneVirements.offset, -1},
    {4766, dict::Dossier::CompteRacineTiersOnglet.offset, dict::Dossier::CompteRacineTiersOnglet2.offset},
    {4003, dict::Dossier::CompteRacineCaisseOnglet.offset, -1},
};

Chaine Root(const std::vector<uint8_t>& record, int offset) {
  if (offset < 0 || record.size() < static_cast<size_t>(offset + CListeComptesDlg::kRootSize)) return Chaine();
  const auto* text = reinterpret_cast<const char*>(record.data() + offset);
  return Chaine(text, static_cast<int>(strnlen(text, CListeComptesDlg::kRootSize)));
}

}  // namespace

CListeComptesDlg::CListeComptesDlg(EEditCombo* field, QWidget* parent)
    : GDialog(IDD, parent),
      m_tabs(new ETabCtrl(ctlTabs, this)),
      m_sort(new CTriVariableCombo(ctlSort, this)),
      m_search(new EEditVariable(ctlSearch, this)),
      m_grid(new CGridCtrl(this, this)),
      m_field(field),
      m_method(std::make_unique<CBrowseGridMethodComptes>(this)) {
  setWindowTitle(QStringLiteral("Liste des Comptes"));
  m_grid->setObjectName(QStringLiteral("ctl%1").arg(int(ctlGrid)));
  SetOwnerWindow(static_cast<QWidget*>(m_search->GetTextEditor()), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 10);
  auto* top = new QHBoxLayout;
  top->addWidget(m_sort, 1);
  top->addWidget(m_search, 1);
  layout->addLayout(top);
  layout->addWidget(m_tabs);
  layout->addWidget(m_grid, 1);
  auto* separator = new QFrame(this);
  separator->setObjectName(QStringLiteral("ctl26802"));
  separator->setFrameShape(QFrame::HLine);
  layout->addWidget(separator);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(520, 420);
  // The dossier record gives the roots of the tabs.
  CDossier dossier;
  if (dossier.GetFirst(0) >= 0) {
    const auto* record = static_cast<const uint8_t*>(dossier.GetBuffer());
    m_dossier.assign(record, record + dossier.GetSizeBuffer());
  }
}

CListeComptesDlg::~CListeComptesDlg() {
  // The strategy lets go of the table before the table goes.
  m_method.reset();
}

EDataTable* CListeComptesDlg::GetTable() const { return m_table.get(); }

QWidget* CListeComptesDlg::GetSearchBox() const { return m_search->GetActiveEditor(); }

void CListeComptesDlg::FillTabs() {
  for (int i = 0; i < kTabCount; ++i) {
    m_roots[i] = {Root(m_dossier, kTabs[i].from), Root(m_dossier, kTabs[i].to)};
    m_tabs->addTab(ToQString(Text(kTabs[i].text)));
  }
  m_tabs->setCurrentIndex(0);
}

bool CListeComptesDlg::SelectTabOf(const Chaine& text) {
  for (int i = 0; i < kTabCount; ++i) {
    const Chaine& from = m_roots[i].from;
    if (from.IsEmpty() || text.GetLength() < from.GetLength()) continue;
    if (std::strncmp(text.GetString(), from.GetString(), static_cast<size_t>(from.GetLength())) == 0) {
      m_tabs->setCurrentIndex(i);
      return true;
    }
  }
  return false;
}

void CListeComptesDlg::GetTabRange(Chaine& from, Chaine& to) const {
  const int tab = m_tabs->currentIndex();
  if (tab < 0 || tab >= kTabCount) {
    from = to = Chaine();
    return;
  }
  from = m_roots[tab].from;
  to = m_roots[tab].to;
}

bool CListeComptesDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  FillTabs();
  m_table = std::make_unique<GDataTable>(static_cast<int>(dict::Compte::kTableId));
  m_method->SetTable(m_table.get());
  m_method->SetControls(m_sort, m_search, nullptr, nullptr, nullptr);
  m_method->Init(this, &m_layout, m_grid);
  // The field's kind presets the root of its family.
  if (m_presetKind && !m_dossier.empty()) {
    Chaine preset;
    switch (m_presetKind) {
      case 4:
      case 6:
      case 7: preset.Format("%d", m_presetKind); break;
      case 401: preset = Root(m_dossier, dict::Dossier::CompteRacineFournisseursOnglet.offset); break;
      case 411: preset = Root(m_dossier, dict::Dossier::CompteRacineClientsOnglet.offset); break;
      case 512: preset = Root(m_dossier, dict::Dossier::CompteRacineBanquesOnglet.offset); break;
      case 530: preset = Root(m_dossier, dict::Dossier::CompteRacineCaisseOnglet.offset); break;
      case 51: preset = Root(m_dossier, dict::Dossier::CompteRacineEncaissementL.offset); break;
      case 600: preset = Root(m_dossier, dict::Dossier::CompteRacineAchatsOnglet.offset); break;
      case 700: preset = Root(m_dossier, dict::Dossier::CompteRacineVentesOnglet.offset); break;
      case 4457: preset = Root(m_dossier, dict::Dossier::CompteRacineTypePredefini2.offset); break;
      case 44566: preset = Root(m_dossier, dict::Dossier::CompteRacineTypePredefini.offset); break;
      default: break;
    }
    if (!preset.IsEmpty()) m_search->SetValue(ToQString(preset));
  }
  if (m_field) {
    if (m_filterValue) m_table->SetFilter(&m_filterValue, m_filterMode);
    if (auto* served = dynamic_cast<GEditCombo*>(m_field.data())) m_method->SortByField(served->GetSortKey());
    if (!m_field->text().isEmpty()) m_search->SetValue(m_field->text());
  }
  m_method->Activate(true);
  if (!m_method->GetTitle().IsEmpty()) setWindowTitle(ToQString(m_method->GetTitle()));
  m_grid->SetContextMenu(4466);
  m_grid->AddMenuEntry(CBrowseGridMethod::cmdProperties, Chaine("&Propriétés..."));
  m_grid->SetPopupMenuEnabled(true);
  m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_grid->setFocus();
  return false;
}

void CListeComptesDlg::OnOK() {
  m_grid->GetSelectedRows();
  const long position = m_grid->m_SelectedPositions.empty() ? -1 : m_grid->m_SelectedPositions.front();
  if (m_field && position >= 0) m_field->SetData(position);
  QDialog::accept();
}

void CListeComptesDlg::done(int result) {
  if (!m_closed) {
    m_closed = true;
    m_layout.SaveColumns(m_grid);
    if (m_field && m_field->parentWidget())
      PostWindowMessage(m_field->parentWidget(), CFichiersView::WM_LISTE_CLOSED,
                        reinterpret_cast<intptr_t>(m_field.data()), 0);
  }
  QDialog::done(result);
}

void CListeComptesDlg::SortByField(uint32_t field) {
  if (m_method) m_method->SortByField(field);
}

void CListeComptesDlg::OnGridCommand(int command) {
  if (command == CGridCtrl::cmdOK) {
    accept();
  } else if (command == CBrowseGridMethod::cmdProperties && m_method) {
    m_method->ShowDisplayProperties(&m_layout, this);
  }
}

void CListeComptesDlg::OnGridMessage(int message, long first, long) {
  if (message == CGridCtrl::msgSortByField) SortByField(static_cast<uint32_t>(first));
}

bool CListeComptesDlg::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (message->message == CFichiersView::WM_CONTROL_MODIFIED) {
      // The search text or the tab changed.
      if (m_method && m_grid) m_method->OnChangeSearch(message->wParam != ctlTabs);
      message->result = 0;
      return true;
    }
    if (message->message == EEditVariable::WM_SEARCH_NOW) {
      if (m_method && m_grid) m_method->OnChangeSearch(false);
      return true;
    }
  }
  return GDialog::event(event);
}
