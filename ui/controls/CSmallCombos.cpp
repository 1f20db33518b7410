#include "ui/controls/CSmallCombos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <cstring>

#include "data/EAppServices.h"
#include "data/ReferenceCaches.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"

void CObjLibModels::Refresh() {
  if (m_library) m_library->Refresh();
}

std::vector<Chaine> CObjLibModels::GetListeModele(const Chaine& family) {
  std::unique_ptr<std::vector<Chaine>> names = m_library ? m_library->GetListeModele(family) : nullptr;
  return names ? std::move(*names) : std::vector<Chaine>();
}

bool CObjLibModels::IsEtiquette(const Chaine& family, const Chaine& name) {
  return m_library && m_library->IsEtiquette(family, name);
}

bool CObjLibModels::IsForPreview(const Chaine& family, const Chaine& name) {
  return m_library && m_library->IsForPreview(family, name);
}

uint64_t CObjLibModels::GetMUID(const Chaine& family, const Chaine& name) {
  return m_library ? m_library->GetMUID(family, name) : 0;
}

CModelesCombo::CModelesCombo(IModelLibrary* library, QWidget* parent) : QComboBox(parent), m_library(library) {}

CModelesCombo::CModelesCombo(ObjLib* library, QWidget* parent)
    : QComboBox(parent), m_own(std::make_unique<CObjLibModels>(library)), m_library(m_own.get()) {}

CModelesCombo::~CModelesCombo() = default;

void CModelesCombo::Fill(const Chaine& family, bool withEmpty) {
  m_entries.clear();
  clear();
  std::vector<Chaine> names;
  if (m_library) {
    m_library->Refresh();
    names = m_library->GetListeModele(family);
  }
  if (withEmpty) {
    addItem(QString());
    m_entries.push_back(Entry());
  }
  const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
  for (const Chaine& name : names) {
    addItem(icon, ToQString(name));
    m_entries.push_back(Entry{m_library->IsEtiquette(family, name), m_library->IsForPreview(family, name),
                              m_library->GetMUID(family, name)});
  }
  const QFontMetrics metrics(font());
  int widest = 0;
  for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
  view()->setMinimumWidth(widest + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                          style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void CModelesCombo::SelectFallback() { setCurrentIndex(count() && itemText(0).isEmpty() ? 0 : -1); }

void CModelesCombo::SelectByModelId(uint64_t id) {
  if (!count()) return;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].id == id) {
      setCurrentIndex(static_cast<int>(i));
      return;
    }
  }
  SelectFallback();
}

void CModelesCombo::SelectByName(const Chaine& name) {
  if (!count()) return;
  const int found = findText(ToQString(name), Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (found >= 0) setCurrentIndex(found);
  else SelectFallback();
}

const CModelesCombo::Entry* CModelesCombo::GetSelectedModel() const {
  const int i = currentIndex();
  return i >= 0 && i < static_cast<int>(m_entries.size()) ? &m_entries[static_cast<size_t>(i)] : nullptr;
}

uint64_t CModelesCombo::GetSelectedModelId() const {
  const Entry* entry = GetSelectedModel();
  return entry ? entry->id : 0;
}

CNIIComboPays::CNIIComboPays(QWidget* parent) : QComboBox(parent) {
  auto* view = new QTreeView(this);
  view->setRootIsDecorated(false);
  view->header()->hide();
  setView(view);
}

void CNIIComboPays::Fill(const std::vector<SPaysCache>* countries) {
  if (!countries) {
    EAppServices* services = EAppServices::Get();
    countries = services ? &services->GetCachePays() : nullptr;
  }
  auto* model = new QStandardItemModel(0, 2, this);
  if (countries) {
    for (const SPaysCache& country : *countries) {
      if (!country.ue) continue;
      const QString iso = QString::fromLatin1(country.codeISO, static_cast<int>(strnlen(country.codeISO, 3)));
      const QString name = ToQString(Chaine(country.nom, static_cast<int>(strnlen(country.nom, 61)), true));
      model->appendRow({new QStandardItem(iso), new QStandardItem(name)});
    }
  }
  setModel(model);  // the combo deletes the model it owned
  setModelColumn(0);
  auto* tree = static_cast<QTreeView*>(view());
  const QFontMetrics metrics(font());
  tree->setColumnWidth(0, 25 * metrics.averageCharWidth() / 4 * 2);
  tree->setColumnWidth(1, 60 + 12 * metrics.averageCharWidth());
}
