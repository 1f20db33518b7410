#include "management/letters/CLettreVariablesDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/ErField.h"
#include "data/merge/RemplFieldAccess.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/letters/LetterShell.h"
#include "management/letters/LettersText.h"

namespace {

QString VariablesText(unsigned id) { return ToQString(LettersText(id)); }

ERegKey PickerKey() { return ERegKey("Lettres types\\Variables"); }

void AddPickerGroups(const RemplFieldNode& node, const Chaine& path, std::vector<CLettreVariablesDlg::Group>& groups) {
  CLettreVariablesDlg::Group group{path, {}};
  for (const auto& field : node.fields)
    if (field) group.second.push_back(field->GetFieldName());
  if (!group.second.empty()) groups.push_back(std::move(group));
  for (const auto& child : node.children)
    if (child) AddPickerGroups(*child, path + ">" + child->name, groups);
}

}  // namespace

std::vector<CLettreVariablesDlg::Group> CLettreVariablesDlg::GroupsOf(const RemplFieldAccess& access) {
  std::vector<Group> groups;
  for (const auto& root : access.GetPath().GetRoots())
    if (root) AddPickerGroups(*root, root->name, groups);
  return groups;
}

Chaine CLettreVariablesDlg::Marker(const Chaine& group, const Chaine& field) {
  return Chaine("${") + group + "." + field + "}";
}

CLettreVariablesDlg::CLettreVariablesDlg(const RemplFieldAccess& access, const Chaine& templatePath, QWidget* parent)
    : GDialog(IDD, parent), m_groups(GroupsOf(access)), m_template(templatePath) {
  setWindowTitle(VariablesText(kTextVariables));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(VariablesText(kTextRechercher), this);
  m_search = new QLineEdit(this);
  m_search->setObjectName(QStringLiteral("ctl%1").arg(IDC_RECHERCHE));
  m_search->setClearButtonEnabled(true);
  label->setBuddy(m_search);
  row->addWidget(label);
  row->addWidget(m_search, 1);
  layout->addLayout(row);
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("ctl%1").arg(IDC_CHAMPS));
  m_tree->setHeaderHidden(true);
  m_tree->setMinimumSize(320, 360);
  layout->addWidget(m_tree, 1);
  auto* buttons = new QHBoxLayout;
  m_copy = new QPushButton(VariablesText(kTextCopierChamp), this);
  m_copy->setObjectName(QStringLiteral("ctl%1").arg(IDC_COPIER));
  m_copy->setDefault(true);
  auto* open = new QPushButton(VariablesText(kTextOuvrirModele), this);
  open->setObjectName(QStringLiteral("ctl%1").arg(IDC_OUVRIR));
  auto* close = new QPushButton(QStringLiteral("Fermer"), this);
  close->setObjectName(QStringLiteral("ctl2"));
  buttons->addWidget(m_copy);
  buttons->addWidget(open);
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  for (const Group& group : m_groups) {
    auto* item = new QTreeWidgetItem(m_tree, {ToQString(group.first)});
    for (const Chaine& field : group.second) {
      // Each field as the marker the template takes.
      const QString marker = ToQString(Marker(group.first, field));
      auto* child = new QTreeWidgetItem(item, {marker});
      child->setData(0, Qt::UserRole, marker);
    }
  }
  const ERegKey key = PickerKey();
  const QString table = ToQString(key["Table"].Get(Chaine()));
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
    if (m_tree->topLevelItem(i)->text(0) == table) {
      m_tree->topLevelItem(i)->setExpanded(true);
      m_tree->setCurrentItem(m_tree->topLevelItem(i));
    }
  m_search->setText(ToQString(key["Recherche"].Get(Chaine())));
  Filter(m_search->text());

  connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { Filter(text); });
  connect(m_copy, &QPushButton::clicked, this, [this] { CopySelected(); });
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { CopySelected(); });
  connect(open, &QPushButton::clicked, this, [this] {
    if (!m_template.IsEmpty() && LetterShell::Get().open) LetterShell::Get().open(m_template);
  });
  connect(close, &QPushButton::clicked, this, [this] { reject(); });
}

CLettreVariablesDlg::~CLettreVariablesDlg() { SaveState(); }

void CLettreVariablesDlg::SaveState() const {
  ERegKey key = PickerKey();
  QTreeWidgetItem* item = m_tree->currentItem();
  if (item && item->parent()) item = item->parent();
  key["Table"].Set(item ? FromQString(item->text(0)) : Chaine());
  key["Recherche"].Set(FromQString(m_search->text()));
}

void CLettreVariablesDlg::Filter(const QString& text) {
  const QString wanted = text.trimmed();
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* group = m_tree->topLevelItem(i);
    const bool groupMatches = wanted.isEmpty() || group->text(0).contains(wanted, Qt::CaseInsensitive);
    int shown = 0;
    for (int j = 0; j < group->childCount(); ++j) {
      QTreeWidgetItem* field = group->child(j);
      const bool visible = groupMatches || field->text(0).contains(wanted, Qt::CaseInsensitive);
      field->setHidden(!visible);
      shown += visible ? 1 : 0;
    }
    group->setHidden(shown == 0);
    if (!wanted.isEmpty()) group->setExpanded(shown > 0);
  }
}

bool CLettreVariablesDlg::CopySelected() {
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!item || !item->parent() || item->isHidden()) return false;
  const QString marker = item->data(0, Qt::UserRole).toString();
  QApplication::clipboard()->setText(marker);
  return true;
}
