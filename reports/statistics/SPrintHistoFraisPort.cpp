#include "reports/statistics/SPrintHistoFraisPort.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CFraisPort.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/FraisPort.h"
#include "dict/HistoFraisPort.h"
#include "dict/Piece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportCommand.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/statistics/CDlgPrintHistoFraisPort.h"

namespace {

namespace F = dict::FraisPort;
namespace H = dict::HistoFraisPort;
namespace P = dict::Piece;

enum { kStringTitre = 7418, kStringVentes = 5742, kStringBL = 5128, kStringAchats = 5059, kStringBR = 5127,
       kStringApercu = 5551 };

// A text field of a record, up to its terminator.
Chaine Texte(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

// `value` within bounds, bytes compared; an empty bound is open.
bool DansBornes(const Chaine& value, const Chaine& de, const Chaine& a) {
  const auto cmp = [](const Chaine& x, const Chaine& y) {
    return std::strcmp(x.GetString(), y.GetString());
  };
  return (de.IsEmpty() || cmp(value, de) >= 0) && (a.IsEmpty() || cmp(value, a) <= 0);
}

void PutTexte(uint8_t* record, const DFieldLayout& field, const Chaine& text) {
  std::memset(record + field.offset, 0, field.width);
  std::memcpy(record + field.offset, text.GetString(), std::min<size_t>(text.GetLength(), field.width - 1));
}

}  // namespace

SPrintHistoFraisPort::SPrintHistoFraisPort() {
  m_tableId = F::kTableId;
  SetModelFamily(kFamilleHistoFraisPort);
}

uint8_t SPrintHistoFraisPort::TypeOf(bool achat, bool bons) {
  return achat ? (bons ? TypePiece::kBonReception : TypePiece::kFactureFournisseur)
               : (bons ? TypePiece::kBonLivraison : TypePiece::kFacture);
}

Chaine SPrintHistoFraisPort::TitreOf(bool achat, bool bons) {
  const unsigned mot = achat ? (bons ? kStringBR : kStringAchats) : (bons ? kStringBL : kStringVentes);
  return FromQString(LoadText(kStringTitre) + LoadText(mot));
}

bool SPrintHistoFraisPort::DansCriteres(const uint8_t* r) const {
  return DansBornes(Texte(r, F::Code), m_codeDe, m_codeA) && DansBornes(Texte(r, F::Nom), m_libelleDe, m_libelleA);
}

int SPrintHistoFraisPort::Callback(SReport* handle) {
  return static_cast<SPrintHistoFraisPort*>(handle->pProvider)->Play(handle);
}

int SPrintHistoFraisPort::Play(SReport* handle) {
  TReportTralon report(handle);
  std::vector<uint8_t> options(H::kSize, 0);
  RecordPut<EDate>(options.data(), H::DateDebut.offset, m_debut);
  RecordPut<EDate>(options.data(), H::DateFin.offset, m_fin);
  PutTexte(options.data(), H::CodeDe, m_codeDe);
  PutTexte(options.data(), H::CodeA, m_codeA);
  PutTexte(options.data(), H::LibelleDe, m_libelleDe);
  PutTexte(options.data(), H::LibelleA, m_libelleA);
  options[H::Achat.offset] = m_achat;
  options[H::Bons.offset] = m_bons;
  options[H::NonRattachees.offset] = m_nonRattachees;
  AddOptionsRubric(options.data(), static_cast<int>(options.size()));
  AddInfosRubrics();
  CFraisPort fraisPort;
  CPiece pieces;
  AddTableRubric(fraisPort);
  AddTableRubric(pieces);
  auto* bloc = static_cast<uint8_t*>(const_cast<void*>(GetOptionsBuffer()));
  auto cumul = [&](const DFieldLayout& count, const DFieldLayout& total, int32_t n, double montant) {
    if (!bloc) return;
    RecordPut<int32_t>(bloc, count.offset, n);
    RecordPut<double>(bloc, total.offset, montant);
  };

  // The shipping costs of the range, walked on the dialog's key.
  ApplyRangeTo(fraisPort);
  const uint8_t type = TypeOf(m_achat, m_bons);
  int32_t nbTotal = 0;
  double total = 0;
  bool imprime = false;
  // The block of one shipping-cost code (empty: the unattached documents);
  // false when a section failed.
  auto blocDe = [&](const Chaine& code) {
    uint8_t de[P::Key9.length] = {}, a[P::Key9.length] = {};
    for (uint8_t* cle : {de, a}) {
      cle[0] = type;
      std::memcpy(cle + 1, code.GetString(), std::min<size_t>(code.GetLength(), P::CodeFraisPort.width - 1));
    }
    RecordPut<EDate>(de, 1 + P::CodeFraisPort.width, m_debut);
    RecordPut<EDate>(a, 1 + P::CodeFraisPort.width, m_fin);
    pieces.SetKeyRange(P::Key9.number, de, sizeof de, a, sizeof a);
    int32_t nb = 0;
    double somme = 0;
    for (long pos = pieces.GetFirst(P::Key9.number); pos >= 0; pos = pieces.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(pieces.GetBuffer());
      const double montant = RecordGet<double>(p, P::FraisPortHT.offset);
      if (montant == 0) continue;
      if (nb == 0) {
        cumul(H::NbPieces, H::TotalFraisPort, 0, 0);
        if (!report.StartAndPlay(sectionEntete)) return false;
      }
      ++nb;
      somme += montant;
      cumul(H::NbPieces, H::TotalFraisPort, nb, somme);
      if (!report.StartAndPlay(sectionPiece)) return false;
    }
    pieces.SetKeyRange(P::Key9.number, nullptr, 0, nullptr, 0);
    if (nb == 0) return true;
    imprime = true;
    nbTotal += nb;
    total += somme;
    return report.StartAndPlay(sectionPied) != 0;
  };

  if (m_nonRattachees) {
    fraisPort.InitBuffer();
    if (!blocDe(Chaine())) return 0;
  }
  for (long pos = fraisPort.GetFirst(); pos >= 0; pos = fraisPort.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(fraisPort.GetBuffer());
    if (!DansCriteres(r)) continue;
    if (!blocDe(Texte(r, F::Code))) return 0;
  }
  fraisPort.Unlock();
  pieces.Unlock();
  if (imprime) {
    cumul(H::NbPiecesTotal, H::TotalGeneral, nbTotal, total);
    if (!report.StartAndPlay(sectionTotal)) return 0;
  }
  if (!report.EnsureStarted()) return 0;
  return report.End() ? 1 : 0;
}

bool RunHistoFraisPort(QWidget* parent, bool achat, bool bons) {
  auto provider = std::make_unique<SPrintHistoFraisPort>();
  const Chaine titre = SPrintHistoFraisPort::TitreOf(achat, bons);
  provider->SetTitle(titre);
  provider->SetDocumentTitle(titre);
  provider->m_achat = achat;
  provider->m_bons = bons;
  const Chaine apercu = FromQString(LoadText(kStringApercu)) + titre;
  return RunTempReportDialog<CDlgPrintHistoFraisPort>(std::move(provider), parent, &SPrintHistoFraisPort::Callback,
                                                      titre, apercu);
}
