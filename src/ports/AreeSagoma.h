#pragma once
// Raster measurement of the open-area law of a port without a width law: a free
// outline, or the rotary valve. Measures group LUCI::GruppoInCalcolo of test
// LUCI::ProvaCalcolo and writes its law into LUCI::AreaLuci, Generale::AreaLuciAngolo and
// Generale::AreaLuciGrado. Returns when the measurement is finished.
namespace LUCI {
void MisuraAreaSagoma();
} // namespace LUCI
