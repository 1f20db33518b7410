#include "reports/statistics/SPrintHistoArticle.h"

#include <cstring>
#include <memory>

#include "base/StringText.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Ligne.h"
#include "dict/NaturesOffres.h"
#include "dict/Piece.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "framework/orvasse/EDataTable.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportCommand.h"
#include "reports/statistics/CPrintHistoAchatArticle.h"

SPrintHistoArticle::SPrintHistoArticle(bool offerts)
    : SPrintHistoLignes(offerts ? kFamilleHistoOfferts : kFamilleHistoVentes), m_offerts(offerts) {
  m_caisse = offerts;
}

Chaine SPrintHistoArticle::TitreOf(bool bonsLivraison, bool offerts) {
  return Texte(offerts ? kStringTitreOfferts : bonsLivraison ? kStringTitreBons : kStringTitre);
}

std::vector<uint8_t> SPrintHistoArticle::TypesLues() const {
  if (m_caisse) return {TypePiece::kTicketCaisse};
  return {m_bonsLivraison ? TypePiece::kBonLivraison : TypePiece::kFacture, TypePiece::kTicketCaisse};
}

std::vector<uint8_t> SPrintHistoArticle::TypesComposes() const {
  if (m_caisse) return {TypePiece::kTicketCaisse};
  std::vector<uint8_t> types;
  for (uint8_t t = m_bonsLivraison ? TypePiece::kBonLivraison : TypePiece::kFacture; t <= TypePiece::kTicketCaisse; ++t)
    types.push_back(t);
  return types;
}

bool SPrintHistoArticle::PieceComptee(const uint8_t* line) { return TicketNonRepris(line); }

SPrintHistoArticle::~SPrintHistoArticle() = default;

bool SPrintHistoArticle::LigneHistoRetenue(const uint8_t* line) {
  if (!m_offerts) return true;
  // Offered, and not the line of a subscription.
  if (line[dict::Ligne::FlagFidelite.offset] == 0 || RecordGet<int32_t>(line, dict::Ligne::NumAbonnement.offset) != 0)
    return false;
  return !m_repsActifs || VendeurRetenu(line + dict::Ligne::CodeRepresentant.offset, true);
}

void SPrintHistoArticle::LigneHistoCumulee(const uint8_t* line) {
  if (!m_offerts || !m_recapNatures) return;
  std::vector<uint8_t>& total = m_natures[RecordGet<int32_t>(line, dict::Ligne::NatureOffre.offset)];
  if (total.empty()) {
    total.assign(dict::Ligne::kSize, 0);
    CLigne::RAZMontants(total.data());
  }
  CLigne::CumulerLigne(total.data(), line, true);
}

void SPrintHistoArticle::DebutHisto() {
  m_natures.clear();
  m_tableNatures.reset();
  if (!m_offerts || !m_recapNatures) return;
  m_tableNatures = std::make_unique<EDataTable>(dict::NaturesOffres::kTableId, nullptr);
  AddTableRubric(*m_tableNatures);
}

int SPrintHistoArticle::JouerFinHisto(TReportTralon& report, EDataTable& lignes) {
  if (!m_offerts || !m_recapNatures) return 1;
  // The natures by their number (the table is keyed by label only); a
  // nature no longer in the table prints with an empty label.
  if (!m_tableNatures) return 1;
  EDataTable& natures = *m_tableNatures;
  std::map<int32_t, std::vector<uint8_t>> lues;
  for (long at = natures.GetFirst(dict::NaturesOffres::Key1.number); at >= 0; at = natures.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(natures.GetBuffer());
    lues[RecordGet<int32_t>(r, dict::NaturesOffres::Ident.offset)].assign(r, r + natures.GetSizeBuffer());
  }
  auto* ligne = static_cast<uint8_t*>(lignes.GetBuffer());
  const std::vector<uint8_t> lu(ligne, ligne + lignes.GetSizeBuffer());
  int ok = 1;
  for (auto& [nature, total] : m_natures) {
    natures.InitBuffer();
    auto trouvee = lues.find(nature);
    if (trouvee != lues.end()) std::memcpy(natures.GetBuffer(), trouvee->second.data(), trouvee->second.size());
    else RecordPut<int32_t>(static_cast<uint8_t*>(natures.GetBuffer()), dict::NaturesOffres::Ident.offset, nature);
    std::memcpy(ligne, total.data(), std::min(total.size(), lu.size()));
    if (!(ok = report.StartAndPlay(sectionNatureOffre))) break;
  }
  std::memcpy(ligne, lu.data(), lu.size());
  m_natures.clear();
  return ok;
}

bool RunHistoArticle(QWidget* parent, bool bonsLivraison, bool caisse, bool offerts) {
  auto* provider = new SPrintHistoArticle(offerts);
  provider->m_bonsLivraison = bonsLivraison && !offerts;
  provider->m_caisse = caisse || offerts;
  const Chaine titre = SPrintHistoArticle::TitreOf(provider->m_bonsLivraison, offerts);
  provider->SetTitle(titre);
  provider->SetDocumentTitle(titre);
  std::unique_ptr<EIxIndex> index;
  if (!RunDialogToTempOutput<CDlgPrintHistoArticle>(provider, parent, titre, index)) return false;
  return RunHistoLignes(provider, parent, titre);
}
