#include "reports/documents/SPrintPiece.h"

#include <QFileInfo>
#include <cstring>

#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Piece.h"
#include "framework/orvasse/ESchema.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIniFile.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"

SPrintPiece::SPrintPiece() = default;
SPrintPiece::~SPrintPiece() = default;

CPiece& SPrintPiece::Pieces() {
  if (!m_pieces) m_pieces = std::make_unique<CPiece>();
  return *m_pieces;
}

void SPrintPiece::CopyFrom(const SPrintPiece& master) {
  SetModelPath(master.GetModelPath());
  SetModelFamily(master.GetModelFamily());
  SetModelName(master.GetModelName());
  SetMarking(master.GetMarking());
  SetOutputKind(master.GetOutputKind());
  SetPrinterId(master.GetPrinterId());
  SetCopies(master.GetCopies());
  SetPrefOutputPathName(master.GetPrefOutputPathName());
  SetTraceOutput(master.GetTraceOutput());
  SetDocumentTitle(master.GetDocumentTitle());
  m_outputCommand = master.m_outputCommand;
  m_printEuro = master.m_printEuro;
  m_silent = master.m_silent;
  m_tableId = master.m_tableId;
  m_nbCopies = master.m_nbCopies;
  m_nbCopies2 = master.m_nbCopies2;
  m_nbCopiesAcompte = master.m_nbCopiesAcompte;
  m_options = master.m_options;
  m_second = master.m_second;
  m_downPayment = master.m_downPayment;
  m_lineOrder = master.m_lineOrder;
}

bool IsStockDocument(int type) {
  return type == TypePiece::kInventaire || type == TypePiece::kEntreeStock || type == TypePiece::kSortieStock ||
         type == TypePiece::kOrdreFabrication || type == TypePiece::kTransfertDepots;
}

Chaine DocumentFamilyName(int type, bool ttc, bool withSuffix) {
  Chaine family = "Pieces ";
  const bool stock = IsStockDocument(type);
  family += stock ? "de stock!" : type < TypePiece::kFactureAcompte ? "d'achat!" : "de Vente!";
  switch (type) {
    case 9: family += "Inventaires"; break;
    case 10: family += "Commande "; break;
    case 11: family += "Bons de réception "; break;
    case 13: family += "Entrées"; break;
    case 19: family += "Facture d'acompte"; break;
    case 20: family += "Devis "; break;
    case 21: family += "Commande "; break;
    case 22: family += "BL "; break;
    case 24: family += "Ticket de caisse"; break;
    case 25: family += "Sorties"; break;
    case 26: family += "Ordres de fabrication"; break;
    case 27: family += "Transferts"; break;
    default: family += "Facture "; break;
  }
  if (withSuffix && !stock && type != TypePiece::kFactureAcompte && type != TypePiece::kTicketCaisse)
    family += ttc ? "TTC" : "HT";
  return family;
}

int DocumentPrinter(int type) {
  switch (type) {
    case TypePiece::kDevis: return SPrintPiece::kPrinterDevis;
    case TypePiece::kCommandeClient: return SPrintPiece::kPrinterCommande;
    case TypePiece::kBonLivraison: return SPrintPiece::kPrinterBL;
    case TypePiece::kFacture: return SPrintPiece::kPrinterFacture;
    default: return 0;
  }
}

int StoredModelSlot(int type, bool ttc) {
  if (type < TypePiece::kDevis || type > TypePiece::kFacture) return -1;
  return (type - TypePiece::kDevis) * 2 + (ttc ? 1 : 0);
}

SPrintPiece::StoredModels ReadStoredModels(const uint8_t* header) {
  SPrintPiece::StoredModels ids{};
  std::memcpy(ids.data(), header + dict::Piece::ModeleImprDevisHT.offset, sizeof ids);
  return ids;
}

Chaine DocumentModelName(int type, bool ttc, SPrintBase& target, const SPrintPiece::StoredModels* stored,
                         bool check) {
  const Chaine family = DocumentFamilyName(type, ttc);
  target.SetModelFamily(family);
  ObjLib* library = GetModelLibrary();
  bool resolved = false;
  const int slot = StoredModelSlot(type, ttc);
  if (stored && slot >= 0 && (*stored)[slot] != 0 && library && library->MUIDExist((*stored)[slot])) {
    Chaine storedFamily, model;
    if (library->GetModeleInfos((*stored)[slot], storedFamily, model)) {
      target.SetModelFamily(storedFamily);
      target.SetModelName(model);
      resolved = true;
    }
  }
  if (!resolved) {
    ESchema* schema = ESchema::GetCurrent();
    const Chaine folder = schema ? schema->GetPathFile() : Chaine();
    const EIniFile ini(folder.IsEmpty() ? Chaine() : folder + "/Modeles.ini");
    if (!folder.IsEmpty() && ini.GetReadError() == 0)
      target.SetModelName(ini.GetString(family.GetString(), "Modele"));
    else
      target.SetModelName(ReportKey(family)["Modele"].Get(Chaine()));
  }
  if (check && library) {
    if (auto models = library->GetListeModele(target.GetModelFamily()); models && !models->empty()) {
      const QString name = ToQString(target.GetModelName());
      bool listed = false;
      for (const Chaine& model : *models)
        if (!name.isEmpty() && ToQString(model).compare(name, Qt::CaseInsensitive) == 0) listed = true;
      if (!listed) target.SetModelName(models->front());
    }
  }
  return DocumentFamilyName(type, ttc, false);
}

Chaine DocumentModelPath(const SPrintBase& target) {
  ObjLib* library = GetModelLibrary();
  return library ? library->GetPath(target.GetModelFamily(), target.GetModelName()) : Chaine();
}
