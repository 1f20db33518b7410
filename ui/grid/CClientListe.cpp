#include "ui/grid/CClientListe.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMenu>
#include <algorithm>
#include <vector>

#include "framework/orvasse/EDataTable.h"
#include "ui/grid/CGridData.h"
#include "ui/grid/CGridProperty.h"

namespace {
constexpr int kLargeurClientListe = 100;
}  // namespace

CClientListe::CClientListe(QWidget* page, int id, EDataTable& table,
                           std::function<bool(EDataTable&)> range, const char* key, std::vector<uint32_t> defaults,
                           std::vector<uint32_t> hidden)
    : m_page(page),
      m_table(table),
      m_range(std::move(range)),
      m_data(std::make_unique<CGridData>()),
      m_grid(new CGridCtrl(page, this)),
      m_defaults(std::move(defaults)),
      m_hidden(std::move(hidden)) {
  m_grid->setObjectName(QStringLiteral("ctl%1").arg(id));
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  m_data->SetData(&m_table);
  m_grid->SetDataSource(m_data.get());
  m_layout.Load(Chaine(key), m_grid);
  CreerColonnes();
  m_grid->SetContextMenu(0);
}

CClientListe::~CClientListe() {
  m_grid->SetOwner(nullptr);
  if (m_rempli) m_layout.SaveColumns(m_grid);
}

void CClientListe::CreerColonnes() {
  m_data->RemoveAllColumns();
  m_layout.CreateColumns(m_grid);
  bool cache = false;
  for (int c = 0; c < m_data->GetColumnCount(); ++c)
    cache = cache || std::find(m_hidden.begin(), m_hidden.end(), m_data->GetColumn(c)->fieldId) != m_hidden.end();
  // A layout naming a field never shown is not taken.
  if (cache || m_data->GetColumnCount() == 0) {
    m_data->RemoveAllColumns();
    for (uint32_t field : m_defaults) m_data->AddColumn(field, nullptr, kLargeurClientListe, 0);
  }
  m_grid->SetUp();
}

void CClientListe::SetCommandes(const std::vector<Commande>& commandes, int nouveau, int supprimer) {
  m_grid->SetContextMenu(0);
  m_boutons.clear();
  for (const Commande& commande : commandes) {
    m_grid->AddMenuEntry(commande.id, Chaine(commande.id == -1 ? "" : commande.texte));
    if (commande.id != -1) m_boutons.emplace_back(commande.id, commande.bouton);
  }
  m_nouveau = nouveau;
  m_supprimer = supprimer;
  QObject::connect(m_grid->GetContextMenu(), &QMenu::aboutToShow, m_grid, [this] { UpdateMenu(); });
  m_grid->SetPopupMenuEnabled(true);
}

QAbstractButton* CClientListe::Bouton(int command, bool& trouve) const {
  trouve = false;
  for (const auto& [id, bouton] : m_boutons)
    if (id == command) {
      trouve = true;
      return bouton;
    }
  return nullptr;
}

void CClientListe::UpdateMenu() {
  if (!m_grid->GetContextMenu()) return;
  for (QAction* action : m_grid->GetContextMenu()->actions())
    if (!action->isSeparator()) {
      bool trouve = false;
      const QAbstractButton* bouton = Bouton(action->data().toInt(), trouve);
      action->setEnabled(trouve && (!bouton || bouton->isEnabled()));
    }
}

void CClientListe::OnGridCommand(int command) {
  if (command == CGridCtrl::cmdNew) command = m_nouveau;
  if (command == CGridCtrl::cmdDelete) command = m_supprimer;
  bool trouve = false;
  QAbstractButton* bouton = Bouton(command, trouve);
  if (!trouve) return;
  if (bouton)
    bouton->click();
  else if (onCommand && onCommand(command))
    return;
  else if (command == CGridCtrl::cmdProperties)
    Proprietes();
}

void CClientListe::OnGridMessage(int message, long first, long) {
  if (message != CGridCtrl::msgRowChanged || m_filling || !onSelect) return;
  const long position = GetPosition(static_cast<int>(first));
  if (position >= 0) onSelect(position);
}

void CClientListe::Remplir(long position) {
  m_filling = true;
  m_rempli = true;
  if (m_range(m_table)) {
    m_data->Refresh(-1, true);
  } else {
    std::vector<int> rows(static_cast<size_t>(m_data->rowCount()));
    for (size_t r = 0; r < rows.size(); ++r) rows[r] = static_cast<int>(r);
    m_data->RemoveRows(std::move(rows));
  }
  if (m_data->FindRow(position, true, false) < 0) m_grid->clearSelection();
  m_filling = false;
}

int CClientListe::GetRowCount() const { return m_data->rowCount(); }

long CClientListe::GetPosition(int row) const {
  return row >= 0 && row < m_data->rowCount() ? m_data->GetRowPosition(row) : -1;
}

long CClientListe::GetCurrentPosition() const {
  const QModelIndex current = m_grid->currentIndex();
  return current.isValid() ? GetPosition(current.row()) : -1;
}

void CClientListe::Proprietes() {
  m_layout.SaveColumns(m_grid);
  CGridProperty sheet(&m_layout, m_grid, true, m_page);
  sheet.SetExcludedFields(&m_hidden);
  const long position = GetCurrentPosition();
  sheet.exec();
  // The sheet read the table as it stood: the page's rows again.
  Remplir(position);
}
