#pragma once
// CTransfertPieces: command 6479 "Transférer une pièce..." of the sales
// and purchase document lists. The selected documents go into the kind
// the transfer dialog chose, each copied by the document copy
// (CPiece::CopierPiece) under its logical lock; from customer orders the
// dialog can ask for supplier orders instead (CCommandesFournisseur).
// Supplier orders received or closed are not transferred again. The list
// runs it on the record positions of its selection, with the dialogs of
// the document processing, and refreshes itself afterwards.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "business/documents/CPiece.h"
#include "management/editor/CCommandesFournisseur.h"

class QWidget;

class CTransfertPieces {
 public:
  enum { ID_TRANSFERT = 6479 };

  // What the transfer dialog gives on OK.
  struct Choix {
    // The model header of the new documents: its type, date, party code
    // (one document selected) and, when chosen, prefix and number.
    std::vector<uint8_t> cible;
    // The copy options ("Recopier ... quantité est nulle", text lines,
    // new delivery date, payment comment, party's depot).
    CPiece::CopiePiece options;
    // Supplier orders (target type 10).
    CCommandesFournisseur::Options commandes;
  };
  // The dialogs the command runs: the transfer dialog on the selection
  // (false: cancelled), and the list of the documents made, titled by
  // string `titre`, from which they can be opened.
  struct Dialogues {
    std::function<bool(QWidget* parent, const std::vector<long>& selection, Choix& choix)> transfert;
    std::function<void(QWidget* parent, unsigned titre, const std::vector<long>& positions)> piecesGenerees;
    // After supplier orders were received: the search for the customer
    // orders that the articles received (their codes) can serve.
    std::function<void(QWidget* parent, const std::vector<Chaine>& recus)> commandesALivrer;
  };

  // The command is offered when the list has rows and its type is neither
  // 19 nor a register ticket.
  static bool IsTransfertPossible(uint8_t typeListe, bool lignes);

  CTransfertPieces(QWidget* parent, uint8_t typeListe, Dialogues dialogues);

  // Runs the command on the selection, in its order. False when nothing
  // could be transferred, the dialog was cancelled or a right is missing.
  bool Transferer(const std::vector<long>& selection);

  // What the last run made.
  const std::vector<long>& GetPiecesGenerees() const { return m_generees; }
  const std::vector<long>& GetCommandesGenerees() const { return m_commandes; }
  // The codes of the articles the supplier orders transferred brought.
  const std::vector<Chaine>& GetArticlesRecus() const { return m_articlesRecus; }

 private:
  // Step 1: whether any selected document may be transferred (a refused
  // quote or one already transferred may not); the message when none.
  bool VerifierSelection(const std::vector<long>& selection);
  // Transfers the document at `position` (locked) into a target of its
  // own kind (sales or purchase).
  void TransfererPiece(CPiece& source, Choix& choix, bool unSeul);

  QWidget* m_parent;
  uint8_t m_typeListe;
  Dialogues m_dialogues;
  std::vector<long> m_generees;
  std::vector<long> m_commandes;
  std::vector<Chaine> m_articlesRecus;
};
