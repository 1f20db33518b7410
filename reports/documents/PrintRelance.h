#pragma once
// The reminders of customer orders, supplier orders and quotes: each order
// with a late article line, or quote still under way past its validity,
// printed with its document model, all of one run into one composite
// output. The run may give the late lines a new delivery date (each
// document's lines in one transaction, under the document's lock) and
// marks each document printed on paper printed, once it printed. A
// document that cannot be written is not printed, and the message at the
// end of the run names it.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "reports/documents/PrintAllDocuments.h"
#include "reports/documents/SPrintPiece.h"
#include "reports/framework/COptionDocumentPages.h"
#include "reports/framework/CPrintDlg.h"

class COptionClient;
class COptionFournisseur;
class COptionPrintDevises;
class CompositeDoc;
class QWidget;

// The provider of one reminder: the print of one document, with what the
// run chose.
class SPrintRelanceCmde : public SPrintPiece {
 public:
  SPrintRelanceCmde();
  ~SPrintRelanceCmde() override;

  // The run's choices (not the document nor the output).
  void CopyRelanceFrom(const SPrintRelanceCmde& run);

  // The lines delivered (or received) up to this date are late.
  EDate m_dateRelance;
  // The delivery date the late lines get, with m_appliquerDate.
  EDate m_nouvelleDate;
  // Quotes: those valid before this date are reminded.
  EDate m_dateValidite;
  bool m_appliquerDate = false;
  // A late line counts from this many days between its delivery date and
  // the new date (0: every late line).
  int m_joursMini = 0;
  // 21 customer orders, 20 quotes, 10 supplier orders.
  uint8_t m_type = 21;
  // The pages that were shown, and the copies and model choices.
  bool m_pageCommande = false;
  bool m_pageClient = false;
  bool m_pageFournisseur = false;
  bool m_exemplairesPiece = false;
  bool m_modeleDefaut = false;
};

// The provider of the dialog and of the selection run: the criteria of its
// pages, the documents' table, the composite output (finished when it is
// deleted) and the documents that could not be written.
class SPreparePrintRelanceCmde : public SPrintRelanceCmde, public DocumentRunOutput {
 public:
  explicit SPreparePrintRelanceCmde(uint8_t type);
  ~SPreparePrintRelanceCmde() override;

  // The command that closed the dialog; -1 until it closed.
  int m_answer = -1;
  // The "Pièces" page's period and numbers, bound to its edits.
  SReminderDates m_dates;
  // The documents read and their parties.
  DocumentListCriteria m_criteria;
  // Whether the run writes into the documents: new delivery dates, or a
  // print on paper (the printed flag).
  bool Writes() const;
  // The captions of the documents that were not printed because they could
  // not be written; whether the exclusive use of the documents was refused.
  std::vector<Chaine> m_echecs;
  bool m_refuse = false;
};

// Whether the line `line` of an order is late for the run `run`: an
// article line whose delivery date is on or before the reminder date, with
// a quantity left to deliver or receive and, with a least number of days,
// at least that many days between its delivery date and the new date.
bool IsLigneEnRetard(const SPrintRelanceCmde& run, const uint8_t* line);
// Whether the quote `header` is reminded: under way, valid before the
// run's validity date.
bool IsDevisARelancer(const SPrintRelanceCmde& run, const uint8_t* header);

// The selection run (its provider an SPreparePrintRelanceCmde): each due
// document printed by a run of its own into the composite output. 0.
int PrintRelanceCallback(SReport* handle);

// The dialog of the reminders: the general page of the orders or of the
// quotes, "Pièces", the customer or supplier page, the currencies.
class CPrintRelance : public CPrintDlg {
 public:
  enum { kStringImpression = 5545, kStringClients = 5570, kStringDevis = 6959, kStringFournisseurs = 5810 };
  explicit CPrintRelance(SPreparePrintRelanceCmde* provider, QWidget* parent = nullptr);
  ~CPrintRelance() override;
  bool OnInitDialog() override;
  bool ApplyOptions() override;

  // The title of the reminders of `type`, string 5570, 6959 or 5810.
  static Chaine TitleOf(uint8_t type);
  // The key range of `index` for the provider's criteria (see the apply).
  static void KeyRangeOf(const EIxIndex* index, SPreparePrintRelanceCmde& provider, const DRubricTable* table);

  COptionCmdeClient* GetGeneralPage() const { return m_general; }
  COptionPieceRelance* GetPiecesPage() const { return m_pieces; }
  COptionClient* GetCustomerPage() const { return m_customers; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }
  COptionPrintDevises* GetCurrencyPage() const { return m_currencies; }

 private:
  SPreparePrintRelanceCmde* m_provider;
  COptionCmdeClient* m_general = nullptr;
  COptionPieceRelance* m_pieces = nullptr;
  COptionClient* m_customers = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
  COptionPrintDevises* m_currencies = nullptr;
};

// The commands "C&ommandes Clients..." (6321), "&Devis..." (20576) and
// "Relances C&ommandes Fournisseurs..." (20145): the reminders of documents
// of `type` (21, 20, 10), through their dialog.
enum { kCommandeRelanceClients = 6321, kCommandeRelanceDevis = 20576, kCommandeRelanceFournisseurs = 20145 };
void RunRelancePieces(QWidget* parent, uint8_t type);
// The command, and so the right, of the reminders of `type`.
int RelanceCommand(uint8_t type);
