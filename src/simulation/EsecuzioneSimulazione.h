#pragma once
// Counts the runs of the simulation driver under way in the windows, so the main window
// starts no second run while one yields, and a window learns whether its follow-up pages
// started a run of their own.
namespace Prest {

class EsecuzioneInCorso {
public:
  EsecuzioneInCorso() {
    ++inCorso_;
    ++avviate_;
  }
  ~EsecuzioneInCorso() { --inCorso_; }
  EsecuzioneInCorso(const EsecuzioneInCorso&) = delete;
  EsecuzioneInCorso& operator=(const EsecuzioneInCorso&) = delete;
  static bool Attiva() { return inCorso_ > 0; }
  static int Avviate() { return avviate_; }

private:
  inline static int inCorso_ = 0;
  inline static int avviate_ = 0;
};

} // namespace Prest
