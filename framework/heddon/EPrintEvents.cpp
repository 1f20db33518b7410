#include "framework/heddon/EPrintEvents.h"

#include <QListWidget>
#include <QVBoxLayout>
#include <cstring>
#include <memory>

#include "framework/heddon/EEventLog.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"

namespace {

// The table of the dictionary whose file is `path`; null when none.
DRubricTable* TableOfFile(DDicoHandler* handler, const Chaine& path) {
  DDico* dico = handler ? handler->GetDico() : nullptr;
  for (int i = 0; dico && i < dico->GetNbRubrics(); ++i)
    if (DRubricTable* table = dico->GetRubric(i); table && table->GetFileName() == path) return table;
  return nullptr;
}

}  // namespace

EPrintEventsParams::EPrintEventsParams(DDicoHandler* dico, const Chaine& path, const Chaine& title, const Chaine&)
    : m_dico(dico), m_path(path), m_title(title) {}

// --- EPrintEventsParamsForm --------------------------------------------------------

EPrintEventsParamsForm::EPrintEventsParamsForm(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("ctl%1").arg(IDC_EVENTS));
  layout->addWidget(m_list);
  connect(m_list, &QListWidget::itemChanged, this, [this] {
    if (!m_filling && onSelectionChanged) onSelectionChanged();
  });
}

void EPrintEventsParamsForm::FillEventList(const std::vector<ELgEventDesc>& events) {
  m_filling = true;
  m_list->clear();
  for (const ELgEventDesc& event : events) {
    auto* item = new QListWidgetItem(ToQString(event.label.IsEmpty() ? event.kind : event.label), m_list);
    item->setData(Qt::UserRole, ToQString(event.kind));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  m_filling = false;
}

std::set<Chaine> EPrintEventsParamsForm::SelectedEvents() const {
  std::set<Chaine> kinds;
  for (int i = 0; i < m_list->count(); ++i)
    if (m_list->item(i)->checkState() == Qt::Checked)
      kinds.insert(FromQString(m_list->item(i)->data(Qt::UserRole).toString()));
  return kinds;
}

// --- EPrintEventsView ---------------------------------------------------------------

EPrintEventsView::EPrintEventsView(QWidget* parent) : CApView(parent) {}

EPrintEventsView::~EPrintEventsView() = default;

bool EPrintEventsView::CreateReport() {
  m_events = 0;
  DRubricTable* table = m_params ? TableOfFile(m_params->GetDico(), m_params->GetPath()) : nullptr;
  const Chaine title = m_params && !m_params->GetTitle().IsEmpty() ? m_params->GetTitle()
                       : table                                     ? table->GetHeader()
                                                                   : Chaine();
  // The pages stay in the view's own document: it is never closed into a
  // preview window of its own.
  auto document = std::make_unique<CompositeDoc>(title);
  document->LockAll();
  if (!table) {
    TakeDocument(std::move(document));
    return false;
  }
  EEventLog log(table, ESchema::GetCurrent());
  EDataTable* data = log.GetTable();
  if (!data) {
    TakeDocument(std::move(document));
    return false;
  }
  data->ReadBlobs(true);  // the events' texts
  auto* provider = new SPrintBase;
  provider->SetModelPath(FromQString(QString::fromLatin1(kModel)));
  const std::set<Chaine>& kinds = m_params->GetEventsFilter();
  int played = 0;
  auto callback = [&](SReport* handle) {
    TReport* report = handle->pReport;
    if (!report->Start()) return 0;
    if (!AddRubricToReport(table->GetName(), data->GetBuffer(), handle->pProvider->GetEngineParams())) return 0;
    EFieldSet& fields = data->Fields();
    for (long position = data->GetFirst(0); position >= 0; position = data->GetNext()) {
      const EField& kind = fields[EEventLog::kKindField];
      if (!kind.IsBound() || !kinds.count(EEventLog::KindOf(kind))) continue;
      if (!report->Play(0)) return 0;
      ++played;
    }
    return report->End();
  };
  DDico* dico = m_params->GetDico() ? m_params->GetDico()->GetDico() : nullptr;
  const int done = ::CreateReport(nullptr, dico, 0, true, title, callback, provider, document.get(), 0);
  m_events = played;
  TakeDocument(std::move(document));
  return done != 0;
}
