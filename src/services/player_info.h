#pragma once
// Who the player is towards the reward backend and what it last said about the player's
// money, plus the two switches received at boot. Only the device identifier is persisted.
// Process-wide on purpose: one process runs one game with its services on the main thread
// (the level simulator's engines side by side play boards only and never start services);
// the service setup resets them at every start.
#include <string>

namespace pemmora {

class PlayerInfo {
  public:
    static constexpr const char* OAID_KEY = "dravo_oaid";

    static inline float Points = 0;
    static inline float Money = 0;  // yuan
    static inline std::string aliPayAccount;
    static inline std::string aliPayName;
    static inline bool IsOpenAd = false;
    static inline bool IsOpenLog = false;

    // The identifier sent as `deviceId` at login: computed once per installation through the
    // platform bridge, then read back from the settings store.
    static std::string GetOAID();

    // Back to the values of a fresh start (no balances, both switches off).
    static void ResetRunState();
};

}  // namespace pemmora
