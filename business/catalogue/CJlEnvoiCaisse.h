#pragma once
// CJlEnvoiCaisse: the journal of what was sent to each till, one record per
// till and item (kind 0-17, up to three codes) with the date and time of its
// last sending and whether it changed since. The tables the register
// export carries note their changes in it before they write them; the
// export asks which items to send and stamps what it sent. A till without
// a record for an item never received it. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "dict/JlEnvoiCaisse.h"
#include "framework/orvasse/EDataTable.h"

class GDataTable;

class CJlEnvoiCaisse : public EDataTable {
 public:
  static constexpr int kTableId = dict::JlEnvoiCaisse::kTableId;
  static constexpr int kCaisse = dict::JlEnvoiCaisse::Caisse.offset;
  static constexpr int kCaisseSize = dict::JlEnvoiCaisse::Caisse.width;
  static constexpr int kTypeElement = dict::JlEnvoiCaisse::TypeElement.offset;  // int32
  static constexpr int kCode1 = dict::JlEnvoiCaisse::Code1.offset;
  static constexpr int kCodeSize = dict::JlEnvoiCaisse::Code1.width;
  static constexpr int kCode2 = dict::JlEnvoiCaisse::Code2.offset;
  static constexpr int kCode3 = dict::JlEnvoiCaisse::Code3.offset;
  static constexpr int kDateEnvoi = dict::JlEnvoiCaisse::DateEnvoi.offset;
  static constexpr int kEtat = dict::JlEnvoiCaisse::Etat.offset;
  static constexpr int kHeureEnvoi = dict::JlEnvoiCaisse::HeureEnvoi.offset;
  static constexpr int kCle0Size = 59;
  static constexpr int kCle1Size = 56;
  // Kinds the tables note (the pictures' kind 17 is the export's own).
  static constexpr int kTypeMax = 16;
  enum { typeClient = 0, typeContact = 1, typeArticle = 2, typeComposant = 3, typeFamille = 9, typePromoItem = 13 };
  enum { etatEnvoye = 0, etatModifie = 1 };

  explicit CJlEnvoiCaisse(ESchema* schema = nullptr);

  // Before `table` (positioned on the record, its buffer holding the new
  // values) writes its change: every till that holds the item unchanged
  // learns that it changed, except the till being exported, which keeps
  // (or gets) the item as sent. Nothing when no exported field changed.
  void NoteModification(GDataTable& table, int type, const Chaine& code1, const Chaine& code2,
                        const Chaine& code3);
  // Whether a field of the record differs from the record as stored (the
  // register program notes every change).
  static bool ChampExporteModifie(int type, GDataTable& table);
  // 1 when the till has no record of the item, else its state.
  int EstAEnvoyer(int type, const Chaine& caisse, const Chaine& code1, const Chaine& code2, const Chaine& code3);
  // Records that the item was sent to the till now.
  bool Journaliser(int type, const Chaine& caisse, const Chaine& code1, const Chaine& code2, const Chaine& code3);

  // The register export in progress: its till, set for the time of the
  // export (empty: none).
  static void SetExportEnCours(const Chaine& caisse);
  static const Chaine& GetExportEnCours();

 private:
  // The key-0 bytes of a till and an item.
  static void Cle(char (&key)[kCle0Size], const Chaine& caisse, int type, const Chaine& code1, const Chaine& code2,
                  const Chaine& code3);
};
