#pragma once
// The letters' own text of `id`, else the program's.
#include "base/Chaine.h"
#include "base/EResources.h"

inline Chaine LettersText(unsigned id) {
  Chaine text;
  if (HRESMODULE own = FindResourceModule("letters"); !own || !text.LoadUIString(id, own)) text.LoadString(id);
  return text;
}

enum : unsigned {
  kTextLettresTypes = 62920,
  kTextNouveauClasseur = 62921,
  kTextNouvelleLettre = 62922,
  kTextCourriers = 4267,
  kTextAucun = 4662,
  kTextGeneration = 4775,
  kTextErreurCreation = 4776,
  kTextSupprimerModele = 4777,
  kTextSupprimerClasseur = 4778,
  kTextNomPris = 5836,
  kTextNomVide = 5837,
  kTextAucunTiers = 6143,
  kTextSMS = 7191,
  kTextProgrammeAbsent = 62901,
  kTextImpressionEchec = 62902,
  kTextNomRefuse = 62903,
  kTextVariables = 62904,
  kTextRechercher = 62905,
  kTextCopierChamp = 62906,
  kTextOuvrirModele = 62907,
  kTextChampCopie = 62908,
  kTextFichiersImpossibles = 62909,
  kTextLettresTypesTitre = 2738,
  kTextPasDeSMS = 2739,
  kTextSMSCompte = 2740,
  kTextConfirmerSMS = 2741,
  kTextEnvoiMail = 4389,
  kTextTousFichiers = 4781,
  kTextQuestionRelations = 6501,
  kTextFournisseurNonConfigure = 27257,
  kTextChoisirFournisseur = 27258,
  kTextEnvoiSMS = 28124,
  kTextEnvoiBilan = 62910,
  kTextFournisseurAbsent = 62911,
  kTextConfirmerMails = 62912,
  kTextEnvoiSepare = 62913,
  kTextPiecesJointes = 62914,
  kTextPieceIllisible = 62915,
};
