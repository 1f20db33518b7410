#pragma once
// CSelectionRappelTicket ("Rappel de ticket ..."): whether to recall a
// held ticket or a ticket already cashed, then the touch list of those
// tickets; after OK the type and the record position of the one chosen,
// and CreerTable gives the table to reopen it from.
#include <cstdint>
#include <memory>

#include "business/documents/CPiece.h"
#include "register/touch/CCaisseDialog.h"

class CSelectionRappelTicket : public CCaisseDialog {
  Q_OBJECT

 public:
  enum { IDD = 28237, IDC_EN_ATTENTE = 28354, IDC_ENCAISSE = 28355 };
  enum : unsigned { kTitreEnAttente = 5446, kTitreEncaisse = 64391 };
  enum Type { kEnAttente = 0, kEncaisse = 1 };

  explicit CSelectionRappelTicket(QWidget* parent = nullptr);

  int GetType() const { return m_nType; }
  long GetPosition() const { return m_nPosition; }
  // A new table of the tickets of `type` that the list shows (the caller
  // owns it); for cashed tickets the sales screen is first marked as having
  // a ticket taken back.
  std::unique_ptr<CPiece> CreerTable() const;
  static std::unique_ptr<CPiece> CreerTable(int type);

  void OnRappelEnAttente() { Choisir(kEnAttente, kTitreEnAttente); }
  void OnRappelEncaisse() { Choisir(kEncaisse, kTitreEncaisse); }

 private:
  void Choisir(int type, unsigned titre);

  int m_nType = kEnAttente;
  long m_nPosition = -1;
};

// The held tickets of one salesperson (filter kind 2, over the record of
// the salesperson; none: every held ticket).
class CPieceFOVendeur : public CPieceFO {
 public:
  static constexpr int kFiltreVendeur = 2;
  bool IsInFilter() override;
};

// The tickets of one register (their prefix, the register's number) that
// no closing has taken yet, the newest first: the tickets the documents
// still let change.
class CPieceEncaissee : public CPiece {
 public:
  explicit CPieceEncaissee(const Chaine& caisse);
  bool IsInFilter() override;

 private:
  Chaine m_caisse;
};
