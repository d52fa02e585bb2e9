#pragma once
// Mutations that know the fixed-layout files (the project file, the options file) field
// by field. A byte-level mutation seldom sets a whole 16-bit field to the one value a
// reader's check compares it with; these set a field the program's own reader reads to
// an operand of a comparison that the last inputs made, or to a value at the edge of the
// field's type. The fuzz targets record the comparisons (ConfrontiFuzz.cpp); this part is
// pure, so the tests run it on the reference files.
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <unordered_map>
#include <vector>

namespace Fuzz {

// A number of a file, as its reader reads it.
struct Campo {
  size_t posizione = 0;
  uint8_t byte = 0;    // 2, 4 or 8
  bool mobile = false; // a floating value
};

// The numbers of a project file (its record, then the performance points and the port
// distances) and of an options file, in file order, as the program's readers read them;
// nothing past a read that failed. Texts and reserved bytes are no fields here.
std::vector<Campo> CampiProgetto(const uint8_t* dati, size_t n);
std::vector<Campo> CampiOpzioni(const uint8_t* dati, size_t n);

// The operands of one integer comparison of the code, each as the signed value of the
// comparison's width.
struct Confronto {
  uintptr_t posto = 0; // where in the code; 0 for an empty entry
  int64_t a = 0, b = 0;
  bool costante = false; // a is a constant of the code, b the value compared with it
  uint32_t giro = 0;     // the number of the run that made it
};

enum class Mossa {
  Confronto, // an integer field that holds one operand of a comparison gets the other
  Valore,    // a field gets a value at the edge of its type, or near its own
  Sonda,     // up to 16 integer fields each get a value of their own, rare in files
};

// The field mutation with what it learnt of the comparisons: which field (by its place
// in the file's order of fields, the same whatever the length of the texts before it)
// each comparison with a constant reads. Every move that gives integer fields values is
// a probe: when, in the run that followed, a comparison sees the value a field was
// given, the comparison reads that field; a later move can then give it the constant at
// once, however many fields hold its present value.
class Guida {
public:
  // Applies one move to dati (n bytes) in place, changing the bytes of one field only
  // (of up to 16 for a probe). False when the move found nothing to change: no field,
  // or no comparison whose operand a field holds or whose field is known.
  bool Muta(uint8_t* dati, size_t n, const std::vector<Campo>& campi, std::span<const Confronto> confronti, Mossa mossa,
            std::minstd_rand& caso);
  // After the input of the last move ran: learns which comparisons with a constant saw
  // a value the move gave (those recorded in the run numbered giro). A value tells only
  // when no other integer field held it and no comparison had seen it before the move.
  void Osserva(std::span<const Confronto> confronti, uint32_t giro);
  // The field each comparison reads, as learnt.
  const std::unordered_map<uintptr_t, uint32_t>& Appresi() const { return appresi_; }

private:
  bool MossaConfronto(uint8_t* dati, const std::vector<Campo>& campi, std::span<const Confronto> confronti,
                      std::minstd_rand& caso);
  bool Applica(uint8_t* dati, size_t n, const std::vector<Campo>& campi, std::span<const Confronto> confronti,
               Mossa mossa, std::minstd_rand& caso);
  void Sonda(uint8_t* dati, const std::vector<Campo>& campi, std::minstd_rand& caso);
  void Prova(uint32_t campo, int64_t valore);
  std::unordered_map<uintptr_t, uint32_t> appresi_;
  // The values the last move gave integer fields, and the fields.
  std::unordered_map<int64_t, uint32_t> provati_;
};

} // namespace Fuzz
