#pragma once
// The document lines and component lines that the stock-movement and
// order-line consultations list for one article. Each table reads its
// criteria from the view through its filter context (SConsultFiltre):
// after a read the line's document header is in the view's CPiece and the
// line is in that document's currency; the walks keep only the lines that
// the consultation counts.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/Chaine.h"
#include "business/catalogue/CArtInventaire.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "framework/orvasse/EDate.h"

// What the view has chosen, as the tables read it.
struct SConsultFiltre {
  uint8_t type = 255;  // a document type, 255 every type
  Chaine devise;       // empty: every currency
  Chaine depot;        // empty: every depot
  EDate debut, fin;
  bool horsStock = false;  // the article is outside stock management
  CPiece* piece = nullptr;  // the header of the line read last
  bool enteteLu = false;    // that header was found
  uint32_t lecture = 0;     // changes at each new reading of the lines
};

// The inventory dates of the articles in their depots, read once per
// reading of the lines.
class CDatesInventaire {
 public:
  EDate Get(const SConsultFiltre& filtre, const Chaine& article, const Chaine& depot);

 private:
  CArtInventaire m_inventaires;
  std::map<std::string, EDate> m_dates;
  uint32_t m_lecture = 0;
};

namespace consult {
// Reads the header of the document `type`, `prefixe`, `numero` into the
// filter's CPiece; whether it was found.
bool LireEntete(SConsultFiltre& filtre, uint8_t type, const char* prefixe, int32_t numero);
// A ticket whose document was turned into an invoice.
bool IsTicketFacture(const SConsultFiltre& filtre, uint8_t type);
// The document of the header read was transferred into another.
bool IsTransfere(const SConsultFiltre& filtre);
// The stock types counted with "Tous", and their rule on the header.
bool IsTypeMouvement(const SConsultFiltre& filtre, uint8_t type);
}  // namespace consult

// Stock movements: the article lines of inventories, stock entries and
// exits, receipts, supplier invoices, delivery notes, invoices, tickets,
// manufacturing orders and transfers. A transfer read under a depot filter
// that is its source shows its quantity negated (an exit), once per read.
class CMvtLigne : public CLigne {
 public:
  void LoadBuffer() override;
  void CalcExtensions() override;
  bool IsInFilter() override;

 private:
  SConsultFiltre* Filtre() const { return static_cast<SConsultFiltre*>(GetFilter()); }
  CDatesInventaire m_inventaires;
};

class CMvtLigneCompo : public CLigneComp {
 public:
  void LoadBuffer() override;
  bool IsInFilter() override;

 private:
  SConsultFiltre* Filtre() const { return static_cast<SConsultFiltre*>(GetFilter()); }
  CDatesInventaire m_inventaires;
};

// Order lines: customer (21) and supplier (10) orders, with the quantities
// still to deliver or to receive.
class CCmdeLigne : public CLigne {
 public:
  void CalcExtensions() override;
  bool IsInFilter() override;

 private:
  SConsultFiltre* Filtre() const { return static_cast<SConsultFiltre*>(GetFilter()); }
};

class CCmdeLigneCompo : public CLigneComp {
 public:
  void LoadBuffer() override;
  bool IsInFilter() override;

 private:
  SConsultFiltre* Filtre() const { return static_cast<SConsultFiltre*>(GetFilter()); }
};
