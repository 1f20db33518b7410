#include "device/CDeviceReport.h"

#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "data/merge/RemplEngine.h"
#include "device/CDeviceModele.h"
#include "device/DeviceResources.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubric.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"

namespace {

// Text of the rendering of template "%s" that passed %d bytes.
constexpr unsigned kResultTooLong = 8991;

const Chaine& LineBreak() {
  static const Chaine text("\r\n");
  return text;
}

DDicoHandler* OpenDico() {
  ESchema* schema = ESchema::GetCurrent();
  return schema ? schema->GetDico() : nullptr;
}

// The table or structure of dictionary id `id`; null for any other item.
DRubric* FindRecordRubric(DDicoHandler* dico, unsigned long id) {
  DDicoBase* item = dico ? dico->GetItem(static_cast<uint32_t>(id)) : nullptr;
  if (!item || (item->GetKind() != DDicoBase::kindTable && item->GetKind() != DDicoBase::kindRubric)) return nullptr;
  return static_cast<DRubric*>(item);
}

void RemoveLineBreaks(Chaine& text, int from) {
  int to = from;
  const int length = text.GetLength();
  char* chars = text.GetBuffer(length);
  for (int i = from; i < length; ++i)
    if (chars[i] != '\n' && chars[i] != '\r') chars[to++] = chars[i];
  text.ReleaseBuffer(to);
}

}  // namespace

CDeviceReport::CDeviceReport() = default;
CDeviceReport::~CDeviceReport() = default;

void CDeviceReport::Init(SDeviceReportBase* request, DeviceReportCallback print, DeviceReportCallback data) {
  m_request = request;
  m_print = print;
  m_data = data;
  request->report = this;

  sDate today;
  today.SetToday();
  sTime now;
  now.SetCurrent(1);
  ErFieldLocal date(4, 4, 0), time(5, 4, 0);
  date.GetBuffer()->SetDate(today);
  time.GetBuffer()->SetTime(now);
  m_access.RegisterField("Systeme", "Date", date);
  m_access.RegisterField("Systeme", "Heure", time);

  if (!print && !data) {
    if (!request->planPath.IsEmpty()) m_plan.SetPath(request->planPath);
    m_plan.ReadPlan(request->family);
    AddCollecs();
    return;
  }
  CDeviceModele modele;
  if (!modele.Open(request->modelePath, false)) return;
  request->printTraining = modele.GetPrintTraining();
  request->family = modele.GetFamilly();
  m_plan.ReadPlan(request->family);
  if (data) data(request);
  const auto block = m_plan.familySections.find(request->family);
  if (block != m_plan.familySections.end())
    for (int i = 0; i < block->second.GetSize(); ++i) AddSection(i, modele.GetSection(block->second[i]));
  modele.Close(false);
}

void CDeviceReport::AddCollec(unsigned long id, char* buffer, EDataTable* table) {
  DDicoHandler* dico = OpenDico();
  DRubric* rubric = FindRecordRubric(dico, id);
  if (!rubric || !buffer) return;
  m_access.RegisterTable(rubric->GetDDFName(), rubric, buffer);
  if (table) AddLinks(rubric, table);
}

void CDeviceReport::AddLinks(DRubric* rubric, EDataTable* table) {
  DDicoHandler* dico = rubric->GetDicoHandler();
  std::vector<uint32_t> links;
  if (dico) dico->Lock(0);
  for (DDicoBase* link = rubric->GetFirstChild(DDicoBase::browseLinks); link; link = rubric->GetNextItem())
    links.push_back(link->GetAccelerator());
  if (dico) dico->UnLock(0);
  for (uint32_t link : links)
    if (EDataTable* linked = table->GetLinkedData(link))
      AddCollecLink(rubric->GetAccelerator(), link, static_cast<char*>(linked->GetBuffer()));
}

void CDeviceReport::AddCollecLink(unsigned long tableId, unsigned long linkId, char* buffer) {
  DDicoHandler* dico = OpenDico();
  DDicoBase* table = dico ? dico->GetItem(static_cast<uint32_t>(tableId)) : nullptr;
  DDicoBase* item = dico ? dico->GetItem(static_cast<uint32_t>(linkId)) : nullptr;
  if (!table || table->GetKind() != DDicoBase::kindTable || !item || item->GetKind() != DDicoBase::kindLink ||
      item->GetParent() != table || !buffer)
    return;
  DRubricTable* target = static_cast<DLink*>(item)->GetLinkedRubric();
  if (!target) return;
  m_access.RegisterTable(table->GetDDFName() + ">" + item->GetDDFName(), target, buffer);
}

void CDeviceReport::AddDialogStruct(unsigned long id, char* buffer) {
  DRubric* rubric = FindRecordRubric(OpenDico(), id);
  if (!rubric || !buffer) return;
  m_access.RegisterTable(rubric->GetDDFName(), rubric, buffer);
}

void CDeviceReport::AddCollecs() {
  std::vector<Chaine> handled;
  for (const auto& [section, collecs] : m_plan.sectionCollecs) {
    ESchema* schema = ESchema::GetCurrent();
    DDico* dico = schema && schema->GetDico() ? schema->GetDico()->GetDico() : nullptr;
    if (!dico) continue;
    for (int i = 0; i < collecs.GetSize(); ++i) {
      const Chaine& name = collecs[i];
      bool seen = false;
      for (const Chaine& done : handled) seen = seen || done == name;
      if (seen) continue;
      handled.push_back(name);
      DRubricTable* rubric = dico->FindRubric(name);
      if (!rubric) continue;
      auto table = std::make_unique<EDataTable>(static_cast<int>(rubric->GetAccelerator()), schema);
      if (!table->IsError() && table->GetBuffer()) {
        table->AddLinks(false);
        EDataTable* held = table.get();
        m_tables.push_back(std::move(table));
        AddCollec(rubric->GetAccelerator(), static_cast<char*>(held->GetBuffer()), held);
        continue;
      }
      // A rubric stored nowhere is a structure: an empty record of its own.
      m_buffers.emplace_back(static_cast<size_t>(rubric->GetRecordSize() > 0 ? rubric->GetRecordSize() : 0), 0);
      if (!m_buffers.back().empty()) AddDialogStruct(rubric->GetAccelerator(), m_buffers.back().data());
    }
  }
}

void CDeviceReport::AddSection(int number, PTableau<Chaine> lines) {
  Chaine text;
  for (int i = 0; i < lines.GetSize(); ++i) {
    if (i > 0) text += "\r\n";
    if (lines[i] != CDeviceModele::kEmptyLine) text += lines[i];
  }
  std::unique_ptr<RemplEngine>& engine = m_sections[number];
  if (!engine) {
    engine = std::make_unique<RemplEngine>(RemplEngine::kModeText | RemplEngine::kOptionWholeVariables, 0);
    m_order.push_back(number);
  }
  engine->ParseTemplate(text, m_access);
}

bool CDeviceReport::Append(const Chaine& text) {
  if (m_result.GetLength() + text.GetLength() > kMaxResult) {
    m_tooLong = true;
    return false;
  }
  m_result += text;
  return true;
}

bool CDeviceReport::Play(int number) {
  const auto section = m_sections.find(number);
  if (section == m_sections.end()) return false;
  if (m_tooLong) return true;
  const int before = m_result.GetLength();
  const int32_t mode = m_request ? m_request->multiLine : kMultiLineSections;
  // On a multi-line device the separator goes in first and comes out again
  // when the section gives no text.
  const bool separated = mode == kMultiLineSections && before > 0;
  if (separated && !Append(LineBreak())) return true;
  const int start = m_result.GetLength();
  RemplMergeState state;
  if (!section->second->Merge(state, m_result, kMaxResult)) m_tooLong = true;
  if (m_result.GetLength() == start) {
    m_result.Delete(before, m_result.GetLength() - before);
  } else if (mode == kMultiLineNone) {
    RemoveLineBreaks(m_result, start);
  }
  return true;
}

Chaine CDeviceReport::GetResult() {
  // Emptied in place: a renderer asked again keeps the room it grew.
  m_result.GetBufferSetLength(0);
  m_tooLong = false;
  if (!m_print || !m_request || m_request->copies < 1) return m_result;
  uint32_t answer = 0;
  for (uint32_t copy = 0; copy < m_request->copies && !m_tooLong; ++copy) {
    // The banner is a line of its own, after the previous copy's last line;
    // the copy's first section follows it on the next line.
    if (m_request->printTraining && m_request->trainingMode) {
      if (m_request->multiLine && !m_result.IsEmpty()) Append(LineBreak());
      Append(DeviceText(kTrainingBanner));
    }
    answer = m_print(m_request);
  }
  if (m_tooLong) {
    Chaine message;
    message.Format(DeviceText(kResultTooLong).GetString(), m_request->modelePath.GetString(), kMaxResult);
    EAppServices::ShowTaskMessage(nullptr, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, EAppServices::kIdOk);
    m_result.Empty();
  }
  if (answer != 0) m_result.Empty();
  return m_result;
}

Chaine CDeviceReport::DoPreview() {
  Chaine preview;
  for (int number : m_order) {
    Chaine text;
    RemplMergeState state;
    state.preview = true;
    if (!m_sections[number]->Merge(state, text, kMaxResult - preview.GetLength())) continue;
    if (text.IsEmpty()) continue;
    if (!preview.IsEmpty()) preview += "\r\n";
    preview += text;
  }
  return preview;
}
