#pragma once
// CSocieteCompta: the accounting settings beside the company record, one
// record: the intra-community VAT account of each VAT code. User-interface
// thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/SocieteCompta.h"

class CSocieteCompta : public GDataTable {
 public:
  static constexpr int kTableId = dict::SocieteCompta::kTableId;
  static constexpr int kRecordSize = dict::SocieteCompta::kSize;
  static constexpr int kNumSociete = dict::SocieteCompta::NumSociete.offset;
  // Ten accounts of 16 bytes, one per VAT code 0-9.
  static constexpr int kCompteTVAIntracom = dict::SocieteCompta::CompteTVAIntracom1.offset;
  static constexpr int kTailleCompte = dict::SocieteCompta::CompteTVAIntracom1.width;
  static constexpr int kNbComptes = 10;

  CSocieteCompta();

  // The framework's clearing, then the default account of each code.
  void InitBuffer() override;

  // Positions the record, inserting it for company `numSociete` when the
  // table is empty (run as the dossier opens). Its position, -1 when it
  // could not be written.
  long InitSocieteCompta(int16_t numSociete);
  // The account of VAT code 0-9 of the current record; empty otherwise.
  Chaine GetCompteTVAIntracom(int code) const;
};
