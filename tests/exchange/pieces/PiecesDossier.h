#pragma once
// A dossier with sales documents to send: headers, lines, component
// lines, payments, countries, promotions and shipping costs written as raw
// records, so that the file they give is the same at every run.
#include <pugixml.hpp>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigDesc.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPieceTxt.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/GDataTable.h"
#include "dict/FraisPort.h"
#include "dict/LigneComp.h"
#include "dict/Pays.h"
#include "dict/Piece.h"
#include "dict/Promo.h"
#include "framework/orvasse/EDate.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/exchange/bo2fo/Bo2foRecords.h"

namespace pieces_dossier {

using bo2fo_records::Insert;
using bo2fo_records::Put;

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Identite {
  uint8_t type;
  const char* prefixe;
  int32_t numero;
};

inline void PutIdentite(uint8_t* r, const Identite& id) {
  r[0] = id.type;
  std::memcpy(r + 1, id.prefixe, std::strlen(id.prefixe));
  std::memcpy(r + 5, &id.numero, sizeof id.numero);
}

class PiecesDossier : public CatalogueDossier {
 public:
  // A header dated `date`, of customer "C1", its two addresses in the
  // countries `pays1` and `pays2`, its shipping cost `port`.
  long Piece(const Identite& id, const EDate& date, int16_t pays1 = 0, int16_t pays2 = 0, const char* port = "") {
    return Insert(dict::Piece::kTableId, [&](uint8_t* r) {
      PutIdentite(r, id);
      std::memcpy(r + dict::Piece::DatePiece.offset, &date, sizeof date);
      Put(r, dict::Piece::CodeTiers, "C1");
      Put(r, dict::Piece::NomTiers, "Dupont & Fils");
      Put(r, dict::Piece::Ville, "Lille");
      std::memcpy(r + dict::Piece::Pays.offset, &pays1, sizeof pays1);
      std::memcpy(r + dict::Piece::IDPaysAdresseSecond.offset, &pays2, sizeof pays2);
      Put(r, dict::Piece::CodeFraisPort, port);
      RecordPut<double>(r, dict::Piece::PoidsTotal.offset, 12.5);
    });
  }
  long Ligne(const Identite& id, int32_t groupe, double position, const char* libelle, const char* promo = "") {
    return Insert(dict::Ligne::kTableId, [&](uint8_t* r) {
      PutIdentite(r, id);
      RecordPut<int32_t>(r, CLigne::kGroupe, groupe);
      RecordPut<double>(r, CLigne::kPosition, position);
      RecordPut<double>(r, CLigne::kQuantite, 2);
      Put(r, dict::Ligne::Libelle, libelle);
      Put(r, dict::Ligne::CodePromo, promo);
    });
  }
  long Composant(const Identite& id, int32_t groupe, double position, int32_t numero) {
    return Insert(dict::LigneComp::kTableId, [&](uint8_t* r) {
      PutIdentite(r, id);
      RecordPut<int32_t>(r, dict::LigneComp::NumeroLigneParent.offset, groupe);
      RecordPut<double>(r, dict::LigneComp::Position.offset, position);
      RecordPut<int16_t>(r, dict::LigneComp::NumComposant.offset, static_cast<int16_t>(numero));
    });
  }
  // A payment of `montant`; with `acompte`, one that made the down-payment
  // invoice "AC" `acompte`.
  long Paiement(const Identite& id, int32_t numero, double montant, int32_t acompte = 0) {
    return Insert(dict::Paiement::kTableId, [&](uint8_t* r) {
      r[CPaiement::kOrigine] = TypePiece::GetOrigineReglement(id.type);
      r[CPaiement::kTypePiece] = id.type;
      std::memcpy(r + CPaiement::kPrefixePiece, id.prefixe, std::strlen(id.prefixe));
      std::memcpy(r + CPaiement::kPrefixePiece + 4, &id.numero, sizeof id.numero);
      RecordPut<int32_t>(r, CPaiement::kNumPaiement, numero);
      Put(r, dict::Paiement::CodeTiers, "C1");
      RecordPut<double>(r, CPaiement::kMontant, montant);
      if (acompte) {
        r[CPaiement::kAvecFactureAcompte] = 1;
        Put(r, dict::Paiement::PrefixeAcompte, "AC");
        RecordPut<int32_t>(r, CPaiement::kNumeroAcompte, acompte);
      }
    });
  }
  // The text of the document (Windows-1252).
  void Texte(const Identite& id, const char* texte) {
    CPieceTxt textes;
    uint8_t identite[CPiece::kTailleIdentite] = {};
    PutIdentite(identite, id);
    textes.InitBuffer();
    textes.SetTexte(texte);
    ASSERT_GE(textes.SavePieceTxt(identite), 0);
  }
  // The description of the line (groupe, position).
  void Description(const Identite& id, int32_t groupe, double position, const char* texte) {
    CLigDesc descriptions;
    descriptions.InitBuffer();
    auto* r = static_cast<uint8_t*>(descriptions.GetBuffer());
    PutIdentite(r, id);
    RecordPut<int32_t>(r, CLigne::kGroupe, groupe);
    RecordPut<double>(r, CLigne::kPosition, position);
    ASSERT_TRUE(descriptions.SetBlobValue(CLigDesc::kVarDescription, texte, std::strlen(texte)));
    ASSERT_GE(descriptions.Insert(), 0);
  }
  void Pays(int16_t id, const char* nom) {
    ASSERT_GE(Insert(dict::Pays::kTableId,
                     [&](uint8_t* r) {
                       std::memcpy(r + dict::Pays::IDPays.offset, &id, sizeof id);
                       Put(r, dict::Pays::Nom, nom);
                     }),
              0);
  }
  void Promo(const char* code) {
    ASSERT_GE(Insert(dict::Promo::kTableId,
                     [&](uint8_t* r) {
                       Put(r, dict::Promo::CodePromo, code);
                       Put(r, dict::Promo::Libelle, "Soldes d'hiver");
                     }),
              0);
  }
  void FraisPort(const char* code) {
    ASSERT_GE(Insert(dict::FraisPort::kTableId,
                     [&](uint8_t* r) {
                       Put(r, dict::FraisPort::Code, code);
                       Put(r, dict::FraisPort::Nom, "Colissimo");
                     }),
              0);
  }
  // The sent flag of the header at `position`.
  static bool Envoye(long position) {
    GDataTable pieces(dict::Piece::kTableId);
    return pieces.RePos(position) >= 0 &&
           static_cast<const uint8_t*>(pieces.GetBuffer())[dict::Piece::Envoye.offset] != 0;
  }
};

}  // namespace pieces_dossier
