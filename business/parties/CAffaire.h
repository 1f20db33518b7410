#pragma once
// CAffaire: the deals, sales opportunities that actions of the history are
// assigned to. A deal used by an action cannot be deleted.
// User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/Affaire.h"

class QWidget;

class CAffaire : public GDataTable {
 public:
  static constexpr int kTableId = dict::Affaire::kTableId;
  static constexpr int kCodeAffaire = dict::Affaire::CodeAffaire.offset;  // key 0
  static constexpr int kCodeAffaireSize = dict::Affaire::CodeAffaire.width;
  static constexpr int kLibelle = dict::Affaire::Libelle.offset;
  static constexpr int kLibelleSize = dict::Affaire::Libelle.width;
  static constexpr int kDateCreation = dict::Affaire::DateCreation.offset;
  static constexpr int kDateCloture = dict::Affaire::DateCloture.offset;
  static constexpr int kNumEtat = dict::Affaire::NumEtat.offset;  // uint16, 0 for none

  // Filter record: code from / to, label from / to; an empty bound does
  // not limit.
  static constexpr int kFiltreCodeMin = 0, kFiltreCodeMax = 7, kFiltreLibelleMin = 14, kFiltreLibelleMax = 47;
  static constexpr int kFiltreSize = 80;

  // "Le code affaire %s est utilisé..."
  static constexpr unsigned kAffaireUtilisee = 5943;

  CAffaire();

  // A new deal is created and expected to close today.
  void InitBuffer() override;
  // Codes compare byte by byte, labels ignoring case.
  bool IsInFilter() override;
  // The filter record (kFiltreSize bytes) IsInFilter reads; null for none.
  void SetFiltre(const void* filtre) { m_filtre = static_cast<const uint8_t*>(filtre); }
  // False when an action is assigned to the deal in the buffer; with
  // `message` and a window, says so (6817 with 5943 naming the code).
  bool IsSupprimable(QWidget* parent, bool message);

 private:
  const uint8_t* m_filtre = nullptr;
};
