#pragma once
// What the e-mail of a document kind, or of the reminders of one date,
// keeps from one sending to the next: the file format, the subject and
// message when they were changed, the template, and the attached files
// when the user asked for them to go again. One file "<name>.ini" per
// kind or date, section "Envoi", in the user's own settings folder.
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

namespace sending {

// The file formats of an attached document, by their stored number.
enum Format { kFormatPdf = 1, kFormatHtml = 2, kFormatRtf = 3, kFormatJpeg = 4, kFormatExcel = 5, kFormatTiff = 6 };
// The name of a format ("PDF", ...); empty outside 1 to 6.
Chaine FormatName(int format);
// The extension of a format's file, with its point (".pdf").
Chaine FormatExtension(int format);
// The formats the report engine writes, in the order offered: only PDF.
std::vector<int> OfferedFormats();

struct MailSettings {
  int format = kFormatPdf;
  Chaine subject;
  Chaine message;
  bool resendFiles = false;
  std::vector<Chaine> files;
  Chaine model;
};

// The reminder's caption of `date`: "Relance au " and the date as
// 15/01/2024.
Chaine ReminderCaption(const EDate& date);
// The base name of the settings and of the attached file: `caption` with
// what a file name may not hold removed.
Chaine BaseName(const Chaine& caption);
// The settings file of `baseName` in the user's settings folder; empty
// when there is no such folder or the name is empty.
Chaine SettingsPath(const Chaine& baseName);

// Reads the settings at `path`: subject and message default to
// `defaultText`; "Fichiers" only while "ReEnvoyerFichiers" is set. A file
// that cannot be read leaves the defaults; false then.
bool ReadSettings(const Chaine& path, const Chaine& defaultText, MailSettings& settings);
// Writes them: the subject and the message only when they differ from
// `defaultText` (an older value is removed otherwise), "Fichiers" only
// while the files are to go again. False when the file cannot be written.
bool WriteSettings(const Chaine& path, const Chaine& defaultText, const MailSettings& settings);

// Whether `path` names a regular file that can be read (a link to one
// counts, a folder or a device does not).
bool IsSendableFile(const Chaine& path);

}  // namespace sending
