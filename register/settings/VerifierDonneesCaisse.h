#pragma once
// The register's check of the dossier at opening and before its settings
// are shown: the company record checked as the back office checks it, the
// working depot of this register, the default customer, payment modes and
// salesperson of an empty table, then the default keys of the register's
// settings file and the default customer kept out of the loyalty scheme.
class CIDCaisse;
class CRegisterSettings;
class CSociete;

// Returns the company record's position, or -1 when the company record
// cannot be used (its variant axes are inconsistent, the message shown); then
// nothing else is created. `settings` may be null or closed: its keys are
// then left alone. `caisse`, when given, is positioned on this
// workstation's till.
long VerifierDonneesCaisse(CSociete& societe, CRegisterSettings* settings, const CIDCaisse* caisse);
