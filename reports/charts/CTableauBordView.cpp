#include "reports/charts/CTableauBordView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFont>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "base/NativePath.h"
#include "base/Path.h"
#include "data/CFolder.h"
#include "data/GDataTable.h"
#include "dict/TableauBord.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIniFile.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "reports/charts/CGraphView.h"
#include "reports/charts/SPrintTableauBord.h"

namespace tableau_bord {
namespace {

namespace fs = std::filesystem;
constexpr int kDossiersFolder = 6;
constexpr const char* kRegistryKey = "Tableau Bord";
// The widths of the grid's columns, "Colonne%d" by place.
constexpr const char* kGridLayout = "Grilles/Tableau de bord";

Chaine ColumnValue(int column) {
  Chaine name;
  name.Format("Colonne%d", column);
  return name;
}

Chaine KeyText(uint64_t key) { return Chaine(std::to_string(key).c_str()); }

std::optional<Dossier> DossierOf(const Chaine& path) {
  CFolder folder;
  if (!folder.IsValidFolder(path, 0xFFFF)) return std::nullopt;
  folder.Open(path);
  Dossier d;
  d.path = path;
  d.key = folder.GetZelkKey();
  if (!folder.GetFiscalYearFolder(d.dataFolder, 0)) return std::nullopt;
  d.name = FromNativePath(fs::path(ToNativePath(path)).stem().string().c_str());
  return d;
}

AccessCheck& Check() {
  static AccessCheck check;
  return check;
}

}  // namespace

void SetAccessCheck(AccessCheck check) { Check() = std::move(check); }

std::vector<Dossier> InstallationDossiers(const Chaine& openPath) {
  std::vector<Dossier> dossiers;
  std::set<uint64_t> keys;
  const auto add = [&](const Chaine& path) {
    auto d = DossierOf(path);
    if (!d || keys.count(d->key)) return;
    const bool open = dossiers.empty() && path == openPath;
    if (!open && !(Check() && Check()(*d))) return;
    keys.insert(d->key);
    dossiers.push_back(*d);
  };
  if (!openPath.IsEmpty()) add(openPath);
  std::error_code error;
  const fs::path root = ToNativePath(SpecialZelkPath::Get(kDossiersFolder));
  for (const auto& folder : fs::directory_iterator(root, error)) {
    if (!folder.is_directory(error)) continue;
    std::error_code inner;
    for (const auto& file : fs::directory_iterator(folder.path(), inner))
      if (file.path().extension() == EFolder::kIniExtension) add(FromNativePath(file.path().string().c_str()));
  }
  return dossiers;
}

std::vector<Record> ReadDossier(const Chaine& dataFolder) {
  std::vector<Record> records;
  Chaine why;
  const std::unique_ptr<EDbDatabase> database = ESchema::OpenDatabase(dataFolder, false, why);
  if (!database || !database->TableExists(dict::TableauBord::kFile)) return records;
  const std::unique_ptr<EDbTable> table = database->OpenTable(dict::TableauBord::kFile, {}, false);
  if (!table) return records;
  uint8_t record[dict::TableauBord::kSize];
  int status = dbOk;
  for (int64_t pos = table->ReadAfter(-1, record, sizeof record, status); pos >= 0;
       pos = table->ReadAfter(pos, record, sizeof record, status))
    if (IsShown(record)) records.push_back(ReadRecord(record));
  std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.year < b.year; });
  return records;
}

std::vector<uint64_t> ChosenDossiers(const Chaine& dataFolder, uint64_t openKey) {
  const EIniFile ini(CombinePath(dataFolder, kChoiceFile));
  const Chaine section = KeyText(openKey);
  const int count = ini.GetString(section.GetString(), "Nombre", "0").ToInt();
  std::vector<uint64_t> keys;
  for (int i = 0; i < count; ++i) {
    Chaine name;
    name.Format("Dossier%d", i);
    const uint64_t key = ini.GetString(section.GetString(), name.GetString(), "0").ToUInt64();
    if (key != 0) keys.push_back(key);
  }
  return keys;
}

void SaveChosenDossiers(const Chaine& dataFolder, uint64_t openKey, const std::vector<uint64_t>& keys) {
  const Chaine path = CombinePath(dataFolder, kChoiceFile);
  std::error_code error;
  fs::remove(ToNativePath(path), error);
  if (keys.empty()) return;
  EIniFile ini(path);
  const Chaine section = KeyText(openKey);
  ini.WritePrivateProfileStringA(section.GetString(), "Nombre", KeyText(keys.size()).GetString());
  for (size_t i = 0; i < keys.size(); ++i) {
    Chaine name;
    name.Format("Dossier%d", static_cast<int>(i));
    ini.WritePrivateProfileStringA(section.GetString(), name.GetString(), KeyText(keys[i]).GetString());
  }
}

namespace {

QString T(const char* text) { return ToQString(Chaine(text)); }
QString Id(int id) { return QString(u"ctl%1"_qs).arg(id); }


}  // namespace
}  // namespace tableau_bord

CTableauBordView::CTableauBordView(const Chaine& dossierPath, const QDate& today, QWidget* parent)
    : QWidget(parent), m_path(dossierPath), m_today(today) {
  using namespace tableau_bord;
  setWindowTitle(T("Tableau de bord"));
  if (auto d = InstallationDossiers(dossierPath); !d.empty() && d[0].path == dossierPath) {
    m_key = d[0].key;
    m_dataFolder = d[0].dataFolder;
  }
  const ERegKey key(kRegistryKey);
  m_flags.kf = ERegValue(key, "KF").Get(0u) != 0;
  m_flags.marge = ERegValue(key, "Marge").Get(0u) != 0;
  m_flags.caTtc = ERegValue(key, "CATTC").Get(0u) != 0;

  auto* layout = new QVBoxLayout(this);
  m_splitter = new QSplitter(Qt::Vertical);
  layout->addWidget(m_splitter);
  auto* upper = new QWidget;
  auto* grid = new QGridLayout(upper);
  m_combo = new QComboBox;
  m_combo->setObjectName(Id(IDC_DOSSIERS));
  grid->addWidget(m_combo, 0, 0);
  m_marge = new QCheckBox(T("&Marge"));
  m_marge->setObjectName(Id(IDC_MARGE));
  m_marge->setChecked(m_flags.marge);
  grid->addWidget(m_marge, 0, 1);
  m_kf = new QCheckBox(T("&Chiffres en K"));
  m_kf->setObjectName(Id(IDC_KF));
  m_kf->setChecked(m_flags.kf);
  grid->addWidget(m_kf, 0, 2);
  m_grid = new QTableView;
  m_grid->setObjectName(Id(IDC_GRID));
  m_model = new QStandardItemModel(kRows, 0, m_grid);
  m_grid->setModel(m_model);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionMode(QAbstractItemView::NoSelection);
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(10);
  font.setWeight(QFont::Normal);
  m_grid->setFont(font);
  m_grid->verticalHeader()->setFont(font);
  font.setWeight(QFont::DemiBold);
  m_grid->horizontalHeader()->setFont(font);
  grid->addWidget(m_grid, 1, 0, 1, 3);
  m_splitter->addWidget(upper);
  m_chart = new CGraphView;
  m_splitter->addWidget(m_chart);
  const int half = height() / 2;
  m_splitter->setSizes({static_cast<int>(ERegValue(key, "Row1").Get(static_cast<uint32_t>(half))),
                        static_cast<int>(ERegValue(key, "Row2").Get(static_cast<uint32_t>(half)))});

  connect(m_kf, &QCheckBox::clicked, this, [this] { OnKF(); });
  connect(m_marge, &QCheckBox::clicked, this, [this] { OnMarge(); });
  LoadDossierCombo();
  connect(m_combo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Recompute(); });
  Recompute();
}

CTableauBordView::~CTableauBordView() {
  using namespace tableau_bord;
  const ERegKey key(kRegistryKey);
  const QList<int> sizes = m_splitter->sizes();
  if (sizes.size() == 2) {
    ERegValue(key, "Row1").Set(static_cast<uint32_t>(sizes[0]));
    ERegValue(key, "Row2").Set(static_cast<uint32_t>(sizes[1]));
  }
  ERegValue(key, "KF").Set(m_flags.kf ? 1u : 0u);
  ERegValue(key, "Marge").Set(m_flags.marge ? 1u : 0u);
  const ERegKey layout(kGridLayout);
  for (int col = 0; col < m_model->columnCount(); ++col)
    ERegValue(layout, ColumnValue(col)).Set(static_cast<uint32_t>(m_grid->columnWidth(col)));
}

void CTableauBordView::OnKF() {
  m_flags.kf = m_kf->isChecked();
  Recompute();
}

void CTableauBordView::OnMarge() {
  m_flags.marge = m_marge->isChecked();
  Recompute();
}

void CTableauBordView::LoadDossierCombo() {
  using namespace tableau_bord;
  const QSignalBlocker blocker(m_combo);
  m_combo->clear();
  const std::vector<uint64_t> chosen = m_key ? ChosenDossiers(m_dataFolder, m_key) : std::vector<uint64_t>();
  std::vector<Dossier> shown;
  for (const Dossier& d : InstallationDossiers(m_path))
    if (d.key == m_key || std::count(chosen.begin(), chosen.end(), d.key)) shown.push_back(d);
  const bool others = shown.size() > 1;
  if (others) m_combo->addItem(T("Tous les dossiers"), QString());
  for (const Dossier& d : shown) m_combo->addItem(ToQString(d.name), ToQString(d.dataFolder));
  m_combo->setEnabled(others);
  m_combo->setCurrentIndex(m_combo->findData(ToQString(m_dataFolder)));
  // A file that names no dossier for this one is of no use.
  if (chosen.empty() && !m_dataFolder.IsEmpty()) SaveChosenDossiers(m_dataFolder, m_key, {});
}

void CTableauBordView::Recompute() {
  using namespace tableau_bord;
  const QString selected = m_combo->currentData().toString();
  const bool all = m_combo->isEnabled() && m_combo->currentIndex() >= 0 && selected.isEmpty();
  const bool own = !m_combo->isEnabled() || (!all && selected == ToQString(m_dataFolder));
  std::vector<Record> records;
  if (own) {
    records = OwnRecords();
  } else {
    std::vector<std::vector<Record>> dossiers;
    for (int i = 0; i < m_combo->count(); ++i) {
      const QString folder = m_combo->itemData(i).toString();
      if (folder.isEmpty() || (!all && folder != selected)) continue;
      dossiers.push_back(ReadDossier(FromQString(folder)));
    }
    records = Merge(dossiers);
  }
  m_own = own;
  m_records = records;
  m_years = LoadYears(records, m_today.month(), m_flags.kf);
  m_columns = Columns(m_years, m_flags);
  Fill();
}

void CTableauBordView::Fill() {
  using namespace tableau_bord;
  m_model->clear();
  m_model->setRowCount(kRows);
  m_model->setColumnCount(static_cast<int>(m_columns.size()));
  for (int row = 0; row < kRows; ++row) {
    auto* title = new QStandardItem(RowTitle(row, m_today));
    const Colours c = RowTitleColours(row);
    title->setBackground(c.background);
    title->setForeground(c.text);
    m_model->setVerticalHeaderItem(row, title);
  }
  graph::Chart chart;
  chart.windowTitle = windowTitle();
  for (int row = 0; row < kTotalRow; ++row) chart.labels.push_back(RowTitle(row, m_today));
  for (int col = 0; col < static_cast<int>(m_columns.size()); ++col) {
    const Column& column = m_columns[col];
    auto* header = new QStandardItem(column.title);
    const Colours h = ColumnTitleColours(column);
    header->setBackground(h.background);
    header->setForeground(h.text);
    m_model->setHorizontalHeaderItem(col, header);
    graph::Series series;
    if (!column.evolution) series.header = column.title;
    for (int row = 0; row < kRows; ++row) {
      const double value = column.evolution ? Evolution(m_years, column.year, row, m_flags)
                                            : Value(m_years, column.year, row, m_flags);
      auto* cell = new QStandardItem(QString::number(value, 'f', column.evolution ? 2 : 0));
      cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      const Colours c = CellColours(column, row, value);
      cell->setBackground(c.background);
      cell->setForeground(c.text);
      m_model->setItem(row, col, cell);
      if (!column.evolution && row < kTotalRow) series.values.push_back(value);
    }
    if (!column.evolution) chart.series.push_back(series);
  }
  m_chart->SetChart(chart);
  const ERegKey layout(kGridLayout);
  for (int col = 0; col < m_model->columnCount(); ++col)
    if (const ERegValue width(layout, ColumnValue(col)); width.Exist())
      m_grid->setColumnWidth(col, static_cast<int>(width.Get(static_cast<uint32_t>(m_grid->columnWidth(col)))));
}

void CTableauBordView::OnDefinirDossiers() {
  CSelectionDossier dialog(m_path, this);
  if (dialog.exec() != QDialog::Accepted) return;
  LoadDossierCombo();
  Recompute();
}

void CTableauBordView::contextMenuEvent(QContextMenuEvent* event) {
  using namespace tableau_bord;
  if (!m_grid->geometry().contains(m_grid->parentWidget()->mapFrom(this, event->pos()))) return;
  QMenu menu(this);
  QAction* define = menu.addAction(T("Définir les dossiers..."));
  define->setObjectName(Id(ID_DEFINIR_DOSSIERS));
  QAction* print = menu.addAction(T("&Imprimer"));
  print->setObjectName(Id(ID_FILE_PRINT));
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen == define) OnDefinirDossiers();
  if (chosen == print) OnPrint();
}

void CTableauBordView::OnPrint() {
  using namespace tableau_bord;
  ERegValue(ERegKey(kRegistryKey), "KF").Set(m_flags.kf ? 1u : 0u);
  if (m_own)
    RunTableauBordReport(this);
  else
    RunTableauBordReport(this, m_records, FromQString(m_combo->currentText()));
}

CSelectionDossier::CSelectionDossier(const Chaine& dossierPath, QWidget* parent) : GDialog(IDD, parent) {
  using namespace tableau_bord;
  setWindowTitle(T("Sélection des dossiers"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(T("Liste des dossiers "));
  auto* inner = new QVBoxLayout(group);
  m_list = new QListWidget;
  m_list->setObjectName(Id(IDC_LISTE));
  inner->addWidget(m_list);
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(u"ctl1"_qs);
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"ctl2"_qs);
  buttons->button(QDialogButtonBox::Cancel)->setText(T("Annuler"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  const std::vector<Dossier> dossiers = InstallationDossiers(dossierPath);
  if (!dossiers.empty() && dossiers[0].path == dossierPath) {
    m_key = dossiers[0].key;
    m_dataFolder = dossiers[0].dataFolder;
  }
  const std::vector<uint64_t> chosen = m_key ? ChosenDossiers(m_dataFolder, m_key) : std::vector<uint64_t>();
  for (const Dossier& d : dossiers) {
    if (d.key == m_key) continue;  // the open dossier is never offered
    auto* item = new QListWidgetItem(ToQString(d.name), m_list);
    item->setData(Qt::UserRole, QString::number(d.key));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(std::count(chosen.begin(), chosen.end(), d.key) ? Qt::Checked : Qt::Unchecked);
  }
}

void CSelectionDossier::OnOK() {
  using namespace tableau_bord;
  std::vector<uint64_t> keys;
  for (int i = 0; i < m_list->count(); ++i)
    if (m_list->item(i)->checkState() == Qt::Checked) keys.push_back(m_list->item(i)->data(Qt::UserRole).toULongLong());
  if (!m_dataFolder.IsEmpty()) SaveChosenDossiers(m_dataFolder, m_key, keys);
  GDialog::OnOK();
}
