// The state rules of the commands over what the program is doing: no
// dossier, a dossier open, the task panel, rights and login, the variant
// axes and depots of the dossier, and the register program.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "management/app/CCommandState.h"

namespace command_state_test {

namespace {

enum State { kNoDossier, kDossier, kDossierTaskPanel, kNoDossierTaskPanel };

CCommandContext Context(State state) {
  CCommandContext c;
  c.dossierOpen = state == kDossier || state == kDossierTaskPanel;
  c.fromTaskPanel = state == kDossierTaskPanel || state == kNoDossierTaskPanel;
  return c;
}

struct Case {
  const char* what;
  int id;
  State state;
  bool loginActive;
  bool userLoggedIn;
  std::optional<bool> enabled;
  std::optional<bool> visible = std::nullopt;
};

TEST(CommandState, BackOfficeRulesOverTheProgramsStates) {
  const Case kCases[] = {
      // Default rule, on both limits of a range of ids.
      {"first of 5585-5593", 5585, kNoDossier, false, false, false},
      {"last of 5585-5593", 5593, kDossier, false, false, true},
      {"5594 outside the rules", 5594, kDossier, false, false, std::nullopt},
      {"57609 last default", 57609, kNoDossier, false, false, false},
      // Dossier commands: the task panel disables them while a dossier is open.
      {"new in the menu", 57600, kDossier, false, false, true},
      {"new in the panel", 57600, kDossierTaskPanel, false, false, false},
      {"open in the panel, no dossier", 6525, kNoDossierTaskPanel, false, false, true},
      {"backup in the panel", 6197, kDossierTaskPanel, false, false, false},
      {"backup in the menu", 6197, kDossier, false, false, true},
      {"restore in the panel", 6198, kDossierTaskPanel, false, false, false},
      // Users and rights.
      {"administration without dossier", 6287, kNoDossier, false, false, true},
      {"administration, no login, dossier", 6287, kDossier, false, false, false},
      {"administration, login, dossier", 6287, kDossier, true, true, true},
      {"administration in the panel", 6287, kDossierTaskPanel, true, true, false},
      {"change user, login", 6285, kNoDossier, true, false, true},
      {"change user, no login", 6285, kNoDossier, false, false, false},
      {"change user in the panel", 6285, kDossierTaskPanel, true, true, false},
      {"users list, login", 6286, kNoDossier, true, false, true},
      {"users list in the panel, no dossier", 6286, kNoDossierTaskPanel, false, false, true},
      {"password, no user", 6284, kNoDossier, true, false, false},
      {"password, user", 6284, kDossier, true, true, true},
      {"password in the panel with a dossier", 6284, kDossierTaskPanel, true, true, false},
      {"connected users", 20152, kDossier, true, true, true},
      {"connected users, no login", 20152, kDossier, false, false, false},
      // Always and never.
      {"close all", 20033, kNoDossier, false, false, true},
      {"PDA", 20379, kDossier, false, false, false},
      {"self-tests", 20709, kDossier, false, false, false, false},
      {"20281", 20281, kDossier, false, false, false, false},
      {"gift vouchers in the panel", 20251, kDossierTaskPanel, false, false, false},
      {"gift vouchers in the menu", 20251, kDossier, false, false, true},
      {"web shop from the menu", 6314, kNoDossier, false, false, true},
      {"web shop from the panel", 6314, kNoDossierTaskPanel, false, false, false},
      {"maker's page in the menu", 6311, kDossier, false, false, std::nullopt},
      {"maker's page in the panel", 6311, kNoDossierTaskPanel, false, false, true},
      {"stop printing, queue idle", 6199, kDossier, false, false, false},
      {"register without its program", 6307, kDossier, false, false, false},
      {"updates without a web client", 20611, kDossier, false, false, false},
      // One depot (two cache entries): hidden.
      {"depot transfers, one depot", 20528, kDossier, false, false, true, false},
      {"default depot, one depot, no login", 20725, kDossier, false, false, false, false},
      {"default depot, no dossier", 20725, kNoDossier, false, false, true, false},
  };
  for (const Case& c : kCases) {
    CCommandContext context = Context(c.state);
    context.loginActive = c.loginActive;
    context.userLoggedIn = c.userLoggedIn;
    context.depotCacheEntries = 2;
    const CCommandState state = GetCommandState(c.id, context);
    EXPECT_EQ(state.enabled, c.enabled) << c.what;
    EXPECT_EQ(state.visible, c.visible) << c.what;
  }
}

TEST(CommandState, InputsOfTheDossierAndTheProgram) {
  CCommandContext c = Context(kDossier);
  c.loginActive = true;
  c.depotCacheEntries = 3;  // the blank entry and two depots
  EXPECT_EQ(GetCommandState(20528, c).visible, true);
  EXPECT_EQ(GetCommandState(20725, c).visible, true);
  EXPECT_EQ(GetCommandState(20725, c).enabled, true);

  c.registerProgramPresent = true;
  EXPECT_EQ(GetCommandState(6307, c).enabled, true);
  c.hostedFlags = 1u << 12;
  EXPECT_EQ(GetCommandState(6197, c).enabled, false);
  EXPECT_EQ(GetCommandState(6525, c).enabled, true);
  c.hostedFlags = 1u << 13;
  EXPECT_EQ(GetCommandState(6525, c).enabled, false);
  c.printQueueIdle = false;
  EXPECT_EQ(GetCommandState(6199, c).enabled, true);

  // Purge HistFid: either of the option bits.
  for (uint64_t options : {0x0ull, 0x2ull, 0x200ull, 0x400ull, 0x101ull}) {
    c.globalOptions = options;
    EXPECT_EQ(GetCommandState(20766, c).visible, options != 0 && options != 0x101) << options;
  }
  // The demonstration date shift: the demonstration dossier and an option bit.
  for (const auto& [demo, options, enabled] :
       {std::tuple{true, 0x404ull, true}, std::tuple{true, 0x0ull, false}, std::tuple{false, 0x202ull, false}}) {
    c.demoDossier = demo;
    c.globalOptions = options;
    EXPECT_EQ(GetCommandState(20549, c).enabled, enabled) << demo << options;
  }
  c.demoDossier = false;

  // Rich text: the check mark goes when no rich-text view is active.
  EXPECT_TRUE(GetCommandState(19028, c).clearCheck);
  EXPECT_EQ(GetCommandState(19026, c).enabled, false);
  c.richTextActive = true;
  EXPECT_FALSE(GetCommandState(19028, c).clearCheck);
  EXPECT_EQ(GetCommandState(19034, c).enabled, true);

  // Two variant axes: Gamme1 and Gamme2 under their captions, Gamme3 hidden.
  c.variantAxes = 2;
  c.itemHeader = [](unsigned item) { return item == 20002 ? Chaine("Tailles") : item == 20009 ? Chaine("Couleurs") : Chaine(); };
  EXPECT_EQ(GetCommandState(20410, c).text, std::optional<Chaine>("Tailles"));
  EXPECT_EQ(GetCommandState(20411, c).text, std::optional<Chaine>("Couleurs"));
  EXPECT_EQ(GetCommandState(20412, c).visible, false);
  EXPECT_EQ(GetCommandState(20383, c).enabled, true);
  c.variantAxes = 0;
  EXPECT_EQ(GetCommandState(20410, c).visible, false);
  EXPECT_EQ(GetCommandState(20383, c).enabled, false);
  EXPECT_EQ(GetCommandState(20421, c).visible, false);

  // The online report service.
  EXPECT_EQ(GetCommandState(20811, c).visible, false);
  c.reportServiceActive = true;
  EXPECT_EQ(GetCommandState(20811, c).visible, std::nullopt);
}

TEST(CommandState, RegisterProgramRules) {
  struct FrontCase {
    int id;
    State state;
    std::optional<bool> enabled;
    std::optional<bool> visible;
  };
  const FrontCase kCases[] = {
      {2753, kDossier, false, false},       // hidden for good
      {20802, kDossier, false, false},      // last of the hidden
      {20315, kNoDossier, true, std::nullopt},
      {6307, kDossier, std::nullopt, std::nullopt},
      {20528, kDossier, true, true},        // shown without two depots
      {20725, kDossier, true, true},
      {20709, kDossier, false, false},      // no option bit
      {20253, kDossier, true, std::nullopt},
      {20253, kNoDossier, false, std::nullopt},
      {5591, kDossier, std::nullopt, std::nullopt},  // not in the register's list
      {57600, kDossierTaskPanel, false, std::nullopt},
  };
  for (const FrontCase& f : kCases) {
    CCommandContext c = Context(f.state);
    c.frontOffice = true;
    c.loginActive = true;
    c.depotCacheEntries = 2;
    const CCommandState state = GetCommandState(f.id, c);
    EXPECT_EQ(state.enabled, f.enabled) << f.id;
    EXPECT_EQ(state.visible, f.visible) << f.id;
  }
  EXPECT_FALSE(IsStateRuledCommand(5591, true));
  EXPECT_TRUE(IsStateRuledCommand(5591, false));
}

}  // namespace

}  // namespace command_state_test
