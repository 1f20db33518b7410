#pragma once
// The UTF-8 text of XML documents, made from Windows-1252 and escaped.
#include <cstddef>
#include <string>
#include <string_view>

class Chaine;

// Appends the UTF-8 form of `size` Windows-1252 bytes.
void AppendCp1252Utf8(std::string& out, const char* text, size_t size);
void AppendCp1252Utf8(std::string& out, const Chaine& text);

// Appends UTF-8 `text` as an element's text or an attribute's value: "&",
// "<" and ">" (and '"', a tab and a line feed in an attribute) as
// references, a carriage return as "&#13;" (a reader keeps it so); the
// characters XML 1.0 forbids and the bytes that are no UTF-8 are dropped.
void AppendXmlEscaped(std::string& out, std::string_view text, bool attribute);
