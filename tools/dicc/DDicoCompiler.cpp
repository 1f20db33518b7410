// DDicoCompiler: the dictionary sources compiled into a dictionary.
#include "tools/dicc/DDicoCompiler.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

#include "base/CodePage.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/ketrine/DicoLimits.h"

namespace {

// A fault of the source; the compiler adds where it is.
struct Fault {
  std::string what;
};

[[noreturn]] void Fail(const std::string& what) { throw Fault{what}; }

// UTF-8 to Windows-1252.
Chaine ToCp1252(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    char32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else Fail("text is not UTF-8");
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) Fail("text is not UTF-8");
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    i += extra + 1;
    unsigned char b;
    if (!UnicodeToCp1252(cp, &b)) Fail("character outside Windows-1252");
    out += static_cast<char>(b);
  }
  return Chaine(out.data(), static_cast<int>(out.size()));
}

struct Token {
  std::string text;
  bool quoted = false;
};

std::vector<Token> Split(const std::string& line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') { ++i; continue; }
    if (line[i] == '#') break;
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      for (;;) {
        if (i >= line.size()) Fail("unterminated text");
        char c = line[i++];
        if (c == '"') break;
        if (c == '\\') {
          if (i >= line.size()) Fail("unterminated text");
          c = line[i++];
        }
        t.text += c;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
    }
    tokens.push_back(t);
  }
  return tokens;
}

long long Integer(const Token& t) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(t.text.c_str(), &end, 0);
  if (t.quoted || t.text.empty() || *end || errno == ERANGE) Fail("number expected: " + t.text);
  return v;
}

// A number that must lie in [low, high], as the compiled file holds it.
long long Integer(const Token& t, long long low, long long high, const std::string& what) {
  const long long v = Integer(t);
  if (v < low || v > high)
    Fail(what + " out of range: " + t.text + " (" + std::to_string(low) + " to " + std::to_string(high) + ")");
  return v;
}

// A bound of a value: a finite number written with '.'.
double Bound(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end || errno == ERANGE || !std::isfinite(value)) Fail("number expected as bound: " + text);
  return value;
}

void PutLE(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The bytes of one occurrence holding the default written as text.
Chaine DefaultBytes(const DVariable& v, const std::string& text) {
  std::string out;
  const int width = v.GetSize();
  auto number = [&]() {
    char* end = nullptr;
    long double d = std::strtold(text.c_str(), &end);
    if (text.empty() || *end) Fail("number expected as default: " + text);
    return d;
  };
  switch (v.GetType()) {
    case -1: case 0: case 7: case 9: case 21: case 30: {
      Chaine bytes = ToCp1252(text);
      int room = (v.GetType() == 0 || v.GetType() == 9) ? width - 1 : width;
      if (bytes.GetLength() > room) Fail("default longer than the field");
      out.assign(bytes.GetString(), bytes.GetLength());
      break;
    }
    case 1: case 6: case 13: case 14: case 15: case 16: case 18: case 19: case 22: case 26: case 27:
      // A whole number holds at most 64 bits.
      if (width > 8) Fail("a number default fits no field wider than 8 bytes");
      PutLE(out, static_cast<uint64_t>(std::llroundl(number())), width);
      break;
    case 12: PutLE(out, static_cast<uint64_t>(std::llroundl(number() * 1000)), 4); break;
    case 20: PutLE(out, static_cast<uint64_t>(std::llroundl(number() * 10000000)), 8); break;
    case 29: PutLE(out, static_cast<uint64_t>(std::llroundl(number() * 10000)), 8); break;
    case 2: {
      double d = static_cast<double>(number());
      out.assign(reinterpret_cast<const char*>(&d), 8);
      break;
    }
    case 23: {
      float f = static_cast<float>(number());
      out.assign(reinterpret_cast<const char*>(&f), 4);
      break;
    }
    case 4: {
      int y, m, d;
      char tail;
      if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3) Fail("date expected: " + text);
      int packed = y * 10000 + m * 100 + d;
      if (packed < DICO_MIN_DATE || packed > DICO_MAX_DATE || m < 1 || m > 12 || d < 1 || d > 31)
        Fail("date out of range: " + text);
      out += static_cast<char>(d);
      out += static_cast<char>(m);
      PutLE(out, static_cast<uint64_t>(y), 2);
      break;
    }
    case 5: {
      int h, m, s, c = 0;
      if (std::sscanf(text.c_str(), "%d:%d:%d.%d", &h, &m, &s, &c) < 3 || h > 23 || m > 59 || s > 59 || c > 99 ||
          h < 0 || m < 0 || s < 0 || c < 0)
        Fail("time expected: " + text);
      out += static_cast<char>(c);
      out += static_cast<char>(s);
      out += static_cast<char>(m);
      out += static_cast<char>(h);
      break;
    }
    default:
      if (v.IsBlob()) Fail("a blob field takes no default");
      Fail("no default for a field of type " + std::to_string(v.GetType()));
  }
  out.resize(width, '\0');
  return Chaine(out.data(), static_cast<int>(out.size()));
}

}  // namespace

struct DDicoCompiler::PendingLink {
  DLink* link;
  std::string file;
  int line;
};

// A field's category, known once every source is read.
struct DDicoCompiler::PendingCategory {
  const DVariable* variable;
  std::string file;
  int line;
};

DDicoCompiler::DDicoCompiler() = default;
DDicoCompiler::~DDicoCompiler() = default;

bool DDicoCompiler::AddSource(const std::string& name, const std::string& text) {
  m_file = name;
  m_line = 0;
  try {
    Compile(text);
  } catch (const Fault& fault) {
    m_error = m_file + ":" + std::to_string(m_line) + ": " + fault.what;
    return false;
  }
  return true;
}

bool DDicoCompiler::Finish() {
  for (const PendingLink& p : m_links) {
    if (p.link->GetLinkedKey()) continue;
    m_error = p.file + ":" + std::to_string(p.line) + ": the link names no table key of the dictionary";
    return false;
  }
  for (const PendingCategory& p : m_categoryUses) {
    if (m_handler.GetDico()->FindCategory(p.variable->GetCategory())) continue;
    m_error = p.file + ":" + std::to_string(p.line) + ": category \"" + p.variable->GetCategory().GetString() +
              "\" is none of the dictionary's";
    return false;
  }
  const Chaine fault = DDicoHandler::Check(*m_handler.GetDico());
  if (!fault.IsEmpty()) {
    m_error = std::string("dictionary: ") + fault.GetString();
    return false;
  }
  return true;
}

void DDicoCompiler::Compile(const std::string& text) {
  auto claim = [&](const Token& t) {
    const auto id = static_cast<uint32_t>(Integer(t, 1, 0x7FFFFFFF, "dictionary id"));
    if (!m_ids.insert(id).second) Fail("dictionary id used twice: " + std::to_string(id));
    return id;
  };
  std::istringstream in(text);
  std::unique_ptr<DRubricTable> table;
  DKey* key = nullptr;
  bool sized = false;
  bool settings = false;  // the source gives categories or the default precision
  std::string line;
  while (std::getline(in, line)) {
    ++m_line;
    std::vector<Token> t = Split(line);
    if (t.empty()) continue;
    const std::string& word = t[0].text;
    auto need = [&](size_t n) {
      if (t.size() < n) Fail("missing values after " + word);
    };
    if (word == "version" && !table) {
      need(2);
      if (m_versioned) Fail("the version is given twice");
      m_handler.SetUserVersion(static_cast<uint32_t>(Integer(t[1], 0, 0xFFFFFFFFLL, "version")));
      m_versioned = true;
      continue;
    }
    if (word == "precision" && !table) {
      need(2);
      if (m_precisionGiven) Fail("the default precision is given twice");
      m_handler.GetDico()->SetDefaultPrecision(static_cast<int>(Integer(t[1], 0, DDico::kMaxPrecision, "precision")));
      m_precisionGiven = true;
      settings = true;
      continue;
    }
    if (word == "category" && !table) {
      need(2);
      DDico::Category category;
      category.id = ToCp1252(t[1].text);
      if (!t[1].quoted || category.id.IsEmpty()) Fail("a category is named by a text");
      category.name = category.id;
      size_t i = 2;
      if (i < t.size() && t[i].quoted) category.name = ToCp1252(t[i++].text);
      for (; i < t.size(); ++i) {
        if (t[i].text != "decimals" || i + 1 >= t.size()) Fail("category \"<id>\" [\"<name>\"] [decimals <d>]");
        category.precision = static_cast<uint8_t>(Integer(t[++i], 0, DDico::kMaxPrecision, "decimals"));
      }
      if (m_handler.GetDico()->FindCategory(category.id)) Fail("category given twice: " + t[1].text);
      m_handler.GetDico()->GetCategories().push_back(category);
      settings = true;
      continue;
    }
    if (word == "table") {
      need(3);
      if (table) Fail("one table per file");
      table = std::make_unique<DRubricTable>(claim(t[1]), ToCp1252(t[2].text));
      table->SetFileName(table->GetName());
      continue;
    }
    if (!table) Fail("the file must start with a table line");
    if (word == "version" || word == "precision" || word == "category") Fail(word + " has no place in a table's file");
    if (word == "file") {
      need(2);
      table->SetFileName(ToCp1252(t[1].text));
    } else if (word == "size") {
      need(2);
      if (sized) Fail("the record size is given twice");
      table->SetRecordSize(static_cast<int>(Integer(t[1], 1, DICO_MAX_RECORD_SIZE, "record size")));
      sized = true;
    } else if (word == "header") {
      need(2);
      table->SetHeader(ToCp1252(t[1].text));
    } else if (word == "native") {
      need(3);
      table->SetNativeHeader(ToCp1252(t[1].text));
      table->SetNativeDescription(ToCp1252(t[2].text));
    } else if (word == "flags") {
      need(2);
      table->SetFlags(static_cast<uint32_t>(Integer(t[1], 0, 0xFFFFFFFFLL, "flags")));
    } else if (word == "country") {
      need(2);
      table->SetCountry(ToCp1252(t[1].text));
    } else if (word == "macros") {
      need(2);
      table->SetMacros(ToCp1252(t[1].text));
    } else if (!sized && (word == "var" || word == "key" || word == "link")) {
      Fail("the record size must come before the fields");
    } else if (word == "var") {
      need(3);
      auto v = std::make_unique<DVariable>(claim(t[1]), ToCp1252(t[2].text));
      if (table->FindVariable(v->GetName())) Fail("variable named twice: " + t[2].text);
      bool typed = false, placed = false, hasWidth = false;
      std::string def, min, max;
      bool hasDefault = false;
      for (size_t i = 3; i < t.size(); ++i) {
        const std::string& option = t[i].text;
        if (option == "calc") {
          v->SetStorageKind(DVariable::storageCalculated);
          continue;
        }
        if (i + 1 >= t.size()) Fail("missing value after " + option);
        const Token& value = t[++i];
        if (option == "type") {
          v->SetType(static_cast<int16_t>(Integer(value, -1, 37, "type")));
          typed = true;
        } else if (option == "offset") {
          v->SetOffset(static_cast<int>(Integer(value, 0, DICO_MAX_RECORD_SIZE, "offset")));
          placed = true;
        } else if (option == "width") {
          v->SetSize(static_cast<int>(Integer(value, 1, DICO_MAX_RECORD_SIZE, "width")));
          hasWidth = true;
        } else if (option == "decimals") {
          v->SetDecimals(static_cast<int>(Integer(value, 0, 0xFFFF, "decimals")));
        } else if (option == "repeat") {
          v->SetRepetitions(static_cast<int>(Integer(value, 1, 0xFFFF, "repeat")));
        } else if (option == "default") {
          def = value.text;
          hasDefault = true;
        } else if (option == "caption") {
          v->SetHeader(ToCp1252(value.text));
        } else if (option == "flags") {
          v->SetFlags(static_cast<uint32_t>(Integer(value, 0, 0xFFFFFFFFLL, "flags")));
          if (v->HasMinMax()) Fail("the bounds of a value are given by min and max, not by flags");
        } else if (option == "min" || option == "max") {
          (option == "min" ? min : max) = value.text;
        } else if (option == "category") {
          if (!value.quoted || value.text.empty()) Fail("a category is named by a text");
          v->SetCategory(ToCp1252(value.text));
        } else {
          Fail("unknown variable option: " + option);
        }
      }
      if (!typed || !hasWidth || (!placed && !v->IsDicoCalc())) Fail("a variable needs type, offset and width");
      if (!v->IsBufferOK()) Fail("no field type " + std::to_string(v->GetType()));
      if (!v->IsDicoCalc() &&
          int64_t{v->GetOffset()} + int64_t{v->GetSize()} * v->GetRepetitions() > table->GetRecordSize())
        Fail("variable " + t[2].text + " lies outside the record");
      v->SetDefault(hasDefault ? DefaultBytes(*v, def) : Chaine(std::string(v->GetSize(), '\0').data(), v->GetSize()));
      if (!min.empty() || !max.empty()) {
        if (min.empty() || max.empty()) Fail("min and max go together");
        if (!v->IsNumber()) Fail("only a number takes min and max");
        const double low = Bound(min), high = Bound(max);
        if (low > high) Fail("min " + min + " above max " + max);
        v->SetMinMax(low, high);
      }
      if (!v->GetCategory().IsEmpty()) {
        if (!v->IsNumber()) Fail("only a number takes a category");
        m_categoryUses.push_back({v.get(), m_file, m_line});
      }
      table->AddChild(std::move(v));
    } else if (word == "key") {
      need(2);
      auto k = std::make_unique<DKey>(0, ToCp1252("key" + t[1].text));
      k->SetNumber(static_cast<int>(Integer(t[1], 0, 0xFFFF, "key number")));
      if (table->GetKey(k->GetNumber())) Fail("key number used twice");
      int flags = DKey::keyDuplicates;
      for (size_t i = 2; i < t.size(); ++i) {
        if (t[i].text == "unique") flags &= ~DKey::keyDuplicates;
        else if (t[i].text == "modifiable") flags |= DKey::keyModifiable;
        else if (t[i].text == "nullable") flags |= DKey::keyNullable;
        else if (t[i].text == "autoinc") flags |= DKey::keyAutoIncrement;
        else Fail("unknown key option: " + t[i].text);
      }
      k->SetKeyFlags(flags);
      key = static_cast<DKey*>(table->AddChild(std::move(k)));
    } else if (word == "seg") {
      need(2);
      if (!key) Fail("a segment needs a key above it");
      DKeySegment seg;
      size_t i = 1;
      if (t[1].text == "offset") {
        need(7);
        if (t[3].text != "length" || t[5].text != "type") Fail("seg offset <o> length <l> type <t>");
        seg.offset = static_cast<int>(Integer(t[2], 0, DICO_MAX_RECORD_SIZE, "offset"));
        seg.length = static_cast<int>(Integer(t[4], 1, DICO_MAX_RECORD_SIZE, "length"));
        seg.type = static_cast<int16_t>(Integer(t[6], -1, 37, "type"));
        i = 7;
      } else {
        seg.variable = table->FindVariable(ToCp1252(t[1].text));
        if (!seg.variable) Fail("no variable " + t[1].text);
        if (seg.variable->IsDicoCalc()) Fail("a calculated variable cannot be a segment");
        seg.offset = seg.variable->GetOffset();
        seg.length = seg.variable->GetSize();
        seg.type = seg.variable->GetType();
        i = 2;
      }
      for (; i < t.size(); ++i) {
        if (t[i].text == "desc") seg.descending = true;
        else if (t[i].text == "nocase") seg.noCase = true;
        else Fail("unknown segment option: " + t[i].text);
      }
      if (DKey::OrderOf(seg.type) == DSegmentOrder::none)
        Fail("a field of type " + std::to_string(seg.type) + " cannot be a segment");
      if (!DKey::CanOrder(seg.type, seg.length))
        Fail("a segment of type " + std::to_string(seg.type) + " cannot be ordered on " + std::to_string(seg.length) +
             " bytes");
      if (int64_t{seg.offset} + seg.length > table->GetRecordSize()) Fail("segment outside the record");
      key->AddSegment(seg);
    } else if (word == "link") {
      need(9);
      if (t[3].text != "var" || t[5].text != "table" || t[7].text != "key")
        Fail("link <id> <name> var <variable> table <table id> key <number>");
      auto link = std::make_unique<DLink>(claim(t[1]), ToCp1252(t[2].text));
      link->SetVariable(table->FindVariable(ToCp1252(t[4].text)));
      if (!link->GetVariable()) Fail("no variable " + t[4].text);
      link->SetLinkedTable(static_cast<uint32_t>(Integer(t[6], 1, 0x7FFFFFFF, "table id")),
                           static_cast<int>(Integer(t[8], 0, 0xFFFF, "key number")));
      for (size_t i = 9; i < t.size(); i += 2) {
        if (t[i].text != "caption" || i + 1 >= t.size()) Fail("link options: caption \"<text>\"");
        link->SetHeader(ToCp1252(t[i + 1].text));
      }
      m_links.push_back({static_cast<DLink*>(table->AddChild(std::move(link))), m_file, m_line});
    } else {
      Fail("unknown statement: " + word);
    }
  }
  if (!table) {
    if (m_versioned || settings) return;
    Fail("no table in the file");
  }
  if (!sized) Fail("the table needs a record size");
  for (int i = 0; i < table->GetChildCount(); ++i) {
    DDicoBase* item = table->GetChild(i);
    if (item->GetKind() == DDicoBase::kindKey && static_cast<DKey*>(item)->GetNbSegments() == 0)
      Fail("a key without segments");
  }
  const Chaine fault = DDicoHandler::CheckTable(*table);
  if (!fault.IsEmpty()) Fail(fault.GetString());
  DDico* dico = m_handler.GetDico();
  if (dico->FindRubric(table->GetName())) Fail("table named twice");
  for (int i = 0; i < dico->GetNbRubrics(); ++i)
    if (dico->GetRubric(i)->GetFileName().EqualsNoCase(table->GetFileName()))
      Fail("file name " + std::string(table->GetFileName().GetString()) + " taken by table " +
           dico->GetRubric(i)->GetName().GetString());
  dico->AddChild(std::move(table));
}
