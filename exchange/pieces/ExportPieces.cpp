#include "exchange/pieces/ExportPieces.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "base/StringText.h"
#include "business/catalogue/CPromo.h"
#include "business/company/CInfos.h"
#include "business/company/CPays.h"
#include "business/documents/CFraisPort.h"
#include "business/documents/CLigDesc.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CPieceTxt.h"
#include "business/documents/ReglementsCommon.h"
#include "data/EAppServices.h"
#include "dict/Infos.h"
#include "exchange/ExchangeTempFolder.h"
#include "exchange/pieces/ZephalSaisie.h"
#include "framework/crandel/EStatsLog.h"
#include "framework/nardel/EXMLReader.h"
#include "framework/orvasse/EDate.h"
#include "framework/zephal/ZephalManager.h"
#include "framework/zephal/ZephalMsg.h"

namespace {

enum : unsigned {
  kPiecesDu = 5356,
  kPiecesAucunePiece = 5441,
  kPiecesErreurEnvoi = 6389,
  kPiecesAcompte = 6392,
  kPiecesEvenementEntete = 63197,
  kPiecesEvenementPiece = 63198,
  kPiecesEchecFichier = 63199,
};

Chaine pieces_text(const uint8_t* record, int offset, int width) {
  const char* text = reinterpret_cast<const char*>(record + offset);
  return Chaine(text, static_cast<int>(strnlen(text, static_cast<size_t>(width))));
}

int32_t pieces_int(const uint8_t* record, int offset) {
  int32_t value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

void pieces_count(EStatsLog* stats, int counter, int amount) {
  if (stats) stats->IncCounter(counter, amount);
}

using PiecesRecord = std::vector<uint8_t>;

// The records of the table's current range, in key order.
std::vector<PiecesRecord> pieces_read(EDataTable& table, int key) {
  std::vector<PiecesRecord> records;
  const int size = table.GetSizeBuffer();
  for (long pos = table.GetFirst(key); pos >= 0; pos = table.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    records.emplace_back(r, r + size);
  }
  return records;
}

// The down-payment question: false when the user leaves the document out.
// Asked once, at the first payment that made a down-payment invoice.
bool pieces_accept(const CPiece& pieces, const std::vector<PiecesRecord>& paiements, QWidget* parent) {
  const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
  for (const PiecesRecord& record : paiements) {
    const uint8_t* p = record.data();
    if (p[CPaiement::kAvecFactureAcompte] == 0) continue;
    Chaine question;
    question.Format(Texte(kPiecesAcompte).GetString(),
                    pieces_text(p, CPaiement::kPrefixeAcompte, dict::Paiement::PrefixeAcompte.width).GetString(),
                    pieces_int(p, CPaiement::kNumeroAcompte),
                    pieces_text(e, CPiece::kPrefixePiece, CPiece::kTaillePrefixe).GetString(),
                    pieces_int(e, CPiece::kNumeroPiece));
    return EAppServices::ShowTaskMessage(parent, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                         Chaine(), EAppServices::kTaskIconWarning, 0) != EAppServices::kIdNo;
  }
  return true;
}

// The summary of the header in `pieces` in a message's text.
Chaine pieces_summary(CPiece& pieces) {
  const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
  EDate date;
  std::memcpy(&date, e + CPiece::kDatePiece, sizeof date);
  return pieces_text(e, CPiece::kTitrePiece, dict::Piece::TitrePiece.width) + " " + Texte(kPiecesDu) + " " +
         date.DateToString() + ", " + pieces_text(e, dict::Piece::NomTiers.offset, dict::Piece::NomTiers.width);
}

// The tables one export reads.
struct PiecesTables {
  CPiece pieces;
  CPromo promos;
  CPieceTxt textes;
  CFraisPort fraisPort;
  CPays pays;
  // The fields of the rubrics, made once for all the documents.
  ZephalFieldsCache champs;
};

// The component lines and descriptions of the document, read in one range
// each and handed to their lines by the lines' 21-byte key.
void pieces_write_lines(PiecesTables& t, ZephalSaisie& saisie) {
  CLigne& lignes = *t.pieces.GetLignes();
  CLigneComp& composants = *t.pieces.GetLignesComp();
  CLigDesc& descriptions = lignes.Descriptions();
  const void* identite = t.pieces.GetBuffer();
  using Cle = std::string;
  auto cle = [](const uint8_t* r) { return Cle(reinterpret_cast<const char*>(r), CLigne::kTailleCle); };
  std::map<Cle, std::vector<PiecesRecord>> sousLignes;
  composants.SetKeyRange(0, identite, CPiece::kTailleIdentite, identite, CPiece::kTailleIdentite);
  for (PiecesRecord& r : pieces_read(composants, 0)) sousLignes[cle(r.data())].push_back(std::move(r));
  composants.SetKeyRange(0, nullptr, 0, nullptr, 0);
  // A description's text lies behind a handle of the buffer: taken as the
  // range is read.
  std::map<Cle, std::pair<PiecesRecord, std::string>> desc;
  descriptions.SetKeyRange(0, identite, CPiece::kTailleIdentite, identite, CPiece::kTailleIdentite);
  for (long pos = descriptions.GetFirst(0); pos >= 0; pos = descriptions.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(descriptions.GetBuffer());
    desc.emplace(cle(r), std::make_pair(PiecesRecord(r, r + descriptions.GetSizeBuffer()), descriptions.GetTexte()));
  }
  descriptions.SetKeyRange(0, nullptr, 0, nullptr, 0);

  lignes.SetKeyRange(0, identite, CPiece::kTailleIdentite, identite, CPiece::kTailleIdentite);
  for (long pos = lignes.GetFirst(0); pos >= 0; pos = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    CZephalLine* ligne = saisie.AddLigne();
    if (!ligne) break;
    ligne->WriteRecord(l, lignes.GetSizeBuffer());
    const Cle key = cle(l);
    if (const auto found = sousLignes.find(key); found != sousLignes.end())
      for (const PiecesRecord& r : found->second)
        if (CZephalSubLine* sub = ligne->AddSubLine()) sub->WriteRecord(r.data(), static_cast<int>(r.size()));
    if (const auto found = desc.find(key); found != desc.end())
      if (CZephalLigDesc* d = ligne->AddLigDesc()) {
        const auto& [record, texte] = found->second;
        d->WriteRecord(record.data(), static_cast<int>(record.size()));
        d->WriteTexte(CLigDesc::kVarDescription, texte);
      }
    char promo[CPromo::kCodePromoSize] = {};
    std::memcpy(promo, l + CLigne::kCodePromo, sizeof promo - 1);
    if (promo[0] && t.promos.GetEqual(0, promo, sizeof promo) >= 0)
      if (CZephalPromo* element = ligne->AddPromo()) element->WriteRecord(t.promos.GetBuffer(), t.promos.GetSizeBuffer());
  }
  lignes.SetKeyRange(0, nullptr, 0, nullptr, 0);
}

void pieces_write(PiecesTables& t, ZephalSaisie& saisie, const std::vector<PiecesRecord>& paiements) {
  const auto* e = static_cast<const uint8_t*>(t.pieces.GetBuffer());
  saisie.WriteRecord(e, t.pieces.GetSizeBuffer());
  pieces_write_lines(t, saisie);
  // Every document carries its text, an empty one when it has none.
  t.textes.InitBuffer();
  const bool aTexte = t.textes.GetPieceTxt(e) >= 0;
  if (CZephalPieceTxt* texte = saisie.AddPieceTxt()) {
    texte->WriteRecord(t.textes.GetBuffer(), t.textes.GetSizeBuffer());
    if (aTexte) texte->WriteTexte(CPieceTxt::kVarTexte, t.textes.GetTexte());
  }
  char code[CFraisPort::kTailleCode] = {};
  std::memcpy(code, e + CPiece::kCodeFraisPort, sizeof code - 1);
  if (code[0] && t.fraisPort.GetEqual(0, code, sizeof code) >= 0)
    if (CZephalFraisPort* frais = saisie.AddFraisPort())
      frais->WriteRecord(t.fraisPort.GetBuffer(), t.fraisPort.GetSizeBuffer());
  for (const PiecesRecord& r : paiements)
    if (CZephalPaiement* paiement = saisie.AddPaiement()) paiement->WriteRecord(r.data(), static_cast<int>(r.size()));
}

}  // namespace

int ExportPiecesToXml(const std::vector<long>& positions, const Chaine& path, ZephalMsg* message, QWidget* parent,
                      std::vector<long>* written) {
  if (written) written->clear();
  auto tables = std::make_unique<PiecesTables>();
  EXMLReader document;
  if (!document.Create(ZephalSaisie::kRoot)) return -1;
  EXMLElement liste = document.Data().Add(ZephalSaisie::kCollection);
  int count = 0;
  for (const long position : positions) {
    if (position < 0 || tables->pieces.RePos(position) < 0) continue;
    tables->pieces.SetKeyRangePaiements();
    std::vector<PiecesRecord> paiements;
    if (CPaiement* table = tables->pieces.GetPaiements()) paiements = pieces_read(*table, CPaiement::kCleDocument);
    if (!pieces_accept(tables->pieces, paiements, parent)) continue;
    if (message) {
      if (count > 0) message->Data() += "| ";
      message->Data() += pieces_summary(tables->pieces);
    }
    ++count;
    if (written) written->push_back(position);
    ZephalSaisie saisie(nullptr, &tables->pays);
    saisie.ShareFieldsCache(&tables->champs);
    saisie.ReadFromElement(liste.Add(ZephalSaisie::kElement));
    pieces_write(*tables, saisie, paiements);
  }
  if (count == 0) {
    EAppServices::ShowTaskMessage(parent, Texte(kPiecesAucunePiece), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    return 0;
  }
  if (!document.Write(path)) {
    Chaine text;
    text.Format(Texte(kPiecesEchecFichier).GetString(), path.GetString());
    EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  0);
    if (written) written->clear();
    return -1;
  }
  return count;
}

bool MarkPiecesSent(const std::vector<long>& positions) {
  CPiece pieces;
  return Reglements::EnTransaction(pieces, [&] {
    for (const long position : positions) {
      if (pieces.RePos(position) < 0) return false;
      static_cast<uint8_t*>(pieces.GetBuffer())[dict::Piece::Envoye.offset] = 1;
      if (pieces.Update(position) < 0) return false;
    }
    return true;
  });
}

int SendPiecesByMessage(const std::vector<long>& positions, ZephalMsg message, ZephalManager* manager,
                        EStatsLog* stats, int counterSent, QWidget* parent) {
  using namespace exchange_pieces;
  ExchangeTempFolder folder("pieces");
  std::vector<long> written;
  const int n = folder.IsReady() ? ExportPiecesToXml(positions, folder.Fichier(kNomFichier), &message, parent, &written)
                                 : -1;
  if (n <= 0) {
    pieces_count(stats, kCompteurMessageEchec, 1);
    return n;
  }
  if (!message.AddFile(folder.Fichier(kNomFichier), true) || !manager || !manager->SendMessageA(message)) {
    pieces_count(stats, kCompteurMessageEchec, 1);
    EAppServices::ShowTaskMessage(parent, Texte(kPiecesErreurEnvoi), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return -1;
  }
  pieces_count(stats, counterSent, n);
  MarkPiecesSent(written);
  return n;
}

int ExportPiecesToFile(const std::vector<long>& positions, const Chaine& path, EStatsLog* stats, QWidget* parent) {
  using namespace exchange_pieces;
  std::vector<long> written;
  const int n = ExportPiecesToXml(positions, path, nullptr, parent, &written);
  if (n <= 0) {
    pieces_count(stats, kCompteurFichierEchec, 1);
    return 0;
  }
  pieces_count(stats, kCompteurFichier, n);
  MarkPiecesSent(written);
  return n;
}

Chaine EnvoiPiecesEvenement(const Chaine& nom, const Chaine& adresse, const Chaine& type,
                            const std::vector<long>& positions) {
  Chaine text;
  text.Format(Texte(kPiecesEvenementEntete).GetString(), nom.GetString(), adresse.GetString(), type.GetString());
  CPiece pieces;
  for (const long position : positions) {
    if (pieces.RePos(position) < 0) continue;
    const auto* e = static_cast<const uint8_t*>(pieces.GetBuffer());
    Chaine line;
    line.Format(Texte(kPiecesEvenementPiece).GetString(),
                pieces_text(e, CPiece::kPrefixePiece, CPiece::kTaillePrefixe).GetString(),
                pieces_int(e, CPiece::kNumeroPiece));
    text += line;
  }
  return text;
}

Chaine EnvoiPiecesReference() {
  CInfos infos;
  if (infos.RePos(CInfos::kPosition) < 0) return Chaine();
  return pieces_text(static_cast<const uint8_t*>(infos.GetBuffer()), dict::Infos::NomSociete.offset,
                     dict::Infos::NomSociete.width);
}
