#include "business/parties/CCalendarEvents.h"
#include "data/GTableClasses.h"

#include <cmath>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CCalendarIndexes.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "framework/ketrine/DRubricTable.h"

namespace {

constexpr double kLimiteJours = 3615897;

// Times compare by hours, minutes, seconds, then hundredths: the order of
// their packed form.
bool Dans(const sTime& t, const sTime& min, const sTime& max) {
  const sTime zero;
  return !(min != zero && t < min) && !(max != zero && t > max);
}

bool Dans(const sDate& d, const sDate& min, const sDate& max) {
  return !(!min.IsEmpty() && d < min) && !(!max.IsEmpty() && d > max);
}

void Nommer(uint8_t* r, const Chaine& type, const char* nom, int nomSize) {
  type.CopyToBuffer(reinterpret_cast<char*>(r + CCalendarEvents::kTypeTiersTexte),
                    CCalendarEvents::kTypeTiersTexteSize);
  Chaine(nom, nomSize, true)
      .CopyToBuffer(reinterpret_cast<char*>(r + CCalendarEvents::kNomTiers), CCalendarEvents::kNomTiersSize);
}

}  // namespace

const std::set<uint32_t>& CCalendarEvents::ChampsPersonnalises() {
  static const std::set<uint32_t> champs = [] {
    std::set<uint32_t> s{15327, 15329, 15332, 15390};
    for (uint32_t id = 24328; id <= 24346; ++id) s.insert(id);
    for (uint32_t id = 24348; id <= 24352; ++id) s.insert(id);
    return s;
  }();
  return champs;
}

CCalendarEvents::CCalendarEvents() : GDataTable(kTableId) {}

CCalendarEvents::~CCalendarEvents() = default;

CCalendarIndexes& CCalendarEvents::Index() {
  if (!m_index) m_index = std::make_unique<CCalendarIndexes>();
  return *m_index;
}

void CCalendarEvents::InitBuffer() {
  GDataTable::InitBuffer();
  uint8_t* r = Record();
  if (!r) return;  // the table did not open
  RecordPut<int32_t>(r, kEtatRecurrence, recurrenceAucune);
  RecordPut<int32_t>(r, kNumRecurrence, 0);
  RecordPut<int16_t>(r, kTypeAction, 2);
  r[kAdresseCommande] = 1;
}

bool CCalendarEvents::FinirTransaction(bool ok, bool transaction) {
  if (transaction) ok ? CloseTransaction() : AbortTransaction();
  return ok;
}

long CCalendarEvents::Insert() {
  const bool transaction = StartTransaction();
  if (!transaction) return -1;
  const long pos = GDataTable::Insert();
  const bool ok = pos >= 0 && Index().AjouterEvenement(GetBuffer());
  // A failed insertion leaves the number 0, as it was given.
  if (!ok && pos >= 0) RecordPut<int32_t>(Record(), kNumEvenement, 0);
  return FinirTransaction(ok, transaction) ? pos : -1;
}

long CCalendarEvents::Update(long position) {
  const bool transaction = StartTransaction();
  if (!transaction) return -1;
  long pos = -1;
  if (Index().SupprimerEvenement(GetBuffer()) >= 0 && Index().AjouterEvenement(GetBuffer()))
    pos = GDataTable::Update(position);
  return FinirTransaction(pos >= 0, transaction) ? pos : -1;
}

bool CCalendarEvents::DeleteOne(long position) {
  const long pos = position < 0 ? GetCurrent() : position;
  if (pos < 0 || RePosIsNecessary(pos, true) < 0) return false;
  const bool transaction = StartTransaction();
  if (!transaction) return false;
  const bool ok = GDataTable::DeleteOne(pos) && !m_echecIndex;
  m_echecIndex = false;
  return FinirTransaction(ok, transaction);
}

long CCalendarEvents::DeleteLoop() {
  const bool transaction = StartTransaction();
  if (!transaction) return -1;
  const long deleted = GDataTable::DeleteLoop();
  const bool ok = deleted >= 0 && !m_echecIndex;
  m_echecIndex = false;
  return FinirTransaction(ok, transaction) ? deleted : -1;
}

void CCalendarEvents::OnAfterDelete(long position) {
  GDataTable::OnAfterDelete(position);
  if (Index().SupprimerEvenement(GetBuffer()) < 0) m_echecIndex = true;
}

bool CCalendarEvents::ReconstruireIndex() {
  CCalendarIndexes& index = Index();
  const bool transaction = StartTransaction();
  if (!transaction) return false;
  index.SetKeyRange(CCalendarIndexes::cleJour, nullptr, 0, nullptr, 0);
  bool ok = index.DeleteLoop() >= 0;
  SaveBuffer();
  const uint8_t* filtre = m_filtre;
  m_filtre = nullptr;
  SetKeyRange(0, nullptr, 0, nullptr, 0);
  for (long pos = GetFirst(0); ok && pos >= 0; pos = GetNext()) ok = index.AjouterEvenement(GetBuffer());
  m_filtre = filtre;
  RestoreBuffer();
  return FinirTransaction(ok, transaction);
}

int32_t CCalendarEvents::JoursEnMinutes(double jours) {
  // Counted in whole hundredths of a second first, so that a length of
  // exactly n minutes never falls short of them by a rounding of the days.
  const long long centiemes = std::llround(jours * 8640000.0);
  return static_cast<int32_t>((centiemes + (centiemes < 0 ? -50 : 50)) / 6000);
}

double CCalendarEvents::EcartJours(const sDate& date1, const sTime& heure1, const sDate& date2, const sTime& heure2,
                                   bool* valide) {
  auto fraction = [](const sTime& t) {
    return (t.hours * 3600.0 + t.minutes * 60.0 + t.seconds + t.hundredths / 100.0) / 86400.0;
  };
  const double ecart = static_cast<double>(date2.GetDayNumber() - date1.GetDayNumber()) + fraction(heure2) -
                       fraction(heure1);
  if (valide) *valide = std::fabs(ecart) <= kLimiteJours;
  return ecart;
}

void CCalendarEvents::CalcExtensions() {
  GDataTable::CalcExtensions();
  uint8_t* r = Record();
  int32_t duree = 0;
  if (RecordGet<int32_t>(r, kEtatRecurrence) == recurrenceAucune) {
    bool valide = false;
    const double jours = EcartJours(RecordGet<sDate>(r, kDateDebut), RecordGet<sTime>(r, kHeureDebut),
                                    RecordGet<sDate>(r, kDateFin), RecordGet<sTime>(r, kHeureFin), &valide);
    if (valide) duree = JoursEnMinutes(jours);
  }
  RecordPut<int32_t>(r, kDuree, duree);
  std::memset(r + kTypeTiersTexte, 0, kTypeTiersTexteSize + kNomTiersSize);
  if (!m_nomsTiers || r[kCodeTiers] == 0) return;
  char code[kCodeTiersSize + 1] = {};
  std::memcpy(code, r + kCodeTiers, kCodeTiersSize);
  if (r[kTypeTiers] == tiersFournisseur) {
    if (!m_fournisseurs) {
      auto fournisseurs = std::make_unique<CFourn>();
      fournisseurs->SetChargerContacts(false);
      m_fournisseurs = std::move(fournisseurs);
    }
    if (m_fournisseurs->GetEqual(0, code, kCodeTiersSize) >= 0)
      Nommer(r, m_fournisseurs->GetRubric()->GetNativeDescription(),
             static_cast<const char*>(m_fournisseurs->GetBuffer()) + CFourn::kNom, CFourn::kTailleNom);
  } else {
    if (!m_clients) m_clients = std::make_unique<CClient>();
    if (m_clients->GetEqual(0, code, kCodeTiersSize) >= 0)
      Nommer(r, m_clients->GetRubric()->GetNativeDescription(),
             static_cast<const char*>(m_clients->GetBuffer()) + CClient::kNom, CClient::kNomSize);
  }
}

void CCalendarEvents::InitFiltre(void* filtre) {
  auto* f = static_cast<uint8_t*>(filtre);
  std::memset(f, 0, kFiltreSize);
  RecordPut<int32_t>(f, kFiltreEtatMin, -1);
  RecordPut<int32_t>(f, kFiltreEtatMax, 2147483647);
  RecordPut<int32_t>(f, kFiltreRecurrenceMin, -1);
  RecordPut<int32_t>(f, kFiltreRecurrenceMax, 2147483647);
  RecordPut<sDate>(f, kFiltreDebutDateMax, sDate(31, 12, 9999));
  RecordPut<sTime>(f, kFiltreDebutHeureMax, sTime(23, 59, 59));
  RecordPut<sDate>(f, kFiltreFinDateMax, sDate(31, 12, 9999));
  RecordPut<sTime>(f, kFiltreFinHeureMax, sTime(23, 59, 59));
}

bool CCalendarEvents::IsInFilter() {
  if (!m_filtre) return true;
  const uint8_t* r = Record();
  const uint8_t* f = m_filtre;
  const auto etat = RecordGet<int32_t>(r, kEtatRecurrence);
  const auto recurrence = RecordGet<int32_t>(r, kNumRecurrence);
  if (etat < RecordGet<int32_t>(f, kFiltreEtatMin) || etat > RecordGet<int32_t>(f, kFiltreEtatMax)) return false;
  if (recurrence < RecordGet<int32_t>(f, kFiltreRecurrenceMin) ||
      recurrence > RecordGet<int32_t>(f, kFiltreRecurrenceMax))
    return false;
  if (!Dans(RecordGet<sDate>(r, kDateDebut), RecordGet<sDate>(f, kFiltreDebutDateMin),
            RecordGet<sDate>(f, kFiltreDebutDateMax)) ||
      !Dans(RecordGet<sTime>(r, kHeureDebut), RecordGet<sTime>(f, kFiltreDebutHeureMin),
            RecordGet<sTime>(f, kFiltreDebutHeureMax)) ||
      !Dans(RecordGet<sDate>(r, kDateFin), RecordGet<sDate>(f, kFiltreFinDateMin),
            RecordGet<sDate>(f, kFiltreFinDateMax)) ||
      !Dans(RecordGet<sTime>(r, kHeureFin), RecordGet<sTime>(f, kFiltreFinHeureMin),
            RecordGet<sTime>(f, kFiltreFinHeureMax)))
    return false;
  const auto* user = reinterpret_cast<const char*>(r + kCodeUtilisateur);
  const auto* min = reinterpret_cast<const char*>(f + kFiltreUtilisateurMin);
  const auto* max = reinterpret_cast<const char*>(f + kFiltreUtilisateurMax);
  if (std::strncmp(user, min, kFiltreUtilisateurSize) < 0) return false;
  return max[0] == 0 || std::strncmp(user, max, kFiltreUtilisateurSize) <= 0;
}

TRALON_TABLE_CLASS(CCalendarEvents);
