#include "data/CModelData.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/CodePage.h"
#include "base/NativePath.h"
#include "base/Path.h"
#include "data/ErBuffer.h"
#include "data/ErBufferFactory.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/quenti/SpecialZelkPath.h"

namespace fs = std::filesystem;

namespace {

bool Fail(Chaine* error, const Chaine& why) {
  if (error) *error = why;
  return false;
}

// Empties `target` and fills it with the records of `source`, with their
// variable-length values. The caller holds the transaction.
bool CopyRecords(EDataTable& source, EDataTable& target, Chaine* error) {
  DRubricTable* rubric = target.GetRubric();
  const Chaine& name = rubric->GetFileName();
  // The records are walked by key.
  if (rubric->GetNbKeys() == 0) return Fail(error, "la table " + name + " n'a pas de clé");
  if (source.GetRubric()->GetRecordSize() != rubric->GetRecordSize())
    return Fail(error, "la table " + name + " du modèle n'a pas la structure du dossier");
  while (target.GetFirst() >= 0)
    if (!target.DeleteOne()) return Fail(error, "la table " + name + " n'a pas pu être vidée");
  std::vector<DVariable*> blobs;
  for (int i = 0; i < rubric->GetChildCount(); ++i)
    if (auto* variable = dynamic_cast<DVariable*>(rubric->GetChild(i)); variable && variable->IsBlob())
      blobs.push_back(variable);
  for (long at = source.GetFirst(); at >= 0; at = source.GetNext()) {
    target.InitBuffer();
    target.ReceiveBuffer(source.GetBuffer());
    auto* record = static_cast<char*>(target.GetBuffer());
    for (DVariable* blob : blobs) {
      // The source's holders are the source's: the values go as copies.
      std::memset(record + blob->GetOffset(), 0, blob->GetSize());
      std::string value;
      if (source.GetBlobValue(blob->GetAccelerator(), value))
        target.SetBlobValue(blob->GetAccelerator(), value.data(), value.size());
    }
    if (target.Insert() < 0) return Fail(error, "la table " + name + " n'a pas pu être écrite");
  }
  return true;
}

template <typename... A>
Chaine Formatted(const char* format, A... args) {
  Chaine text;
  text.Format(format, args...);
  return text;
}

// UTF-8 text as Windows-1252; false on a byte sequence that is not UTF-8
// or a character that the code page lacks.
bool Utf8ToCp1252(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size();) {
    const auto lead = static_cast<unsigned char>(in[i]);
    int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > in.size()) return false;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(in[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    unsigned char byte;
    if (!UnicodeToCp1252(c, &byte)) return false;
    out.push_back(static_cast<char>(byte));
    i += length;
  }
  return true;
}

// The values of a line, separated by ';'. A value that holds a ';' is
// written between double quotes, a quote inside it doubled. False when a
// quoted value is not closed, or is followed by more than its separator.
bool SplitFields(const std::string& line, std::vector<std::string>& fields) {
  fields.clear();
  size_t at = 0;
  for (;;) {
    std::string value;
    if (at < line.size() && line[at] == '"') {
      for (++at;; ++at) {
        if (at >= line.size()) return false;
        if (line[at] != '"') {
          value += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
          value += '"';
          ++at;
        } else {
          ++at;
          break;
        }
      }
      if (at < line.size() && line[at] != ';') return false;
    } else {
      const size_t end = std::min(line.find(';', at), line.size());
      value = line.substr(at, end - at);
      at = end;
    }
    fields.push_back(std::move(value));
    if (at >= line.size()) return true;
    ++at;  // the separator
  }
}

// The range of the integer variables that reference files may fill; false
// for the other types.
bool IntegerRange(const DVariable& variable, int64_t& low, int64_t& high) {
  switch (variable.GetType()) {
    case 13: low = INT8_MIN, high = INT8_MAX; break;
    case 14: low = 0, high = UINT8_MAX; break;
    case 15: low = INT16_MIN, high = INT16_MAX; break;
    case 16: low = 0, high = UINT16_MAX; break;
    case 1:
    case 22: low = INT32_MIN, high = INT32_MAX; break;
    case 18: low = 0, high = UINT32_MAX; break;
    default: return false;
  }
  return true;
}

bool IsText(const DVariable& variable) { return variable.GetType() == 0 || variable.GetType() == 7; }

bool ParseInteger(const std::string& text, int64_t low, int64_t high, int64_t& value) {
  if (text.empty() || text.size() > 11) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  if (text[0] == '-') value = -value;
  return value >= low && value <= high;
}

// Fills the table named after `file` with its records; the caller holds
// the transaction.
bool ImportFile(ESchema& schema, const fs::path& file, Chaine* error) {
  const Chaine name = FromNativePath(file.filename().string());
  auto refuse = [&](int line, const Chaine& why) {
    Chaine where = name;
    if (line > 0) where += Formatted(", ligne %d", line);
    return Fail(error, where + " : " + why);
  };
  DRubricTable* rubric = schema.GetDico() ? schema.GetDico()->GetDico()->FindRubric(
                                                FromNativePath(file.stem().string()))
                                          : nullptr;
  if (!rubric) return refuse(0, "aucune table de ce nom dans le dictionnaire");
  EDataTable table(static_cast<int>(rubric->GetAccelerator()), &schema);
  if (table.IsError() != 0) return refuse(0, "la table ne s'ouvre pas");
  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse(0, "fichier illisible");
  std::vector<DVariable*> columns;
  std::string raw;
  for (int line = 1; std::getline(in, raw); ++line) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.empty() || raw[0] == '#') continue;
    std::string text;
    if (!Utf8ToCp1252(raw, text)) return refuse(line, "caractère absent de Windows-1252 ou texte qui n'est pas UTF-8");
    std::vector<std::string> fields;
    if (!SplitFields(text, fields)) return refuse(line, "valeur entre guillemets mal fermée");
    if (columns.empty()) {
      for (const std::string& field : fields) {
        DVariable* variable = rubric->FindVariable(Chaine(field.c_str()));
        int64_t low, high;
        if (!variable) return refuse(line, "variable " + Chaine(field.c_str()) + " inconnue");
        if (!IsText(*variable) && !IntegerRange(*variable, low, high))
          return refuse(line, "la variable " + Chaine(field.c_str()) + " n'est ni un texte ni un entier");
        columns.push_back(variable);
      }
      continue;
    }
    if (fields.size() != columns.size())
      return refuse(line, Formatted("%d valeurs au lieu de %d", static_cast<int>(fields.size()),
                                          static_cast<int>(columns.size())));
    table.InitBuffer();
    auto* record = static_cast<char*>(table.GetBuffer());
    for (size_t i = 0; i < columns.size(); ++i) {
      const DVariable& variable = *columns[i];
      std::unique_ptr<ErBuffer> buffer(CreateErBuffer(variable.GetType(), variable.GetSize(), 0));
      buffer->SetDataPtr(record + variable.GetOffset());
      int64_t low, high, value;
      if (IsText(variable)) {
        // The terminating zero takes one byte of the field.
        if (static_cast<int>(fields[i].size()) >= variable.GetSize())
          return refuse(line, Formatted("%s dépasse %d caractères", variable.GetName().GetString(),
                                              variable.GetSize() - 1));
        buffer->SetText(Chaine(fields[i].c_str()));
      } else if (IntegerRange(variable, low, high) && ParseInteger(fields[i], low, high, value)) {
        buffer->SetInt64(value);
      } else {
        return refuse(line, Formatted("%s : \"%s\" n'est pas un entier admis", variable.GetName().GetString(),
                                      fields[i].c_str()));
      }
    }
    if (table.Insert() < 0) return refuse(line, "enregistrement refusé (clé en double ?)");
  }
  if (columns.empty()) return refuse(0, "la ligne des variables manque");
  return true;
}

}  // namespace

Chaine CModelData::GetFolder() { return CombinePath(SpecialZelkPath::Get(1), kFolderName); }

bool CModelData::Build(const Chaine& folder, const Chaine& dictionary, const Chaine& references, Chaine* error) {
  std::error_code removed;
  fs::remove_all(ToNativePath(folder), removed);
  DDicoHandler dico;
  if (!dico.Load(dictionary)) return Fail(error, "le dictionnaire " + dictionary + " est illisible");
  bool made;
  {
    ESchema schema;
    made = schema.Open(&dico, folder, true) ? true : Fail(error, schema.GetError());
    made = made && (references.IsEmpty() || ImportReferences(schema, references, error));
  }
  // The lock files of the programs and of the tables written are no part
  // of the model; a refused model goes whole.
  std::vector<fs::path> locks;
  for (fs::directory_iterator it(ToNativePath(folder), removed), end; !removed && it != end; it.increment(removed))
    if (it->path().extension() == ".lck") locks.push_back(it->path());
  for (const fs::path& lock : locks) fs::remove(lock, removed);
  if (!made) fs::remove_all(ToNativePath(folder), removed);
  return made;
}

bool CModelData::ImportReferences(ESchema& schema, const Chaine& references, Chaine* error) {
  std::vector<fs::path> files;
  std::error_code listing;
  for (fs::directory_iterator it(ToNativePath(references), listing), end; !listing && it != end; it.increment(listing))
    if (it->path().extension() == ".csv") files.push_back(it->path());
  if (listing) return Fail(error, "le dossier " + references + " est illisible");
  std::sort(files.begin(), files.end());
  EDbDatabase* database = schema.GetDatabase();
  if (!database || !database->Begin()) return Fail(error, "transaction refusée");
  for (const fs::path& file : files) {
    if (!ImportFile(schema, file, error)) {
      database->Rollback();
      return false;
    }
  }
  if (database->Commit()) return true;
  database->Rollback();
  return Fail(error, "la transaction n'a pas pu être terminée");
}

bool CModelData::CopyTo(const Chaine& model, const Chaine& dataFolder) {
  const fs::path from = ToNativePath(model);
  const fs::path to = ToNativePath(dataFolder);
  std::error_code error;
  if (!fs::is_regular_file(from / ESchema::kDatabaseFile, error) || fs::exists(to, error)) return false;
  fs::create_directories(to, error);
  bool ok = !error;
  // The model's lock file belongs to the programs that read the model.
  for (fs::directory_iterator it(from, error), end; ok && !error && it != end; it.increment(error)) {
    if (it->path().filename() == ESchema::kLockFile) continue;
    fs::copy(it->path(), to / it->path().filename(), fs::copy_options::recursive, error);
    ok = !error;
  }
  ok = ok && !error;
  // Files installed read-only stay read-only in a copy: the dossier's own
  // files must be writable.
  for (fs::recursive_directory_iterator it(to, error), end; ok && !error && it != end; it.increment(error)) {
    if (it->is_symlink(error)) continue;
    fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    ok = !error;
  }
  ok = ok && !error;
  if (!ok) fs::remove_all(to, error);
  return ok;
}

CModelData::Result CModelData::ReplaceTables(const Chaine& dataFolder, const Chaine& model,
                                             const std::vector<int>& ids, Chaine* error) {
  DDicoHandler dossierDico;
  if (!dossierDico.Load(CombinePath(dataFolder, ESchema::kDictionaryFile))) {
    Fail(error, "le dictionnaire du dossier est illisible");
    return failed;
  }
  ESchema dossier;
  if (!dossier.Open(&dossierDico, dataFolder, false)) {
    Fail(error, dossier.GetError());
    return failed;
  }
  if (!dossier.SetExclusive(true)) return inUse;
  Reader reader;
  if (!reader.Open(model, error)) return failed;
  ESchema& source = reader.GetSchema();
  std::vector<std::unique_ptr<EDataTable>> targets;
  for (int id : ids) {
    targets.push_back(std::make_unique<EDataTable>(id, &dossier));
    if (targets.back()->IsError() != 0) {
      Fail(error, "table absente du dossier");
      return failed;
    }
  }
  if (targets.empty()) return replaced;
  EDataTable& first = *targets.front();
  if (!first.StartTransaction()) {
    Fail(error, "transaction refusée");
    return failed;
  }
  // Table after table inside the one transaction: a model table that is
  // missing or empty puts back the tables already replaced, so that a
  // dossier never loses its records to a model without any.
  bool ok = true;
  for (size_t i = 0; ok && i < targets.size(); ++i) {
    EDataTable from(static_cast<int>(ids[i]), &source);
    const Chaine& name = targets[i]->GetRubric()->GetFileName();
    if (from.IsError() != 0)
      ok = Fail(error, "la table " + name + " manque au modèle");
    else if (from.GetFirst() < 0)
      ok = Fail(error, "la table " + name + " du modèle est vide");
    else
      ok = CopyRecords(from, *targets[i], error);
  }
  if (ok && first.CloseTransaction()) return replaced;
  first.AbortTransaction();
  if (ok) Fail(error, "la transaction n'a pas pu être terminée");
  return failed;
}

CModelData::Reader::~Reader() {
  m_schema.Close();
  std::error_code error;
  if (!m_copy.IsEmpty()) fs::remove_all(ToNativePath(m_copy), error);
}

bool CModelData::Reader::Open(const Chaine& model, Chaine* error) {
  std::string pattern = ToNativePath(CombinePath(Chaine::GetTempPath(), "tralon-modele-XXXXXX"));
  if (!mkdtemp(pattern.data())) return Fail(error, "le dossier temporaire ne peut pas être créé");
  m_copy = FromNativePath(pattern);
  const Chaine folder = CombinePath(m_copy, kFolderName);
  if (!CopyTo(model, folder)) return Fail(error, "le modèle " + model + " est illisible");
  if (!m_dico.Load(CombinePath(folder, ESchema::kDictionaryFile)))
    return Fail(error, "le dictionnaire du modèle est illisible");
  if (!m_schema.OpenAsStored(&m_dico, folder)) return Fail(error, "modèle : " + m_schema.GetError());
  return true;
}
