#pragma once
// TralonReOrgSteps: the program's conversion steps of a reorganisation.
// Each record copied from an older dossier into the new layout goes through
// every step whose version threshold lies above the stored data version,
// oldest first: renumbered codes, moved or recomputed fields, defaults of
// new fields, and records written into other tables from data that used to
// be held inline (contacts, addresses, periodic invoicing, document texts,
// article descriptions, gift articles, pictures).
//
// The launcher of the reorganisation derives from it and hands out the
// tables the steps work on; the steps keep them, and what they collect,
// for the whole run. Used by the thread that runs the reorganisation.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "base/ESortedMap.h"
#include "base/FDictionnary.h"

class DRubricTable;
class DVariable;
class EDataTable;
class EFieldSet;
class ErBuffer;

// A record handed over by the reorganisation: its table and its bytes.
struct SReOrgRecord {
  DRubricTable* rubric = nullptr;
  void* buffer = nullptr;
  int size = 0;
};

// An eco-furniture code collected from the eco-furniture table.
struct stEcoMobilier {
  char code[12] = {};
  uint8_t category = 0;
};

// Rules of business tables that some steps apply to the records they
// convert or write. The libraries of those tables register them as they
// load (business/parties, business/catalogue); a reorganisation does not
// start while one is missing.
struct TralonReOrgRules {
  // Keeps only the hash of the web password of a contact record, in place.
  bool (*protectContactWebPassword)(uint8_t* record) = nullptr;
  // The same for a representative record.
  bool (*protectRepresentantWebPassword)(uint8_t* record) = nullptr;
  // Writes the main depot into the depots table when it is missing.
  void (*createMainDepot)(EDataTable* depots) = nullptr;

  bool IsComplete() const { return protectContactWebPassword && protectRepresentantWebPassword && createMainDepot; }
};

class TralonReOrgSteps {
 public:
  // The rules of every reorganisation of the process.
  static TralonReOrgRules& Rules();

  TralonReOrgSteps();
  virtual ~TralonReOrgSteps();
  TralonReOrgSteps(const TralonReOrgSteps&) = delete;
  TralonReOrgSteps& operator=(const TralonReOrgSteps&) = delete;

  // Applies the steps to `newRecord` (changed in place) for a record read
  // as `oldRecord` from stored data of `version`.
  void ApplySteps(const SReOrgRecord& newRecord, const SReOrgRecord& oldRecord, uint32_t version);

  // Writes the five inline contacts of the old customer (or supplier)
  // record as contact records. The contacts table's buffer holds the key of
  // the party (kind and code); every contact inserted keeps it, with the
  // date and time of the migration.
  void MigrateContacts(EDataTable* contacts, bool isCustomer);
  // The category and code of the old record's eco-furniture number; false
  // when the number is not one of the eco-furniture table.
  bool ConvertEcoCode(const SReOrgRecord& oldRecord, uint8_t& category, Chaine& code);
  // Writes the pictures converted during the run into the new pictures
  // table, once every table is converted; false when one cannot be written.
  bool WriteConvertedPictures();

 protected:
  // A table of the reorganisation by name: converted already (its new
  // file, `old` false) or read in its old file (`old` true); null when the
  // reorganisation has no such table.
  virtual std::unique_ptr<EDataTable> AllocTable(const char* name, bool old) = 0;

 private:
  class Record;
  class OldValue;

  // The old record's field of that name ("name[i]" for an occurrence);
  // an empty value when the old record has none.
  OldValue Old(const char* name);
  OldValue Old(uint32_t id);
  OldValue Value(const DVariable* variable, void* data);
  bool OldExists(const char* name);
  EFieldSet& OldView();

  // The work table of that name, taken on first need and kept for the run.
  EDataTable* Table(const char* name, bool old);
  bool IsTaken(const char* name, bool old) const;
  // A table where it is stored now: its new file once the reorganisation
  // reached it, else its old file, whose records are converted later.
  EDataTable* StoredTable(const char* name);
  // The variable-length value of the old record's variable, read from the
  // old table.
  bool ReadOldValue(const DVariable* variable, std::string& out);

  void MoveInfosToDocumentTexts(Record& rec);
  void MigratePartyContacts(bool isCustomer);
  void WritePeriodicInvoicing(bool isCustomer);
  void ReadPeriodicInvoicing(Record& rec);
  void MigrateAddresses(Record& rec, bool isCustomer);
  // The old French bank identity named by `prefix` as an IBAN at `iban`,
  // the bank's name and address after it.
  void ConvertBankDetails(Record& rec, const char* prefix, int iban);
  void CreateMainDepot();
  void AddArticleDescription(Record& rec);
  void ConvertPicture(Record& rec);
  void ApplyEcoCode(Record& rec, int categoryOffset, int codeOffset);
  void NumberComponent(Record& rec);

  const SReOrgRecord* m_old = nullptr;
  std::unique_ptr<EFieldSet> m_oldView;
  bool m_oldBound = false;

  std::map<std::string, std::unique_ptr<EDataTable>> m_tables;
  struct PendingPicture {
    std::string key;
    std::vector<uint8_t> image;
  };
  std::vector<PendingPicture> m_pictures;
  bool m_contactsEmptied = false;

  FDictionnary<unsigned long> m_composites;
  FSortedMap<unsigned short, stEcoMobilier> m_ecoMobilier;
};
