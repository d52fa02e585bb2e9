#pragma once
// Raster measurement of the open-area law of a port without a width law: a free
// outline, or the rotary valve. Measures group LUCI::GruppoInCalcolo of test
// LUCI::ProvaCalcolo and writes its law into LUCI::AreaLuci, Generale::AreaLuciAngolo and
// Generale::AreaLuciGrado. Returns when the measurement is finished.
namespace LUCI {
void MisuraAreaSagoma();

// While one lives, measurements run off-screen even with the measuring window
// installed: for recalculations of tests whose outlines the user did not just ask for.
class SagomaSenzaFinestra {
public:
  SagomaSenzaFinestra();
  ~SagomaSenzaFinestra();
  SagomaSenzaFinestra(const SagomaSenzaFinestra&) = delete;
  SagomaSenzaFinestra& operator=(const SagomaSenzaFinestra&) = delete;
};
} // namespace LUCI
