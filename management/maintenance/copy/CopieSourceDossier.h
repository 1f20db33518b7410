#pragma once
// CopieSourceDossier: whether the data of another dossier may be copied
// into the open one. The source is read only (its dictionary and its
// company record, its database opened for reading): it must have a
// dictionary that loads, of the open dossier's version, whose documents,
// lines and main files have the open dossier's fields, and a company
// record of the open dossier's currency and variant axes.
#include <cstdint>

#include "base/Chaine.h"

class DDicoHandler;

class CopieSourceDossier {
 public:
  enum Refus { refusAucun, refusDictionnaire, refusVersion, refusChamps, refusSociete, refusDevise, refusGammes };

  // `cible` is the open dossier's dictionary; `societeCible` its company
  // record (CSociete::kRecordSize bytes), null when the open dossier has
  // none: the company comparisons are then left out. `dossierSource` is
  // the source's data folder (its "tralon.dic" and its database).
  static Refus Verifier(const DDicoHandler& cible, const Chaine& dossierSource, const uint8_t* societeCible);

  // The string numbers of a refusal's message: its instruction (0 when
  // the message is content only) and its content.
  static unsigned Instruction(Refus refus);
  static unsigned Contenu(Refus refus);
};
