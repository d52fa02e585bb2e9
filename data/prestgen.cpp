// Writes the pipe-end boundary table "prest.ini" into the program folder.
//
// Each entry is the homentropic pipe-end solution for an incident ratio R through an
// effective area ratio phi (simulation/PrestEstremoEsatto.h).
#include <cstdio>
#include <string>

#include "simulation/PrestEstremoEsatto.h"
#include "simulation/PrestTabella.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: prestgen <output file>\n");
    return 2;
  }
  std::string out;
  out.reserve(Prest::DimensioneFileTabella);
  for (int col = 1; col <= Prest::ColonneTabella; ++col) {
    const double phi = Prest::PassoChiaveColonna * (col - 1);
    for (int row = 1; row <= Prest::RigheTabella; ++row) {
      const double R = Prest::PrimaChiaveRiga + Prest::PassoChiaveRiga * (row - 1);
      char field[32];
      std::snprintf(field, sizeof field, "%8.6f", Prest::EstremoEsatto::Valore(R, phi));
      for (int i = 0; i < Prest::LarghezzaCampo; ++i)
        out.push_back(static_cast<char>(static_cast<unsigned char>(field[i]) + Prest::ScostamentoTabella));
    }
  }
  // Written beside the target and renamed, so a failed run never leaves half a table.
  const std::string target = argv[1];
  const std::string temp = target + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) { std::perror(temp.c_str()); return 1; }
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    std::perror(target.c_str());
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
