#pragma once
// The header fields of our own that an exchange message carries: its
// reference and data text, and the program and dossier that sent it. A
// message without the reference field is no exchange message.
namespace zephal_headers {

inline constexpr char kReference[] = "X-Zephal-Reference";
inline constexpr char kData[] = "X-Zephal-Data";
inline constexpr char kProgram[] = "X-Zephal-Programme";
inline constexpr char kFolder[] = "X-Zephal-Dossier";

}  // namespace zephal_headers
