#pragma once
// SPrintPiece: the settings of one print of a sales, purchase or stock
// document (or of the master settings of a print call), and the naming and
// resolution of a document's report model.
//
// Model families are "Pieces " + group + kind + HT/TTC suffix, e.g.
// "Pieces de Vente!Facture HT"; the same text names the settings key of
// the family's saved print values. A document's model is, in this order:
// the model id the document stores for its kind and HT/TTC mode (when the
// library still knows it), the "Modele" of the family's section in
// "Modeles.ini" of the dossier folder (when that file can be read), else
// the "Modele" value of the family's settings key.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "reports/framework/SPrintOption.h"

class CPiece;

class SPrintPiece : public SPrintOption {
 public:
  // Logical printers of the documents.
  enum {
    kPrinterFax = 2,
    kPrinterBL = 10,
    kPrinterFacture = 11,
    kPrinterDevis = 12,
    kPrinterCommande = 13,
  };
  // The model ids a document stores: quote, order, delivery note and
  // invoice, each HT then TTC.
  using StoredModels = std::array<uint64_t, 8>;

  SPrintPiece();
  ~SPrintPiece() override;

  // A copy of `master`'s settings (model, output, printer, copies, option
  // block, selection, document title); not its position nor its tables.
  void CopyFrom(const SPrintPiece& master);

  // The document table through which the call-back reads the document.
  CPiece& Pieces();

  long m_position = -1;
  uint16_t m_nbCopies = 1;
  uint16_t m_nbCopies2 = 1;
  uint16_t m_nbCopiesAcompte = 1;
  // The option block: what the models may read of the print's options.
  struct Options {
    uint8_t euro = 0;
    uint8_t fax = 0;
    uint8_t useDocumentModel = 1;
    uint8_t useDocumentModel2 = 1;
    uint8_t listPrint = 0;
  } m_options;
  // What the print dialog chose for the print with another model and the
  // down-payment invoices.
  struct OtherModel {
    bool on = false;
    int type = 0;
    int printer = 0;
    Chaine family, name, path;
  };
  OtherModel m_second;
  // The header record of the document the print was asked for (the
  // dialog's document when no selection is given).
  std::vector<uint8_t> m_header;
  OtherModel m_downPayment;
  // The order of the lines of stock documents: sorted (on the article code
  // or one criterion of the article), the sub-totals of the groups of a
  // family or a location, and the lines grouped by depot first (a selection
  // only).
  struct LineOrder {
    uint8_t apply = 0;
    uint8_t byArticle = 1;
    uint8_t byFamily = 0;
    uint8_t byDesignation = 0;
    uint8_t byLocation = 0;
    uint8_t byBarcode = 0;
    uint8_t subtotalFamily = 0;
    uint8_t subtotalLocation = 0;
    uint8_t byDepot = 0;
  } m_lineOrder;

 private:
  std::unique_ptr<CPiece> m_pieces;
};

// The stock kinds: inventories, entries, exits, manufacturing orders and
// transfers.
bool IsStockDocument(int type);
// The family of the models of documents of `type` ("Pieces de Vente!Facture
// HT"); `withSuffix` false leaves out the HT/TTC suffix.
Chaine DocumentFamilyName(int type, bool ttc, bool withSuffix = true);
// The logical printer of a kind (quotes, orders, delivery notes and
// invoices); 0 for the others.
int DocumentPrinter(int type);
// Index 0..7 of the stored model of `type` (20..23) in HT or TTC; -1 for the
// other kinds.
int StoredModelSlot(int type, bool ttc);
// The model ids stored in a document header record.
SPrintPiece::StoredModels ReadStoredModels(const uint8_t* header);

// Resolves the model of a document of `type` into `target`'s family and
// name (the path is the caller's) and returns the family without its
// suffix. With `check`, a name the library does not list for the family
// becomes the family's first model.
Chaine DocumentModelName(int type, bool ttc, SPrintBase& target, const SPrintPiece::StoredModels* stored,
                         bool check);
// The model file of `target`'s family and name in the library; empty when
// none.
Chaine DocumentModelPath(const SPrintBase& target);
