// The numbering of documents and vouchers by the counters of the company
// record, and the chronology of invoices and register tickets.
#include <algorithm>
#include <cstring>

#include "business/company/CSociete.h"
#include "business/company/PieceStockee.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/SystemHelpers.h"
#include "dict/AbtUsage.h"
#include "dict/Avoirs.h"
#include "dict/BonAchats.h"
#include "dict/Piece.h"
#include "dict/Societe.h"

namespace {

enum : unsigned {
  kDateAnterieure = 6568,
  kDateAnterieureTicket = 6665,
  kQuestionFacture = 6783,
  kQuestionAcompte = 6784,
  kQuestionTicket = 6950,
  kJournalFacture = 6785,
  kJournalAcompte = 6786,
};

// Document types.
constexpr uint8_t kAcompte = 19, kFacture = 23, kTicket = 24;

// Tables and their fields.
constexpr int kPiecesSocieteNumerotation = dict::Piece::kTableId;
constexpr int kBonsAchat = dict::BonAchats::kTableId;
constexpr int kAvoirs = dict::Avoirs::kTableId;
constexpr int kAbtUsages = dict::AbtUsage::kTableId;
constexpr int kPrefixePiece = dict::Piece::PrefixePiece.offset, kNumeroPiece = dict::Piece::NumeroPiece.offset, kDatePiece = dict::Piece::DatePiece.offset;
constexpr int kCleDate = 1;
constexpr int kNumTicket = dict::Piece::NumTicket.offset;

// Counters of the company record without prefix.
constexpr int kNumBonAchat1 = dict::Societe::NumBonAchat1.offset, kNumBonAchat2 = dict::Societe::NumBonAchat2.offset, kNumAvoirClient = dict::Societe::NumAvoirClient.offset;

constexpr int kTaillePrefixe = CSociete::kTaillePrefixe;

template <typename T>
T Lire(const void* record, int offset) {
  T value;
  std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof value);
  return value;
}

template <typename T>
void Ecrire(void* record, int offset, T value) {
  std::memcpy(static_cast<uint8_t*>(record) + offset, &value, sizeof value);
}

// Whether one more than `number` stays within the counters' limit.
bool PeutSuivre(int32_t number) { return static_cast<uint32_t>(number) < CSociete::kNumeroMax; }

}  // namespace

long CSociete::RelireSociete(bool lock) {
  // Read to be written again: beside other transactions, with its row held
  // to the end of the transaction, so that no other station takes a number
  // meanwhile and a number not stored goes back with the rollback.
  LockRowsRead(lock);
  long pos = GetEqual(0, &kNumero, sizeof kNumero);
  if (pos >= 0 && lock) {
    if (Lock(pos, true) < 0) {
      pos = -1;
    } else {
      pos = GetEqual(0, &kNumero, sizeof kNumero);
      if (pos < 0) Unlock();
    }
  }
  LockRowsRead(false);
  return pos;
}

int32_t CSociete::GetSequenceSepa(const EDate& today) {
  namespace S = dict::Societe;
  if (RelireSociete(false) < 0) return 1;
  const sDate stored = RecordGet<sDate>(Record(), S::SepaDateSequence.offset);
  const int32_t sequence = RecordGet<int32_t>(Record(), S::SepaSequence.offset);
  return stored == today.GetSDate() && sequence > 0 ? sequence : 1;
}

bool CSociete::AvancerSequenceSepa(const EDate& today) {
  namespace S = dict::Societe;
  const long pos = RelireSociete(true);
  if (pos < 0) return false;
  const sDate stored = RecordGet<sDate>(Record(), S::SepaDateSequence.offset);
  int32_t sequence = RecordGet<int32_t>(Record(), S::SepaSequence.offset);
  if (stored != today.GetSDate() || sequence <= 0) sequence = 1;
  RecordPut<sDate>(Record(), S::SepaDateSequence.offset, today.GetSDate());
  RecordPut<int32_t>(Record(), S::SepaSequence.offset, sequence + 1);
  return EcrireSociete(pos, true);
}

bool CSociete::EcrireSociete(long pos, bool locked) {
  const bool written = Update(pos) >= 0;
  if (locked) Unlock();
  return written;
}

void CSociete::AfficherNumeroDepasse(QWidget* parent, unsigned long maximum) {
  Chaine message;
  message.FormatId(kNumeroDepasse, maximum);
  EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                0);
}

bool CSociete::GetNumeroPiece(QWidget* parent, uint8_t type, void* out, bool store, bool alreadyLocked) {
  const int offset = GetOffsetCompteur(type);
  if (offset < 0) return true;
  const bool lock = store && !alreadyLocked;
  const long pos = RelireSociete(lock);
  if (pos < 0) return false;
  uint8_t* r = Record();
  char prefix[kTaillePrefixe];
  std::memcpy(prefix, r + offset, kTaillePrefixe);
  int32_t number = Lire<int32_t>(r, offset + kTaillePrefixe);
  // The highest number in use may lie beyond the counter.
  if (PeutSuivre(number)) IsNumeroLibre(type, prefix, number);
  if (!PeutSuivre(number)) {
    if (lock) Unlock();
    AfficherNumeroDepasse(parent, kNumeroMax + 1ul);
    return false;
  }
  StoreNumeroPiece(type, prefix, number + 1);
  std::memcpy(out, r + offset, kTaillePrefixe + sizeof(int32_t));
  return !store || EcrireSociete(pos, lock);
}

bool CSociete::NumeroterPiece(QWidget* parent, EDataTable* documents, const Chaine& name, bool alreadyLocked) {
  auto* header = static_cast<uint8_t*>(documents->GetBuffer());
  if (!GetNumeroPiece(parent, header[0], header + kPrefixePiece, true, alreadyLocked)) return false;
  CheckChronologiePiece(parent, header[0], Lire<EDate>(header, kDatePiece), name, documents, parent == nullptr);
  return true;
}

bool CSociete::RendreNumeroPiece(uint8_t type, const char* prefix, int32_t number, bool alreadyLocked) {
  const long pos = RelireSociete(!alreadyLocked);
  if (pos < 0) return false;
  const int offset = GetOffsetCompteur(type);
  const uint8_t* r = Record();
  // Only the last number the counter gave comes back: one given since to
  // another document, even not yet stored, must not be given twice.
  if (offset >= 0 && std::strncmp(reinterpret_cast<const char*>(r + offset), prefix, kTaillePrefixe) == 0 &&
      Lire<int32_t>(r, offset + kTaillePrefixe) == number) {
    char entry[kTaillePrefixe] = {};
    std::memcpy(entry, prefix, strnlen(prefix, kTaillePrefixe));
    int32_t previous = number - 1;
    if (IsNumeroLibre(type, entry, previous)) StoreNumeroPiece(type, entry, previous);
  }
  return EcrireSociete(pos, !alreadyLocked);
}

bool CSociete::SetNumeroPiece(uint8_t type, const void* prefixAndNumber, bool alreadyLocked) {
  const long pos = RelireSociete(!alreadyLocked);
  if (pos < 0) return false;
  char prefix[kTaillePrefixe];
  std::memcpy(prefix, prefixAndNumber, kTaillePrefixe);
  int32_t number = Lire<int32_t>(prefixAndNumber, kTaillePrefixe);
  IsNumeroLibre(type, prefix, number);
  StoreNumeroPiece(type, prefix, number);
  return EcrireSociete(pos, !alreadyLocked);
}

bool CSociete::GetNumeroBonAchat(int kind, int32_t& out, bool store, bool alreadyLocked) {
  const bool lock = store && !alreadyLocked;
  const long pos = RelireSociete(lock);
  if (pos < 0) return false;
  const int offset = kind == 1 ? kNumBonAchat1 : kind == 2 ? kNumBonAchat2 : -1;
  int32_t number = offset >= 0 ? Lire<int32_t>(Record(), offset) : 0;
  GDataTable vouchers(kBonsAchat);
  const auto kindByte = static_cast<uint8_t>(kind);
  vouchers.SetKeyRange(0, &kindByte, 1, nullptr, 0);
  if (vouchers.GetLast() >= 0) number = std::max(number, Lire<int32_t>(vouchers.GetBuffer(), 1));
  if (!PeutSuivre(number)) {
    if (lock) Unlock();
    AfficherNumeroDepasse(nullptr, kNumeroMax + 1ul);
    return false;
  }
  out = number + 1;
  if (offset >= 0) Ecrire(Record(), offset, out);
  return !store || EcrireSociete(pos, lock);
}

bool CSociete::GetNumeroAvoir(int32_t& out, bool store, bool alreadyLocked) {
  const bool lock = store && !alreadyLocked;
  const long pos = RelireSociete(lock);
  if (pos < 0) return false;
  int32_t number = Lire<int32_t>(Record(), kNumAvoirClient);
  GDataTable vouchers(kAvoirs);
  if (vouchers.GetLast(0) >= 0) number = std::max(number, Lire<int32_t>(vouchers.GetBuffer(), 0));
  if (!PeutSuivre(number)) {
    if (lock) Unlock();
    AfficherNumeroDepasse(nullptr, kNumeroMax + 1ul);
    return false;
  }
  out = number + 1;
  Ecrire(Record(), kNumAvoirClient, out);
  return !store || EcrireSociete(pos, lock);
}

bool CSociete::SetDernierNumeroAvoir(int32_t number) {
  const long pos = RelireSociete(true);
  if (pos < 0) return false;
  Ecrire(Record(), kNumAvoirClient, number);
  return EcrireSociete(pos, true);
}

void CSociete::SetNumeroAbtUsage(int32_t number) {
  if (RelireSociete(false) >= 0) Ecrire(Record(), kNumAbtUsage, number - 1);
}

int32_t CSociete::GetNumeroAbtUsage() {
  if (RelireSociete(false) < 0) return -1;
  int32_t number = Lire<int32_t>(Record(), kNumAbtUsage) + 1;
  GDataTable usages(kAbtUsages);
  if (usages.GetLast(0) >= 0) number = std::max(number, Lire<int32_t>(usages.GetBuffer(), 0) + 1);
  return number == 0 ? 1 : number;
}

bool CSociete::CheckChronologieType(QWidget* parent, uint8_t last, const EDate& date, const Chaine& name,
                                    EDataTable* documents, bool silent, unsigned logId, unsigned errorId,
                                    unsigned questionId, bool& itself) {
  itself = false;
  std::unique_ptr<GDataTable> ouverte;
  if (!m_tablesNumerotation) ouverte = std::make_unique<GDataTable>(kPiecesSocieteNumerotation);
  GDataTable& pieces = ouverte ? *ouverte : TableChronologie();
  pieces.SetKeyRange(kCleDate, &last, 1, nullptr, 0);
  if (pieces.GetLast() < 0) return true;
  const auto* found = static_cast<const uint8_t*>(pieces.GetBuffer());
  const EDate lastDate = Lire<EDate>(found, kDatePiece);
  if (!(date < lastDate)) return true;
  if (documents) {
    const auto* header = static_cast<const uint8_t*>(documents->GetBuffer());
    if (std::memcmp(header + kPrefixePiece, found + kPrefixePiece, kTaillePrefixe + sizeof(int32_t)) == 0 &&
        Lire<EDate>(header, kDatePiece) == lastDate) {
      itself = true;
      return true;
    }
  }
  const Chaine lastTitle = TitrePieceStockee(found);
  const Chaine lastText = lastDate.DateToString();
  Chaine message;
  if (silent) {
    const auto* header = static_cast<const uint8_t*>(documents->GetBuffer());
    message.FormatId(logId, TitrePieceStockee(header).GetString(), date.DateToString().GetString(), lastTitle.GetString(),
                     lastText.GetString());
    AddEventToLog(name, message, Chaine(), false);
    return true;
  }
  if (!Record()[kChronoAvertissement]) {
    if (errorId == kDateAnterieureTicket)
      message.FormatId(errorId, date.DateToString().GetString(), static_cast<int>(Lire<int16_t>(found, kNumTicket)),
                       lastText.GetString());
    else
      message.FormatId(errorId, date.DateToString().GetString(), lastTitle.GetString(), lastText.GetString());
    EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return false;
  }
  message.FormatId(questionId, lastTitle.GetString(), lastText.GetString());
  return EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                       Chaine(), EAppServices::kTaskIconWarning, 0) != EAppServices::kIdNo;
}

bool CSociete::CheckChronologiePiece(QWidget* parent, uint8_t type, const EDate& date, const Chaine& name,
                                     EDataTable* documents, bool silent) {
  if (silent && !documents) return false;
  bool itself = false;
  if (type == kFacture || type == kAcompte) {
    const bool acompte = type == kAcompte;
    if (!CheckChronologieType(parent, kFacture, date, name, documents, silent,
                              acompte ? kJournalAcompte : kJournalFacture, kDateAnterieure,
                              acompte ? kQuestionAcompte : kQuestionFacture, itself))
      return false;
    if (acompte)
      return CheckChronologieType(parent, kAcompte, date, name, documents, silent, kJournalAcompte, kDateAnterieure,
                                  kQuestionAcompte, itself);
  } else if (type == kTicket) {
    return CheckChronologieType(parent, kTicket, date, name, documents, silent, kJournalFacture,
                                kDateAnterieureTicket, kQuestionTicket, itself);
  }
  return true;
}
