// Deals, deal states and action objects; the agenda's tables; the history
// of customer-relation actions with its letters and imported mails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <cfloat>
#include <filesystem>
#include <fstream>
#include <string>

#include "business/documents/CPiece.h"
#include "business/parties/CAffaire.h"
#include "business/parties/CCalendarDataProvider.h"
#include "business/parties/CCalendarEvents.h"
#include "business/parties/CCalendarIndexes.h"
#include "business/parties/CCalendarLinkPieces.h"
#include "business/parties/CEtatAffaire.h"
#include "business/parties/CHistAction.h"
#include "business/parties/CObjet.h"
#include "business/parties/TextesRelation.h"
#include "framework/palvik/EMailMessage.h"
#include "framework/qt/QtText.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/business/parties/PartiesDossier.h"

namespace relation_client_test {

namespace fs = std::filesystem;

namespace {

std::string Text(const void* record, int offset, int size) {
  const char* p = static_cast<const char*>(record) + offset;
  return std::string(p, strnlen(p, static_cast<size_t>(size)));
}

// A customer who keeps a history of actions (or not).
long AddClientRelation(CClient& clients, const char* code, bool relation) {
  if (PartiesDossier::AddClient(clients, code) < 0) return -1;
  static_cast<uint8_t*>(clients.GetBuffer())[CClient::kRelationClient] = relation ? 1 : 0;
  return clients.Update();
}

long AddEvent(CCalendarEvents& events, sDate start, sTime startTime, sDate end, sTime endTime,
              int32_t recurrence = CCalendarEvents::recurrenceAucune) {
  events.InitBuffer();
  auto* e = static_cast<uint8_t*>(events.GetBuffer());
  RecordPut<sDate>(e, CCalendarEvents::kDateDebut, start);
  RecordPut<sTime>(e, CCalendarEvents::kHeureDebut, startTime);
  RecordPut<sDate>(e, CCalendarEvents::kDateFin, end);
  RecordPut<sTime>(e, CCalendarEvents::kHeureFin, endTime);
  RecordPut<int32_t>(e, CCalendarEvents::kEtatRecurrence, recurrence);
  return events.Insert();
}

std::vector<std::string> IndexDays(int32_t event) {
  CCalendarIndexes index;
  index.SetKeyRange(CCalendarIndexes::cleEvenement, &event, 4, &event, 4);
  std::vector<std::string> days;
  for (long pos = index.GetFirst(); pos >= 0; pos = index.GetNext()) {
    const auto d = RecordGet<sDate>(static_cast<const uint8_t*>(index.GetBuffer()), CCalendarIndexes::kJour);
    days.push_back(std::to_string(d.day) + "/" + std::to_string(d.month));
  }
  return days;
}

int32_t EventNumber(CCalendarEvents& events) {
  return RecordGet<int32_t>(static_cast<const uint8_t*>(events.GetBuffer()), CCalendarEvents::kNumEvenement);
}

// A provider of the agenda that refuses every event.
class AgendaRefusant : public CCalendarDataProvider {
 public:
  bool AjouterEvenementAction(const void*) override { return false; }
};

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

EMailMessage Mail(std::vector<std::pair<const char*, const char*>> attachments) {
  EMailMessage mail;
  mail.dateReception = sDate(3, 2, 2025);
  mail.heureReception = sTime(9, 30, 15);
  mail.millisecondes = 870;
  mail.nomExpediteur = "Anne Martin";
  mail.adresseExpediteur = "anne@example.org";
  mail.sujet = "Votre devis";
  mail.texte = "Bonjour,\nmerci.";
  for (auto [name, content] : attachments) mail.pieces.push_back({Chaine(name), std::string(content)});
  return mail;
}

long CountActions(CHistAction& actions, const char* client) {
  char key[CHistAction::kCodeTiersSize] = {};
  std::strcpy(key, client);
  actions.SetKeyRange(CHistAction::cleNumero, key, CHistAction::kCodeTiersSize, key, CHistAction::kCodeTiersSize);
  long n = 0;
  for (long pos = actions.GetFirst(); pos >= 0; pos = actions.GetNext()) ++n;
  actions.SetKeyRange(CHistAction::cleNumero, nullptr, 0, nullptr, 0);
  return n;
}

}  // namespace

TEST(CObjet, AnEmptyTableGetsTheSevenDefaultObjectsOnce) {
  OffscreenApp();
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  {
    CObjet objets;
    EXPECT_EQ(objets.GetNbTotalDatas(true), 7);
    ASSERT_GE(objets.GetEqual(CObjet::cleNumero, "\x03\x00", 2), 0);
    const auto* r = static_cast<const uint8_t*>(objets.GetBuffer());
    EXPECT_EQ(Text(r, CObjet::kLibelle, CObjet::kLibelleSize), "Repas de travail");
    EXPECT_EQ(RecordGet<uint16_t>(r, CObjet::kTypeAction), 2);
    EXPECT_EQ(Text(r, CObjet::kTexteTypeAction, CObjet::kTexteTypeActionSize), "Tâches/Rendez-vous");
    // Found again, not inserted twice; an empty label is no object.
    const long pos = objets.GetOuCreer(1, "Appel simple");
    EXPECT_GE(pos, 0);
    EXPECT_EQ(objets.GetOuCreer(1, ""), -1);
    EXPECT_GE(objets.GetOuCreer(3, "Relance"), 0);
    EXPECT_EQ(RecordGet<uint16_t>(static_cast<const uint8_t*>(objets.GetBuffer()), CObjet::kNumObjet), 8);
    QComboBox combo;
    objets.RemplirCombo(1, &combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0).toStdString(), "Appel simple");
    EXPECT_EQ(combo.itemText(1).toStdString(), "Programmer un rendez-vous");
    EXPECT_EQ(combo.currentIndex(), -1);
    objets.RemplirCombo(0, &combo);
    EXPECT_EQ(combo.count(), 8);
  }
  CObjet again;
  EXPECT_EQ(again.GetNbTotalDatas(true), 8);
}

TEST(CEtatAffaire, DefaultStatesAndGetOuCreer) {
  OffscreenApp();
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CEtatAffaire etats;
  etats.CreerEtatsDefaut();
  etats.CreerEtatsDefaut();
  EXPECT_EQ(etats.GetNbTotalDatas(true), 3);
  EXPECT_EQ(etats.TexteEtat(2).GetString(), std::string("Gagnée"));
  EXPECT_EQ(etats.TexteEtat(0).GetString(), std::string("Aucun"));
  const long perdue = etats.GetOuCreer("Perdue");
  EXPECT_GE(perdue, 0);
  EXPECT_EQ(etats.GetNbTotalDatas(true), 3);
  EXPECT_GE(etats.GetOuCreer("Reportée"), 0);
  EXPECT_EQ(RecordGet<uint16_t>(static_cast<const uint8_t*>(etats.GetBuffer()), CEtatAffaire::kNumEtat), 4);
  QComboBox combo;
  etats.RemplirCombo(&combo);
  std::vector<std::string> items;
  for (int i = 0; i < combo.count(); ++i) items.push_back(FromQString(combo.itemText(i)).GetString());
  EXPECT_EQ(items, (std::vector<std::string>{"Aucun", "En cours", "Gagnée", "Perdue", "Reportée"}));
  EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(CAffaire, FilterBoundsAndADealInUseCannotBeDeleted) {
  OffscreenApp();
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CAffaire affaires;
  for (const char* code : {"B1", "a1"}) {
    affaires.InitBuffer();
    std::strcpy(static_cast<char*>(affaires.GetBuffer()) + CAffaire::kCodeAffaire, code);
    std::strcpy(static_cast<char*>(affaires.GetBuffer()) + CAffaire::kLibelle, code[0] == 'B' ? "Salon" : "salon");
    ASSERT_GE(affaires.Insert(), 0);
  }
  EDate today;
  today.Today();
  EXPECT_EQ(RecordGet<sDate>(static_cast<const uint8_t*>(affaires.GetBuffer()), CAffaire::kDateCloture),
            today.GetSDate());
  // Codes compare bytes ("a" after "B"); labels ignore case.
  char filtre[CAffaire::kFiltreSize] = {};
  std::strcpy(filtre + CAffaire::kFiltreCodeMax, "B9");
  affaires.SetFiltre(filtre);
  std::vector<std::string> codes;
  for (long pos = affaires.GetFirst(0); pos >= 0; pos = affaires.GetNext()) codes.push_back(static_cast<char*>(affaires.GetBuffer()));
  EXPECT_EQ(codes, std::vector<std::string>{"B1"});
  std::memset(filtre, 0, sizeof filtre);
  std::strcpy(filtre + CAffaire::kFiltreLibelleMin, "SALON");
  std::strcpy(filtre + CAffaire::kFiltreLibelleMax, "SALON");
  codes.clear();
  for (long pos = affaires.GetFirst(0); pos >= 0; pos = affaires.GetNext()) codes.push_back(static_cast<char*>(affaires.GetBuffer()));
  EXPECT_EQ(codes.size(), 2u);
  affaires.SetFiltre(nullptr);

  CClient clients;
  ASSERT_GE(AddClientRelation(clients, "C1", true), 0);
  CHistAction actions;
  actions.Nouvelle("C1", nullptr);
  std::strcpy(static_cast<char*>(actions.GetBuffer()) + CHistAction::kCodeAffaire, "B1");
  RecordPut<uint16_t>(static_cast<uint8_t*>(actions.GetBuffer()), CHistAction::kTypeAction, relation::actionNote);
  ASSERT_GE(actions.Insert(), 0);

  QWidget parent;
  ASSERT_GE(affaires.GetEqual(0, "B1\0\0\0\0", 7), 0);
  EXPECT_FALSE(affaires.IsSupprimable(&parent, true));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(std::string(dossier.Messages().Messages()[0].content.GetString()), "Le code affaire B1 est utilisé...");
  ASSERT_GE(affaires.GetEqual(0, "a1\0\0\0\0", 7), 0);
  EXPECT_TRUE(affaires.IsSupprimable(&parent, true));
}

TEST(CCalendarEvents, DayIndexFollowsEveryWriteAndDuration) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CCalendarEvents events;
  // Monday to Wednesday: three days; a series master: its first day only.
  ASSERT_GE(AddEvent(events, sDate(3, 2, 2025), sTime(10, 0, 0), sDate(5, 2, 2025), sTime(11, 0, 0)), 0);
  const int32_t span = EventNumber(events);
  EXPECT_EQ(IndexDays(span), (std::vector<std::string>{"3/2", "4/2", "5/2"}));
  ASSERT_GE(AddEvent(events, sDate(3, 2, 2025), sTime(10, 0, 0), sDate(30, 6, 2025), sTime(11, 0, 0),
                     CCalendarEvents::recurrenceMaitre), 0);
  const int32_t master = EventNumber(events);
  EXPECT_NE(master, span);
  EXPECT_EQ(IndexDays(master), std::vector<std::string>{"3/2"});
  EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(events.GetBuffer()), CCalendarEvents::kDuree), 0);

  // Durations, on the limits of the half-second rounding.
  struct Cas { sTime debut, fin; sDate finDate; int32_t minutes; };
  const Cas cas[] = {
      {sTime(10, 0, 0), sTime(11, 30, 0), sDate(7, 2, 2025), 90},
      {sTime(10, 0, 0), sTime(10, 0, 29), sDate(7, 2, 2025), 0},
      {sTime(10, 0, 0), sTime(10, 0, 59, 50), sDate(7, 2, 2025), 1},
      {sTime(23, 0, 0), sTime(1, 0, 0), sDate(8, 2, 2025), 120},
      {sTime(10, 0, 0), sTime(9, 0, 0), sDate(7, 2, 2025), -60},
  };
  for (const Cas& c : cas) {
    ASSERT_GE(AddEvent(events, sDate(7, 2, 2025), c.debut, c.finDate, c.fin), 0);
    const int32_t n = EventNumber(events);
    ASSERT_GE(events.GetEqual(0, &n, 4), 0);
    EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(events.GetBuffer()), CCalendarEvents::kDuree),
              c.minutes);
  }

  // New dates replace the rows; a deletion takes them away.
  ASSERT_GE(events.GetEqual(0, &span, 4), 0);
  RecordPut<sDate>(static_cast<uint8_t*>(events.GetBuffer()), CCalendarEvents::kDateFin, sDate(4, 2, 2025));
  ASSERT_GE(events.Update(), 0);
  EXPECT_EQ(IndexDays(span), (std::vector<std::string>{"3/2", "4/2"}));
  ASSERT_TRUE(events.DeleteOne());
  EXPECT_TRUE(IndexDays(span).empty());
  EXPECT_FALSE(events.IsInTransaction());

  // Rebuilt whole from the events; an empty calendar too.
  CCalendarIndexes index;
  index.SetKeyRange(0, nullptr, 0, nullptr, 0);
  ASSERT_GE(index.DeleteLoop(), 0);
  EXPECT_TRUE(events.ReconstruireIndex());
  EXPECT_EQ(IndexDays(master), std::vector<std::string>{"3/2"});
  events.SetKeyRange(0, nullptr, 0, nullptr, 0);
  ASSERT_GE(events.DeleteLoop(), 0);
  EXPECT_EQ(index.GetNbTotalDatas(true), 0);
  EXPECT_TRUE(events.ReconstruireIndex());
}

TEST(CCalendarEvents, AFailedIndexRowLeavesEventAndRowsAsTheyWere) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CCalendarEvents events;
  ASSERT_GE(AddEvent(events, sDate(3, 2, 2025), sTime(10, 0, 0), sDate(4, 2, 2025), sTime(11, 0, 0)), 0);
  const int32_t n = EventNumber(events);
  // Another workstation holds one of the event's index rows: the update
  // cannot replace them.
  ASSERT_GE(events.GetEqual(0, &n, 4), 0);
  const long eventPos = events.GetCurrent();
  CCalendarIndexes index;
  index.SetKeyRange(CCalendarIndexes::cleEvenement, &n, 4, &n, 4);
  const long row = index.GetFirst();
  ASSERT_GE(row, 0);
  OtherStation other(dossier.Folder(), [row] {
    CCalendarIndexes theirs;
    return theirs.MultipleLock(row, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  RecordPut<sDate>(static_cast<uint8_t*>(events.GetBuffer()), CCalendarEvents::kDateFin, sDate(9, 2, 2025));
  EXPECT_EQ(events.Update(), -1);
  EXPECT_FALSE(events.IsInTransaction());
  EXPECT_FALSE(events.DeleteOne(eventPos));
  EXPECT_FALSE(events.IsInTransaction());
  ASSERT_GE(events.GetEqual(0, &n, 4), 0);
  EXPECT_EQ(RecordGet<sDate>(static_cast<const uint8_t*>(events.GetBuffer()), CCalendarEvents::kDateFin),
            sDate(4, 2, 2025));
  EXPECT_EQ(IndexDays(n), (std::vector<std::string>{"3/2", "4/2"}));
}

TEST(CCalendarEvents, FilterAndLinks) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CCalendarEvents events;
  for (const char* user : {"ALAIN", "BRUNO", "alain"}) {
    events.InitBuffer();
    auto* e = static_cast<uint8_t*>(events.GetBuffer());
    RecordPut<sDate>(e, CCalendarEvents::kDateDebut, sDate(3, 2, 2025));
    RecordPut<sDate>(e, CCalendarEvents::kDateFin, sDate(3, 2, 2025));
    RecordPut<sTime>(e, CCalendarEvents::kHeureDebut, sTime(user[0] == 'B' ? 8 : 14, 0, 0));
    std::strcpy(reinterpret_cast<char*>(e + CCalendarEvents::kCodeUtilisateur), user);
    ASSERT_GE(events.Insert(), 0);
  }
  uint8_t filtre[CCalendarEvents::kFiltreSize];
  CCalendarEvents::InitFiltre(filtre);
  std::strcpy(reinterpret_cast<char*>(filtre + CCalendarEvents::kFiltreUtilisateurMax), "BRUNO");
  RecordPut<sTime>(filtre, CCalendarEvents::kFiltreDebutHeureMin, sTime(9, 0, 0));
  events.SetFiltre(filtre);
  std::vector<std::string> users;
  for (long pos = events.GetFirst(0); pos >= 0; pos = events.GetNext())
    users.push_back(Text(events.GetBuffer(), CCalendarEvents::kCodeUtilisateur, 21));
  EXPECT_EQ(users, std::vector<std::string>{"ALAIN"});
  events.SetFiltre(nullptr);

  CCalendarLinkPieces liens;
  const uint8_t piece[9] = {23, 'F', 'C', 0, 0, 12, 0, 0, 0};
  EXPECT_TRUE(liens.AjouterLien(1, piece, 5));
  EXPECT_TRUE(liens.ExisteLien(1, piece));
  EXPECT_FALSE(liens.ExisteLien(2, piece));
  EXPECT_TRUE(liens.ExisteEvenement(5));
  EXPECT_EQ(liens.SupprimerLienPiece(1, piece), 5);
  EXPECT_EQ(liens.SupprimerLienEvenement(5), 0);
  EXPECT_FALSE(liens.ExisteEvenement(5));
}

TEST(TextesRelation, KindsAndDurations) {
  EXPECT_EQ(std::string(relation::TexteTypeAction(5).GetString()), "E-mail entrant");
  EXPECT_EQ(std::string(relation::TexteTypeAction(10).GetString()), "SMS Entrant");
  EXPECT_EQ(std::string(relation::TexteTypeAction(11).GetString()), "Toutes");
  EXPECT_EQ(std::string(relation::TexteTypeAction(0).GetString()), "Toutes");
  const std::pair<int32_t, const char*> durees[] = {
      {0, ""}, {1, "1 Minute"}, {59, "59 Minutes"}, {60, "1 Heure"}, {61, "1 Heure 1 Minute"},
      {1439, "23 Heures 59 Minutes"}, {1440, "1 Jour"}, {2 * 1440 + 125, "2 Jours 2 Heures 5 Minutes"}};
  for (auto [minutes, texte] : durees) EXPECT_EQ(std::string(relation::TexteDuree(minutes).GetString()), texte) << minutes;
}

TEST(CHistAction, NumbersSalesAndCalendarKinds) {
  OffscreenApp();
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(AddClientRelation(clients, "C1", true), 0);
  ASSERT_GE(AddClientRelation(clients, "C0", false), 0);
  CContacts contacts;
  ASSERT_GE(PartiesDossier::AddContact(contacts, "C1", "Durand", true, "secret12"), 0);

  // A sale: one action whatever the number of times it is recorded.
  CPiece pieces;
  std::vector<uint8_t> piece(CPiece::kTailleRecord);
  piece[CPiece::kTypePiece] = 23;
  std::memcpy(&piece[CPiece::kPrefixePiece], "FC", 2);
  RecordPut<int32_t>(piece.data(), CPiece::kNumeroPiece, 12);
  RecordPut<sDate>(piece.data(), CPiece::kDatePiece, sDate(3, 2, 2025));
  std::strcpy(reinterpret_cast<char*>(&piece[CPiece::kCodeTiers]), "C1");
  ASSERT_GE(clients.GetEqual(0, "C1", 3), 0);
  ASSERT_GE(contacts.GetContactFactClient(clients.GetBuffer()), 0);
  CContacts::CopierBlocContact(&piece[CPiece::kContactFacturation], contacts.GetBuffer());
  std::memset(&piece[CPiece::kContactFacturation + CContacts::kMotDePasseDansBloc], 'x', 5);

  CHistAction actions;
  ASSERT_GE(actions.EnregistrerVentePiece(piece.data()), 0);
  auto* r = static_cast<uint8_t*>(actions.GetBuffer());
  EXPECT_EQ(RecordGet<int32_t>(r, CHistAction::kNumAction), 2);
  EXPECT_EQ(RecordGet<double>(r, CHistAction::kPosAction), DBL_MAX);
  ASSERT_GE(actions.EnregistrerVentePiece(piece.data()), 0);
  EXPECT_EQ(CountActions(actions, "C1"), 1);
  ASSERT_GE(actions.GetFirst(CHistAction::cleNumero), 0);
  r = static_cast<uint8_t*>(actions.GetBuffer());
  EXPECT_EQ(RecordGet<int32_t>(r, CHistAction::kNumAction), 2);
  EXPECT_EQ(RecordGet<uint16_t>(r, CHistAction::kTypeAction), relation::actionVente);
  EXPECT_EQ(Text(r, CHistAction::kTexteTypeAction, 51), "Vente");
  // The web password never travels with the contact.
  for (int i = 0; i < CContacts::kMotDePasseWebSize; ++i)
    EXPECT_EQ(r[CHistAction::kContact + CContacts::kMotDePasseDansBloc + i], 0);

  // A note then gets 3; a customer without history gets nothing.
  actions.Nouvelle("C1", nullptr);
  EXPECT_EQ(RecordGet<int32_t>(static_cast<uint8_t*>(actions.GetBuffer()), CHistAction::kNumAction), 3);
  std::strcpy(reinterpret_cast<char*>(&piece[CPiece::kCodeTiers]), "C0");
  EXPECT_EQ(actions.EnregistrerVentePiece(piece.data()), 0);
  EXPECT_EQ(CountActions(actions, "C0"), 0);

  // An appointment: written with its event, and not at all when the
  // agenda refuses it.
  actions.Nouvelle("C1", nullptr);
  r = static_cast<uint8_t*>(actions.GetBuffer());
  RecordPut<uint16_t>(r, CHistAction::kTypeAction, relation::actionRendezVous);
  RecordPut<int32_t>(r, CHistAction::kDuree, 90);
  RecordPut<sTime>(r, CHistAction::kHeureAction, sTime(14, 0, 0, 55));
  std::strcpy(reinterpret_cast<char*>(r + CHistAction::kLibelle), "Visite");
  AgendaRefusant refusant;
  actions.SetCalendarDataProvider(&refusant);
  EXPECT_EQ(actions.Insert(), -1);
  EXPECT_FALSE(actions.IsInTransaction());
  actions.SetCalendarDataProvider(nullptr);
  EXPECT_EQ(actions.Insert(), -1);
  CCalendarDataProvider agenda;
  actions.SetCalendarDataProvider(&agenda);
  const long pos = actions.Insert();
  ASSERT_GE(pos, 0);
  EXPECT_EQ(static_cast<uint8_t*>(actions.GetBuffer())[CHistAction::kHeureAction], 0);
  CCalendarEvents& events = agenda.Evenements();
  ASSERT_EQ(events.GetNbTotalDatas(true), 1);
  ASSERT_GE(events.GetFirst(0), 0);
  const auto* e = static_cast<const uint8_t*>(events.GetBuffer());
  EXPECT_EQ(RecordGet<int32_t>(e, CCalendarEvents::kDuree), 90);
  EXPECT_EQ(Text(e, CCalendarEvents::kSujet, 256), "Visite");
  // Its duration in the view's combo.
  QComboBox durees;
  actions.SetComboDurees(&durees);
  ASSERT_GE(actions.RePos(pos), 0);
  EXPECT_EQ(Text(actions.GetBuffer(), CHistAction::kTexteDuree, 256), "1 Heure 30 Minutes");
  EXPECT_EQ(durees.count(), 1);
  actions.SetComboDurees(nullptr);
  // Deleting the action deletes its event.
  EXPECT_TRUE(actions.DeleteOne(pos));
  EXPECT_EQ(events.GetNbTotalDatas(true), 0);
}

TEST(CHistAction, EventOfTheAgendaBecomesAnAction) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(AddClientRelation(clients, "C1", true), 0);
  CCalendarEvents events;
  ASSERT_GE(AddEvent(events, sDate(3, 2, 2025), sTime(10, 0, 0, 40), sDate(3, 2, 2025), sTime(10, 45, 0)), 0);
  auto* e = static_cast<uint8_t*>(events.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(e + CCalendarEvents::kCodeTiers), "C1");
  std::strcpy(reinterpret_cast<char*>(e + CCalendarEvents::kSujet), "Rendez-vous");
  ASSERT_GE(events.Update(), 0);
  const int32_t n = EventNumber(events);
  ASSERT_GE(events.GetEqual(0, &n, 4), 0);
  CHistAction actions;
  ASSERT_GE(actions.EnregistrerEvenement(events.GetBuffer(), false), 0);
  ASSERT_GE(actions.EnregistrerEvenement(events.GetBuffer(), false), 0);
  EXPECT_EQ(CountActions(actions, "C1"), 1);
  ASSERT_GE(actions.GetFirst(CHistAction::cleNumero), 0);
  EXPECT_EQ(RecordGet<int32_t>(static_cast<const uint8_t*>(actions.GetBuffer()), CHistAction::kDuree), 45);
  EXPECT_EQ(static_cast<const uint8_t*>(actions.GetBuffer())[CHistAction::kEffectuee], 1);
  // The event was the agenda's already: no second one.
  EXPECT_EQ(events.GetNbTotalDatas(true), 1);
  EXPECT_EQ(actions.SupprimerEvenement(events.GetBuffer()), 1);
  EXPECT_EQ(CountActions(actions, "C1"), 0);
  EXPECT_EQ(events.GetNbTotalDatas(true), 1);
}

class ImporterMailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    ASSERT_GE(AddClientRelation(clients, "C1", true), 0);
    mails = fs::path(dossier.Folder()) / "Mails";
  }
  PartiesDossier dossier;
  CClient clients;
  fs::path mails;
};

TEST_F(ImporterMailTest, OneActionPerFlaggedAttachmentWithItsFile) {
  CHistAction actions;
  // Three attachments, two kept; a name taken gets " 2".
  fs::create_directories(mails);
  std::ofstream(mails / "devis.pdf") << "ancien";
  const EMailMessage mail = Mail({{"devis.pdf", "PDF1"}, {"photo.jpg", "JPG"}, {"../../x", "evade"}});
  ASSERT_GE(actions.ImporterMail("C1", mail, {true, false, true}, "AF1"), 0);
  EXPECT_EQ(FilesIn(mails), (std::vector<std::string>{"....x", "devis 2.pdf", "devis.pdf"}));
  EXPECT_EQ(ReadFile((mails / "devis 2.pdf").string()), "PDF1");
  EXPECT_EQ(ReadFile((mails / "devis.pdf").string()), "ancien");

  std::vector<std::string> files;
  for (long pos = actions.GetFirst(CHistAction::cleNumero); pos >= 0; pos = actions.GetNext()) {
    const auto* r = static_cast<const uint8_t*>(actions.GetBuffer());
    files.push_back(fs::path(Text(r, CHistAction::kFichier, CHistAction::kFichierSize)).filename().string());
    EXPECT_EQ(RecordGet<uint16_t>(r, CHistAction::kTypeAction), relation::actionEmailEntrant);
    EXPECT_EQ(Text(r, CHistAction::kNomContact, 80), "Anne Martin");
    EXPECT_EQ(Text(r, CHistAction::kEMailContact, 80), "anne@example.org");
    EXPECT_EQ(Text(r, CHistAction::kCodeAffaire, 7), "AF1");
    EXPECT_EQ(RecordGet<sTime>(r, CHistAction::kHeureAction), sTime(9, 30, 15));
    std::string memo;
    ASSERT_TRUE(actions.GetBlobValue(CHistAction::kVarMemo, memo));
    EXPECT_NE(memo.find("{\\rtf1"), std::string::npos);
  }
  EXPECT_EQ(files, (std::vector<std::string>{"devis 2.pdf", "....x"}));

  // No attachment kept: one action, no file.
  ASSERT_GE(actions.ImporterMail("C1", mail, {false, false, false}, ""), 0);
  EXPECT_EQ(CountActions(actions, "C1"), 3);
  EXPECT_EQ(Text(actions.GetBuffer(), CHistAction::kFichier, 260), "");
}

TEST_F(ImporterMailTest, AFailedImportLeavesNoActionAndNoFile) {
  CHistAction actions;
  struct Cas { const char* second; const char* why; };
  const std::string longName = std::string(300, 'n') + ".txt";
  const Cas cas[] = {{"", "no name"}, {".", "a dot"}, {"..", "two dots"}, {longName.c_str(), "too long"}};
  for (const Cas& c : cas) {
    dossier.Messages().Clear();
    const EMailMessage mail = Mail({{"a.txt", "A"}, {c.second, "B"}});
    EXPECT_EQ(actions.ImporterMail("C1", mail, {true, true}, ""), -1) << c.why;
    EXPECT_EQ(CountActions(actions, "C1"), 0) << c.why;
    EXPECT_TRUE(FilesIn(mails).empty()) << c.why;
    EXPECT_FALSE(actions.IsInTransaction()) << c.why;
    EXPECT_EQ(dossier.Messages().Messages().size(), 1u) << c.why;
  }
  // A path that just fits its field is kept whole.
  const std::string prefix = (fs::path(dossier.Folder()) / "Mails" / "").string();
  const std::string fits(CHistAction::kFichierSize - 1 - prefix.size() - 4, 'f');
  ASSERT_GE(actions.ImporterMail("C1", Mail({{(fits + ".txt").c_str(), "A"}}), {true}, ""), 0);
  EXPECT_EQ(Text(actions.GetBuffer(), CHistAction::kFichier, 260), prefix + fits + ".txt");
  // "Mails" as a link to elsewhere is refused.
  fs::remove_all(mails);
  const fs::path elsewhere = fs::path(dossier.Folder()) / "ailleurs";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, mails);
  EXPECT_EQ(actions.ImporterMail("C1", Mail({{"b.txt", "B"}}), {true}, ""), -1);
  EXPECT_TRUE(FilesIn(elsewhere).empty());
}

TEST_F(ImporterMailTest, LettersMoveIntoLettresAndStayOnFailure) {
  CHistAction actions;
  ASSERT_GE(AddClientRelation(clients, "C2", true), 0);
  const long c1 = clients.GetEqual(0, "C1", 3);
  const long c2 = clients.GetEqual(0, "C2", 3);
  const fs::path lettres = fs::path(dossier.Folder()) / "Lettres";
  fs::create_directories(lettres);
  std::ofstream(lettres / "relance.rtf") << "pris";
  const std::string source = (fs::path(dossier.Folder()) / "relance.rtf").string();
  std::ofstream(source) << "lettre";
  std::vector<uint8_t> modele(actions.GetSizeBuffer());
  std::strcpy(reinterpret_cast<char*>(&modele[CHistAction::kLibelle]), "Relance");
  ASSERT_GE(actions.EnregistrerLettres({c1, c2}, "", "Texte", modele.data(), relation::actionCourrier,
                                       source.c_str(), false), 0);
  EXPECT_FALSE(fs::exists(source));
  EXPECT_EQ(FilesIn(lettres), (std::vector<std::string>{"relance 2.rtf", "relance.rtf"}));
  EXPECT_EQ(ReadFile((lettres / "relance 2.rtf").string()), "lettre");
  EXPECT_EQ(CountActions(actions, "C1") + CountActions(actions, "C2"), 2);
  // The first customer's action holds the letter; the file was moved.
  ASSERT_GE(actions.GetFirst(CHistAction::cleNumero), 0);
  EXPECT_EQ(Text(actions.GetBuffer(), CHistAction::kFichier, 260), (lettres / "relance 2.rtf").string());

  // The letter stays where it was when the operation fails.
  std::ofstream(source) << "encore";
  AgendaRefusant refusant;
  actions.SetCalendarDataProvider(&refusant);
  EXPECT_EQ(actions.EnregistrerLettres({c1}, "", "", modele.data(), relation::actionAppel, source.c_str(), true),
            -1);
  EXPECT_TRUE(fs::exists(source));
  EXPECT_EQ(FilesIn(lettres).size(), 2u);
  EXPECT_EQ(CountActions(actions, "C1"), 1);
}

TEST(EMailMessage, ReadsSenderSubjectTextAndAttachments) {
  const std::string eml =
      "From: =?UTF-8?Q?Ren=C3=A9e_Dupr=C3=A9?= <renee@example.org>\r\n"
      "Subject: =?ISO-8859-1?Q?R=E9ponse?=\r\n"
      "Date: Mon, 3 Feb 2025 09:30:15 +0000\r\n"
      "MIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
      "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nBonjour \xC3\xA9t\xC3\xA9\r\n"
      "--b\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"../../devis.pdf\"\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\nUERGMQ==\r\n"
      "--b--\r\n";
  EMailMessage mail;
  ASSERT_TRUE(mail.Lire(eml.data(), eml.size()));
  EXPECT_EQ(std::string(mail.nomExpediteur.GetString()), "Renée Dupré");
  EXPECT_EQ(std::string(mail.adresseExpediteur.GetString()), "renee@example.org");
  EXPECT_EQ(std::string(mail.sujet.GetString()), "Réponse");
  EXPECT_EQ(std::string(mail.texte.GetString()).substr(0, 12), "Bonjour été");
  EXPECT_EQ(mail.dateReception.year, 2025);
  ASSERT_EQ(mail.pieces.size(), 1u);
  EXPECT_EQ(mail.pieces[0].contenu, "PDF1");
  EXPECT_EQ(std::string(mail.pieces[0].nom.GetString()), "../../devis.pdf");
  EXPECT_FALSE(mail.Lire("", 0) && !mail.sujet.IsEmpty());
}

}  // namespace relation_client_test
