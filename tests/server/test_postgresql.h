#pragma once
// Where the PostgreSQL cases find their database: PEMMORA_TEST_POSTGRES, or else the address
// ctest's set-up (start_postgresql.sh) left in the file PEMMORA_TEST_POSTGRES_FILE names.
#include <cstdlib>
#include <fstream>
#include <string>

namespace pemmora::server::testing {

// Empty when there is none.
inline std::string TestPostgresUrl() {
    if (const char* url = std::getenv("PEMMORA_TEST_POSTGRES"); url != nullptr && *url != '\0') return url;
    std::string url;
    std::ifstream file(PEMMORA_TEST_POSTGRES_FILE);
    std::getline(file, url);
    return url;
}

inline constexpr const char* kNoTestPostgres =
    "no PostgreSQL to test on: run the tests through ctest (it starts PostgreSQL), or "
    "'source scripts/start-services.sh' first";

}  // namespace pemmora::server::testing
