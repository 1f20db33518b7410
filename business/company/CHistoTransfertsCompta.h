#pragma once
// The history of the accounting transfers: one record per transfer, and
// link tables that keep a copy of every entry, due date, payment and
// analytic line the transfer produced, under the transfer's id. An earlier
// transfer can be exported again from its history; purging a transfer
// takes its links with it. While a transfer keeps its history, the entry
// algorithms merge successive lines of one grouping key and account into
// one entry, netting debit against credit.
#include <cstdint>

#include "base/sDate.h"
#include "business/company/CTransfertTables.h"
#include "business/company/EcritureTransfert.h"
#include "business/company/IAlgoModif.h"
#include "data/GDataTable.h"
#include "dict/AnalytiquesCompta.h"
#include "dict/EcheancesCompta.h"
#include "dict/EcrituresCompta.h"
#include "dict/HistoTransfertsCompta.h"
#include "dict/ReglementsCompta.h"


class CHistoTransfertsCompta : public GDataTable {
 public:
  static constexpr int kTableId = dict::HistoTransfertsCompta::kTableId;
  static constexpr int kIdTransfert = dict::HistoTransfertsCompta::LignesAnalytiquePointageRegl.offset;
  static constexpr int kOptions = dict::HistoTransfertsCompta::TicketCaisse.offset;
  static constexpr int kNbOptions = 7;
  static constexpr int kOptions2 = dict::HistoTransfertsCompta::Analytique.offset;
  static constexpr int kNbOptions2 = 5;
  static constexpr int kTexte = dict::HistoTransfertsCompta::CharactersPremierNumeroPiece.offset;
  static constexpr int kTailleTexte = dict::HistoTransfertsCompta::CharactersPremierNumeroPiece.width + 1;

  // What a transfer gives the history.
  struct Options {
    sDate debut;
    sDate fin;
    uint8_t options[kNbOptions] = {};
    int32_t type = 0;
    uint8_t options2[kNbOptions2] = {};
    char texte[kTailleTexte] = {};
  };

  CHistoTransfertsCompta();
  // A history object whose buffer is a copy of `record` (to print an
  // earlier transfer).
  explicit CHistoTransfertsCompta(const uint8_t* record);

  bool IsHistorise() const { return m_historise != 0; }
  void SetHistorise(bool on) { m_historise = on ? 1 : 0; }
  // The id of the current history record.
  int32_t GetIdTransfert() const;

  // A new history record for a transfer, dated today, the engine giving
  // its id: its position, -1 when the history is not kept or the insertion
  // fails.
  long NoteTransfert(const Options& options);
  // The history record and every link record of its id, in one
  // transaction; nothing is deleted while the history is not kept.
  bool DeleteOne(long position = -1) override;

 private:
  uint8_t m_historise = 1;
};

// A link table: the records of one transfer, by the transfer id at the
// start of the record on key `Key`.
template <int Id, int Key, int Header>
class CLienTransfertCompta : public GDataTable {
 public:
  static constexpr int kTableId = Id;
  static constexpr int kCleTransfert = Key;
  static constexpr int kEntete = Header;

  CLienTransfertCompta() : GDataTable(Id) {}
  // Restricts the transfer key to `id`, in key order.
  void SetRangeTransfert(int32_t id) { SetKeyRange(Key, &id, sizeof id, nullptr, 0); }

 protected:
  uint8_t* Record() { return static_cast<uint8_t*>(GetBuffer()); }
  // Inserts `record` (`size` bytes after the header) for the current
  // transfer; -1, nothing written, while the history is not kept. A
  // header that starts with the record's own id takes `id` (0: the
  // engine's next).
  long AjouterLien(const void* record, int size, CHistoTransfertsCompta& histo, int32_t id = 0);
  // Rewrites the record at `position` with `size` bytes of `record`.
  long ModifierLien(long position, const void* record, int size);
};

class CEcrituresCompta : public CLienTransfertCompta<dict::EcrituresCompta::kTableId, 1, dict::EcrituresCompta::LigneEntree.offset> {
 public:
  // The entry of the current record.
  uint8_t* Entree() { return Record() + kEntete; }
  // The first record of the transfer with `key` (63 bytes) whose currency
  // is the key's; -1 when none.
  long Find(CHistoTransfertsCompta& histo, const uint8_t* key);
  long Ajouter(const uint8_t* entry, CHistoTransfertsCompta& histo);
  // The same under the id `id`, one the table does not hold (a copy of
  // many entries gives them in turn, the next after the highest).
  long Ajouter(const uint8_t* entry, CHistoTransfertsCompta& histo, int32_t id);
  // The highest id stored, 0 when there is none; -1 when it cannot be read.
  int32_t DernierId();
  long Modifier(long position, const uint8_t* entry, CHistoTransfertsCompta& histo);
};

class CEcheancesCompta : public CLienTransfertCompta<dict::EcheancesCompta::kTableId, 0, dict::EcheancesCompta::DateEchTransfert.offset> {
 public:
  static constexpr int kTaille = dict::EcheancesCompta::DateEchTransfert.width;
  long Ajouter(const uint8_t* record, CHistoTransfertsCompta& histo) { return AjouterLien(record, kTaille, histo); }
  const uint8_t* Echeance() { return Record() + kEntete; }
};

class CReglementsCompta : public CLienTransfertCompta<dict::ReglementsCompta::kTableId, 0, dict::ReglementsCompta::ReglTransfert.offset> {
 public:
  static constexpr int kTaille = dict::ReglementsCompta::ReglTransfert.width;
  long Ajouter(const uint8_t* record, CHistoTransfertsCompta& histo) { return AjouterLien(record, kTaille, histo); }
  const uint8_t* Reglement() { return Record() + kEntete; }
};

// The analytic lines: one record size, 128 bytes after the transfer id, on
// insert, on update and on re-transfer.
class CAnalytiquesCompta
    : public CLienTransfertCompta<dict::AnalytiquesCompta::kTableId, 0, dict::AnalytiquesCompta::LigneAnalytiqueTransfert.offset> {
 public:
  static constexpr int kTaille = dict::AnalytiquesCompta::LigneAnalytiqueTransfert.width;
  // The bytes of the line on key 1 after the transfer id: four int32 and
  // an int16.
  static constexpr int kTailleCle = dict::AnalytiquesCompta::Key1.length - dict::AnalytiquesCompta::Key0.length;
  long Ajouter(const uint8_t* record, CHistoTransfertsCompta& histo) { return AjouterLien(record, kTaille, histo); }
  // The first record of the transfer on key 1 with the line's first bytes.
  long Find(CHistoTransfertsCompta& histo, const uint8_t* record);
  long Modifier(long position, const uint8_t* record, CHistoTransfertsCompta& histo);
  const uint8_t* Ligne() { return Record() + kEntete; }
};

// Parameter of the entry merging.
class CParamTraitementEcriture : public IParamAlgoModif {
 public:
  const uint8_t* nouvelle = nullptr;  // the new line (an entry), the caller's
  uint8_t* cumul = nullptr;           // the accumulated entry, in the target's buffer
  long position = -1;                 // of the accumulated record, -1 when none
  bool sansCumul = false;             // a group code changed: no merge
  GDataTable* table = nullptr;        // the target table
  // The accumulated entry keeps its own label, its first characters
  // followed by "(...)" once a line of another label joined it; else it
  // takes the new line's label.
  bool garderLibelle = false;
};

class CParamTraitementEcritureHistorisee : public CParamTraitementEcriture {
 public:
  CEcrituresCompta* ecritures = nullptr;
  CHistoTransfertsCompta* histo = nullptr;
};

class CParamTraitementEcritureNormal : public CParamTraitementEcriture {
 public:
  long compteur = 0;  // records written
};

// The merge of a new line into the accumulated entry (Execute): a line
// without amounts is dropped; a first line, a line in another currency or
// one that must not be merged is inserted; else debit and credit are added,
// rounded to the amount decimals, and netted, the quantities added, and the
// entry updated, or deleted when both come to 0 (the position then is -1).
// Execute returns the position of the record written, -1 when there is
// none.
class AlgoTraitementEcriture : public IAlgoModif {
 public:
  void SetParam(IParamAlgoModif* param) override;
  int Execute() override;

 protected:
  virtual long LockEcriture();
  virtual long UpdateEcriture();
  virtual long InsertEcriture() = 0;
  virtual bool DeleteEcriture();

  CParamTraitementEcriture* m_param = nullptr;
};

class AlgoTraitementEcritureHistorisee : public AlgoTraitementEcriture {
 public:
  void SetParam(IParamAlgoModif* param) override;

 protected:
  long UpdateEcriture() override;
  long InsertEcriture() override;

 private:
  CParamTraitementEcritureHistorisee* m_histoParam = nullptr;
};

// The same merge straight into an entries table (an id, then the entry).
class AlgoTraitementEcritureNormal : public AlgoTraitementEcriture {
 protected:
  long InsertEcriture() override;
  bool DeleteEcriture() override;
};

class CTransfertCompta : public IAlgoModif {};

// Parameter of the re-transfer: the history positioned on the transfer to
// repeat, and the four work tables to fill.
class CParamTransfertRizoreZvecRetransfert : public IParamAlgoModif {
 public:
  CHistoTransfertsCompta* histo = nullptr;
  CTransfert* ecritures = nullptr;
  CTransEch* echeances = nullptr;
  CTransReg* reglements = nullptr;
  CTransAna* analytiques = nullptr;
};

// Loads an earlier transfer's entries, due dates, payments and analytic
// lines from the history into the work tables, each table in one
// transaction; the number of entries loaded, -1 when a table could not be
// filled (the tables filled before are kept: they are the run's own).
class CTransfertRizoreZvecRetransfert : public CTransfertCompta {
 public:
  void SetParam(IParamAlgoModif* param) override;
  int Execute() override;

 private:
  CParamTransfertRizoreZvecRetransfert* m_param = nullptr;
};
