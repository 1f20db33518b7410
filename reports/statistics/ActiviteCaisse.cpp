// The till activity reports' shared part: the tickets of the period, the
// figures each brings, the work rows written in one transaction.
#include "reports/statistics/ActiviteCaisse.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Piece.h"
#include "dict/TQstat.h"
#include "framework/ketrine/DRubricTable.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/RunStructure.h"
#include "ui/controls/CProgressDlg.h"

namespace {

namespace ActT = dict::TQstat;
namespace ActP = dict::Piece;
constexpr int kActiviteCodeCaisse = ActP::PrefixePiece.width;

std::string ActiviteTexte(const uint8_t* r, int offset, int width) {
  return std::string(reinterpret_cast<const char*>(r + offset), strnlen(reinterpret_cast<const char*>(r + offset), width));
}

}  // namespace

void FiguresActivite::Ajouter(const FiguresActivite& f) {
  caHT += f.caHT;
  fidelite += f.fidelite;
  remisesPied += f.remisesPied;
  caTTC += f.caTTC;
  remisePiedTTC += f.remisePiedTTC;
  marge += f.marge;
  part += f.part;
  tickets += f.tickets;
  articles += f.articles;
  caPrecedent += f.caPrecedent;
  bonsAchat += f.bonsAchat;
  couverts += f.couverts;
}

int SelectionnerTickets(CPiece& tickets, int32_t caisse, const EDate& debut, const EDate& fin) {
  char code[kActiviteCodeCaisse] = {};
  if (caisse != 0) {
    CIDCaisse caisses;
    const auto id = static_cast<uint16_t>(caisse);
    if (caisses.GetEqual(0, &id, sizeof id) >= 0)
      RecordPutText(reinterpret_cast<uint8_t*>(code), 0, sizeof code,
                    static_cast<const char*>(caisses.GetBuffer()) + CIDCaisse::kNumCaisse);
  }
  const bool uneCaisse = caisse != 0;
  uint8_t bas[1 + sizeof code + 4] = {TypePiece::kTicketCaisse}, haut[sizeof bas] = {TypePiece::kTicketCaisse};
  const int date = uneCaisse ? 1 + static_cast<int>(sizeof code) : 1;
  std::memcpy(bas + 1, code, sizeof code);
  std::memcpy(haut + 1, code, sizeof code);
  RecordPut<sDate>(bas, date, debut.GetSDate());
  RecordPut<sDate>(haut, date, fin.GetSDate());
  const int cle = uneCaisse ? ActP::Key12.number : ActP::Key1.number;
  tickets.SetKeyRange(cle, bas, date + 4, haut, date + 4);
  return cle;
}

SActiviteCaisse::SActiviteCaisse() { m_vendeurs.SetReadLinks(false); }

SActiviteCaisse::~SActiviteCaisse() {
  m_vendeurs.SetFiltre(nullptr);
  m_vendeurs.SetCondition(nullptr);
}

namespace {

// What a ticket's header gives: its totals, footer discounts and margin.
FiguresActivite ActiviteEntete(const uint8_t* entete) {
  FiguresActivite f;
  f.caHT = RecordGet<double>(entete, ActP::TotalHTNetPort.offset);
  f.caTTC = RecordGet<double>(entete, CPiece::kNetAPayer);
  // The footer discount: the additional one plus the footer one, taken on
  // the amount incl. tax when the ticket gives its discount incl. tax.
  const double remiseTTC = RecordGet<double>(entete, CPiece::kMontantRemiseTTC);
  f.remisesPied = RecordGet<double>(entete, CPiece::kMontantRemiseSupp) +
                  (entete[CPiece::kRemiseTTC] ? remiseTTC : RecordGet<double>(entete, CPiece::kMontantRemise));
  f.remisePiedTTC = remiseTTC;
  f.marge = RecordGet<double>(entete, CPiece::kTotalMarge);
  return f;
}

}  // namespace

FiguresActivite SActiviteCaisse::Figures(CPiece& tickets, const Ticket& ticket, bool sansBonsAchat) {
  FiguresActivite f = ticket.entete;
  const CPiece::TotauxTicket t = tickets.CumulerLignes(false);
  const double bons = sansBonsAchat ? t.MontantBonsAchat : 0;
  f.caHT -= bons;
  f.caTTC -= bons;
  f.fidelite = t.MontantFidelite;
  f.articles = t.QteVendue - t.QteRetournee;
  f.bonsAchat = t.NbBonsAchat;
  f.tickets = t.QteVendue != 0 || t.QteRetournee != 0 ? 1 : 0;
  return f;
}

bool SActiviteCaisse::Parcourir(const EDate& debut, const EDate& fin, IProgressDlg* progression,
                                const std::function<void(CPiece&, const Ticket&)>& traiter) {
  CPieceFiltreDate tickets;
  tickets.SetReadLinks(false);
  const int cle = SelectionnerTickets(tickets, m_options.caisse, debut, fin);
  auto* dialogue = dynamic_cast<CProgressPrintDlg*>(progression);
  bool annule = false;
  for (long pos = tickets.GetFirst(cle); pos >= 0 && !annule; pos = tickets.GetNext()) {
    const auto* p = static_cast<const uint8_t*>(tickets.GetBuffer());
    if (p[CPiece::kTypeTransfert] == TypePiece::kFacture) continue;
    // The header's figures as read: summing the lines recomputes them.
    Ticket t{ActiviteEntete(p), EDate(RecordGet<sDate>(p, CPiece::kDatePiece)), RecordGet<sTime>(p, CPiece::kHeureModif),
             ActiviteTexte(p, CPiece::kCodeRepresentant, ActP::CodeRepresentant.width),
             ActiviteTexte(p, CPiece::kTitrePiece, CPiece::kTailleTitrePiece)};
    if (progression && progression->IsCancelled()) annule = true;
    if (dialogue) {
      dialogue->SetActionText(Chaine());
      dialogue->SetDetailText(Chaine(t.titre.c_str()));
    }
    traiter(tickets, t);
  }
  return !annule;
}

bool SActiviteCaisse::VendeurRetenu(const std::string& code) {
  m_vendeurs.SetFiltre(&m_options.vendeurs);
  m_vendeurs.SetCondition(m_condition.get());
  char cle[CRepresentant::kCodeSize] = {};
  std::memcpy(cle, code.data(), std::min(code.size(), sizeof cle - 1));
  if (m_vendeurs.GetEqual(0, cle, sizeof cle) < 0) {
    // Judged on an empty record, never on the one read before.
    m_vendeurs.InitBuffer();
  }
  return m_vendeurs.IsInFilter() && m_vendeurs.IsInCondition();
}

void SActiviteCaisse::LireVendeur(const std::string& code) {
  char cle[CRepresentant::kCodeSize] = {};
  std::memcpy(cle, code.data(), std::min(code.size(), sizeof cle - 1));
  if (code.empty() || m_vendeurs.GetEqual(0, cle, sizeof cle) < 0) m_vendeurs.InitBuffer();
}

std::vector<uint8_t> SActiviteCaisse::Cle(const std::string& genre, const EDate& date, const std::string& vendeur,
                                          const sTime* tranche) {
  std::vector<uint8_t> k(static_cast<size_t>(ActT::Code.width + 4 + ActT::CodeVendeur.width + (tranche ? 4 : 0)), 0);
  RecordPutText(k.data(), 0, ActT::Code.width, genre.c_str());
  RecordPut<sDate>(k.data(), ActT::Code.width, date.GetSDate());
  RecordPutText(k.data(), ActT::Code.width + 4, ActT::CodeVendeur.width, vendeur.c_str());
  if (tranche) RecordPut<sTime>(k.data(), ActT::Code.width + 4 + ActT::CodeVendeur.width, *tranche);
  return k;
}

void SActiviteCaisse::Remplir(uint8_t* r, const LigneActivite& l, const EDate& deuxiemeDate) {
  RecordPutText(r, ActT::Code.offset, ActT::Code.width, l.genre.c_str());
  RecordPut<sDate>(r, ActT::Date.offset, l.date.GetSDate());
  RecordPutText(r, ActT::CodeVendeur.offset, ActT::CodeVendeur.width, l.vendeur.c_str());
  RecordPut<sTime>(r, ActT::DebutTranche.offset, l.tranche);
  RecordPut<sDate>(r, ActT::Date147.offset, deuxiemeDate.GetSDate());
  const FiguresActivite& f = l.figures;
  RecordPut<double>(r, ActT::CAHT.offset, f.caHT);
  RecordPut<double>(r, ActT::MontantFidelite.offset, f.fidelite);
  RecordPut<double>(r, ActT::RemisesPied.offset, f.remisesPied);
  RecordPut<double>(r, ActT::CATTC.offset, f.caTTC);
  RecordPut<double>(r, ActT::RemisePiedTTC.offset, f.remisePiedTTC);
  RecordPut<double>(r, ActT::Marge.offset, f.marge);
  RecordPut<double>(r, ActT::TauxMarge.offset, f.TauxMarge());
  RecordPut<double>(r, ActT::PartCA.offset, f.part);
  RecordPut<int32_t>(r, ActT::NbBonsAchat.offset, f.bonsAchat);
  RecordPut<double>(r, ActT::NbTickets.offset, f.tickets);
  RecordPut<double>(r, ActT::Qte.offset, f.articles);
  RecordPut<int32_t>(r, ActT::NbCouverts.offset, f.couverts);
  RecordPut<double>(r, ActT::MoyenneCouvert.offset, f.MoyenneCouvert());
  RecordPut<double>(r, ActT::CAPrecedent.offset, f.caPrecedent);
  RecordPut<double>(r, ActT::RatioEvolution.offset, f.Croissance());
}

FiguresActivite SActiviteCaisse::Lire(const uint8_t* r) {
  FiguresActivite f;
  f.caHT = RecordGet<double>(r, ActT::CAHT.offset);
  f.fidelite = RecordGet<double>(r, ActT::MontantFidelite.offset);
  f.remisesPied = RecordGet<double>(r, ActT::RemisesPied.offset);
  f.caTTC = RecordGet<double>(r, ActT::CATTC.offset);
  f.remisePiedTTC = RecordGet<double>(r, ActT::RemisePiedTTC.offset);
  f.marge = RecordGet<double>(r, ActT::Marge.offset);
  f.part = RecordGet<double>(r, ActT::PartCA.offset);
  f.bonsAchat = RecordGet<int32_t>(r, ActT::NbBonsAchat.offset);
  f.tickets = RecordGet<double>(r, ActT::NbTickets.offset);
  f.articles = RecordGet<double>(r, ActT::Qte.offset);
  f.couverts = RecordGet<int32_t>(r, ActT::NbCouverts.offset);
  f.caPrecedent = RecordGet<double>(r, ActT::CAPrecedent.offset);
  return f;
}

SActiviteCaisse::Calcul SActiviteCaisse::Ecrire(const std::vector<LigneActivite>& rows, bool tranches) {
  m_travail.reset();
  m_cle = -1;
  auto travail = std::make_unique<CTQstat>();
  if (travail->IsError()) return Calcul::TableImpossible;
  std::vector<uint32_t> champs = {ActT::Code.id, ActT::Date.id, ActT::CodeVendeur.id};
  if (tranches) champs.push_back(ActT::DebutTranche.id);
  const int cle = travail->CreerIndex(champs, 0u);
  if (cle < 0) return Calcul::TableImpossible;
  if (rows.empty()) return Calcul::Rien;
  const bool transaction = travail->StartTransaction();
  for (const LigneActivite& l : rows) {
    travail->InitBuffer();
    auto* r = static_cast<uint8_t*>(travail->GetBuffer());
    std::memset(r, 0, static_cast<size_t>(travail->GetSizeBuffer()));
    Remplir(r, l, l.date);
    if (travail->Insert() < 0) {
      if (transaction) travail->AbortTransaction();
      return Calcul::TableImpossible;
    }
  }
  if (transaction && !travail->CloseTransaction()) return Calcul::TableImpossible;
  m_travail = std::move(travail);
  m_cle = cle;
  return Calcul::Rempli;
}

int SActiviteCaisse::JouerImage(TReport& report, int section, const LigneActivite& ligne) {
  CTQstat& t = *m_travail;
  t.SaveBuffer();
  auto* r = static_cast<uint8_t*>(t.GetBuffer());
  std::memset(r, 0, static_cast<size_t>(t.GetSizeBuffer()));
  Remplir(r, ligne, ligne.date);
  RecordPut<int16_t>(r, ActT::Annee.offset, static_cast<int16_t>(ligne.date.GetYear()));
  RecordPut<int16_t>(r, ActT::Mois.offset, static_cast<int16_t>(ligne.date.GetMonth()));
  t.CalcExtensions();
  const int joue = report.Play(section);
  t.RestoreBuffer();
  return joue;
}

void SActiviteCaisse::AjouterRubriques(CRunStructure& options) {
  AddOptionsRubric(nullptr, 0);
  if (options.Create(kStructure, sizeof(OptionsStatCA))) {
    options.AddField("DateDebut", 4, offsetof(OptionsStatCA, debut), 4);
    options.AddField("DateFin", 4, offsetof(OptionsStatCA, fin), 4);
    options.AddField("HeureOuverture", 5, offsetof(OptionsStatCA, ouverture), 4);
    options.AddField("HeureFermeture", 5, offsetof(OptionsStatCA, fermeture), 4);
    const int v = offsetof(OptionsStatCA, vendeurs);
    options.AddField("CodeVendeurDe", 7, v + offsetof(RepresentantFilter, codeDe), 7);
    options.AddField("CodeVendeurA", 7, v + offsetof(RepresentantFilter, codeA), 7);
    options.AddField("NomVendeurDe", 7, v + offsetof(RepresentantFilter, nomDe), 52);
    options.AddField("NomVendeurA", 7, v + offsetof(RepresentantFilter, nomA), 52);
    options.AddField("EtatVendeurs", 16, v + offsetof(RepresentantFilter, etat), 2);
    options.AddField("Caisse", 1, offsetof(OptionsStatCA, caisse), 4);
    for (int k = 0; k < 4; ++k) {
      Chaine nom;
      nom.Format("Option%d", k + 1);
      options.AddField(nom, 14, static_cast<int>(offsetof(OptionsStatCA, drapeaux)) + k, 1);
    }
  }
  AddRubricToReport(kStructure, &m_options, GetEngineParams());
  AddInfosRubrics();
  m_vendeurs.InitBuffer();
  AddRubricToReport(m_vendeurs.GetRubric()->GetName(), m_vendeurs.GetBuffer(), GetEngineParams());
  if (m_travail) AddRubricToReport(m_travail->GetRubric()->GetName(), m_travail->GetBuffer(), GetEngineParams());
  CIDCaisse caisses;
  m_caisse.assign(static_cast<size_t>(caisses.GetSizeBuffer()), 0);
  const auto id = static_cast<uint16_t>(m_options.caisse);
  if (id != 0 && caisses.GetEqual(0, &id, sizeof id) >= 0) std::memcpy(m_caisse.data(), caisses.GetBuffer(), m_caisse.size());
  AddRubricToReport("IDCaisse", m_caisse.data(), GetEngineParams());
}

void LireVendeursPage(COptionRepresentant* page, SActiviteCaisse& provider, int drapeauFiltre) {
  if (!page || !page->IsShown()) return;
  RepresentantFilter& r = provider.m_options.vendeurs;
  r = RepresentantFilter{};
  const auto copier = [](char* dest, size_t size, const Chaine& texte) {
    RecordPutText(reinterpret_cast<uint8_t*>(dest), 0, static_cast<int>(size), texte.GetString());
  };
  copier(r.codeDe, sizeof r.codeDe, COptionRanges::GetBound(page->GetFrom(0)));
  copier(r.codeA, sizeof r.codeA, COptionRanges::GetBound(page->GetTo(0)));
  copier(r.nomDe, sizeof r.nomDe, COptionRanges::GetBound(page->GetFrom(1)));
  copier(r.nomA, sizeof r.nomA, COptionRanges::GetBound(page->GetTo(1)));
  r.etat = static_cast<int16_t>(page->GetState());
  provider.m_condition = page->GetCondition();
  provider.m_options.drapeaux[drapeauFiltre] = 1;
}

SActiviteCaisse::Calcul LancerActivite(SActiviteCaisse* provider, const Chaine& titre, const ReportCallback& callback,
                    const std::function<SActiviteCaisse::Calcul(IProgressDlg*)>& calculer, QWidget* parent,
                    IProgressDlg* progression) {
  if (!provider) return SActiviteCaisse::Calcul::TableImpossible;
  std::unique_ptr<CProgressPrintDlg> dialogue;
  if (!progression) {
    dialogue = std::make_unique<CProgressPrintDlg>(true);
    dialogue->Create(nullptr);
    dialogue->SetCaption(titre);
    progression = dialogue.get();
  }
  const SActiviteCaisse::Calcul calcul = calculer(progression);
  if (dialogue) dialogue->DestroyWindow();
  if (calcul == SActiviteCaisse::Calcul::Rempli) {
    provider->RunReport(nullptr, callback, titre);
    return calcul;
  }
  if (calcul != SActiviteCaisse::Calcul::TableImpossible) {
    const Chaine texte = Texte(calcul == SActiviteCaisse::Calcul::Annule ? SActiviteCaisse::kAnnule : SActiviteCaisse::kRienAImprimer);
    EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconInformation, 0);
  }
  delete provider;
  return calcul;
}
