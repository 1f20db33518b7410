#include "register/till/TQLineDisplay.h"

#include "business/company/CDevises.h"
#include "business/company/CInfos.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "device/CDeviceReport.h"
#include "device/CDeviceReportList.h"
#include "device/CLineDisplay.h"
#include "dict/Ligne.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "register/settings/CRegisterSettings.h"
#include "register/till/DevicesCaisse.h"

void SReglementAfficheur::SetText(int offset, int size, const Chaine& text) {
  std::memset(bytes + offset, 0, static_cast<size_t>(size));
  const int length = text.GetLength() < size - 1 ? text.GetLength() : size - 1;
  std::memcpy(bytes + offset, static_cast<const char*>(text), static_cast<size_t>(length));
}

Chaine SReglementAfficheur::Text(int offset, int size) const {
  const auto* start = reinterpret_cast<const char*>(bytes + offset);
  return Chaine(start, static_cast<int>(strnlen(start, static_cast<size_t>(size))));
}

namespace {

constexpr int kSections[] = {8, 0, 7, 1, 2, 3, 4, 5, 6};

// Puts back a table's reading of its links on every way out.
class ReadLinksScope {
 public:
  explicit ReadLinksScope(EDataTable* table) : m_table(table), m_before(table && table->IsReadLinks()) {
    if (m_table) m_table->SetReadLinks(true);
  }
  ~ReadLinksScope() {
    if (m_table) m_table->SetReadLinks(m_before);
  }
  ReadLinksScope(const ReadLinksScope&) = delete;
  ReadLinksScope& operator=(const ReadLinksScope&) = delete;

 private:
  EDataTable* m_table;
  bool m_before;
};

void Linked(EDataTable* table) {
  if (!table) return;
  table->AddLinks(false);
  table->ReadLinks();
}

unsigned long TableIdOf(const EDataTable* table) {
  return table && table->GetRubric() ? table->GetRubric()->GetAccelerator() : 0;
}

char* Buffer(EDataTable* table) { return table ? static_cast<char*>(table->GetBuffer()) : nullptr; }

uint32_t AfficheurDonneesCbk(SDeviceReportBase* base) {
  auto* request = static_cast<SLineDisplayReport*>(base);
  CDeviceReport* report = request->report;
  if (!report || request->kind < 0 || request->kind > 8) return 0;
  EAppServices* app = EAppServices::Get();
  EDataTable* societe = app ? app->GetSociete() : nullptr;
  request->societe = societe;
  const unsigned long societeId = societe ? TableIdOf(societe) : 0;
  if (request->kind <= 2) {
    request->infos = std::make_unique<CInfos>(societe ? societe->GetSchema() : nullptr);
    // The dossier's one identity record, read by its position (the table
    // has no key).
    if (request->infos->RePos(CInfos::kPosition) < 0) request->infos->InitBuffer();
    report->AddCollec(CInfos::kTableId, Buffer(request->infos.get()), request->infos.get());
    if (societe) report->AddCollec(societeId, Buffer(societe), societe);
    return 0;
  }
  request->devisesPropres = std::make_unique<CDevises>();
  request->devises = request->devisesPropres.get();
  CDevises* devises = request->devises;
  if (request->kind <= 4) {
    for (EDataTable* table : {societe, request->premiere, request->seconde, static_cast<EDataTable*>(devises)})
      Linked(table);
    report->AddCollec(CDevises::kTableId, Buffer(devises), devises);
    if (societe) report->AddCollec(societeId, Buffer(societe), societe);
    if (request->premiere)
      report->AddCollec(TableIdOf(request->premiere), Buffer(request->premiere),
                        request->premiere);
    if (request->seconde)
      report->AddCollec(TableIdOf(request->seconde), Buffer(request->seconde),
                        request->seconde);
  } else if (request->kind == 5) {
    Linked(request->seconde);
    Linked(devises);
    if (societe) report->AddCollec(societeId, Buffer(societe), societe);
    if (request->seconde)
      report->AddCollec(TableIdOf(request->seconde), Buffer(request->seconde),
                        request->seconde);
    report->AddCollec(CDevises::kTableId, Buffer(devises), devises);
  } else {
    Linked(devises);
    if (societe) report->AddCollec(societeId, Buffer(societe), societe);
    if (request->reglement)
      report->AddDialogStruct(SReglementAfficheur::kId, reinterpret_cast<char*>(request->reglement->bytes));
    report->AddCollec(CDevises::kTableId, Buffer(devises), devises);
  }
  return 0;
}

uint32_t AfficheurSectionsCbk(SDeviceReportBase* base) {
  auto* request = static_cast<SLineDisplayReport*>(base);
  const int section = TQLineDisplay::SectionOfKind(request->kind);
  if (!request->report || section < 0) return 0;
  if (request->kind >= 3 && request->devises && request->societe) {
    // Amounts in the company's currency.
    const auto* societe = static_cast<const char*>(request->societe->GetBuffer());
    request->devises->GetEqual(0, societe + CSociete::kCodeDevise, CSociete::kTailleCodeDevise);
  }
  request->report->Play(section);
  return 0;
}

}  // namespace

int TQLineDisplay::SectionOfKind(int kind) { return kind >= 0 && kind <= 8 ? kSections[kind] : -1; }

void TQLineDisplay::Afficher(SLineDisplayReport& request, bool remember) {
  CLineDisplay* display = GetLineDisplay(m_settings, true);
  if (!display) return;
  const CDeviceReportList modeles(true, true);
  request.modelePath = modeles.GetModelePathName("Afficheur", m_settings.GetModeleAfficheur());
  display->DisplayText(&request, &AfficheurSectionsCbk, &AfficheurDonneesCbk, remember);
}

void TQLineDisplay::AfficherFermeture() {
  SLineDisplayReport request;
  request.kind = 0;
  Afficher(request, true);
}

void TQLineDisplay::AfficherBienvenue() {
  SLineDisplayReport request;
  request.kind = 1;
  Afficher(request, true);
}

void TQLineDisplay::AfficherVerrouillage() {
  SLineDisplayReport request;
  request.kind = 2;
  Afficher(request, false);
}

void TQLineDisplay::AfficherLigne(EDataTable* lignes, EDataTable* ticket) {
  if (!lignes || !lignes->GetBuffer()) return;
  const auto genre = static_cast<const uint8_t*>(lignes->GetBuffer())[dict::Ligne::TypeLigne.offset];
  if (genre != 1 && genre != 4 && genre != 5) return;
  const ReadLinksScope lignesLinks(lignes);
  const ReadLinksScope ticketLinks(ticket);
  SLineDisplayReport request;
  request.kind = 3;
  request.premiere = lignes;
  request.seconde = ticket;
  Afficher(request, true);
}

void TQLineDisplay::AfficherTotal(EDataTable* ticket) {
  const ReadLinksScope ticketLinks(ticket);
  SLineDisplayReport request;
  request.kind = 5;
  request.seconde = ticket;
  Afficher(request, true);
}

void TQLineDisplay::AfficherReglement(SReglementAfficheur& reglement) {
  SLineDisplayReport request;
  request.kind = 6;
  request.reglement = &reglement;
  Afficher(request, true);
}

void TQLineDisplay::AfficherRenduMonnaie(SReglementAfficheur& reglement) {
  SLineDisplayReport request;
  request.kind = 7;
  request.reglement = &reglement;
  Afficher(request, true);
}

void TQLineDisplay::AfficherReglementOuRendu(SReglementAfficheur& reglement) {
  if (reglement.GetRendu() > 0)
    AfficherRenduMonnaie(reglement);
  else
    AfficherReglement(reglement);
}

void TQLineDisplay::AfficherPartage(SReglementAfficheur& reglement) {
  SLineDisplayReport request;
  request.kind = 8;
  request.reglement = &reglement;
  Afficher(request, true);
}

void TQLineDisplay::Reafficher() {
  if (CLineDisplay* display = GetLineDisplay(m_settings, true)) {
    display->RedisplayLast();
    display->ForgetShown();
  }
}

void TQLineDisplay::Effacer() {
  if (CLineDisplay* display = GetLineDisplay(m_settings, true)) display->ClearText();
}
