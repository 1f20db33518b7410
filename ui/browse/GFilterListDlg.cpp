#include "ui/browse/GFilterListDlg.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "ui/browse/BrowseText.h"
#include "ui/grid/CGridCtrl.h"

CFilterListDlg::CFilterListDlg(const DRubricTable* rubric, CFilterTableStorage* storage, QWidget* parent)
    : QDialog(parent), m_rubric(rubric), m_storage(storage), m_list(new QListWidget(this)) {
  setObjectName(QStringLiteral("dlg%1").arg(int(IDD)));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  auto* buttons = new QDialogButtonBox(this);
  const auto add = [&](const char* text, auto step) {
    QPushButton* button = buttons->addButton(QString::fromUtf8(text), QDialogButtonBox::ActionRole);
    connect(button, &QPushButton::clicked, this, step);
  };
  add("&Nouveau...", [this] { AskNew(); });
  add("&Modifier...", [this] { AskEdit(); });
  add("&Renommer...", [this] { AskRename(); });
  add("&Supprimer", [this] {
    if (const int32_t id = GetSelectedId()) ProcessDelete(id);
  });
  buttons->addButton(QDialogButtonBox::Close);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  Fill();
}

void CFilterListDlg::Fill(int32_t select) {
  m_list->clear();
  if (!m_storage || !m_rubric) return;
  for (const auto& [id, name] : m_storage->ListFilters(m_rubric->GetDDFName())) {
    auto* item = new QListWidgetItem(ToQString(name), m_list);
    item->setData(Qt::UserRole, id);
    if (id == select) m_list->setCurrentItem(item);
  }
}

int32_t CFilterListDlg::GetSelectedId() const {
  const QListWidgetItem* item = m_list->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

bool CFilterListDlg::Accepts(const Chaine& condition) const {
  return m_rubric && CCondition::Compile(condition, *m_rubric) != nullptr;
}

bool CFilterListDlg::ProcessNew(const Chaine& name, const Chaine& condition, int32_t& id) {
  id = 0;
  if (!m_storage || name.IsEmpty() || !Accepts(condition)) return false;
  if (!m_storage->SaveFilter(m_rubric->GetDDFName(), name, condition, id)) return false;
  Fill(id);
  return true;
}

bool CFilterListDlg::ProcessEdit(int32_t id, const Chaine& condition) {
  if (!m_storage || id == 0 || !Accepts(condition)) return false;
  const QList<QListWidgetItem*> items = m_list->findItems(QStringLiteral("*"), Qt::MatchWildcard);
  Chaine name;
  for (const QListWidgetItem* item : items)
    if (item->data(Qt::UserRole).toInt() == id) name = FromQString(item->text());
  if (name.IsEmpty()) return false;
  int32_t same = id;
  if (!m_storage->SaveFilter(m_rubric->GetDDFName(), name, condition, same)) return false;
  Fill(id);
  return true;
}

bool CFilterListDlg::ProcessRename(int32_t id, const Chaine& name) {
  Chaine condition;
  if (!m_storage || id == 0 || name.IsEmpty() || !m_storage->GetConditionText(id, condition)) return false;
  int32_t same = id;
  if (!m_storage->SaveFilter(m_rubric->GetDDFName(), name, condition, same)) return false;
  Fill(id);
  return true;
}

bool CFilterListDlg::ProcessDelete(int32_t id) {
  if (!m_storage || id == 0 || !m_storage->DeleteFilter(id)) return false;
  Fill();
  return true;
}

void CFilterListDlg::AskNew() {
  bool ok = false;
  const QString name = QInputDialog::getText(this, windowTitle(), QStringLiteral("Nom du filtre :"), QLineEdit::Normal,
                                             QString(), &ok);
  if (!ok || name.isEmpty()) return;
  const QString condition = QInputDialog::getText(this, windowTitle(), QStringLiteral("Condition :"),
                                                  QLineEdit::Normal, QString(), &ok);
  int32_t id = 0;
  if (ok) ProcessNew(FromQString(name), FromQString(condition), id);
}

void CFilterListDlg::AskEdit() {
  const int32_t id = GetSelectedId();
  Chaine text;
  if (!id || !m_storage || !m_storage->GetConditionText(id, text)) return;
  bool ok = false;
  const QString condition = QInputDialog::getText(this, windowTitle(), QStringLiteral("Condition :"),
                                                  QLineEdit::Normal, ToQString(text), &ok);
  if (ok) ProcessEdit(id, FromQString(condition));
}

void CFilterListDlg::AskRename() {
  const int32_t id = GetSelectedId();
  if (!id) return;
  bool ok = false;
  const QString name = QInputDialog::getText(this, windowTitle(), QStringLiteral("Nom du filtre :"), QLineEdit::Normal,
                                             m_list->currentItem()->text(), &ok);
  if (ok) ProcessRename(id, FromQString(name));
}

GFilterListDlg::GFilterListDlg(CGridCtrl* grid, const DRubricTable* rubric, CFilterTableStorage* storage,
                               QWidget* parent)
    : CFilterListDlg(rubric, storage, parent), m_grid(grid) {}

bool GFilterListDlg::ProcessEdit(int32_t id, const Chaine& condition) {
  // A stored filter whose fields the table no longer has is not changed.
  if (id != 0 && m_storage && m_rubric && !m_storage->LoadFilter(m_rubric->GetDDFName(), id, *m_rubric)) {
    Chaine stored;
    if (m_storage->GetConditionText(id, stored)) {
      EAppServices::ShowTaskMessage(this, Text(IDS_FIELDS_GONE), EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
      return false;
    }
  }
  return CFilterListDlg::ProcessEdit(id, condition);
}

bool GFilterListDlg::ProcessDelete(int32_t id) {
  const bool deleted = CFilterListDlg::ProcessDelete(id);
  if (deleted && m_grid && id != 0) m_grid->RemoveHighlight(id);
  return deleted;
}
