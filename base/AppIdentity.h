#pragma once
// The identity of the running application, kept in the process dictionary
// so that every library of the process reads what the application shell
// wrote: short name, title, country, the maker's names, the site, the open
// company folder, the installation package and report publishing.
//
// The maker's names may be overridden by the skin file "Editor.skn" beside
// the program: an ini-style text file whose section [Strings] holds 1 (maker
// identifier), 100 (maker name), 101 (maker's short name) and 200 (product
// line name). Only the program's own folder is searched.
//
// The getters that cache (short names, country, maker identifier, package)
// keep the first non-empty value for the life of the library; meant for the
// user-interface thread.
#include "base/Chaine.h"

void SetAppShortName(const Chaine& value);
void SetAppWebShortName(const Chaine& value);
void SetAppName(const Chaine& value);
// The title the program shows in its windows, apart from the name that
// roots its stored files and settings (GetAppName).
void SetAppDisplayName(const Chaine& value);
void SetAppCountryCode(const Chaine& value);
void SetAppSocietyID(const Chaine& value);
// "-" (any case) removes the value.
void SetAppSocietyName(const Chaine& value);
void SetAppSocietyNameAbrev(const Chaine& value);
void SetProductLineName(const Chaine& value);
void SetSiteName(const Chaine& value);
// An empty value removes it.
void SetFolderSociety(const Chaine& value);
void SetAppPackageGuid(const Chaine& value);
void SetVremActivate(bool active);

bool HasAppShortName();
bool HasAppPackageGuid();

Chaine GetAppShortName();
// Without a web short name: the short name when `orShortName`, else empty.
Chaine GetAppWebShortName(bool orShortName);
// The title; string 57344 of the program when none was set. It names the
// folders and settings the program keeps its data in: it never changes
// with the program that runs.
Chaine GetAppName();
// The title shown in windows and message boxes: the one set, else
// GetAppName.
Chaine GetAppDisplayName();
// ISOCountry of section [Countries] of the program's ini file, else the
// country set, else "FR".
Chaine GetAppCountryCode();
// The skin's text, else the value set, else "Zelk".
Chaine GetAppSocietyID();
// The skin's text, else the value set, else the next more general name.
Chaine GetAppSocietyName();
Chaine GetAppSocietyNameAbrev();
Chaine GetProductLineName();
// The value set, else the computer's name.
Chaine GetSiteName();
Chaine GetFolderSociety();
Chaine GetAppPackageGuid();
// Only the exact value "Y" counts.
bool IsVremActivate();

// The folder of the skin file: the program's own folder, with its separator.
Chaine GetSkinFolder();
// Text `id` of the skin file; false (text emptied) when there is no skin
// file or no such text. The file is read once.
bool LoadSkinString(unsigned id, Chaine& text);
