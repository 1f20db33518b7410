#include "editor/CDicoBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/ui/EditorDialogParts.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/qt/QtText.h"
#include "framework/stelmo/EButtonEdit.h"

namespace {

// The search box: its button searches.
class SearchEdit : public EButtonEdit {
 public:
  SearchEdit(CDicoBar* bar, QWidget* parent) : EButtonEdit(parent), m_bar(bar) {}

 protected:
  QString Browse(const QString&) override {
    m_bar->Search();
    return {};
  }

 private:
  CDicoBar* m_bar;
};

}  // namespace

CTemplateDicoTreeCtrl::CTemplateDicoTreeCtrl(QWidget* parent) : EDicoTreeCtrl(parent) {}

int CTemplateDicoTreeCtrl::SetSectionTables(const PTableau<Chaine>& tables) {
  m_tables.clear();
  for (int i = 0; i < tables.GetSize(); ++i) m_tables[std::string(tables[i].GetString(), tables[i].GetLength())] = 1;
  return tables.GetSize();
}

bool CTemplateDicoTreeCtrl::AcceptItem(const DDicoBase& item) {
  if (!item.IsForCountry(m_country)) return false;
  if (m_macros.GetSize() > 0 && !item.IsForOneMacroOf(m_macros)) return false;
  if (!item.IsSubRoot() || item.GetKind() == DDicoBase::kindRubric || m_tables.empty()) return true;
  const auto table = m_tables.find(std::string(item.GetDDFName().GetString(), item.GetDDFName().GetLength()));
  return table != m_tables.end() && table->second != 0;
}

void CTemplateDicoTreeCtrl::keyPressEvent(QKeyEvent* event) {
  if (EditorHelpKey(event, kHelpId)) return;
  EDicoTreeCtrl::keyPressEvent(event);
}

CDicoBar::CDicoBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ctl%1").arg(kPaneId));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  m_search = new SearchEdit(this, this);
  m_search->setObjectName(QStringLiteral("ctl%1").arg(kSearchId));
  m_search->GetEdit()->installEventFilter(this);
  QObject::connect(m_search->GetEdit(), &QLineEdit::returnPressed, this, [this] { Search(); });
  m_tree = new CTemplateDicoTreeCtrl(this);
  m_tree->setObjectName(QStringLiteral("ctl%1").arg(kTreeId));
  m_tree->installEventFilter(this);
  layout->addWidget(m_search);
  layout->addWidget(m_tree, 1);
}

CDicoBar::~CDicoBar() = default;

void CDicoBar::SetUp(DDicoBase* root, const Chaine& country, const CPMMacros& macros) {
  m_root = root;
  m_country = country;
  m_tree->setUpdatesEnabled(false);
  m_tree->SetDefOutputFormat("${%1}");
  for (int category : {26, 27, 29, 2}) m_tree->SetOutputFormat("${%1,T:10,A:D}", category);
  for (int category : {25, 161}) m_tree->SetOutputFormat("${%1,T:%2}", category);
  m_tree->SetMacros(macros);
  m_tree->SetCountry(country);
  m_tree->SetRoot(root, 0);
  m_tree->Update();
  m_tree->setUpdatesEnabled(true);
}

void CDicoBar::Search(const Chaine* text) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QModelIndex found = m_tree->FindNext(text ? *text : m_search->GetText(), QModelIndex(), true);
  if (found.isValid()) {
    m_tree->setCurrentIndex(found);
    m_tree->scrollTo(found);
  } else {
    QApplication::beep();
    const QModelIndex root = m_tree->model()->index(0, 0);
    if (root.isValid()) m_tree->setCurrentIndex(root);
  }
  QApplication::restoreOverrideCursor();
}

void CDicoBar::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) m_tree->CancelDrag();
  QWidget::keyPressEvent(event);
}

bool CDicoBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    m_tree->CancelDrag();
  return QWidget::eventFilter(watched, event);
}
