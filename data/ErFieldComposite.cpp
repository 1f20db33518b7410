#include "data/ErFieldComposite.h"

#include <cstring>

#include "data/ErBuffer.h"
#include "data/ErFieldTable.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DVariable.h"

namespace {

// The item flag that keeps a variable out of macros.
constexpr uint32_t kNotForMacros = 0x40000;

bool Skipped(const DVariable* v, int flags) {
  if (!v->IsBufferOK() && v->GetStorageKind() != DVariable::storageCalculated) return true;
  if (v->IsTemporary() && !(flags & ErFieldComposite::buildWithTemporary)) return true;
  if ((flags & ErFieldComposite::buildNoKind7) && v->GetType() == 7) return true;
  if (flags & ErFieldComposite::buildForExport) {
    return v->IsNeverExported() || (v->GetStorageKind() != 0 && v->GetType() != 7) ||
           !v->IsForGlobalMacros() || !v->IsForCurrentCountry();
  }
  if (flags & ErFieldComposite::buildForMacros) {
    return (v->GetFlags() & kNotForMacros) || !v->IsForGlobalMacros() || !v->IsForCurrentCountry();
  }
  return false;
}

// Holds the item's dictionary for a walk.
class WalkLock {
 public:
  explicit WalkLock(DDicoBase* item) : m_handler(item->GetDicoHandler()) {
    if (m_handler) m_handler->Lock(1);
  }
  ~WalkLock() {
    if (m_handler) m_handler->UnLock(1);
  }
  WalkLock(const WalkLock&) = delete;
  WalkLock& operator=(const WalkLock&) = delete;

 private:
  DDicoHandler* m_handler;
};

}  // namespace

ErFieldComposite::ErFieldComposite(const ErFieldComposite& other) { CopyFrom(other); }

ErFieldComposite& ErFieldComposite::operator=(const ErFieldComposite& other) {
  if (this != &other) {
    RemoveAll();
    CopyFrom(other);
  }
  return *this;
}

ErFieldComposite::~ErFieldComposite() { ErFieldComposite::RemoveAll(); }

void ErFieldComposite::RemoveAll() {
  for (int i = 0; i < m_fields.GetSize(); ++i) delete m_fields[i];
  m_fields.RemoveAll();
  m_nLength = 0;
}

void ErFieldComposite::CopyFrom(const ErFieldComposite& other) {
  m_nLength = other.m_nLength;
  for (int i = 0; i < other.GetSize(); ++i) AppendOwned(other.GetAt(i).Clone());
}

ErFieldComposite* ErFieldComposite::Clone() const { return new ErFieldComposite(*this); }

void ErFieldComposite::AppendOwned(ErField* field) {
  try {
    m_fields.Add(field);
  } catch (...) {
    delete field;
    throw;
  }
}

bool ErFieldComposite::AddField(const ErField& field) {
  AppendOwned(field.Clone());
  m_nLength += field.GetWidth();
  return true;
}

bool ErFieldComposite::RemoveField(const Chaine& name) {
  const int i = IndexOf(name);
  if (i < 0) return false;
  m_nLength -= m_fields[i]->GetWidth();
  delete m_fields[i];
  m_fields.RemoveAt(i);
  return true;
}

bool ErFieldComposite::BuildFromDico(DDicoBase* item, void* record, int flags) {
  if (!item) return false;
  const int kind = item->GetKind();
  ErFieldTable field;
  if (kind == DDicoBase::kindTable || kind == DDicoBase::kindRubric || kind == 5) {
    WalkLock lock(item);
    for (DDicoBase* child = item->GetFirstChild(DDicoBase::browseVariables); child; child = child->GetNextItem()) {
      auto* v = static_cast<DVariable*>(child);
      if (Skipped(v, flags)) continue;
      const int n = v->GetRepetitions();
      if (n == 0) continue;
      if (n == 1) {
        field.BindVariable(v, record);
        AddField(field);
        continue;
      }
      for (int i = 0; i < n; ++i) {
        field.BindOccurrence(v, i, record, flags & buildBrackets);
        AddField(field);
      }
    }
    return true;
  }
  if (kind == DDicoBase::kindKey) {
    WalkLock lock(item);
    auto* key = static_cast<DKey*>(item);
    for (int i = 0; i < key->GetNbSegments(); ++i) {
      field.BindSegment(key, i, record);
      AddField(field);
    }
    return true;
  }
  if (kind == DDicoBase::kindLink) {
    WalkLock lock(item);
    if (field.BindVariable(item, record)) AddField(field);
    return true;
  }
  return false;
}

int ErFieldComposite::IndexOf(const Chaine& name) const {
  for (int i = 0; i < m_fields.GetSize(); ++i) {
    if (m_fields[i]->GetFieldName().EqualsNoCase(name)) return i;
  }
  return -1;
}

int ErFieldComposite::FindField(uint32_t id) const {
  for (int i = 0; i < m_fields.GetSize(); ++i) {
    if (m_fields[i]->GetAccelerator() == id) return i;
  }
  return -1;
}

ErField& ErFieldComposite::operator[](const Chaine& name) {
  const int i = IndexOf(name);
  return i < 0 ? m_empty : *m_fields[i];
}

ErField& ErFieldComposite::operator[](uint32_t id) {
  const int i = FindField(id);
  return i < 0 ? m_empty : *m_fields[i];
}

void ErFieldComposite::AssignByPosition(const ErFieldComposite& from) {
  for (int i = 0; i < m_fields.GetSize() && i < from.GetSize(); ++i) m_fields[i]->CopyValue(from.GetAt(i));
}

void ErFieldComposite::WriteTo(void* data, int count) const {
  auto* out = static_cast<uint8_t*>(data);
  const int n = count < 0 || count > GetSize() ? GetSize() : count;
  for (int i = 0; i < n; ++i) {
    const ErField& field = GetAt(i);
    const int width = field.GetWidth();
    if (width <= 0) continue;
    if (field.GetDataPtr()) {
      std::memcpy(out, field.GetDataPtr(), width);
    } else {
      std::memset(out, 0, width);
    }
    out += width;
  }
}

bool ErFieldComposite::CompareAll(int16_t op, const ErFieldComposite& other) const {
  const int n = GetSize() < other.GetSize() ? GetSize() : other.GetSize();
  for (int i = 0; i < n; ++i) {
    if (!CompareFields(GetAt(i), op, other.GetAt(i))) return false;
  }
  return true;
}

void ErFieldComposite::SetRecordAddress(DDicoBase* subRoot, void* record) {
  for (int i = 0; i < m_fields.GetSize(); ++i) {
    if (m_fields[i]->GetSubRoot() == subRoot) m_fields[i]->SetRecordAddress(record);
  }
}

void* ErFieldComposite::GetRecordAddress(DDicoBase* subRoot) const {
  for (int i = 0; i < m_fields.GetSize(); ++i) {
    if (m_fields[i]->GetSubRoot() == subRoot) return m_fields[i]->GetRecordAddress();
  }
  return nullptr;
}
