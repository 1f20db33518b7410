#pragma once
// What the tests of the dialogs of a sale share: the register's test
// dossier with its ticket (TicketFixture), a settings store of their own,
// the application for the windows, and a sales screen that the dialogs
// reach while a test installs it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "register/ticket/dialogs/IEcranVente.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/register/ticket/TicketFixture.h"

// The sales screen: its ticket and host, and what was asked of its lock.
class FakeEcran : public IEcranVente {
 public:
  FakeEcran(RecordingHost& host, CTicket& ticket) : m_host(host), m_ticket(ticket) { IEcranVente::Set(this); }
  ~FakeEcran() override { IEcranVente::Set(nullptr); }
  CTicket& GetTicket() override { return m_ticket; }
  ITicketHost& GetHote() override { return m_host; }
  void RelancerTimerVerrou(bool relancer) override { relance.push_back(relancer); }
  void ReprendreTimerVerrou(bool, bool) override { ++reprises; }

  std::vector<bool> relance;
  int reprises = 0;

 private:
  RecordingHost& m_host;
  CTicket& m_ticket;
};

class DialoguesTest : public TicketTest {
 protected:
  void SetUp() override {
    EnsureQt();
    char name[] = "/tmp/sale-dialogs-XXXXXX";
    m_folder = mkdtemp(name);
    setenv("TRALON_SETTINGS_ROOT", (m_folder + "/settings").c_str(), 1);
    TicketTest::SetUp();
  }
  void TearDown() override {
    ecran.reset();
    ticket.reset();
    TicketTest::TearDown();
    unsetenv("TRALON_SETTINGS_ROOT");
    std::filesystem::remove_all(m_folder);
  }
  // The sales screen with its ticket, for the dialogs that reach it.
  void OuvrirEcran() {
    ticket = std::make_unique<CTicket>(&host, &settings, &caisse);
    ecran = std::make_unique<FakeEcran>(host, *ticket);
  }
  // The texts the application's message function received.
  std::vector<Chaine> Messages() {
    std::vector<Chaine> textes;
    for (const ERecordedMessage& m : dossier.Messages().Messages()) textes.push_back(m.content);
    return textes;
  }
  // The captions of the buttons of `boutons` that `dialogue` shows, in
  // grid order, and the one shown with caption `legende`.
  template <class B>
  static std::vector<std::string> Legendes(const QWidget& dialogue, const std::vector<B*>& boutons) {
    std::vector<std::string> legendes;
    for (const B* b : boutons)
      if (b->isVisibleTo(&dialogue)) legendes.push_back(b->text().toStdString());
    return legendes;
  }
  template <class B>
  static B* Bouton(const QWidget& dialogue, const std::vector<B*>& boutons, const char* legende) {
    for (B* b : boutons)
      if (b->isVisibleTo(&dialogue) && b->text() == QString::fromUtf8(legende)) return b;
    ADD_FAILURE() << "no button " << legende;
    return nullptr;
  }
  static Chaine Texte(unsigned id) {
    Chaine texte;
    texte.LoadString(id);
    return texte;
  }

  std::string m_folder;
  std::unique_ptr<CTicket> ticket;
  std::unique_ptr<FakeEcran> ecran;
};
