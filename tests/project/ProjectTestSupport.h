#pragma once
// Shared set-up of the project tests: texts, clean global state, byte helpers.
#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <string>

// Puts the texts these tests read into the language arrays.
void CaricaTestiDiProva();
// Empty test slots, tables, run state, file state and recent files.
void AzzeraStatoGlobale();
// Decodes base + ".lng" into its plain copy as the start-up does; false where the program
// would end (the end handler must throw Platform::ProgramEnded).
bool DecodificaLingua(const std::string& base);

inline float F32A(const QByteArray& b, qsizetype off) {
  float v;
  std::memcpy(&v, b.constData() + off, 4);
  return v;
}
inline int16_t I16A(const QByteArray& b, qsizetype off) {
  int16_t v;
  std::memcpy(&v, b.constData() + off, 2);
  return v;
}
inline int32_t I32A(const QByteArray& b, qsizetype off) {
  int32_t v;
  std::memcpy(&v, b.constData() + off, 4);
  return v;
}
inline void PonI16(QByteArray& b, qsizetype off, int16_t v) { std::memcpy(b.data() + off, &v, 2); }
inline void PonF32(QByteArray& b, qsizetype off, float v) { std::memcpy(b.data() + off, &v, 4); }
