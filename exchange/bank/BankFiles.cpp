#include "exchange/bank/BankFiles.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "base/AppIdentity.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/parties/MandatSepa.h"
#include "business/parties/SepaNameTemplate.h"
#include "data/EAppServices.h"
#include "dict/Banque.h"
#include "dict/Client.h"
#include "dict/Paiement.h"
#include "framework/crandel/EStatsLog.h"
#include "framework/dravik/EDlgShowErrors.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/quenti/EBIC.h"
#include "framework/quenti/EIBAN.h"
#include "framework/sivorn/EBankingSerializer.h"

namespace bankfiles {

namespace {

namespace B = dict::Banque;
namespace P = dict::Paiement;

Chaine BankText(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

EIBAN BankIban(const uint8_t* record, int offset) {
  EIBAN iban;
  std::memcpy(static_cast<void*>(&iban), record + offset, sizeof iban);
  return iban;
}

EBIC BankBic(const uint8_t* record, int offset) {
  EBIC bic;
  std::memcpy(static_cast<void*>(&bic), record + offset, sizeof bic);
  return bic;
}

EDate BankToday(const Remittance& r) {
  if (!r.today.IsEmpty()) return r.today;
  sDate today;
  today.SetToday();
  return EDate(today);
}

// The emitter number: the digits of the bank's issuer text.
Chaine BankEmitter(const uint8_t* banque) {
  const Chaine text = BankText(banque, B::Chiffres);
  std::string digits;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text.GetString()[i] >= '0' && text.GetString()[i] <= '9') digits += text.GetString()[i];
  return Chaine(digits.substr(0, 6).c_str());
}

struct BankRib {
  Chaine bank, branch, account, key;
};

// The French bank identity of an IBAN; empty parts for another country.
BankRib BankRibOf(const EIBAN& iban) {
  BankRib rib;
  const Chaine content = iban.Content();
  if (iban.GetCountry() == "FR" && content.GetLength() == 23) {
    rib.bank = Chaine(content.GetString(), 5);
    rib.branch = Chaine(content.GetString() + 5, 5);
    rib.account = Chaine(content.GetString() + 10, 11);
    rib.key = Chaine(content.GetString() + 21, 2);
  }
  return rib;
}

EBankAccount BankAccountOf(const EIBAN& iban, const EBIC& bic, const Chaine& name) {
  EBankAccount account;
  account.iban = iban.GetText();
  account.bic = bic.GetText();
  account.bankName = name;
  const BankRib rib = BankRibOf(iban);
  account.bankCode = rib.bank;
  account.branchCode = rib.branch;
  account.accountNumber = rib.account;
  return account;
}

EBankAccount BankOwnAccount(const uint8_t* banque) {
  EBankAccount account = BankAccountOf(BankIban(banque, B::IBAN.offset), BankBic(banque, B::BIC.offset),
                                       BankText(banque, B::NomBanque));
  account.currency = "EUR";
  return account;
}

EBankAccount BankPaymentAccount(const uint8_t* p) {
  return BankAccountOf(BankIban(p, P::IBAN.offset), BankBic(p, P::BIC.offset), BankText(p, P::NomBanque));
}

uint32_t BankPaymentId(const uint8_t* p) { return RecordGet<uint32_t>(p, P::IdPaiement.offset); }

// How the messages name a payment: its identifier, its party and amount.
Chaine BankPaymentRef(const uint8_t* p, const Chaine& partyName) {
  char amount[32];
  std::snprintf(amount, sizeof amount, "%.2f", RecordGet<double>(p, P::Montant.offset));
  Chaine ref;
  ref.Format("Règlement %u, %s %s, %s", BankPaymentId(p), BankText(p, P::CodeTiers).GetString(),
             partyName.GetString(), amount);
  return ref;
}

bool BankTicked(const uint8_t* p) { return p[P::TickDialogValidation.offset] != 0; }

// The customer of the payment, read into `clients`' buffer.
bool BankFindClient(CClient& clients, const uint8_t* p) {
  const Chaine code = BankText(p, P::CodeTiers);
  char key[CClient::kCodeSize] = {};
  std::memcpy(key, code.GetString(), std::min<int>(code.GetLength(), CClient::kCodeSize - 1));
  return clients.GetEqual(0, key, CClient::kCodeSize) >= 0;
}

Chaine BankClientName(CClient& clients) {
  return Chaine(static_cast<const char*>(clients.GetBuffer()) + CClient::kNom, dict::Client::Nom.width, true);
}

void BankRefuse(const Remittance& r, const Chaine& content) {
  EAppServices::ShowTaskMessage(r.parent, "Procédure de remise annulée", EAppServices::kTaskButtonOk, content,
                                EAppServices::kTaskIconError, 0);
}

Chaine BankDocument(const char* word, const uint8_t* p) {
  Chaine text = Chaine(word) + " " + BankText(p, P::PrefixePiece);
  const int32_t number = RecordGet<int32_t>(p, P::NumeroPiece.offset);
  if (number != 0) text += Chaine(std::to_string(number).c_str());
  return text;
}

Chaine BankRemittanceId(const Remittance& r) {
  Chaine id = r.prefix;
  if (r.number != 0) id += Chaine(std::to_string(r.number).c_str());
  return id;
}

Chaine BankEndToEnd(const Remittance& r, bool sepa, const uint8_t* p) {
  const Chaine model = BankText(r.banque, B::SepaBoutEnBout);
  if (sepa && !model.IsEmpty()) {
    const Chaine expanded = r.societe ? SepaNameTemplate::Expand(model, *r.societe, BankToday(r))
                                      : SepaNameTemplate::ExpandWith(model, BankToday(r), 1);
    return SepaNameTemplate::ExpandPaymentId(expanded, BankPaymentId(p));
  }
  return Chaine(std::to_string(BankPaymentId(p)).c_str());
}

Chaine BankMessageId(const Remittance& r) {
  const Chaine model = BankText(r.banque, B::SepaIdMessage);
  if (model.IsEmpty()) return Chaine();
  return r.societe ? SepaNameTemplate::Expand(model, *r.societe, BankToday(r))
                   : SepaNameTemplate::ExpandWith(model, BankToday(r), 1);
}

void BankCommonBlock(const Remittance& r, EBankingBlockCommon& block, bool sepa) {
  switch (r.banque[B::ModeComptabilisation.offset]) {
    case 1: block.batchBooking = 0; break;
    case 2: block.batchBooking = 1; break;
    default: block.batchBooking = -1; break;
  }
  block.serviceLevel = 3;
  if (sepa) block.categoryPurpose = BankText(r.banque, B::SepaCategorie);
  block.cfonbEmitter = BankEmitter(r.banque);
  block.SetCompteTP(block.cfonbEmitter);
  block.id = BankRemittanceId(r);
}

template <class Serializer>
void BankSerializerOptions(Serializer& serializer, const uint8_t* banque) {
  serializer.SetOptions(banque[B::FichierFormate.offset] != 0, banque[B::IgnorerUTF8.offset] == 0,
                        banque[B::SepaHeureLocale.offset] != 0);
}

// Checks, writes and tells: steps shared by the two kinds of Sivorn file.
template <class Serializer, class Data>
bool BankSivornExport(const Remittance& r, Serializer& serializer, const Data& data, const Chaine& path, int event) {
  EBankingDataValidationMessageCollection messages;
  bool written = false;
  if (serializer.CanExport(data, messages)) {
    written = serializer.Export(data, path);
    if (!written) messages.Add(kBankingError, "Fichier", serializer.GetErrorText());
  }
  const int level = EBankingDataQualityLevelSettings::Default(serializer.GetFormat());
  if (!written) {
    EDlgShowErrors::Show(r.parent, messages, level,
                         "Des erreurs ont été rencontrées lors de l'export du fichier.\nLe fichier n'a pas été généré !");
    return false;
  }
  if (r.stats) r.stats->Log(event);
  if (serializer.GetFormat() == kBankingFormatSepa && r.societe)
    SepaNameTemplate::AdvanceDailySequence(*r.societe, BankToday(r));
  if (messages.HasMessage(level))
    EDlgShowErrors::Show(r.parent,
                         "Les problèmes suivants ont été détectés lors de l'export mais le fichier a correctement été généré !",
                         messages, level);
  return true;
}

// ---------------------------------------------------------------------------
// LCR records

class LcrRecord {
 public:
  LcrRecord() { std::memset(m_zone, ' ', sizeof m_zone); }
  void Text(int position, int width, const Chaine& text) {
    for (int i = 0; i < width && i < text.GetLength(); ++i) m_zone[position - 1 + i] = text.GetString()[i];
  }
  void Number(int position, int width, long long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    Text(position, width, Chaine(buffer));
  }
  void Date(int position, const EDate& d) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d%02d%02d", d.GetDay() % 100, d.GetMonth() % 100, d.GetYear() % 100);
    Text(position, 6, Chaine(buffer));
  }
  void Zeros(int position, int width) { Text(position, width, Chaine('0', width)); }
  const char* Zone() const { return m_zone; }

 private:
  char m_zone[160];
};

}  // namespace

bool WriteLcrFile(const Remittance& r, const Chaine& path, const LcrOptions& options, EDataTable& paiements,
                  CClient& clients) {
  std::string file;
  int number = 0;
  const bool lineBreak = r.banque[B::FichierFormate.offset] != 0;
  auto appendRecord = [&](const LcrRecord& rec) {
    file.append(rec.Zone(), 160);
    if (lineBreak) file += "\r\n";
  };
  const Chaine emitter = BankEmitter(r.banque);
  const BankRib own = BankRibOf(BankIban(r.banque, B::IBAN.offset));
  {
    LcrRecord rec;
    rec.Text(1, 4, "0360");
    rec.Number(5, 8, ++number);
    rec.Text(13, 6, emitter);
    rec.Date(25, options.remittanceDate);
    rec.Text(31, 24, r.companyName);
    rec.Text(55, 24, BankText(r.banque, B::NomBanque));
    rec.Number(79, 1, options.entryCode + 1);
    rec.Text(81, 1, "E");
    rec.Text(82, 5, own.bank);
    rec.Text(87, 5, own.branch);
    rec.Text(92, 11, own.account);
    rec.Date(119, options.valueDate);
    appendRecord(rec);
  }
  long long total = 0;
  int details = 0;
  for (long pos = paiements.GetFirst(); pos >= 0; pos = paiements.GetNext()) {
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    if (!BankTicked(p)) continue;
    if (!BankFindClient(clients, p)) {
      BankRefuse(r, Chaine("\n") + BankPaymentRef(p, Chaine()) + "\n\nLe client de ce règlement n'existe plus.");
      return false;
    }
    const Chaine name = BankClientName(clients);
    const EIBAN iban = BankIban(p, P::IBAN.offset);
    const BankRib rib = BankRibOf(iban);
    if (iban.IsEmpty() || !iban.IsValid() || rib.bank.IsEmpty()) {
      Chaine content;
      content.Format("\n%s %s\n\n%s . %s . %s . %s : R.I.B invalide", BankText(p, P::CodeTiers).GetString(),
                     name.GetString(), rib.bank.GetString(), rib.branch.GetString(), rib.account.GetString(),
                     rib.key.GetString());
      BankRefuse(r, content);
      return false;
    }
    const long long cents = sivorn::Cents(RecordGet<double>(p, P::Montant.offset));
    if (cents <= 0) {
      BankRefuse(r, Chaine("\n") + BankPaymentRef(p, name) + "\n\nUne lettre de change doit avoir un montant positif.");
      return false;
    }
    const EDate paid = RecordGet<EDate>(p, P::DatePaiement.offset);
    const EDate due = RecordGet<EDate>(p, P::DateEcheance.offset);
    LcrRecord rec;
    rec.Text(1, 4, "0660");
    rec.Number(5, 8, ++number);
    rec.Text(13, 6, emitter);
    rec.Text(21, 10, BankText(p, P::RefTire));
    rec.Text(31, 24, name);
    rec.Text(55, 24, BankText(p, P::NomBanque));
    rec.Number(79, 1, options.acceptation >= kAcceptationEndossee ? 2 : options.acceptation);
    rec.Text(82, 5, rib.bank);
    rec.Text(87, 5, rib.branch);
    rec.Text(92, 11, rib.account);
    rec.Number(103, 12, cents);
    rec.Date(119, due.IsValid() ? due : paid);
    rec.Date(125, paid);
    appendRecord(rec);
    if (options.acceptation == kAcceptationEndossee) {
      LcrRecord endorsement;
      endorsement.Text(1, 4, "0760");
      endorsement.Number(5, 8, ++number);
      endorsement.Text(13, 6, emitter);
      endorsement.Text(31, 24, BankText(p, P::NomTireur));
      endorsement.Zeros(103, 16);
      appendRecord(endorsement);
    }
    total += cents;
    ++details;
  }
  if (details > 0) {
    LcrRecord rec;
    rec.Text(1, 4, "0860");
    rec.Number(5, 8, ++number);
    rec.Text(13, 6, emitter);
    rec.Number(103, 12, total);
    appendRecord(rec);
  }
  Chaine error;
  return sivorn::WriteWholeFile(path, [&](std::ostream& out) { out.write(file.data(), static_cast<std::streamsize>(file.size())); },
                                error);
}

bool ExportDirectDebitFile(const Remittance& r, const Chaine& path, const DebitOptions& options,
                           EDataTable& paiements, CClient& clients) {
  EDirectDebitData data(GetAppShortName());
  data.initiatingPartyName = r.companyName;
  data.initiatingPartySiret = r.companySiret;
  // One-off, FIRST, RECURRENT, FINAL.
  std::vector<EDirectDebitTransaction> groups[4];
  for (long pos = paiements.GetFirst(); pos >= 0; pos = paiements.GetNext()) {
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    if (!BankTicked(p)) continue;
    if (!BankFindClient(clients, p)) {
      BankRefuse(r, Chaine("\n") + BankPaymentRef(p, Chaine()) + "\n\nLe client de ce règlement n'existe plus.");
      return false;
    }
    const Chaine name = BankClientName(clients);
    EDirectDebitTransaction tx;
    tx.reference = BankPaymentRef(p, name);
    tx.debtorAccount = BankPaymentAccount(p);
    tx.debtorName = name;
    tx.endToEndId = BankEndToEnd(r, options.sepa, p);
    tx.amount = RecordGet<double>(p, P::Montant.offset);
    tx.remittanceInformation = BankDocument("Prélèvement", p);
    tx.mandateId = BankText(p, P::RefMandat);
    tx.mandateSignature = RecordGet<sDate>(p, P::Date2.offset);
    const uint8_t sequence = p[P::FinalRecurrentPremierOFF.offset];
    groups[sequence >= 2 && sequence <= 4 ? sequence - 1 : 0].push_back(std::move(tx));
  }
  if (groups[0].empty() && groups[1].empty() && groups[2].empty() && groups[3].empty()) return true;
  const int codes[4] = {kSeqOneOff, kSeqFirst, kSeqRecurrent, kSeqFinal};
  for (int g = 0; g < 4; ++g) {
    if (groups[g].empty()) continue;
    EDirectDebitBlock block;
    BankCommonBlock(r, block, options.sepa);
    block.collectionDate = options.collectionDate.GetSDate();
    block.cfonbOperation = options.accelere ? 85 : 8;
    block.creditorName = r.companyName;
    block.creditorAccount = BankOwnAccount(r.banque);
    block.localInstrument = options.b2b ? kInstrumentB2B : kInstrumentCore;
    block.sequence = codes[g];
    block.creditorId = BankText(r.banque, B::ICS);
    block.transactions = std::move(groups[g]);
    data.AddBlock(std::move(block));
  }
  EDirectDebitSerializer serializer(options.sepa ? kBankingFormatSepa : kBankingFormatCfonb);
  BankSerializerOptions(serializer, r.banque);
  if (options.sepa) data.messageId = BankMessageId(r);
  return BankSivornExport(r, serializer, data, path, options.sepa ? kEventSepaDebit : kEventCfonbDebit);
}

bool WriteSepaTransferFile(const Remittance& r, const Chaine& path, bool sepa, int transferType,
                           const EDate& executionDate, EDataTable& paiements, CClient& clients, CFourn& fourns) {
  ECreditTransferData data(GetAppShortName());
  data.initiatingPartyName = r.companyName;
  data.initiatingPartySiret = r.companySiret;
  ECreditTransferBlock block;
  block.executionDate = executionDate.GetSDate();
  if (sepa) block.instructionPriority = BankText(r.banque, B::SepaPriorite);
  block.cfonbOperation = transferType == 1 ? 27 : transferType == 2 ? 28 : 2;
  block.debtorName = r.companyName;
  block.debtorAccount = BankOwnAccount(r.banque);
  for (long pos = paiements.GetFirst(); pos >= 0; pos = paiements.GetNext()) {
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    if (!BankTicked(p)) continue;
    const Chaine code = BankText(p, P::CodeTiers);
    Chaine name, siret;
    bool found = false;
    if (p[P::TypePiece.offset] < 20) {
      char key[dict::Fourn::Code.width] = {};
      std::memcpy(key, code.GetString(), std::min<int>(code.GetLength(), dict::Fourn::Code.width - 1));
      if (fourns.GetEqual(0, key, dict::Fourn::Code.width) >= 0) {
        found = true;
        name = Chaine(static_cast<const char*>(fourns.GetBuffer()) + CFourn::kNom, dict::Fourn::Nom.width, true);
      }
    }
    if (!found && BankFindClient(clients, p)) {
      found = true;
      name = BankClientName(clients);
      siret = Chaine(static_cast<const char*>(clients.GetBuffer()) + CClient::kSiret, CClient::kSiretSize, true);
    }
    if (!found) {
      BankRefuse(r, Chaine("\n") + BankPaymentRef(p, Chaine()) + "\n\nLe tiers de ce règlement n'existe plus.");
      return false;
    }
    ECreditTransferTransaction tx;
    tx.reference = BankPaymentRef(p, name);
    tx.creditorAccount = BankPaymentAccount(p);
    tx.creditorName = name;
    tx.creditorSiret = siret;
    tx.endToEndId = BankEndToEnd(r, sepa, p);
    tx.amount = RecordGet<double>(p, P::Montant.offset);
    tx.remittanceInformation = BankDocument("Virement", p);
    block.transactions.push_back(std::move(tx));
  }
  if (block.transactions.empty()) return true;
  BankCommonBlock(r, block, sepa);
  data.AddBlock(std::move(block));
  if (sepa) data.messageId = BankMessageId(r);
  ECreditTransferSerializer serializer(sepa ? kBankingFormatSepa : kBankingFormatCfonb);
  BankSerializerOptions(serializer, r.banque);
  return BankSivornExport(r, serializer, data, path, sepa ? kEventSepaTransfer : kEventCfonbTransfer);
}

bool PromoteFirstMandates(bool sepa, const std::vector<std::vector<uint8_t>>& remitted, EDataTable& paiements,
                          CClient& clients) {
  if (!sepa) return true;
  namespace C = dict::Client;
  for (const auto& record : remitted) {
    const uint8_t* first = record.data();
    if (first[P::FinalRecurrentPremierOFF.offset] != 2) continue;
    const EIBAN iban = BankIban(first, P::IBAN.offset);
    const EBIC bic = BankBic(first, P::BIC.offset);
    const Chaine rum = BankText(first, P::RefMandat);
    const sDate signature = RecordGet<sDate>(first, P::Date2.offset);
    auto same = [&](const uint8_t* rec, int ibanAt, int bicAt, const DFieldLayout& ref, int dateAt) {
      return BankIban(rec, ibanAt) == iban && BankBic(rec, bicAt) == bic &&
             BankText(rec, ref).CompareNoCase(rum) == 0 && RecordGet<sDate>(rec, dateAt) == signature;
    };
    if (BankFindClient(clients, first)) {
      auto* c = static_cast<uint8_t*>(clients.GetBuffer());
      bool changed = false;
      for (int i = 0; i < mandat::kNbMandats; ++i) {
        const auto& m = mandat::kMandats[i];
        uint8_t& sequence = c[m.sequence.offset];
        if ((sequence == 0 || sequence == 2) &&
            same(c, CClient::kIBAN + i * CClient::kCompteBancaireSize, CClient::kBIC + i * CClient::kCompteBancaireSize,
                 m.reference, m.signature.offset)) {
          sequence = 3;
          changed = true;
        }
      }
      if (changed && clients.Update() < 0) return false;
    }
    std::vector<long> positions;
    for (long pos = paiements.GetFirst(); pos >= 0; pos = paiements.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (p[P::FinalRecurrentPremierOFF.offset] == 2 &&
          same(p, P::IBAN.offset, P::BIC.offset, P::RefMandat, P::Date2.offset))
        positions.push_back(pos);
    }
    for (long pos : positions) {
      if (paiements.RePos(pos) < 0) return false;
      static_cast<uint8_t*>(paiements.GetBuffer())[P::FinalRecurrentPremierOFF.offset] = 3;
      if (paiements.Update(pos) < 0) return false;
    }
  }
  return true;
}

bool CheckBankIban(QWidget* dialog, const uint8_t* banque) {
  const EIBAN iban = BankIban(banque, B::IBAN.offset);
  const char* message = nullptr;
  if (iban.IsEmpty())
    message = "Veuillez renseigner l'IBAN de la banque...";
  else if (!iban.IsValid())
    message = "L'IBAN de la banque n'est pas valide !";
  if (!message) return true;
  EAppServices::ShowTaskMessage(dialog, message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  return false;
}

Chaine ProposedFileName(const Remittance& r, bool sepa) {
  const Chaine model = BankText(r.banque, r.banque[B::SepaModeleNomFichier.offset] ? B::SepaIdMessage : B::SepaNomFichier);
  if (sepa && !model.IsEmpty())
    return r.societe ? SepaNameTemplate::Expand(model, *r.societe, BankToday(r))
                     : SepaNameTemplate::ExpandWith(model, BankToday(r), 1);
  Chaine name;
  name.Format("%s%ld%s", r.prefix.GetString(), static_cast<long>(r.number), sepa ? ".xml" : ".txt");
  return name;
}

bool CheckFileName(QWidget* parent, const Chaine& name) {
  if (name.FindOneOf("\\/:*?\"<>|") < 0) return true;
  EAppServices::ShowTaskMessage(parent,
                                "Options avancées SEPA :  Les caractères \\/:*?<>| sont interdits dans les noms de "
                                "fichier XML",
                                EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconInformation, 0);
  return false;
}

const char* FileFilter(bool sepa) {
  return sepa ? "Fichiers xml (*.xml)|*.xml|Tous les fichiers (*.*)|*.*||"
              : "Fichiers textes (*.txt)|*.txt|Tous les fichiers (*.*)|*.*||";
}

}  // namespace bankfiles
