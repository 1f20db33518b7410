#include "ui/views/CFichiersDoc.h"

#include <algorithm>

#include "data/CLockRecord.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/CFichiersMDIChildWnd.h"
#include "ui/views/CFichiersView.h"

const DRubricTable* CFichiersDoc::FindRubric(const Chaine& ddfName) {
  ESchema* schema = ESchema::GetCurrent();
  DDico* dico = schema && schema->GetDico() ? schema->GetDico()->GetDico() : nullptr;
  if (!dico) return nullptr;
  for (int i = 0; i < dico->GetChildCount(); ++i) {
    const auto* rubric = dynamic_cast<const DRubricTable*>(dico->GetChild(i));
    if (rubric && rubric->GetDDFName().CompareNoCase(ddfName.GetString()) == 0) return rubric;
  }
  return nullptr;
}

CFichiersDoc::CFichiersDoc(CFichiersDocTemplate& docTemplate)
    : m_template(docTemplate), m_bForCombo(!docTemplate.IsDirectOpen()) {}

CFichiersDoc::~CFichiersDoc() {
  for (CFichiersView* view : m_views) view->SetDocument(nullptr);
}

bool CFichiersDoc::OpenTable(const Chaine& ddfName) {
  m_pTable.reset();
  const DRubricTable* rubric = FindRubric(ddfName);
  if (!rubric) return false;
  m_pTable = m_template.NewTable(rubric->GetAccelerator());
  return m_pTable != nullptr;
}

GDataTable* CFichiersDoc::OpenTableById(uint32_t id) {
  m_pTable = m_template.NewTable(id);
  return m_pTable.get();
}

bool CFichiersDoc::OnOpenDocument(const Chaine& ddfName) {
  const DRubricTable* wanted = FindRubric(ddfName);
  for (const auto& other : m_template.GetDocuments()) {
    if (other.get() == this || !other->GetTable() || !other->GetTable()->GetRubric()) continue;
    const DRubricTable* rubric = other->GetTable()->GetRubric();
    const bool match = rubric->GetDDFName().CompareNoCase(ddfName.GetString()) == 0 ||
                       (rubric->GetAccelerator() == dict::ArtMaster::kTableId && wanted &&
                        wanted->GetAccelerator() == dict::Article::kTableId);
    if (!match || other->IsFiche()) continue;
    // The table's list is open: it comes to the front instead, linked to the
    // combo that asked for it.
    if (other->GetViews().empty()) return false;
    CFichiersView* view = other->GetViews().front();
    auto* frame = dynamic_cast<CFichiersMDIChildWnd*>(view->parentWidget());
    if (!frame) return false;
    m_template.ActivateFrame(frame);
    if (view->IsListView() && m_template.GetPendingCombo()) view->SetEditCombo(m_template.GetPendingCombo());
    return false;
  }
  return OpenTable(ddfName);
}

void CFichiersDoc::SetPathName(const Chaine& name) {
  const DRubricTable* rubric = m_pTable ? m_pTable->GetRubric() : nullptr;
  m_title = rubric && !rubric->GetHeader().IsEmpty() ? rubric->GetHeader() : name;
}

void CFichiersDoc::AddView(CFichiersView* view) { m_views.push_back(view); }

void CFichiersDoc::RemoveView(CFichiersView* view) {
  m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
  if (m_views.empty()) m_template.OnLastViewGone(this);
}

bool CFichiersDoc::HasSynchronisedView() const {
  return std::any_of(m_views.begin(), m_views.end(), [](CFichiersView* v) { return v->IsSynchronised(); });
}

bool CFichiersDoc::SaveModified() {
  for (CFichiersView* view : std::vector<CFichiersView*>(m_views))
    if (!view->QuerySave(true) || !view->Save()) return false;
  return true;
}

bool CFichiersDoc::CanCloseFrame(CFichiersMDIChildWnd* frame) {
  auto* view = dynamic_cast<CFichiersView*>(frame->widget());
  if (!view) return true;
  if (view->IsModified()) {
    if (!view->QuerySave(false)) {
      m_template.ActivateFrame(frame);
      return false;
    }
    const bool saved = view->Save();
    view->AfterQuerySave();
    if (!saved) return false;
  }
  const GDataTable* table = GetTable();
  UnregisterOpenRecord(table && table->GetRubric() ? table->GetRubric()->GetAccelerator() : 0, view->GetPosition());
  return true;
}

void CFichiersDoc::UpdateAllViews(CFichiersView* sender, long hint) {
  for (CFichiersView* view : std::vector<CFichiersView*>(m_views))
    if (view != sender) view->OnUpdate(sender, hint);
}
