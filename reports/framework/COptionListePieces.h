#pragma once
// The "Options" pages of the sales and purchase document lists: the
// journal options pages with four three-state boxes that filter the
// documents by printed, transferred, credit-note and partial delivery (or
// receipt) state: 0 unchecked, 1 checked, 2 indeterminate.
#include "reports/framework/COptionJournal.h"

// The states the list's provider keeps, and the type of its documents.
struct SListePiecesEtats {
  uint8_t typePiece = 0;
  int imprimees = 2;
  int transferees = 2;
  int avoirs = 2;
  int partielles = 2;  // partially delivered or received orders
};

class COptionListePiecesVente : public COptionPieceVente {
 public:
  enum { IDD = 4310, IDC_TRANSFERRED = 25443, IDC_PARTIAL = 25478, IDC_PRINTED = 25442, IDC_CREDIT_NOTES = 25444 };
  explicit COptionListePiecesVente(QWidget* parent = nullptr);
  // The provider's states, which the boxes show and take.
  void SetListProvider(SListePiecesEtats* states);
  void OnSetActive() override;
  QCheckBox* StateBox(int id) const;

 protected:
  COptionListePiecesVente(unsigned templateId, bool sales, int partialId, const char* partialText, int partialType,
                          int creditType, QWidget* parent);

 private:
  void OnStateBox(int id);

  SListePiecesEtats* m_states = nullptr;
  int m_partialId;
  int m_partialType;
  int m_creditType;
  QCheckBox* m_boxes[4] = {};
};

class COptionListePiecesAchat : public COptionListePiecesVente {
 public:
  enum { IDD = 4313, IDC_PARTIAL_RECEIPT = 25517 };
  explicit COptionListePiecesAchat(QWidget* parent = nullptr);
};
