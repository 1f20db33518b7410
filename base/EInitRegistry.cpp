#include "base/EInitRegistry.h"

#include <cstdio>
#include <cstring>

namespace {

// Constant-initialised, so that objects may register from any static
// constructor; its destruction is registered when this library is loaded,
// before the programs' statics, and thus runs after theirs.
constinit EInitRegistry g_registry;

unsigned char FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

EInitObjectID IdFromRange(const char* text, size_t length) {
  EInitObjectID id;
  if (length > EInitObjectID::kSize - 1) length = EInitObjectID::kSize - 1;
  std::memcpy(id.text, text, length);
  id.text[length] = '\0';
  return id;
}

}  // namespace

EInitObjectID::EInitObjectID(const char* id) {
  if (id) *this = IdFromRange(id, std::strlen(id));
}

EInitObjectID EInitObjectID::FromSource(const char* sourceFile, int line) {
  EInitObjectID id;
  if (!sourceFile) sourceFile = "";
  if (line != 0)
    std::snprintf(id.text, kSize, "%.*s(%.6d)", 55, sourceFile, line);
  else
    std::snprintf(id.text, kSize, "%.*s", kSize - 1, sourceFile);
  return id;
}

int EInitObjectID::Compare(const EInitObjectID& other) const {
  for (int i = 0; i < kSize; ++i) {
    const unsigned char a = FoldAscii(static_cast<unsigned char>(text[i]));
    const unsigned char b = FoldAscii(static_cast<unsigned char>(other.text[i]));
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) break;
  }
  return 0;
}

EInitInfos::EInitInfos(EInitCallback callback_, void* data_, const char* sourceFile,
                       const char* dependencies_, int line)
    : callback(callback_),
      data(data_),
      id(EInitObjectID::FromSource(sourceFile, line)),
      dependencies(dependencies_) {}

EInitRegistry::~EInitRegistry() {
  if (m_level < kEndLevel) Term(kEndLevel);
}

EInitRegistry& EInitRegistry::Instance() { return g_registry; }

bool EInitRegistry::Register(const EInitInfos& infos) {
  const int count = GetSize();
  const int index = Find(infos.id, 3);
  if (GetSize() == count) return false;
  ElementAt(index).value = infos;
  return true;
}

void EInitRegistry::Order() {
  PTableau<int> path;
  for (int i = 0; i < GetSize(); ++i) Visit(i, path);
}

// Depth first: the dependencies, left to right, before the record itself.
// `path` holds the records being visited, to recognise a cycle.
void EInitRegistry::Visit(int index, PTableau<int>& path) {
  EInitInfos& infos = ElementAt(index).value;
  if (infos.ordered) return;
  path.Add(index);
  for (const char* name = infos.dependencies; name && *name;) {
    const char* end = std::strchr(name, ';');
    const size_t length = end ? static_cast<size_t>(end - name) : std::strlen(name);
    const int dependency = Find(IdFromRange(name, length), 0);
    name = end ? end + 1 : name + length;
    if (dependency < 0) continue;
    int onPath = 0;
    while (onPath < path.GetSize() && path[onPath] != dependency) ++onPath;
    if (onPath < path.GetSize()) {
      std::fprintf(stderr, "EInitRegistry: dependency cycle between init objects:");
      for (int i = onPath; i < path.GetSize(); ++i)
        std::fprintf(stderr, " %s ->", (*this)[path[i]].key.GetString());
      std::fprintf(stderr, " %s; the dependency of %s on %s is ignored\n",
                   (*this)[dependency].key.GetString(), infos.id.GetString(),
                   (*this)[dependency].key.GetString());
      continue;
    }
    Visit(dependency, path);
  }
  path.RemoveAt(path.GetSize() - 1);
  m_order.Add((*this)[index].key);
  infos.ordered = 1;
}

bool EInitRegistry::Call(int position, int level) {
  const EInitObjectID id = m_order[position];
  const int index = Find(id, 0);
  if (index < 0) return true;
  const EInitInfos infos = (*this)[index].value;
  return infos.callback ? infos.callback(level, infos.data) : true;
}

bool EInitRegistry::Init(int level) {
  if (m_level >= level) return true;
  m_level = level;
  Order();
  for (int i = 0; i < m_order.GetSize(); ++i) Call(i, level);
  return true;
}

bool EInitRegistry::Term(int level) {
  if (m_level >= level) return m_level == level;
  m_level = level;
  Order();
  bool released = true;
  for (int i = m_order.GetSize() - 1; i >= 0; --i)
    if (!Call(i, level)) released = false;
  return released;
}
