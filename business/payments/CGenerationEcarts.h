#pragma once
// CGenerationEcarts: writing off the small balances of customers or
// suppliers. For each party whose outstanding amount (S.O.C.) lies between
// the company's minimum and maximum difference and is not 0, one payment
// of that amount in a payment mode of type 13 ("Ecart") is written, and
// the party's running balance gains it: both in one transaction per
// party, under its lock. The company's thresholds and difference mode are
// written after the last party. User-interface thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

class CGenerationEcarts {
 public:
  static constexpr uint8_t kClients = 0, kFournisseurs = 2;
  static constexpr uint8_t kTypeEcart = 13;
  // Messages.
  static constexpr unsigned kMsgModeEcart = 5802, kMsgEcartMaximal = 5803, kMsgConfirmer = 5654,
                            kMsgTraites = 5577, kMsgAucunEcart = 5578, kMsgReglementsOuverts = 6061,
                            kMsgDossierOccupe = 6135, kMsgTiersNonTraite = 29506;
  // The right of the generation, which writes payments for every party in
  // range.
  static constexpr int kDroit = 6326;

  struct Options {
    uint8_t tiers = kClients;
    bool ecartGeneral = true;  // from the S.O.C.; else only counted
    double minimum = 0, maximum = 0;
    Chaine modeRegl;
    EDate date;
    Chaine commentaire;
  };
  struct Bilan {
    int traites = 0;
    std::vector<Chaine> refuses;  // the parties whose payment could not be written
  };

  // The message of the first option that refuses the run (0: none): no
  // mode or one not of type 13 (5802), a maximum of 0 (5803).
  static unsigned Controler(const Options& options);
  // The payment mode of type 13 the company names, else the last one of
  // the payment modes (which becomes the company's); empty when none.
  static Chaine ModeEcartParDefaut();
  // The run over the parties `inclus` keeps (all when empty); `pas` is
  // told of each party read. The company's thresholds and mode are stored
  // with the options afterwards.
  static Bilan Generer(const Options& options, const std::function<bool(const uint8_t* tiers)>& inclus = {},
                       const std::function<void()>& pas = {});
};
