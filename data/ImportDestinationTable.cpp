#include "data/ImportDestinationTable.h"

#include "data/EAuxImport.h"
#include "data/GDataTable.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"

ErFieldComposite& ImportDestinationTable::GetFields(int32_t flags) {
  if (flags != m_buildFlags) {
    m_buildFlags = flags;
    BuildFields();
  }
  return m_fields;
}

Chaine ImportDestinationTable::GetTitle() {
  DRubricTable* rubric = GetRubric();
  if (rubric && !rubric->GetHeader().IsEmpty()) return rubric->GetHeader();
  return GetFileName();
}

Chaine ImportDestinationTable::GetFileName() {
  DRubricTable* rubric = GetRubric();
  return rubric ? rubric->GetDDFName() : Chaine();
}

int ImportDestinationTable::BuildFields() {
  const int32_t flags = m_buildFlags < 0 ? 0 : m_buildFlags;
  int mode = ErFieldComposite::buildBrackets;
  if (!(flags & buildWithKind7)) mode |= ErFieldComposite::buildNoKind7;
  DRubricTable* rubric = GetRubric();
  m_record.Init(rubric, GetBuffer(), mode);
  m_fields.RemoveAll();
  m_fields.CopyFrom(m_record.GetFields());
  // Without buildPlain, the variables kept out of every export (a password
  // hash, a login) are not offered either: a file never writes them.
  if (rubric && !(flags & buildPlain)) {
    for (DDicoBase* item = rubric->GetFirstChild(DDicoBase::browseVariables); item; item = item->GetNextItem()) {
      const auto* variable = static_cast<const DVariable*>(item);
      if (!variable->IsNeverExported()) continue;
      const int n = variable->GetRepetitions();
      if (n == 1) m_fields.RemoveField(variable->GetName());
      for (int i = 0; n > 1 && i < n; ++i) {
        Chaine occurrence;
        occurrence.Format("%s[%d]", static_cast<const char*>(variable->GetName()), i);
        m_fields.RemoveField(occurrence);
      }
    }
  }
  m_keyIndex = static_cast<int16_t>(m_record.FirstUniqueKey());
  return m_keyIndex;
}

ImportEData::~ImportEData() {
  if (m_owned) delete m_table;
}

bool ImportEData::InitImporte(ErFieldComposite& fields, EAuxImport* aux) {
  return m_table && m_table->InitImporte(fields, aux);
}

bool ImportEData::OnImporte(ErFieldComposite& fields, EAuxImport* aux) {
  return m_table && m_table->OnImporte(fields, aux);
}

void ImportEData::EndImporte(EAuxImport* aux) {
  if (m_table) m_table->EndImporte(aux);
}

DRubricTable* ImportEData::GetRubric() { return m_table ? m_table->GetRubric() : nullptr; }

void* ImportEData::GetBuffer() { return m_table ? m_table->GetBuffer() : nullptr; }

bool ImportEData::StartTransaction() { return m_table && m_table->StartTransaction(); }

bool ImportEData::CloseTransaction() { return m_table && m_table->CloseTransaction(); }

bool ImportEData::AbortTransaction() { return m_table && m_table->AbortTransaction(); }
