#include "framework/orvasse/controls/EReOrgVarPersoEditorDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <string>

#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EVarPerso.h"
#include "framework/qt/QtText.h"

namespace {

struct Kind {
  int type;
  const char* name;
};
constexpr Kind kKinds[] = {{EVarPerso::kTexte, "Texte"},   {EVarPerso::kEntier, "Entier"},
                           {EVarPerso::kDecimal, "D\xE9" "cimal"}, {EVarPerso::kDate, "Date"},
                           {EVarPerso::kHeure, "Heure"},   {EVarPerso::kBooleen, "Oui/Non"}};

Chaine KindName(int type) {
  for (const Kind& kind : kKinds)
    if (kind.type == type) return kind.name;
  return Chaine();
}

// Walks and changes of the dictionary hold its lock.
class DicoLock {
 public:
  explicit DicoLock(DDicoHandler& handler) : m_handler(handler) { m_handler.Lock(0); }
  ~DicoLock() { m_handler.UnLock(0); }
  DicoLock(const DicoLock&) = delete;
  DicoLock& operator=(const DicoLock&) = delete;

 private:
  DDicoHandler& m_handler;
};

QString Q(const char* text) { return ToQString(Chaine(text)); }

Chaine Quoted(const Chaine& label) { return Chaine("\xAB ") + label + Chaine(" \xBB"); }

QString Number(double value) { return QString::number(value, 'g', 15); }

// A bound typed by the user, with '.' or ',' before its decimals; false
// for a text that is no number.
bool ReadBound(const QLineEdit& edit, double& value) {
  bool ok = false;
  value = edit.text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok;
}

bool IsNumberKind(int type) { return type == EVarPerso::kEntier || type == EVarPerso::kDecimal; }

}  // namespace

EReOrgVarPersoEditorDlg::EReOrgVarPersoEditorDlg(DDicoHandler* dictionary, const std::vector<uint32_t>& tables,
                                                 uint32_t current, QWidget* parent)
    : QDialog(parent), m_dictionary(dictionary) {
  setWindowTitle(Q("Champs personnalis\xE9s"));
  auto* grid = new QGridLayout(this);
  m_tables = new QComboBox(this);
  m_tables->setObjectName("tables");
  for (uint32_t id : tables) {
    DDicoBase* item = dictionary ? dictionary->GetItem(id) : nullptr;
    if (!item || item->GetKind() != DDicoBase::kindTable) continue;
    m_tables->addItem(ToQString(item->GetHeader().IsEmpty() ? item->GetName() : item->GetHeader()), id);
    if (id == current) m_tables->setCurrentIndex(m_tables->count() - 1);
  }
  m_fields = new QTreeWidget(this);
  m_fields->setObjectName("fields");
  m_fields->setRootIsDecorated(false);
  m_fields->setHeaderLabels({Q("Nom du champ"), Q("Type"), Q("Taille"), Q("Valeurs")});
  m_label = new QLineEdit(this);
  m_label->setObjectName("label");
  m_label->setMaxLength(EVarPerso::kMaxLabel);
  m_type = new QComboBox(this);
  m_type->setObjectName("type");
  for (const Kind& kind : kKinds) m_type->addItem(Q(kind.name), kind.type);
  m_length = new QSpinBox(this);
  m_length->setObjectName("length");
  m_length->setRange(1, EVarPerso::kMaxTexte);
  m_length->setValue(30);
  m_min = new QLineEdit(this);
  m_min->setObjectName("min");
  m_max = new QLineEdit(this);
  m_max->setObjectName("max");
  auto* add = new QPushButton(Q("&Ajouter"), this);
  add->setObjectName("add");
  auto* remove = new QPushButton(Q("&Supprimer"), this);
  remove->setObjectName("remove");
  m_error = new QLabel(this);
  m_error->setObjectName("error");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  grid->addWidget(new QLabel(Q("Table :"), this), 0, 0);
  grid->addWidget(m_tables, 0, 1, 1, 3);
  grid->addWidget(m_fields, 1, 0, 1, 4);
  grid->addWidget(remove, 2, 3);
  grid->addWidget(new QLabel(Q("Nouveau champ :"), this), 3, 0);
  grid->addWidget(m_label, 3, 1);
  grid->addWidget(m_type, 3, 2);
  grid->addWidget(m_length, 3, 3);
  grid->addWidget(new QLabel(Q("Minimum :"), this), 4, 0);
  grid->addWidget(m_min, 4, 1);
  grid->addWidget(new QLabel(Q("Maximum :"), this), 4, 2);
  grid->addWidget(m_max, 4, 3);
  grid->addWidget(add, 5, 3);
  grid->addWidget(m_error, 6, 0, 1, 4);
  grid->addWidget(buttons, 7, 0, 1, 4);
  connect(m_tables, &QComboBox::currentIndexChanged, this, [this] { ShowTable(); });
  const auto followType = [this] {
    const int type = m_type->currentData().toInt();
    m_length->setEnabled(type == EVarPerso::kTexte);
    m_min->setEnabled(IsNumberKind(type));
    m_max->setEnabled(IsNumberKind(type));
  };
  connect(m_type, &QComboBox::currentIndexChanged, this, followType);
  followType();
  connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  ShowTable();
}

DRubricTable* EReOrgVarPersoEditorDlg::CurrentTable() const {
  if (!m_dictionary || m_tables->currentIndex() < 0) return nullptr;
  DDicoBase* item = m_dictionary->GetItem(m_tables->currentData().toUInt());
  return item && item->GetKind() == DDicoBase::kindTable ? static_cast<DRubricTable*>(item) : nullptr;
}

void EReOrgVarPersoEditorDlg::ShowTable() {
  m_fields->clear();
  DRubricTable* table = CurrentTable();
  if (!table) return;
  DicoLock lock(*m_dictionary);
  for (const DVariable* field : EVarPerso::GetFields(*table)) {
    const Chaine width(std::to_string(field->GetType() == EVarPerso::kTexte ? field->GetSize() - 1 : field->GetSize()).c_str());
    const QString bounds = field->HasMinMax() ? Number(field->GetMin()) + Q(" \xE0 ") + Number(field->GetMax())
                                              : QString();
    auto* row = new QTreeWidgetItem(m_fields, {ToQString(field->GetHeader()), ToQString(KindName(field->GetType())),
                                               ToQString(width), bounds});
    row->setData(0, Qt::UserRole, field->GetAccelerator());
  }
}

void EReOrgVarPersoEditorDlg::Log(const DRubricTable& table, const Chaine& text) {
  if (!m_log.IsEmpty()) m_log += "\n";
  m_log += Chaine("Table ") + (table.GetHeader().IsEmpty() ? table.GetName() : table.GetHeader()) + " : " + text;
}

void EReOrgVarPersoEditorDlg::OnAdd() {
  DRubricTable* table = CurrentTable();
  if (!table) return;
  Chaine error;
  const int type = m_type->currentData().toInt();
  // Bounds for a number when either is typed: both then.
  EVarPerso::Bounds bounds{};
  const bool bounded = IsNumberKind(type) && !(m_min->text().trimmed().isEmpty() && m_max->text().trimmed().isEmpty());
  if (bounded && (!ReadBound(*m_min, bounds.min) || !ReadBound(*m_max, bounds.max))) {
    m_error->setText(Q("Le minimum et le maximum sont des nombres, donnez les deux ou aucun."));
    return;
  }
  DVariable* field = nullptr;
  {
    DicoLock lock(*m_dictionary);
    field = EVarPerso::Add(*table, FromQString(m_label->text()), type, m_length->value(), error,
                           bounded ? &bounds : nullptr);
  }
  m_error->setText(ToQString(error));
  if (!field) return;
  m_changed = true;
  Chaine kind = KindName(type);
  if (field->HasMinMax())
    kind += Chaine(", de ") + FromQString(Number(field->GetMin())) + " \xE0 " + FromQString(Number(field->GetMax()));
  Log(*table, Chaine("ajout du champ ") + Quoted(field->GetHeader()) + " (" + field->GetName() + ", " + kind + ")");
  m_label->clear();
  m_min->clear();
  m_max->clear();
  ShowTable();
}

void EReOrgVarPersoEditorDlg::OnRemove() {
  DRubricTable* table = CurrentTable();
  QTreeWidgetItem* row = m_fields->currentItem();
  if (!table || !row) return;
  DicoLock lock(*m_dictionary);
  DVariable* field = table->FindVariable(static_cast<uint32_t>(row->data(0, Qt::UserRole).toUInt()));
  if (!field) return;
  const Chaine text = Chaine("suppression du champ ") + Quoted(field->GetHeader()) + " (" + field->GetName() + ")";
  if (!EVarPerso::Remove(*table, field)) return;
  m_changed = true;
  Log(*table, text);
  ShowTable();
}
