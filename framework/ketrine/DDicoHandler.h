#pragma once
// DDicoHandler: the dictionary of a program or a dossier: loads and saves
// the compiled dictionary ("tralon.dic") and finds items by id.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "base/Chaine.h"

class DDico;
class DDicoBase;
class DRubricTable;

class DDicoHandler {
 public:
  DDicoHandler();
  virtual ~DDicoHandler();
  DDicoHandler(const DDicoHandler&) = delete;
  DDicoHandler& operator=(const DDicoHandler&) = delete;

  // Reads a compiled dictionary, replacing what the handler held. False
  // (the handler left empty, GetLoadError saying why) when the file is
  // missing, damaged (its checksum), of a newer format, or describes
  // something the engine cannot hold (see Check): nothing of a refused
  // file is kept. Files of the formats before the checksum are read and
  // checked all the same.
  bool Load(const Chaine& path);
  // The same from the bytes of a compiled dictionary held in memory;
  // `name` names them in the message of a refusal.
  bool LoadBuffer(const void* data, size_t size, const Chaine& name);
  // Why the last load refused its file: the file's name and what is wrong.
  // Empty after a load that succeeded.
  const Chaine& GetLoadError() const { return m_loadError; }
  // Writes the dictionary to `path` (null: the file it was loaded from).
  // `flags` and `version` are kept for callers that pass the engine's save
  // options; items created at run time (flag temporary) are not written.
  // False when the file cannot be written.
  bool Save(int flags, const char* path, int version);
  // The bytes Save writes.
  void SaveBuffer(std::vector<uint8_t>& bytes);
  const Chaine& GetPathName() const { return m_path; }

  // The first fault of a dictionary that would let a record be read or
  // written outside its bytes or a key be ordered wrongly: record sizes,
  // fields and key segments out of their records, field types, defaults,
  // segment types and lengths, names, file names and ids given twice;
  // and bounds of a value that are no numbers, on a field that holds none,
  // or with the minimum above the maximum. Empty when there is none. The compiler and the loader refuse a faulty
  // dictionary; CheckTable checks one table alone.
  static Chaine Check(const DDico& dico);
  static Chaine CheckTable(const DRubricTable& table);

  // Takes the dictionary of `other` (its tables and user version), leaving
  // `other` empty; the handler keeps its own file path.
  void Adopt(DDicoHandler& other);

  DDico* GetDico() const { return m_dico.get(); }
  // The item of that dictionary id; null when none.
  DDicoBase* GetItem(uint32_t id) const;

  // Guards walks and changes of the dictionary; recursive.
  void Lock(int) { m_mutex.lock(); }
  void UnLock(int) { m_mutex.unlock(); }

  // The categories of numeric fields and their numbers of decimals (see
  // DDico). The id of category `index`, empty past the last one.
  Chaine GetCategoryID(int index) const;
  // The name shown for a category; empty for an unknown one.
  Chaine GetCategoryDisplayName(const Chaine& id) const;
  // The category's precision as stored: 0 to 5 decimals, or 255 when it
  // is not set or the category unknown. `mode` is kept for callers that
  // pass one.
  int GetPrecision(const Chaine& id, int mode) const;
  // Sets a category's precision; -1 (or 255) gives it back the default.
  // False for an unknown category or a precision out of range.
  bool SetPrecision(const Chaine& id, int precision);
  // The precision of the categories whose own is not set.
  int GetDefaultPrecision() const;
  // The decimals a field of the category is shown with: its precision, or
  // the default one when it has none set.
  int GetShownPrecision(const Chaine& id) const;
  // Adds the categories of `other` that this dictionary lacks, with their
  // precisions; those it has keep theirs.
  void AddMissingCategories(const DDicoHandler& other);

  // The version of the dossier's data written by the program.
  uint32_t GetUserVersion() const { return m_userVersion; }
  void SetUserVersion(uint32_t version) { m_userVersion = version; }

  // The country the program runs for (ISO code); empty accepts every item.
  const Chaine& GetCountry() const { return m_country; }
  void SetCountry(const Chaine& country) { m_country = country; }

  // For items: registration of ids and a new unused id.
  void Register(DDicoBase* item);
  void Unregister(DDicoBase* item);
  uint32_t NewId();

 protected:
  // For loaders that refuse a dictionary read by another handler.
  void SetLoadError(const Chaine& error) { m_loadError = error; }

 private:
  void IndexTree();
  bool Refuse(const Chaine& name, const Chaine& what);

  std::unique_ptr<DDico> m_dico;
  std::unordered_map<uint32_t, DDicoBase*> m_items;
  uint32_t m_maxId = 0;
  uint32_t m_userVersion = 0;
  Chaine m_path;
  Chaine m_loadError;
  Chaine m_country;
  mutable std::recursive_mutex m_mutex;
};
