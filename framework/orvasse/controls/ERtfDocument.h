#pragma once
// The rich edits' text as an RTF document and back, with what the forms'
// formatting commands set: bold, italic, underline, text colour, size and
// the paragraphs' alignment. The writer's output is read back whole by the
// base library's plain-text reader too (its paragraphs as lines).
//
// The reader takes any bytes: groups deeper than it keeps are read with
// the state of the deepest kept one, the colour table holds a bounded
// number of colours, unknown control words and the destinations it does
// not show (font table, style sheet, pictures, information...) are
// skipped. Text that is not RTF gives an empty document.
#include "base/Chaine.h"

class QTextDocument;

// The document's text and formatting as RTF (Windows-1252, characters
// beyond it as \u escapes).
Chaine DocumentVersRtf(const QTextDocument& document);
// Replaces the document's content with what the RTF text shows.
void RtfVersDocument(const Chaine& rtf, QTextDocument& document);
