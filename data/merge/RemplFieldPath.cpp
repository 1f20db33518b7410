#include "data/merge/RemplFieldPath.h"

#include <cstring>
#include <string>
#include <utility>

#include "base/RegularFile.h"
#include "data/ErBuffer.h"
#include "data/ErField.h"
#include "data/ErFieldComposite.h"
#include "data/ErFieldLocal.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"

namespace {

using Nodes = std::vector<std::unique_ptr<RemplFieldNode>>;

RemplFieldNode* FindIn(const Nodes& nodes, const Chaine& name) {
  for (const auto& node : nodes)
    if (node->name == name) return node.get();
  return nullptr;
}

void RemoveFrom(Nodes& nodes, const Chaine& name) {
  for (auto it = nodes.begin(); it != nodes.end(); ++it)
    if ((*it)->name == name) {
      nodes.erase(it);
      return;
    }
}

RemplFieldNode* FindOrCreateIn(Nodes& nodes, const Chaine& path, bool create) {
  const int gt = path.FindChar('>');
  const Chaine head = gt < 0 ? path : path.Left(gt);
  RemplFieldNode* node = FindIn(nodes, head);
  if (!node) {
    if (!create) return nullptr;
    nodes.push_back(std::make_unique<RemplFieldNode>(head));
    node = nodes.back().get();
  }
  if (gt < 0 || gt + 1 >= path.GetLength()) return node;
  return FindOrCreateIn(node->children, path.MidFrom(gt + 1), create);
}

std::unique_ptr<RemplFieldNode> BuildGroup(const Chaine& name, DDicoBase* rubric, void* record, uint8_t flag,
                                           int build) {
  auto node = std::make_unique<RemplFieldNode>(name, flag);
  ErFieldComposite fields;
  fields.BuildFromDico(rubric, record, build);
  for (int i = 0; i < fields.GetSize(); ++i) node->AddField(fields.GetAt(i));
  return node;
}

void AddRecordIn(Nodes& nodes, const Chaine& path, DDicoBase* rubric, void* record, uint8_t flag, int build) {
  const int gt = path.FindChar('>');
  if (gt <= 0) {
    RemoveFrom(nodes, path);
    nodes.push_back(BuildGroup(path, rubric, record, flag, build));
    return;
  }
  RemplFieldNode* parent = FindOrCreateIn(nodes, path.Left(gt), true);
  AddRecordIn(parent->children, path.MidFrom(gt + 1), rubric, record, flag, build);
}

void WriteNode(const RemplFieldNode& node, const Chaine& prefix, std::string& out) {
  out += "[";
  out.append(prefix.GetString(), static_cast<size_t>(prefix.GetLength()));
  out.append(node.name.GetString(), static_cast<size_t>(node.name.GetLength()));
  out += "]\r\n";
  for (const auto& field : node.fields) {
    field->RefreshAddress();
    const Chaine value = field->GetBuffer() ? field->GetBuffer()->GetText() : Chaine();
    out.append(field->GetFieldName().GetString(), static_cast<size_t>(field->GetFieldName().GetLength()));
    out += "=";
    out.append(value.GetString(), static_cast<size_t>(value.GetLength()));
    out += "\r\n";
  }
  out += "\r\n";
  const Chaine childPrefix = prefix + node.name + ">";
  for (const auto& child : node.children) WriteNode(*child, childPrefix, out);
}

// One section of a variables text as read: its heading and its lines.
struct Section {
  Chaine path;
  std::vector<std::pair<Chaine, Chaine>> values;
};

bool IsWordChar(char c) { return static_cast<unsigned char>(c) >= 32 || c == '\t'; }

// A word of the text from `i`: characters up to a control character (TAB
// is a blank) or one of `stops`.
Chaine Word(const char* text, int length, int& i, const char* stops) {
  std::string word;
  while (i < length && IsWordChar(text[i]) && !std::strchr(stops, text[i])) {
    word += text[i] == '\t' ? ' ' : text[i];
    ++i;
  }
  return Chaine(word.data(), static_cast<int>(word.size()));
}

Chaine TrimSpaces(Chaine text) {
  text.TrimLeftChar(' ');
  text.TrimRightChar(' ');
  return text;
}

// Reads the sections of a variables text; false past a bound.
bool ReadSections(const Chaine& chaine, std::vector<Section>& sections) {
  const char* text = chaine.GetString();
  const int length = chaine.GetLength();
  if (length > RemplFieldPath::kMaxVariablesText) return false;
  for (int start = 0, line = 0; start <= length; start = line + 1) {
    line = chaine.FindChar('\n', start);
    if (line < 0) line = length;
    if (line - start > RemplFieldPath::kMaxVariablesLine) return false;
  }
  int i = 0;
  Section* current = nullptr;
  while (i < length) {
    // At the top: '[', a word, ']' opens a section; anything else is skipped.
    if (!current) {
      if (text[i] != '[') {
        ++i;
        continue;
      }
      int j = i + 1;
      const Chaine name = Word(text, length, j, "[]\n");
      if (name.IsEmpty() || j >= length || text[j] != ']') {
        i = j > i + 1 ? j : i + 1;
        continue;
      }
      if (static_cast<int>(sections.size()) >= RemplFieldPath::kMaxVariablesGroups) return false;
      if (name.CountChar('>') >= RemplFieldPath::kMaxVariablesDepth) return false;
      sections.push_back({name, {}});
      current = &sections.back();
      i = j + 1;
      continue;
    }
    // In a section, line by line, up to a line that begins with '['.
    int end = chaine.FindChar('\n', i);
    if (end < 0) end = length;
    const Chaine line(text + i, end - i);
    if (TrimSpaces(line).StartsWith("[")) {
      current = nullptr;
      continue;
    }
    const int equal = line.FindChar('=');
    if (equal >= 0) {
      int k = 0;
      const Chaine name = TrimSpaces(Word(line.GetString(), equal, k, ""));
      int v = equal + 1;
      const Chaine value = Word(line.GetString(), line.GetLength(), v, "=");
      if (!name.IsEmpty()) current->values.emplace_back(name, value);
    }
    i = end + 1;
  }
  return true;
}

}  // namespace

RemplFieldNode::RemplFieldNode(const Chaine& name, uint8_t flag) : name(name), flag(flag) {}

RemplFieldNode::RemplFieldNode(const RemplFieldNode& other) : name(other.name), flag(other.flag) {
  for (const auto& field : other.fields) AddField(*field);
  for (const auto& child : other.children) children.push_back(std::make_unique<RemplFieldNode>(*child));
}

RemplFieldNode& RemplFieldNode::operator=(const RemplFieldNode& other) {
  if (this != &other) {
    RemplFieldNode copy(other);
    name = copy.name;
    flag = copy.flag;
    fields = std::move(copy.fields);
    children = std::move(copy.children);
  }
  return *this;
}

RemplFieldNode::~RemplFieldNode() = default;

ErField* RemplFieldNode::FindField(const Chaine& fieldName) const {
  for (const auto& field : fields)
    if (field->GetFieldName() == fieldName) return field.get();
  return nullptr;
}

RemplFieldNode* RemplFieldNode::FindChild(const Chaine& childName) const { return FindIn(children, childName); }

ErField* RemplFieldNode::AddField(const ErField& field) {
  fields.emplace_back(field.Clone());
  return fields.back().get();
}

void RemplFieldNode::RemoveFields(const Chaine& fieldName) {
  for (auto it = fields.begin(); it != fields.end();)
    it = (*it)->GetFieldName() == fieldName ? fields.erase(it) : it + 1;
}

RemplFieldPath::RemplFieldPath() = default;
RemplFieldPath::~RemplFieldPath() = default;

bool RemplFieldPath::AddTable(DDicoBase* rubric, void* record) {
  if (!rubric) return false;
  return AddRecord(rubric->GetDDFName(), rubric, record, 0);
}

bool RemplFieldPath::AddLink(DDicoBase* rubric, uint32_t linkId, void* record) {
  DDicoHandler* handler = rubric ? rubric->GetDicoHandler() : nullptr;
  auto* link = dynamic_cast<DLink*>(handler ? handler->GetItem(linkId) : nullptr);
  if (!link) return false;
  DKey* key = link->GetLinkedKey();
  DDicoBase* table = key ? key->GetSubRoot() : nullptr;
  if (!table) return false;
  return AddRecord(rubric->GetDDFName() + ">" + link->GetDDFName(), table, record, 0);
}

bool RemplFieldPath::AddRecord(const Chaine& path, DDicoBase* rubric, void* record, uint8_t flag, int build) {
  AddRecordIn(m_roots, path, rubric, record, flag, build);
  return true;
}

ErField* RemplFieldPath::AddField(const Chaine& path, const ErField& field) {
  const int dot = path.FindChar('.');
  return FindOrCreateNode(dot < 0 ? path : path.Left(dot), true)->AddField(field);
}

ErField* RemplFieldPath::FindFieldAndNode(const Chaine& path, Chaine* group, const RemplFieldNode** found) const {
  const int dot = path.FindChar('.');
  if (dot < 0) {
    if (!m_current.IsEmpty())
      if (const RemplFieldNode* node = FindNode(m_current))
        if (ErField* field = node->FindField(path)) {
          if (group) *group = m_current;
          if (found) *found = node;
          return field;
        }
    for (const auto& root : m_roots)
      if (ErField* field = root->FindField(path)) {
        if (group) *group = root->name;
        if (found) *found = root.get();
        return field;
      }
    return nullptr;
  }
  const Chaine groupPath = path.Left(dot);
  const RemplFieldNode* node = FindNode(groupPath);
  ErField* field = node ? node->FindField(path.MidFrom(dot + 1)) : nullptr;
  if (field) {
    if (group) *group = groupPath;
    if (found) *found = node;
  }
  return field;
}

ErField* RemplFieldPath::FindField(const Chaine& path, Chaine* group) const {
  return FindFieldAndNode(path, group, nullptr);
}

ErField* RemplFieldPath::FindFieldAndFlag(const Chaine& path, uint8_t& flag) const {
  const RemplFieldNode* node = nullptr;
  ErField* field = FindFieldAndNode(path, nullptr, &node);
  flag = node ? node->flag : 0;
  return field;
}

RemplFieldNode* RemplFieldPath::FindNode(const Chaine& path) const {
  return FindOrCreateIn(const_cast<Nodes&>(m_roots), path, false);
}

RemplFieldNode* RemplFieldPath::FindOrCreateNode(const Chaine& path, bool create) {
  return FindOrCreateIn(m_roots, path, create);
}

void RemplFieldPath::RemoveAll() {
  m_roots.clear();
  m_current.Empty();
}

bool RemplFieldPath::ReadVariables(const Chaine& text) {
  std::vector<Section> sections;
  if (!ReadSections(text, sections)) return false;
  for (const Section& section : sections) {
    RemplFieldNode* node = FindOrCreateNode(section.path, true);
    for (const auto& [name, value] : section.values) {
      if (ErField* field = node->FindField(name)) {
        field->RefreshAddress();
        if (field->GetBuffer()) field->GetBuffer()->SetText(value);
        continue;
      }
      ErFieldLocal local(0, value.GetLength() + 1, 0);
      local.GetBuffer()->SetText(value);
      local.SetFieldName(name);
      node->AddField(local);
    }
  }
  return true;
}

bool RemplFieldPath::ReadVariablesFile(const Chaine& path) {
  std::string bytes;
  if (ReadRegularFile(path.GetString(), kMaxVariablesText, bytes) != 0) return false;
  return ReadVariables(Chaine(bytes.data(), static_cast<int>(bytes.size())));
}

Chaine RemplFieldPath::WriteVariables() const {
  std::string out;
  for (const auto& root : m_roots) WriteNode(*root, Chaine(), out);
  return Chaine(out.data(), static_cast<int>(out.size()));
}
