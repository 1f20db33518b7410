#include "register/till/CImpressionsCaisse.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/ETimeZone.h"
#include "base/StringText.h"
#include "base/sDate.h"
#include "base/sTime.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CComptaTables.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CMvtCaisse.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTypeMvtCaisse.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CBonAchats.h"
#include "data/GDataTable.h"
#include "dict/MvtCaisse.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/Ventilation.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/qt/QtText.h"
#include "reports/framework/ReportHelpers.h"
#include "register/till/CleOctets.h"
#include "register/till/STotauxCaisse.h"

namespace {

namespace V = dict::Ventilation;

constexpr char kJournal[] = "JournalDeCaisse";
constexpr char kMouvements[] = "MouvementsDeCaisse";
constexpr uint8_t kTicketImpressionsCaisse = TypePiece::kTicketCaisse;
constexpr uint8_t kNatureBon = 15, kNatureAvoirImpressionsCaisse = 16;
constexpr unsigned kTexteBon = 5833, kTexteAvoir = 5243, kTexteRendu = 6649;
// One tick of the keys' moments (100 ns) and one millisecond.
constexpr int64_t kTick = 1, kMilliseconde = 10000;

enum Section {
  sEnteteMvt = 0, sMvt = 1, sTotalMvt = 2,
  sEntetePaiements = 3, sPaiement = 4, sGroupePaiements = 5, sTotalPaiements = 6,
  sEnteteReglements = 7, sReglement = 8, sGroupeReglements = 9, sTotalReglements = 10,
  sTotalGeneral = 11, sEnteteVentilation = 12, sVentilation = 13, sTotalVentilation = 14,
};

// The moment the local clock shows as this date and time.
ETimeStamp MomentLocal(const EDate& date, int heure, int minute, int seconde, int ms) {
  const sDate& d = date.GetSDate();
  const ETimeStamp mur(d.year, d.month, d.day, heure, minute, seconde, ms);
  return mur + ETimeZone::GetLocal().GetUtcBias(mur);
}

void PutTexte(uint8_t* record, int offset, int width, const Chaine& text) {
  std::memset(record + offset, 0, width);
  std::memcpy(record + offset, text.GetString(), std::min(text.GetLength(), width - 1));
}

// The register's first float movement from (register, float type, `de`) up
// to (register, float type, `a`): its position, or -1.
long ChercherInitialisation(GDataTable& mouvements, const char (&code)[4], int32_t idInit, const ETimeStamp& de,
                            const ETimeStamp& a) {
  const int cle = dict::MvtCaisse::Key1.number;
  CleOctets min, max;
  min.AjouterOctets(code, 4).Ajouter(idInit).Ajouter(de);
  max.AjouterOctets(code, 4).Ajouter(idInit).Ajouter(a);
  mouvements.SetKeyRange(cle, min.Octets(), min.Taille(), max.Octets(), max.Taille());
  return mouvements.GetFirst(cle);
}

// What one report plays, with the buffers its sections read.
class Rapport {
 public:
  Rapport(SReport* handle, SPrintOptionCaisse& option)
      : m_option(option), m_report(handle), m_mouvement(dict::MvtCaisse::kSize, 0) {
    STotauxCaisse::CodeCaisse(Chaine(), m_code);
    option.AddOptionsRubric(&option.m_options, sizeof option.m_options);
    option.AddInfosRubrics();
    Ajouter("MvtCaisse", m_mouvement);
  }

  void Ajouter(const char* rubrique, std::vector<uint8_t>& buffer) {
    AddRubricToReport(rubrique, buffer.data(), m_option.GetEngineParams());
  }
  // Plays a section, the report started first; keeps the outcome.
  bool Jouer(int section) {
    m_dernier = m_report.StartAndPlay(section);
    return m_dernier != 0;
  }
  int Terminer() {
    if (!m_dernier) return 0;
    if (!m_report.EnsureStarted()) return 0;
    return m_report.End();
  }

  // Sections 0 to 2; false when a section failed.
  bool Mouvements() {
    CMvtCaisse mouvements;
    const int cle = dict::MvtCaisse::Key3.number;
    CleOctets min, max;
    min.AjouterOctets(m_code, 4).Ajouter(m_option.m_debut);
    max.AjouterOctets(m_code, 4).Ajouter(m_option.m_fin);
    mouvements.SetKeyRange(cle, min.Octets(), min.Taille(), max.Octets(), max.Taille());
    long pos = mouvements.GetFirst(cle);
    if (pos < 0) return true;
    if (!Jouer(sEnteteMvt)) return false;
    double total = 0;
    for (; pos >= 0; pos = mouvements.GetNext()) {
      std::memcpy(m_mouvement.data(), mouvements.GetBuffer(), m_mouvement.size());
      uint8_t* m = m_mouvement.data();
      double montant = RecordGet<double>(m, CMvtCaisse::kMontant);
      if (m[CMvtCaisse::kGenreType] == CTypeMvtCaisse::gSortie) {
        montant = -montant;
        RecordPut<double>(m, CMvtCaisse::kMontant, montant);
      }
      if (!Jouer(sMvt)) return false;
      total += montant;
    }
    RecordPut<double>(m_mouvement.data(), CMvtCaisse::kMontant, total);
    return Jouer(sTotalMvt);
  }

  SPrintOptionCaisse& m_option;
  TReportTralon m_report;
  char m_code[4];
  std::vector<uint8_t> m_mouvement;
  int m_dernier = 1;
};

// The journal's payments, due-date settlements and breakdown.
class Journal : public Rapport {
 public:
  Journal(SReport* handle, SPrintJalCaisse& option)
      : Rapport(handle, option),
        m_trie(option.EstTrie()),
        m_paiement(dict::Paiement::kSize, 0),
        m_mode(dict::ModeRegl::kSize, 0),
        m_ligne(V::kSize, 0) {
    Ajouter("Paiement", m_paiement);
    Ajouter("ModeRegl", m_mode);
    Ajouter("Ventilation", m_ligne);
    m_avoirs.SetReadLinks(false);
    m_bons.SetReadLinks(false);
    m_modes.SetReadLinks(false);
  }

  int Jouer() {
    if (!Mouvements() || !Paiements() || !Reglements() || !Fin()) return 0;
    return Terminer();
  }

 private:
  struct Sections {
    int entete, ligne, groupe, total;
  };

  // The group of a payment when sorted by payment mode.
  static std::string Groupe(const uint8_t* p) {
    if (p[CPaiement::kNature] == kNatureBon) return "000000Bon d'achat";
    if (p[CPaiement::kNature] == kNatureAvoirImpressionsCaisse) return "000000Avoir";
    return std::string(reinterpret_cast<const char*>(p + CPaiement::kCodeModeRegl),
                       strnlen(reinterpret_cast<const char*>(p + CPaiement::kCodeModeRegl),
                               CPaiement::kTailleCodeModeRegl));
  }

  // Sections 3 to 6: the payments of the report's tickets that settle no
  // due date, with the change given.
  bool Paiements() {
    sDate dateDebut, dateFin;
    sTime heureDebut, heureFin;
    STotauxCaisse::DateHeureLocales(m_option.m_debut, dateDebut, heureDebut);
    STotauxCaisse::DateHeureLocales(m_option.m_fin, dateFin, heureFin);
    CPieceFiltreDate pieces;
    pieces.SetReadLinks(false);
    const int cle = dict::Piece::Key12.number;
    CleOctets min, max;
    min.Ajouter(kTicketImpressionsCaisse).AjouterOctets(m_code, 4).Ajouter(dateDebut).Ajouter(heureDebut);
    max.Ajouter(kTicketImpressionsCaisse).AjouterOctets(m_code, 4).Ajouter(dateFin).Ajouter(heureFin);
    pieces.SetKeyRange(cle, min.Octets(), min.Taille(), max.Octets(), max.Taille());

    GDataTable paiements(CPaiement::kTableId);
    paiements.SetReadLinks(false);
    const int cleTicket = dict::Paiement::Key13.number;
    // Without the sort: each ticket's payments, then its change.
    std::map<std::string, std::vector<long>> groupes;
    std::vector<std::vector<uint8_t>> rendus;
    const Sections sections{sEntetePaiements, sPaiement, sGroupePaiements, sTotalPaiements};
    for (long pos = pieces.GetFirst(cle); pos >= 0; pos = pieces.GetNext()) {
      const auto* t = static_cast<const uint8_t*>(pieces.GetBuffer());
      const std::vector<uint8_t> ticket(t, t + dict::Piece::kSize);
      CleOctets document;
      document.Ajouter(t[CPiece::kTypePiece]).AjouterOctets(t + CPiece::kPrefixePiece, 4).AjouterOctets(t + CPiece::kNumeroPiece, 4);
      paiements.SetKeyRange(cleTicket, document.Octets(), document.Taille(), document.Octets(), document.Taille());
      for (long p = paiements.GetFirst(cleTicket); p >= 0; p = paiements.GetNext()) {
        const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
        if (m_liens.GetFirstLienPaiement(r) >= 0) continue;
        if (m_trie) {
          groupes[Groupe(r)].push_back(p);
        } else if (!Ligne(r, sections, m_totalPaiements, m_sousTotal)) {
          return false;
        }
      }
      if (RecordGet<double>(ticket.data(), CPiece::kRenduMonnaie) == 0) continue;
      if (m_trie)
        rendus.push_back(ticket);
      else if (!Rendu(ticket.data(), sections))
        return false;
    }
    if (m_trie) {
      if (!Groupes(paiements, groupes, sections, m_totalPaiements)) return false;
      for (const std::vector<uint8_t>& ticket : rendus)
        if (!Rendu(ticket.data(), sections)) return false;
      if (!rendus.empty() && !TotalGroupe(sections.groupe, kTexteRendu)) return false;
    }
    if (!m_entete[sections.entete]) return true;
    RecordPut<double>(m_paiement.data(), CPaiement::kMontant, m_totalPaiements);
    return Rapport::Jouer(sections.total);
  }

  // Sections 7 to 10: the payments of the report's days that settle a due
  // date of this register.
  bool Reglements() {
    sDate dateDebut, dateFin;
    sTime heure;
    STotauxCaisse::DateHeureLocales(m_option.m_debut, dateDebut, heure);
    STotauxCaisse::DateHeureLocales(m_option.m_fin, dateFin, heure);
    GDataTable paiements(CPaiement::kTableId);
    paiements.SetReadLinks(false);
    const int cle = dict::Paiement::Key15.number;
    CleOctets min, max;
    min.Ajouter(kTicketImpressionsCaisse).AjouterOctets(m_code, 4).Ajouter(dateDebut);
    max.Ajouter(kTicketImpressionsCaisse).AjouterOctets(m_code, 4).Ajouter(dateFin);
    paiements.SetKeyRange(cle, min.Octets(), min.Taille(), max.Octets(), max.Taille());
    const Sections sections{sEnteteReglements, sReglement, sGroupeReglements, sTotalReglements};
    std::map<std::string, std::vector<long>> groupes;
    double sousTotal = 0;
    for (long p = paiements.GetFirst(cle); p >= 0; p = paiements.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
      if (m_liens.GetFirstLienPaiement(r) < 0) continue;
      const auto* lien = static_cast<const uint8_t*>(m_liens.GetBuffer());
      if (std::strncmp(reinterpret_cast<const char*>(lien + CEchLink::kPrefixePiece), m_code, 4) != 0) continue;
      if (m_trie)
        groupes[Groupe(r)].push_back(p);
      else if (!Ligne(r, sections, m_totalReglements, sousTotal))
        return false;
    }
    if (m_trie && !Groupes(paiements, groupes, sections, m_totalReglements)) return false;
    if (!m_entete[sections.entete]) return true;
    RecordPut<double>(m_paiement.data(), CPaiement::kMontant, m_totalReglements);
    return Rapport::Jouer(sections.total);
  }

  // The groups in key order, each with its total.
  bool Groupes(GDataTable& paiements, const std::map<std::string, std::vector<long>>& groupes,
               const Sections& sections, double& total) {
    for (const auto& [groupe, positions] : groupes) {
      m_sousTotal = 0;
      for (long p : positions) {
        if (paiements.RePos(p) < 0) continue;
        const auto* r = static_cast<const uint8_t*>(paiements.GetBuffer());
        if (!Ligne(r, sections, total, m_sousTotal)) return false;
      }
      const unsigned libelle =
          groupe == "000000Bon d'achat" ? kTexteBon : groupe == "000000Avoir" ? kTexteAvoir : 0;
      if (!TotalGroupe(sections.groupe, libelle)) return false;
    }
    return true;
  }

  bool TotalGroupe(int section, unsigned libelle) {
    RecordPut<double>(m_paiement.data(), CPaiement::kMontant, m_sousTotal);
    if (libelle) {
      std::fill(m_mode.begin(), m_mode.end(), 0);
      PutTexte(m_mode.data(), CModeRegl::kLibelle, CModeRegl::kTailleLibelle, Texte(libelle));
    }
    m_sousTotal = 0;
    return Rapport::Jouer(section);
  }

  bool Entete(int section) {
    if (m_entete[section]) return true;
    m_entete[section] = true;
    return Rapport::Jouer(section);
  }

  // One payment: its mode (or voucher, or credit note) for the line, its
  // breakdown row, the line.
  bool Ligne(const uint8_t* r, const Sections& sections, double& total, double& sousTotal) {
    if (!Entete(sections.entete)) return false;
    std::memcpy(m_paiement.data(), r, m_paiement.size());
    const double montant = RecordGet<double>(r, CPaiement::kMontant);
    CleOctets reference;
    reference.AjouterOctets(r + CPaiement::kPrefixePiece, 4)
        .AjouterOctets(r + CPaiement::kNumeroPiece, 4)
        .AjouterOctets(r + CPaiement::kNumPaiement, 4)
        .AjouterOctets(r + CPaiement::kPosPaiement, 8);
    std::fill(m_mode.begin(), m_mode.end(), 0);
    const std::string groupe = Groupe(r);
    switch (r[CPaiement::kNature]) {
      case kNatureBon: {
        Chaine libelle = Texte(kTexteBon);
        if (m_bons.GetEqual(CBonAchats::kCleUtilisation, reference.Octets(), reference.Taille()) >= 0)
          libelle = m_bons.GetLibelleBon();
        PutTexte(m_mode.data(), CModeRegl::kLibelle, CModeRegl::kTailleLibelle, libelle);
        Cumuler(groupe, Texte(kTexteBon), montant, 1);
        break;
      }
      case kNatureAvoirImpressionsCaisse: {
        Chaine libelle = Texte(kTexteAvoir);
        const int cle = montant >= 0 ? CAvoirs::kCleUtilisation : CAvoirs::kCleEmission;
        if (m_avoirs.GetEqual(cle, reference.Octets(), reference.Taille()) >= 0) libelle = m_avoirs.GetLibelleAvoir();
        PutTexte(m_mode.data(), CModeRegl::kLibelle, CModeRegl::kTailleLibelle, libelle);
        Cumuler(groupe, Texte(kTexteAvoir), montant, 1);
        break;
      }
      default: {
        char code[CModeRegl::kTailleCode] = {};
        std::memcpy(code, r + CPaiement::kCodeModeRegl, std::min<int>(CModeRegl::kTailleCode, CPaiement::kTailleCodeModeRegl));
        if (m_modes.GetEqual(0, code, CModeRegl::kTailleCode) >= 0)
          std::memcpy(m_mode.data(), m_modes.GetBuffer(), m_mode.size());
        Cumuler(groupe,
                Chaine(reinterpret_cast<const char*>(m_mode.data() + CModeRegl::kLibelle), CModeRegl::kTailleLibelle, true),
                montant, 1);
        break;
      }
    }
    if (!Rapport::Jouer(sections.ligne)) return false;
    total += montant;
    sousTotal += montant;
    return true;
  }

  // The change given on a ticket, as a negative line.
  bool Rendu(const uint8_t* ticket, const Sections& sections) {
    if (!Entete(sections.entete)) return false;
    const double rendu = RecordGet<double>(ticket, CPiece::kRenduMonnaie);
    std::fill(m_paiement.begin(), m_paiement.end(), 0);
    uint8_t* p = m_paiement.data();
    p[CPaiement::kTypePiece] = ticket[CPiece::kTypePiece];
    std::memcpy(p + CPaiement::kPrefixePiece, ticket + CPiece::kPrefixePiece, CPaiement::kTaillePrefixe);
    std::memcpy(p + CPaiement::kNumeroPiece, ticket + CPiece::kNumeroPiece, 4);
    RecordPut<double>(p, CPaiement::kMontant, -rendu);
    std::fill(m_mode.begin(), m_mode.end(), 0);
    PutTexte(m_mode.data(), CModeRegl::kLibelle, CModeRegl::kTailleLibelle, Texte(kTexteRendu));
    if (!Rapport::Jouer(sections.ligne)) return false;
    m_totalPaiements -= rendu;
    m_sousTotal -= rendu;
    // Sorted after every mode's row.
    Cumuler("~" + std::string(Texte(kTexteRendu).GetString()), Texte(kTexteRendu), -rendu, 1);
    return true;
  }

  // One more payment and its amount on the breakdown row of `code`, made
  // with `libelle` when missing.
  void Cumuler(const std::string& code, const Chaine& libelle, double montant, int32_t nombre) {
    uint8_t cle[2 + V::Code.width] = {};
    std::memcpy(cle + 2, code.data(), std::min<size_t>(code.size(), V::Code.width - 1));
    uint8_t* l = nullptr;
    if (m_ventilation.GetEqual(0, cle, sizeof cle) >= 0) {
      l = static_cast<uint8_t*>(m_ventilation.GetBuffer());
      RecordPut<int32_t>(l, V::NumeroRegls.offset, RecordGet<int32_t>(l, V::NumeroRegls.offset) + nombre);
      RecordPut<double>(l, V::TaxeTTCMontantBrut.offset, RecordGet<double>(l, V::TaxeTTCMontantBrut.offset) + montant);
      RecordPut<double>(l, V::TaxeTTCMontantNet.offset, RecordGet<double>(l, V::TaxeTTCMontantNet.offset) + montant);
      m_ventilation.Update();
      return;
    }
    m_ventilation.InitBuffer();
    l = static_cast<uint8_t*>(m_ventilation.GetBuffer());
    std::memcpy(l, cle, sizeof cle);
    PutTexte(l, V::Libelle.offset, V::Libelle.width, libelle);
    RecordPut<int32_t>(l, V::NumeroRegls.offset, nombre);
    RecordPut<double>(l, V::TaxeTTCMontantBrut.offset, montant);
    RecordPut<double>(l, V::TaxeTTCMontantNet.offset, montant);
    m_ventilation.Insert();
  }

  // Sections 11 to 14.
  bool Fin() {
    if (m_entete[sEntetePaiements] || m_entete[sEnteteReglements]) {
      RecordPut<double>(m_paiement.data(), CPaiement::kMontant, m_totalPaiements + m_totalReglements);
      if (!Rapport::Jouer(sTotalGeneral)) return false;
    }
    m_ventilation.SetKeyRange(0, nullptr, 0, nullptr, 0);
    long pos = m_ventilation.GetFirst(0);
    if (pos < 0) return true;
    if (!Rapport::Jouer(sEnteteVentilation)) return false;
    double somme = 0;
    for (; pos >= 0; pos = m_ventilation.GetNext()) {
      std::memcpy(m_ligne.data(), m_ventilation.GetBuffer(), m_ligne.size());
      if (!Rapport::Jouer(sVentilation)) return false;
      somme += RecordGet<double>(m_ligne.data(), V::TaxeTTCMontantNet.offset);
    }
    RecordPut<double>(m_ligne.data(), V::TaxeTTCMontantNet.offset, somme);
    RecordPut<double>(m_ligne.data(), V::TaxeTTCMontantBrut.offset, somme);
    return Rapport::Jouer(sTotalVentilation);
  }

  bool m_trie;
  std::vector<uint8_t> m_paiement, m_mode, m_ligne;
  CVentilation m_ventilation;
  CEchLink m_liens;
  CAvoirs m_avoirs;
  CBonAchats m_bons;
  CModeRegl m_modes;
  bool m_entete[15] = {};
  double m_totalPaiements = 0, m_totalReglements = 0, m_sousTotal = 0;
};

}  // namespace

// --- Dialogs ---------------------------------------------------------------------------------

CPrintCaisseDlg::CPrintCaisseDlg(SPrintOptionCaisse* provider, COptionPeriode* page, const char* rapport,
                                 unsigned titre, QWidget* parent)
    : CPrintDlg(CMvtCaisse::kTableId, provider, 0, parent),
      m_provider(provider),
      m_periode(page),
      m_rapport(rapport),
      m_titre(titre) {
  SetReportName(rapport);
  AddOptionPage(page);
}

bool CPrintCaisseDlg::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  setWindowTitle(ToQString(Texte(m_titre)));
  m_periode->SetPeriode(&m_provider->m_options.debut, &m_provider->m_options.fin, m_rapport);
  SetAdvancedExportEnabled(false);
  return true;
}

CPrintJalCaisseDlg::CPrintJalCaisseDlg(SPrintJalCaisse* provider, QWidget* parent)
    : CPrintCaisseDlg(provider, new COptionPeriodeJalCaisse, kJournal, kTitre, parent),
      m_page(static_cast<COptionPeriodeJalCaisse*>(GetPeriode())) {}

CPrintMvtCaisseDlg::CPrintMvtCaisseDlg(SPrintMvtCaisse* provider, QWidget* parent)
    : CPrintCaisseDlg(provider, new COptionPeriodeMvtCaisse, kMouvements, kTitre, parent),
      m_page(static_cast<COptionPeriodeMvtCaisse*>(GetPeriode())) {}

// --- The prints ------------------------------------------------------------------------------

CImpressionsCaisse::CImpressionsCaisse(ReportCallback generateur) : m_generateur(std::move(generateur)) {}

CImpressionsCaisse::~CImpressionsCaisse() = default;

void CImpressionsCaisse::GetPeriode(const SPrintOptionCaisse& option, EDate& debut, EDate& fin) const {
  debut = option.m_options.debut;
  fin = option.m_options.fin;
}

void CImpressionsCaisse::MajDates(SPrintOptionCaisse& option) {
  sDate date;
  sTime heure;
  STotauxCaisse::DateHeureLocales(option.m_debut, date, heure);
  option.m_options.debut = EDate(date);
  STotauxCaisse::DateHeureLocales(option.m_fin, date, heure);
  option.m_options.fin = EDate(date);
}

void CImpressionsCaisse::CopierParametres(const SPrintOptionCaisse& source, SPrintOptionCaisse& copie) {
  copie.SetModelPath(source.GetModelPath());
  copie.SetModelFamily(source.GetModelFamily());
  copie.SetModelName(source.GetModelName());
  copie.SetMarking(source.GetMarking());
  copie.SetOutputKind(source.GetOutputKind());
  copie.SetPrinterId(source.GetPrinterId());
  copie.SetCopies(source.GetCopies());
  copie.SetAssignment(source.GetAssignment());
  copie.SetPrefOutputPathName(source.GetPrefOutputPathName());
  copie.SetTraceOutput(source.GetTraceOutput());
  copie.SetTitle(source.GetTitle());
  copie.SetDocumentTitle(source.GetDocumentTitle());
  copie.m_outputCommand = source.m_outputCommand;
  copie.m_tableId = source.m_tableId;
  std::memcpy(copie.m_options.texte1, source.m_options.texte1, sizeof copie.m_options.texte1);
  std::memcpy(copie.m_options.texte2, source.m_options.texte2, sizeof copie.m_options.texte2);
  copie.m_options.valeur1 = source.m_options.valeur1;
  copie.m_options.valeur2 = source.m_options.valeur2;
}

bool CImpressionsCaisse::Imprimer(QObject* application, QWidget* parent) {
  m_rapports = 0;
  std::shared_ptr<SPrintOptionCaisse> option(CreerOption());
  int commande = 0;
  {
    std::shared_ptr<CPrintDlg> dialogue(CreerDialogue(option.get(), parent));
    if (m_executeur) {
      commande = m_executeur(*dialogue);
    } else {
      dialogue->exec();
      commande = dialogue->GetOutputCommand();
    }
    RecupererOptions(*dialogue, *option);
  }
  const Chaine titre = option->GetDocumentTitle();
  if (!PrepareTempOutput(*option, commande, titre)) return false;

  CompositeDoc composite(titre);
  composite.StartNew();
  composite.LockAll();

  char code[4];
  STotauxCaisse::CodeCaisse(Chaine(), code);
  const int32_t idInit = STotauxCaisse::IdInitialisation();
  EDate debut, fin;
  GetPeriode(*option, debut, fin);
  const ETimeStamp momentDebut = MomentLocal(debut, 0, 0, 0, 1);
  const ETimeStamp momentFin = MomentLocal(fin, 23, 59, 59, 0);

  CMvtCaisse mouvements;
  mouvements.SetReadLinks(false);
  long trouve = ChercherInitialisation(mouvements, code, idInit, momentDebut, momentFin);
  ETimeStamp courant = momentDebut;
  bool imprime = true;
  do {
    SPrintOptionCaisse* rapport = DupliquerOption(*option);
    rapport->m_debut = ETimeStamp(courant.GetValue() + kTick);
    ETimeStamp cloture, horodatage;
    if (trouve >= 0) {
      const auto* m = static_cast<const uint8_t*>(mouvements.GetBuffer());
      cloture = RecordGet<ETimeStamp>(m, CMvtCaisse::kHorodatageCloture);
      horodatage = RecordGet<ETimeStamp>(m, CMvtCaisse::kHorodatage);
    }
    if (trouve < 0 || cloture.IsNull() || momentFin < cloture)
      rapport->m_fin = ETimeStamp(momentFin.GetValue() + kMilliseconde);
    else
      rapport->m_fin = ETimeStamp(cloture.GetValue() - kTick);
    courant = rapport->m_fin;
    MajDates(*rapport);
    ++m_rapports;
    // The engine owns the clone from here on.
    if (!PrintReport(titre, m_generateur, rapport, &composite, commande)) {
      imprime = false;
      break;
    }
    if (trouve >= 0 && !cloture.IsNull()) {
      // The next float after the one just used, never that one again.
      const ETimeStamp de = horodatage < cloture ? cloture : ETimeStamp(horodatage.GetValue() + kTick);
      trouve = ChercherInitialisation(mouvements, code, idInit, de, momentFin);
    } else {
      trouve = -1;
    }
  } while (!courant.IsNull() && courant <= momentFin);
  composite.UnlockAll();
  const bool ferme = composite.Close();
  (void)application;
  return imprime && ferme;
}

CImpressionJournalCaisse::CImpressionJournalCaisse() : CImpressionsCaisse(&ImprimerJournalCaisse) {}

SPrintOptionCaisse* CImpressionsCaisse::InitialiserOption(SPrintOptionCaisse* option, const char* rapport,
                                                          unsigned apercu) {
  option->m_options = SOptionsImpressionCaisse{};
  option->SetDocumentTitle(Texte(apercu));
  option->SetTitle(rapport);
  option->SetModelFamily(rapport);
  option->m_tableId = CMvtCaisse::kTableId;
  return option;
}

SPrintOptionCaisse* CImpressionJournalCaisse::CreerOption() {
  return InitialiserOption(new SPrintJalCaisse, kJournal, kApercu);
}

CPrintDlg* CImpressionJournalCaisse::CreerDialogue(SPrintOptionCaisse* option, QWidget* parent) {
  return new CPrintJalCaisseDlg(static_cast<SPrintJalCaisse*>(option), parent);
}

void CImpressionJournalCaisse::RecupererOptions(CPrintDlg& dialog, SPrintOptionCaisse& option) {
  const auto& journal = static_cast<CPrintJalCaisseDlg&>(dialog);
  option.m_options.tri = journal.GetPage()->IsSortedByPaymentMode() ? 1 : 0;
}

SPrintOptionCaisse* CImpressionJournalCaisse::DupliquerOption(const SPrintOptionCaisse& option) {
  auto* copie = new SPrintJalCaisse;
  CopierParametres(option, *copie);
  copie->m_options.tri = option.m_options.tri;
  return copie;
}

CImpressionMouvementsCaisse::CImpressionMouvementsCaisse() : CImpressionsCaisse(&ImprimerMouvementsCaisse) {}

SPrintOptionCaisse* CImpressionMouvementsCaisse::CreerOption() {
  return InitialiserOption(new SPrintMvtCaisse, kMouvements, kApercu);
}

CPrintDlg* CImpressionMouvementsCaisse::CreerDialogue(SPrintOptionCaisse* option, QWidget* parent) {
  return new CPrintMvtCaisseDlg(static_cast<SPrintMvtCaisse*>(option), parent);
}

void CImpressionMouvementsCaisse::RecupererOptions(CPrintDlg&, SPrintOptionCaisse&) {}

SPrintOptionCaisse* CImpressionMouvementsCaisse::DupliquerOption(const SPrintOptionCaisse& option) {
  auto* copie = new SPrintMvtCaisse;
  CopierParametres(option, *copie);
  return copie;
}

int ImprimerMouvementsCaisse(SReport* handle) {
  auto* option = dynamic_cast<SPrintOptionCaisse*>(handle->pProvider);
  if (!option) return 0;
  Rapport rapport(handle, *option);
  if (!rapport.Mouvements()) return 0;
  return rapport.Terminer();
}

int ImprimerJournalCaisse(SReport* handle) {
  auto* option = dynamic_cast<SPrintJalCaisse*>(handle->pProvider);
  if (!option) return 0;
  Journal journal(handle, *option);
  return journal.Jouer();
}

bool CommandeJournalCaisse(QObject* application, QWidget* parent) {
  CImpressionJournalCaisse impression;
  return impression.Imprimer(application, parent);
}

bool CommandeMouvementsCaisse(QObject* application, QWidget* parent) {
  CImpressionMouvementsCaisse impression;
  return impression.Imprimer(application, parent);
}
