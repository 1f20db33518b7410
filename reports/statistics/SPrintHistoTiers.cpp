#include "reports/statistics/SPrintHistoTiers.h"

#include <cstring>
#include <memory>

#include "base/StringText.h"
#include "business/documents/TypePiece.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Representant.h"
#include "framework/orvasse/EDataTable.h"
#include "reports/framework/ReportCommand.h"
#include "reports/statistics/CPrintHistoTiers.h"
#include "reports/statistics/SPrintPalmaresCommandesArt.h"

// The walk reads a party's code and name at the same places in both
// tables, as wide as the line's party code.
static_assert(dict::Client::Code.offset == 0 && dict::Fourn::Code.offset == 0 &&
              dict::Client::Code.width == dict::Ligne::CodeTiers.width &&
              dict::Fourn::Code.width == dict::Ligne::CodeTiers.width &&
              dict::Client::Nom.offset == dict::Fourn::Nom.offset && dict::Client::Nom.width >= dict::Fourn::Nom.width);

SPrintHistoClient::SPrintHistoClient(bool caisse) : SPrintHistoTiers(kFamilleHistoClients), m_caisse(caisse) {
  m_tableId = CClient::kTableId;
}

Chaine SPrintHistoClient::TitreOf(int mode) { return Texte(mode == 1 ? kStringTitreBons : kStringTitre); }

std::vector<uint8_t> SPrintHistoClient::TypesLues() const {
  std::vector<uint8_t> types;
  for (uint8_t t = m_mode == 1 ? TypePiece::kBonLivraison : TypePiece::kFacture; t <= TypePiece::kTicketCaisse; ++t)
    types.push_back(t);
  return types;
}

std::unique_ptr<EDataTable> SPrintHistoClient::TableTiers() const {
  auto clients = std::make_unique<CClient>();
  ApplyRangeTo(*clients);
  if (m_pageClients) {
    clients->SetFiltre(&m_clients);
    clients->SetCondition(GetCondition());
  }
  return clients;
}

bool SPrintHistoClient::TiersRetenu(EDataTable& tiers) const { return !m_pageClients || tiers.IsInFilter(); }

bool SPrintHistoClient::LigneRetenue(const uint8_t* line) {
  return !m_repsActifs || VendeurRetenu(line + dict::Ligne::CodeRepresentant.offset, false);
}

SPrintHistoFourn::SPrintHistoFourn() : SPrintHistoTiers(kFamilleHistoFournisseurs) {
  m_tableId = CFourn::kTableId;
  m_listerPar = 0;
}

Chaine SPrintHistoFourn::TitreOf(int mode) { return Texte(mode == 1 ? kStringTitreBons : kStringTitre); }

std::vector<uint8_t> SPrintHistoFourn::TypesLues() const {
  return {m_mode == 1 ? TypePiece::kBonReception : TypePiece::kFactureFournisseur};
}

std::unique_ptr<EDataTable> SPrintHistoFourn::TableTiers() const {
  auto fourns = std::make_unique<CFourn>();
  ApplyRangeTo(*fourns);
  if (m_pageFournisseurs) {
    fourns->SetFiltre(&m_fournisseurs);
    fourns->SetCondition(GetCondition());
  }
  return fourns;
}

bool SPrintHistoFourn::TiersRetenu(EDataTable& tiers) const { return !m_pageFournisseurs || tiers.IsInFilter(); }

bool RunHistoClient(QWidget* parent, int mode, bool caisse) {
  auto* provider = new SPrintHistoClient(caisse);
  provider->m_mode = mode;
  const Chaine titre = SPrintHistoClient::TitreOf(mode);
  provider->SetTitle(titre);
  provider->SetDocumentTitle(titre);
  std::unique_ptr<EIxIndex> index;
  if (!RunDialogToTempOutput<CDlgPrintHistoClient>(provider, parent, titre, index, !caisse)) return false;
  return RunHistoLignes(provider, parent, titre);
}

bool RunHistoFourn(QWidget* parent, int mode) {
  auto* provider = new SPrintHistoFourn;
  provider->m_mode = mode;
  const Chaine titre = SPrintHistoFourn::TitreOf(mode);
  provider->SetTitle(titre);
  provider->SetDocumentTitle(titre);
  std::unique_ptr<EIxIndex> index;
  if (!RunDialogToTempOutput<CPrintHistoAchatFourn>(provider, parent, titre, index)) return false;
  return RunHistoLignes(provider, parent, titre);
}
