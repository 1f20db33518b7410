#include "framework/ketrine/DDicoBase.h"

#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"

DDicoBase::DDicoBase(int kind, uint32_t id, const Chaine& name) : m_kind(kind), m_id(id), m_name(name) {}

DDicoBase::~DDicoBase() = default;

void DDicoBase::SetInternalFlag(int n, bool on) {
  if (n < 0 || n >= 32) return;
  if (on)
    m_internal |= 1u << n;
  else
    m_internal &= ~(1u << n);
}

namespace {

// Calls `visit` with each name of a list separated by commas until it
// answers true; true then.
template <class F>
bool AnyListed(const Chaine& list, F visit) {
  const char* p = list.GetString();
  while (*p) {
    const char* end = p;
    while (*end && *end != ',') ++end;
    if (visit(Chaine(p, static_cast<int>(end - p)))) return true;
    p = *end ? end + 1 : end;
  }
  return false;
}

}  // namespace

bool DDicoBase::IsForCurrentCountry() const { return !m_handler || IsForCountry(m_handler->GetCountry()); }

bool DDicoBase::IsForCountry(const Chaine& country) const {
  if (m_country.IsEmpty() || country.IsEmpty()) return true;
  return AnyListed(m_country, [&](const Chaine& name) { return name.EqualsNoCase(country); });
}

bool DDicoBase::IsForOneMacroOf(const PTableau<Chaine>& macros) const {
  if (m_macros.IsEmpty()) return true;
  return AnyListed(m_macros, [&](const Chaine& name) {
    for (int i = 0; i < macros.GetSize(); ++i)
      if (name.EqualsNoCase(macros[i])) return true;
    return false;
  });
}

bool DDicoBase::Matches(const DDicoBase* item, int browse) {
  switch (browse) {
    case browseKeys: return item->GetKind() == kindKey;
    case browseLinks: return item->GetKind() == kindLink;
    case browseVariables: return item->GetKind() >= 12 && item->GetKind() <= 21;
    default: return true;
  }
}

DDicoBase* DDicoBase::GetFirstChild(int browse) {
  m_browse = browse;
  m_walk = 0;
  while (m_walk < GetChildCount()) {
    DDicoBase* child = m_children[m_walk++].get();
    if (Matches(child, browse)) return child;
  }
  return nullptr;
}

DDicoBase* DDicoBase::GetNextItem() {
  DDicoBase* parent = m_parent;
  if (!parent) return nullptr;
  while (parent->m_walk < parent->GetChildCount()) {
    DDicoBase* child = parent->m_children[parent->m_walk++].get();
    if (Matches(child, parent->m_browse)) return child;
  }
  return nullptr;
}

DDicoBase* DDicoBase::GetSubRoot() {
  for (DDicoBase* item = this; item; item = item->m_parent)
    if (item->GetKind() == kindTable || item->GetKind() == kindRubric) return item;
  return nullptr;
}

DDicoHandler* DDicoBase::GetDicoHandler() const { return m_handler; }

DDicoBase* DDicoBase::AddChild(std::unique_ptr<DDicoBase> child) {
  DDicoBase* item = child.get();
  item->m_parent = this;
  m_children.push_back(std::move(child));
  if (m_handler) {
    // The whole subtree joins the handler's index.
    std::vector<DDicoBase*> todo{item};
    while (!todo.empty()) {
      DDicoBase* it = todo.back();
      todo.pop_back();
      it->m_handler = m_handler;
      m_handler->Register(it);
      for (auto& c : it->m_children) todo.push_back(c.get());
    }
  }
  return item;
}

DDicoBase* DDicoBase::CreateChild(int kind, const Chaine& name, uint32_t flag) {
  uint32_t id = m_handler ? m_handler->NewId() : 0;
  std::unique_ptr<DDicoBase> child;
  if (m_kind == kindDico && kind == kindTable) {
    child = std::make_unique<DRubricTable>(id, name);
  } else if (m_kind == kindTable || m_kind == kindRubric) {
    if (kind >= 12 && kind <= 21) {
      auto variable = std::make_unique<DVariable>(id, name);
      variable->SetOffset(-1);
      child = std::move(variable);
    } else if (kind == kindKey) {
      child = std::make_unique<DKey>(id, name);
    } else if (kind == kindLink) {
      child = std::make_unique<DLink>(id, name);
    }
  }
  if (!child) return nullptr;
  child->m_flags = flag;
  child->SetInternalFlag(internalCreated, true);
  return AddChild(std::move(child));
}

bool DDicoBase::DeleteChild(DDicoBase* child) {
  for (auto it = m_children.begin(); it != m_children.end(); ++it) {
    if (it->get() != child) continue;
    if (m_handler) {
      std::vector<DDicoBase*> todo{child};
      while (!todo.empty()) {
        DDicoBase* item = todo.back();
        todo.pop_back();
        m_handler->Unregister(item);
        for (auto& c : item->m_children) todo.push_back(c.get());
      }
    }
    m_children.erase(it);
    m_walk = 0;
    return true;
  }
  return false;
}
